/*
 * Pins down the plain data model: its defaults, the text names of its enumerations, the totals
 * counted over a project and the independence of copies. Small helpers build note and audio
 * contents, which the tests nest in clips inside clips. Values carry a reason when they are not
 * known, and comparing them covers that reason, so a changed default text fails here as well.
 */
#include "Core/Model/ProjectCounts.h"

#include <gtest/gtest.h>

using namespace tonvik;

namespace
{
// Only the first field differs between the notes, running from "0" upwards. The third is "60"
// throughout, which the copy test relies on when it reads the key back.
Content notesContent (int count)
{
    Content content;
    content.kind = ContentKind::notes;
    for (int i = 0; i < count; ++i)
        content.notes.push_back ({ std::to_string (i), "1", "60", "0.8", {}, {}, {} });
    return content;
}

Content audioContent (std::string path)
{
    Content content;
    content.kind = ContentKind::audio;
    content.audioPath = std::move (path);
    return content;
}
} // namespace

TEST (ProjectModel, DefaultsOfANewProject)
{
    const Project project;
    EXPECT_TRUE (project.available);
    EXPECT_EQ (project.importFindings, "[]");
    EXPECT_EQ (project.songKey, Value<std::string>::none ("nicht gerechnet"));
    EXPECT_EQ (project.declaredKey, Value<std::string>::none ("Format liefert keine Projekttonart"));
    EXPECT_EQ (project.dateInFile, Value<FileDate>::none ("Format traegt kein Datum"));
    EXPECT_EQ (project.barOffset, Value<std::int32_t>::none ("Format liefert keinen Taktversatz"));
    EXPECT_EQ (project.dateInFile.value.kind, 1);
    EXPECT_FALSE (project.tempoCourseRead);
    EXPECT_FALSE (project.tempo.has_value());

    const SampleAnalysis sample;
    // The sample values have different types, so the loop goes over pointers to their reason
    // strings, which share one type.
    for (const auto* reason : { &sample.tempoFromName.reason, &sample.keyFromName.reason, &sample.headerDuration.reason,
                                &sample.headerChannels.reason, &sample.headerSampleRate.reason })
        EXPECT_EQ (*reason, "nicht gerechnet");

    EXPECT_EQ (Clip().placement, Placement::arrangement);
    EXPECT_EQ (Value<int>().origin, Origin::file);
}

TEST (ProjectModel, EnumerationNames)
{
    EXPECT_STREQ (originName (Origin::file), "file");
    EXPECT_STREQ (originName (Origin::computed), "computed");
    EXPECT_STREQ (originName (Origin::filename), "filename");
    // Out-of-range numbers are cast on purpose: 3 is the last named origin, while 4 and -1 lie
    // just outside on either side and must fall back to "unknown" instead of indexing past the
    // names.
    EXPECT_STREQ (originName (static_cast<Origin> (3)), "filesystem");
    EXPECT_STREQ (originName (static_cast<Origin> (4)), "unknown");
    EXPECT_STREQ (originName (static_cast<Origin> (-1)), "unknown");

    EXPECT_STREQ (placementName (Placement::arrangement), "arrangement");
    EXPECT_STREQ (placementName (Placement::scene), "scene");
    EXPECT_STREQ (placementName (Placement::inner), "inner");
    EXPECT_STREQ (placementName (static_cast<Placement> (3)), "unknown");

    EXPECT_STREQ (contentKindName (ContentKind::notes), "notes");
    EXPECT_STREQ (contentKindName (ContentKind::audio), "audio");
    EXPECT_STREQ (contentKindName (static_cast<ContentKind> (2)), "unknown");
}

TEST (ProjectModel, CountsWalkInnerClipsAndFoldSameAudio)
{
    Project project;
    project.tracks.resize (3);
    project.scenes.resize (2);

    Clip inner;
    inner.placement = Placement::inner;
    // The same path appears twice and must count once, while the empty path must not count at all.
    inner.contents = { notesContent (5), audioContent ("/s/a.wav"), audioContent ("/s/a.wav"), audioContent ("") };

    Clip deeper;
    deeper.placement = Placement::inner;
    // This path differs from the earlier one only in the case of one letter and counts as a
    // separate file. The clip is filled before it is pushed, because the push stores a copy.
    deeper.contents = { notesContent (2), audioContent ("/s/A.wav") };
    inner.innerClips.push_back (deeper);

    Clip outer;
    outer.trackDawId = "t1";
    outer.innerClips.push_back (inner);
    project.clips.push_back (outer);

    Clip second;
    second.contents = { notesContent (1), audioContent ("/s/b.wav") };
    project.clips.push_back (second);

    // The expected totals are 3 tracks, 2 scenes, 5 + 2 + 1 = 8 notes and 3 audio files:
    // "/s/a.wav", "/s/A.wav" and "/s/b.wav". Missing either nesting level would lower the note
    // count.
    EXPECT_EQ (countProject (project), (ProjectCounts { 3, 2, 8, 3 }));
    EXPECT_EQ (countProject (Project()), (ProjectCounts {}));
}

TEST (ProjectModel, CopiesAreIndependent)
{
    Project source;
    Clip clip;
    Clip inner;
    inner.contents.push_back (notesContent (1));
    clip.innerClips.push_back (inner);
    source.clips.push_back (clip);
    source.clipAnalyses.push_back ({});
    source.clipAnalyses[0].usedNotes = Value<std::vector<UsedNote>>::of ({ UsedNote { 0, 60, 960, 1, "0.5", {}, {} } },
                                                                         Origin::computed);

    Project copy = source;
    EXPECT_EQ (copy, source);

    // The edits reach the deepest levels, a note in an inner clip and a note in an analysis, so a
    // copy that shared either list with its source would change the source too.
    copy.clips[0].innerClips[0].contents[0].notes[0].key = "61";
    copy.clipAnalyses[0].usedNotes.value[0].key = 61;
    EXPECT_EQ (source.clips[0].innerClips[0].contents[0].notes[0].key, "60");
    EXPECT_EQ (source.clipAnalyses[0].usedNotes.value[0].key, 60);
    EXPECT_NE (copy, source);

    // From here on the copy is moved from and is not read again. The edited key must arrive in the
    // new project.
    const Project moved = std::move (copy);
    EXPECT_EQ (moved.clips[0].innerClips[0].contents[0].notes[0].key, "61");
}
