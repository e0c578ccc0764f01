/*
 * Checks which stretch of its audio file each arrangement clip plays, first on clips made by hand
 * and then on a library on disk. arrangementWaveSlices takes the clips, the tempo as text and
 * whether the tempo is automated, and returns slices by clip id, which described() turns into one
 * line of text for comparison. The loading test reads a project into a model, loads the slices for
 * it from the database and judges the outcome by the log.
 */
#include "ViewModel/ArrangementWaveSlices.h"

#include "Library/Queries/Project/ProjectViewQuery.h"
#include "Support/LogCapture.h"
#include "Support/TestSupport.h"
#include "Support/ViewLibrary.h"
#include "ViewModel/Project/ProjectPageModel.h"
#include "ViewModel/StoredProjectId.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
// Times are text, as in the content model. The clip starts at 0 and plays its file from the
// beginning unless a test sets more.
TonvikQueries::ArrangementAudioClip audioClip (std::int64_t id, const char* timeUnit, const char* duration, const char* sampleSeconds)
{
    TonvikQueries::ArrangementAudioClip row;
    row.clipId = id;
    auto& clip = row.clip;
    clip.time = "0";
    clip.timeUnit = timeUnit;
    clip.duration = duration;
    tonvik::Content content;
    content.kind = tonvik::ContentKind::audio;
    content.audioDuration = sampleSeconds;
    clip.contents.push_back (content);
    return row;
}

// Writes each clip as its id followed by clipFrom-clipTo/fileFrom-fileTo: the clip side as shares
// from 0 to 1, the file side in seconds. The map is sorted by id, so the text does not depend on
// the input order.
juce::String described (const std::map<std::int64_t, std::vector<WaveSlice>>& slices)
{
    juce::StringArray parts;
    for (const auto& [id, list] : slices)
    {
        juce::String part;
        part << id << ":";
        for (const auto& s : list)
            part << " " << s.clipFrom << "-" << s.clipTo << "/" << s.fileFrom << "-" << s.fileTo;
        parts.add (part);
    }
    return parts.joinIntoString (" | ");
}
} // namespace

TEST (ArrangementWaveSlices, EachClipGetsThePartsOfItsFileItPlays)
{
    // Starting at second 1 of a 3-second file leaves 2 seconds, which fill 2 / 4 of the clip:
    // "0-0.5/1-3".
    auto cut = audioClip (1, "seconds", "4", "3");
    cut.clip.playStart = "1";
    // 4 beats over the whole 3-second sample: needs a tempo, 120 when it does not read.
    auto stretched = audioClip (2, "beats", "4", "3");
    stretched.clip.contentTimeUnit = "beats";
    // One warp marker: where the clip plays in its file is not known.
    auto unknownPlace = audioClip (3, "beats", "4", "10");
    unknownPlace.clip.contentTimeUnit = "beats";
    unknownPlace.clip.contents.front().warpTimeUnit = "beats";
    unknownPlace.clip.contents.front().warpContentTimeUnit = "seconds";
    unknownPlace.clip.contents.front().warps.push_back ({ "0", "0" });
    auto several = audioClip (4, "seconds", "4", "3");
    several.severalInside = true;
    auto nothing = audioClip (5, "seconds", "4", "3");
    nothing.clip.contents.clear();
    auto again = audioClip (1, "seconds", "2", "3");

    // An unknown place leaves the clip listed without slices, while clips with several samples
    // inside or with no content are not listed at all.
    EXPECT_EQ (described (arrangementWaveSlices ({ cut, stretched, unknownPlace, several, nothing }, "not a tempo", false)),
               "1: 0-0.5/1-3 | 2: 0-1/0-3 | 3:");
    // At 60 instead of 120 the stretched clip comes out the same, since the whole sample is spread
    // over the clip at either tempo.
    EXPECT_EQ (described (arrangementWaveSlices ({ cut, stretched }, "60", false)), "1: 0-0.5/1-3 | 2: 0-1/0-3");
    // An automated tempo cannot convert beats; a later clip of the same id replaces the first.
    EXPECT_EQ (described (arrangementWaveSlices ({ cut, stretched, again }, "120", true)), "1: 0-1/0-2");
}

TEST (ArrangementWaveSlices, LoadingReadsTheArrangementsAudioClips)
{
    const auto library = makeViewLibrary (TONVIK_SCAN, TONVIK_VIEW_LIBRARY_SCRIPT);
    ASSERT_TRUE (library.error.isEmpty()) << library.error;
    TonvikDatabase database;
    ASSERT_TRUE (database.open (library.database, TonvikDatabase::Role::Reader)) << database.lastError;
    const auto id = projectIdOf (database, library.uids.at ("P1/P1"));
    TonvikQueries::ProjectViewRows rows;
    ASSERT_EQ (TonvikQueries::loadProjectView (database, id, rows, 0), "");
    ProjectViewModel model;
    // The rows are set before the slices are loaded, so the model already knows the arrangement by
    // then.
    model.setRows (rows);

    LogCapture log;
    loadArrangementWaveSlices (library.database, id, "120", false, model);
    EXPECT_TRUE (log.contains ("Arrangement | wave slices | clips 2 | ms ")) << log.lines().joinIntoString ("\n");

    // A database that is not there is reported in the log only; the call returns normally.
    loadArrangementWaveSlices (library.database.getSiblingFile ("absent.db"), id, "120", false, model);
    EXPECT_TRUE (log.contains ("Arrangement | wave slices not loaded | "));
}
