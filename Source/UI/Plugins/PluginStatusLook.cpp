/*
 * Maps an install status to words, an explanation and a colour, without shared state. Neither
 * switch has a default branch; unknown leaves it by break and reaches the return below.
 */
#include "UI/Plugins/PluginStatusLook.h"

#include "UI/Theme/Palette.h"

namespace PluginStatusLook
{
juce::String text (const PluginOverviewRow& row)
{
    switch (row.status)
    {
        case PluginOverviewStatus::installed: return TRANS ("Installed");
        case PluginOverviewStatus::otherFormat:
            // The formats go in after translation, so a translation must keep the word FORMATS.
            return TRANS ("Installed as FORMATS").replace ("FORMATS", row.installedFormats.joinIntoString (", "));
        case PluginOverviewStatus::missing: return TRANS ("Missing");
        case PluginOverviewStatus::partly: return TRANS ("Partly installed");
        case PluginOverviewStatus::unknown: break;
    }
    return TRANS ("Unknown");
}

juce::String tooltip (const PluginOverviewRow& row)
{
    if (row.status != PluginOverviewStatus::otherFormat)
        return {};
    // replace is case-sensitive by default, so the lower-case "installed" survives. VST2 in the
    // projects and VST3 here gives "Your projects use VST2. On this computer only VST3 is
    // installed."
    return TRANS ("Your projects use FORMAT. On this computer only INSTALLED is installed.")
        .replace ("FORMAT", row.formats.joinIntoString (", "))
        .replace ("INSTALLED", row.installedFormats.joinIntoString (", "));
}

juce::Colour colour (PluginOverviewStatus status)
{
    switch (status)
    {
        case PluginOverviewStatus::installed: return Palette::success;
        case PluginOverviewStatus::otherFormat:
        case PluginOverviewStatus::partly: return Palette::warning;
        case PluginOverviewStatus::missing: return Palette::danger;
        case PluginOverviewStatus::unknown: break;
    }
    return Palette::textMuted;
}
} // namespace PluginStatusLook

juce::Path pluginTabIcon()
{
    // The prongs end at y 4.5, where the body starts; the body ends at 4.5 + 5.5 = 10, where the
    // cord starts.
    juce::Path p;
    p.startNewSubPath (5.0f, 1.0f);
    p.lineTo (5.0f, 4.5f);
    p.startNewSubPath (9.0f, 1.0f);
    p.lineTo (9.0f, 4.5f);
    p.addRoundedRectangle (2.5f, 4.5f, 9.0f, 5.5f, 1.8f);
    p.startNewSubPath (7.0f, 10.0f);
    p.lineTo (7.0f, 13.0f);
    return p;
}
