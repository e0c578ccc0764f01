/*
 * Checks readDnaExtras, which fills one DnaSongExtras for each requested song: the length in bars,
 * sections from markers, labels from clip analyses and counts of note and audio tracks. The small
 * builders make stored projects that differ in just the point under test. The results come back in
 * the order of the song list, not of the projects. The last tests fix the number of queries and
 * what remains when the read stops between them.
 */
#include "MusicDna/DnaLibraryFixture.h"

#include "MusicDna/Reading/DnaExtrasRead.h"

#include <sqlite3.h>

namespace tonvik::test
{
namespace
{
using DnaExtrasRead = DnaLibraryFixture;

Marker marker (std::string time, std::string name)
{
    Marker m;
    m.time = std::move (time);
    m.name = std::move (name);
    return m;
}

Track typedTrack (std::string dawId, std::optional<std::string> type)
{
    Track t;
    t.dawId = std::move (dawId);
    t.contentType = std::move (type);
    return t;
}

// An analysis that carries only labels; they count as computed, with the clip name as their
// source.
ClipAnalysis labelled (std::vector<std::string> labels)
{
    ClipAnalysis analysis;
    std::vector<LabelFound> found;
    for (auto& label : labels)
        found.push_back ({ std::move (label), "clip_name" });
    analysis.labels = Value<std::vector<LabelFound>>::of (std::move (found), Origin::computed);
    return analysis;
}

// The time signature travels with the song reference and not with the stored project, so a test
// can read one project under different signatures.
DnaSongRef song (std::int64_t projectId, std::string timeSignature = "4/4")
{
    DnaSongRef ref;
    ref.projectId = projectId;
    ref.timeSignature = std::move (timeSignature);
    return ref;
}

/** A project with the given arrangement clips. */
Project withClips (const std::string& path, std::vector<Clip> clips)
{
    auto project = dnaProject (path);
    project.clips = std::move (clips);
    return project;
}

TEST (DnaBars, BarsOfBeatsUnderATimeSignature)
{
    // Beats are quarter notes, so the bars are beats * denominator / 4 / numerator: 100 * 4 / 4 /
    // 4 = 25.
    EXPECT_EQ (dnaBarsOf (100, "4/4"), 25.0);
    EXPECT_EQ (dnaBarsOf (256, "4/4"), 64.0);
    // 256 * 8 / 4 / 6 = 85.33, which stays a fraction.
    EXPECT_EQ (dnaBarsOf (256, "6/8"), 256.0 / 3.0) << "not rounded";
    EXPECT_EQ (dnaBarsOf (12, " +3/4x"), 4.0) << "leading blanks, a sign and trailing text";
    // No value comes back when a part is missing, zero, negative or not a number, so no caller
    // ever divides by zero.
    for (const char* none : { "", "4", "0/4", "4/0", "-3/4", "x/4", "4/-4" })
        EXPECT_FALSE (dnaBarsOf (100, none).has_value()) << '"' << none << '"';
    EXPECT_GT (dnaBarsOf (100, "99999999999999999999/4").value_or (0.0), 0.0) << "a huge numerator is still a number";
}

TEST_F (DnaExtrasRead, ArrangementLengthsNeedEveryClipInBeats)
{
    // The length is the latest clip end, not the sum of the durations: the clips end at 64 and at
    // 36 + 64 = 100 beats, and 100 / 4 = 25 bars.
    const auto beats = store (withClips ("/m/a.x", { arrangementClip ("0", "64"), arrangementClip ("36", "64") }));
    const auto eighths = store (withClips ("/m/b.x", { arrangementClip ("0", "256") }));
    const auto seconds = store (withClips ("/m/c.x", { arrangementClip ("0", "16"), arrangementClip ("16", "4", "seconds") }));
    const auto negative = store (withClips ("/m/d.x", { arrangementClip ("0", "16"), arrangementClip ("4", "-2") }));
    // Only the end counts: -4 + 8 = 4 beats, which is 1 bar.
    const auto early = store (withClips ("/m/e.x", { arrangementClip ("-4", "8") }));
    const auto unreadable = store (withClips ("/m/f.x", { arrangementClip ("0", "16"), arrangementClip ("x", "4") }));
    const auto none = store (dnaProject ("/m/g.x"));

    std::vector<DnaSongExtras> extras;
    // The last song names the first project again, to show that the extras go to the first song of
    // a project.
    ASSERT_EQ (readDnaExtras (reader(),
                              { song (beats), song (eighths, "6/8"), song (seconds), song (negative), song (early),
                                song (unreadable), song (none), song (beats, "") },
                              extras, [] { return false; }),
               "");
    ASSERT_EQ (extras.size(), 8u);
    EXPECT_EQ (extras[0].bars, 25.0);
    EXPECT_EQ (extras[1].bars, 256.0 / 3.0);
    EXPECT_FALSE (extras[2].bars) << "one clip in seconds";
    EXPECT_FALSE (extras[3].bars) << "a negative duration";
    EXPECT_EQ (extras[4].bars, 1.0) << "a negative start is fine";
    EXPECT_FALSE (extras[5].bars) << "a start that is no number";
    EXPECT_FALSE (extras[6].bars) << "no arrangement clips";
    // Compared with a default value as a whole, so this covers the sections, labels and track
    // counts as well as the bars.
    EXPECT_EQ (extras[7], DnaSongExtras {}) << "a second song of one project gets nothing";
}

TEST_F (DnaExtrasRead, SectionsLabelsAndTrackTypes)
{
    auto first = dnaProject ("/m/a.x");
    // The chorus has no time, so the order of the two sections is unknown and the list stays empty
    // while hasSections is still set.
    first.markers = { marker ("0", "Intro"), marker ("", "Chorus") };
    // Only t2 and t7 count as note tracks, since their content type is exactly "notes"; mixed
    // types such as "audio notes" or "notes tracks" count as neither notes nor audio.
    first.tracks = { typedTrack ("t1", std::nullopt), typedTrack ("t2", "notes"),        typedTrack ("t3", "audio"),
                     typedTrack ("t4", "audio notes"), typedTrack ("t5", "tracks"),     typedTrack ("t6", "notes tracks"),
                     typedTrack ("t7", "notes") };
    first.clips = { arrangementClip ("0", "4"), arrangementClip ("4", "4") };
    // "bass" occurs in both clips and appears once in the set of the song.
    first.clipAnalyses = { labelled ({ "drums", "bass" }), labelled ({ "bass" }) };

    auto second = dnaProject ("/m/b.x");
    // "Bookmark" is no section name, yet its unreadable time makes the order unclear once the
    // project also has a real section.
    second.markers = { marker ("0", "Intro"), marker ("nowhere", "Bookmark") };
    auto third = dnaProject ("/m/c.x");
    // The same untimed bookmark without a section beside it: there are markers but no sections,
    // and so nothing that could be unclear.
    third.markers = { marker ("", "Bookmark") };
    auto fourth = dnaProject ("/m/d.x");
    // Stored out of order on purpose; the sections come back sorted by time and in lower case.
    fourth.markers = { marker ("32", "Outro"), marker ("0", "Intro"), marker ("16", "Drop") };
    auto fifth = dnaProject ("/m/e.x");
    // With equal times neither section can be said to come first, so the list stays empty rather
    // than guessing.
    fifth.markers = { marker ("0", "Intro"), marker ("0", "Chorus") };

    const std::vector<DnaSongRef> songs { song (store (first)), song (store (second)), song (store (third)), song (store (fourth)),
                                          song (store (fifth)) };
    std::vector<DnaSongExtras> extras;
    ASSERT_EQ (readDnaExtras (reader(), songs, extras, [] { return false; }), "");

    EXPECT_TRUE (extras[0].hasMarkers);
    EXPECT_TRUE (extras[0].hasSections);
    EXPECT_TRUE (extras[0].sectionsUnclear) << "an untimed chorus could stand anywhere";
    EXPECT_TRUE (extras[0].sections.empty());
    EXPECT_EQ (extras[0].labels, (std::set<std::string> { "bass", "drums" }));
    EXPECT_EQ (extras[0].noteTracks, 2u);
    EXPECT_EQ (extras[0].audioTracks, 1u);

    EXPECT_TRUE (extras[1].hasSections);
    EXPECT_TRUE (extras[1].sectionsUnclear) << "an untimed bookmark between timed sections";
    EXPECT_TRUE (extras[1].sections.empty());

    EXPECT_TRUE (extras[2].hasMarkers);
    EXPECT_FALSE (extras[2].hasSections);
    EXPECT_FALSE (extras[2].sectionsUnclear);

    EXPECT_EQ (extras[3].sections, (std::vector<std::string> { "intro", "drop", "outro" }));
    EXPECT_FALSE (extras[3].sectionsUnclear);
    EXPECT_TRUE (extras[3].labels.empty());
    EXPECT_EQ (extras[3].noteTracks, 0u) << "a track without a content type counts as neither";

    EXPECT_TRUE (extras[4].sectionsUnclear) << "two sections at one position";
    EXPECT_TRUE (extras[4].sections.empty());
}

// Guards against a query per song, which would make the read slower with every project in the
// library.
TEST_F (DnaExtrasRead, FourQueriesWhateverTheNumberOfSongs)
{
    std::vector<DnaSongRef> songs;
    for (int i = 0; i < 3; ++i)
        songs.push_back (song (store (withClips ("/m/" + std::to_string (i) + ".x", { arrangementClip ("0", "4") }))));

    for (const std::size_t count : { std::size_t { 1 }, songs.size() })
    {
        // A fresh counter for each round, so the second round does not include the queries of the
        // first.
        QueryCount count_ (reader());
        std::vector<DnaSongExtras> extras;
        ASSERT_EQ (readDnaExtras (reader(), { songs.begin(), songs.begin() + (std::ptrdiff_t) count }, extras, [] { return false; }), "");
        EXPECT_EQ (count_.queries, 4) << count << " songs";
        EXPECT_EQ (extras.size(), count);
    }

    QueryCount none (reader());
    // One stale entry, so the empty result shows that the list is cleared even when there is
    // nothing to read.
    std::vector<DnaSongExtras> extras { {} };
    EXPECT_EQ (readDnaExtras (reader(), {}, extras, [] { return false; }), "");
    EXPECT_TRUE (extras.empty());
    EXPECT_EQ (none.queries, 0) << "no songs, no queries";
}

TEST_F (DnaExtrasRead, ACancelOrAFailedQueryEndsTheReadBetweenQueries)
{
    auto project = withClips ("/m/a.x", { arrangementClip ("0", "8") });
    project.markers = { marker ("0", "Intro") };
    project.tracks = { typedTrack ("t1", "notes") };
    const std::vector<DnaSongRef> songs { song (store (project)) };

    std::vector<DnaSongExtras> extras;
    EXPECT_EQ (readDnaExtras (reader(), songs, extras, [] { return true; }), "");
    // The list already has its full size with default entries, so a caller can index it by song
    // even after an early cancel.
    EXPECT_EQ (extras, std::vector<DnaSongExtras> (1)) << "cancelled after the first query: nothing derived yet";

    int asked = 0;
    // The second question comes after the marker query: the bars (8 / 4 = 2) and hasMarkers are
    // set, while sections and track counts are still missing.
    EXPECT_EQ (readDnaExtras (reader(), songs, extras, [&] { return ++asked == 2; }), "");
    EXPECT_EQ (extras[0].bars, 2.0);
    EXPECT_TRUE (extras[0].hasMarkers);
    EXPECT_FALSE (extras[0].hasSections) << "the sections are derived after the cancel test";
    EXPECT_EQ (extras[0].noteTracks, 0u);

    Refusals refusals (reader());
    // The clip query runs before the marker query, so the failure hits the read halfway.
    refusals.table = "markers";
    const auto error = readDnaExtras (reader(), songs, extras, [] { return false; });
    EXPECT_TRUE (error.contains ("prohibited")) << error;
    EXPECT_EQ (extras[0].bars, 2.0) << "what the earlier query set stays";
    EXPECT_EQ (extras[0].noteTracks, 0u);
    // SQLite reports 1 here only while no explicit transaction is open; one left open would hold
    // the connection's old view of the data for later reads.
    EXPECT_EQ (sqlite3_get_autocommit (reader().getHandle()), 1) << "the transaction is closed";
}
} // namespace
} // namespace tonvik::test
