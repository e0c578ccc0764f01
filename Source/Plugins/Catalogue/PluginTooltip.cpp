/*
 * Builds the tooltip texts for one plugin group and for the plugin count of one project.
 * pluginTooltipHead joins lines made by small helpers, and pluginGroupInstallState decides which
 * install line appears; projectPluginTooltip starts from a finished count and uses the scan only
 * to look for similar names. Sentences are translated first and filled in afterwards, so the
 * placeholder words in capitals must survive translation or the value is never put in.
 */
#include "Plugins/Catalogue/PluginTooltip.h"

#include "Plugins/Catalogue/PluginReaderFormats.h"
#include "Plugins/Catalogue/SimilarInstalled.h"

#include <algorithm>

namespace tonvik
{
namespace
{
juce::String textOf (const std::string& text)
{
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

/** The first name, the second after ", ", and " +" with the number of the others. */
juce::String similarNameList (const std::vector<std::string>& names)
{
    if (names.empty())
        return {};
    auto list = textOf (names[0]);
    if (names.size() >= 2)
        list << ", " << textOf (names[1]);
    // Four names A, B, C and D give "A, B +2".
    if (names.size() > 2)
        list << " +" << juce::String ((int) names.size() - 2);
    return list;
}

juce::String similarNameLine (const std::vector<std::string>& names)
{
    return TRANS ("Similar name installed: NAMES").replace ("NAMES", similarNameList (names));
}

juce::String installLine (const PluginTooltipInput& input)
{
    switch (pluginGroupInstallState (input))
    {
        case 0:
            return TRANS ("Installed here: FORMATS").replace ("FORMATS", TRANS ("DAW device"));
        case 1:
        {
            const auto formats = pluginTooltipFormats (input.installedFormats);
            // A group can be installed while there are no format labels to show; the line then
            // says yes instead of ending after the colon.
            return formats.isEmpty() ? TRANS ("Installed here: yes") : TRANS ("Installed here: FORMATS").replace ("FORMATS", formats);
        }
        case 2:
        {
            auto line = TRANS ("Installed here: no");
            if (! input.similarNames.empty())
                line << " (" << similarNameLine (input.similarNames) << ")";
            return line;
        }
        default:
            return TRANS ("Installed here: not checked");
    }
}

juce::String roleText (const std::set<std::string>& roles)
{
    // The roles are asked for in a fixed order, so the text does not follow the byte order of the
    // set. A set holding none of these three words also reads as unknown.
    juce::StringArray shown;
    if (roles.count ("instrument") != 0)
        shown.add (TRANS ("Instrument"));
    if (roles.count ("audioFX") != 0)
        shown.add (TRANS ("Effect"));
    if (roles.count ("noteFX") != 0)
        shown.add (TRANS ("MIDI effect"));
    return shown.isEmpty() ? TRANS ("unknown") : shown.joinIntoString (", ");
}
} // namespace

std::int32_t pluginGroupInstallState (const PluginTooltipInput& input)
{
    // The order of the tests decides: a DAW device wins over all stored states, and one installed
    // device outweighs missing ones. So {missing, installed} gives 1, while {missing, unknown}
    // gives 3.
    const auto& states = input.installStates;
    if (input.dawDevice)
        return 0;
    // Has to come before the all_of test, which is true for an empty list and would report a group
    // without states as missing.
    if (states.empty())
        return 3;
    if (std::any_of (states.begin(), states.end(),
                     [] (DeviceInstallState s) { return s == DeviceInstallState::installed || s == DeviceInstallState::otherFormat; }))
        return 1;
    if (std::all_of (states.begin(), states.end(), [] (DeviceInstallState s) { return s == DeviceInstallState::missing; }))
        return 2;
    return 3;
}

juce::String pluginTooltipVendor (const PluginTooltipInput& input)
{
    if (input.vendorCounts.empty())
        return TRANS ("unknown");
    // The map is in byte order, so the first of equally frequent makers stays.
    auto best = input.vendorCounts.begin();
    // Only a strictly larger count replaces the best one: with A 2, B 3 and C 3 the result is B.
    for (auto it = input.vendorCounts.begin(); it != input.vendorCounts.end(); ++it)
        if (it->second > best->second)
            best = it;
    return textOf (best->first);
}

juce::String pluginTooltipHead (const PluginTooltipInput& input)
{
    juce::StringArray lines;
    lines.add (textOf (input.name));
    lines.add (TRANS ("Vendor: NAME").replace ("NAME", pluginTooltipVendor (input)));
    if (const auto formats = pluginTooltipFormats (input.usedFormats); formats.isNotEmpty())
        lines.add (TRANS ("Used as: FORMATS").replace ("FORMATS", formats));
    lines.add (installLine (input));
    lines.add (TRANS ("Role: ROLE").replace ("ROLE", roleText (input.roles)));
    if (! input.daws.empty())
    {
        juce::StringArray daws;
        for (const auto& daw : input.daws)
            daws.add (textOf (daw));
        lines.add (TRANS ("DAWs: NAMES").replace ("NAMES", daws.joinIntoString (", ")));
    }
    return lines.joinIntoString ("\n");
}

juce::String projectPluginTooltip (const PluginCount& count, const std::string& sourceFormat, const InstalledPluginScan* scan)
{
    // Tells apart a format that never yields plugin data from one that does but has no known count
    // for this project.
    if (! count.known)
        return hasPluginReader (sourceFormat) ? TRANS ("Plugin count is not known") : TRANS ("No plugin data for this format");
    if (count.pluginCount == 0)
        return TRANS ("No plugins in this project");

    const bool namesMissing = count.missingCount > 0;
    juce::StringArray lines;
    if (count.pluginCount == 1)
        lines.add (namesMissing ? TRANS ("1 plugin, 1 missing") : TRANS ("1 plugin"));
    else if (namesMissing && count.missingCount == 1)
        lines.add (TRANS ("COUNT plugins, 1 missing").replace ("COUNT", juce::String (count.pluginCount)));
    else if (namesMissing)
        lines.add (TRANS ("COUNT plugins, MISSING missing")
                       .replace ("COUNT", juce::String (count.pluginCount))
                       .replace ("MISSING", juce::String (count.missingCount)));
    else
        lines.add (TRANS ("COUNT plugins").replace ("COUNT", juce::String (count.pluginCount)));
    if (count.missingCount <= 0)
        return lines.joinIntoString ("\n");

    // Seven missing names give the first five and "+ 2"; exactly five are all named, without a
    // remainder.
    constexpr std::size_t namedMissing = 5;
    juce::StringArray names;
    for (std::size_t i = 0; i < std::min (namedMissing, count.missingNames.size()); ++i)
        names.add (textOf (count.missingNames[i]));
    if (count.missingNames.size() > namedMissing)
        // The number goes in first: a plugin name may hold a placeholder word.
        lines.add (TRANS ("NAMES, + COUNT")
                       .replace ("COUNT", juce::String ((int) (count.missingNames.size() - namedMissing)))
                       .replace ("NAMES", names.joinIntoString (", ")));
    else
        lines.add (names.joinIntoString (", "));

    // Goes through all missing keys, not just the five named above, so a similar-name line can
    // belong to a plugin hidden in the remainder. Keys without a similar plugin add no line.
    if (scan != nullptr)
        for (const auto& [nameKey, vendor] : count.missingKeys)
            if (const auto similar = similarInstalledNames (*scan, nameKey, vendor); ! similar.empty())
                lines.add (similarNameLine (similar));
    return lines.joinIntoString ("\n");
}
} // namespace tonvik
