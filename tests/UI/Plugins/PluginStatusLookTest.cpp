/*
 * Checks the fixed wording and colours of plugin statuses and the table of plugin kinds with its
 * labels. Both are plain lookups, so the tests mainly cover the values outside the known ones and
 * the order of the table.
 */
#include "UI/Theme/Palette.h"
#include "UI/Plugins/PluginStatusLook.h"
#include "UI/Plugins/PluginSubtypes.h"

#include <gtest/gtest.h>

TEST (PluginStatusLook, TextTooltipAndColourOfEveryStatus)
{
    struct Case
    {
        int status;
        const char* text;
        juce::uint32 colour;
        bool tooltip;
    };
    // 9 and -1 are no known status and fall back to the text and grey of 0. Status 2 builds its
    // text from the installed formats.
    const Case cases[] = {
        { 0, "Unknown", 0xff8b9099, false },   { 1, "Installed", 0xff4caf50, false },
        { 2, "Installed as VST3, AU", 0xffecd23c, true }, { 3, "Missing", 0xffe04040, false },
        { 4, "Partly installed", 0xffecd23c, false },     { 9, "Unknown", 0xff8b9099, false },
        { -1, "Unknown", 0xff8b9099, false },
    };
    for (const auto& c : cases)
    {
        PluginOverviewRow row;
        row.status = (PluginOverviewStatus) c.status;
        // Every row gets both format lists, so an empty tooltip follows from the status and not
        // from missing data.
        row.formats = { "VST2" };
        row.installedFormats = { "VST3", "AU" };
        EXPECT_EQ (PluginStatusLook::text (row), c.text) << c.status;
        EXPECT_EQ (PluginStatusLook::colour (row.status).getARGB(), c.colour) << c.status;
        EXPECT_EQ (PluginStatusLook::tooltip (row).isNotEmpty(), c.tooltip) << c.status;
    }

    PluginOverviewRow other;
    other.status = PluginOverviewStatus::otherFormat;
    other.formats = { "VST2", "AAX" };
    other.installedFormats = { "VST3", "AU" };
    EXPECT_EQ (PluginStatusLook::tooltip (other), "Your projects use VST2, AAX. On this computer only VST3, AU is installed.");
}

TEST (PluginSubtypes, InstrumentKeysComeFirstAndLabelsNeedTheExactKey)
{
    const auto& kinds = PluginSubtypes::all();
    ASSERT_EQ (kinds.size(), 36u);
    // Indices 0 to 14 are instruments and 15 to 35 are not.
    for (size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ (kinds[i].instrument, i < 15) << kinds[i].key;
    EXPECT_STREQ (kinds.front().key, "synthesizer");
    EXPECT_STREQ (kinds.back().key, "utility");
    EXPECT_EQ (&PluginSubtypes::all(), &kinds) << "built once";

    for (const auto& kind : kinds)
        EXPECT_TRUE (PluginSubtypes::label (kind.key).isNotEmpty()) << kind.key;
    EXPECT_EQ (PluginSubtypes::label ("reverb"), "Reverb");
    EXPECT_EQ (PluginSubtypes::label ("drum-machine"), "Drum machine");
    // Lookup is case-sensitive: "reverb" has a label, "Reverb" gives an empty one.
    for (const char* notAKey : { "Reverb", "", "role:instrument", "role:effect", "unknown" })
        EXPECT_EQ (PluginSubtypes::label (notAKey), "") << notAKey;
}
