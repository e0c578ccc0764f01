/*
 * Checks the functions behind the plugin list without creating a view: the words for status and
 * format, the rows that are shown, the copied text and the count line. Rows come from small
 * builders and go through one function that filters, folds and sorts them. The order matters
 * there, because filtering for missing rows must happen before uses are folded into one. Copying
 * uses the same status and format words as the list.
 */
#include "UI/Plugins/PluginRowsForTest.h"
#include "UI/Project/PluginsTabList.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
juce::StringArray namesOf (const std::vector<PluginRowView>& rows)
{
    juce::StringArray names;
    for (const auto& row : rows)
        names.add (row.name);
    return names;
}

// For a folded row this gives one entry with its tracks joined by commas, not one entry per track.
juce::StringArray tracksOf (const std::vector<PluginRowView>& rows)
{
    juce::StringArray tracks;
    for (const auto& row : rows)
        tracks.add (row.track);
    return tracks;
}
} // namespace

// Status arrives as free text, so the table pins down which wording wins. Ranks run from 0 for not
// installed to 3 for built in, which is what puts missing plugins on top when sorting by status
// upwards.
TEST (PluginsTabList, StatusWordsAndTheirOrder)
{
    struct Case
    {
        const char* status;
        bool builtIn;
        const char* word;
        int rank;
    };
    // Several texts contain "installed" without meaning it, such as "Not installed" or a missing
    // plugin followed by another one's state. A built-in row gives "Built in" whatever its text
    // says, and an empty text counts as not installed.
    const Case cases[] = {
        { "DAW device", true, "Built in", 3 },
        { "Installed", true, "Built in", 3 },
        { "Unknown if installed", false, "Unknown", 1 },
        { "Missing", false, "Not installed", 0 },
        { "Missing \xc2\xb7 Serum installed", false, "Not installed", 0 },
        { "Not installed", false, "Not installed", 0 },
        { "Installed", false, "Installed", 2 },
        // Another format is not the format the project uses: said as the row says it.
        { "Installed as AU", false, "Installed as AU", 2 },
        { "Installed as VST3 \xc2\xb7 Off", false, "Installed as VST3", 2 },
        { "Installed \xc2\xb7 Off", false, "Installed", 2 },
        { "reinstalled somehow", false, "Installed", 2 },
        { "", false, "Not installed", 0 },
    };
    for (const auto& c : cases)
    {
        // \xc2\xb7 is the middle dot in UTF-8, so the text has to be read as UTF-8. What follows
        // the dot, like "Off", is dropped from the word.
        auto row = pluginRow ("X", juce::String::fromUTF8 (c.status), "1");
        row.builtIn = c.builtIn;
        EXPECT_EQ (pluginsTabStatus (row), c.word) << c.status;
        EXPECT_EQ (statusRank (row), c.rank) << c.status;
    }
}

// A built-in row gets "device" after the host's name, unless the format already is "DAW device".
// No format and "unknown" both become a question mark.
TEST (PluginsTabList, FormatWords)
{
    struct Case
    {
        const char* format;
        bool builtIn;
        const char* word;
    };
    const Case cases[] = {
        { "DAW device", true, "DAW device" }, { "Ableton", true, "Ableton device" }, { "VST3", false, "VST3" },
        { "", false, "?" },                   { "unknown", false, "?" },             { "AU", false, "AU" },
    };
    for (const auto& c : cases)
    {
        auto row = pluginRow ("X", "Installed", "1");
        row.format = c.format;
        row.builtIn = c.builtIn;
        EXPECT_EQ (pluginsTabFormat (row), c.word) << c.format;
    }
}

// The three switches are, in order: fold by plugin, only missing, and show DAW devices. Sorting is
// off, so the results keep the order of the project.
TEST (PluginsTabList, ByPluginFoldsUsesIntoTheFirstRowAndOnlyMissingKeepsTheMissingOnes)
{
    const auto data = tabDataOf ({ pluginRow ("Reverb", "Installed", "1", "Drums"),
                                   pluginRow ("Reverb", "Missing", "1", "Bass"),
                                   dawDevice ("EQ Eight", "Ableton", "2", "Bass"),
                                   pluginRow ("Reverb", "Installed", "1", "Keys") });

    const auto byPlugin = pluginsTabVisibleRows (data, true, false, true, PluginsTabColumn::status, PluginsTabSortDirection::none);
    EXPECT_EQ (namesOf (byPlugin), (juce::StringArray { "Reverb", "EQ Eight" }));
    EXPECT_EQ (byPlugin[0].track, "Drums, Bass, Keys");
    EXPECT_EQ (byPlugin[0].status, "Installed") << "the first use stands for all";

    // Just the use on Bass is left. Had the folding come first, the row would carry the status of
    // the first use, Installed, and the missing one would be lost.
    const auto missing = pluginsTabVisibleRows (data, true, true, true, PluginsTabColumn::status, PluginsTabSortDirection::none);
    EXPECT_EQ (tracksOf (missing), (juce::StringArray { "Bass" }));

    const auto byTrack = pluginsTabVisibleRows (data, false, false, false, PluginsTabColumn::status, PluginsTabSortDirection::none);
    EXPECT_EQ (tracksOf (byTrack), (juce::StringArray { "Drums", "Bass", "Keys" })) << "no DAW devices, nothing folded";
}

// Digits compare as numbers, so 2 comes before 10. "synth 2" and "Synth 2" are equal as sort keys,
// yet remain two rows.
TEST (PluginsTabList, SortsNaturallyWithoutCaseAndKeepsTheProjectOrderOfEqualKeys)
{
    const auto data = tabDataOf ({ pluginRow ("Synth 10", "Installed", "1"), pluginRow ("synth 2", "Installed", "2"),
                                   pluginRow ("Synth 2", "Installed", "3"), pluginRow ("Alpha", "Missing", "4"),
                                   pluginRow ("Beta", "Unknown if installed", "5"), dawDevice ("Gamma", "DAW device", "6") });
    const auto sorted = [&] (PluginsTabColumn column, PluginsTabSortDirection direction)
    { return namesOf (pluginsTabVisibleRows (data, true, false, true, column, direction)); };

    EXPECT_EQ (sorted (PluginsTabColumn::plugin, PluginsTabSortDirection::ascending),
               (juce::StringArray { "Alpha", "Beta", "Gamma", "synth 2", "Synth 2", "Synth 10" }));
    // The equal pair stays in project order here too, so sorting downwards is not the upward list
    // read backwards.
    EXPECT_EQ (sorted (PluginsTabColumn::plugin, PluginsTabSortDirection::descending),
               (juce::StringArray { "Synth 10", "synth 2", "Synth 2", "Gamma", "Beta", "Alpha" }));
    // Ranks 0, 1, 2, 2, 2, 3: the three installed ones share a rank and are not sorted by name
    // among themselves.
    EXPECT_EQ (sorted (PluginsTabColumn::status, PluginsTabSortDirection::ascending),
               (juce::StringArray { "Alpha", "Beta", "Synth 10", "synth 2", "Synth 2", "Gamma" }));
    // Without a direction the column has no effect.
    EXPECT_EQ (sorted (PluginsTabColumn::plugin, PluginsTabSortDirection::none),
               (juce::StringArray { "Synth 10", "synth 2", "Synth 2", "Alpha", "Beta", "Gamma" }));
    EXPECT_EQ (sorted (PluginsTabColumn::format, PluginsTabSortDirection::ascending).indexOf ("Gamma"), 0)
        << "\"DAW device\" sorts before \"VST3\"";
}

// Each row puts its line feed in front of itself, so no rows leave the header alone and the last
// row ends without one.
TEST (PluginsTabList, CopyTextIsTabSeparatedWithoutATrailingLineFeed)
{
    EXPECT_EQ (pluginsTabCopyText ({}), "Plugin\tMaker\tFormat\tStatus\tRole\tTrack");

    // An empty format and a missing status show that the copy holds the words of the list and not
    // the raw fields.
    auto plugin = pluginRow ("Reverb", "Missing", "1", "Drums");
    plugin.format = "";
    const auto text = pluginsTabCopyText ({ plugin, dawDevice ("EQ Eight", "Ableton", "2", "Bass") });
    EXPECT_EQ (text, "Plugin\tMaker\tFormat\tStatus\tRole\tTrack\n"
                     "Reverb\tMaker Reverb\t?\tNot installed\tEffect\tDrums\n"
                     "EQ Eight\tAbleton\tAbleton device\tBuilt in\tEffect\tBass");
}

// The singular follows the number of devices only; 0 takes the plural. The three numbers come from
// the data as given and are not counted from rows, of which there are none here.
TEST (PluginsTabList, CountTextSaysPluginOrDeviceForOne)
{
    PluginsTabData data;
    EXPECT_EQ (pluginsTabCountText (data), juce::String::fromUTF8 ("0 plugins and devices · 0 third-party · 0 missing"));
    data.deviceCount = 1;
    data.pluginCount = 1;
    data.missingDeviceCount = 1;
    EXPECT_EQ (pluginsTabCountText (data), juce::String::fromUTF8 ("1 plugin or device · 1 third-party · 1 missing"));
    data.deviceCount = 12;
    data.pluginCount = 7;
    data.missingDeviceCount = 3;
    EXPECT_EQ (pluginsTabCountText (data), juce::String::fromUTF8 ("12 plugins and devices · 7 third-party · 3 missing"));
}
