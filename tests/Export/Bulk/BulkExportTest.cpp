/*
 * Runs bulk exports end to end against a real library database and a real target folder, and
 * checks what they leave behind. The flow is the same in the fixture tests that export projects:
 * song() puts a small project on disk and describes it, store() writes that description to the
 * library, and exportAll() runs an export on its own thread and waits for it. The returned
 * progress, the files below the target and the report lines are then compared with expected names
 * and counts. A project must be changed before it is stored, since the export works from the
 * library. The tests of the report text alone fill a tally by hand and need no library.
 */
#include "Export/ExportFiles.h"

#include "Core/Bytes/SafeFileName.h"
#include "Export/Bulk/BulkExportRun.h"
#include "Export/Run/PartialFolder.h"
#include "Export/Run/VersionLines.h"
#include "Library/Places/ExportFile.h"
#include "Library/Writing/ProjectWriter.h"
#include "Support/EndedProcess.h"
#include "Support/LogCapture.h"
#include "ViewModel/ShippedLanguage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
using namespace tonvik::test;
using tonvik::BulkExportOptions;
using tonvik::BulkExportRun;

// Time and duration are in ticks, 960 to a beat. Passing std::nullopt as velocity gives a note
// that counts as one without velocity.
tonvik::UsedNote used (std::int64_t time, std::int64_t duration, int key, std::optional<std::string> velocity = "0.8")
{
    return usedNote (time, duration, key, std::move (velocity));
}

// Builds the same notes twice: as stored content in beats, and as used notes in ticks inside the
// analysis handed back through the last parameter. For example 480 ticks become a stored duration
// of 0.5 beats. The velocity goes into the used notes and not into the stored ones. The track is
// always "t1", so a caller who wants another track has to set it afterwards.
tonvik::Clip notesClip (std::optional<std::string> name, double beat, std::vector<tonvik::UsedNote> notes,
                        tonvik::ClipAnalysis& analysis)
{
    tonvik::Clip clip;
    clip.trackDawId = "t1";
    clip.name = std::move (name);
    clip.time = juce::String (beat).toStdString();
    clip.duration = "4";
    clip.timeUnit = "beats";
    tonvik::Content content;
    content.kind = tonvik::ContentKind::notes;
    for (const auto& n : notes)
    {
        tonvik::Note stored;
        stored.time = juce::String ((double) n.time / 960.0).toStdString();
        stored.duration = juce::String ((double) n.duration / 960.0).toStdString();
        stored.key = std::to_string (n.key);
        content.notes.push_back (stored);
    }
    clip.contents.push_back (content);
    analysis.noteCount = tonvik::Value<std::int64_t>::of ((std::int64_t) notes.size(), tonvik::Origin::computed);
    // 3840 ticks are 4 beats of 960, the clip's duration set above.
    analysis.usedTicks = tonvik::Value<std::int64_t>::of (3840, tonvik::Origin::computed);
    // The notes are moved away here, so the loop over them and the count of them have to come
    // first.
    analysis.usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::of (std::move (notes), tonvik::Origin::computed);
    return clip;
}

/** A small song on disk and as the library stores it: a bass track of three note clips (one
    without a name, one whose notes are unknown), a drum track with one audio clip of a sample
    beside the project, and a master file of the project's name. */
struct Song
{
    juce::File folder;
    juce::File projectFile;
    tonvik::Project project;
};

// Writes the files first and then describes them, because the description takes its paths from
// them. An empty title leaves the project without one, and the exports then use the file name:
// "Song" gives "Song - Riff.mid" in a shared folder. Nothing is stored yet, so a test can still
// change the returned project.
Song song (const juce::File& music, const juce::String& name, const juce::String& title)
{
    Song s;
    s.folder = music.getChildFile (name);
    s.projectFile = s.folder.getChildFile (name + ".dawproject");
    s.folder.createDirectory();
    s.projectFile.replaceWithText ("stored in the library");
    wavFile (s.folder.getChildFile (name + ".wav"), 48000, 2, 4800, [] (int) { return 0.1; });
    // One second of sound: 48000 samples at 48000 Hz, matching the content duration of "1" given
    // to the drum clip below.
    const auto kick = wavFile (s.folder.getChildFile ("Samples/kick.wav"), 48000, 1, 48000, [] (int i) { return (i % 50) / 100.0; });

    auto& p = s.project;
    p.path = s.projectFile.getFullPathName().toStdString();
    p.sourceFormat = "dawproject";
    // The hash is taken from the path and not from the contents. Two songs in different folders
    // hold the same text, and this gives them different checksums.
    p.sourceChecksum = juce::String::toHexString (s.projectFile.getFullPathName().hashCode64()).toStdString() + std::string (48, '0');
    p.sourceModified = 1700000000000;
    // The length in bytes of the text written to the project file above.
    p.sourceSize = 21;
    if (title.isNotEmpty())
        p.title = title.toStdString();
    p.tempo = "120";
    p.timeSigNum = "4";
    p.timeSigDen = "4";
    auto& bass = p.tracks.emplace_back();
    bass.dawId = "t1";
    bass.name = "Bass";
    auto& drums = p.tracks.emplace_back();
    drums.dawId = "t2";
    drums.name = "Drums";
    drums.contentType = "audio";

    // One analysis for each clip, in the order the clips are pushed: the third riff-like clip
    // belongs to a3, the audio clip to a4. The two lists are matched by position.
    tonvik::ClipAnalysis a1, a2, a3, a4;
    p.clips.push_back (notesClip ("Riff", 0, { used (0, 960, 36), used (960, 960, 38) }, a1));
    // The riff is the one clip whose expressions are known. The unnamed clip has notes but no
    // expressions, which is what makes it count once per project under unknownChannelCurves.
    tonvik::UsedExpressions riffExpressions;
    riffExpressions.notes = a1.usedNotes.value;
    a1.usedExpressions = tonvik::Value<tonvik::UsedExpressions>::of (riffExpressions, tonvik::Origin::computed);
    // Two special cases in one clip: without a name it is exported as "Unnamed clip", and its
    // single note has no velocity.
    p.clips.push_back (notesClip (std::nullopt, 4, { used (0, 480, 40, std::nullopt) }, a2));
    p.clips.push_back (notesClip ("Broken", 8, { used (0, 480, 41) }, a3));
    // Has to follow notesClip(), which fills in known notes. The text given here is the reason
    // that later appears in the miss for "Broken".
    a3.usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::none ("zu viele Noten");

    tonvik::Clip audio;
    audio.trackDawId = "t2";
    audio.name = "Loop";
    audio.time = "0";
    // Two beats at tempo 120 last one second, so the clip plays the whole sample once. The clip
    // itself is measured in beats, its content in seconds.
    audio.duration = "2";
    audio.timeUnit = "beats";
    audio.contentTimeUnit = "seconds";
    tonvik::Content content;
    content.kind = tonvik::ContentKind::audio;
    // An absolute path together with the external flag marks a sample outside the project file. A
    // sample inside an archive is described with a relative path and no flag instead.
    content.audioPath = kick.getFullPathName().toStdString();
    content.audioExternal = "true";
    content.audioDuration = "1";
    audio.contents.push_back (content);
    p.clips.push_back (audio);
    // A known empty list, unlike the missing value of a3: the drum clip has no notes to export,
    // and that is not reported as a miss.
    a4.usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::of ({}, tonvik::Origin::computed);
    p.clipAnalyses = { a1, a2, a3, a4 };
    return s;
}

// Gives each test a folder and a library of its own. The writer connection stays open for the
// whole test, while a run is given just the path of the database.
class BulkExport : public ::testing::Test
{
protected:
    // The target is only named here, not created. If the library cannot be opened, the fatal
    // assertion keeps the test body from running, so store() can rely on an open writer.
    void SetUp() override
    {
        root = freshDirectory ("bulk");
        database = root.getChildFile ("data/tonvik.db");
        target = root.getChildFile ("target");
        ASSERT_TRUE (writer.open (database, TonvikDatabase::Role::Writer)) << writer.lastError;
    }

    // Writes the project in one transaction and rolls it back if the writer reports an error, so a
    // failed store leaves no half project for the export to find. The result names the project by
    // uid and row, with no chosen master. Storing the same song again keeps the uid but gives a
    // new row.
    tonvik::BulkExportProject store (const Song& s)
    {
        EXPECT_TRUE (writer.execute ("BEGIN IMMEDIATE"));
        ProjectWriter::Result stored;
        const auto error = ProjectWriter::write (writer, s.project, stored);
        EXPECT_TRUE (writer.execute (error.isEmpty() ? "COMMIT" : "ROLLBACK"));
        EXPECT_EQ (error, "");
        return { juce::String (stored.uid), {}, stored.projectId };
    }

    // Runs one export to its end and returns the final progress. The hook is called on the run's
    // thread, so what it shares with the test may be read without a lock only after this method
    // has returned. A run that takes more than sixty seconds shows up as a failure of the finished
    // check.
    BulkExportRun::Progress exportAll (const std::vector<tonvik::BulkExportProject>& projects, BulkExportOptions options,
                                       std::function<void (BulkExportRun&)> hook = {})
    {
        BulkExportRun run (database, projects, options, target, database.getParentDirectory());
        // The hook is set before the start, so the thread cannot pass a file before it is in
        // place.
        if (hook)
            run.setBeforeFileHook ([&run, hook] { hook (run); });
        EXPECT_TRUE (run.start());
        EXPECT_FALSE (run.start()) << "a run starts once";
        run.waitForThreadToExit (60000);
        const auto progress = run.progress();
        EXPECT_TRUE (progress.finished);
        return progress;
    }

    // Returns the report without its empty lines, so positions in the tests count lines with text:
    // the blank line before "Not exported:" has no index. Line ends are reduced to a single line
    // feed first.
    juce::StringArray reportLines (const BulkExportRun::Progress& progress)
    {
        auto lines = juce::StringArray::fromLines (progress.reportFile.loadFileAsString().replace ("\r\n", "\n"));
        lines.removeEmptyStrings (false);
        return lines;
    }

    /** Every file below the folder, as paths relative to it, sorted. */
    static juce::StringArray filesBelow (const juce::File& folder)
    {
        juce::StringArray names;
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, true))
            names.add (file.getRelativePathFrom (folder));
        // Sorted without regard to case, which fixes the order the tests expect: "kick.wav" comes
        // before "Other.wav", and "kick(2).wav" before "kick.wav" because a bracket sorts before a
        // dot. Empty folders do not show up in this list.
        names.sort (true);
        return names;
    }

    // exportAll() reads the database and target paths at each call, so a test can point them
    // elsewhere between two runs.
    juce::File root, database, target;
    TonvikDatabase writer;
};

// Exports single clips, samples and masters, in contrast to the tests that switch on tracks and
// get one file per track.
BulkExportOptions clipsMode (bool folderPerProject)
{
    BulkExportOptions options;
    options.midi = options.samples = options.masters = true;
    options.folderPerProject = folderPerProject;
    return options;
}
} // namespace

// Both projects are called "Song" and share one folder, so each of their file names clashes and
// one of every pair gets "(2)". The test also covers leftover partial folders, the log, the report
// and a second export into the same target.
TEST_F (BulkExport, ClipsOfTwoProjectsOfOneNameInOneFolder)
{
    const auto music = root.getChildFile ("music");
    const auto first = song (music.getChildFile ("a"), "Song", "");
    const auto second = song (music.getChildFile ("b"), "Song", "");
    const auto projects = std::vector { store (first), store (second) };
    // One left by an earlier version, which no process names, and one of a killed export.
    target.getChildFile ("Tonvik Export.partial/old.txt").create();
    // The folder name ends in the number of a process that has ended, which is how the run can
    // tell that nobody is still writing there.
    const auto killed = target.getChildFile ("Tonvik Export.partial." + juce::String (tonvik::test::endedProcess()));
    killed.getChildFile ("Song/MIDI/Riff.mid").create();

    juce::StringArray seenInTarget;
    LogCapture log;
    const auto progress = exportAll (projects, clipsMode (false), [&] (BulkExportRun&)
    {
        // The hook is called many times; the first call that finds a folder takes the snapshot. It
        // shows the target while the export is still working in its partial folder.
        if (seenInTarget.isEmpty())
            for (const auto& child : target.findChildFiles (juce::File::findDirectories, false))
                seenInTarget.add (child.getFileName());
        EXPECT_EQ (juce::Thread::getCurrentThread()->getThreadName(), "BulkExport");
    });

    EXPECT_FALSE (progress.stopped);
    EXPECT_EQ (progress.projectsDone, 2);
    EXPECT_EQ (progress.currentProject, "");
    EXPECT_EQ (progress.reportFile, target.getChildFile ("Tonvik Export/Tonvik export report.txt"));
    // The order in which folders are found is not fixed, so the names are sorted before they are
    // compared.
    seenInTarget.sort (false);
    EXPECT_EQ (seenInTarget, (juce::StringArray { "Tonvik Export.partial", tonvikExportRun::partialFolderName() }))
        << "a partial folder no process names is left alone, that of a killed export goes";
    EXPECT_TRUE (target.getChildFile ("Tonvik Export.partial/old.txt").existsAsFile());
    EXPECT_FALSE (killed.exists());

    const auto out = target.getChildFile ("Tonvik Export");
    // Per project there are two MIDI files, one sample and one master. "Broken" is absent because
    // its notes are unknown.
    EXPECT_EQ (filesBelow (out), (juce::StringArray { "Audio/Song - kick(2).wav", "Audio/Song - kick.wav", "Audio/Song - Song(2).wav",
                                                      "Audio/Song - Song.wav", "MIDI/Song - Riff(2).mid", "MIDI/Song - Riff.mid",
                                                      "MIDI/Song - Unnamed clip(2).mid", "MIDI/Song - Unnamed clip.mid",
                                                      "Tonvik export report.txt" }));
    // Meta type 81 is the MIDI tempo event, here at tick 0 of the first track.
    const auto riff = storedEvents (out.getChildFile ("MIDI/Song - Riff.mid")).at (0);
    EXPECT_EQ (riff.front(), "meta 81 @0") << "the project's fixed tempo";

    const auto& t = progress.tally;
    EXPECT_EQ (t.projects, 2);
    EXPECT_EQ (t.midiFiles, 4);
    EXPECT_EQ (t.samples, 2);
    EXPECT_EQ (t.masters, 2);
    EXPECT_EQ (t.notesWithoutVelocity, 2);
    EXPECT_EQ (t.unknownChannelCurves, 2) << "the unnamed clips have no stored expressions";
    EXPECT_EQ (progress.sampleCount, 2);
    EXPECT_EQ (progress.samplesDone, 2);
    ASSERT_EQ (t.misses.size(), 2u);
    EXPECT_EQ (t.misses[0].projectUid, projects[0].uid);
    EXPECT_EQ (t.misses[0].projectName, "Song");
    EXPECT_EQ (t.misses[0].projectPath, first.projectFile.getFullPathName());
    EXPECT_EQ (t.misses[0].item, "Song - Broken.mid");
    EXPECT_EQ (t.misses[0].reason, "zu viele Noten");
    EXPECT_EQ (log.count ("Bulk export | " + projects[0].uid + " | " + first.projectFile.getFullPathName()
                          + " | Song - Broken.mid | zu viele Noten"), 1);
    EXPECT_EQ (log.count ("Bulk export | "), 2) << "one line per miss";

    const auto lines = reportLines (progress);
    EXPECT_EQ (lines[0], "Tonvik export report");
    EXPECT_EQ (lines[3], "Projects: 2");
    EXPECT_EQ (lines[4], "MIDI files: 4");
    // The last five lines are the heading and, for each of the two projects, a line naming it and
    // a line for its one miss.
    EXPECT_EQ (lines[lines.size() - 5], "Not exported:");
    EXPECT_EQ (lines[lines.size() - 4], "Song | " + projects[0].uid + " | " + first.projectFile.getFullPathName());
    EXPECT_EQ (lines[lines.size() - 3], "  Song - Broken.mid | zu viele Noten");
    EXPECT_EQ (lines[lines.size() - 2], "Song | " + projects[1].uid + " | " + second.projectFile.getFullPathName());
    EXPECT_EQ (lines[lines.size() - 1], "  Song - Broken.mid | zu viele Noten");

    const auto again = exportAll (projects, clipsMode (false));
    EXPECT_EQ (again.reportFile.getParentDirectory().getFileName(), "Tonvik Export(2)") << "an earlier export is never written over";
}

// Both projects have the title "My Song" but different file names, so their folders clash while
// the files inside need no project prefix. Between them stands a project the library does not
// know.
TEST_F (BulkExport, OneFolderPerProjectAndProjectsNoLongerThere)
{
    const auto music = root.getChildFile ("music");
    const auto first = song (music.getChildFile ("a"), "Song", "My Song");
    const auto second = song (music.getChildFile ("b"), "Other", "My Song");
    // The uid and row 77 were never stored, so looking this project up fails when its turn comes.
    auto projects = std::vector { store (first), tonvik::BulkExportProject { "gone-uid", {}, 77 }, store (second) };
    projects[2].masterFile = music.getChildFile ("b/Other/no longer here.wav").getFullPathName();

    const auto progress = exportAll (projects, clipsMode (true));
    const auto out = target.getChildFile ("Tonvik Export");
    // The second stored project gets the folder with "(2)", recognisable by its master
    // "Other.wav".
    EXPECT_EQ (filesBelow (out), (juce::StringArray { "My Song_export(2)/Audio/kick.wav", "My Song_export(2)/Audio/Other.wav",
                                                      "My Song_export(2)/MIDI/Riff.mid", "My Song_export(2)/MIDI/Unnamed clip.mid",
                                                      "My Song_export/Audio/kick.wav", "My Song_export/Audio/Song.wav",
                                                      "My Song_export/MIDI/Riff.mid", "My Song_export/MIDI/Unnamed clip.mid",
                                                      "Tonvik export report.txt" }))
        << "a chosen master that is gone falls back to the automatic choice";
    EXPECT_EQ (progress.tally.projects, 2) << "the project that is gone is not counted";
    // projectsDone counts the turns taken, including that of the missing project, while the tally
    // counts the two that were exported.
    EXPECT_EQ (progress.projectsDone, 3);
    ASSERT_EQ (progress.tally.misses.size(), 3u);
    // Misses keep the order of the projects: "Broken" of the first, then the missing project, then
    // "Broken" of the second.
    const auto& gone = progress.tally.misses[1];
    EXPECT_EQ (gone.projectUid, "gone-uid");
    // Without a stored project there is no name to show, so the uid stands in for it and the path
    // stays empty.
    EXPECT_EQ (gone.projectName, "gone-uid");
    EXPECT_EQ (gone.projectPath, "");
    EXPECT_EQ (gone.item, "");
    EXPECT_EQ (gone.reason, "Project no longer in library: gone-uid");

    const auto lines = reportLines (progress);
    const int heading = lines.indexOf ("Not exported:");
    ASSERT_GE (heading, 0);
    EXPECT_EQ (lines.size() - heading - 1, 6) << "three misses of three projects: a group line each";
    // After the heading come the first project's line and its miss, at 1 and 2, so the missing
    // project's line is at 3. It ends in a separator because the path is empty.
    EXPECT_EQ (lines[heading + 3], "gone-uid | gone-uid | ");
}

// With tracks switched on, MIDI is written per track and not per clip, so midiFiles stays 0.
// Clashing track files get a bare number such as "Drums2.wav", whereas masters get "(2)".
TEST_F (BulkExport, TracksModeWritesStemsAndTheMasterFirst)
{
    const auto music = root.getChildFile ("music");
    const auto projects = std::vector { store (song (music.getChildFile ("a"), "Song", "")),
                                        store (song (music.getChildFile ("b"), "Song", "")) };
    BulkExportOptions options;
    options.midi = options.masters = options.tracks = options.midiInOneFile = options.audioTracks = true;
    options.samples = false;

    const auto progress = exportAll (projects, options);
    EXPECT_EQ (filesBelow (target.getChildFile ("Tonvik Export")),
               (juce::StringArray { "Audio tracks/Drums.wav", "Audio tracks/Drums2.wav", "Audio/Song - Song(2).wav",
                                    "Audio/Song - Song.wav", "MIDI tracks/All MIDI tracks.mid", "MIDI tracks/All MIDI tracks2.mid",
                                    "MIDI tracks/Bass.mid", "MIDI tracks/Bass2.mid", "Tonvik export report.txt" }))
        << "the stems of both projects share their folders under the stems writers' own names";
    // Two per project: the bass track and the file that holds all MIDI tracks. The drum track has
    // no notes and gets no MIDI file.
    EXPECT_EQ (progress.tally.midiTrackFiles, 4);
    EXPECT_EQ (progress.tally.audioTrackFiles, 2);
    EXPECT_EQ (progress.tally.masters, 2);
    EXPECT_EQ (progress.tally.midiFiles, 0);

    const auto bass = storedEvents (target.getChildFile ("Tonvik Export/MIDI tracks/Bass.mid")).at (0);
    // Two notes from the riff and one from the unnamed clip.
    EXPECT_EQ (std::count_if (bass.begin(), bass.end(), [] (const std::string& e) { return e.starts_with ("on "); }), 3)
        << "the clip whose notes are unknown plays nothing: " << ::testing::PrintToString (bass);
    // Unknown notes are reported as a miss and do not count as skipped notes.
    EXPECT_EQ (progress.tally.notesSkipped, 0);
}

TEST_F (BulkExport, TheNotesOfAMutedClipAreCountedAsLeftOutBecauseTheClipIsMuted)
{
    // The stems leave a muted clip's notes out; the report's count says how many and why.
    auto muted = song (root.getChildFile ("music"), "Song", "");
    // Clip 0 is the riff with its two notes. This leaves the one note of the unnamed clip to be
    // played.
    muted.project.clips[0].enable = "false";
    BulkExportOptions options;
    options.midi = options.tracks = options.midiInOneFile = true;

    const auto progress = exportAll ({ store (muted) }, options);
    EXPECT_EQ (progress.tally.midiTrackFiles, 2);
    EXPECT_EQ (progress.tally.mutedNotesLeftOut, 2) << "the two notes of the muted riff";
    EXPECT_EQ (progress.tally.notesSkipped, 0);
    const auto bass = storedEvents (target.getChildFile ("Tonvik Export/MIDI tracks/Bass.mid")).at (0);
    EXPECT_EQ (std::count_if (bass.begin(), bass.end(), [] (const std::string& e) { return e.starts_with ("on "); }), 1);
    const auto lines = reportLines (progress);
    // The report keeps the two causes apart: the muted notes appear in this line and must not
    // raise the count in the next one.
    EXPECT_TRUE (lines.contains ("Notes left out because their clip is muted: 2")) << lines.joinIntoString ("\n");
    EXPECT_TRUE (lines.contains ("Notes left out because a MIDI file cannot hold their key, velocity, channel, place or length: 0"));
}

TEST_F (BulkExport, AProjectWithoutNotesLeavesNoEmptyFolderAndNoEmptyHeading)
{
    // A bass track and a drum track without clips: nothing to write, nothing left out.
    auto silent = song (root.getChildFile ("music"), "Song", "");
    // Clips and analyses belong together by position, so both lists are emptied.
    silent.project.clips.clear();
    silent.project.clipAnalyses.clear();
    const auto stored = store (silent);
    BulkExportOptions options;
    options.midi = options.tracks = options.audioTracks = true;

    for (const bool folderPerProject : { true, false })
    {
        SCOPED_TRACE (folderPerProject ? "one folder per project" : "everything in one folder");
        // Without this the second pass would find the first export in place and write to "Tonvik
        // Export(2)".
        target.deleteRecursively();
        options.folderPerProject = folderPerProject;
        const auto progress = exportAll ({ stored }, options);
        ASSERT_TRUE (progress.reportFile.existsAsFile());
        const auto out = target.getChildFile ("Tonvik Export");
        // Folders are listed too, because filesBelow() would not show an empty one.
        juce::StringArray all;
        for (const auto& file : out.findChildFiles (juce::File::findFilesAndDirectories, true))
            all.add (file.getRelativePathFrom (out));
        EXPECT_EQ (all, juce::StringArray { "Tonvik export report.txt" });
        EXPECT_EQ (progress.tally.midiTrackFiles, 0);
        EXPECT_TRUE (progress.tally.misses.empty());
        const auto lines = reportLines (progress);
        EXPECT_FALSE (lines.contains ("Not exported:")) << lines.joinIntoString ("\n");
        EXPECT_FALSE (lines[lines.size() - 1].endsWith (":")) << "the report ends in no heading";
    }
}

// Measures a normal export first, then repeats it with too little room in two languages. Although
// the first track file fits, the failed export must publish none of them and count none.
TEST_F (BulkExport, AFullDiskPublishesNothingCountsNothingAndSaysWhyInTheUsersLanguage)
{
    auto s = song (root.getChildFile ("music"), "Song", "");
    for (const auto* name : { "Keys", "Lead" })
    {
        auto& track = s.project.tracks.emplace_back();
        track.dawId = name;
        track.name = name;
        tonvik::ClipAnalysis analysis;
        auto clip = notesClip (name, 0, { used (0, 960, 60), used (960, 960, 62) }, analysis);
        // notesClip() puts its clip on "t1"; the new track uses its name as its id.
        clip.trackDawId = name;
        s.project.clips.push_back (clip);
        s.project.clipAnalyses.push_back (analysis);
    }
    const auto stored = store (s);
    BulkExportOptions options;
    options.midi = options.tracks = true;

    // Room for the first file and not for the second.
    const auto whole = exportAll ({ stored }, options);
    // Bass, Keys and Lead. The room calculated next makes sense only if there are further files
    // after Bass.
    ASSERT_EQ (whole.tally.midiTrackFiles, 3);
    // The bass file fits with 8 bytes to spare, which is not enough for the Keys file, so the
    // failure falls on a known name.
    const auto room = target.getChildFile ("Tonvik Export/MIDI tracks/Bass.mid").getSize() + 8;
    target.deleteRecursively();

    struct Case
    {
        const char* language;
        juce::String midi, report;
    };
    for (const auto& c : { Case { "en", "MIDI tracks/Keys.mid could not be written: the disk is full",
                                  "Tonvik export report.txt could not be written: the disk is full" },
                           Case { "de", "MIDI tracks/Keys.mid konnte nicht geschrieben werden: Das Laufwerk ist voll",
                                  "Tonvik export report.txt konnte nicht geschrieben werden: Das Laufwerk ist voll" } })
    {
        SCOPED_TRACE (c.language);
        // Both objects act for as long as they live, so they need names and must stand before the
        // export. At the end of each pass they are gone and the next case starts with its own
        // language and its own room.
        const ShippedLanguage language (c.language);
        const ExportFile::DiskSpaceForTest disk (room);
        const auto progress = exportAll ({ stored }, options);
        EXPECT_EQ (progress.reportFile, juce::File());
        EXPECT_TRUE (filesBelow (target).isEmpty()) << filesBelow (target).joinIntoString (", ");
        EXPECT_EQ (progress.tally.midiTrackFiles, 0) << "no file is left on the disk";
        EXPECT_EQ (progress.tally.projects, 0);
        // Looked up by item because the tally can hold other misses as well, such as the one for
        // "Broken".
        const auto midiMiss = std::find_if (progress.tally.misses.begin(), progress.tally.misses.end(),
                                            [] (const tonvik::BulkExportMiss& m) { return m.item == "MIDI tracks"; });
        ASSERT_NE (midiMiss, progress.tally.misses.end());
        EXPECT_EQ (midiMiss->reason, c.midi);
        // With no room for the report either, the run's failure text is what tells the user why
        // there is no export.
        EXPECT_EQ (progress.failure(), c.report);
    }
}

// On macOS and Linux JUCE treats a path that begins with a tilde as absolute and resolves it from
// the home folder, so a track called "~/x" could end up outside the target. Names that are too
// long are covered in the same test.
TEST_F (BulkExport, NamesBeginningWithATildeOrRunningLongStayInTheTarget)
{
    const auto music = root.getChildFile ("music");
    auto s = song (music.getChildFile ("a"), "Song", "~x");
    s.project.tracks[0].name = "~";
    s.project.tracks[1].name = "~/x";
    s.project.clips[0].name = "~";
    auto longTitled = song (music.getChildFile ("b"), "Other", juce::String::repeatedString ("t", 230));
    // A snapshot of the place where "~/x" would lead. It is compared again at the end, so a folder
    // the user already has there does not disturb the test.
    const auto homeBefore = filesBelow (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("x"));
    const auto projects = std::vector { store (s), store (longTitled) };

    BulkExportOptions tracks;
    tracks.midi = tracks.tracks = tracks.audioTracks = true;
    tracks.samples = tracks.masters = false;
    auto progress = exportAll ({ projects[0] }, tracks);
    // The tilde at the start and the slash are each replaced by an underscore: "~/x" becomes "__x"
    // and "~" becomes "_".
    EXPECT_EQ (filesBelow (target.getChildFile ("Tonvik Export")),
               (juce::StringArray { "Audio tracks/__x.wav", "MIDI tracks/_.mid", "Tonvik export report.txt" }));

    target.deleteRecursively();
    progress = exportAll (projects, clipsMode (false));
    const auto files = filesBelow (target.getChildFile ("Tonvik Export"));
    // The title "~x" becomes "_x" at the start of the name, while the clip's tilde stays, as it no
    // longer begins the name.
    EXPECT_TRUE (files.contains ("MIDI/_x - ~.mid")) << files.joinIntoString ("\n");
    // The limit covers the whole file name, so 4 bytes go to the extension and the rest to the
    // title, at one byte per letter. The title of 230 letters fills that space and nothing of the
    // clip's name remains.
    const auto longName = juce::String::repeatedString ("t", (int) tonvik::maximumSafeFileNameBytes - 4);
    EXPECT_TRUE (files.contains ("MIDI/" + longName + ".mid")) << files.joinIntoString ("\n");
    EXPECT_TRUE (files.contains ("Audio/" + longName + ".wav")) << files.joinIntoString ("\n");
    EXPECT_EQ (progress.tally.projects, 2);
    EXPECT_EQ (filesBelow (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("x")), homeBefore);
}

TEST_F (BulkExport, EachProjectIsFoundByItsUidWhenItsTurnComes)
{
    // A scan that reads the library again meanwhile stores the project anew under a new row.
    const auto music = root.getChildFile ("music");
    const auto s = song (music.getChildFile ("a"), "Song", "Again");
    const auto before = store (s);
    store (song (music.getChildFile ("b"), "Other", "Other"));
    const auto after = store (s);
    ASSERT_EQ (after.uid, before.uid);
    // Makes sure the second store really moved the project to a new row; otherwise the old row
    // would still be valid and the loop below would prove nothing.
    ASSERT_NE (after.projectId, before.projectId);

    BulkExportOptions options;
    options.midi = options.tracks = true;
    options.samples = options.masters = false;
    auto unknownRow = before;
    unknownRow.projectId = 0;
    // One request carries a row that is out of date, the other the row 0. Both have the right uid,
    // and that alone must be enough.
    for (const auto& asked : { before, unknownRow })
    {
        target.deleteRecursively();
        const auto progress = exportAll ({ asked }, options);
        EXPECT_EQ (progress.tally.projects, 1);
        EXPECT_EQ (progress.tally.midiTrackFiles, 1);
    }
}

TEST_F (BulkExport, SamplesSwitchedOffWriteNoSampleFolderAndASkippedProjectNoFolder)
{
    // The drum loop lies inside the project archive: the audio stems unpack it to play it.
    auto s = song (root.getChildFile ("music"), "Song", "");
    archiveWithSample (s.projectFile, "audio/loop.wav");
    // The drum clip, which song() adds last. Its content now points into the archive, so the path
    // is relative and the external flag is removed. This has to happen before store().
    auto& content = s.project.clips.back().contents.front();
    content.audioPath = "audio/loop.wav";
    content.audioExternal.reset();
    auto stored = store (s);
    BulkExportOptions options;
    options.tracks = options.audioTracks = options.folderPerProject = true;
    options.samples = false;

    const auto progress = exportAll ({ stored }, options);
    EXPECT_EQ (progress.tally.audioTrackFiles, 1);
    juce::StringArray all;
    const auto out = target.getChildFile ("Tonvik Export");
    for (const auto& file : out.findChildFiles (juce::File::findFilesAndDirectories, true))
        all.add (file.getRelativePathFrom (out));
    all.sort (true);
    // The listing includes folders, so a sample folder left over from unpacking the loop would
    // show up here.
    EXPECT_EQ (all, (juce::StringArray { "Song_export", "Song_export/Audio tracks", "Song_export/Audio tracks/Drums.wav",
                                         "Tonvik export report.txt" }));

    // A project that cannot be read when its turn comes gives nothing, so it keeps no folder.
    target.deleteRecursively();
    // The row is still valid and just the uid is wrong. The project is skipped all the same, since
    // the uid decides.
    stored.uid = "gone-from-the-library";
    const auto skipped = exportAll ({ stored }, options);
    ASSERT_FALSE (skipped.tally.misses.empty());
    EXPECT_EQ (filesBelow (target.getChildFile ("Tonvik Export")), juce::StringArray { "Tonvik export report.txt" });
    EXPECT_FALSE (target.getChildFile ("Tonvik Export/Song_export").exists());
}

// A Live set is no archive: a sample the scan did not find is missing from this computer, not
// from inside the set, and the report says so in the user's language.
TEST_F (BulkExport, ASampleTheScanDidNotFindIsNotOnThisComputer)
{
    auto s = song (root.getChildFile ("music"), "Set", "");
    const auto set = s.projectFile.withFileExtension ("als");
    // The file itself is renamed as well, so that the stored path leads to an existing file.
    ASSERT_TRUE (s.projectFile.moveFileTo (set));
    s.project.path = set.getFullPathName().toStdString();
    s.project.sourceFormat = "ableton";
    auto& missing = s.project.missingSamples.emplace_back();
    missing.fileName = "snare.wav";
    missing.expectedPath = "/Users/somebody/Old Place/snare.wav";
    // Positions start at 0, so 3 is the drum clip.
    missing.clipIndexes = { 3 };
    const auto stored = store (s);
    BulkExportOptions options;
    options.samples = true;

    const auto progress = exportAll ({ stored }, options);
    // The kick. With MIDI not asked for, the unknown notes of "Broken" are no miss here, and the
    // missing snare is the only one.
    EXPECT_EQ (progress.tally.samples, 1) << "the sample beside the set is written";
    ASSERT_EQ (progress.tally.misses.size(), 1u);
    EXPECT_EQ (progress.tally.misses[0].item, "snare.wav");
    EXPECT_EQ (progress.tally.misses[0].reason, "the file is not on this computer");

    // The tally was filled with English text, yet the same tally now gives a German line: the
    // reason is translated when the report text is made.
    const ShippedLanguage german ("de");
    EXPECT_TRUE (tonvik::bulkExportReportText (progress.tally, false).contains ("  snare.wav | die Datei ist nicht auf diesem Computer"));
}

TEST_F (BulkExport, AStopLeavesNothingInTheTargetAndTakesEffectAtOnce)
{
    const auto music = root.getChildFile ("music");
    auto long_ = song (music.getChildFile ("a"), "Long", "");
    // Ten minutes of one drum clip: the audio stem takes a while.
    long_.project.clips[3].duration = "1200";
    long_.project.clips[3].contents[0].audioDuration = "600";
    const auto projects = std::vector { store (long_), store (song (music.getChildFile ("b"), "Song", "")) };
    BulkExportOptions options;
    options.tracks = options.audioTracks = true;

    // Written on the run's thread and read on the test's thread, hence atomic.
    std::atomic<int> checks { 0 };
    std::atomic<std::int64_t> stoppedAt { 0 };
    // A steady clock, so a change of the system time cannot distort the measured span.
    const auto now = [] { return std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now().time_since_epoch()).count(); };
    const auto progress = exportAll (projects, options, [&] (BulkExportRun& run)
    {
        // The comparison with exactly 2000 makes the stop happen once, well after the work has
        // begun.
        if (++checks == 2000)
        {
            stoppedAt = now();
            run.stop();
        }
    });
    // Taken after exportAll() has waited for the thread, so the span covers the whole way from the
    // stop to the end of the run, including the removal of the partial folder.
    const auto took = now() - stoppedAt.load();
    EXPECT_GT (stoppedAt.load(), 0) << "the audio stem asks the stop check while it renders";
    EXPECT_LT (took, 1000) << "ms from the stop to the end of the run";
    EXPECT_TRUE (progress.stopped);
    EXPECT_EQ (progress.projectsDone, 0) << "the interrupted project is not counted";
    EXPECT_EQ (progress.reportFile, juce::File());
    EXPECT_TRUE (filesBelow (target).isEmpty()) << filesBelow (target).joinIntoString (", ");
    // Checks folders separately, because an empty partial folder would not appear among the files.
    EXPECT_EQ (target.findChildFiles (juce::File::findDirectories, false).size(), 0);
}

// Two failures that concern the run and not one project. The miss then carries the path that
// caused the trouble, the target or the database, in place of a project path.
TEST_F (BulkExport, RunMissesWithoutATemporaryFolderOrALibrary)
{
    // The parent has to exist before a file can be put in the target's place.
    target.getParentDirectory().createDirectory();
    target.replaceWithText ("a file where the target folder goes");
    auto progress = exportAll ({}, clipsMode (false));
    ASSERT_EQ (progress.tally.misses.size(), 1u);
    EXPECT_EQ (progress.tally.misses[0].projectPath, target.getFullPathName());
    EXPECT_EQ (progress.tally.misses[0].reason,
               "The temporary folder could not be created in " + target.getFullPathName() + ": a file stands where the folder belongs");
    EXPECT_EQ (progress.reportFile, juce::File());

    target.deleteFile();
    // The next exportAll() takes its path from this field, so the run is given a library that does
    // not exist.
    database = root.getChildFile ("no library here.db");
    progress = exportAll ({ { "some-uid", {}, 1 } }, clipsMode (false));
    ASSERT_EQ (progress.tally.misses.size(), 1u);
    EXPECT_EQ (progress.tally.misses[0].projectPath, database.getFullPathName());
    EXPECT_NE (progress.tally.misses[0].reason, "");
    EXPECT_EQ (progress.projectsDone, 0) << "no project without a connection";
    EXPECT_TRUE (progress.reportFile.existsAsFile()) << "the miss is reported";
}

TEST (BulkExportReport, CountsThenTheMissesUnderTheirProjects)
{
    tonvik::BulkExportTally tally;
    // Each count has a different value, so two lines that were swapped in the report would be
    // noticed.
    tally.projects = 3;
    tally.midiFiles = 4;
    tally.samples = 5;
    tally.masters = 6;
    tally.midiTrackFiles = 7;
    tally.audioTrackFiles = 8;
    tally.notesSkipped = 9;
    tally.mutedNotesLeftOut = 14;
    tally.notesWithoutVelocity = 10;
    tally.curveValuesLeftOut = 11;
    tally.expressionNotesLeftOut = 12;
    tally.unknownChannelCurves = 13;
    // "u1" comes back after "u2" to show that misses are grouped only while they follow one
    // another: its project line is printed a second time. The last miss has no item.
    tally.misses = { { "u1", "One", "/p/one.als", "a.mid", "why" }, { "u1", "One", "/p/one.als", "b.mid", "why not" },
                     { "u2", "Two", "/p/two.als", "Master", "No master audio file found" },
                     { "u1", "One", "/p/one.als", "", "again" } };
    const auto lines = juce::StringArray::fromLines (tonvik::bulkExportReportText (tally, true));
    // The empty item leaves the indent of two spaces directly before the separator, which gives "
    // | again". The final empty string comes from the line break that ends the report.
    const juce::StringArray expected {
        "Tonvik export report", "Tonvik: " + tonvik::tonvikVersionLine(), "System: " + tonvik::systemLine(),
        "Projects: 3", "MIDI files: 4", "Samples: 5", "Masters: 6", "MIDI track files: 7", "Audio track files: 8",
        "Notes left out because their clip is muted: 14",
        "Notes left out because a MIDI file cannot hold their key, velocity, channel, place or length: 9",
        "Notes without velocity: 10", "Curve values left out of the MIDI file: 11",
        "Notes with per-note expressions that do not fit the MIDI file: 12",
        "Channel curves are unknown and were not added to the MIDI file: 13", "Export stopped", "", "Not exported:",
        "One | u1 | /p/one.als", "  a.mid | why", "  b.mid | why not", "Two | u2 | /p/two.als", "  Master | No master audio file found",
        "One | u1 | /p/one.als", "   | again", juce::String(),
    };
    EXPECT_EQ (lines, expected);

    const auto none = juce::StringArray::fromLines (tonvik::bulkExportReportText ({}, false));
    EXPECT_FALSE (none.contains ("Export stopped"));
    // The last entry is the empty string after the final line break, so the last line with text is
    // the one before it.
    EXPECT_EQ (none[none.size() - 2], "Channel curves are unknown and were not added to the MIDI file: 0")
        << "no heading without misses";

    // A clip's stored reason is a code of the library, shown in the user's words.
    tonvik::BulkExportTally coded;
    // The code and the known sentence are translated, while the detail in brackets is passed on
    // unchanged.
    coded.misses = { { "u1", "One", "/p/one.als", "Riff.mid", "nicht_unterstuetzt: Clip: Clip verweist auf anderen Inhalt (reference)" } };
    EXPECT_TRUE (juce::StringArray::fromLines (tonvik::bulkExportReportText (coded, false))
                     .contains ("  Riff.mid | not supported: Clip: the clip refers to other content (reference)"));
}

// Covers both ways of having no usable time signature at once: the numerator is missing and the
// denominator is zero. The export still succeeds and the report mentions the replacement under its
// own heading.
TEST_F (BulkExport, TracksOfAProjectWithoutATimeSignatureAreWrittenInFourFour)
{
    auto s = song (root.getChildFile ("music"), "Song", "");
    s.project.timeSigNum.reset();
    s.project.timeSigDen = "0";
    BulkExportOptions options;
    options.midi = options.tracks = true;
    options.samples = options.masters = false;

    const auto progress = exportAll ({ store (s) }, options);
    EXPECT_EQ (progress.tally.midiTrackFiles, 1);
    EXPECT_EQ (progress.tally.projectsFailed, 0);
    juce::MidiFile midi;
    juce::FileInputStream in (target.getChildFile ("Tonvik Export/MIDI tracks/Bass.mid"));
    // The file is read back with JUCE, so the test sees the time signature a MIDI reader would
    // find.
    ASSERT_TRUE (midi.readFrom (in));
    juce::MidiMessageSequence signatures;
    midi.findAllTimeSigEvents (signatures);
    ASSERT_EQ (signatures.getNumEvents(), 1);
    int numerator = 0, denominator = 0;
    signatures.getEventPointer (0)->message.getTimeSignatureInfo (numerator, denominator);
    EXPECT_EQ (numerator, 4);
    EXPECT_EQ (denominator, 4);

    const auto lines = reportLines (progress);
    const auto adjusted = lines.indexOf ("Adjusted:");
    ASSERT_GE (adjusted, 0) << lines.joinIntoString ("\n");
    // One line after the heading names the project, and the adjustment stands in the line after
    // that.
    EXPECT_EQ (lines[adjusted + 2], "  Project | 4/4 was used because the project has no time signature");
    // "Broken" ensures that this second heading exists; a missing heading would give -1 and fail
    // the comparison.
    EXPECT_LT (adjusted, lines.indexOf ("Not exported:"));
}

// The report has one entry per line, so a line break inside a name could pass for a count such as
// "Projects: 99". The test puts breaks into each text of a miss.
TEST (BulkExportReport, LineBreaksInNamesAndReasonsCannotForgeALine)
{
    tonvik::BulkExportTally tally;
    tally.misses = { { "u\n1", "Song\r\nProjects: 99", "/p/a\nb.als", "x\nMIDI files: 5", "why\rnot" } };
    const auto folder = freshDirectory ("report");
    const auto report = tonvik::writeBulkExportReport (folder, tally, false);
    ASSERT_TRUE (report.existsAsFile());
    EXPECT_EQ (report.getFileName(), "Tonvik export report.txt");
    const auto text = report.loadFileAsString();
    // Each carriage return and each line feed becomes one space, so "\r\n" in the project name
    // leaves two spaces. The report's own lines end in "\r\n".
    EXPECT_TRUE (text.endsWith ("Song  Projects: 99 | u 1 | /p/a b.als\r\n  x MIDI files: 5 | why not\r\n")) << text;
    const auto lines = juce::StringArray::fromLines (text.replace ("\r\n", "\n"));
    // The real count stands in its usual place, after the title, the version and the system. The
    // text from the name exists only inside a longer line and is not found as a line of its own.
    EXPECT_EQ (lines.indexOf ("Projects: 0"), 3);
    EXPECT_EQ (lines.indexOf ("Projects: 99"), -1);

    EXPECT_EQ (tonvik::writeBulkExportReport (folder, tally, false).getFileName(), "Tonvik export report(2).txt")
        << "a report of that name is never written over";
}
