/*
 * Checks how the item blocks of a track are split into takes and which items end up as clips. The
 * first test calls the take splitter on raw tokens; the other two go through a helper that
 * converts a whole project with one track at 120 BPM and keeps the clips of its first lane plus a
 * summary of the findings. Clip counts and findings are compared side by side, so a dropped item
 * must also leave its trace in the findings.
 */
#include "Core/Formats/Reaper/ReaperConversionState.h"
#include "ReaperFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
using tonvik::reaper::takes;

// The lines before the first TAKE form a take of their own, so three TAKE lines give four takes.
// SEL marks a take as selected, NULL as empty, and a bare TAKE sets neither. The SM line counts
// for its own take only: b has stretch markers, a does not.
TEST (ReaperItems, TakesSplitAtTheirLinesAndTheSelectedOnePlays)
{
    const auto tokens = tonvik::reaper::tokenize ("<REAPER_PROJECT\n<ITEM\nNAME a\nSOFFS 1\n<SOURCE WAVE\n>\nTAKE SEL\nNAME b\nSM 0 0\n"
                                                  "PLAYRATE 2\n<SOURCE MIDI\n>\nTAKE NULL\nTAKE\n>\n>\n");
    ASSERT_TRUE (tokens.token);
    const auto list = takes (tokens.token->children.front());
    ASSERT_EQ (list.size(), 4u);
    EXPECT_EQ (list[0].name, "a");
    EXPECT_NE (list[0].offsetLine, nullptr);
    EXPECT_EQ (tonvik::reaper::first (list[0].source), "WAVE");
    EXPECT_FALSE (list[0].stretchMarkers);
    EXPECT_TRUE (list[1].selected);
    EXPECT_EQ (list[1].name, "b");
    EXPECT_TRUE (list[1].stretchMarkers);
    EXPECT_NE (list[1].rateLine, nullptr);
    EXPECT_EQ (list[1].offsetLine, nullptr);
    EXPECT_TRUE (list[2].empty);
    EXPECT_FALSE (list[3].selected || list[3].empty);
}

struct Items
{
    std::vector<tonvik::XmlNode> clips;
    std::vector<std::string> findings;
};

// `track` is the body of the TRACK block, so track lines such as FREEMODE can stand in front of
// the items.
Items itemsOf (const std::string& track)
{
    const auto conversion = reaperConversion (reaperAt120 (reaperTrack (track)));
    EXPECT_TRUE (conversion.project) << conversion.error;
    return { laneClips (conversion), findingSummary (conversion.findings) };
}

TEST (ReaperItems, WhichItemsBecomeClips)
{
    using Findings = std::vector<std::string>;
    const std::string midi = reaperMidiSource (reaperOneNote);
    // With FREEMODE 2 the lane follows from YPOS as position divided by height: 0.5 / 0.5 is lane
    // 1, whose bit is set in LANESOLO 2, while 0 / 0.5 is lane 0, whose bit is not. A LANESOLO
    // word covers 32 lanes, so lane 33 is bit 1 of the second word, and lane 40 stays unclear when
    // only one word is given.
    const struct
    {
        const char* label;
        std::string track;
        std::size_t clips;
        Findings findings;
    } cases[] = {
        { "the selected take plays", reaperItem ("NAME a\n<SOURCE EMPTY\n>\nTAKE SEL\nNAME b\n" + midi), 1, { "reaper_takes_nicht_aktiv=1" } },
        { "without SEL the first take plays", reaperItem ("<SOURCE EMPTY\n>\nTAKE\n" + midi), 0,
          { "reaper_clips_ohne_inhalt=1", "reaper_takes_nicht_aktiv=1" } },
        { "no source", reaperItem ("NAME x\n"), 0, { "reaper_clips_ohne_inhalt=1" } },
        { "a source without kind", reaperItem ("<SOURCE\n>\n"), 0, { "reaper_clips_ohne_inhalt=1" } },
        { "a video", reaperItem ("<SOURCE VIDEO\n>\n"), 0, { "reaper_quelle_nicht_gelesen=1" } },
        { "a negative position", reaperItem ("POSITION -1\n" + midi), 0, { "reaper_clip_zeit_nicht_belegt=1" } },
        { "a negative length", reaperItem ("LENGTH -1\n" + midi), 0, { "reaper_clip_zeit_nicht_belegt=1" } },
        { "a rate of 0", reaperItem ("PLAYRATE 0\n" + midi), 0, { "reaper_clip_zeit_nicht_belegt=1" } },
        { "no position or length", reaperItem (midi), 1, {} },
        { "fixed lanes: a playing lane", "FREEMODE 2\nLANESOLO 2\n" + reaperItem ("YPOS 0.5 0.5\n" + midi), 1, {} },
        { "fixed lanes: a silent lane", "FREEMODE 2\nLANESOLO 2\n" + reaperItem ("YPOS 0 0.5\n" + midi), 0, { "reaper_lanes_stumm=1" } },
        { "fixed lanes: no lane position", "FREEMODE 2\nLANESOLO 2\n" + reaperItem (midi), 0, { "reaper_lanes_unklar=1" } },
        { "fixed lanes: no play bits", "FREEMODE 2\n" + reaperItem ("YPOS 0 1\n" + midi), 0, { "reaper_lanes_unklar=1" } },
        { "fixed lanes: no height", "FREEMODE 2\nLANESOLO 1\n" + reaperItem ("YPOS 0 0\n" + midi), 0, { "reaper_lanes_unklar=1" } },
        { "fixed lanes: above the play bits", "FREEMODE 2\nLANESOLO 1\n" + reaperItem ("YPOS 40 1\n" + midi), 0, { "reaper_lanes_unklar=1" } },
        { "fixed lanes: lane 33 in the second word", "FREEMODE 2\nLANESOLO 0 2\n" + reaperItem ("YPOS 33 1\n" + midi), 1, {} },
        { "free lanes are not read", "FREEMODE 1\nLANESOLO 2\n" + reaperItem ("YPOS 0 0.5\n" + midi), 1, {} },
    };
    for (const auto& c : cases)
    {
        const auto items = itemsOf (c.track);
        EXPECT_EQ (items.clips.size(), c.clips) << c.label;
        EXPECT_EQ (items.findings, c.findings) << c.label;
    }
}

TEST (ReaperItems, MuteColourAndNameComeFromTheItem)
{
    // 16777471 is 0x10000FF: bit 24 says that a colour is set and the low 24 bits hold it. The
    // second item lacks the B and the third lacks bit 24, so neither gets a colour.
    const auto items = itemsOf (reaperItem ("MUTE 1 0\nCOLOR 16777471 B\n" + reaperWave ("a.wav"))
                                + reaperItem ("MUTE 0\nCOLOR 16777471\nNAME Vox\n" + reaperWave ("a.wav"))
                                + reaperItem ("COLOR 255 B\n" + reaperMidiSource (reaperOneNote)));
    ASSERT_EQ (items.clips.size(), 3u);
    EXPECT_EQ (attr (items.clips[0], "enable"), "false");
    EXPECT_EQ (attr (items.clips[0], "color"), "#0000ff");
    // The source's file name does not stand in for a missing NAME.
    EXPECT_EQ (attr (items.clips[0], "name"), "-");
    // An item that is not muted carries no enable attribute at all, rather than "true".
    EXPECT_EQ (attr (items.clips[1], "enable"), "-");
    EXPECT_EQ (attr (items.clips[1], "color"), "-");
    EXPECT_EQ (attr (items.clips[1], "name"), "Vox");
    EXPECT_EQ (attr (items.clips[2], "color"), "-");
}
} // namespace
