/*
 * Reads the Audio Unit entries of a property list and interprets their type codes and names.
 * readAudioUnitComponents walks the "AudioComponents" array and has codeOf bring each code to
 * four-character text. An unusable field stays empty and its entry is still kept; a list of the
 * wrong shape gives no entries.
 */
#include "Core/PluginStates/AudioUnitComponents.h"

#include "Core/PluginStates/Vst3ModuleInfo.h"
#include "Core/PluginStates/XmlPlist.h"

#include <cmath>
#include <limits>

namespace tonvik
{
namespace
{
constexpr std::string_view makerSeparator = ": ";

// Accepts a code as a string of exactly four bytes or as a whole number, and gives an empty text
// for anything else.
std::string codeOf (const PlistObject* entry)
{
    if (entry == nullptr)
        return {};
    if (entry->kind == PlistObject::Kind::string)
        return entry->bytes.size() == 4 ? entry->bytes : std::string();

    std::int64_t value = 0;
    if (entry->kind == PlistObject::Kind::integer)
        value = entry->integer;
    else if (entry->kind == PlistObject::Kind::real && std::trunc (entry->real) == entry->real
             && std::abs (entry->real) <= 2147483648.0)
        value = static_cast<std::int64_t> (entry->real);
    else
        return {};
    // The range is that of a signed 32-bit number, so the real 2147483648.0, which passes the
    // limit above, is refused here.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return {};

    const auto bits = static_cast<std::uint32_t> (static_cast<std::int32_t> (value));
    // Highest byte first: 1635085685 is 0x61756D75 and gives "aumu".
    return { static_cast<char> (bits >> 24), static_cast<char> (bits >> 16), static_cast<char> (bits >> 8), static_cast<char> (bits) };
}
} // namespace

std::vector<AudioUnitComponent> readAudioUnitComponents (const std::uint8_t* bytes, std::size_t size)
{
    const auto read = readPropertyList (bytes, size);
    if (! read.root.has_value() || read.root->kind != PlistObject::Kind::dictionary)
        return {};
    const auto* list = read.root->find ("AudioComponents");
    if (list == nullptr || list->kind != PlistObject::Kind::array)
        return {};

    std::vector<AudioUnitComponent> components;
    for (const auto& entry : list->items)
    {
        if (entry.kind != PlistObject::Kind::dictionary)
            continue;
        AudioUnitComponent component;
        component.type = codeOf (entry.find ("type"));
        component.subtype = codeOf (entry.find ("subtype"));
        component.manufacturer = codeOf (entry.find ("manufacturer"));
        if (const auto* name = entry.find ("name"); name != nullptr && name->kind == PlistObject::Kind::string)
            component.name = name->bytes;
        components.push_back (std::move (component));
    }
    return components;
}

std::int32_t pluginKindForAudioUnitType (std::string_view type)
{
    if (type == "aumu")
        return PluginKind::instrument;
    if (type == "aufx" || type == "aumf" || type == "aumi")
        return PluginKind::effect;
    return PluginKind::notKnown;
}

std::string_view audioUnitMaker (std::string_view name)
{
    // The first separator decides, blank included: "A: B: C" has the maker "A" and the short name
    // "B: C", while "A:B" has no maker. Both functions return views into the caller's text, which
    // must outlive them.
    const auto at = name.find (makerSeparator);
    return at == std::string_view::npos ? std::string_view() : name.substr (0, at);
}

std::string_view audioUnitShortName (std::string_view name)
{
    const auto at = name.find (makerSeparator);
    return at == std::string_view::npos ? name : name.substr (at + makerSeparator.size());
}
} // namespace tonvik
