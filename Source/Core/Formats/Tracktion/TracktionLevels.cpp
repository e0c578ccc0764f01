/*
 * Reads the fixed volume and pan of a track, folder or master from its volume plugin, and the
 * track number an output device names. A value is given only when it is unambiguous: a second
 * volume plugin, a second output or anything that moves the parameter over time leaves it absent.
 */
#include "Core/Formats/Tracktion/TracktionLevels.h"

#include "Core/Bytes/NumberText.h"

#include <cmath>
#include <string_view>

namespace tonvik
{
namespace
{
// An element without a "paramID" counts as driving whichever parameter is asked about, so the
// level is left out. For "volume" both "volume" and "master volume" match, the prefix being 7
// characters long.
bool drives (const XmlNode& element, std::string_view parameter)
{
    const auto* id = element.findAttribute ("paramID");
    if (id == nullptr || *id == parameter)
        return true;
    const std::string_view text (*id);
    return text.starts_with ("master ") && text.substr (7) == parameter;
}

bool parameterDriven (const XmlNode& plugin, std::string_view parameter)
{
    for (const auto& child : plugin.children)
    {
        if (child.name == "AUTOMATIONCURVE" && drives (child, parameter))
            return true;
        if (child.name == "MODIFIERASSIGNMENTS")
            for (const auto& assignment : child.children)
                if (drives (assignment, parameter))
                    return true;
        // A macro may drive either parameter.
        if (child.name == "MACROPARAMETERS" && ! child.children.empty())
            return true;
    }
    return false;
}

std::size_t countChildren (const XmlNode& element, std::string_view name)
{
    std::size_t count = 0;
    for (const auto& child : element.children)
        count += child.name == name ? 1 : 0;
    return count;
}
} // namespace

TracktionLevels readTracktionLevels (const XmlNode& element)
{
    const XmlNode* plugin = nullptr;
    for (const auto& child : element.children)
    {
        if (child.name != "PLUGIN" && child.name != "FILTER")
            continue;
        const auto* type = child.findAttribute ("type");
        if (type == nullptr || *type != "volume")
            continue;
        // Two volume plugins give no levels even if one is disabled, because "enabled" is looked
        // at only after the loop.
        if (plugin != nullptr)
            return {};
        plugin = &child;
    }
    if (plugin == nullptr)
        return {};
    if (const auto* enabled = plugin->findAttribute ("enabled"); enabled != nullptr && *enabled == "0")
        return {};

    TracktionLevels levels;
    if (! parameterDriven (*plugin, "volume"))
    {
        // A missing attribute means unity, but an unreadable one leaves the volume absent, as do
        // "0" and "1.2".
        const auto* text = plugin->findAttribute ("volume");
        const auto volume = text == nullptr ? std::optional<double> (tracktionUnityVolume) : readFiniteDouble (*text);
        if (volume && *volume > 0 && *volume <= 1)
            levels.volume = volume;
    }
    if (! parameterDriven (*plugin, "pan"))
    {
        // Missing means centre; unreadable text or a value beyond -1 to 1 leaves the pan absent
        // without touching the volume.
        const auto* text = plugin->findAttribute ("pan");
        const auto pan = text == nullptr ? std::optional<double> (0.0) : readFiniteDouble (*text);
        if (pan && std::abs (*pan) <= 1)
            levels.pan = pan;
    }
    return levels;
}

std::optional<TracktionLevels> readTracktionMaster (const XmlNode& edit)
{
    // Exactly one match also means that firstChild has an element to return, so its result can be
    // dereferenced.
    if (countChildren (edit, "MASTERVOLUME") != 1)
        return std::nullopt;
    return readTracktionLevels (*firstChild (edit, "MASTERVOLUME"));
}

std::optional<std::size_t> readTracktionOutputTrack (const XmlNode& track)
{
    if (countChildren (track, "OUTPUTDEVICES") != 1)
        return std::nullopt;
    const auto& devices = *firstChild (track, "OUTPUTDEVICES");
    if (devices.children.size() != 1 || devices.children.front().name != "DEVICE")
        return std::nullopt;
    const auto* name = devices.children.front().findAttribute ("name");
    if (name == nullptr || ! name->starts_with ("track "))
        return std::nullopt;
    const auto number = std::string_view (*name).substr (6);
    // "track 12" gives 12, while "track 0" and "track 012" give nothing. Nine digits at most keep
    // the number within 32 bits.
    if (number.empty() || number.size() > 9 || ! allDigits (number) || number.front() == '0')
        return std::nullopt;
    return static_cast<std::size_t> (readStrictInteger (number).value_or (0));
}
} // namespace tonvik
