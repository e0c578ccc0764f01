/*
 * Builds small songs from spec strings, runs the arrangement step on them and compares the clips,
 * notes, markers and finding counts as text. `arranged` turns a SongSpec into a song, derives the
 * time map, sequence entries and patterns from it and passes them on together; the helpers of
 * `Arranged` then flatten the elements into short strings. Times are in beats, and the expected
 * values follow from four lines to a beat, so a pattern of 8 lines lasts 2. The last test needs no
 * song and hands ready-made clips to the merging step.
 */
#include "Core/Formats/FindingPrinter.h"
#include "Core/Formats/Renoise/RenoiseArrangement.h"
#include "Core/Formats/Renoise/SongFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
namespace renoise = tonvik::renoise;

// Result of one run. It owns the elements, so a pointer from `part` holds as long as this object
// lives and `elements` is not changed.
struct Arranged
{
    std::vector<tonvik::XmlNode> elements;
    // Count per finding code, filled through the reference that `arranged` passes in.
    tonvik::FindingTally findings;

    const tonvik::XmlNode* part (const std::string& name) const
    {
        for (const auto& element : elements)
            if (element.name == name)
                return &element;
        // Null is a regular answer: a song without sections has no "Markers", and a run without
        // building has no elements at all.
        return nullptr;
    }

    /** "time/duration/name[/off]" of each clip of the lane at `lane`. */
    std::vector<std::string> clips (std::size_t lane = 0) const
    {
        // Needs a "Lanes" part, as the pointer is followed unchecked; a lane number that is too
        // high throws from `at`. The presence of `enable` alone gives "/off", its value is not
        // read.
        std::vector<std::string> texts;
        for (const auto& clip : part ("Lanes")->children.at (lane).children)
            texts.push_back (*clip.findAttribute ("time") + "/" + *clip.findAttribute ("duration") + "/" + *clip.findAttribute ("name")
                             + (clip.findAttribute ("enable") != nullptr ? "/off" : ""));
        return texts;
    }

    std::vector<std::string> notes (std::size_t lane = 0, std::size_t clip = 0) const
    {
        // Child 0 of a clip is taken to be its "Notes" element, so each entry is the attribute
        // text of one note.
        return attributesOf (part ("Lanes")->children.at (lane).children.at (clip).children.at (0).children);
    }
};

// `trackIndices` holds song track numbers, and the place of a number in that list gives the lane
// and the number in its id: with { 0, 2 }, song track 2 becomes lane 1 and "renoise_track_1".
Arranged arranged (const SongSpec& spec, std::vector<std::size_t> trackIndices = { 0 }, bool build = true, bool jumpFound = false)
{
    const auto song = songOf (spec);
    Arranged result;
    result.elements = renoise::makeArrangement (song, tonvik::makeRenoiseTimeMap (song), renoise::sequenceEntries (song), renoise::patterns (song),
                                                trackIndices, result.findings, build, jumpFound);
    return result;
}

// Expected text of one note. Attribute order and number format count, because the comparison is by
// string: "0.5" would not match "0.50".
std::string n (const std::string& time, const std::string& duration, int key) { return "time=" + time + " duration=" + duration + " key=" + std::to_string (key) + " vel=1"; }

// Plays of 8, 4 and 8 lines start at beats 0, 2 and 3 and end at beat 5. The first pattern closes
// its note with OFF, the second leaves its note open.
SongSpec threePlays()
{
    SongSpec spec;
    spec.patterns = pattern ("8", patternTrack (line ("0", noteColumn ("C-4")) + line ("4", noteColumn ("OFF"))))
                  + pattern ("4", patternTrack (line ("2", noteColumn ("D-4"))));
    spec.sequence = sequence (entry ("0") + entry ("1") + entry ("0"));
    return spec;
}

TEST (RenoiseArrangement, UnmutedPlaysOfATrackJoinIntoOneClip)
{
    const auto result = arranged (threePlays());
    EXPECT_EQ (result.part ("Markers"), nullptr);
    ASSERT_NE (result.part ("Lanes"), nullptr);
    EXPECT_EQ (*result.part ("Lanes")->children[0].findAttribute ("track"), "renoise_track_0");
    EXPECT_EQ (result.clips(), (std::vector<std::string> { "0/5/0" }));
    EXPECT_EQ (result.notes(), (std::vector<std::string> { n ("0", "1", 48), n ("2.5", "0.5", 50), n ("3", "1", 48) }))
        << "the note of the second play runs into the third, to the first event of its column";
    EXPECT_TRUE (result.findings.empty());
}

TEST (RenoiseArrangement, AMutedPlayIsAClipOfItsOwnAndCutsWhatStillSounds)
{
    auto spec = threePlays();
    // Without the OFF of `threePlays`, the C-4 still sounds when the second play begins at beat 2,
    // which gives the mute something to cut.
    spec.patterns = pattern ("8", patternTrack (line ("0", noteColumn ("C-4")))) + pattern ("4", patternTrack (line ("2", noteColumn ("D-4"))));
    spec.sequence = sequence (entry ("0") + entry ("1", { 0 }) + entry ("0"));
    const auto result = arranged (spec);
    EXPECT_EQ (result.clips(), (std::vector<std::string> { "0/2/0", "2/1/1/off", "3/2/0" }));
    EXPECT_EQ (result.notes (0, 0), (std::vector<std::string> { n ("0", "2", 48) })) << "it ends where the muted play starts";
    // One note was cut, hence 1; the C-4 of the last play runs to the end of the song and is not
    // counted.
    EXPECT_EQ (result.findings, (tonvik::FindingTally { { "renoise_stumm_gekappt", 1 } }));
}

TEST (RenoiseArrangement, CarriedNotesEndAtTheNextEventWithItsDelayOrTheSongsEnd)
{
    SongSpec spec;
    spec.patterns = pattern ("4", patternTrack (line ("3", noteColumn ("C-4"))))
                  + pattern ("4", patternTrack (line ("0", noteColumn ("---")) + line ("2", noteColumn ("OFF", "", "", "80"))))
                  + pattern ("4", patternTrack (""));
    spec.sequence = sequence (entry ("0") + entry ("1"));
    EXPECT_EQ (arranged (spec).notes(), (std::vector<std::string> { n ("0.75", "0.875", 48) })) << "\"---\" ends nothing; the delay counts";

    // Two empty plays follow, neither with an event in the column. The song ends at beat 3, so the
    // note lasts 3 - 0.75 = 2.25.
    spec.sequence = sequence (entry ("0") + entry ("2") + entry ("2"));
    EXPECT_EQ (arranged (spec).notes(), (std::vector<std::string> { n ("0.75", "2.25", 48) })) << "to the end of the song";
}

TEST (RenoiseArrangement, EntriesWithoutAPatternTakeNoTimeAndSectionsBecomeMarkers)
{
    SongSpec spec;
    spec.patterns = pattern ("4", patternTrack (line ("0", noteColumn ("C-4"))));
    // The pool holds only pattern 0, so "-1" and "7" find no pattern and the last entry starts at
    // beat 1, right after the first.
    spec.sequence = sequence (entry ("0", {}, true, "Intro") + entry ("-1") + entry ("7") + entry ("0", {}, true, ""));
    const auto result = arranged (spec);
    ASSERT_NE (result.part ("Markers"), nullptr);
    const auto& markers = result.part ("Markers")->children;
    ASSERT_EQ (markers.size(), 2u);
    EXPECT_EQ (markers[0].attributes, (tonvik::AttributeList { { "time", "0" }, { "name", "Intro" } }));
    // An empty section name still makes a marker; the two entries given no section name make none.
    EXPECT_EQ (markers[1].attributes, (tonvik::AttributeList { { "time", "1" }, { "name", "" } }));
    EXPECT_EQ (result.clips(), (std::vector<std::string> { "0/2/Intro" })) << "the joined clip keeps its first play's name";
    EXPECT_EQ (result.elements.front().name, "Markers");
}

TEST (RenoiseArrangement, AliasChainsAndTracksElsewhereInTheSong)
{
    SongSpec spec;
    // Track 0 of pattern 1 is an alias of pattern 0, and track 0 of pattern 2 is an alias of
    // pattern 1. Playing pattern 2 therefore meets an alias of an alias, while pattern 1 needs a
    // single step.
    spec.patterns = pattern ("4", patternTrack (line ("0", noteColumn ("C-4"))) + patternTrack ("") + patternTrack (line ("0", noteColumn ("E-4"))))
                  + pattern ("4", patternTrack ("", "0") + patternTrack ("") + patternTrack (""))
                  + pattern ("4", patternTrack ("", "1") + patternTrack ("") + patternTrack (""));
    spec.sequence = sequence (entry ("2") + entry ("1", { 2 }));
    const auto result = arranged (spec, { 0, 2 });
    EXPECT_EQ (result.findings, (tonvik::FindingTally { { "renoise_alias_kette", 1 } }));
    const auto& lanes = result.part ("Lanes")->children;
    ASSERT_EQ (lanes.size(), 2u);
    EXPECT_EQ (*lanes[0].findAttribute ("track"), "renoise_track_0");
    EXPECT_EQ (result.clips (0), (std::vector<std::string> { "1/1/1" })) << "the alias chain of the first play makes no clip";
    EXPECT_EQ (*lanes[1].findAttribute ("track"), "renoise_track_1");
    // The mute list counts song tracks, not lanes: its 2 hits lane 1. These plays hold no notes on
    // that track and still become clips.
    EXPECT_EQ (result.clips (1), (std::vector<std::string> { "0/1/2", "1/1/1/off" })) << "song track 2 is muted as 2";
}

TEST (RenoiseArrangement, WithoutBuildingOnlyAJumpIsCounted)
{
    // With `build` off, the jump flag alone decides whether there is a finding; no elements come
    // out either way.
    auto jumped = arranged (threePlays(), { 0 }, false, true);
    EXPECT_TRUE (jumped.elements.empty());
    EXPECT_EQ (jumped.findings, (tonvik::FindingTally { { "renoise_sprungbefehl", 1 } }));
    auto other = arranged (threePlays(), { 0 }, false, false);
    EXPECT_TRUE (other.elements.empty());
    EXPECT_TRUE (other.findings.empty());

    SongSpec sections;
    sections.patterns = pattern ("4", patternTrack (""));
    sections.sequence = sequence (entry ("0", {}, true, "A"));
    // No track is asked for, so "Lanes" is left out altogether, while the section still gives its
    // marker.
    const auto onlyMarkers = arranged (sections, {});
    ASSERT_EQ (onlyMarkers.elements.size(), 1u);
    EXPECT_EQ (onlyMarkers.elements[0].name, "Markers");
}

TEST (RenoiseArrangement, MergingJoinsEnabledClipsAndKeepsMutedOnesApart)
{
    const auto clip = [] (const char* time, const char* duration, bool enabled, std::vector<tonvik::XmlNode> notes) {
        auto made = tonvik::xmlElement ("Clip", { { "time", time }, { "duration", duration }, { "name", time } }, { tonvik::xmlElement ("Notes", {}, std::move (notes)) });
        if (! enabled)
            made.attributes.emplace_back ("enable", "false");
        return made;
    };
    const auto noteAt = [] (const char* time) { return tonvik::xmlElement ("Note", { { "time", time } }); };
    // Notes count from the start of their clip, so joining has to move them by the distance
    // between the two starts: 0.5 in the clip at 2 becomes 2.5 in the clip at 0. The note without
    // a time passes through as it is.
    std::vector<tonvik::XmlNode> clips { clip ("0", "2", true, { noteAt ("1") }), clip ("2", "2", true, { noteAt ("0.5"), tonvik::xmlElement ("Note") }),
                                         clip ("4", "1", false, {}), clip ("5", "1", true, {}), clip ("8", "1", true, { noteAt ("0") }) };
    renoise::mergeArrangementClips (clips);
    ASSERT_EQ (clips.size(), 3u);
    EXPECT_EQ (*clips[0].findAttribute ("duration"), "4");
    EXPECT_EQ (attributesOf (clips[0].children[0].children), (std::vector<std::string> { "time=1", "time=2.5", "" }));
    // The muted clip stays between its neighbours and also keeps the clips at 0 and 5 from joining
    // across it.
    EXPECT_EQ (*clips[1].findAttribute ("enable"), "false");
    EXPECT_EQ (*clips[2].findAttribute ("duration"), "2") << "a gap between plays is not filled";
    // The durations add up to 1 + 1 = 2, but the note moves by the difference of the starts, 8 - 5
    // = 3.
    EXPECT_EQ (attributesOf (clips[2].children[0].children), (std::vector<std::string> { "time=3" }));
}
} // namespace
