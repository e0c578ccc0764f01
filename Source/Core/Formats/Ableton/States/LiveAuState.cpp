/*
 * Turns the stored preset of an Audio Unit device into one export state or records why it cannot
 * be carried. fillState reads three component codes, derives role and plugin id from them, decodes
 * the hexadecimal buffer and has plistMatches confirm that the property list names the same codes.
 * The reason it returns is empty on success, and the state is appended either way. Fields set
 * before a failure remain, so a refused state may have a role and an id, but bytes are stored and
 * the shared total grows only after all checks.
 */
#include "Core/Formats/Ableton/States/LiveAuState.h"

#include "Core/Formats/Ableton/LiveSetTree.h"
#include "Core/Formats/Ableton/States/LiveStateReaders.h"
#include "Core/PluginStates/ExportStateFillers.h"
#include "Core/PluginIds/StudioOneAuPluginId.h"
#include "Core/Data/XmlReader.h"

#include <algorithm>
#include <string_view>

namespace tonvik::ableton
{
namespace
{
constexpr std::string_view binaryPlistReason = "Ableton Audio Unit plugin states are not supported";

// Audio Unit types, the four characters read big-endian.
constexpr std::uint32_t effectType = 0x61756678;     // "aufx"
constexpr std::uint32_t midiEffectType = 0x61756D66; // "aumf"
constexpr std::uint32_t instrumentType = 0x61756D75; // "aumu"

/** The two spellings of the property-list document type that presets carry; our XML reader
    takes no document types, so an accepted one is cut off before reading. */
constexpr std::string_view plistDoctypes[] {
    R"(<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">)",
    R"(<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">)",
};

/** The property list after its XML declaration and document type; nothing when either is not
    of the accepted form. */
std::optional<std::string_view> plistBody (std::string_view text)
{
    if (text.starts_with ("bplist") || ! text.starts_with ("<?xml"))
        return std::nullopt;

    const auto declarationEnd = text.find ("?>");

    if (declarationEnd == std::string_view::npos)
        return std::nullopt;

    auto rest = text.substr (declarationEnd + 2);

    // Together with the next step this skips one line break, written as CR, LF or CRLF, and no
    // more.
    if (rest.starts_with ('\r'))
        rest.remove_prefix (1);

    if (rest.starts_with ('\n'))
        rest.remove_prefix (1);

    if (! rest.starts_with ("<!DOCTYPE"))
    {
        // A document type that does not directly follow the declaration, for example after a blank
        // line, cannot be cut off here and is refused. The whole text is searched, so the same
        // characters further down refuse it too.
        if (text.find ("<!DOCTYPE") != std::string_view::npos)
            return std::nullopt;

        return rest;
    }

    // The comparison is exact to the byte; other spacing or another address counts as unknown.
    const auto* known = std::find_if (std::begin (plistDoctypes), std::end (plistDoctypes),
                                      [&] (std::string_view doctype) { return rest.starts_with (doctype); });

    if (known == std::end (plistDoctypes))
        return std::nullopt;

    rest.remove_prefix (known->size());

    if (rest.starts_with ("\r\n"))
        rest.remove_prefix (2);
    else if (rest.starts_with ('\r') || rest.starts_with ('\n'))
        rest.remove_prefix (1);

    return rest;
}

/** True when the key occurs once among the dictionary's children, directly followed by an
    integer equal to `code`. */
bool keyHolds (const XmlNode& dict, std::string_view key, std::uint32_t code)
{
    // Only direct children of the dictionary are looked at, so equal keys in nested dictionaries
    // do not count.
    int found = 0;
    const auto& entries = dict.children;

    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        if (entries[i].name != "key" || entries[i].text != key)
            continue;

        // For 'aufx' the integer must read 1635083896. A key at the very end has no value, and
        // text that decimalU32 refuses gives an empty optional, which never equals the code.
        if (i + 1 == entries.size() || entries[i + 1].name != "integer" || decimalU32 (entries[i + 1].text) != code)
            return false;

        ++found;
    }

    // A missing key gives 0 and a repeated one 2 or more; both fail, even if the repeated values
    // agree.
    return found == 1;
}

std::string_view fillState (const XmlNode& descriptor, ExportPluginState& state, std::uint64_t& total)
{
    std::uint32_t type = 0, subtype = 0, manufacturer = 0;

    // All three codes are needed, as they form the plugin id and are compared with the preset
    // later.
    if (! unsignedNumber (firstChild (&descriptor, "ComponentType"), type)
        || ! unsignedNumber (firstChild (&descriptor, "ComponentSubType"), subtype)
        || ! unsignedNumber (firstChild (&descriptor, "ComponentManufacturer"), manufacturer))
        return unknownRoleReason;

    if (type == effectType || type == midiEffectType)
        state.role = "audioFX";
    else if (type == instrumentType)
        state.role = "instrument";
    else
        return unknownRoleReason;

    const auto guid = studioOneAuGuid (type, subtype, manufacturer);

    if (! guid)
        return unknownRoleReason;

    state.pluginId = "au:" + *guid;
    const auto* text = bufferText (path (&descriptor, { "Preset", "AuPreset", "Buffer" }));

    if (text == nullptr || text->empty())
        return settingsMissingReason;

    const auto digits = compactHexLength (*text);

    // Two digits make one byte: with 100 bytes of budget left, 200 digits pass and 201 do not.
    // Testing the length first avoids decoding a buffer that would be refused anyway.
    if (digits > maxStateHexDigits || digits > 2 * budgetLeft (total))
        return sizeLimitReason;

    // A buffer of blanks alone is not empty text, yet hexBytes would accept it and return no
    // bytes.
    if (digits == 0)
        return settingsMissingReason;

    std::vector<std::uint8_t> bytes;

    if (! hexBytes (*text, bytes))
        return settingsMismatchReason;

    // Tested before plistMatches, which would also refuse a binary list but only as a mismatch.
    if (std::string_view (reinterpret_cast<const char*> (bytes.data()), bytes.size()).starts_with ("bplist"))
        return binaryPlistReason;

    if (! plistMatches (bytes, type, subtype, manufacturer))
        return settingsMismatchReason;

    // The size must be taken before the move, which hands the contents of `bytes` over to the
    // state.
    total += bytes.size();
    state.stateBytes = std::move (bytes);
    return {};
}
} // namespace

bool plistMatches (std::span<const std::uint8_t> bytes, std::uint32_t type, std::uint32_t subtype, std::uint32_t manufacturer)
{
    const auto body = plistBody ({ reinterpret_cast<const char*> (bytes.data()), bytes.size() });

    if (! body)
        return false;

    const auto read = readXml (*body);

    // Anything beside the single dictionary under the root makes the list unacceptable.
    if (! read.root || read.root->name != "plist" || read.root->children.size() != 1 || read.root->children.front().name != "dict")
        return false;

    const auto& dict = read.root->children.front();
    return keyHolds (dict, "type", type) && keyHolds (dict, "subtype", subtype) && keyHolds (dict, "manufacturer", manufacturer);
}
} // namespace tonvik::ableton

namespace tonvik
{
void addAbletonAuPlugin (const XmlNode& device, const XmlNode& descriptor, const std::string& trackKey, std::int32_t index,
                         std::uint64_t& total, std::vector<ExportPluginState>& out)
{
    auto state = ableton::startState (device, trackKey, index, "au", "aupreset");
    state.deviceName = ableton::valueText (&descriptor, "Name");
    state.vendor = ableton::valueText (&descriptor, "Manufacturer");
    // Runs before the state is moved into `out`, because fillState also writes role, id and bytes
    // into it.
    state.reason = ableton::fillState (descriptor, state, total);
    out.push_back (std::move (state));
}
} // namespace tonvik
