/*
 * Runs TONVIK_EXPORT as a child process in its three modes, one project, a batch or a bulk run,
 * and checks the exit code, the JSON on its standard output and the files it leaves behind.
 * oneProjectLibrary writes the small library that the tests start from, and addGaps can extend its
 * project with clips that cannot be exported in full. Across the tests the exit codes keep one
 * meaning: 0 for done, 1 for nothing exported, 2 for refused arguments, 3 for published with a
 * project missing. Two tests mount a tiny file system in a namespace of their own to provoke write
 * errors, and skip where that is not possible.
 */
#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Library/Writing/ProjectWriter.h"
#include "Library/Database/TonvikDatabase.h"
#include "Library/LibraryTestSupport.h"
#include "Library/Places/LibraryOpenText.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"
#include "Tools/ScanToolFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>

#include <sqlite3.h>

namespace
{
using namespace tonvik::test;

/** A library of one project with one named note clip and no time signature, and the
    project's uid. `tempoUnknown`: its tempo changes and the course of them were not stored;
    `more` adds to the project before it is stored. */
std::pair<juce::File, juce::String> oneProjectLibrary (const juce::File& folder, bool tempoUnknown = false,
                                                       const std::function<void (tonvik::Project&)>& more = {})
{
    // The project is given no name of its own. The "Tune" that the tests expect in file names and
    // in the JSON matches the name of this file without its extension.
    const auto projectFile = folder.getChildFile ("music/Tune.dawproject");
    projectFile.create();
    tonvik::Project project;
    project.path = projectFile.getFullPathName().toStdString();
    project.sourceFormat = "dawproject";
    project.sourceChecksum = std::string (64, 'a');
    project.sourceModified = 1700000000000;
    project.sourceSize = 1;
    project.tempo = "100";
    // With the flag set and no course of the tempo added, the stored project says that its tempo
    // changes but not how.
    project.tempoAutomated = tempoUnknown;
    auto& track = project.tracks.emplace_back();
    track.dawId = "t1";
    tonvik::Clip clip;
    // Clips find their track by this id and not by position, so it has to equal the track's dawId.
    clip.trackDawId = "t1";
    clip.name = "Hook";
    clip.time = "0";
    clip.duration = "4";
    clip.timeUnit = "beats";
    tonvik::Content content;
    content.kind = tonvik::ContentKind::notes;
    tonvik::Note noted;
    noted.time = "0";
    noted.duration = "1";
    noted.key = "60";
    content.notes.push_back (noted);
    clip.contents.push_back (content);
    project.clips.push_back (clip);
    tonvik::ClipAnalysis analysis;
    tonvik::UsedNote note;
    // Ticks here are 960 to the beat: the note of one beat has 960, and the clip of four beats
    // uses 3840.
    note.duration = 960;
    note.key = 60;
    analysis.noteCount = tonvik::Value<std::int64_t>::of (1, tonvik::Origin::computed);
    analysis.usedTicks = tonvik::Value<std::int64_t>::of (3840, tonvik::Origin::computed);
    analysis.usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::of ({ note }, tonvik::Origin::computed);
    // Analyses belong to clips by position, so one is added for each clip and in the same order.
    project.clipAnalyses.push_back (analysis);
    // Runs once the first clip and its analysis exist, so the callback may read both with front().
    if (more)
        more (project);

    const auto database = folder.getChildFile ("data/tonvik.db");
    TonvikDatabase writer;
    EXPECT_TRUE (writer.open (database, TonvikDatabase::Role::Writer)) << writer.lastError;
    // The write stands in one transaction, so the project's rows reach the file together at the
    // COMMIT.
    writer.execute ("BEGIN IMMEDIATE");
    ProjectWriter::Result stored;
    EXPECT_EQ (ProjectWriter::write (writer, project, stored), "");
    writer.execute ("COMMIT");
    // The uid is known only after the write, which hands it back in its result.
    return { database, juce::String (stored.uid) };
}
/** Adds what an export leaves out or notes: a clip whose notes the analysis refused, and an
    audio clip whose sample the scan did not find, named as a Live set names it. */
void addGaps (tonvik::Project& project)
{
    auto& audioTrack = project.tracks.emplace_back();
    audioTrack.dawId = "t2";
    audioTrack.contentType = "audio";
    tonvik::Clip verse;
    verse.trackDawId = "t1";
    verse.name = "Verse";
    verse.time = "4";
    verse.duration = "4";
    verse.timeUnit = "beats";
    // The same notes as in the first clip, so the refusal in the analysis is what sets this clip
    // apart, not its content.
    verse.contents = project.clips.front().contents;
    project.clips.push_back (verse);
    // Starts as a copy of the first analysis and then replaces the notes with a reason for having
    // none. The reason is stored in German; the language test expects it translated, as "not
    // supported: the clip is timed in seconds".
    tonvik::ClipAnalysis refused = project.clipAnalyses.front();
    refused.usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::none ("nicht_unterstuetzt: Clip liegt in Sekunden");
    project.clipAnalyses.push_back (refused);

    tonvik::Clip loop;
    loop.trackDawId = "t2";
    loop.name = "Loop";
    loop.time = "0";
    loop.duration = "4";
    loop.timeUnit = "beats";
    tonvik::Content audio;
    audio.kind = tonvik::ContentKind::audio;
    audio.audioPath = "/Users/somebody/Old Place/loop.wav";
    loop.contents.push_back (audio);
    project.clips.push_back (loop);
    // The audio clip needs an analysis too, or clips and analyses would no longer line up. Its
    // notes are known to be an empty list, which differs from the refusal above, where they are
    // not known.
    tonvik::ClipAnalysis none;
    none.usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::of ({}, tonvik::Origin::computed);
    project.clipAnalyses.push_back (none);
    auto& missing = project.missingSamples.emplace_back();
    missing.fileName = "loop.wav";
    // The same path as in the clip's content, so that both name one sample.
    missing.expectedPath = audio.audioPath;
    // Hook is clip 0, Verse 1 and Loop 2, so this index holds only if the project had exactly one
    // clip before.
    missing.clipIndexes = { 2 };
}

// Line ends are made uniform and blank lines dropped, so that reports can be compared by index. A
// file that cannot be read gives no lines.
juce::StringArray reportLinesOf (const juce::File& report)
{
    auto lines = juce::StringArray::fromLines (report.loadFileAsString().replace ("\r\n", "\n"));
    lines.removeEmptyStrings();
    return lines;
}

/** The report and the JSON of one DAW export and one bulk export run under the system language `lang`. */
struct LanguageRun
{
    juce::StringArray report, bulkReport;
    // Filled from the bulk run only, in the order of its "misses".
    std::vector<std::string> missReasons;
};

LanguageRun exportIn (const char* lang)
{
    // Lives until the function returns, so both child processes run under this language.
    const OwnSystemLanguage language (lang);
    const auto folder = juce::File (freshFolder ("export-language").string());
    const auto [database, uid] = oneProjectLibrary (folder, false, addGaps);
    const auto target = folder.getChildFile ("out");
    target.createDirectory();
    LanguageRun run;

    const auto [single, singleCode] = runTool (TONVIK_EXPORT, { database.getFullPathName(), uid, "dawproject", target.getFullPathName() });
    EXPECT_EQ (singleCode, 0) << single;
    const auto read = tonvik::readJson (single.data(), single.size());
    // If the output is no JSON the lines stay empty, and the caller's check for more than 15 of
    // them fails.
    if (read.value)
        run.report = reportLinesOf (juce::File (juce::String::fromUTF8 (tonvik::jsonString (read.value->member ("reportFile"))->c_str())));

    // After the library and the target come seven digits that choose what is exported, then the
    // uids. A string of five digits is refused further down.
    const auto [bulk, bulkCode] = runTool (TONVIK_EXPORT, { "--bulk", database.getFullPathName(), target.getFullPathName(), "1100000", uid });
    EXPECT_EQ (bulkCode, 0) << bulk;
    const auto bulkRead = tonvik::readJson (bulk.data(), bulk.size());
    if (bulkRead.value)
    {
        run.bulkReport = reportLinesOf (juce::File (juce::String::fromUTF8 (tonvik::jsonString (bulkRead.value->member ("reportFile"))->c_str())));
        for (const auto& miss : bulkRead.value->member ("misses")->items)
            run.missReasons.push_back (*tonvik::jsonString (miss.member ("reason")));
    }
    return run;
}
} // namespace

// On a German system the reports and reasons hold no English line and no English clock; on an
// English one they are English. The lines stand in the same order in both.
TEST (ExportTool, ReportsAndReasonsAreInTheSystemsLanguage)
{
    const auto english = exportIn ("en_US.UTF-8");
    const auto german = exportIn ("de_DE.UTF-8");
    // Keeps the comparison from passing on empty reports. The equal sizes checked next are what
    // allows one index for both languages in the loop below.
    ASSERT_GT (english.report.size(), 15);
    ASSERT_EQ (english.report.size(), german.report.size()) << german.report.joinIntoString ("\n");
    ASSERT_EQ (english.bulkReport.size(), german.bulkReport.size()) << german.bulkReport.joinIntoString ("\n");

    // The same in both: the version line, German's words for the system and the samples, and the
    // bulk report's line that names the project by its name, uid and path.
    const auto sameInBoth = [] (const juce::String& line)
    { return line.startsWith ("Tonvik: ") || line.startsWith ("System: ") || line.startsWith ("Samples: ") || line.startsWith ("Tune | "); };
    // The pairs hold pointers, so the line lists are not copied.
    for (const auto& [inEnglish, inGerman] : { std::pair { &english.report, &german.report },
                                                std::pair { &english.bulkReport, &german.bulkReport } })
        for (int i = 0; i < inEnglish->size(); ++i)
        {
            if (! sameInBoth ((*inEnglish)[i]))
            {
                EXPECT_NE ((*inEnglish)[i], (*inGerman)[i]) << "English in the German report: " << (*inGerman)[i];
            }
        }
    // The literal is split after the two escaped bytes because a hex escape takes in all hex
    // digits that follow, and the c of "cken" is one.
    EXPECT_TRUE (german.report.contains (juce::String::fromUTF8 ("Ergebnis: abgeschlossen, mit L\xc3\xbc" "cken")))
        << german.report.joinIntoString ("\n");

    // The English form has a twelve-hour clock, as in 3:07:09pm, the German one two-digit hours up
    // to 23, as in 15:07:09.
    const std::regex englishClock (R"re(^Date: \d{1,2} [A-Z][a-z]{2} \d{4} \d{1,2}:\d{2}:\d{2}[ap]m$)re");
    const std::regex germanClock (R"re(^Datum: \d{2}\.\d{2}\.\d{4} \d{2}:\d{2}:\d{2}$)re");
    const auto matching = [] (const juce::StringArray& lines, const std::regex& form)
    {
        // regex_match has to cover the whole line, so text before or after the clock would not be
        // counted.
        return std::count_if (lines.begin(), lines.end(), [&] (const juce::String& line) { return std::regex_match (line.toStdString(), form); });
    };
    EXPECT_EQ (matching (english.report, englishClock), 1);
    EXPECT_EQ (matching (german.report, germanClock), 1);
    // Searches inside the lines as well, since a time such as 3:07pm could stand in one that is
    // not the date line.
    for (const auto& line : german.report)
        EXPECT_FALSE (std::regex_search (line.toStdString(), std::regex (R"re(\d(am|pm)\b)re"))) << line;

    // The misses: the clip the analysis refused, and the sample that is not on this computer.
    EXPECT_EQ (english.missReasons, (std::vector<std::string> { "not supported: the clip is timed in seconds", "the file is not on this computer" }));
    ASSERT_EQ (german.missReasons.size(), 2u);
    for (std::size_t i = 0; i < german.missReasons.size(); ++i)
        EXPECT_NE (german.missReasons[i], english.missReasons[i]);
    EXPECT_EQ (german.missReasons[1], "die Datei ist nicht auf diesem Computer");
}

TEST (ExportTool, BulkExportsTheGivenProjectsAndPrintsWhatItDid)
{
    const auto folder = juce::File (freshFolder ("export-tool").string());
    const auto [database, uid] = oneProjectLibrary (folder);
    // Unlike in the other tests the folder is not created first, so the bulk run has to make it.
    const auto target = folder.getChildFile ("out");

    const auto [output, code] = runTool (TONVIK_EXPORT, { "--bulk", database.getFullPathName(), target.getFullPathName(), "1001000",
                                                          uid, "gone-uid" });
    // The known project is exported and the unknown uid becomes a miss. One miss is enough for
    // exit code 3, although files were published.
    EXPECT_EQ (code, 3) << "published, but without a project: " << output;
    auto read = tonvik::readJson (output.data(), output.size());
    ASSERT_TRUE (read.value) << read.error << ": " << output;
    const auto& json = *read.value;
    EXPECT_EQ (*tonvik::jsonString (json.member ("reportFile")),
               target.getChildFile ("Tonvik Export/Tonvik export report.txt").getFullPathName().toStdString());
    EXPECT_EQ (tonvik::jsonBool (json.member ("stopped")), false);
    // jsonInteger gives an optional, and an empty one equals no number, so a member without an
    // integer fails here instead of counting as 0.
    EXPECT_EQ (tonvik::jsonInteger (json.member ("projects")), 1);
    EXPECT_EQ (tonvik::jsonInteger (json.member ("midiFiles")), 1);
    EXPECT_TRUE (target.getChildFile ("Tonvik Export/Tune_export/MIDI/Hook.mid").existsAsFile());
    ASSERT_EQ (json.member ("misses")->items.size(), 1u);
    EXPECT_EQ (*tonvik::jsonString (json.member ("misses")->items[0].member ("reason")), "Project no longer in library: gone-uid");

    // In turn: too few digits, no uid, an unknown option, and no arguments at all.
    for (const juce::StringArray& wrong : { juce::StringArray { "--bulk", database.getFullPathName(), target.getFullPathName(), "10010", uid },
                                            juce::StringArray { "--bulk", database.getFullPathName(), target.getFullPathName(), "1001000" },
                                            juce::StringArray { "--nonsense" }, juce::StringArray() })
        EXPECT_EQ (runTool (TONVIK_EXPORT, wrong).second, 2) << wrong.joinIntoString (" ");
}

TEST (ExportTool, ABulkRunOfTracksEndsNonZeroWhenAProjectIsSkipped)
{
    // The project states no time signature: its tracks are written in 4/4, not skipped.
    for (const bool tempoUnknown : { false, true })
    {
        SCOPED_TRACE (tempoUnknown ? "tempo changes unknown" : "no time signature");
        const auto folder = juce::File (freshFolder ("export-tool-tracks").string());
        const auto [database, uid] = oneProjectLibrary (folder, tempoUnknown);
        const auto [output, code] = runTool (TONVIK_EXPORT, { "--bulk", database.getFullPathName(),
                                                              folder.getChildFile ("out").getFullPathName(), "1000100", uid });
        // The two cases are mirror images: with a known tempo one track file and no failure, with
        // an unknown one no file, one failed project and exit code 3.
        EXPECT_EQ (code, tempoUnknown ? 3 : 0) << output;
        auto read = tonvik::readJson (output.data(), output.size());
        ASSERT_TRUE (read.value) << read.error << ": " << output;
        EXPECT_EQ (tonvik::jsonInteger (read.value->member ("midiTrackFiles")), tempoUnknown ? 0 : 1);
        EXPECT_EQ (tonvik::jsonInteger (read.value->member ("projectsFailed")), tempoUnknown ? 1 : 0);
    }
}

TEST (ExportTool, ExportsOneProjectOrABatchIntoADawFormat)
{
    const auto folder = juce::File (freshFolder ("export-tool-daw").string());
    const auto [database, uid] = oneProjectLibrary (folder);
    const auto target = folder.getChildFile ("out");
    target.createDirectory();

    const auto [single, singleCode] = runTool (TONVIK_EXPORT, { database.getFullPathName(), uid, "dawproject",
                                                                target.getFullPathName(), "--no-samples" });
    EXPECT_EQ (singleCode, 0) << single;
    auto read = tonvik::readJson (single.data(), single.size());
    ASSERT_TRUE (read.value) << read.error << ": " << single;
    EXPECT_EQ (*tonvik::jsonString (read.value->member ("error")), "");
    EXPECT_EQ (*tonvik::jsonString (read.value->member ("projectName")), "Tune");
    EXPECT_TRUE (tonvik::jsonInteger (read.value->member ("notesWritten")).has_value());
    // Gaps alone do not change the exit code: this run ended with 0 above and still reports that
    // something was left out.
    EXPECT_EQ (tonvik::jsonBool (read.value->member ("withGaps")), true) << "the library holds no time signature";
    EXPECT_EQ (tonvik::jsonBool (read.value->member ("finished")), true);
    EXPECT_TRUE (target.getChildFile ("Tune - DAWproject/Tune - DAWproject.dawproject").existsAsFile());

    const auto [batch, batchCode] = runTool (TONVIK_EXPORT, { database.getFullPathName(), uid, "reaper", target.getFullPathName(),
                                                              "--batch", "gone-uid" });
    EXPECT_EQ (batchCode, 3) << "published without the project that is gone: " << batch;
    read = tonvik::readJson (batch.data(), batch.size());
    ASSERT_TRUE (read.value) << read.error << ": " << batch;
    // A reference into the parsed result, so read must not be assigned again while the rows are in
    // use.
    const auto& rows = read.value->member ("rows")->items;
    // The rows follow the order of the uids: first the project named in front, then those after
    // --batch.
    ASSERT_EQ (rows.size(), 2u);
    EXPECT_EQ (*tonvik::jsonString (rows[0].member ("status")), "with gaps");
    EXPECT_EQ (*tonvik::jsonString (rows[1].member ("status")), "failed");
    EXPECT_EQ (*tonvik::jsonString (rows[1].member ("reason")), "Project no longer in library: gone-uid");
    EXPECT_TRUE (juce::File (juce::String (*tonvik::jsonString (read.value->member ("reportFile")))).existsAsFile());

    // An unknown format and an unknown option count as wrong arguments and give 2; a library that
    // does not exist is found out only when it is opened and gives 1.
    EXPECT_EQ (runTool (TONVIK_EXPORT, { database.getFullPathName(), uid, "cubase", target.getFullPathName() }).second, 2);
    EXPECT_EQ (runTool (TONVIK_EXPORT, { database.getFullPathName(), uid, "reaper", target.getFullPathName(), "--loud" }).second, 2);
    EXPECT_EQ (runTool (TONVIK_EXPORT, { folder.getChildFile ("none.db").getFullPathName(), uid, "reaper",
                                         target.getFullPathName() }).second, 1);
}

TEST (ExportTool, AnExportOntoAFullDiskEndsNonZeroAndSaysSo)
{
    // A small file system of its own, mounted where only this run sees it; without the right to
    // mount one there is nothing to test here.
    const auto folder = juce::File (freshFolder ("export-tool-full").string());
    // The library lies outside the mounted folder, so only the target is short of space.
    const auto [database, uid] = oneProjectLibrary (folder);
    const auto target = folder.getChildFile ("small disk");
    const auto listing = folder.getChildFile ("left behind.txt");
    // Makes one shell word of any text. Each single quote closes the quoting, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'. The folder name with a space depends on
    // this.
    const auto quoted = [] (const juce::String& text) { return "'" + text.replace ("'", "'\\''") + "'"; };
    const auto onFullDisk = [&] (const juce::StringArray& arguments)
    {
        target.createDirectory();
        // Exit code 100 marks a failed mount, so that it cannot be mistaken for one of the codes
        // the export gives.
        juce::String command = "mount -t tmpfs -o size=4k tmpfs " + quoted (target.getFullPathName()) + " || exit 100; "
                             + quoted (TONVIK_EXPORT);
        for (const auto& argument : arguments)
            command << " " << quoted (argument);
        // The export's code is saved first because ls would replace it. The listing has to be made
        // inside the same shell, as the mount is gone once that ends, and it goes to the error
        // stream to leave the JSON on standard output intact.
        command << "; code=$?; ls -A " << quoted (target.getFullPathName()) << " >&2; exit $code";
        // The user namespace maps the caller to root, which gives the right to mount, and the
        // mount namespace hides the mount from everyone else. The error stream ends up in the
        // listing file, so an error message from the export would also make the checks for an
        // empty listing fail.
        return runTool ("unshare", { "--map-root-user", "--mount", "sh", "-c", command }, listing);
    };

    // Wrong arguments have a known answer, exit code 2, so this call shows whether the export can
    // be reached inside the namespace at all.
    const auto probe = onFullDisk ({ "--nonsense" });
    // Skips on a failed mount, on -1, and on any other unexpected code that came without output,
    // as when unshare itself is refused. An unexpected code with output is not skipped, so the
    // tests below run and show it.
    if (probe.second == 100 || probe.second == -1 || (probe.second != 2 && probe.first.empty()))
        GTEST_SKIP() << "no file system of its own can be mounted here (unshare exit " << probe.second << ")";

    for (const auto* format : { "ableton", "reaper", "dawproject", "logic", "flstudio" })
    {
        SCOPED_TRACE (format);
        // Each call mounts a new empty file system, so one format's leftovers cannot reach the
        // next.
        const auto [output, code] = onFullDisk ({ database.getFullPathName(), uid, format, target.getFullPathName() });
        EXPECT_EQ (code, 1) << output;
        auto read = tonvik::readJson (output.data(), output.size());
        ASSERT_TRUE (read.value) << read.error << ": " << output;
        const auto error = juce::String (*tonvik::jsonString (read.value->member ("error")));
        // Which file runs out of space first depends on the format, so the error may name a
        // project file or the report. The reason at its end is the same for all.
        EXPECT_TRUE (error.startsWith ("Tune - ") || error.startsWith ("Export report.txt")) << error;
        EXPECT_TRUE (error.endsWith (" could not be written: the disk is full")) << error;
        EXPECT_EQ (tonvik::jsonBool (read.value->member ("finished")), false) << output;
        EXPECT_EQ (tonvik::jsonInteger (read.value->member ("writtenItems")), 0) << output;
        // A missing number is read as 1 and fails. Values below zero are let through as well as
        // zero.
        EXPECT_LE (tonvik::jsonInteger (read.value->member ("notesWritten")).value_or (1), 0) << output;
        EXPECT_EQ (listing.loadFileAsString().trim(), "") << "nothing is left on the disk";
    }

    // A batch stops before a project when the disk is that small, publishes nothing and says why.
    const auto [batch, batchCode] = onFullDisk ({ database.getFullPathName(), uid, "reaper", target.getFullPathName(), "--batch" });
    EXPECT_EQ (batchCode, 1) << batch;
    auto read = tonvik::readJson (batch.data(), batch.size());
    ASSERT_TRUE (read.value) << read.error << ": " << batch;
    EXPECT_EQ (*tonvik::jsonString (read.value->member ("error")), "The target drive is almost full");
    EXPECT_EQ (tonvik::jsonInteger (read.value->member ("stopReason")), 2);
    EXPECT_EQ (listing.loadFileAsString().trim(), "");

    // A bulk export of the project's MIDI tracks fills the disk before its report: nothing is
    // published, nothing counts as written, and the error says what did not fit and why.
    const auto [bulk, bulkCode] = onFullDisk ({ "--bulk", database.getFullPathName(), target.getFullPathName(), "1000100", uid });
    EXPECT_EQ (bulkCode, 1) << bulk;
    read = tonvik::readJson (bulk.data(), bulk.size());
    ASSERT_TRUE (read.value) << read.error << ": " << bulk;
    EXPECT_EQ (*tonvik::jsonString (read.value->member ("error")), "Tonvik export report.txt could not be written: the disk is full") << bulk;
    // The member has to be there and hold null. Checking the pointer first keeps the next line
    // from reading through nothing and tells an absent member from an empty one.
    ASSERT_NE (read.value->member ("reportFile"), nullptr) << bulk;
    EXPECT_EQ (read.value->member ("reportFile")->kind, tonvik::JsonValue::Kind::null) << bulk;
    for (const auto* count : { "projects", "midiFiles", "samples", "masters", "midiTrackFiles", "audioTrackFiles" })
        EXPECT_EQ (tonvik::jsonInteger (read.value->member (count)), 0) << count << ": " << bulk;
    EXPECT_EQ (listing.loadFileAsString().trim(), "");
}

namespace
{
/** The "error" of the JSON line a run printed; "(no JSON line)" when it printed none. */
std::string errorOf (const std::string& output)
{
    const auto read = tonvik::readJson (output.data(), output.size());
    // The fixed text lets a run without usable JSON fail as an ordinary mismatch in the caller's
    // comparison, instead of reading a value that is not there.
    if (! read.value || read.value->member ("error") == nullptr)
        return "(no JSON line)";
    return *tonvik::jsonString (read.value->member ("error"));
}

/** The arguments of each mode for a library and a target: one export, a batch, a bulk run. */
std::vector<juce::StringArray> everyMode (const juce::File& database, const juce::String& uid, const juce::File& target)
{
    // The order is part of the contract: one test takes the single export by index 0, and another
    // pairs the modes with a list of expected messages.
    return { { database.getFullPathName(), uid, "reaper", target.getFullPathName() },
             { database.getFullPathName(), uid, "reaper", target.getFullPathName(), "--batch" },
             { "--bulk", database.getFullPathName(), target.getFullPathName(), "1000000", uid } };
}
} // namespace

// A file that is no library ends every mode with its JSON line: which file and why, in the
// user's language, and nothing published or written beside it.
TEST (ExportTool, ALibraryThatIsNoneIsNamedWithTheReason)
{
    const auto folder = juce::File (freshFolder ("export-tool-library").string());
    const auto [library, uid] = oneProjectLibrary (folder);
    const auto target = folder.getChildFile ("out");
    target.createDirectory();

    const auto junk = folder.getChildFile ("junk.db");
    // A fixed seed gives the same bytes in each run, so the damaged file behaves the same every
    // time.
    juce::Random random (7);
    juce::MemoryBlock bytes (4096);
    random.fillBitsRandomly (bytes.getData(), bytes.getSize());
    junk.replaceWithData (bytes.getData(), bytes.getSize());
    const auto foreign = folder.getChildFile ("foreign.db");
    {
        // A library created in the normal way and then marked with version 3. It is therefore a
        // real library in its structure, and only the number makes it an older one.
        TonvikDatabase other;
        ASSERT_TRUE (other.open (folder.getChildFile ("older.db"), TonvikDatabase::Role::Writer)) << other.lastError;
        ASSERT_TRUE (other.execute ("PRAGMA user_version = 3"));
    }
    sqlite3* made = nullptr;
    // A sound SQLite file with a table of its own and no version set, so it has to be told from
    // the damaged file by what it holds.
    ASSERT_EQ (sqlite3_open (foreign.getFullPathName().toRawUTF8(), &made), SQLITE_OK);
    sqlite3_exec (made, "CREATE TABLE notes (text)", nullptr, nullptr, nullptr);
    sqlite3_close (made);
    // Another program's file that keeps a version of its own is no older library.
    const auto versioned = folder.getChildFile ("places.sqlite");
    makeForeignFile (versioned, 7);

    using Failure = TonvikDatabase::OpenFailure;
    struct Case
    {
        juce::File database;
        Failure failure;
    };
    // The last entry passes a folder as the library, which exists but cannot be opened as a file.
    const Case cases[] = {
        { folder.getChildFile ("missing.db"), Failure::notOpenable },
        { junk, Failure::damaged },
        { foreign, Failure::notALibrary },
        { versioned, Failure::notALibrary },
        { folder.getChildFile ("older.db"), Failure::olderVersion },
        { target, Failure::notOpenable },
    };
    // Six files in three modes make 18 runs, and the mode must not change the message.
    for (const auto& c : cases)
        for (const auto& arguments : everyMode (c.database, uid, target))
        {
            SCOPED_TRACE (arguments.joinIntoString (" "));
            const auto [output, code] = runTool (TONVIK_EXPORT, arguments);
            EXPECT_EQ (code, 1) << output;
            // The expected text comes from the function libraryOpenText in this process, so the
            // test fixes which failure is reported and for which file, not the wording.
            EXPECT_EQ (errorOf (output), libraryOpenText (c.failure, c.database).toStdString());
        }
    EXPECT_EQ (target.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << "nothing was published";
    // Checks the folder that holds all the files tried except the target itself. For a real
    // library the log does appear in a "logs" folder next to it, as the next test shows.
    EXPECT_FALSE (folder.getChildFile ("logs").exists()) << "no log beside a file that is no library";

    const OwnSystemLanguage german ("de_DE.UTF-8");
    const auto missing = folder.getChildFile ("missing.db");
    // Relies on missing.db still being absent, so none of the earlier runs may have created it
    // while trying to open it.
    const auto said = errorOf (runTool (TONVIK_EXPORT, everyMode (missing, uid, target)[0]).first);
    // The child took German from the system's setting. This process needs the language installed
    // before libraryOpenText can give the German text to compare with.
    const InstalledLanguage installed ("de");
    EXPECT_EQ (said, libraryOpenText (Failure::notOpenable, missing).toStdString());
    // If both sides fell back to English they would still agree, so a piece of the German wording
    // is looked for as well.
    EXPECT_NE (said.find ("Tonvik kann"), std::string::npos) << said;
}

// A project the library does not hold is named in the error; the terminal shows none of the
// export's log lines, which are not in the user's language.
TEST (ExportTool, AProjectNotInTheLibraryIsNamedAndTheLogStaysOffTheTerminal)
{
    // The message below is compared word for word, so the language is fixed and not left to the
    // computer the test runs on.
    const OwnSystemLanguage english ("en_US.UTF-8");
    const auto folder = juce::File (freshFolder ("export-tool-gone").string());
    const auto [database, uid] = oneProjectLibrary (folder);
    const auto target = folder.getChildFile ("out");
    target.createDirectory();
    // Receives the error stream apart from standard output, so the JSON can be read while the
    // terminal's other half is checked for being empty.
    const auto errors = folder.getChildFile ("stderr.txt");

    const auto [output, code] = runTool (TONVIK_EXPORT, { database.getFullPathName(), "gone-uid", "reaper", target.getFullPathName() }, errors);
    EXPECT_EQ (code, 1) << output;
    EXPECT_EQ (errorOf (output), "Project no longer in library: gone-uid");
    EXPECT_EQ (errors.loadFileAsString(), "");

    const auto [batch, batchCode] = runTool (TONVIK_EXPORT, { database.getFullPathName(), uid, "reaper", target.getFullPathName(),
                                                              "--batch", "gone-uid" }, errors);
    EXPECT_EQ (batchCode, 3) << batch;
    EXPECT_EQ (errors.loadFileAsString(), "") << "the batch's misses are in its rows and its log";
    // The log lines are still written, only to a file: an empty error stream alone would also fit
    // an export that logs nothing.
    EXPECT_TRUE (database.getSiblingFile ("logs").getChildFile ("tonvik.log").existsAsFile()) << "the export logs beside its library";
}

// A target on a read-only drive: every mode names the folder and says why.
TEST (ExportTool, AReadOnlyTargetIsNamedWithTheReasonInEveryMode)
{
    const auto folder = juce::File (freshFolder ("export-tool-read-only").string());
    const auto [database, uid] = oneProjectLibrary (folder);
    const auto target = folder.getChildFile ("read only");
    // The mount needs an existing folder to sit on, and it has to be made out here, before the
    // drive over it is read-only.
    target.createDirectory();
    const auto quoted = [] (const juce::String& text) { return "'" + text.replace ("'", "'\\''") + "'"; };
    const auto onReadOnlyDrive = [&] (const juce::StringArray& arguments)
    {
        // Works as in the test of the full disk, but mounts the drive read-only. No listing is
        // taken, since nothing can be written there.
        juce::String command = "mount -t tmpfs -o ro,size=4k tmpfs " + quoted (target.getFullPathName()) + " || exit 100; "
                             + quoted (TONVIK_EXPORT);
        for (const auto& argument : arguments)
            command << " " << quoted (argument);
        return runTool ("unshare", { "--map-root-user", "--mount", "sh", "-c", command });
    };
    const auto probe = onReadOnlyDrive ({ "--nonsense" });
    // Ends the test as skipped when the mount failed or the run came back with -1.
    if (probe.second == 100 || probe.second == -1)
        GTEST_SKIP() << "no file system of its own can be mounted here (unshare exit " << probe.second << ")";

    const juce::String temporary ("The temporary folder could not be created in "), batch ("The export folder could not be created in ");
    const juce::String why (target.getFullPathName() + ": the drive is read-only");
    // In the order of everyMode: the single export and the bulk run fail at their temporary
    // folder, the batch at its export folder. The reason and the path are the same in all three.
    const juce::String expected[] = { temporary + why, batch + why, temporary + why };
    const auto modes = everyMode (database, uid, target);
    // One index serves both lists, so a mode added to everyMode needs its message in expected as
    // well.
    for (std::size_t i = 0; i < modes.size(); ++i)
    {
        SCOPED_TRACE (modes[i].joinIntoString (" "));
        const auto [output, code] = onReadOnlyDrive (modes[i]);
        EXPECT_EQ (code, 1) << output;
        EXPECT_EQ (errorOf (output), expected[i].toStdString()) << output;
    }
}
