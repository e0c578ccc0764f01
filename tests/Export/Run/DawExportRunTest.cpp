/*
 * Stores small or scanned projects in a fresh library, exports them in five formats and checks the
 * published folder, the report and the counts in the result. The fixture writes through one
 * database connection and exports through another, and the helpers build projects, run batches and
 * read exports back with a separate program. Single exports run on the test's own thread; the
 * cases for runs and batches start theirs and wait for it before they read a result. Hooks after
 * the sample copying, a pretended disk size and pretended free space bring about stops, clashes
 * and full disks at a known point.
 */
#include "Export/ExportFiles.h"

#include "Core/Encoders/FlStudio/FlStudioEvents.h"
#include "Core/Analysis/Notes/KeyNames.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Bytes/SafeFileName.h"
#include "Core/Bytes/Sha256.h"
#include "Core/Data/BinaryPlist.h"
#include "Core/Formats/Cubase/CubaseDevices.h"
#include "Export/Bulk/DawBatchRun.h"
#include "Export/Run/DawExportOne.h"
#include "Export/Run/DawExportRun.h"
#include "Export/Run/PartialFolder.h"
#include "Library/Places/ExportFile.h"
#include "Library/Places/LibraryOpenText.h"
#include "Library/Writing/ProjectWriter.h"
#include "Library/Database/TonvikDatabase.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Core/Formats/ProTools/StereoSession.h"
#include "Support/EndedProcess.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace
{
using namespace tonvik::test;
using tonvikExportRun::BatchProgress;
using tonvikExportRun::BatchRun;
using tonvikExportRun::BatchStatus;
using tonvikExportRun::DawProjectRequest;
using tonvikExportRun::ExportProgress;
using tonvikExportRun::Format;
using tonvikExportRun::Result;

// Builds a clip of four one-beat notes on neighbouring keys and fills `analysis` with the same
// notes in ticks. A beat has 960 ticks, so the four notes cover 3840. The caller must put the
// analysis at the index in clipAnalyses that the clip has in clips.
tonvik::Clip notesClip (const std::string& track, double beat, int firstKey, tonvik::ClipAnalysis& analysis)
{
    tonvik::Clip clip;
    clip.trackDawId = track;
    clip.name = "Riff";
    clip.time = juce::String (beat).toStdString();
    clip.duration = "4";
    clip.timeUnit = "beats";
    tonvik::Content content;
    content.kind = tonvik::ContentKind::notes;
    std::vector<tonvik::UsedNote> used;
    for (int i = 0; i < 4; ++i)
    {
        tonvik::Note stored;
        stored.time = std::to_string (i);
        stored.duration = "1";
        stored.key = std::to_string (firstKey + i);
        content.notes.push_back (stored);
        used.push_back (usedNote (i * 960, 960, firstKey + i, "0.8"));
        // With a channel on each note the plain project gives no notice about missing channels;
        // the cases that want that notice take the channel away again.
        used.back().channel = 0;
    }
    clip.contents.push_back (content);
    analysis.noteCount = tonvik::Value<std::int64_t>::of (4, tonvik::Origin::computed);
    analysis.usedTicks = tonvik::Value<std::int64_t>::of (3840, tonvik::Origin::computed);
    analysis.usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::of (std::move (used), tonvik::Origin::computed);
    return clip;
}

/** Two tracks, eight notes in two clips, and one audio clip of a WAV outside the project. */
tonvik::Project smallProject (const juce::File& folder, const std::string& format = "tracker")
{
    // The file's content is no project of any format. The exports work from the stored project,
    // and the text is 21 bytes long, the sourceSize set below.
    const auto projectFile = folder.getChildFile ("Song.mod");
    folder.createDirectory();
    projectFile.replaceWithText ("stored in the library");
    // 48000 frames at 48000 Hz are one second, which at 120 BPM lasts two beats. That agrees with
    // the clip's duration of 2 beats and audio duration of 1 second below, so the clip plays
    // unstretched. The file lies beside the project's folder, not in it.
    const auto kick = wavFile (folder.getSiblingFile ("outside").getChildFile ("kick.wav"), 48000, 1, 48000,
                               [] (int i) { return (i % 50) / 100.0; });

    tonvik::Project p;
    p.path = projectFile.getFullPathName().toStdString();
    p.sourceFormat = format;
    p.sourceChecksum = std::string (64, 'a');
    p.sourceModified = 1700000000000;
    p.sourceSize = 21;
    p.tempo = "120";
    p.timeSigNum = "4";
    p.timeSigDen = "4";
    auto& keys = p.tracks.emplace_back();
    keys.dawId = "t1";
    keys.name = "Keys";
    auto& drums = p.tracks.emplace_back();
    drums.dawId = "t2";
    drums.name = "Drums";
    drums.contentType = "audio";

    // One analysis for each clip, in the order the clips are added: two with notes and, for the
    // audio clip, one whose list of notes is known and empty. A test that adds or moves a clip has
    // to keep both vectors in step.
    tonvik::ClipAnalysis a1, a2, a3;
    p.clips.push_back (notesClip ("t1", 0, 60, a1));
    p.clips.push_back (notesClip ("t1", 4, 64, a2));
    tonvik::Clip audio;
    audio.trackDawId = "t2";
    audio.name = "Loop";
    audio.time = "0";
    audio.duration = "2";
    audio.timeUnit = "beats";
    audio.contentTimeUnit = "seconds";
    tonvik::Content content;
    content.kind = tonvik::ContentKind::audio;
    content.audioPath = kick.getFullPathName().toStdString();
    content.audioExternal = "true";
    content.audioDuration = "1";
    audio.contents.push_back (content);
    p.clips.push_back (audio);
    a3.usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::of ({}, tonvik::Origin::computed);
    p.clipAnalyses = { a1, a2, a3 };
    return p;
}

/** Calls `change` on every as-used note of the project's clips. */
template <typename Change>
void eachUsedNote (tonvik::Project& project, Change change)
{
    // An analysis whose notes are not known is skipped. The stored notes in the clip's contents
    // stay as they are, so a change made here reaches only the as-used notes.
    for (auto& analysis : project.clipAnalyses)
        if (analysis.usedNotes.known)
            for (auto& note : analysis.usedNotes.value)
                change (note);
}

// Gives the lines without their carriage returns, so that a test can compare whole lines. It hides
// which line ending the file has; a test about line endings has to read the text itself.
juce::StringArray linesOf (const juce::File& file)
{
    return juce::StringArray::fromLines (file.loadFileAsString().replace ("\r\n", "\n"));
}

// Names of the direct children, files and folders alike, sorted without regard to case. The
// sorting makes two lists comparable, because a directory is read in no fixed order; an expected
// list of several names needs the same sort.
juce::StringArray childNames (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& child : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
        names.add (child.getFileName());
    names.sort (true);
    return names;
}

// Gives each test its own library and an empty target folder. Projects go in through `writer` with
// store(), and exportOne() reads them through `reader`, a second connection to the same file. A
// project therefore has to be committed before it can be exported.
class DawExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = freshDirectory ("daw-export");
        database = root.getChildFile ("data/tonvik.db");
        target = root.getChildFile ("target");
        target.createDirectory();
        // A failed open ends the set-up with a fatal failure, and the test body is then not run at
        // all, so the tests can use both connections without checking them.
        ASSERT_TRUE (writer.open (database, TonvikDatabase::Role::Writer)) << writer.lastError;
        ASSERT_TRUE (reader.open (database, TonvikDatabase::Role::Reader));
    }

    // Writes the project in one transaction and returns the id of its row. An error rolls the
    // whole project back and fails the test, but does not end it. Storing a project of the same
    // path again gives it a new id, so an id kept from an earlier call no longer finds it.
    std::int64_t store (const tonvik::Project& project)
    {
        EXPECT_TRUE (writer.execute ("BEGIN IMMEDIATE"));
        ProjectWriter::Result stored;
        const auto error = ProjectWriter::write (writer, project, stored);
        EXPECT_TRUE (writer.execute (error.isEmpty() ? "COMMIT" : "ROLLBACK"));
        EXPECT_EQ (error, "");
        return stored.projectId;
    }

    // Sets what an export cannot do without; samples, tempo source and instrument keep the
    // defaults of the request. The data folder is the one the database file lies in. Tests that
    // need other options change the returned copy.
    DawProjectRequest request (std::int64_t id, Format format, juce::String name = "Song")
    {
        DawProjectRequest r;
        r.projectId = id;
        r.name = std::move (name);
        r.targetFolder = target;
        r.dataFolder = database.getParentDirectory();
        r.format = format;
        return r;
    }

    // Runs an export to its end on the calling thread. The progress of an earlier call is dropped
    // first, so progressSeen holds the reports of the last export alone. Without a stop function
    // the export is told on each question to go on; an empty afterCopy is passed on as it is.
    Result exportOne (const DawProjectRequest& r, std::function<void()> afterCopy = {}, std::function<bool()> stop = {})
    {
        progressSeen.clear();
        return tonvikExportRun::exportDawProject (
            reader, r, stop ? stop : [] { return false; }, afterCopy,
            [this] (const ExportProgress& p) { progressSeen.push_back (p); });
    }

    juce::File root, database, target;
    TonvikDatabase writer, reader;
    // In the order reported, so the last entry shows the station the export ended at.
    std::vector<ExportProgress> progressSeen;
};
} // namespace

TEST_F (DawExport, EachFormatPublishesOneFolderWithProjectReportAndSamples)
{
    const auto id = store (smallProject (root.getChildFile ("music")));
    // `samples` tells whether a Samples folder stands beside the project file, and `sampleStation`
    // whether the copying of samples may report counts. A DAWproject and a Logic package have
    // neither, since their audio goes inside.
    struct Case
    {
        Format format;
        const char* display;
        const char* extension;
        bool samples;
        bool sampleStation;
    };
    const Case cases[] = {
        { Format::reaper, "REAPER project", ".rpp", true, true },
        { Format::abletonLiveSet, "Ableton Live Set", ".als", true, true },
        { Format::flStudio, "FL Studio project", ".flp", true, true },
        { Format::dawProject, "DAWproject", ".dawproject", false, false },
        { Format::logicPro, "Logic Pro project", ".logicx", false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.display);
        // An empty target for each format lets the checks below demand exactly one folder. The
        // last round's folder is left standing on purpose: the export after the loop needs it to
        // find its name taken.
        target.deleteRecursively();
        target.createDirectory();
        const auto result = exportOne (request (id, c.format));
        EXPECT_EQ (result.error, "");
        EXPECT_TRUE (result.finished);
        EXPECT_FALSE (result.stopped);
        EXPECT_EQ (result.projectName, "Song");

        const juce::String folderName = juce::String ("Song - ") + c.display;
        EXPECT_EQ (childNames (target), juce::StringArray (folderName)) << "one new folder and no partial one";
        const auto folder = target.getChildFile (folderName);
        juce::StringArray expected { folderName + c.extension, "Export report.txt" };
        if (c.samples)
            expected.add ("Samples");
        expected.sort (true);
        EXPECT_EQ (childNames (folder), expected);
        EXPECT_EQ (result.reportFile, folder.getChildFile ("Export report.txt").getFullPathName());

        const auto report = linesOf (folder.getChildFile ("Export report.txt"));
        EXPECT_TRUE (report.contains ("Options: samples copied: yes; tempo: from project (120 BPM); signature: 4/4; instrument choice: none"))
            << report.joinIntoString ("\n");
        // The list compares whole lines, so "Result: finished" is not met by the line that goes on
        // with "with gaps".
        EXPECT_TRUE (report.contains (result.withGaps ? "Result: finished, with gaps" : "Result: finished"));

        // A format with a sample station may report station 1 any number of times. The other two
        // have to report it exactly once with a total of 0, so that a progress display still
        // passes through it.
        int sampleReports = 0;
        for (const auto& p : progressSeen)
            if (p.station == 1)
            {
                ++sampleReports;
                EXPECT_TRUE (c.sampleStation || p.samplesTotal == 0);
            }
        EXPECT_TRUE (c.sampleStation || sampleReports == 1) << "station 1 once with no counts";
        EXPECT_EQ (progressSeen.back().station, 4);
        for (const auto& p : progressSeen)
            EXPECT_FALSE (c.format == Format::dawProject && p.station == 2) << "a DAWproject never renders stretched audio";

        if (c.format == Format::reaper)
        {
            // The project holds two clips of four notes and one audio clip, which gives 8 and 1;
            // writtenItems is their sum with the plugins that were included.
            EXPECT_EQ (result.notesWritten, 8);
            EXPECT_EQ (result.audioClipsWritten, 1);
            EXPECT_EQ (result.writtenItems, result.notesWritten + result.audioClipsWritten + result.pluginsIncluded);
            EXPECT_FALSE (result.withGaps) << report.joinIntoString ("\n");
            EXPECT_EQ (folder.getChildFile ("Samples/kick.wav").loadFileAsString(),
                       root.getChildFile ("outside/kick.wav").loadFileAsString())
                << "the copied sample equals its source";
            EXPECT_TRUE (folder.getChildFile ("Song - REAPER project.rpp").loadFileAsString().contains ("Samples/kick.wav"))
                << "the project refers to its copy by a relative path";
        }
    }

    // The Logic folder of the last round still stands, so this export takes the next free name
    // instead of writing into it or failing.
    const auto second = exportOne (request (id, Format::logicPro));
    EXPECT_EQ (second.error, "");
    EXPECT_TRUE (target.getChildFile ("Song - Logic Pro project(2)").isDirectory()) << "bracket numbering without a blank";
}

TEST_F (DawExport, EveryDeviceLeftOutCountsAsAPluginOmitted)
{
    TONVIK_REQUIRE_FIXTURES (reaper, "reaper-rpp");
    // Two VST2 plugins with their programs and a JS effect, REAPER's own kind of device: the
    // summary counts the device the list names.
    const juce::File source ((reaper / "perlence-vst.RPP").string());
    // The scan reads a real project file, and its result goes through the library like a project
    // built by hand. A fixture the scan cannot read ends the test here, before any count is
    // compared.
    auto read = ProjectScan::readAnyProjectFile (source, nullptr, nullptr, {});
    ASSERT_EQ (read.error, "") << read.diagnosis;
    const auto result = exportOne (request (store (read.project), Format::dawProject));
    ASSERT_EQ (result.error, "");
    // Two plugins written and one device left out account for the three devices of the file, so
    // none is counted twice and none is lost.
    EXPECT_EQ (result.pluginsIncluded, 2);
    EXPECT_EQ (result.pluginsOmitted, 1);

    const auto report = linesOf (juce::File (result.reportFile));
    EXPECT_TRUE (report.contains ("Plugins included: 2")) << report.joinIntoString ("\n");
    EXPECT_TRUE (report.contains ("Plugins omitted: 1")) << report.joinIntoString ("\n");
    // The first and the last place of the name being equal also holds when the name is missing, as
    // both are then -1. The check after it rules that out, and together they mean exactly once.
    EXPECT_EQ (report.joinIntoString ("\n").indexOf ("3BandEQ"), report.joinIntoString ("\n").lastIndexOf ("3BandEQ"))
        << "the JS effect is listed once, as left out";
    EXPECT_NE (report.joinIntoString ("\n").indexOf ("3BandEQ"), -1);
}

TEST_F (DawExport, LiveDevicesLeftOutCountAsPluginsOmittedInEveryTarget)
{
    TONVIK_REQUIRE_FIXTURES (ableton, "ableton-als");
    // Every device of this set is one of Live's own.
    auto read = ProjectScan::readAnyProjectFile (juce::File ((ableton / "dawtool-live8-patch-markers-auto.als").string()), nullptr,
                                                 nullptr, {});
    ASSERT_EQ (read.error, "") << read.diagnosis;
    // The expected count comes from what the scan found and not from a fixed number. At least one
    // device is required, because with none the comparisons below would hold without testing
    // anything.
    const auto devices = (int) read.project.devices.size();
    ASSERT_GT (devices, 0);
    const auto id = store (read.project);

    // Listed and counted alike in every target.
    for (const auto format : { Format::abletonLiveSet, Format::reaper, Format::dawProject, Format::logicPro, Format::flStudio })
    {
        SCOPED_TRACE ((int) format);
        const auto omitted = devices;
        const auto result = exportOne (request (id, format));
        ASSERT_EQ (result.error, "");
        EXPECT_EQ (result.pluginsOmitted, omitted);
        const auto report = linesOf (juce::File (result.reportFile));
        EXPECT_TRUE (report.contains ("Plugins omitted: " + juce::String (omitted))) << report.joinIntoString ("\n");
        EXPECT_TRUE (report.joinIntoString ("\n").contains ("Built-in device of the source DAW cannot be written"));
    }
}

TEST_F (DawExport, EveryCountInAReportEqualsItsList)
{
    // Notes without a channel give a notice each; a plugin without its settings and a device of
    // the source DAW are left out.
    auto project = smallProject (root.getChildFile ("music"));
    // This makes eight notices of one kind, four notes in each of the two clips, which the report
    // has to fold into a single line.
    eachUsedNote (project, [] (tonvik::UsedNote& note) { note.channel.reset(); });
    for (const auto* kind : { "vst3", "builtin" })
    {
        tonvik::ProjectDevice device;
        device.trackDawId = "t1";
        device.format = kind;
        device.name = std::string (kind) + " device";
        project.devices.push_back (device);
    }
    const auto id = store (project);

    for (const auto format : { Format::reaper, Format::dawProject, Format::abletonLiveSet, Format::logicPro, Format::flStudio })
    {
        SCOPED_TRACE ((int) format);
        target.deleteRecursively();
        target.createDirectory();
        const auto result = exportOne (request (id, format));
        ASSERT_EQ (result.error, "");
        const auto lines = linesOf (juce::File (result.reportFile));
        const auto report = lines.joinIntoString ("\n");
        // Returns the number after the label, or -1 when no line starts with it, so a missing line
        // cannot pass for a count of 0.
        const auto countAfter = [&] (const juce::String& label)
        {
            for (const auto& line : lines)
                if (line.startsWith (label))
                    return line.fromFirstOccurrenceOf (label, false, false).getIntValue();
            return -1;
        };
        // Gives the lines between a heading and the next blank line. For a heading that is not
        // there indexOf returns -1, the loop would start at 0 and its test i > 0 ends it at once,
        // so the section is empty.
        const auto section = [&] (const juce::String& heading)
        {
            juce::StringArray out;
            for (int i = lines.indexOf (heading) + 1; i > 0 && i < lines.size() && lines[i].isNotEmpty(); ++i)
                out.add (lines[i]);
            return out;
        };

        // Each reason's count is its lines below, each counted beat of a grouped line one item.
        int byReason = 0;
        // A line of this section is a count, two blanks and the reason. The reason is cut at the
        // first pair of blanks, since single blanks occur inside it.
        for (const auto& line : section ("Left out by reason"))
        {
            const auto count = line.trim().upToFirstOccurrenceOf (" ", false, false).getIntValue();
            const auto reason = line.trim().fromFirstOccurrenceOf ("  ", false, false);
            int listed = 0;
            // The reason stands between " | " and " @ ", or runs to the end of the line where no
            // place follows. A row that ends in ", beats 0, 4" stands for two items, one for each
            // number between commas, while any other row counts as one.
            for (const auto& item : section ("Left out, one line each"))
                if (item.fromFirstOccurrenceOf (" | ", false, false).upToFirstOccurrenceOf (" @ ", false, false) == reason)
                    listed += item.contains (", beats ") ? juce::StringArray::fromTokens (item.fromLastOccurrenceOf (", beats ", false, false), ",", "").size()
                                                        : 1;
            EXPECT_EQ (count, listed) << reason << "\n" << report;
            byReason += count;
        }
        // The headline count has to equal the sum over the reasons, so an item without a reason
        // would show here.
        EXPECT_EQ (countAfter ("Items omitted: "), byReason) << report;

        int deviceRows = 0;
        // The names of the two devices are known, so their rows can be told from the rows of clips
        // and tracks in the same list.
        for (const auto& item : section ("Left out, one line each"))
            deviceRows += item.startsWith ("vst3 device | ") || item.startsWith ("builtin device | ") ? 1 : 0;
        EXPECT_EQ (deviceRows, 2) << report;
        EXPECT_EQ (countAfter ("Plugins omitted: "), deviceRows) << report;

        // The notice of the eight notes without a channel stands once, with its count.
        const auto notices = section ("Notices");
        // Counting the lines that contain the text, and then looking for the exact line, separates
        // a notice that is repeated from one with the wrong count or place. Both clips are called
        // Riff, so the name stands once for all eight notes.
        const auto channel = std::count_if (notices.begin(), notices.end(),
                                            [] (const juce::String& n) { return n.contains ("MIDI channel was missing"); });
        EXPECT_EQ (channel, 1) << report;
        EXPECT_TRUE (notices.contains ("MIDI channel was missing; export uses channel 0 (8 times, in Riff)")) << report;
    }
}

TEST_F (DawExport, ANoticeOfAClipWithoutANameNamesItAsAClip)
{
    // Some editors write name="" on every clip: such a clip is one without a name.
    for (const std::optional<std::string>& name : { std::optional<std::string> {}, std::optional<std::string> (""),
                                                   std::optional<std::string> (" \t ") })
    {
        SCOPED_TRACE (name.has_value() ? "[" + *name + "]" : "no name");
        auto project = smallProject (root.getChildFile ("music"));
        // Only the first clip loses its name. Its four notes are reported under "Clip" and the
        // four of the second clip under "Riff", which makes the 8 times and the two places in one
        // line.
        project.clips.front().name = name;
        eachUsedNote (project, [] (tonvik::UsedNote& note) { note.channel.reset(); });
        const auto result = exportOne (request (store (project), Format::reaper));
        ASSERT_EQ (result.error, "");
        const auto lines = linesOf (juce::File (result.reportFile));
        EXPECT_TRUE (lines.contains ("MIDI channel was missing; export uses channel 0 (8 times, in Clip, Riff)"))
            << lines.joinIntoString ("\n");
    }
}

TEST_F (DawExport, CubaseProjectsCarryTheStatesTheirFilesHoldIntoTheExport)
{
    TONVIK_REQUIRE_FIXTURES (cubase, "cubase-cpr");
    // Their three instrument tracks hold no parts; with the effect channel they become tracks of the
    // export: their plugins go into the project with their settings, every other one is named as left out.
    for (const auto* name : { "Cubase 5 64-bit", "Cubase 7 64-bit", "Cubase 9.5", "Cubase 11", "Cubase 14" })
    {
        SCOPED_TRACE (name);
        const auto path = cubase / (std::string ("fgimian-Example Project (") + name + ").cpr");
        const auto bytes = readBytes (path);
        // The states are read straight from the bytes of the file and give the list the export is
        // measured by: each device in it has to turn up either in the written project or among
        // what was left out.
        const auto states = tonvik::readCubasePluginStates (bytes.data(), bytes.size());
        ASSERT_FALSE (states.empty());

        auto read = ProjectScan::readAnyProjectFile (juce::File (path.string()), nullptr, nullptr, {});
        ASSERT_EQ (read.error, "") << read.diagnosis;
        const auto result = exportOne (request (store (read.project), Format::reaper, name));
        ASSERT_EQ (result.error, "");

        const auto folder = juce::File (result.reportFile).getParentDirectory();
        const auto project = folder.findChildFiles (juce::File::findFiles, false, "*.rpp");
        ASSERT_EQ (project.size(), 1);
        const auto written = project[0].loadFileAsString();
        const auto report = juce::File (result.reportFile).loadFileAsString();
        const auto leftOut = report.fromFirstOccurrenceOf ("Left out, one line each", false, false);

        int included = 0;
        for (const auto& state : states)
        {
            const auto device = juce::String (state.deviceName);
            // The written project marks an effect with "VST3: " and an instrument with "VST3i: ".
            // The quotation mark after the name keeps one device from matching another whose name
            // merely begins the same way.
            if (written.contains ("\"VST3: " + device + "\"") || written.contains ("\"VST3i: " + device + "\""))
            {
                ++included;
                EXPECT_EQ (state.format, "vst3") << device;
                EXPECT_FALSE (state.stateBytes.empty()) << device;
                continue;
            }
            // The line break before the name makes it match at the start of a row only, not inside
            // the reason or place of another device.
            EXPECT_TRUE (leftOut.contains ("\n" + device + " | ")) << device << " is neither written nor named\n" << report;
        }
        // Without a fixed number the loop would also hold if each device were listed as left out
        // and none written.
        EXPECT_EQ (included, 3) << written.substring (0, 2000);
        EXPECT_EQ (result.pluginsIncluded, included);

        // The reverb's own settings document travels inside the written chunk.
        juce::MemoryOutputStream chunk;
        // The block starts on the line after the plugin's own and ends at the first ">". That
        // character is not part of the Base64 alphabet, so it cannot cut the data short.
        const auto fxBlock = written.fromFirstOccurrenceOf ("\"VST3: ArtsAcousticReverb\"", false, false)
                                 .fromFirstOccurrenceOf ("\n", false, false)
                                 .upToFirstOccurrenceOf (">", false, false);
        juce::StringArray lines;
        lines.addLines (fxBlock);
        // The lines are decoded one by one because each may end with its own padding, and a
        // decoder given the joined text could stop there. The decoded parts are appended to one
        // stream, so a text running over a line break is found whole.
        for (const auto& line : lines)
            if (line.trim().isNotEmpty())
            {
                ASSERT_TRUE (juce::Base64::convertFromBase64 (chunk, line.trim())) << line;
            }
        // The chunk is binary, so the string takes its length from the stream and not from the
        // first zero byte.
        const std::string decoded (static_cast<const char*> (chunk.getData()), chunk.getDataSize());
        EXPECT_NE (decoded.find ("<ArtsAcousticDocument"), std::string::npos);
    }
}

// Exports five kinds of project with each of the three tempo sources. The result is one of three:
// the tempo is taken as stored, a tempo is assumed and the report says so, or the export is
// refused with an error and leaves no folder.
TEST_F (DawExport, TempoDependsOnTheProjectAndTheTempoSource)
{
    // The order carries meaning. The values index `ids`, and the two comparisons with
    // automatedKnown in the code below rely on the automated kinds standing last.
    enum Project
    {
        plain,
        noTempo,
        automatedKnown,
        automatedKnownNoTempo,
        automatedUnknown
    };
    // These texts also serve as marks. The checks compare c.note with them by address and not by
    // content, so the table has to use these variables; an equal literal written into a row need
    // not match.
    const char* kept = "";
    const char* assumed120 = "120 BPM was used because the project has no tempo";
    const char* dropped = "The starting tempo was used after tempo changes were left out";
    const char* unsafe = "The arrangement could not be exported safely";
    const char* unknown = "Tempo changes are not known. Choose the starting tempo to export a partial arrangement.";
    // `source` 0 follows the project's tempo changes, 1 takes the starting tempo and leaves the
    // changes out, and 2 does so only where the changes cannot be used. An empty note means that
    // no tempo was assumed.
    struct Case
    {
        Project project;
        int source;
        const char* note;
        const char* error;
    };
    // An automated project without a starting tempo shows the difference best: source 0 refuses it
    // although its changes are stored, while sources 1 and 2 export it with the changes left out.
    const Case cases[] = {
        { plain, 0, kept, "" },           { plain, 1, kept, "" },           { plain, 2, kept, "" },
        { noTempo, 0, assumed120, "" },   { noTempo, 1, assumed120, "" },   { noTempo, 2, assumed120, "" },
        { automatedKnown, 0, kept, "" },  { automatedKnown, 1, dropped, "" }, { automatedKnown, 2, kept, "" },
        { automatedKnownNoTempo, 0, kept, unsafe }, { automatedKnownNoTempo, 1, dropped, "" },
        { automatedKnownNoTempo, 2, dropped, "" },
        { automatedUnknown, 0, kept, unknown }, { automatedUnknown, 1, dropped, "" }, { automatedUnknown, 2, dropped, "" },
    };
    std::int64_t ids[5];
    for (int k = 0; k < 5; ++k)
    {
        // Each kind lies in its own folder. With one common path a later project would take the
        // place of the earlier one in the library, and the ids collected here would no longer be
        // valid.
        auto p = smallProject (root.getChildFile ("music" + juce::String (k)), "dawproject");
        if (k == noTempo || k == automatedKnownNoTempo)
            p.tempo.reset();
        if (k >= automatedKnown)
        {
            p.tempoAutomated = true;
            // The known kinds get a course that jumps from 120 to 90 BPM at beat 8 and is marked
            // as read. The unknown kind is flagged as automated but holds no changes, which is
            // what the error text is about.
            if (k != automatedUnknown)
            {
                p.tempoCourseRead = true;
                tonvik::TempoChange first, second;
                first.time = "0";
                first.kind = "tempo";
                first.tempo = "120";
                first.form = "jump";
                first.origin = "dawproject";
                second = first;
                second.time = "8";
                second.tempo = "90";
                p.tempoChanges = { first, second };
            }
        }
        ids[k] = store (p);
    }

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("project " + std::to_string (c.project) + ", source " + std::to_string (c.source));
        target.deleteRecursively();
        target.createDirectory();
        auto r = request (ids[c.project], Format::reaper);
        r.copySamples = false;
        r.tempoSource = c.source;
        const auto result = exportOne (r);
        EXPECT_EQ (result.error, c.error);
        EXPECT_TRUE (result.finished);
        // A refused export still counts as finished, and the target stays empty. There is no
        // report to look into, so the round ends here.
        if (*c.error != 0)
        {
            EXPECT_EQ (childNames (target), juce::StringArray()) << "a failed export leaves nothing";
            continue;
        }
        const auto report = linesOf (juce::File (result.reportFile)).joinIntoString ("\n");
        const bool isAssumed = *c.note != 0;
        // An assumed tempo shows in the options line as well as in a notice, whichever of the two
        // reasons it has. Both have to be missing when the stored tempo was used.
        EXPECT_EQ (report.contains ("; tempo assumed: yes"), isAssumed);
        EXPECT_EQ (report.contains (assumed120), c.note == assumed120);
        EXPECT_EQ (report.contains (dropped), c.note == dropped);
        EXPECT_TRUE (result.withGaps || ! isAssumed);
        // The audio is left out only where known or suspected tempo changes were dropped. A
        // project that simply has no tempo gets 120 BPM and keeps its audio clip, as the count of
        // 1 below shows.
        EXPECT_EQ (report.contains ("Audio that depends on the assumed tempo was left out"), c.note == dropped);
        if (c.note == dropped)
        {
            EXPECT_EQ (result.audioClipsWritten, 0);
        }
        else if (c.project != automatedKnown)
        {
            EXPECT_EQ (result.audioClipsWritten, 1);
        }
    }
}

TEST_F (DawExport, MissingOrBrokenSignaturesBecomeFourFourAndLiveHalvesLargeDenominators)
{
    struct Case
    {
        std::optional<std::string> numerator, denominator;
        bool automated;
        Format format;
        const char* options;
        const char* note;
    };
    const char* assumed = "4/4 was used because the project has no time signature";
    // One unusable half makes the whole signature fall back: 3.5/4 and 3 without a denominator
    // both become 4/4, not 3/4. For Live both numbers are halved, so 6/32 becomes 3/16 and the
    // length of the bar stays the same.
    const Case cases[] = {
        { "0", "4", false, Format::reaper, "signature: 4/4", assumed },
        { "3.5", "4", false, Format::reaper, "signature: 4/4", assumed },
        { "3", std::nullopt, false, Format::reaper, "signature: 4/4", assumed },
        { "3", "4", false, Format::reaper, "signature: 3/4", "" },
        { "6", "32", false, Format::abletonLiveSet, "signature: 3/16",
          "The time signature 6/32 was written as 3/16 because Live has no denominators above 16" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.options);
        target.deleteRecursively();
        target.createDirectory();
        auto p = smallProject (root.getChildFile ("music"));
        p.timeSigNum = c.numerator;
        p.timeSigDen = c.denominator;
        auto r = request (store (p), c.format);
        const auto result = exportOne (r);
        ASSERT_EQ (result.error, "");
        const auto report = linesOf (juce::File (result.reportFile)).joinIntoString ("\n");
        EXPECT_TRUE (report.contains (c.options)) << report;
        if (*c.note != 0)
        {
            EXPECT_TRUE (report.contains (c.note)) << report;
        }
        else
        {
            // A signature that was usable must not bring the notice of an assumed one.
            EXPECT_FALSE (report.contains (assumed));
        }
    }
}

TEST_F (DawExport, NamesAreMadeSafeAndAFolderTakenDuringTheExportFailsIt)
{
    const auto id = store (smallProject (root.getChildFile ("music")));
    // The four names give "CON_", because CON is a reserved device name on Windows, then "Project"
    // for the empty one, "___x" with one underscore for each of the two dots and the slash, and
    // "_Song".
    EXPECT_EQ (exportOne (request (id, Format::reaper, "CON")).error, "");
    EXPECT_EQ (exportOne (request (id, Format::reaper, "")).error, "");
    // A leading dot would hide the folder in a file manager.
    EXPECT_EQ (exportOne (request (id, Format::reaper, "../x")).error, "");
    EXPECT_EQ (exportOne (request (id, Format::reaper, ".Song")).error, "");
    juce::StringArray expected { "CON_ - REAPER project", "Project - REAPER project", "___x - REAPER project", "_Song - REAPER project" };
    expected.sort (true);
    EXPECT_EQ (childNames (target), expected);

    target.deleteRecursively();
    target.createDirectory();
    const auto taken = target.getChildFile ("Song - REAPER project");
    // The hook runs after the samples were copied, when the export has already chosen its name but
    // not published it. Creating the file makes its parent folder too, so the name is taken at
    // that moment.
    const auto result = exportOne (request (id, Format::reaper), [&]
    {
        taken.getChildFile ("theirs.txt").create();
    });
    // A name that was taken before the start gets a number, but one taken during the export ends
    // it with an error. The folder of the other side must be neither replaced nor filled.
    EXPECT_EQ (result.error, "The export folder name was taken during the export");
    EXPECT_EQ (result.reportFile, "");
    EXPECT_EQ (childNames (target), juce::StringArray ("Song - REAPER project")) << "the temporary folder is gone";
    EXPECT_EQ (childNames (taken), juce::StringArray ("theirs.txt")) << "the other folder is left as it was";
}

TEST_F (DawExport, AREAPERFileThatCannotBeWrittenFailsTheExportAsIfNothingFollowedIt)
{
    // The REAPER text goes to disk while the report is written; a failed write must still end
    // the export as a failed writer did: no rows of unlisted devices, no stop, nothing published.
    auto project = smallProject (root.getChildFile ("music"));
    tonvik::ProjectDevice device;
    device.trackDawId = "t1";
    device.format = "vst3";
    device.name = "Comp";
    project.devices.push_back (device);
    const auto id = store (project);

    // A first, undisturbed export gives the counts the failing one is compared with. Its folder is
    // removed afterwards, so that the second export works under the same name.
    const auto written = exportOne (request (id, Format::reaper));
    ASSERT_EQ (written.error, "");
    target.deleteRecursively();
    target.createDirectory();

    // From station 3 on the stop function answers yes. The failed write and a wish to stop are
    // then present together, and the result has to report the failure and not the stop.
    bool writerReached = false;
    const auto result = tonvikExportRun::exportDawProject (
        reader, request (id, Format::reaper), [&] { return writerReached; }, {},
        [&] (const ExportProgress& p)
        {
            // The obstacle may not be placed before station 3, the point where this test needs the
            // export to be. The folder it goes into is the one named for this process, which the
            // export fills until it publishes.
            if (p.station != 3)
                return;
            writerReached = true;
            // A folder in the way of the text's temporary file.
            target.getChildFile (tonvikExportRun::partialFolderName()).getChildFile ("Song - REAPER project.rpp.tmp/in the way").create();
        });
    EXPECT_EQ (result.error, "Song - REAPER project.rpp could not be written");
    EXPECT_FALSE (result.stopped);
    EXPECT_EQ (result.reportFile, "");
    // The undisturbed export counts the device Comp, which has no settings, as left out. The
    // failed one stops before that row counts, so both totals are lower by exactly one.
    EXPECT_EQ (result.omittedItems, written.omittedItems - 1) << "the device's row is taken back";
    EXPECT_EQ (result.pluginsOmitted, written.pluginsOmitted - 1);
    EXPECT_EQ (childNames (target), juce::StringArray()) << "no temporary folder and no report remain";
}

TEST_F (DawExport, EveryReportCountEqualsItsList)
{
    // A track that plays nothing and a muted clip: each writer leaves something out, and the
    // report's "Items omitted" is what its reasons add up to, the notes of a left-out clip
    // standing there as their clip.
    auto project = smallProject (root.getChildFile ("music"));
    auto& pad = project.tracks.emplace_back();
    pad.dawId = "t3";
    pad.name = "Pad";
    // This is the second notes clip, at beat 4. Its track still has the first clip to play, so the
    // track Pad is the only one without any content.
    project.clips[1].enable = "false";
    const auto id = store (project);

    struct Case
    {
        Format format;
        std::vector<std::pair<int, juce::String>> reasons;
    };
    // A reason is listed with the count it must have. An empty list asks for no particular reason,
    // but the sum is still compared for that format.
    const Case cases[] = {
        { Format::flStudio, { { 1, "FL Studio export: tracks without notes were left out" } } },
        { Format::logicPro, { { 1, "Logic export: tracks without notes were left out" }, { 1, "Logic export: notes of a muted clip were not written" } } },
        { Format::reaper, {} },
        { Format::dawProject, {} },
        { Format::abletonLiveSet, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (tonvikExportRun::formatDisplayName (c.format));
        const auto result = exportOne (request (id, c.format));
        ASSERT_EQ (result.error, "");
        const auto lines = linesOf (juce::File (result.reportFile));
        // If the line is missing, indexOf gives -1 and the array returns an empty string for it,
        // which the next check catches.
        const auto omitted = lines[lines.indexOf ("Items omitted: " + juce::String (result.omittedItems))];
        ASSERT_TRUE (omitted.isNotEmpty()) << lines.joinIntoString ("\n");

        std::vector<std::pair<int, juce::String>> reasons;
        int sum = 0;
        for (auto i = lines.indexOf ("Left out by reason") + 1; i > 0 && i < lines.size() && lines[i].isNotEmpty(); ++i)
        {
            const auto line = lines[i].trim();
            // Two blanks separate the count from the reason, as the blanks inside a reason are
            // single. The same cut gives both halves.
            const auto count = line.upToFirstOccurrenceOf ("  ", false, false).getIntValue();
            reasons.emplace_back (count, line.fromFirstOccurrenceOf ("  ", false, false));
            sum += count;
        }
        EXPECT_EQ (sum, result.omittedItems) << lines.joinIntoString ("\n");
        for (const auto& reason : c.reasons)
            EXPECT_NE (std::find (reasons.begin(), reasons.end(), reason), reasons.end()) << reason.second << "\n" << lines.joinIntoString ("\n");
    }
}

TEST_F (DawExport, AFullDiskFailsEveryTargetNamingTheFileAndLeavesNothing)
{
    // The disk fills at every size from nothing up to what the whole export needs: each export
    // then fails, names the file the disk could not take, and leaves the target as it was.
    const auto id = store (smallProject (root.getChildFile ("music")));
    // The second value is the start of the name the error has to give. The Logic entry ends in a
    // slash because its project is a folder, so any file inside the package will do.
    const std::pair<Format, const char*> targets[] = { { Format::reaper, "Song - REAPER project.rpp" },
                                                       { Format::abletonLiveSet, "Song - Ableton Live Set.als" },
                                                       { Format::flStudio, "Song - FL Studio project.flp" },
                                                       { Format::dawProject, "Song - DAWproject.dawproject" },
                                                       { Format::logicPro, "Song - Logic Pro project.logicx/" } };
    for (const auto& [format, projectFile] : targets)
    {
        SCOPED_TRACE (projectFile);
        juce::StringArray named;
        bool published = false;
        // The sizes run 0, 997, 2991, 6979 and on, each twice the one before plus 997, and stay
        // below 67,108,864 bytes. The loop ends at the first size the export fits into, so the
        // refused sizes are spread over its whole need.
        for (std::int64_t space = 0; space < (std::int64_t) 1 << 26 && ! published; space = space * 2 + 997)
        {
            // Without copied samples the project file is among the first the disk refuses.
            auto r = request (id, format);
            r.copySamples = false;
            Result result;
            {
                // The pretended disk lasts as long as this object. The block ends it right after
                // the export, and the result is declared outside so that it can be looked at
                // afterwards.
                const ExportFile::DiskSpaceForTest disk (space);
                result = exportOne (r);
            }
            EXPECT_TRUE (result.finished);
            published = result.error.isEmpty();
            if (published)
                break;
            // What stands before the suffix is the file's name. The names are collected over all
            // sizes, because a small disk may refuse another file than a larger one does.
            const juce::String suffix (" could not be written: the disk is full");
            ASSERT_TRUE (result.error.endsWith (suffix)) << space << " bytes: " << result.error;
            named.addIfNotAlreadyThere (result.error.dropLastCharacters (suffix.length()));
            EXPECT_EQ (result.reportFile, "");
            EXPECT_EQ (result.writtenItems, 0) << space << " bytes: nothing written is left";
            // The largest of the three counts being at most 0 checks them all in one line: after a
            // failure the result may not claim notes, clips or plugins that no longer exist on the
            // disk.
            EXPECT_LE (std::max ({ result.notesWritten, result.audioClipsWritten, result.pluginsIncluded }), 0) << space << " bytes";
            EXPECT_EQ (childNames (target), juce::StringArray()) << space << " bytes: nothing is left";
        }
        // Without this check the loop could run out of sizes and the test would pass although no
        // export ever succeeded.
        EXPECT_TRUE (published) << "the export fits once the disk is large enough";
        EXPECT_TRUE (std::any_of (named.begin(), named.end(), [&] (const juce::String& file) { return file.startsWith (projectFile); }))
            << named.joinIntoString (", ");
        target.deleteRecursively();
        target.createDirectory();
    }

    // A sample copied first fills the disk first.
    Result result;
    {
        // 1000 bytes cannot hold a WAV of 48000 frames. With samples copied, the sample is written
        // before the project file and is therefore the one named in the error.
        const ExportFile::DiskSpaceForTest disk (1000);
        result = exportOne (request (id, Format::reaper));
    }
    EXPECT_EQ (result.error, "Samples/kick.wav could not be written: the disk is full");
    EXPECT_EQ (childNames (target), juce::StringArray());
}

TEST_F (DawExport, NoTitleLeavesTheTargetAndLongTitlesAreShortened)
{
    // A leading "~" is a home folder to the path functions: such a title once wrote beside the
    // program. Titles of 195 characters and more once made every export fail.
    const auto id = store (smallProject (root.getChildFile ("music")));
    // Both folders are listed before the exports and again at the end. A title that was taken as a
    // path would leave something new in one of them.
    const auto outsideBefore = childNames (juce::File::getCurrentWorkingDirectory());
    const auto homeBefore = childNames (juce::File::getSpecialLocation (juce::File::userHomeDirectory));
    const juce::String longTitle = juce::String::repeatedString ("n", 240);
    struct Case
    {
        juce::String title;
        juce::String folder;
    };
    // The "~" becomes an underscore, and so does the slash, which gives "__x" for "~/x". A title
    // of nothing but dots falls back to "Project". The long title is plain ASCII, so its limit in
    // bytes is also its number of letters.
    const Case cases[] = {
        { "~x", "_x - REAPER project" },
        { "~", "_ - REAPER project" },
        { "~/x", "__x - REAPER project" },
        { "..", "Project - REAPER project" },
        { longTitle, juce::String::repeatedString ("n", (int) tonvik::maximumSafeFileNameBytes) + " - REAPER project" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title.substring (0, 20));
        target.deleteRecursively();
        target.createDirectory();
        const auto result = exportOne (request (id, Format::reaper, c.title));
        EXPECT_EQ (result.error, "");
        EXPECT_EQ (childNames (target), juce::StringArray (c.folder));
        // The project file repeats the folder's name and adds its extension, so a shortened title
        // has to leave room for both endings and not just for the folder's.
        EXPECT_TRUE (target.getChildFile (c.folder).getChildFile (c.folder + ".rpp").existsAsFile());
    }

    // The other formats add endings of different lengths, so the long title is tried with each of
    // them. Here it is enough that one folder appears and no error is given.
    for (const auto format : { Format::abletonLiveSet, Format::flStudio, Format::dawProject, Format::logicPro })
    {
        target.deleteRecursively();
        target.createDirectory();
        const auto result = exportOne (request (id, format, longTitle));
        EXPECT_EQ (result.error, "") << (int) format;
        EXPECT_EQ (childNames (target).size(), 1) << (int) format;
    }
    EXPECT_EQ (childNames (juce::File::getCurrentWorkingDirectory()), outsideBefore);
    EXPECT_EQ (childNames (juce::File::getSpecialLocation (juce::File::userHomeDirectory)), homeBefore);
}

TEST_F (DawExport, TheRunStopsDuringSampleCopyingAndReportsAProjectItCannotRead)
{
    const auto id = store (smallProject (root.getChildFile ("music")));
    {
        // The run gets the path of the database and not the reader, and does its work on a thread
        // of its own. It sits in a block so that it is destroyed before the next run is made.
        tonvikExportRun::Run run (database, id, "Song", target, database.getParentDirectory(), Format::reaper, true, false, {});
        EXPECT_EQ (run.elapsedMilliseconds(), 0u) << "not started yet";
        juce::String threadName;
        // The hook is called on the run's thread, as the thread name proves, and asks for the stop
        // from there. The samples are copied by then, so there is something in the temporary
        // folder to be removed.
        run.setAfterSampleCopyForTest ([&]
        {
            threadName = juce::Thread::getCurrentThread()->getThreadName();
            run.stop();
        });
        run.start();
        // The result may be read once the thread has ended; the limit of a minute turns a hanging
        // export into a failed test.
        ASSERT_TRUE (run.waitForThreadToExit (60000));
        const auto result = run.result();
        EXPECT_EQ (threadName, "DAW export");
        EXPECT_TRUE (result.finished);
        // A stop asked for by the user is not an error: the text stays empty, no report is named,
        // and the progress still ends at station 4.
        EXPECT_TRUE (result.stopped);
        EXPECT_EQ (result.error, "");
        EXPECT_EQ (result.reportFile, "");
        EXPECT_EQ (childNames (target), juce::StringArray()) << "no temporary folder and no report remain";
        EXPECT_EQ (run.progress().station, 4);
    }

    // The capture has to exist before the run starts, or the line it waits for could be written
    // without it.
    tonvik::test::LogCapture log;
    tonvikExportRun::Run missing (database, id + 1000, "Gone", target, database.getParentDirectory(), Format::reaper, true, false, {});
    missing.start();
    ASSERT_TRUE (missing.waitForThreadToExit (60000));
    const auto result = missing.result();
    // The user reads this text, while the loader's own words go to the log, as the last check
    // shows. The project's name is taken from the request, since no row exists to give one.
    EXPECT_EQ (result.error, "Project no longer in library");
    EXPECT_TRUE (result.finished);
    EXPECT_EQ (result.projectName, "Gone");
    EXPECT_TRUE (log.contains ("Export | project data could not be read | Projekt nicht gefunden")) << log.lines().joinIntoString ("\n");
}

TEST_F (DawExport, TheFolderAKilledExportLeftGoesWithTheNextExport)
{
    const auto id = store (smallProject (root.getChildFile ("music")));
    // The folder's name ends in the number of a process. This one has ended, which is what tells a
    // leftover from the folder of an export still at work.
    const int killed = tonvik::test::endedProcess();
    const auto leftover = target.getChildFile ("Tonvik Export.partial." + juce::String (killed));
    ASSERT_TRUE (leftover.createDirectory());

    EXPECT_EQ (exportOne (request (id, Format::reaper)).error, "");
    EXPECT_EQ (childNames (target), juce::StringArray ("Song - REAPER project"));
}

TEST_F (DawExport, DamagedProjectDataNamesTheLibraryAndWhatToDo)
{
    const auto id = store (smallProject (root.getChildFile ("music")));
    // The checkpoint moves all pages from the write-ahead log into the database file. Otherwise a
    // newer copy of the page could still lie in the log and hide the noise written below.
    ASSERT_TRUE (writer.walCheckpoint ("TRUNCATE"));
    TonvikDatabase::Statement rootPage (reader, "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema WHERE name = 'clips'");
    ASSERT_EQ (sqlite3_step (rootPage.stmt), SQLITE_ROW);
    const auto page = sqlite3_column_int64 (rootPage.stmt, 0);
    const auto pageSize = sqlite3_column_int64 (rootPage.stmt, 1);
    {
        // The clips' first page turned to noise; the file still opens as a library.
        juce::FileOutputStream out (database);
        // SQLite counts its pages from 1, so page 5 of a file with 4096 bytes to a page starts at
        // 4 * 4096 = 16384. The stream opens the existing file without emptying it, and the
        // position has to be set because it would otherwise write at the end.
        ASSERT_TRUE (out.openedOk() && out.setPosition ((page - 1) * pageSize));
        juce::MemoryBlock noise ((size_t) pageSize, true);
        // A fixed seed gives the same noise in each run, so a failure here can be repeated.
        juce::Random (5).fillBitsRandomly (noise.getData(), noise.getSize());
        ASSERT_TRUE (out.write (noise.getData(), noise.getSize()));
    }
    // A new connection reads the page from the file. The one used above may still hold pages in
    // its cache from before the damage.
    TonvikDatabase damaged;
    ASSERT_TRUE (damaged.open (database, TonvikDatabase::Role::Reader)) << damaged.lastError;

    tonvik::test::LogCapture log;
    const auto result = tonvikExportRun::exportDawProject (damaged, request (id, Format::reaper), [] { return false; }, {}, {});
    // Opening the library succeeds, and the damage shows only when the clips are read. The user
    // then gets the same text as for a library that cannot be opened because it is damaged.
    EXPECT_EQ (result.error, libraryOpenText (TonvikDatabase::OpenFailure::damaged, database));
    EXPECT_TRUE (log.contains ("Export | project data could not be read | ")) << "the loader's words stay in the log";
    EXPECT_EQ (childNames (target), juce::StringArray());
}

TEST_F (DawExport, ARunStoppedAndDestroyedEndsWithinASecond)
{
    const auto id = store (smallProject (root.getChildFile ("music")));
    const auto started = std::chrono::steady_clock::now();
    {
        // The block ends right after stop(), so the run is destroyed while its thread may still be
        // at work. The time is taken after the block and includes whatever the destructor waits
        // for.
        tonvikExportRun::Run run (database, id, "Song", target, database.getParentDirectory(), Format::dawProject, true, false, {});
        run.start();
        run.stop();
    }
    EXPECT_LT (std::chrono::steady_clock::now() - started, std::chrono::seconds (1));
    // The temporary folder of this process must be gone as well, whether the run had already made
    // it or was stopped before that.
    EXPECT_FALSE (target.getChildFile (tonvikExportRun::partialFolderName()).exists());
}

namespace
{
/** The row and the uid it has in the library; no uid for a row that is not there. */
tonvikExportRun::BatchProject batchProject (TonvikDatabase& library, std::int64_t id, const juce::String& name)
{
    juce::String uid;
    // The uid is looked up at once, so a row made before a project is stored again keeps the old
    // id together with the uid that still finds it.
    TonvikDatabase::Statement lookup (library, "SELECT uid FROM projects WHERE id = ?1");
    sqlite3_bind_int64 (lookup.stmt, 1, id);
    if (sqlite3_step (lookup.stmt) == SQLITE_ROW)
        uid = juce::String::fromUTF8 (reinterpret_cast<const char*> (sqlite3_column_text (lookup.stmt, 0)));
    // The path is invented and no file lies there. It serves to be shown in the batch report,
    // where the tests expect it word for word.
    return { id, uid, name, "/music/" + name + ".xrns" };
}

// Runs a batch of REAPER exports with copied samples to its end and returns its last progress. The
// hooks are set before the start because the batch calls them on its own thread, and the progress
// is taken after that thread has ended.
BatchProgress runBatch (const juce::File& database, std::vector<tonvikExportRun::BatchProject> projects, const juce::File& target,
                        std::function<std::int64_t()> freeBytes = {}, std::function<void (BatchRun&)> afterCopy = {})
{
    BatchRun batch (database, std::move (projects), target, database.getParentDirectory(), Format::reaper, true, {});
    // Unless a test says otherwise the drive pretends to have 2^40 bytes free, so that the real
    // free space of the machine does not decide how a batch ends.
    batch.setFreeBytesForTest (freeBytes ? freeBytes : [] { return (std::int64_t) 1 << 40; });
    // The hook gets the batch itself, so a test can stop it or look at its progress from inside an
    // export.
    if (afterCopy)
        batch.setAfterSampleCopyForTest ([&batch, afterCopy] { afterCopy (batch); });
    batch.start();
    EXPECT_TRUE (batch.waitForThreadToExit (120000));
    auto progress = batch.progress();
    EXPECT_TRUE (progress.finished);
    return progress;
}

// The statuses stand in the order the projects were given, which differs from the order in the
// batch report.
std::vector<BatchStatus> statuses (const BatchProgress& progress)
{
    std::vector<BatchStatus> all;
    for (const auto& row : progress.rows)
        all.push_back (row.status);
    return all;
}
} // namespace

TEST_F (DawExport, ABatchGoesIntoOneDatedFolderWithAReportFailuresFirst)
{
    const auto id = store (smallProject (root.getChildFile ("music")));
    int asked = 0;
    // The free space is asked for before each project. The first two answers are plenty and the
    // third is 0, so One is exported, Two fails for want of a row, and Three is not begun.
    const auto progress = runBatch (database, { batchProject (reader, id, "One"), batchProject (reader, id + 1000, "Two"), batchProject (reader, id, "Three") },
                                    target, [&] { return ++asked < 3 ? (std::int64_t) 1 << 40 : 0; });
    const auto dated = "Tonvik Export " + juce::Time::getCurrentTime().formatted ("%Y-%m-%d");
    EXPECT_EQ (progress.folder, target.getChildFile (dated).getFullPathName());
    EXPECT_EQ (statuses (progress), (std::vector { BatchStatus::Complete, BatchStatus::Failed, BatchStatus::NotReached }));
    // The value 2 stands for the full drive; a stop by the user gives 1. One project was
    // published, so the batch itself has no error although it ended early.
    EXPECT_EQ (progress.stopReason, 2);
    EXPECT_EQ (progress.error, "");
    // The path is relative to the batch's folder, with which it can be joined once that has its
    // final name.
    EXPECT_EQ (progress.rows[0].reportPath, "One - REAPER project/Export report.txt");
    EXPECT_EQ (progress.rows[1].reason, "Project no longer in library");
    ASSERT_TRUE (juce::File (progress.reportFile).existsAsFile());

    const auto raw = juce::File (progress.reportFile).loadFileAsString();
    // The raw text is needed for this check, because linesOf takes the carriage returns away.
    EXPECT_TRUE (raw.contains ("\r\n"));
    const auto lines = linesOf (juce::File (progress.reportFile));
    EXPECT_EQ (lines[0], "Tonvik export report, several projects");
    EXPECT_EQ (lines[1], "Format: REAPER project");
    EXPECT_TRUE (lines.contains ("Stopped: yes, the target drive is almost full"));
    EXPECT_TRUE (lines.contains ("Complete: 1, with gaps: 0, failed: 1, not reached: 1"));
    // The rows after the heading are sorted by status, failed before complete before not reached.
    // Two therefore stands above One, although One was exported first. A value that is missing is
    // written as "-".
    const int table = lines.indexOf ("Status | Project | Original path | Reason | Project report");
    ASSERT_GE (table, 0);
    EXPECT_EQ (lines[table + 1], "failed | Two | /music/Two.xrns | Project no longer in library | -");
    EXPECT_EQ (lines[table + 2], "complete | One | /music/One.xrns | - | One - REAPER project/Export report.txt");
    EXPECT_EQ (lines[table + 3], "not reached | Three | /music/Three.xrns | - | -");

    // The date alone would give the same folder name, so the second batch of a day gets a number
    // like a single export does.
    const auto again = runBatch (database, { batchProject (reader, id, "One") }, target);
    EXPECT_EQ (again.folder, target.getChildFile (dated + "(2)").getFullPathName()) << "a second batch of the day";
}

// Until its report is written a batch lies under the unpublished name of its process, which a
// kill leaves behind for the next export to remove; nothing stands under the dated name before.
TEST_F (DawExport, ABatchIsUnpublishedUntilItsReportIsWritten)
{
    const auto id = store (smallProject (root.getChildFile ("music")));
    // A leftover with a project folder inside, as a batch that was killed halfway would leave it.
    // The number in its name belongs to a process that has ended.
    const auto killed = target.getChildFile ("Tonvik Export.partial." + juce::String (tonvik::test::endedProcess()));
    ASSERT_TRUE (killed.getChildFile ("Song - REAPER project/Song - REAPER project.rpp").create());
    juce::StringArray seen;
    juce::String folderWhileRunning;
    const auto progress = runBatch (database, { batchProject (reader, id, "One"), batchProject (reader, id, "Two") }, target, {},
                                    [&] (BatchRun& batch)
                                    {
                                        // The hook runs within each of the two exports, after its
                                        // samples were copied. Both looks at the target have to
                                        // show the same single folder, which is why the names are
                                        // made unique before they are compared.
                                        seen.addArray (childNames (target));
                                        folderWhileRunning = batch.progress().folder;
                                    });

    const auto unpublished = target.getChildFile (tonvikExportRun::partialFolderName());
    seen.removeDuplicates (false);
    EXPECT_EQ (seen, juce::StringArray (unpublished.getFileName())) << "the killed batch's folder went before this one began";
    EXPECT_EQ (folderWhileRunning, unpublished.getFullPathName());

    const auto dated = target.getChildFile ("Tonvik Export " + juce::Time::getCurrentTime().formatted ("%Y-%m-%d"));
    EXPECT_EQ (childNames (target), juce::StringArray (dated.getFileName()));
    EXPECT_EQ (progress.folder, dated.getFullPathName());
    // The paths in the final progress have to point below the dated folder, not below the one the
    // files were written in. The same holds for the folder named inside the report, which is
    // written before the renaming.
    EXPECT_EQ (progress.reportFile, dated.getChildFile ("Export report.txt").getFullPathName());
    EXPECT_EQ (progress.rows[1].reportPath, "Two - REAPER project/Export report.txt");
    EXPECT_TRUE (dated.getChildFile (progress.rows[1].reportPath).existsAsFile());
    EXPECT_TRUE (linesOf (juce::File (progress.reportFile)).contains ("Target folder: " + dated.getFullPathName()))
        << "the report names the folder it was published in";
}

TEST_F (DawExport, ABatchFindsEachProjectByItsUidWhenItsTurnComes)
{
    const auto project = smallProject (root.getChildFile ("music"));
    // This row is made before the project is stored a second time, so it holds the old id. The uid
    // in it is the part that stays valid.
    const auto before = batchProject (reader, store (project), "One");
    const auto gone = batchProject (reader, store (smallProject (root.getChildFile ("other"))), "Gone");
    // Read again by a scan meanwhile: a new row under the same uid; the other one removed.
    const auto again = store (project);
    ASSERT_NE (again, before.projectId);
    // The other project is removed by its id after its row was made, so neither its id nor its uid
    // leads anywhere when the batch gets to it.
    ASSERT_TRUE (writer.execute ("DELETE FROM projects WHERE id = " + juce::String (gone.projectId)));

    const auto progress = runBatch (database, { before, gone }, target);
    EXPECT_EQ (statuses (progress), (std::vector { BatchStatus::Complete, BatchStatus::Failed }));
    // A row with a uid has it added to the reason. The rows of other tests with an id that never
    // existed carry no uid and get the text alone.
    EXPECT_EQ (progress.rows[1].reason, "Project no longer in library: " + gone.uid);
}

TEST_F (DawExport, ABatchThatPublishesNothingLeavesNoFolder)
{
    const auto id = store (smallProject (root.getChildFile ("music")));

    // 2147483647 bytes are one short of 2 GiB and already count as almost full. The batch stops
    // before its first project, so both rows are not reached and no folder is made.
    const auto full = runBatch (database, { batchProject (reader, id, "One"), batchProject (reader, id, "Two") }, target,
                                [] { return (std::int64_t) 2147483647; });
    EXPECT_EQ (full.stopReason, 2);
    EXPECT_EQ (full.error, "The target drive is almost full") << "the batch says why it made nothing";
    EXPECT_EQ (statuses (full), (std::vector { BatchStatus::NotReached, BatchStatus::NotReached }));
    EXPECT_EQ (full.reportFile, "");
    EXPECT_EQ (full.folder, "");
    EXPECT_EQ (childNames (target), juce::StringArray());

    // Here both projects are tried and fail. A batch without a single published project takes its
    // error from them, and its folder with the report is not published either.
    const auto failing = runBatch (database, { batchProject (reader, id + 1000, "One"), batchProject (reader, id + 2000, "Two") }, target);
    EXPECT_EQ (failing.error, "Project no longer in library");
    EXPECT_EQ (failing.folder, "");
    EXPECT_EQ (childNames (target), juce::StringArray());

    // The target has to exist: the batch does not create it, but names the missing folder and
    // leaves the project unreached.
    const auto nowhere = runBatch (database, { batchProject (reader, id, "One") }, root.getChildFile ("no such folder"));
    EXPECT_EQ (nowhere.error, "The export folder could not be created in " + root.getChildFile ("no such folder").getFullPathName()
                                  + ": the folder does not exist");
    EXPECT_EQ (statuses (nowhere), std::vector { BatchStatus::NotReached });
}

TEST_F (DawExport, AnExportWhoseFolderCannotBeMadeSaysWhereAndWhy)
{
    const auto id = store (smallProject (root.getChildFile ("music")));
    // The target path is now a file, so no folder can be made below it. The cause is worded alike
    // for a single export and a batch, and only the start of the sentence differs.
    target.deleteRecursively();
    target.replaceWithText ("a file where the target folder goes");
    const auto why = target.getFullPathName() + ": a file stands where the folder belongs";

    EXPECT_EQ (exportOne (request (id, Format::reaper)).error, "The temporary folder could not be created in " + why);
    EXPECT_EQ (runBatch (database, { batchProject (reader, id, "One") }, target).error, "The export folder could not be created in " + why);
    EXPECT_EQ (target.loadFileAsString(), "a file where the target folder goes");
}

TEST_F (DawExport, AStopInTheThirdProjectKeepsTheFirstTwo)
{
    const auto id = store (smallProject (root.getChildFile ("music")));
    int copies = 0;
    juce::String threadName;
    const auto progress = runBatch (database,
                                    { batchProject (reader, id, "One"), batchProject (reader, id, "Two"), batchProject (reader, id, "Three"),
                                      batchProject (reader, id, "Four") },
                                    target, {}, [&] (BatchRun& batch)
                                    {
                                        threadName = juce::Thread::getCurrentThread()->getThreadName();
                                        // The hook is called once for each export, so the third
                                        // call falls into the project Three, with its samples
                                        // already copied.
                                        if (++copies == 3)
                                            batch.stop();
                                    });
    EXPECT_EQ (threadName, "DAW batch export");
    // A project interrupted by the stop counts as not reached and not as failed, and its half-made
    // folder is removed. The two before it stay published together with a report.
    EXPECT_EQ (statuses (progress), (std::vector { BatchStatus::Complete, BatchStatus::Complete, BatchStatus::NotReached,
                                                   BatchStatus::NotReached }));
    EXPECT_EQ (progress.stopReason, 1);
    EXPECT_TRUE (linesOf (juce::File (progress.reportFile)).contains ("Stopped: yes, by the user"));
    EXPECT_FALSE (juce::File (progress.folder).getChildFile ("Three - REAPER project").exists());
}

TEST (DawBatchReport, ValuesStayOnOneLineAndBarsAreKept)
{
    BatchProgress progress;
    tonvikExportRun::BatchRow row;
    // Each line-break character becomes one blank, so the pair here leaves two and the single one
    // in the reason leaves one. The bar in the path stays, although bars also separate the
    // columns.
    row.name = "Two\r\nlines";
    row.sourcePath = "/a | b/Song.rpp";
    row.reason = "bad\nthing";
    row.status = BatchStatus::Failed;
    progress.rows = { row };
    const auto text = tonvikExportRun::buildDawBatchReport (Format::dawProject, progress, {}, juce::Time (2026, 0, 2, 3, 4));
    const auto lines = juce::StringArray::fromLines (text);
    EXPECT_TRUE (lines.contains ("Format: DAWproject"));
    EXPECT_TRUE (lines.contains ("Date: 2026-01-02 03:04"));
    EXPECT_TRUE (lines.contains ("Target folder: unknown"));
    EXPECT_TRUE (lines.contains ("Stopped: no"));
    // The text ends with a line break, which makes the last element of the list an empty string.
    // The row is therefore the last but one.
    EXPECT_EQ (lines[lines.size() - 2], "failed | Two  lines | /a | b/Song.rpp | bad thing | -");
}

TEST_F (DawExport, PublishedProjectsReadBackWithTheStoredNotesClipsAndTracks)
{
    const auto id = store (smallProject (root.getChildFile ("music")));
    // Live adds two return tracks and the master to the tracks of the project, and the reader
    // reports them too. Logic and FL Studio are not part of this table.
    const std::pair<Format, juce::StringArray> cases[] = {
        { Format::reaper, { "Keys", "Drums" } },
        { Format::dawProject, { "Keys", "Drums" } },
        { Format::abletonLiveSet, { "Keys", "Drums", "A-Return", "B-Return", "Master" } },
    };
    for (const auto& [format, tracks] : cases)
    {
        SCOPED_TRACE ((int) format);
        const auto result = exportOne (request (id, format));
        ASSERT_EQ (result.error, "");
        const auto folder = juce::File (result.reportFile).getParentDirectory();
        const auto projectFile = folder.getChildFile (folder.getFileName() + tonvikExportRun::formatExtension (format));

        juce::ChildProcess child;
        // The file is read by a separate program that gets nothing but the path. What it finds has
        // to come from the published files, not from anything the export still holds in memory.
        ASSERT_TRUE (child.start (juce::StringArray { TONVIK_INSPECT, projectFile.getFullPathName() }, juce::ChildProcess::wantStdOut));
        // The output is read before waiting for the end: a program whose pipe is full would stop
        // and never finish.
        const auto output = child.readAllProcessOutput();
        child.waitForProcessToFinish (60000);
        const auto read = juce::JSON::parse (output);
        // A field that is not in the answer reads as a void value, so this demands that no error
        // was reported. The counts below also fail if the answer was empty.
        EXPECT_EQ (read["error"], juce::var()) << output;
        EXPECT_EQ ((int) read["notes"], 8) << output;
        EXPECT_EQ ((int) read["audioClips"], 1) << output;
        EXPECT_EQ ((int) read["missingSamples"], 0) << "every sample path resolves from the published folder";
        juce::StringArray names;
        if (const auto* list = read["trackNames"].getArray())
            for (const auto& name : *list)
                names.add (name.toString());
        EXPECT_EQ (names, tracks) << output;
    }
}

namespace
{
// Returns what the separate program read from the published project file. The value is void if the
// program cannot be started, and its "error" field is then void too, so callers have to check a
// count or a list as well.
juce::var inspectExport (const Result& result, Format format)
{
    const auto folder = juce::File (result.reportFile).getParentDirectory();
    const auto projectFile = folder.getChildFile (folder.getFileName() + tonvikExportRun::formatExtension (format));
    juce::ChildProcess child;
    if (! child.start (juce::StringArray { TONVIK_INSPECT, projectFile.getFullPathName() }, juce::ChildProcess::wantStdOut))
        return {};
    const auto output = child.readAllProcessOutput();
    child.waitForProcessToFinish (60000);
    return juce::JSON::parse (output);
}

/** "beat=tempo" where the tempo read back changes, in file order. A format that holds a jump as
    two points at one beat (the old tempo, then the new) gives the same curve as one point. */
juce::StringArray tempoPointsOf (const juce::var& read)
{
    // Points that change nothing are dropped, and of two at one beat the later wins. The list
    // 0=120, 8=120, 8=90 gives 0=120 and 8=90: the second entry repeats the tempo and is skipped,
    // the third differs and is added.
    std::vector<std::pair<double, double>> points;
    if (const auto* list = read["tempoChanges"].getArray())
        for (const auto& change : *list)
        {
            // The list also carries changes of other kinds, which must not end up among the tempo
            // points.
            if (change["kind"].toString() != "tempo")
                continue;
            const double beat = change["time"].toString().getDoubleValue(), tempo = change["tempo"].toString().getDoubleValue();
            if (! points.empty() && points.back().first == beat)
                points.back().second = tempo;
            else if (points.empty() || points.back().second != tempo)
                points.emplace_back (beat, tempo);
        }
    juce::StringArray texts;
    for (const auto& [beat, tempo] : points)
        texts.add (juce::String (beat) + "=" + juce::String (tempo));
    return texts;
}

/** "beat=tempo" of the points of an FL Studio tempo clip: each point holds the beats from the
    one before and its tempo as a fraction of 60 to 180 BPM. */
juce::StringArray flTempoClipPoints (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    const auto* data = static_cast<const std::uint8_t*> (block.getData());
    const auto split = tonvikExport::splitFlEvents (std::vector<std::uint8_t> (data, data + block.getSize()));
    juce::StringArray points;
    for (const auto& event : split.events)
        if (event.id == 234 && event.payload.size() >= 21)
        {
            const auto& p = event.payload;
            // The number of points is a little-endian 32-bit value at bytes 17 to 20, and the
            // points follow from byte 21 on. That is why a payload of fewer than 21 bytes is
            // passed over.
            const auto count = (std::uint32_t) p[17] | (std::uint32_t) p[18] << 8 | (std::uint32_t) p[19] << 16
                               | (std::uint32_t) p[20] << 24;
            double beat = 0;
            // Besides the stated number the length of the payload limits the loop. A point has 24
            // bytes, so two of them need 21 + 48 = 69 bytes; a point that is cut off is not read.
            for (std::uint32_t k = 0; k < count && 21 + 24 * (k + 1) <= p.size(); ++k)
            {
                double delta = 0, value = 0;
                // The two values are copied out because their place in the payload is not aligned
                // for a double. The first is the distance in beats, the second, 8 bytes on, the
                // tempo.
                std::memcpy (&delta, p.data() + 21 + 24 * k, 8);
                std::memcpy (&value, p.data() + 29 + 24 * k, 8);
                beat += delta;
                // A value of 0.25 gives 60 + 0.25 * 120 = 90 BPM. 140 BPM is stored as two thirds,
                // which a double holds only nearly, so the result is rounded to three decimals
                // before it becomes text.
                points.add (juce::String (beat) + "=" + juce::String (std::round ((60 + value * 120) * 1000) / 1000));
            }
        }
    return points;
}

// Adds a course that jumps from 120 to 90 BPM at beat 8 and to 140 at beat 16. The project is
// taken by value, so the caller's own stays as it was. `courseMarked` says whether the course is
// stored as completely read.
tonvik::Project withTempoChanges (tonvik::Project p, bool courseMarked = true)
{
    p.tempoAutomated = true;
    p.tempoCourseRead = courseMarked;
    for (const auto& [time, tempo] : { std::pair { "0", "120" }, { "8", "90" }, { "16", "140" } })
    {
        tonvik::TempoChange change;
        change.time = time;
        change.kind = "tempo";
        change.tempo = tempo;
        change.form = "jump";
        change.origin = "dawproject";
        p.tempoChanges.push_back (change);
    }
    return p;
}
} // namespace

TEST_F (DawExport, TempoChangesExportedFromTheProjectReadBackInEveryTarget)
{
    // The library marks the course of the formats whose readers say it is whole; a GarageBand
    // song's stored changes are its course without a mark.
    const std::pair<const char*, bool> sources[] = { { "dawproject", true }, { "garageband", false } };
    const juce::StringArray expected { "0=120", "8=90", "16=140" };
    for (const auto& [sourceFormat, marked] : sources)
    {
        SCOPED_TRACE (sourceFormat);
        const auto id = store (withTempoChanges (smallProject (root.getChildFile (sourceFormat), sourceFormat), marked));
        // FL Studio is missing here because its tempo is checked in another way after the loop:
        // the points are taken from the bytes of its tempo clip.
        for (const auto format : { Format::reaper, Format::dawProject, Format::abletonLiveSet, Format::logicPro })
        {
            SCOPED_TRACE ((int) format);
            const auto result = exportOne (request (id, format));
            ASSERT_EQ (result.error, "");
            const auto read = inspectExport (result, format);
            EXPECT_EQ (read["error"], juce::var());
            EXPECT_EQ (tempoPointsOf (read), expected) << juce::JSON::toString (read["tempoChanges"]);
            EXPECT_EQ ((int) read["notes"], 8);
            EXPECT_EQ ((int) read["audioClips"], 1) << "audio placed by beats keeps its place under the tempo changes";
            EXPECT_EQ (result.audioClipsWritten, 1);
        }

        const auto result = exportOne (request (id, Format::flStudio));
        ASSERT_EQ (result.error, "");
        const auto folder = juce::File (result.reportFile).getParentDirectory();
        EXPECT_EQ (flTempoClipPoints (folder.getChildFile (folder.getFileName() + ".flp")), expected);
        target.deleteRecursively();
        target.createDirectory();
    }

    // A song marked as automated whose changes were not stored still asks for the start tempo.
    auto unknown = withTempoChanges (smallProject (root.getChildFile ("unknown"), "garageband"), false);
    unknown.tempoChanges.clear();
    EXPECT_EQ (exportOne (request (store (unknown), Format::reaper)).error,
               "Tempo changes are not known. Choose the starting tempo to export a partial arrangement.");
}

TEST_F (DawExport, AREAPERTempoEnvelopeOfManyRampsIsWrittenByteForByteAsBefore)
{
    // A Live set whose tempo ramps through 300 points: REAPER gets each ramp as 32 steps. The
    // envelope's hash is that of the writer that asked the whole tempo map for every point, so
    // reading the map faster changes not a byte.
    std::string events = "<FloatEvent Id=\"0\" Time=\"-63072000\" Value=\"120\"/>";
    // The points lie two beats apart, from 0 to 598. Their tempos jump about between 80 and 180:
    // 80, 117, 154, then 90, because 3 * 37 = 111 leaves 10. Neighbouring points differ, so no
    // ramp is flat.
    for (int i = 0; i < 300; ++i)
        events += "<FloatEvent Id=\"" + std::to_string (i + 1) + "\" Time=\"" + std::to_string (i * 2) + "\" Value=\""
                  + std::to_string (80 + (i * 37) % 101) + "\"/>";
    const auto text = R"(<?xml version="1.0" encoding="UTF-8"?><Ableton MajorVersion="5" MinorVersion="11.0_433" )"
                      R"(Creator="Ableton Live 11.3.2"><LiveSet><Tracks><MidiTrack Id="1"><Name><EffectiveName Value="Keys"/>)"
                      R"(</Name><TrackGroupId Value="-1"/></MidiTrack></Tracks><MasterTrack><AutomationEnvelopes><Envelopes>)"
                      R"(<AutomationEnvelope><EnvelopeTarget><PointeeId Value="8"/></EnvelopeTarget><Automation><Events>)"
                      + events
                      + R"(</Events></Automation></AutomationEnvelope></Envelopes></AutomationEnvelopes><DeviceChain><Mixer>)"
                        R"(<Tempo><Manual Value="120"/><AutomationTarget Id="8"/></Tempo><TimeSignature><Manual Value="201"/>)"
                        R"(</TimeSignature></Mixer></DeviceChain></MasterTrack></LiveSet></Ableton>)";
    const auto set = root.getChildFile ("music/Ramps.als");
    set.getParentDirectory().createDirectory();
    {
        // The block ends the two streams before the file is read. The packed one is destroyed
        // first and writes out its rest while the file below it is still open.
        juce::FileOutputStream out (set);
        juce::GZIPCompressorOutputStream packed (out, 6, juce::GZIPCompressorOutputStream::windowBitsGZIP);
        packed.write (text.data(), text.size());
    }
    auto read = ProjectScan::readAnyProjectFile (set, nullptr, nullptr, {});
    ASSERT_EQ (read.error, "") << read.diagnosis;
    const auto result = exportOne (request (store (read.project), Format::reaper, "Ramps"));
    ASSERT_EQ (result.error, "");
    const auto folder = juce::File (result.reportFile).getParentDirectory();

    std::string envelope;
    bool inside = false;
    for (const auto& line : linesOf (folder.getChildFile ("Ramps - REAPER project.rpp")))
    {
        // The envelope starts at its own opening line and ends at the first closing line with the
        // same indent. Lines before and after it do not go into the hash, so other parts of the
        // project file may change.
        inside = inside || line == "  <TEMPOENVEX";
        if (! inside)
            continue;
        envelope += line.toStdString() + "\n";
        if (line == "  >")
            break;
    }
    // 300 points make 299 ramps, and 32 steps each give 9568 lines; the opening and closing lines
    // are counted as well. The number is compared before the hash because it tells a missing step
    // from a changed value.
    EXPECT_EQ (std::count (envelope.begin(), envelope.end(), '\n'), 9572);
    // The lines are joined with plain line feeds above, so the hash does not depend on the line
    // endings in the file.
    EXPECT_EQ (tonvik::sha256Hex (envelope.data(), envelope.size()), "bdc27b5067eea4916ff444503b706d646ce6e40243ffa6b972a2d9b8cac6e4d5");
}

TEST_F (DawExport, LogicExportsOfRealProjectsStateTheirTempoAndTracks)
{
    TONVIK_REQUIRE_FIXTURES (fixtures, "");
    std::vector<juce::File> sources;
    for (const auto* folder : { "logic-bundles", "ableton-als", "reaper-rpp", "dawproject" })
        for (const auto& entry : std::filesystem::directory_iterator (fixtures / folder))
            if (entry.path().filename() != "SOURCES.md")
                sources.emplace_back (entry.path().string());
    // A directory is read in no fixed order. Sorting keeps the numbered names of the exports the
    // same from run to run.
    std::sort (sources.begin(), sources.end());

    int exported = 0;
    for (const auto& source : sources)
    {
        SCOPED_TRACE (source.getFileName());
        auto read = ProjectScan::readAnyProjectFile (source, nullptr, nullptr, {});
        // Files the scan cannot read are passed over, as this test is about exports. The minimum
        // of 20 at the end keeps it from passing when nearly all were skipped.
        if (! read.error.empty())
            continue;
        auto r = request (store (read.project), Format::logicPro, "Song " + juce::String (exported));
        // With this choice a project whose tempo changes are not known is exported at its starting
        // tempo instead of being refused.
        r.tempoSource = tonvikExportRun::startingTempoIfUnknown;
        const auto result = exportOne (r);
        ASSERT_EQ (result.error, "");
        ++exported;

        const auto folder = juce::File (result.reportFile).getParentDirectory();
        const auto package = folder.getChildFile (folder.getFileName() + ".logicx");
        juce::MemoryBlock bytes;
        ASSERT_TRUE (package.getChildFile ("Alternatives/000/MetaData.plist").loadFileAsData (bytes));
        const auto meta = tonvik::readBinaryPlist (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
        ASSERT_EQ (meta.error, "");
        const auto* tempo = meta.root->find ("BeatsPerMinute");
        const auto* tracks = meta.root->find ("NumberOfTracks");
        ASSERT_TRUE (tempo != nullptr && tracks != nullptr);

        // The stored tempo is text. If it is missing, not a finite number or not above 0, the
        // package has to state 120.
        const auto stated = read.project.tempo ? tonvik::readFiniteDouble (*read.project.tempo) : std::nullopt;
        EXPECT_EQ (tempo->real, stated && *stated > 0 ? *stated : 120.0);
        const auto* songKey = meta.root->find ("SongKey");
        const auto* gender = meta.root->find ("SongGenderKey");
        ASSERT_TRUE (songKey != nullptr && gender != nullptr);
        const auto& declared = read.project.declaredKey;
        // A declared key that can be read as a key name has to come through unchanged, and
        // anything else becomes C major. The package keeps the key in two fields, which are joined
        // with a blank for the comparison, as in "C" and "major".
        const auto key = declared.known && tonvik::parseKeyName (declared.value) ? declared.value : std::string ("C major");
        EXPECT_EQ (songKey->bytes + " " + gender->bytes, key);
        const auto back = inspectExport (result, Format::logicPro);
        ASSERT_NE (back["trackNames"].getArray(), nullptr) << juce::JSON::toString (back);
        // The number stated in the package has to be that of the tracks a reader finds in it,
        // including any the writer adds to those of the project.
        EXPECT_EQ (tracks->integer, back["trackNames"].size()) << juce::JSON::toString (back["trackNames"]);
    }
    EXPECT_GE (exported, 20);
}

TEST_F (DawExport, StoredNotesWithoutAVelocityExportWithTheDefaultOne)
{
    auto p = smallProject (root.getChildFile ("music"));
    // The notes stored in the clips have no velocity from the start, so after this step none is
    // left anywhere for the writers to fall back on.
    eachUsedNote (p, [] (tonvik::UsedNote& used) { used.vel.reset(); });
    const auto id = store (p);
    for (const auto format : { Format::reaper, Format::dawProject, Format::abletonLiveSet, Format::flStudio })
    {
        SCOPED_TRACE ((int) format);
        const auto result = exportOne (request (id, format));
        ASSERT_EQ (result.error, "");
        EXPECT_EQ (result.notesWritten, 8);
        // For FL Studio the count of the writer is the only check; the file is not read back in
        // this case.
        if (format != Format::flStudio)
        {
            EXPECT_EQ ((int) inspectExport (result, format)["notes"], 8);
        }
    }
}

TEST_F (DawExport, PublishedFoldersHoldNoStagingLeftovers)
{
    // A DAWproject source whose loop lies inside the archive: the export unpacks it first.
    auto p = smallProject (root.getChildFile ("music"), "dawproject");
    const auto archive = archiveWithSample (root.getChildFile ("music/Song.dawproject"), "audio/loop.wav");
    // The project's path now names the archive, and the audio path is that of the entry inside it.
    // The flag for an external file has to go, as the sample no longer lies outside.
    p.path = archive.getFullPathName().toStdString();
    auto& content = p.clips.back().contents.front();
    content.audioPath = "audio/loop.wav";
    content.audioExternal.reset();
    const auto id = store (p);

    // Lists files and folders at all depths, unlike childNames, so a leftover in a subfolder is
    // seen as well.
    const auto filesBelow = [] (const juce::File& folder)
    {
        juce::StringArray names;
        for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, true))
            names.add (file.getRelativePathFrom (folder));
        names.sort (true);
        return names;
    };

    const auto embedded = exportOne (request (id, Format::dawProject));
    ASSERT_EQ (embedded.error, "");
    const auto dawFolder = juce::File (embedded.reportFile).getParentDirectory();
    EXPECT_EQ (filesBelow (dawFolder), (juce::StringArray { "Export report.txt", "Song - DAWproject.dawproject" }))
        << "the archive holds the sample; no second copy beside it";
    EXPECT_EQ (embedded.audioClipsWritten, 1);

    const auto reaper = exportOne (request (id, Format::reaper));
    ASSERT_EQ (reaper.error, "");
    const auto reaperFolder = juce::File (reaper.reportFile).getParentDirectory();
    const auto files = filesBelow (reaperFolder);
    // No "*.quelle" file may remain at any depth, and the sample has to be there exactly once. A
    // leftover or a second copy would still let the project play, so only a look at the files
    // finds it.
    EXPECT_EQ (reaperFolder.findChildFiles (juce::File::findFiles, true, "*.quelle").size(), 0) << files.joinIntoString (", ");
    EXPECT_EQ (reaperFolder.findChildFiles (juce::File::findFiles, true, "loop.wav").size(), 1) << files.joinIntoString (", ");
    EXPECT_EQ (reaper.audioClipsWritten, 1);
}

TEST_F (DawExport, StretchedAudioUnpackedFromTheSourceLeavesNoEmptyFolder)
{
    // The archived loop plays longer than it lasts: the export unpacks it, renders it stretched
    // and drops the unpacked file, which only the stretched section used.
    auto p = smallProject (root.getChildFile ("music"), "dawproject");
    const auto archive = archiveWithSample (root.getChildFile ("music/Song.dawproject"), "audio/loop.wav");
    p.path = archive.getFullPathName().toStdString();
    // Three beats at 120 BPM last 1.5 seconds. The two warp points below lay beat 0 on second 0
    // and beat 3 on second 1, so one second of audio has to fill one and a half.
    p.clips.back().duration = "3";
    p.clips.back().contentTimeUnit.reset();
    auto& content = p.clips.back().contents.front();
    content.audioPath = "audio/loop.wav";
    content.audioExternal.reset();
    content.warps = { { "0", "0" }, { "3", "1" } };
    content.warpTimeUnit = "beats";
    content.warpContentTimeUnit = "seconds";
    const auto id = store (p);

    for (const auto format : { Format::reaper, Format::abletonLiveSet, Format::flStudio })
        for (const bool copySamples : { true, false })
        {
            // The target is not emptied between the two sample choices. The second folder of a
            // format gets a number, and the result's report path leads to the right one.
            SCOPED_TRACE (juce::String ((int) format) + (copySamples ? " copied" : " not copied"));
            auto r = request (id, format);
            r.copySamples = copySamples;
            const auto result = exportOne (r);
            ASSERT_EQ (result.error, "");
            const auto folder = juce::File (result.reportFile).getParentDirectory();
            // The rendered file is needed even when samples are not copied, because no source file
            // holds the stretched sound.
            EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, true, "loop stretched.wav").size(), 1);
            for (const auto& below : folder.findChildFiles (juce::File::findDirectories, true))
                if (below.getFileExtension() != ".logicx")
                {
                    // A folder made for the unpacked sample must go together with it, so each
                    // folder below the export has to contain something.
                    EXPECT_FALSE (below.findChildFiles (juce::File::findFilesAndDirectories, false).isEmpty())
                        << "empty folder " << below.getRelativePathFrom (folder);
                }
        }
}

// A Pro Tools stereo clip kept in two mono files plays its left file in every target, and the
// report says so; an export that carries its samples carries the right file too.
TEST_F (DawExport, BothFilesOfAStereoClipKeptInTwoMonoFilesTravelWithTheSamples)
{
    const auto session = root.getChildFile ("session");
    // Take is one file with two channels, the two Split files have one channel each. 4410 frames
    // at 44100 Hz are a tenth of a second.
    for (const auto* name : { "Take.wav", "Split.L.wav", "Split.R.wav" })
        wavFile (session.getChildFile ("Audio Files").getChildFile (name), 44100, name[0] == 'T' ? 2 : 1, 4410,
                 [] (int i) { return (i % 40) / 80.0; });
    tonvik::test::protools::StereoSession shape;
    shape.bpm = 120.0;
    const auto bytes = tonvik::test::protools::stereoSession (shape);
    ASSERT_TRUE (session.getChildFile ("Song.ptx").replaceWithData (bytes.data(), bytes.size()));
    const SampleChoiceTable noChoices;
    const auto read = ProjectScan::readAnyProjectFile (session.getChildFile ("Song.ptx"), nullptr, &noChoices, {});
    ASSERT_EQ (read.error, "");
    const auto id = store (read.project);
    const auto right = session.getChildFile ("Audio Files/Split.R.wav");

    struct Case
    {
        Format format;
        const char* display;
        /** Where a carried copy of the right file lies in the published folder; empty for a
            DAWproject, whose archive holds it. */
        const char* carried;
    };
    const Case cases[] = {
        { Format::reaper, "REAPER project", "Samples/Split.R.wav" },
        { Format::abletonLiveSet, "Ableton Live Set", "Samples/Split.R.wav" },
        { Format::flStudio, "FL Studio project", "Samples/Split.R.wav" },
        { Format::dawProject, "DAWproject", "" },
        { Format::logicPro, "Logic Pro project", "Song - Logic Pro project.logicx/Media/Audio Files/Split.R.wav" },
    };
    for (const auto copySamples : { true, false })
        for (const auto& c : cases)
        {
            // A Logic package plays only audio it holds, so without copies there is no audio clip
            // to check. ALogicExportFollowsTheSampleChoice covers that combination.
            if (! copySamples && c.format == Format::logicPro)
                continue;
            SCOPED_TRACE (juce::String (c.display) + (copySamples ? ", samples copied" : ", samples referred to"));
            target.deleteRecursively();
            target.createDirectory();
            auto r = request (id, c.format);
            r.copySamples = copySamples;
            const auto result = exportOne (r);
            ASSERT_EQ (result.error, "");
            // The pair counts as one clip. The right file travels along but is not played, which
            // is why the report has to say so even when all clips were written.
            EXPECT_EQ (result.audioClipsWritten, 2) << "Take, and Split of its left file";
            const auto folder = target.getChildFile (juce::String ("Song - ") + c.display);
            const auto report = linesOf (folder.getChildFile ("Export report.txt"));
            EXPECT_TRUE (report.contains ("Split: stereo clip kept in two mono files; the exported clip plays its left file alone"))
                << report.joinIntoString ("\n");
            if (*c.carried != 0)
            {
                const auto copy = folder.getChildFile (c.carried);
                // The right file lies in the export exactly when samples are copied. When they are
                // referred to, a copy of it would be a file no one asked for.
                EXPECT_EQ (copy.existsAsFile(), copySamples);
                if (copySamples)
                {
                    EXPECT_TRUE (copy.hasIdenticalContentTo (right));
                }
                continue;
            }
            juce::ZipFile archive (folder.getChildFile ("Song - DAWproject.dawproject"));
            int audioEntries = 0;
            for (int i = 0; i < archive.getNumEntries(); ++i)
                audioEntries += archive.getEntry (i)->filename.startsWith ("audio/") ? 1 : 0;
            // Without copies the archive must hold no audio entry at all; with them the right file
            // is there although no clip refers to it.
            EXPECT_EQ (audioEntries, copySamples ? 3 : 0) << "Take, both split files";
        }
}

// A stereo clip kept in two mono files whose left file is missing, or shorter than the region,
// holds only its right file: it is left out with the reason a clip without a sample gets, in
// every target, and its right file is carried nowhere.
TEST_F (DawExport, AStereoClipWhoseLeftFileCannotPlayIsCountedAsLeftOutAndItsRightFileStaysBehind)
{
    tonvik::test::protools::StereoSession shape;
    shape.bpm = 120.0;
    const auto bytes = tonvik::test::protools::stereoSession (shape);
    const auto right = [] (const juce::File& file) { return file.getFileName() == "Split.R.wav"; };

    struct Left
    {
        const char* name;
        /** Frames of the left file; 0 for none. */
        int frames;
    };
    // 2205 frames are half of the 4410 the other files have, so the region runs past the end of
    // the left file. Such a file is as useless for the clip as none.
    const Left lefts[] = { { "left file missing", 0 }, { "left file shorter than the region", 2205 } };
    const std::pair<Format, const char*> formats[] = { { Format::reaper, "REAPER project" },
                                                       { Format::abletonLiveSet, "Ableton Live Set" },
                                                       { Format::flStudio, "FL Studio project" },
                                                       { Format::dawProject, "DAWproject" },
                                                       { Format::logicPro, "Logic Pro project" } };
    for (const auto& left : lefts)
    {
        // Each case gets its own session folder, so the left file of one case cannot be found by
        // the other.
        const auto session = root.getChildFile (juce::String ("session ") + juce::String (left.frames));
        const auto audio = session.getChildFile ("Audio Files");
        for (const auto* name : { "Take.wav", "Split.L.wav", "Split.R.wav" })
        {
            const bool isLeft = juce::String (name) == "Split.L.wav";
            if (! isLeft || left.frames > 0)
                wavFile (audio.getChildFile (name), 44100, name[0] == 'T' ? 2 : 1, isLeft ? left.frames : 4410,
                         [] (int i) { return (i % 40) / 80.0; });
        }
        ASSERT_TRUE (session.getChildFile ("Song.ptx").replaceWithData (bytes.data(), bytes.size()));
        const SampleChoiceTable noChoices;
        const auto read = ProjectScan::readAnyProjectFile (session.getChildFile ("Song.ptx"), nullptr, &noChoices, {});
        ASSERT_EQ (read.error, "");
        const auto id = store (read.project);

        for (const auto& [format, display] : formats)
        {
            SCOPED_TRACE (juce::String (left.name) + ", " + display);
            target.deleteRecursively();
            target.createDirectory();
            const auto result = exportOne (request (id, format));
            ASSERT_EQ (result.error, "");
            EXPECT_EQ (result.audioClipsWritten, 1) << "Take alone";
            const auto folder = target.getChildFile (juce::String ("Song - ") + display);
            const auto report = linesOf (folder.getChildFile ("Export report.txt"));
            // The row names the clip, the reason and the place. The notice about the left file
            // playing alone must not appear beside it, since nothing of this clip plays.
            EXPECT_TRUE (report.contains ("Split | Audio clip has no readable sample @ track Split, beat 0")) << report.joinIntoString ("\n");
            EXPECT_GE (result.omittedItems, 1);
            EXPECT_FALSE (report.joinIntoString ("\n").contains ("stereo clip kept in two mono files"));

            const auto files = folder.findChildFiles (juce::File::findFiles, true);
            // The search covers all depths, so it would also find the file inside a Logic package.
            // A DAWproject keeps its audio in an archive, which is why that is opened and counted
            // separately below.
            EXPECT_TRUE (std::none_of (files.begin(), files.end(), right)) << "the right file is copied where no clip plays it";
            if (format == Format::dawProject)
            {
                juce::ZipFile archive (folder.getChildFile ("Song - DAWproject.dawproject"));
                int audioEntries = 0;
                for (int i = 0; i < archive.getNumEntries(); ++i)
                    audioEntries += archive.getEntry (i)->filename.startsWith ("audio/") ? 1 : 0;
                EXPECT_EQ (audioEntries, 1) << "Take alone";
            }
        }
    }
}

// A Logic package plays only the audio it holds: an export that copies no samples puts no audio
// file into it and lists every audio clip among what it left out, as its options line says.
TEST_F (DawExport, ALogicExportFollowsTheSampleChoice)
{
    const auto id = store (smallProject (root.getChildFile ("music")));
    // The report names the left-out audio by the full path of its file, so the expected row is
    // built from it.
    const auto kick = root.getChildFile ("outside/kick.wav").getFullPathName();
    for (const auto copySamples : { true, false })
    {
        SCOPED_TRACE (copySamples ? "samples copied" : "samples not copied");
        target.deleteRecursively();
        target.createDirectory();
        auto r = request (id, Format::logicPro);
        r.copySamples = copySamples;
        const auto result = exportOne (r);
        ASSERT_EQ (result.error, "");
        EXPECT_EQ (result.notesWritten, 8);
        EXPECT_EQ (result.audioClipsWritten, copySamples ? 1 : 0);
        // Leaving out the audio is a gap in the result even though the user chose it, and the
        // notes are written in both cases.
        EXPECT_EQ (result.withGaps, ! copySamples);

        const auto folder = target.getChildFile ("Song - Logic Pro project");
        const auto audio = folder.getChildFile ("Song - Logic Pro project.logicx/Media/Audio Files");
        // The folder inside the package is searched, so the check holds both for an empty folder
        // and for one that was not made.
        EXPECT_EQ (audio.findChildFiles (juce::File::findFiles, true).size(), copySamples ? 1 : 0);
        const auto report = linesOf (folder.getChildFile ("Export report.txt"));
        EXPECT_TRUE (report.contains (juce::String ("Options: samples copied: ") + (copySamples ? "yes" : "no")
                                      + "; tempo: from project (120 BPM); signature: 4/4; instrument choice: none"))
            << report.joinIntoString ("\n");
        EXPECT_EQ (report.contains (kick + " | Logic export: no samples were copied, and a Logic package plays only the audio inside it"),
                   ! copySamples)
            << report.joinIntoString ("\n");
    }
}
