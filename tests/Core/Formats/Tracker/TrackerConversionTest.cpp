/*
 * Feeds tracker songs to the converter and compares the DAW project tree, the findings and the
 * instrument samples that come back. Many cases build a TrackerSong in memory with songOf and
 * putNote and then set the fields under test by hand; the first and the last go through the byte
 * form, with a module file or plain words. Small helpers flatten the tree and the samples to
 * strings, so a failed comparison prints readable lists. The nodes they find point into the
 * conversion result, which has to stay alive while they are used.
 */
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/FindingPrinter.h"
#include "Core/Formats/Tracker/ModuleFixtures.h"
#include "Core/Formats/Tracker/TrackerConversion.h"
#include "Core/Formats/TreeXml.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using namespace tonvik::test;
using tonvik::XmlNode;

// Gives the first direct child of that name, or null when there is none, which the tests use to
// show that a section is absent. The pointer leads into the node's own children, so it dies with
// the tree.
const XmlNode* child (const XmlNode& node, const std::string& name)
{
    for (const auto& element : node.children)
        if (element.name == name)
            return &element;
    return nullptr;
}

// A missing attribute reads as "(none)", which keeps it apart from one that is present but empty,
// such as the Application version expected as "" for a MOD.
std::string attribute (const XmlNode& node, const std::string& name)
{
    const auto* value = node.findAttribute (name);
    return value != nullptr ? *value : "(none)";
}

std::vector<std::string> childNames (const XmlNode& node)
{
    std::vector<std::string> names;
    for (const auto& element : node.children)
        names.push_back (element.name);
    return names;
}

// Accepts null, so a missing section shows up as an empty list in the comparison instead of being
// dereferenced.
std::vector<std::string> idsOf (const XmlNode* node)
{
    std::vector<std::string> ids;
    if (node != nullptr)
        for (const auto& element : node->children)
            ids.push_back (attribute (element, "id") + "=" + attribute (element, "name"));
    return ids;
}

/** A song of `patterns` empty 4-row patterns over `channels` channels, each played once. */
tonvik::TrackerSong songOf (std::uint32_t channels, std::uint32_t patterns)
{
    tonvik::TrackerSong song;
    song.type = "it";
    song.tracker = "Test Tracker";
    song.channelCount = channels;
    song.channelNames.resize (channels);
    song.channelMuted.resize (channels);
    song.hasTempo = true;
    // 125 bpm at speed 6 makes a row a quarter of a beat, which the expected times below rest on:
    // row 2 lies at beat 0.5.
    song.bpm = 125;
    for (std::uint32_t p = 0; p < patterns; ++p)
    {
        // The cells lie row after row in one flat list, so a cell is found at row * channelCount +
        // channel.
        song.patterns.push_back ({ 4, std::vector<tonvik::TrackerCell> (4 * channels) });
        for (std::uint32_t r = 0; r < 4; ++r)
            song.playedRows.push_back ({ p, p, r, 6 });
    }
    return song;
}

// Pattern, row and channel are not checked, so they must lie inside the song. The stored note is
// one above the key: 61 stands for key 60, just as the 65 in the first test comes out as key 64.
// The cell's other fields keep their values.
void putNote (tonvik::TrackerSong& song, std::uint32_t pattern, std::uint32_t row, std::uint32_t channel, std::uint32_t instrument = 1)
{
    auto& cell = song.patterns[pattern].cells[row * song.channelCount + channel];
    cell.note = 61;
    cell.instrument = instrument;
}

// Cells are given as pattern, row, channel, note and instrument, so this MOD has notes on channels
// 0 and 2 of its single pattern. Its 64 rows at four rows a beat make the 16 beats expected of
// both the scene clips and the arrangement clips.
TEST (TrackerConversion, AFourChannelModGivesTracksAScenePerPatternAndArrangementClips)
{
    ModuleSpec spec;
    spec.cells = { { 0, 0, 0, 61, 1 }, { 0, 16, 2, 65, 1 } };
    spec.samples = { SampleSpec { "", rampValues (100) } };
    const auto module = modFile (spec);
    const auto conversion = tonvik::convertTracker (module.data(), module.size());
    ASSERT_TRUE (conversion.project);
    const auto& project = *conversion.project;
    EXPECT_EQ (attribute (project, "version"), "1.0");
    EXPECT_EQ (childNames (project), (std::vector<std::string> { "Application", "Transport", "Structure", "Arrangement", "Scenes" }));
    EXPECT_EQ (attribute (project.children[0], "name"), "Generic ProTracker or compatible");
    EXPECT_EQ (attribute (project.children[0], "version"), "");
    EXPECT_EQ (attribute (project.children[1].children.at (0), "value"), "125");
    // Channels 1 and 3 play nothing and get no track. The id keeps the zero-based channel, while
    // an unnamed channel is named by its number counted from one.
    EXPECT_EQ (idsOf (child (project, "Structure")), (std::vector<std::string> { "tracker_track_0=1", "tracker_track_2=3" }));

    const auto* scenes = child (project, "Scenes");
    ASSERT_NE (scenes, nullptr);
    EXPECT_EQ (idsOf (scenes), (std::vector<std::string> { "tracker_scene_0=00" }));
    const auto& slots = scenes->children[0].children.at (0);
    ASSERT_EQ (slots.children.size(), 2u);
    EXPECT_EQ (attribute (slots.children[0], "id"), "tracker_scene_0_0");
    EXPECT_EQ (attribute (slots.children[1], "id"), "tracker_scene_0_2");
    EXPECT_EQ (attribute (slots.children[1], "track"), "tracker_track_2");
    EXPECT_EQ (attribute (slots.children[1].children.at (0), "duration"), "16");

    // The lanes are taken from the back because a TempoAutomation stands before them when the
    // tempo changes.
    const auto& lanes = child (project, "Arrangement")->children.back();
    ASSERT_EQ (lanes.children.size(), 2u);
    for (const auto& clips : lanes.children)
        EXPECT_EQ (attribute (clips.children.at (0), "duration"), "16");
    // The second note sits at row 16, which is beat 16 / 4 = 4, and sounds to the end of the
    // 16-beat pattern, hence 12 beats.
    const auto secondNotes = noteElements (lanes.children[1].children[0].children.at (0));
    ASSERT_EQ (secondNotes.size(), 1u);
    EXPECT_EQ (secondNotes[0].attributes,
               (tonvik::AttributeList { { "time", "4" }, { "duration", "12" }, { "key", "64" }, { "vel", "1" } }));

    // The front() in the message is evaluated only when the expectation fails, and then errors
    // holds at least one entry.
    EXPECT_TRUE (tonvik::readDawProject (project).errors.empty()) << tonvik::readDawProject (project).errors.front();
}

// Without notes there is neither an Arrangement nor Scenes, yet the conversion succeeds. An empty
// tracker name falls back to "Tracker", and without a tempo the Transport stays as an element but
// holds nothing.
TEST (TrackerConversion, AModuleWithoutNotesStillHasItsHead)
{
    auto song = songOf (4, 2);
    song.tracker.clear();
    song.hasTempo = false;
    const auto conversion = tonvik::convertTracker (song);
    ASSERT_TRUE (conversion.project);
    EXPECT_EQ (childNames (*conversion.project), (std::vector<std::string> { "Application", "Transport", "Structure" }));
    EXPECT_EQ (attribute (conversion.project->children[0], "name"), "Tracker");
    EXPECT_TRUE (conversion.project->children[1].children.empty());
    EXPECT_TRUE (conversion.project->children[2].children.empty());
    EXPECT_TRUE (conversion.error.empty());
}

// The three patterns that hold notes get a scene whether or not they are played; the ten empty
// ones get none.
TEST (TrackerConversion, ScenesAreNamedByPatternAndTimedByTheirFirstPlay)
{
    auto song = songOf (2, 13);
    putNote (song, 7, 0, 0);
    putNote (song, 3, 1, 0);
    // Row 1 of a two-channel song starts at index 1 * 2, the cell that putNote has just filled.
    song.patterns[3].cells[1 * 2].delayTicks = 3;
    // Pattern 3 is played at speed 12 first and at 6 later; pattern 12 is never played.
    for (auto& row : song.playedRows)
        if (row.pattern == 3)
            row.speed = 12;
    // This later play at speed 6 must not win: the delay would then be 3 / 6 of a row and the note
    // would start at 0.375. Erasing the rows of pattern 12 afterwards leaves its cells in place,
    // which is why it can still become a scene.
    song.playedRows.push_back ({ 13, 3, 1, 6 });
    song.playedRows.erase (std::remove_if (song.playedRows.begin(), song.playedRows.end(), [] (const auto& row) { return row.pattern == 12; }),
                           song.playedRows.end());
    putNote (song, 12, 0, 0);
    putNote (song, 12, 2, 1);
    song.patterns[12].cells[2 * 2 + 1].delayTicks = 2;

    const auto conversion = tonvik::convertTracker (song);
    const auto* scenes = child (*conversion.project, "Scenes");
    ASSERT_NE (scenes, nullptr);
    EXPECT_EQ (idsOf (scenes), (std::vector<std::string> { "tracker_scene_3=03", "tracker_scene_7=07", "tracker_scene_12=12" }));
    // The chain leads from the scene through its slots, the slot and the clip to the clip's notes.
    const auto delayed = noteElements (scenes->children[0].children[0].children[0].children[0].children[0]).at (0);
    // Row 1 starts at 0.25 beats, and the delay adds 3 / 12 of a quarter beat, 0.0625.
    EXPECT_EQ (attribute (delayed, "time"), "0.3125") << "three ticks of the first play's twelve";
    EXPECT_EQ (conversion.findings, (std::vector<tonvik::ImportFinding> { { "tracker_szene_notenende", "3", 3 }, { "tracker_zeit_unbekannt", "1", 1 } }))
        << "the unplayed pattern's delay has no speed";
}

// One song is converted several times with fields changed in between, so what a step sets stays on
// for the next unless it is reset: tempoChanges remains true, while rowBpm is cleared before the
// tooLong step.
TEST (TrackerConversion, TheArrangementFollowsTheLimitAndMarksTempoChanges)
{
    auto song = songOf (1, 1);
    putNote (song, 0, 0, 0);
    song.tempoChanges = true;
    const auto changing = tonvik::convertTracker (song);
    EXPECT_EQ (childNames (*child (*changing.project, "Arrangement")), (std::vector<std::string> { "TempoAutomation", "Lanes" }));
    EXPECT_TRUE (tonvik::readDawProject (*changing.project).errors.empty());
    EXPECT_TRUE (child (*changing.project, "Arrangement")->children.front().children.empty())
        << "without the rows' tempos the tempo changes but has no place";
    EXPECT_NE (std::find (changing.findings.begin(), changing.findings.end(), tonvik::ImportFinding { "tempoverlauf_nicht_lesbar", "1", 1 }),
               changing.findings.end())
        << "and the course that could not be read is named";

    // With them the course is carried as steps where a row's tempo differs from the one before.
    song.rowBpm = { 125, 125, 93.75, 93.75 };
    const auto carried = tonvik::convertTracker (song);
    const auto& steps = child (*carried.project, "Arrangement")->children.front();
    EXPECT_EQ (attribute (steps, "timeUnit"), "beats");
    std::vector<std::string> points;
    for (const auto& point : steps.children)
        points.push_back (attribute (point, "time") + "=" + attribute (point, "value") + " " + attribute (point, "interpolation"));
    // Four rows give two points, since a row with the tempo of the row before adds none. Row 2
    // lies at 2 * 0.25 = 0.5 beats.
    EXPECT_EQ (points, (std::vector<std::string> { "0=125 hold", "0.5=93.75 hold" }));
    const auto read = tonvik::readDawProject (*carried.project);
    EXPECT_TRUE (read.errors.empty());
    for (const auto& finding : carried.findings)
        EXPECT_NE (finding.code, "tempoverlauf_nicht_lesbar");
    song.rowBpm.clear();

    // A song past the limit loses its Arrangement but keeps its Scenes. The exact list of findings
    // also shows that no unreadable tempo course is reported here, although tempoChanges is still
    // set and rowBpm is empty.
    song.tooLong = true;
    const auto tooLong = tonvik::convertTracker (song);
    EXPECT_EQ (child (*tooLong.project, "Arrangement"), nullptr);
    EXPECT_NE (child (*tooLong.project, "Scenes"), nullptr);
    EXPECT_EQ (tooLong.findings, (std::vector<tonvik::ImportFinding> { { "tracker_szene_notenende", "1", 1 }, { "tracker_weg_zu_lang", "1", 1 } }));

    auto silent = songOf (1, 1);
    silent.tempoChanges = true;
    EXPECT_EQ (child (*tonvik::convertTracker (silent).project, "Arrangement"), nullptr) << "no clips, no tempo automation";
}

TEST (TrackerConversion, MutedChannelsEffectsAndNonPcmAreCarriedAsChannelsAndFindings)
{
    auto song = songOf (2, 1);
    putNote (song, 0, 0, 0);
    putNote (song, 0, 0, 1);
    song.channelMuted[1] = true;
    song.channelNames[0] = "Lead";
    song.patterns[0].cells[0].pitchEffect = true;
    song.patterns[0].cells[1].retrigger = true;
    // Index 3 is row 1, channel 1, which holds no note. Its effect is counted all the same, which
    // brings the pitch findings to 2.
    song.patterns[0].cells[3].pitchEffect = true;
    song.nonPcmCount = 3;
    const auto conversion = tonvik::convertTracker (song);

    const auto& tracks = child (*conversion.project, "Structure")->children;
    EXPECT_EQ (attribute (tracks[0], "name"), "Lead");
    EXPECT_TRUE (tracks[0].children.empty());
    // The unmuted track has no child at all, while the muted one gets a Channel whose first child
    // carries the mute value.
    ASSERT_EQ (tracks[1].children.size(), 1u);
    EXPECT_EQ (tracks[1].children[0].name, "Channel");
    EXPECT_EQ (attribute (tracks[1].children[0].children.at (0), "value"), "true");
    // The comparison depends on the order, and this list, like the other expected ones here, runs
    // alphabetically by code.
    EXPECT_EQ (conversion.findings, (std::vector<tonvik::ImportFinding> {
                                        { "tracker_effekte_anschlag", "1", 1 },
                                        { "tracker_effekte_tonhoehe", "2", 2 },
                                        { "tracker_kein_pcm", "3", 3 },
                                        { "tracker_szene_notenende", "2", 2 },
                                    }));
}

// The slot number is set apart from the place in the list, so a test can leave gaps such as 1, 2,
// 5, 6.
tonvik::TrackerSample sampleOf (std::uint32_t number, std::string name)
{
    tonvik::TrackerSample sample;
    sample.number = number;
    sample.name = std::move (name);
    sample.frames = 10;
    return sample;
}

// The slot number is padded to two digits, and an empty name is replaced by one made from that
// number. Both kinds of slash become underscores, so a name adds no directory level to the path.
// Track ids carry the channel without padding.
TEST (TrackerConversion, SamplePathsNameTheSlotAndMakeSlashesHarmless)
{
    EXPECT_EQ (tonvik::tracker::samplePath (sampleOf (3, "a/b\\c")), "sample/03 a_b_c.wav");
    EXPECT_EQ (tonvik::tracker::samplePath (sampleOf (7, "")), "sample/07 Sample 07.wav");
    EXPECT_EQ (tonvik::tracker::samplePath (sampleOf (12, "Kick")), "sample/12 Kick.wav");
    EXPECT_EQ (tonvik::tracker::trackId (5), "tracker_track_5");
}

// Each sample becomes path|track|part|keys|external|device, with "-" for an absent track or key
// range and "?" for an absent external. keyHigh is read as soon as keyLow is set, so the two have
// to be set together.
std::vector<std::string> describedSamples (const std::vector<tonvik::InstrumentSample>& samples)
{
    std::vector<std::string> texts;
    for (const auto& sample : samples)
        texts.push_back (sample.path + "|" + sample.trackDawId.value_or ("-") + "|" + sample.part + "|"
                         + (sample.keyLow ? std::to_string (*sample.keyLow) + "-" + std::to_string (*sample.keyHigh) : "-") + "|"
                         + sample.external.value_or ("?") + "|" + sample.device);
    return texts;
}

// A sample gets one entry for each channel that plays an instrument mapping to it, so sample 5
// appears twice, for channels 1 and 3. Sample 6, which no instrument maps to, still appears once,
// without track, part or keys.
TEST (TrackerConversion, InstrumentSamplesFollowTheNoteMapsAndTheChannelsThatPlayThem)
{
    auto song = songOf (4, 1);
    song.samples = { sampleOf (1, "one"), sampleOf (2, "two"), sampleOf (5, "five"), sampleOf (6, "six") };
    putNote (song, 0, 0, 1, 2);
    putNote (song, 0, 1, 3, 2);
    putNote (song, 0, 2, 2, 1);
    song.patterns[0].cells[3 * 4 + 0].instrument = 1; // channel 0 names instrument 1 but plays no note

    song.hasInstruments = true;
    tonvik::TrackerInstrument split;
    split.number = 1;
    split.name = "Split";
    // Neighbouring keys with the same sample merge into one range, 0-59 for sample 1 and 60-127
    // for sample 2. Both are expected although channel 2 plays a single note, so the map decides
    // and not the keys played.
    for (std::size_t k = 0; k < 128; ++k)
        split.sampleMap[k] = k < 60 ? 1 : 2;
    tonvik::TrackerInstrument whole;
    whole.number = 2;
    whole.name = "Whole";
    whole.sampleMap.fill (5);
    song.instruments = { split, whole };

    EXPECT_EQ (describedSamples (tonvik::tracker::instrumentSamples (song)), (std::vector<std::string> {
                                                                                 "sample/01 one.wav|tracker_track_2|Split|0-59|false|tracker_sampler",
                                                                                 "sample/02 two.wav|tracker_track_2|Split|60-127|false|tracker_sampler",
                                                                                 "sample/05 five.wav|tracker_track_1|Whole|0-127|false|tracker_sampler",
                                                                                 "sample/05 five.wav|tracker_track_3|Whole|0-127|false|tracker_sampler",
                                                                                 "sample/06 six.wav|-||-|false|tracker_sampler",
                                                                             }));

    // The same cells now read differently: instrument 2 means sample 2, which puts it on channels
    // 1 and 3, while no cell names samples 5 and 6. Parts and key ranges come from instruments, so
    // they are gone too.
    song.hasInstruments = false;
    song.instruments.clear();
    EXPECT_EQ (describedSamples (tonvik::tracker::instrumentSamples (song)), (std::vector<std::string> {
                                                                                 "sample/01 one.wav|tracker_track_2||-|false|tracker_sampler",
                                                                                 "sample/02 two.wav|tracker_track_1||-|false|tracker_sampler",
                                                                                 "sample/02 two.wav|tracker_track_3||-|false|tracker_sampler",
                                                                                 "sample/05 five.wav|-||-|false|tracker_sampler",
                                                                                 "sample/06 six.wav|-||-|false|tracker_sampler",
                                                                             }))
        << "without instruments the cells name samples";
}

// A failed reading gives no project and no samples, but its error text and its notTracker flag
// still reach the caller of the converter.
TEST (TrackerConversion, TheByteFormCarriesTheReadingsFailure)
{
    const auto noise = bytesOf ("no module here, just words");
    const auto none = tonvik::convertTracker (noise.data(), noise.size());
    EXPECT_FALSE (none.project);
    EXPECT_EQ (none.error, "Kein Tracker-Stück");
    EXPECT_TRUE (none.notTracker);
    EXPECT_TRUE (none.instrumentSamples.empty());
}
} // namespace
