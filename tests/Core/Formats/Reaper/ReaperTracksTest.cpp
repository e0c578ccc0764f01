/*
 * Converts small REAPER projects put together from track snippets and checks the resulting
 * structure: folders, channels, names, colours and levels. The folder table goes through
 * foldersOf, which writes one track per entry, converts the project and returns its nesting as a
 * short string together with the findings. The other tests look at the converted nodes directly.
 * Tracks are numbered from 0 in the order of the text, and the expected ids rely on that.
 */
#include "ReaperFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using namespace tonvik::test;
using tonvik::XmlNode;

/** The structure as nested ids: "0[1 2] 3"; a channel shows as "ch". */
std::string nesting (const XmlNode& node)
{
    std::string text;
    for (const auto& child : node.children)
    {
        // Separates siblings only, so neither the text nor a bracket starts with a blank.
        if (! text.empty())
            text += ' ';
        if (child.name == "Channel")
        {
            text += "ch";
            continue;
        }
        // Cuts the fixed prefix off, so reaper_track_12 shows as 12.
        text += attr (child, "id").substr (std::string ("reaper_track_").size());
        // Brackets appear only around a track that holds other tracks. A track with nothing but a
        // channel therefore shows as its bare number, and "ch" is seen only inside a folder.
        if (std::any_of (child.children.begin(), child.children.end(), [] (const XmlNode& c) { return c.name == "Track"; }))
            text.append ("[").append (nesting (child)).append ("]");
    }
    return text;
}

struct Folders
{
    std::string structure;
    std::vector<std::string> findings;
};

// Each entry becomes one track and holds the values of its ISBUS line; an empty entry gives a
// track without that line. A failed conversion is reported here and returns an empty structure, so
// the caller's comparison fails as well.
Folders foldersOf (const std::vector<std::string>& isbusLines)
{
    std::string tracks;
    for (const auto& line : isbusLines)
        tracks += reaperTrack (line.empty() ? "" : "ISBUS " + line + "\n");
    const auto conversion = reaperConversion (reaperAt120 (tracks));
    EXPECT_TRUE (conversion.project) << conversion.error;
    if (! conversion.project)
        return {};
    return { nesting (*reaperNode (*conversion.project, { "Structure" })), findingSummary (conversion.findings) };
}

// The second ISBUS value is added up from track to track: 1, 0, -1 opens a folder at track 0 and
// closes it after track 2, giving 0[1 2]. If the sum drops below zero or does not end at zero, the
// tracks come out flat with a finding. A depth of two billion that is closed again still makes a
// single folder, 0[1 2], not two billion levels.
TEST (ReaperTracks, FoldersFollowTheRunningDepth)
{
    const struct
    {
        const char* label;
        std::vector<std::string> lines;
        std::string structure;
        bool unclear;
    } cases[] = {
        { "a folder of two", { "1 1", "0 0", "2 -1", "0 0" }, "0[1 2] 3", false },
        { "nested folders closed at once", { "1 1", "1 1", "2 -2", "" }, "0[1[2]] 3", false },
        { "one value 1", { "1 1", "1", "2 -1" }, "0 1 2", true },
        { "one value 2", { "2" }, "0", true },
        { "one value 0 is ignored", { "1 1", "0", "2 -1" }, "0[1 2]", false },
        { "closing more than is open", { "1 1", "2 -2", "0 0" }, "0 1 2", true },
        { "a folder left open", { "0 0", "1 1", "0 0" }, "0 1 2", true },
        { "a depth of two billion", { "1 2000000000", "0 0" }, "0 1", true },
        { "two billion opened and closed", { "1 2000000000", "0 0", "2 -2000000000", "0 0" }, "0[1 2] 3", false },
        { "no lines", { "", "" }, "0 1", false },
    };
    for (const auto& c : cases)
    {
        const auto folders = foldersOf (c.lines);
        EXPECT_EQ (folders.structure, c.structure) << c.label;
        // Only the last finding is looked at, so the one about folders has to come after any
        // others.
        const bool unclear = ! folders.findings.empty() && folders.findings.back() == "reaper_ordner_unklar";
        EXPECT_EQ (unclear, c.unclear) << c.label;
    }
}

// MAINSEND decides whether a track gets a channel pointing to its folder: B sends and names
// reaper_track_0, which is A; C does not send and stays without children. D sends too, but stands
// outside the folder and has no target, so it gets no channel either.
TEST (ReaperTracks, AFolderHoldsItsTracksBeforeItsChannelAndSaysSo)
{
    const auto text = reaperAt120 (reaperTrack ("NAME A\nISBUS 1 1\nMUTESOLO 1 0 0\n")
                                   + reaperTrack ("NAME B\nISBUS 0 0\nMAINSEND 1 0\n" + reaperItem (reaperMidiSource (reaperOneNote)))
                                   + reaperTrack ("NAME C\nISBUS 2 -1\nMAINSEND 0\n") + reaperTrack ("NAME D\nMAINSEND 1\n"));
    const auto conversion = reaperConversion (text);
    ASSERT_TRUE (conversion.project) << conversion.error;
    const auto* structure = reaperNode (*conversion.project, { "Structure" });
    ASSERT_EQ (structure->children.size(), 2u);
    const auto& a = structure->children[0];
    EXPECT_EQ (attr (a, "name"), "A");
    EXPECT_EQ (attr (a, "contentType"), "tracks");
    ASSERT_EQ (a.children.size(), 3u);
    EXPECT_EQ (attr (a.children[0], "name"), "B");
    EXPECT_EQ (attr (a.children[0], "contentType"), "notes");
    EXPECT_EQ (attr (a.children[0].children.front(), "destination"), "reaper_track_0");
    EXPECT_EQ (attr (a.children[1], "name"), "C");
    EXPECT_TRUE (a.children[1].children.empty()) << "C does not send to its folder";
    EXPECT_EQ (a.children[2].name, "Channel");
    // The first MUTESOLO value, 1, becomes the mute setting in the folder's own channel, which
    // follows its tracks.
    EXPECT_EQ (attr (a.children[2].children.front(), "value"), "true");
    EXPECT_TRUE (structure->children[1].children.empty()) << "D has no folder to send to";
}

TEST (ReaperTracks, AFolderWithClipsOfItsOwnKeepsThemInItsType)
{
    // The MIDI and the wave item belong to the folder track itself, so its type has to name
    // tracks, notes and audio together.
    const auto text = reaperAt120 (reaperTrack ("ISBUS 1 1\n" + reaperItem (reaperMidiSource (reaperOneNote)) + reaperItem (reaperWave ("a.wav")))
                                   + reaperTrack ("ISBUS 2 -1\n"));
    const auto conversion = reaperConversion (text);
    ASSERT_TRUE (conversion.project);
    EXPECT_EQ (attr (reaperNode (*conversion.project, { "Structure", "Track" })->children.front(), "id"), "reaper_track_1");
    EXPECT_EQ (attr (*reaperNode (*conversion.project, { "Structure", "Track" }), "contentType"), "tracks notes audio");
}

TEST (ReaperTracks, NamesTypesColoursMuteAndLevels)
{
    // The colours count only with bit 24 set, and the lowest byte is red: 16777471 is 16777216 +
    // 255 and gives #ff0000, 33488896 is 16777216 + 255 * 65536 and gives #0000ff. The plain 255
    // lacks the bit and gives no colour.
    const auto text = reaperAt120 (
        reaperTrack ("PEAKCOL 16777471\nMUTESOLO 0 2 0\nVOLPAN 0.5 -1\n")
        + reaperTrack ("NAME Two\nPEAKCOL 255\n" + reaperItem (reaperWave ("a.wav")) + reaperItem (reaperWave ("b.wav")))
        + reaperTrack ("PEAKCOL 33488896\nVOLPAN 1 0\n<VOLENV2\nACT 0\nPT 0 1 0\n>\n<PANENV\n>\n"));
    const auto conversion = reaperConversion (text);
    ASSERT_TRUE (conversion.project);
    const auto& tracks = reaperNode (*conversion.project, { "Structure" })->children;
    ASSERT_EQ (tracks.size(), 3u);

    // Comparing the whole list also shows that a track without clips has no contentType.
    EXPECT_EQ (tracks[0].attributes, (tonvik::AttributeList { { "id", "reaper_track_0" }, { "name", "" }, { "color", "#ff0000" } }));
    const auto& channel = tracks[0].children.front();
    ASSERT_EQ (channel.children.size(), 3u);
    EXPECT_EQ (channel.children[0].attributes, (tonvik::AttributeList { { "value", "false" } }));
    EXPECT_EQ (channel.children[1].attributes, (tonvik::AttributeList { { "unit", "linear" }, { "value", "0.5" } }));
    // Pan goes from -1..1 to 0..1, so the -1 in VOLPAN becomes 0.
    EXPECT_EQ (channel.children[2].attributes, (tonvik::AttributeList { { "unit", "normalized" }, { "value", "0" } }));

    EXPECT_EQ (tracks[1].attributes,
               (tonvik::AttributeList { { "id", "reaper_track_1" }, { "name", "Two" }, { "contentType", "audio" } }));
    EXPECT_TRUE (tracks[1].children.empty()) << "nothing for a channel";

    EXPECT_EQ (attr (tracks[2], "color"), "#0000ff");
    // The envelope hides the volume although it says ACT 0; having a point is what counts.
    ASSERT_EQ (tracks[2].children.front().children.size(), 1u) << "an envelope with a point hides the volume, one without does not";
    EXPECT_EQ (tracks[2].children.front().children.front().name, "Pan");

    EXPECT_EQ (findingSummary (conversion.findings), (std::vector<std::string> { "reaper_solo_nicht_uebernommen=1" }));

    const auto clipLists = reaperNode (*conversion.project, { "Arrangement", "Lanes" })->children;
    ASSERT_EQ (clipLists.size(), 1u);
    EXPECT_EQ (attr (clipLists.front(), "track"), "reaper_track_1") << "only tracks with clips have a clip list";
}

TEST (ReaperTracks, ProjectsFromLinuxHaveNoTrackColours)
{
    // The same PEAKCOL gives #ff0000 in the test above. Only the platform in the project's first
    // line differs in what matters here.
    const auto text = reaperProject ("TEMPO 120 4 4\n" + reaperTrack ("PEAKCOL 16777471\n"),
                                     "<REAPER_PROJECT 0.1 \"7.0/linux-x86_64\" 1700000000");
    const auto conversion = reaperConversion (text);
    ASSERT_TRUE (conversion.project);
    EXPECT_EQ (attr (*reaperNode (*conversion.project, { "Structure", "Track" }), "color"), "-");
}
} // namespace
