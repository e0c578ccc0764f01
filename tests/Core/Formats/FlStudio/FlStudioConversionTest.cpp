/*
 * Builds small project files in memory, reads and converts them, and compares the node tree, the
 * findings and the error text with exact values. Most cases go through convert and then walk the
 * tree with child and attribute, which pass a missing node along instead of dereferencing it.
 * Findings are mostly compared as whole lists, so an extra entry or a changed order fails a test
 * just as a missing one does. Events 64 and 65 select a channel and a pattern for the events
 * behind them, so the order of calls in a builder chain matters.
 */
#include "Core/Formats/FlStudio/FlArrangement.h"
#include "Core/Formats/FlStudio/FlPluginStates.h"
#include "Core/Formats/FlStudio/FlStudioConversion.h"
#include "FlGatheredFrom.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
using tonvik::ImportFinding;
using tonvik::XmlNode;

// The bytes must be readable, because the document is dereferenced for the conversion. A refusal
// by the conversion itself comes back in the error of the returned value, so look at that before
// following project. A test that plays a sample passes its own lookup.
tonvik::FlConversion convert (const Bytes& bytes, const tonvik::SampleLookup& lookup = {})
{
    const auto read = tonvik::readFlStudio (bytes.data(), bytes.size());
    EXPECT_TRUE (read.document) << read.error;
    return tonvik::convertFlStudio (*read.document, bytes.data(), bytes.size(), "/P", lookup, {});
}

// Returns the index-th child of that name, counting matches only: the && keeps index-- from
// running for other names. With index 1 and the children Clips, Audio, Clips, the first Clips
// compares 1 and leaves 0, Audio changes nothing, and the second Clips is returned. Null in gives
// null out, so calls can be nested. The pointer leads into the tree and is valid only while that
// tree lives.
const XmlNode* child (const XmlNode* node, std::string_view name, std::size_t index = 0)
{
    if (node == nullptr)
        return nullptr;
    for (const auto& c : node->children)
        if (c.name == name && index-- == 0)
            return &c;
    return nullptr;
}

// A missing node and a missing attribute both read as "(none)", so a broken path shows up as a
// failed comparison with readable text. It also lets a test state that an attribute must be
// absent.
std::string attribute (const XmlNode* node, const char* name)
{
    const auto* value = node != nullptr ? node->findAttribute (name) : nullptr;
    return value != nullptr ? *value : "(none)";
}

TEST (FlStudioConversion, PatternsBecomeClipsOnChannelLanesAndScenes)
{
    const auto result = convert (twoChannelSong());
    ASSERT_EQ (result.error, "");
    // The song's second marker has the value 0x5000000, whose top byte is the 5 reported here. It
    // becomes a finding, not a marker node.
    EXPECT_EQ (result.findings, (std::vector<ImportFinding> { { "marker_art_nicht_uebernommen", "Art 5: 1 Marker", 1 } }));
    const auto* project = &*result.project;
    std::vector<std::string> names;
    for (const auto& c : project->children)
        names.push_back (c.name);
    // Comparing the names as a vector fixes the order of the sections as well as their presence.
    EXPECT_EQ (names, (std::vector<std::string> { "Application", "Transport", "Structure", "Arrangement", "Scenes" }));
    EXPECT_EQ (child (project, "Application")->attributes,
               (tonvik::AttributeList { { "name", "FL Studio" }, { "version", "20.8.4.2576" } }));
    // The file stores the tempo in thousandths: 120000 becomes 120.
    EXPECT_EQ (attribute (child (child (project, "Transport"), "Tempo"), "value"), "120");
    EXPECT_EQ (child (child (project, "Transport"), "TimeSignature")->attributes,
               (tonvik::AttributeList { { "numerator", "4" }, { "denominator", "4" } }));
    EXPECT_EQ (child (child (project, "Structure"), "Track", 1)->attributes,
               (tonvik::AttributeList { { "id", "fl_track_1" }, { "name", "Bass" }, { "contentType", "notes" } }));

    // The song places one pattern once, but the pattern has notes on two channels. The placement
    // is therefore split into one clip per channel, each on the lane of its own track and with the
    // same time, duration and name.
    const auto* lanes = child (child (project, "Arrangement"), "Lanes");
    for (std::size_t lane = 0; lane < 2; ++lane)
    {
        const auto* clips = child (lanes, "Clips", lane);
        EXPECT_EQ (attribute (clips, "track"), "fl_track_" + std::to_string (lane));
        const auto* clip = child (clips, "Clip");
        ASSERT_NE (clip, nullptr);
        // Ticks are divided by the 96 per quarter note of the header: the item's position 384 and
        // length 384 both give 4 beats.
        EXPECT_EQ (clip->attributes, (tonvik::AttributeList { { "time", "4" }, { "duration", "4" }, { "name", "Intro" } }));
        EXPECT_EQ (attribute (child (clip, "Notes"), "id"), "fl_arr_notes_0_" + std::to_string (lane));
    }
    const auto* first = child (child (child (child (lanes, "Clips", 0), "Clip"), "Notes"), "Note");
    // Note times count from the start of the clip, so this one is at 0 although its clip starts at
    // beat 4. Velocity and release are divided by 127: 100 / 127 is 0.787 and 64 / 127 is 0.504.
    EXPECT_EQ (first->attributes, (tonvik::AttributeList { { "time", "0" }, { "duration", "1" }, { "channel", "0" }, { "key", "60" },
                                                           { "vel", "0.7874015748031497" }, { "rel", "0.5039370078740157" } }));
    const auto* second = child (child (child (child (lanes, "Clips", 1), "Clip"), "Notes"), "Note");
    // Tick 96 is beat 1 and 48 ticks are half a beat. The stored velocity is 128, which still
    // comes out as 1 and not as 128 / 127.
    EXPECT_EQ (second->attributes, (tonvik::AttributeList { { "time", "1" }, { "duration", "0.5" }, { "channel", "0" }, { "key", "64" },
                                                            { "vel", "1" }, { "rel", "0" } }));
    const auto* marker = child (child (child (project, "Arrangement"), "Markers"), "Marker");
    EXPECT_EQ (marker->attributes, (tonvik::AttributeList { { "time", "8" }, { "name", "Drop" } }));

    // A scene repeats the pattern's content outside the timeline: its clips start at 0, and its
    // ids carry the pattern number. The notes appear a second time here, so they need an id prefix
    // other than the fl_arr_notes of the arrangement.
    const auto* scene = child (child (project, "Scenes"), "Scene");
    EXPECT_EQ (scene->attributes, (tonvik::AttributeList { { "id", "fl_scene_1" }, { "name", "Intro" } }));
    for (std::size_t slot = 0; slot < 2; ++slot)
    {
        const auto* clipSlot = child (child (scene, "Lanes"), "ClipSlot", slot);
        const auto suffix = "1_" + std::to_string (slot);
        EXPECT_EQ (clipSlot->attributes, (tonvik::AttributeList { { "id", "fl_scene_" + suffix }, { "track", "fl_track_" + std::to_string (slot) } }));
        EXPECT_EQ (child (clipSlot, "Clip")->attributes, (tonvik::AttributeList { { "time", "0" } }));
        EXPECT_EQ (attribute (child (child (clipSlot, "Clip"), "Notes"), "id"), "fl_notes_" + suffix);
    }
}

TEST (FlStudioConversion, RefusalsCarryOnlyTheirReason)
{
    // The stream holds a version, a channel and more events, so the empty lists below show that a
    // refusal hands over nothing gathered before it.
    const auto noTicks = convert (Flp (0).version ("20.8.4").event (64, 0).utf16 (201, "").event (66, 9).bytes());
    EXPECT_EQ (noTicks.error, "der Dateikopf nennt 0 Ticks je Viertelnote; damit ist keine Zeit zu rechnen");
    EXPECT_FALSE (noTicks.project);
    EXPECT_TRUE (noTicks.findings.empty());
    EXPECT_TRUE (noTicks.devices.empty());

    const auto noVersion = convert (Flp().event (64, 0).bytes());
    EXPECT_EQ (noVersion.error, "die FL-Fassung steht nicht in der Datei; ohne sie sind die Satzgroessen unbekannt");

    // A version alone is enough for a project. Without tempo, channels or patterns, the
    // application and an empty structure remain, and the other sections are left out instead of
    // being written empty.
    const auto empty = convert (Flp().version ("20.8.4").bytes());
    ASSERT_TRUE (empty.project);
    ASSERT_EQ (empty.project->children.size(), 2u);
    EXPECT_EQ (empty.project->children[1].name, "Structure");
    EXPECT_TRUE (empty.project->children[1].children.empty());
}

TEST (FlStudioConversion, TempoAutomationIsSaidThoughNotCarried)
{
    // Makes a 20-byte link record: the parameter stands in byte 8, the target in bytes 10 and 11,
    // low byte first, and the rest is zero.
    const auto link = [] (std::uint8_t parameter, std::uint16_t target)
    {
        Bytes out (8, 0);
        out.push_back (parameter);
        out.push_back (0);
        put16 (out, target);
        out.resize (20, 0);
        return out;
    };
    const auto converted = [&] (const std::vector<Bytes>& links)
    {
        // Channel 0 is an ordinary one. Each link then gets a channel of kind 5, numbered from 1,
        // and the link records follow in the same order as those channels.
        auto file = Flp (96).version ("20.8.4");
        file.event (64, 0).event (21, 0);
        for (std::uint32_t i = 0; i < links.size(); ++i)
            file.event (64, i + 1).event (21, 5).utf16 (203, "Tempo");
        for (const auto& data : links)
            file.data (227, data);
        return convert (file.bytes());
    };

    // The project itself is target 16384; its parameter 5 is the tempo.
    const auto automated = converted ({ link (5, 16384), link (5, 16384), link (5, 1) });
    ASSERT_EQ (automated.error, "");
    const auto* arrangement = child (&*automated.project, "Arrangement");
    ASSERT_NE (arrangement, nullptr);
    ASSERT_NE (child (arrangement, "TempoAutomation"), nullptr);
    // The node is there but has no points, and the finding counts the two links that hit the
    // tempo. The third has the same parameter on another target and is not counted.
    EXPECT_TRUE (child (arrangement, "TempoAutomation")->children.empty());
    EXPECT_EQ (automated.findings,
               (std::vector<ImportFinding> { { "fl_tempoautomation_nicht_uebernommen", "2 Automationsclips", 2 } }));

    // Each link matches in one half only: the tempo's parameter on another target, then another
    // parameter on the project. Neither counts as tempo automation, so there is no arrangement and
    // nothing to report.
    const auto other = converted ({ link (5, 1), link (4, 16384) });
    EXPECT_EQ (child (&*other.project, "Arrangement"), nullptr);
    EXPECT_TRUE (other.findings.empty());
}

TEST (FlStudioConversion, PlaylistEntriesThatPlaceNothing)
{
    // Pattern 4 has notes on channels 4 and 1; pattern 2 has none; 7, 8 and 9 do not exist.
    auto file = Flp (96).version ("20.8.4");
    for (int i = 0; i < 5; ++i)
        file.event (64, static_cast<std::uint32_t> (i));
    file.event (65, 4).data (224, flNote (0, 4, 96, 60, 100) + flNote (0, 1, 96, 62, 200));
    // Selecting a pattern is enough to make it exist. With pattern 4 that gives five patterns,
    // four of them without notes, which is the "4 von 5" below.
    file.event (65, 2).event (65, 3).event (65, 5).event (65, 6);
    // An item number above the base 20480 names a pattern, so 20484 is pattern 4. It is the second
    // item, muted, at tick 192 with length 384, which gives beat 2 and 4 beats. The first, fourth
    // and fifth items name patterns 7, 8 and 9; the third names the empty pattern 2.
    file.data (233, flItem (0, 20480, 20480 + 7, 96) + flItem (192, 20480, 20484, 384, true) + flItem (0, 20480, 20482, 96)
                        + flItem (0, 20480, 20488, 96) + flItem (0, 20480, 20489, 96));
    const auto result = convert (file.bytes());
    ASSERT_EQ (result.error, "");
    EXPECT_EQ (result.findings, (std::vector<ImportFinding> {
                                    { "playlist_zeigt_ins_leere", "kein solches Muster: 3 Eintraege", 3 },
                                    { "playlist_zeigt_ins_leere", "Muster ohne Noten: 1 Eintraege", 1 },
                                    { "muster_ohne_noten", "4 von 5 Mustern haben keine Note; sie werden keine Szene", 4 },
                                }));
    const auto* lanes = child (child (&*result.project, "Arrangement"), "Lanes");
    // Five channels exist, but only the two with a placed clip get a lane. They are sorted by
    // channel, although the pattern stores its note on channel 4 first.
    ASSERT_EQ (lanes->children.size(), 2u);
    const auto* low = child (child (lanes, "Clips", 0), "Clip");
    EXPECT_EQ (attribute (child (lanes, "Clips", 0), "track"), "fl_track_1");
    EXPECT_EQ (low->attributes, (tonvik::AttributeList { { "time", "2" }, { "duration", "4" }, { "enable", "false" } }));
    // The id is built from the item's index in the playlist and the channel. Index 0 pointed at a
    // missing pattern, and the clip at index 1 keeps its 1.
    EXPECT_EQ (attribute (child (low, "Notes"), "id"), "fl_arr_notes_1_1") << "skipped entries keep their number";
    EXPECT_EQ (attribute (child (child (low, "Notes"), "Note"), "vel"), "(none)") << "velocity 200 is out of range";
    EXPECT_EQ (attribute (child (lanes, "Clips", 1), "track"), "fl_track_4");
    EXPECT_EQ (child (&*result.project, "Scenes")->children.size(), 1u);
}

TEST (FlStudioConversion, CurvesShareTheClipWithTheNotes)
{
    auto file = Flp (96).version ("20.8.4").event (64, 0).event (21, 2).utf16 (201, "MIDI Out");
    // The two points are of different kinds and so form two curves. The one of kind 4 has the
    // value 300, beyond the 200 cents that the finding names, and its curve is dropped; the other
    // stays.
    file.event (65, 1).data (224, flNote (0, 0, 96, 60, 100)).data (223, flPoint (0, 1, 128, 0, 64) + flPoint (48, 4, 0, 0, 300));
    file.data (233, flItem (0, 20480, 20481, 96));
    const auto result = convert (file.bytes());
    // The same pattern is checked where the playlist places it and in its scene. With a curve
    // present, the clip holds a Lanes node around notes and points, where a clip with notes alone
    // holds Notes directly.
    for (const auto* clip : { child (child (child (child (&*result.project, "Arrangement"), "Lanes"), "Clips"), "Clip"),
                              child (child (child (child (child (&*result.project, "Scenes"), "Scene"), "Lanes"), "ClipSlot"), "Clip") })
    {
        const auto* lanes = child (clip, "Lanes");
        ASSERT_NE (lanes, nullptr);
        ASSERT_EQ (lanes->children.size(), 2u);
        EXPECT_EQ (lanes->children[0].name, "Notes");
        EXPECT_EQ (lanes->children[1].name, "Points") << "the pitch bend beyond two semitones is gone";
    }
    // The dropped curve is counted once, although its pattern appears in both the arrangement and
    // a scene.
    EXPECT_EQ (result.findings,
               (std::vector<ImportFinding> { { "fl_beugung_ueber_zwei_halbtoene", "1 Beugungskurven reichen weiter als 200 Cent und fehlen ganz", 1 } }));
}

TEST (FlStudioConversion, AudioAndPatternClipsShareALane)
{
    auto file = Flp (96).version ("20.8.4").event (64, 0).event (21, 4).utf16 (196, "/S/loop.wav").utf16 (203, "Loop");
    file.event (65, 1).data (224, flNote (0, 0, 96, 60, 100));
    // The first item has the number 0, below the base 20480, and so means channel 0 itself, an
    // audio clip. The second means pattern 1, whose note is on the same channel, so both clips end
    // up on one lane.
    file.data (233, flItem (384, 20480, 0, 96) + flItem (0, 20480, 20481, 96));
    // The lookup answers from memory, so no sample file is needed on disk.
    const auto result = convert (file.bytes(), [] (const std::string& path) {
        return tonvik::SampleFile { path == "/S/loop.wav", tonvik::AudioHeader { "wav", "pcm", 48000, 1, 48000, 16 } };
    });
    ASSERT_EQ (result.error, "");
    const auto* track = child (child (&*result.project, "Structure"), "Track");
    EXPECT_EQ (attribute (track, "contentType"), "audio");
    const auto* lane = child (child (child (&*result.project, "Arrangement"), "Lanes"), "Clips");
    ASSERT_EQ (lane->children.size(), 2u);
    EXPECT_EQ (attribute (&lane->children[0], "time"), "0") << "pattern clips first";
    // The clip's place on the lane is in beats, while its audio content is measured in seconds.
    EXPECT_EQ (attribute (&lane->children[1], "contentTimeUnit"), "seconds");
    EXPECT_EQ (attribute (child (child (&lane->children[1], "Audio"), "File"), "path"), "/S/loop.wav");
    EXPECT_TRUE (result.missing.empty());
}

TEST (FlStudioConversion, PlacedNotesHaveALimit)
{
    // Three notes placed five times against a budget of nine: the fourth placement and the rest stay out.
    auto file = Flp (96).version ("20.8.4").event (64, 0).event (64, 1);
    // Pattern 1 holds one note on channel 0 and two on channel 1, and a placement costs all three.
    // With a budget of 9, three placements use it up. With 8, the third would reach 9 and is
    // refused; pattern 2 with its single note would still fit at 7, but stays out as well, because
    // nothing is placed after the first refusal.
    file.event (65, 1).data (224, flNote (0, 0, 96, 60, 100) + flNote (96, 1, 96, 60, 100) + flNote (192, 1, 96, 60, 100));
    file.event (65, 2).data (224, flNote (0, 0, 96, 60, 100));
    file.data (233, flItem (0, 20480, 20481, 96) + flItem (0, 20480, 20481, 96) + flItem (0, 20480, 20481, 96)
                        + flItem (0, 20480, 20481, 96) + flItem (0, 20480, 20482, 96) + flItem (0, 20480, 20489, 96));
    const auto gathering = gatheredFrom (file.bytes());
    for (const auto budget : { std::int64_t (9), std::int64_t (8) })
    {
        // The lanes are built directly, because the budget is an argument of this inner function.
        // Contents and findings start anew for each budget, so the second pass does not see the
        // first one's results.
        tonvik::flstudio::PatternContents patterns (gathering.gathered, 96);
        std::vector<std::pair<std::int32_t, XmlNode>> audio;
        std::vector<ImportFinding> findings;
        std::string error;
        const auto lanes = tonvik::flstudio::arrangementLanes (gathering.gathered, patterns, 96, audio, findings, error, budget);
        ASSERT_TRUE (lanes);
        const auto placed = budget == 9 ? 3 : 2;
        EXPECT_EQ (lanes->at (1).size(), static_cast<std::size_t> (placed)) << budget;
        // The item for pattern 9 is still reported as pointing at nothing and does not count among
        // those that the budget kept out.
        EXPECT_EQ (findings, (std::vector<ImportFinding> {
                                 { "playlist_zeigt_ins_leere", "zu viele Noten: " + std::to_string (5 - placed) + " Eintraege", 5 - placed },
                                 { "playlist_zeigt_ins_leere", "kein solches Muster: 1 Eintraege", 1 },
                             }))
            << budget;
    }
}
TEST (FlStudioConversion, Fl3PlaylistItemsPlacePatternsAtBars)
{
    // Pattern 1 steps on channel 0, pattern 4 on channel 1, pattern 5 is empty and 9 does not
    // exist; each item is bar + 65536 * pattern.
    const auto song = [] (std::optional<std::uint32_t> patternSteps)
    {
        auto file = Flp (96).version ("3.0.0");
        if (patternSteps)
            file.event (17, *patternSteps);
        // Each event 91 adds a step to the channel and pattern selected at that moment. Channel 1
        // must therefore be selected before pattern 4 gets its step.
        file.event (64, 0).event (65, 1).event (91, 0 | (1 << 8)).event (91, 4 | (1 << 8));
        file.event (64, 1).event (65, 4).event (91, 8 | (1 << 8)).event (65, 5);
        for (const std::uint32_t item : { 0u + (1u << 16), 1u + (4u << 16), 1u + (1u << 16), 2u + (5u << 16), 3u + (9u << 16) })
            file.event (129, item);
        return convert (file.bytes());
    };
    // Writes each clip as time+duration, such as "4+4". A missing lane gives an empty list.
    const auto clipsOf = [] (const tonvik::FlConversion& result, std::size_t lane)
    {
        std::vector<std::string> clips;
        if (const auto* clipLanes = child (child (&*result.project, "Arrangement"), "Lanes"); child (clipLanes, "Clips", lane) != nullptr)
            for (const auto& clip : child (clipLanes, "Clips", lane)->children)
                clips.push_back (attribute (&clip, "time") + "+" + attribute (&clip, "duration"));
        return clips;
    };

    const auto sixteen = song (16);
    ASSERT_EQ (sixteen.error, "");
    // Pattern 1 is placed at bars 0 and 1. Four steps make a beat, so 16 steps put bar 1 at beat
    // 4, and the 12 steps tried below put it at beat 3.
    EXPECT_EQ (clipsOf (sixteen, 0), (std::vector<std::string> { "0+4", "4+4" })) << "a bar is 16 steps, four beats";
    EXPECT_EQ (clipsOf (sixteen, 1), (std::vector<std::string> { "4+4" }));
    // Event 17 is taken as a pattern length here, so the time signature stays unknown and that is
    // said. Pattern 9 is missing and does not count among the three patterns.
    EXPECT_EQ (sixteen.findings, (std::vector<ImportFinding> {
                                     { "fl_taktart_unbekannt", "FL 3.0.0: 0x11 ist die Musterlaenge in Schritten", 1 },
                                     { "playlist_zeigt_ins_leere", "Muster ohne Noten: 1 Eintraege", 1 },
                                     { "playlist_zeigt_ins_leere", "kein solches Muster: 1 Eintraege", 1 },
                                     { "muster_ohne_noten", "1 von 3 Mustern haben keine Note; sie werden keine Szene", 1 },
                                 }));
    EXPECT_EQ (clipsOf (song (12), 0), (std::vector<std::string> { "0+3", "3+3" }));

    // Without a pattern length a bar has no length in beats, so no item can be placed. The finding
    // counts all five, including those for the empty and the missing pattern.
    const auto unplaced = song (std::nullopt);
    ASSERT_EQ (unplaced.error, "");
    EXPECT_EQ (child (&*unplaced.project, "Arrangement"), nullptr);
    EXPECT_EQ (unplaced.findings.at (0), (ImportFinding { "fl_alte_playlist_nicht_platziert",
                                                          "die Datei nennt keine Musterlaenge (Ereignis 0x11): 5 Eintraege", 5 }));

    // From FL 4 on, 17 is the time signature and 129 places nothing.
    auto note = flNote (0, 0, 96, 60, 100);
    // The size of a note record depends on the version; this one is cut from 24 bytes to 20.
    note.resize (20);
    // Event 129 names pattern 1, which exists and has a note, so only the version keeps it from
    // being placed.
    const auto later
        = convert (Flp (96).version ("4.0").event (17, 16).event (64, 0).event (65, 1).data (224, note).event (129, 1u << 16).bytes());
    EXPECT_EQ (child (&*later.project, "Arrangement"), nullptr);
    EXPECT_TRUE (later.findings.empty());
}

TEST (FlStudioConversion, AZeroedPageInAPluginsStateIsSaid)
{
    // An FL 12 song whose channel 0 hosts a 208,488-byte VST2 state that covers bytes 4,096 to
    // 8,191 of the file; the state itself is mostly zeros, as plugins' states may be.
    static constexpr std::size_t stateEvent = 208488;
    const auto song = [&] (bool shown, std::size_t filler)
    {
        std::vector<std::pair<std::uint32_t, Bytes>> records {
            { 1, Bytes (20, 0x11) }, { 2, Bytes (25, 0x11) }, { 30, Bytes (16, 0x11) }, { 32, Bytes (12, 0x11) },
            { 50, Bytes { 0, 0, 0, 0 } }, { 51, Bytes { 'O', 'm', 'n', 'i' } }, { 54, bytesOf ("Omnisphere") },
            { 55, bytesOf ("C:\\Program Files\\VSTPlugins\\Omnisphere.dll") }, { 56, bytesOf ("Spectrasonics") } };
        // The 12 bytes are the id and length in front of the state record that is still to be
        // added. The head comes to 270 bytes, the state has 21 bytes before its chunk, and the
        // chunk takes the remaining 208,197, so the event has exactly the stated size.
        const auto head = flWrapperRecords (records).size() + 12;
        Bytes state;
        put32 (state, static_cast<std::uint32_t> (-9));
        state.push_back (12);
        put32 (state, static_cast<std::uint32_t> (-2));
        const auto chunk = stateEvent - head - 21;
        put32 (state, static_cast<std::uint32_t> (chunk));
        state.resize (21, 0);
        state.push_back (0x42);
        state.resize (21 + chunk, 0);
        records.push_back ({ 53, state });

        auto file = Flp (96).version ("12.5.1.165").data (195, Bytes (filler, 'x')).event (64, 0).event (21, 2);
        file.utf16 (201, "Fruity Wrapper").data (212, Bytes (52, 0));
        if (shown)
            file.utf16 (203, "Omnisphere");
        return file.data (213, flWrapperRecords (records)).bytes();
    };
    const auto dataStart = [] (const Bytes& bytes)
    {
        const auto read = tonvik::readFlStudio (bytes.data(), bytes.size());
        const auto* event = read.document->first (213);
        EXPECT_EQ (event->size, stateEvent);
        return static_cast<std::size_t> (event->offset);
    };
    // The wrapper's data starts at byte 4,000, so the page takes the records that name the plugin.
    const auto fill = [&] (bool shown) { return 200 + 4000 - dataStart (song (shown, 200)); };
    const auto zeroed = [] (Bytes bytes)
    {
        // Byte 4,096 is byte 96 of the wrapper's data, inside the payload of its third record. The
        // fourth would begin at byte 101, so its id and length are zeros, and the records with
        // name, path and vendor are wiped with it.
        std::fill (bytes.begin() + 4096, bytes.begin() + 8192, 0);
        return bytes;
    };

    const auto intact = song (true, fill (true));
    ASSERT_EQ (dataStart (intact), 4000u);
    const auto read = convert (intact);
    ASSERT_EQ (read.error, "");
    // The long run of zeros inside the state's payload is no damage, so nothing is reported.
    EXPECT_TRUE (read.findings.empty());
    ASSERT_EQ (read.devices.size(), 1u);
    EXPECT_EQ (read.devices[0].name, "Omnisphere");
    EXPECT_EQ (read.devices[0].vendor, "Spectrasonics");
    EXPECT_EQ (read.devices[0].fileName, "C:\\Program Files\\VSTPlugins\\Omnisphere.dll");
    const auto states = tonvik::readFlStudioPluginStates (intact.data(), intact.size());
    ASSERT_EQ (states.size(), 1u);
    EXPECT_EQ (states[0].reason, "");
    EXPECT_EQ (states[0].format, "vst2");

    // Still named by its channel: kept, without its settings.
    const auto damaged = zeroed (intact);
    const auto kept = convert (damaged);
    ASSERT_EQ (kept.error, "");
    ASSERT_EQ (kept.devices.size(), 1u);
    EXPECT_EQ (kept.devices[0].name, "Omnisphere");
    // The name survives because event 203 stores it outside the zeroed page. The path stood only
    // in the wiped records.
    EXPECT_EQ (kept.devices[0].fileName, "");
    EXPECT_EQ (kept.findings, (std::vector<ImportFinding> {
                                  { "fl_plugin_daten_beschaedigt",
                                    "Kanal 0: Nullbytes ab Byte 4096 der Datei, wo ein Datensatz des Plugins beginnt; "
                                    "Omnisphere ohne Einstellungen",
                                    1 } }));
    const auto damagedStates = tonvik::readFlStudioPluginStates (damaged.data(), damaged.size());
    ASSERT_EQ (damagedStates.size(), 1u);
    EXPECT_EQ (damagedStates[0].reason, "Plugin settings are missing");

    // Named by nothing any more: left out, and said so.
    const auto unnamed = zeroed (song (false, fill (false)));
    const auto dropped = convert (unnamed);
    EXPECT_TRUE (dropped.devices.empty());
    EXPECT_EQ (dropped.findings, (std::vector<ImportFinding> {
                                     { "fl_plugin_daten_beschaedigt",
                                       "Kanal 0: Nullbytes ab Byte 4096 der Datei, wo ein Datensatz des Plugins beginnt; "
                                       "nicht mehr zu erkennen, weggelassen",
                                       1 } }));
}
// What the stream's stated length left out is said in a note, whether it was read all the same or not.
TEST (FlStudioConversion, AStreamLengthThatDisagreesWithTheFileIsNoted)
{
    // The two headers take 22 bytes, and the length field of the stream is bytes 18 to 21. The
    // stream has 12 bytes, so setting the field to 3 leaves 9 unaccounted for. They are still
    // read, and the finding gives their number.
    auto bytes = Flp (96).version ("20.8.4").event (66, 140).bytes();
    const auto streamLength = bytes.size() - 22;
    bytes[18] = 3;
    const auto readOn = convert (bytes);
    ASSERT_EQ (readOn.error, "");
    EXPECT_EQ (readOn.findings, (std::vector<ImportFinding> { { "fl_datenlaenge_zu_kurz", std::to_string (streamLength - 3), 1 } }));

    auto junk = Flp (96).version ("20.8.4").event (66, 140).bytes();
    // The length field still ends before these two bytes. They start an event whose length prefix
    // announces another byte that does not come, so they cannot be read as events and are counted
    // as left over.
    junk.push_back (0xC0);
    junk.push_back (0xFF);
    const auto notRead = convert (junk);
    ASSERT_EQ (notRead.error, "");
    EXPECT_EQ (notRead.findings, (std::vector<ImportFinding> { { "fl_daten_nach_dem_ende", "2", 1 } }));
}
} // namespace
