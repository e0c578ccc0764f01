/*
 * Turns file names into comparison keys. Both public functions first send ASCII text and invalid
 * UTF-8 down a path that never reaches ICU; other text goes through the shared NFC step and back
 * to UTF-8, with lower-casing in between for the caseless key.
 */
#include "Scan/Road/PrecomposedText.h"

#include "Core/Bytes/Utf8Sequence.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <cstdint>

namespace ProjectScan
{
namespace
{
bool isValidUtf8 (const std::string& text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (text.data());
    for (std::size_t i = 0; i < text.size();)
    {
        std::uint32_t codePoint = 0;
        const auto length = tonvik::decodeUtf8Sequence (bytes + i, text.size() - i, codePoint);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

// ASCII text is already in NFC, so this cheap test spares most plain names the conversion to
// UTF-16 and back.
bool isAscii (const std::string& text)
{
    for (const char c : text)
        if (static_cast<unsigned char> (c) >= 0x80)
            return false;
    return true;
}

/** NFC form as an ICU string, or nothing when the text cannot be normalised. */
bool normalise (const std::string& utf8, icu::UnicodeString& out)
{
    UErrorCode status = U_ZERO_ERROR;
    const auto* nfc = icu::Normalizer2::getNFCInstance (status);
    if (U_FAILURE (status) || nfc == nullptr)
        return false;
    out = nfc->normalize (icu::UnicodeString::fromUTF8 (utf8), status);
    return U_SUCCESS (status);
}
} // namespace

std::string precomposed (const std::string& utf8)
{
    // Validity must be settled before ICU sees the text: fromUTF8 replaces malformed bytes with
    // U+FFFD, which could make two different broken names equal.
    if (isAscii (utf8) || ! isValidUtf8 (utf8))
        return utf8;
    icu::UnicodeString text;
    if (! normalise (utf8, text))
        return utf8;
    std::string result;
    text.toUTF8String (result);
    return result;
}

std::string precomposedLower (const std::string& utf8)
{
    if (isAscii (utf8) || ! isValidUtf8 (utf8))
    {
        // Bytes that are not UTF-8 keep their identity; only ASCII letters fold.
        std::string lower = utf8;
        for (auto& c : lower)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char> (c - 'A' + 'a');
        return lower;
    }
    icu::UnicodeString text;
    if (! normalise (utf8, text))
        return utf8;
    // The root locale keeps keys independent of the user's language; Turkish rules would lower "I"
    // to a dotless i. Example: "E" plus U+0301 composes to U+00C9, then lowers to U+00E9.
    text.toLower (icu::Locale::getRoot());
    std::string result;
    text.toUTF8String (result);
    return result;
}
} // namespace ProjectScan
