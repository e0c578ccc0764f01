/*
 * Checks how scene clips are laid out one after another in the arrangement. arrangementEndInBeats
 * finds where the existing clips end, layoutScenesInSequence places the scenes from a given start,
 * and giveLengthFromNotes supplies a length where a clip has none. The layout rewrites the project
 * in place: clips get new times and the arrangement placement, and a scene with a length adds a
 * marker. Clips and analyses belong together by index, so the helpers add them as pairs.
 */
#include "Core/Encoders/Plan/SceneLayout.h"

#include <gtest/gtest.h>

using namespace tonvik;
using namespace tonvikExport;

namespace
{
// Start of the reason text by which giveLengthFromNotes recognises a clip refused for its missing
// length. With another reason it leaves the clip alone, so this text has to match the one the code
// looks for.
const std::string noLength = "nicht_unterstuetzt: Clip ohne duration und ohne playStop";

Clip clipAt (std::optional<std::string> time, std::optional<std::string> duration, std::optional<std::string> unit = "beats")
{
    Clip clip;
    clip.trackDawId = "t1";
    clip.time = std::move (time);
    clip.duration = std::move (duration);
    clip.timeUnit = std::move (unit);
    return clip;
}

Note note (std::string time, std::string duration, std::string key = "60")
{
    Note n;
    n.time = std::move (time);
    n.duration = std::move (duration);
    n.key = std::move (key);
    return n;
}

/** A scene clip without any length whose sounding notes were refused for that reason. */
Clip lengthlessClip (std::vector<Note> notes)
{
    auto clip = clipAt ("0", std::nullopt);
    clip.placement = Placement::scene;
    Content content;
    content.notes = std::move (notes);
    clip.contents.push_back (std::move (content));
    return clip;
}

// The analysis that belongs to lengthlessClip: its notes are not known, and the reason says that
// the length is missing. Both have to hold before a length is derived.
ClipAnalysis refusedForNoLength()
{
    ClipAnalysis analysis;
    analysis.usedNotes = Value<std::vector<UsedNote>>::none (noLength + " und ohne loopEnd");
    return analysis;
}

Project projectIn (std::optional<std::string> numerator, std::optional<std::string> denominator)
{
    Project project;
    project.timeSigNum = std::move (numerator);
    project.timeSigDen = std::move (denominator);
    return project;
}

// Adds to both lists in one step, so that index i names a clip and its own analysis.
// giveLengthFromNotes refuses a clip that has no analysis.
void add (Project& project, Clip clip, ClipAnalysis analysis = {})
{
    project.clips.push_back (std::move (clip));
    project.clipAnalyses.push_back (std::move (analysis));
}
} // namespace

// Tells an end of 0, where no clip counts, from nullopt, where a clip that counts has no usable
// end.
TEST (SceneLayout, ArrangementEnd)
{
    struct Case
    {
        const char* what;
        std::vector<Clip> clips;
        std::optional<std::string> tempo;
        bool tempoAutomated;
        std::optional<double> end;
    };
    // At 120 beats per minute a clip at 2 s lasting 2 s ends at beat 4 + 4 = 8. Without a fixed
    // tempo above 0, clips in seconds are passed over. The clips without a place have no duration
    // either: if they counted, the result would be nullopt and not 4. The sum of 1e308 and 1e308
    // overflows, which also gives nullopt.
    const Case cases[] = {
        { "no clips", {}, "120", false, 0.0 },
        { "beats and seconds at 120", { clipAt ("4", "4"), clipAt ("2", "2", "seconds") }, "120", false, 8.0 },
        { "seconds need a fixed tempo", { clipAt ("1", "1"), clipAt ("20", "2", "seconds") }, "120", true, 2.0 },
        { "seconds need a tempo", { clipAt ("20", "2", "seconds") }, std::nullopt, false, 0.0 },
        { "seconds need a tempo above 0", { clipAt ("20", "2", "seconds") }, "0", false, 0.0 },
        { "a counted clip without duration", { clipAt ("4", "4"), clipAt ("0", std::nullopt) }, "120", false, std::nullopt },
        { "clips without a place are passed over",
          { clipAt (std::nullopt, std::nullopt), clipAt ("-1", std::nullopt), clipAt ("x", std::nullopt),
            clipAt ("1", std::nullopt, std::nullopt), clipAt ("1", std::nullopt, "ticks"), clipAt ("1", "3") },
          "120", false, 4.0 },
        { "a length of 0 or none readable is passed over", { clipAt ("9", "0"), clipAt ("9", "x"), clipAt ("1", "1") }, "120", false, 2.0 },
        { "an end beyond the numbers", { clipAt ("1e308", "1e308") }, "120", false, std::nullopt },
    };
    for (const auto& c : cases)
    {
        Project project;
        project.tempo = c.tempo;
        project.tempoAutomated = c.tempoAutomated;
        project.clips = c.clips;
        EXPECT_EQ (arrangementEndInBeats (project), c.end) << c.what;
    }
}

// A scene starts on the next bar line and lasts until its longest clip ends. From 17 in 4/4 the
// first scene starts at 20 and its clip at 20 + 1 = 21; it ends at 25, so the second scene starts
// at 28. A start already on a bar line stays there. In 6/8 a bar is 6 * 4 / 8 = 3 beats, so 4
// becomes 6. Without a usable time signature nothing is rounded: 17 + 5 = 22.
TEST (SceneLayout, ScenesFollowEachOtherFromTheNextBarLine)
{
    struct Case
    {
        std::optional<std::string> numerator, denominator;
        double start;
        const char* firstScene;
        const char* firstClip;
        const char* secondScene;
    };
    // The first scene's longest clip spans 5 beats (1 to 5).
    const Case cases[] = {
        { "4", "4", 17, "20", "21", "28" },
        { "4", "4", 16, "16", "17", "24" },
        { "6", "8", 4, "6", "7", "12" },
        { std::nullopt, "4", 17, "17", "18", "22" },
        { "0", "4", 0.5, "0.5", "1.5", "5.5" },
    };
    for (const auto& c : cases)
    {
        auto project = projectIn (c.numerator, c.denominator);
        auto first = clipAt ("1", "4");
        first.placement = Placement::scene;
        auto second = clipAt ("0", "2");
        second.placement = Placement::scene;
        // Added in clip order 0, 1, 2. The entries passed to the layout refer to these indices,
        // then give the scene position and the name.
        add (project, first);
        add (project, second);
        add (project, second);

        // Listed out of scene order: scene position decides, list order only within a scene.
        layoutScenesInSequence (project, { { 1, 7, "Chorus" }, { 0, 3, "Verse" }, { 2, 7, "ignored name" } }, c.start);

        const auto what = c.numerator.value_or ("-") + "/" + c.denominator.value_or ("-") + " from " + std::to_string (c.start);
        // Three clips but two markers, one per scene. A scene takes the name of its first entry,
        // so the third entry's name is not used.
        ASSERT_EQ (project.markers.size(), 2u) << what;
        EXPECT_EQ (project.markers[0].time, c.firstScene) << what;
        EXPECT_EQ (project.markers[0].name, "Verse") << what;
        EXPECT_EQ (project.markers[1].time, c.secondScene) << what;
        EXPECT_EQ (project.markers[1].name, "Chorus") << what;
        for (const auto& clip : project.clips)
            EXPECT_EQ (clip.placement, Placement::arrangement) << what;
        EXPECT_EQ (project.clips[0].time, c.firstClip) << what;
        EXPECT_EQ (project.clips[1].time, c.secondScene) << what;
        EXPECT_FALSE (project.sceneLengthsFromNotes) << what;
    }
}

// A negative time, a time in seconds and a missing time give no position in beats. Such clips
// still move to the arrangement, but without a time, so they do not turn up at a wrong beat.
TEST (SceneLayout, ClipsWithoutAPlaceLoseTheirTime)
{
    auto project = projectIn ("4", "4");
    for (auto clip : { clipAt ("-1", "4"), clipAt ("2", "4", "seconds"), clipAt (std::nullopt, "4"), clipAt ("1", "0") })
    {
        clip.placement = Placement::scene;
        add (project, clip);
    }
    // The first scene has no clip with a place and takes no room, so the second one starts at 4
    // and its clip lands at 4 + 1 = 5. Index 9 lies beyond the four clips and is passed over.
    layoutScenesInSequence (project, { { 0, 0, "A" }, { 1, 0, "A" }, { 2, 0, "A" }, { 3, 1, "B" }, { 9, 1, "B" } }, 4);

    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_FALSE (project.clips[i].time.has_value()) << i;
        EXPECT_EQ (project.clips[i].placement, Placement::arrangement) << i;
    }
    // A clip of no length keeps its new place, but the scene adds no marker and no room.
    EXPECT_EQ (project.clips[3].time, "5");
    EXPECT_TRUE (project.markers.empty());
}

// Without a length the first scene would have no end for the next one to follow. The length is
// therefore derived from the notes and written to the clip, and sceneLengthsFromNotes records that
// this happened.
TEST (SceneLayout, AScenesLengthCanComeFromItsNotes)
{
    struct Case
    {
        std::vector<Note> notes;
        const char* duration;
    };
    // In 4/4, up to the bar line after the last note end; an end on a bar line stays there.
    const Case cases[] = {
        { { note ("0", "1"), note ("2", "3.5") }, "8" },
        { { note ("4", "4"), note ("0", "1") }, "8" },
        { { note ("0", "0.25") }, "4" },
    };
    for (const auto& c : cases)
    {
        auto project = projectIn ("4", "4");
        add (project, lengthlessClip (c.notes), refusedForNoLength());
        // Has a length of its own, so the second scene gets a marker whose time shows how long the
        // first one became.
        auto other = clipAt ("0", "1");
        other.placement = Placement::scene;
        add (project, other);

        layoutScenesInSequence (project, { { 0, 0, "A" }, { 1, 1, "B" } }, 0);

        EXPECT_TRUE (project.sceneLengthsFromNotes) << c.duration;
        EXPECT_EQ (project.clips[0].duration, c.duration);
        EXPECT_TRUE (project.clipAnalyses[0].usedNotes.known);
        ASSERT_EQ (project.markers.size(), 2u);
        EXPECT_EQ (project.markers[1].time, c.duration) << "the next scene starts where this one ends";
    }
}

// Besides the length, the clip's analysis is filled: note texts become numbers, with times at 960
// ticks per beat, while velocity and release stay text.
TEST (SceneLayout, LengthFromNotes)
{
    auto project = projectIn ("4", "4");
    auto clip = lengthlessClip ({ note ("0", "1", "36"), note ("4.5", "1", "40") });
    clip.contents[0].notes[0].channel = "9";
    clip.contents[0].notes[0].vel = "0.8";
    clip.contents[0].notes[1].rel = "0.5";
    add (project, clip, refusedForNoLength());

    // The bar length passed in counts, not the project's 4/4: the last note ends at 4.5 + 1 = 5.5,
    // which goes up to 6 in bars of 3 beats. Bars of 4 would give 8.
    ASSERT_TRUE (giveLengthFromNotes (project, 0, 3));
    EXPECT_EQ (project.clips[0].duration, "6");
    const auto& sounding = project.clipAnalyses[0].usedNotes;
    EXPECT_EQ (sounding.origin, Origin::computed);
    // The old refusal reason must go, since the notes are now known.
    EXPECT_EQ (sounding.reason, "");
    ASSERT_EQ (sounding.value.size(), 2u);
    EXPECT_EQ (sounding.value[0].time, 0);
    EXPECT_EQ (sounding.value[0].duration, 960);
    EXPECT_EQ (sounding.value[0].key, 36);
    EXPECT_EQ (sounding.value[0].channel, 9);
    EXPECT_EQ (sounding.value[0].vel, "0.8");
    // 4.5 beats * 960 = 4320 ticks.
    EXPECT_EQ (sounding.value[1].time, 4320);
    EXPECT_EQ (sounding.value[1].rel, "0.5");

    // A bar length of 0 counts as 4 beats.
    auto again = projectIn ("4", "4");
    add (again, clip, refusedForNoLength());
    ASSERT_TRUE (giveLengthFromNotes (again, 0, 0));
    EXPECT_EQ (again.clips[0].duration, "8");
}

// A length is derived only if nothing else in the clip says how long it is and every note can be
// read in full. Each entry breaks one condition of a clip that otherwise meets them all.
TEST (SceneLayout, LengthFromNotesOnlyForClipsThatHaveNone)
{
    const auto base = lengthlessClip ({ note ("0", "1") });
    using Change = void (*) (Clip&, ClipAnalysis&);
    // For the range fields presence alone is enough: a play start of 0 refuses like any other. One
    // unusable note refuses the whole clip even though the first note is fine, as a length from
    // the remaining notes could be too short. Keys must be whole numbers up to 127, and channel 16
    // is already out of range.
    const std::pair<const char*, Change> refusals[] = {
        { "duration", [] (Clip& c, ClipAnalysis&) { c.duration = "4"; } },
        { "play start", [] (Clip& c, ClipAnalysis&) { c.playStart = "0"; } },
        { "play stop", [] (Clip& c, ClipAnalysis&) { c.playStop = "4"; } },
        { "loop start", [] (Clip& c, ClipAnalysis&) { c.loopStart = "0"; } },
        { "loop end", [] (Clip& c, ClipAnalysis&) { c.loopEnd = "4"; } },
        { "inner clip", [] (Clip& c, ClipAnalysis&) { c.innerClips.push_back ({}); } },
        { "seconds", [] (Clip& c, ClipAnalysis&) { c.timeUnit = "seconds"; } },
        { "content in seconds", [] (Clip& c, ClipAnalysis&) { c.contentTimeUnit = "seconds"; } },
        { "other reason", [] (Clip&, ClipAnalysis& a) { a.usedNotes.reason = "fehler"; } },
        { "notes known", [] (Clip&, ClipAnalysis& a) { a.usedNotes.known = true; } },
        { "two contents", [] (Clip& c, ClipAnalysis&) { c.contents.push_back (c.contents[0]); } },
        { "audio content", [] (Clip& c, ClipAnalysis&) { c.contents[0].kind = ContentKind::audio; } },
        { "no notes", [] (Clip& c, ClipAnalysis&) { c.contents[0].notes.clear(); } },
        { "silent notes", [] (Clip& c, ClipAnalysis&) { c.contents[0].notes = { note ("0", "0") }; } },
        { "negative time", [] (Clip& c, ClipAnalysis&) { c.contents[0].notes.push_back (note ("-1", "2")); } },
        { "unreadable duration", [] (Clip& c, ClipAnalysis&) { c.contents[0].notes.push_back (note ("1", "long")); } },
        { "key 128", [] (Clip& c, ClipAnalysis&) { c.contents[0].notes.push_back (note ("1", "1", "128")); } },
        { "key 60.5", [] (Clip& c, ClipAnalysis&) { c.contents[0].notes.push_back (note ("1", "1", "60.5")); } },
        { "channel 16", [] (Clip& c, ClipAnalysis&) { c.contents[0].notes[0].channel = "16"; } },
        { "expression", [] (Clip& c, ClipAnalysis&) { c.contents[0].notes[0].expressions.push_back ({ "pitchBend", {}, {} }); } },
    };
    for (const auto& [what, change] : refusals)
    {
        auto project = projectIn ("4", "4");
        auto clip = base;
        auto analysis = refusedForNoLength();
        change (clip, analysis);
        add (project, clip, analysis);
        // A refusal must leave no trace. Comparing the whole project catches a duration or notes
        // written before a later check failed.
        const auto before = project;
        EXPECT_FALSE (giveLengthFromNotes (project, 0, 4)) << what;
        EXPECT_EQ (project, before) << what;
    }

    auto project = projectIn ("4", "4");
    // Only the clip is added, without the analysis that add would supply, so index 0 exists in one
    // list and not in the other.
    project.clips.push_back (base);
    EXPECT_FALSE (giveLengthFromNotes (project, 0, 4)) << "no analysis for the clip";
    EXPECT_FALSE (giveLengthFromNotes (project, 5, 4)) << "index beyond the clips";
}
