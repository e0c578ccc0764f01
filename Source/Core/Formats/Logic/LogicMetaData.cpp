/*
 * Reads a song's signature and key from a property list and offers them to a document as
 * fallbacks. The two are checked apart, so a bad key code leaves a good signature usable, and the
 * reverse. The document's own values have to be in place before fillFromMetaData runs, because it
 * fills only what is still empty.
 */
#include "Core/Formats/Logic/LogicMetaData.h"

#include "Core/Formats/Logic/LogicPlist.h"

namespace tonvik::logic
{
namespace
{
std::optional<std::int64_t> integerOf (const PlistRead& plist, const char* key)
{
    const auto found = plist.values.find (key);
    if (found == plist.values.end() || ! found->second.isInteger)
        return std::nullopt;
    return found->second.integer;
}
} // namespace

std::optional<Key> keyFromCode (std::int64_t code)
{
    // The low four bits may hold 0 to 14, so 0x0F and 0x1F are refused although they lie below
    // 0x20. Code 0x19 passes: 9 - 7 gives 2 sharps, and bit 0x10 makes it minor.
    if (code < 0 || code >= 0x20 || (code & 0x0F) > 14)
        return std::nullopt;
    return Key { static_cast<int> (code & 0x0F) - 7, (code & 0x10) != 0 };
}

MetaData readMetaData (const std::uint8_t* bytes, std::size_t size)
{
    MetaData meta;
    const auto plist = readPlist (bytes, size);
    if (! plist.error.empty())
        return meta;
    const auto numerator = integerOf (plist, "SongSignatureNumerator");
    const auto denominator = integerOf (plist, "SongSignatureDenominator");
    // Logic offers numerators up to 99 and denominators that are powers of two up to 64.
    if (numerator && denominator && *numerator >= 1 && *numerator <= 255 && *denominator >= 1 && *denominator <= 64
        && (*denominator & (*denominator - 1)) == 0)
        meta.signature = Signature { 0, static_cast<int> (*numerator), static_cast<int> (*denominator) };
    if (const auto code = integerOf (plist, "SignatureKey"))
        meta.key = keyFromCode (*code);
    return meta;
}

void fillFromMetaData (Document& document, const MetaData& meta)
{
    if (document.signatures.empty() && meta.signature)
        document.signatures.push_back (*meta.signature);
    if (! document.key && meta.key)
        document.key = meta.key;
}
} // namespace tonvik::logic
