/*
 * Writes small REAPER projects as text, reads them through the same entry point as a scan, and
 * checks errors, audio, tempo, date and devices. writeProject wraps a body in the header line and
 * the closing bracket, and readPath returns the result and, on request, the converted tree.
 * Positions in the project text are seconds while the tree and the tempo course count beats, so
 * many expected values are worked out from the tempo. One test calls findReaperAudio directly,
 * because only there can the header reads be counted.
 */
#include "Core/Formats/Reaper/ReaperAudio.h"
#include "Scan/SampleFixtures.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Reaper/ReaperAudioFiles.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Scan/Samples/SampleFolderSearch.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;
using namespace tonvik::test;

constexpr const char* header = "<REAPER_PROJECT 0.1 \"7.0/macOS-arm64\" 1700000000\n";

ProjectScan::FileResult readPath (const fs::path& path, tonvik::XmlNode* tree = nullptr)
{
    const SampleChoiceTable noChoices;
    return ProjectScan::readAnyProjectFile (juce::File (path.string()), nullptr, &noChoices, {}, tree);
}

// The added ">" closes the block that the header opens, so a body has to close only its own
// blocks.
fs::path writeProject (const fs::path& path, const std::string& body)
{
    writeText (path, header + body + ">\n");
    return path;
}

// The extra lines land inside the item but before its source, and each must bring its own line
// break. The two closing brackets end the source and then the item.
std::string waveItem (const std::string& file, const std::string& lines = "")
{
    return "<ITEM\n" + lines + "<SOURCE WAVE\nFILE \"" + file + "\"\n>\n>\n";
}

// Goes from the Arrangement through its Lanes to the first child there, and takes that child's
// clip at the index. Clips in later lanes are not reached. Gives nullptr when there is no such
// clip, so callers must assert before they use it.
const tonvik::XmlNode* clipOf (const tonvik::XmlNode& tree, std::size_t index)
{
    for (const auto& part : tree.children)
        if (part.name == "Arrangement")
            for (const auto& lanes : part.children)
                if (lanes.name == "Lanes" && ! lanes.children.empty() && index < lanes.children[0].children.size())
                    return &lanes.children[0].children[index];
    return nullptr;
}

TEST (ReaperFile, FailuresNameTheirStep)
{
    const auto folder = freshFolder ("failures");
    writeText (folder / "text.rpp", "hello");
    writeProject (folder / "comma.rpp", "TEMPO 120 4 4\n<TRACK\n<ITEM\nPOSITION 1,5\n>\n>\n");
    writeProject (folder / "tempo.rpp", "TEMPO 120 4 4\n<TRACK\n<ITEM\n<SOURCE MIDI\nHASDATA 1 960 QN\nE 0 90 3c 60\nE 10 80 3c 0\n"
                                        "IGNTEMPO 1 0\n>\n>\n>\n");
    // Folders as deep as the conversion takes, but a level more than the project check takes.
    std::string folders;
    for (int i = 0; i < 196; ++i)
        folders += "<TRACK\nISBUS 1 1\n>\n";
    // The last track closes all 196 folders at once. The nesting is balanced, so the conversion
    // gets through and the refusal comes from the check after it.
    writeProject (folder / "check.rpp", "TEMPO 120 4 4\n" + folders + "<TRACK\nISBUS 2 -196\nMUTESOLO 0 0 0\n>\n");

    const std::pair<std::string, std::string> cases[] {
        { "missing.rpp", "Datei nicht lesbar: " + (folder / "missing.rpp").string() },
        { "text.rpp", "REAPER-Datei nicht lesbar: Zeile 1: REAPER_PROJECT fehlt" },
        { "comma.rpp", "REAPER nicht umwandelbar: Zeile 5: keine Zahl: 1,5" },
        { "tempo.rpp", "REAPER nicht umwandelbar: Zeile 9: IGNTEMPO ungueltig" },
    };
    for (const auto& [name, error] : cases)
    {
        const auto result = readPath (folder / name);
        EXPECT_EQ (result.error, error) << name;
        // A failed read must leave the project in its default state, with nothing half filled in.
        EXPECT_EQ (result.project, tonvik::Project()) << name;
    }
    const auto refused = readPath (folder / "check.rpp");
    EXPECT_TRUE (refused.error.starts_with ("Umgewandeltes Projekt nicht lesbar: ")) << refused.error;
    EXPECT_EQ (refused.error.find ("weitere"), std::string::npos) << "the count of further problems is not added";
}

TEST (ReaperFile, AudioFoundBesideTheProjectPlaysInItsClip)
{
    const auto folder = freshFolder ("audio");
    writtenFile (folder / "Audio" / "a.wav", sineWav (2, 44100));
    // At 120 beats a minute a second is two beats, so position 2 becomes time 4 and length 1
    // becomes duration 2. The backslash in the file name must resolve to the Audio folder on every
    // platform.
    const auto project = writeProject (folder / "Song.rpp",
                                       "TEMPO 120 4 4\n<TRACK\n" + waveItem ("Audio\\a.wav", "POSITION 2\nLENGTH 1\n") + ">\n");
    tonvik::XmlNode tree;
    const auto result = readPath (project, &tree);
    ASSERT_EQ (result.error, "");
    const auto* clip = clipOf (tree, 0);
    ASSERT_NE (clip, nullptr);
    EXPECT_EQ (clip->attributes,
               (tonvik::AttributeList { { "time", "4" }, { "duration", "2" }, { "contentTimeUnit", "seconds" } }));
    ASSERT_EQ (clip->children.size(), 1u);
    const auto& file = clip->children[0].children.front();
    // The relative name has become the full path of the file that was found, marked as lying
    // outside the project.
    EXPECT_EQ (file.attributes, (tonvik::AttributeList { { "path", (folder / "Audio" / "a.wav").string() }, { "external", "true" } }));

    ASSERT_EQ (result.project.sampleAnalyses.size(), 1u);
    const auto& sample = result.project.sampleAnalyses.front().second;
    EXPECT_TRUE (sample.headerDuration.known) << sample.headerDuration.reason;
    EXPECT_EQ (sample.headerChannels.value, 2);
    EXPECT_TRUE (result.project.missingSamples.empty());
    EXPECT_EQ (result.project.sourceFormat, "reaper");
}

TEST (ReaperFile, AFileNamedTwiceHasItsHeaderReadOnce)
{
    const auto folder = freshFolder ("twice");
    writtenFile (folder / "a.wav", sineWav (1, 100));
    writtenFile (folder / "bad.wav", { 'R', 'I', 'F', 'F' });
    // References 0 and 1 name the good file, 2 and 3 the one that stops after "RIFF".
    std::vector<tonvik::reaper::AudioReference> references (4);
    for (auto& reference : references)
        reference.candidates = { (folder / "a.wav").string() };
    references[2].candidates = { (folder / "bad.wav").string() };
    references[3].candidates = { (folder / "bad.wav").string() };

    std::map<std::string, int> reads;
    // Counts each call by file name and then does the real read, so the search behaves as it would
    // without the counter.
    const auto countingReader = [&] (const juce::File& file, tonvik::AudioHeader& header)
    {
        ++reads[file.getFileName().toStdString()];
        return ProjectScan::readHeadFromFile (file, header);
    };
    SampleFolderSearch search (nullptr, nullptr, {});
    const auto found = ProjectScan::findReaperAudio (references, search, countingReader);
    EXPECT_EQ (reads, (std::map<std::string, int> { { "a.wav", 1 }, { "bad.wav", 2 } })) << "a header that failed is tried again";
    ASSERT_EQ (found.resolutions.size(), 4u);
    EXPECT_TRUE (found.resolutions[0].header);
    EXPECT_EQ (found.resolutions[1].header, found.resolutions[0].header);
    // The file was found, so its path is kept although its header could not be read.
    EXPECT_EQ (found.resolutions[2].path, (folder / "bad.wav").string());
    EXPECT_FALSE (found.resolutions[2].header);
    // Only the header that was read is stored, which is why the bad file is opened again for its
    // second reference.
    EXPECT_EQ (found.headers.size(), 1u);
}

TEST (ReaperFile, MissingAudioIsExpectedBelowTheProjectAndCountedByReason)
{
    const auto folder = freshFolder ("missing");
    writtenFile (folder / "bad.wav", { 'R', 'I', 'F', 'F', 0, 0 });
    // Four items fail for three reasons: kick.wav and gone.wav are not found, bad.wav has no
    // readable header, and the item with the SM line is refused for its stretch marker. x.wav does
    // not exist either, but it counts only under the marker. That gives 2 + 1 + 1 = 4.
    const auto project = writeProject (
        folder / "Song.rpp", "TEMPO 120 4 4\n<TRACK\n" + waveItem ("C:\\Samples\\kick.wav") + waveItem ("gone.wav", "POSITION 2\n")
                                 + waveItem ("bad.wav") + "<ITEM\nSM 0 0\n<SOURCE WAVE\nFILE x.wav\n>\n>\n" + ">\n");
    const auto result = readPath (project);
    ASSERT_EQ (result.error, "");

    std::vector<std::string> expected;
    for (const auto& sample : result.project.missingSamples)
        expected.push_back (sample.expectedPath);
    EXPECT_EQ (expected, (std::vector<std::string> { (folder / "Samples" / "kick.wav").string(), (folder / "gone.wav").string() }))
        << "a refused reference is no missing sample";
    EXPECT_NE (result.project.importFindings.find (
                   R"({"code":"reaper_audio_ohne_tonquelle","detail":"Datei nicht gefunden: 2; Dehnmarken: 1; Kopf nicht lesbar: 1","count":4})"),
               std::string::npos)
        << result.project.importFindings;

    // A foreign absolute path is tried as it stands, with forward slashes, and then as its last
    // folder and file name below the project. The second candidate is the expected path reported
    // for kick.wav above.
    const auto candidates = tonvik::reaper::audioPathCandidates ("C:\\Samples\\kick.wav", folder.string());
    EXPECT_EQ (candidates, (std::vector<std::string> { "C:/Samples/kick.wav", (folder / "Samples" / "kick.wav").string() }));
}

TEST (ReaperFile, TheTempoCourseComesFromTheDocumentInBeats)
{
    const auto folder = freshFolder ("tempo");
    using Change = tonvik::TempoChange;
    // Writes the same file anew for each tempo text and returns the changes by value, so they
    // outlive the local result. Even a lone TEMPO line must count as a course that was read.
    const auto changesOf = [&] (const std::string& tempo)
    {
        const auto result = readPath (writeProject (folder / "Song.rpp", tempo));
        EXPECT_EQ (result.error, "");
        EXPECT_TRUE (result.project.tempoCourseRead);
        return result.project.tempoChanges;
    };
    EXPECT_EQ (changesOf ("TEMPO 120 4 4\n"), (std::vector<Change> { { "0", "tempo", "120", "jump", 0, 0, "reaper" },
                                                                      { "0", "signature", {}, {}, 4, 4, "reaper" } }));
    // The ramp from 120 to 180 averages 150 beats a minute, so 10 seconds make 25 beats. Without a
    // meter on the TEMPO line there is no signature entry.
    EXPECT_EQ (changesOf ("TEMPO 120\n<TEMPOENVEX\nPT 0 120 0\nPT 10 180 1\n>\n"),
               (std::vector<Change> { { "0", "tempo", "120", "ramp", 0, 0, "reaper" }, { "25", "tempo", "180", "jump", 0, 0, "reaper" } }));
    // Entries 0 and 1 are the tempo and signature at the start, so the point is entry 2. Ten
    // seconds at a steady 120 make 20 beats.
    EXPECT_EQ (changesOf ("TEMPO 120 4 4\n<TEMPOENVEX\nPT 10 90 1\n>\n")[2], (Change { "20", "tempo", "90", "jump", 0, 0, "reaper" }));
    // A step at the end of a ramp: both points at its beat, the ramp's end first, which ramps no further.
    EXPECT_EQ (changesOf ("TEMPO 100\n<TEMPOENVEX\nPT 0 100 0\nPT 8 140 0\nPT 8 60 1\n>\n"),
               (std::vector<Change> { { "0", "tempo", "100", "ramp", 0, 0, "reaper" },
                                      { "16", "tempo", "140", "jump", 0, 0, "reaper" },
                                      { "16", "tempo", "60", "jump", 0, 0, "reaper" } }));
    // While the envelope is switched off the project's tempo line holds.
    EXPECT_EQ (changesOf ("TEMPO 140\n<TEMPOENVEX\nACT 0 -1\nPT 0 120 1\nPT 8 60 1\n>\n"),
               (std::vector<Change> { { "0", "tempo", "140", "jump", 0, 0, "reaper" } }));

    // A meter is a change only where a point states it, a repeated one included: it starts a bar there.
    std::vector<std::pair<std::string, std::int32_t>> meters;
    // The seconds run at 120, 100, 90 and 90, which adds 2, 1.667, 1.5 and 1.5 beats. The point at
    // 2 seconds thus lies at beat 3.667 and the one at 4 seconds at 6.667. The points with 0 or no
    // meter value add no signature.
    for (const auto& change : changesOf ("TEMPO 120 4 4\n<TEMPOENVEX\nPT 1 100 1 0\nPT 2 90 1 262147\nPT 3 90 1\nPT 4 80 1 262147\n>\n"))
        if (change.kind == "signature")
            meters.emplace_back (*change.time, change.numerator);
    EXPECT_EQ (meters, (std::vector<std::pair<std::string, std::int32_t>> { { "0", 4 }, { "3.666666666666667", 3 }, { "6.666666666666667", 3 } }));
}

TEST (ReaperFile, AChangingTempoOrMeterLeavesNothingOut)
{
    // The tree only says that they change; the course comes from the document.
    const auto folder = freshFolder ("changing");
    // In the "meter" row the second point repeats 120, so only the meter flag may be set; in the
    // "tempo" row no point states a meter.
    const struct
    {
        const char* what;
        const char* tempo;
        bool tempoChanges;
        bool meterChanges;
    } cases[] {
        { "tempo", "TEMPO 120 4 4\n<TEMPOENVEX\nPT 0 120 1\nPT 8 90 1\n>\n", true, false },
        { "meter", "TEMPO 120 4 4\n<TEMPOENVEX\nPT 0 120 1\nPT 8 120 1 262147\n>\n", false, true },
        { "both", "TEMPO 120 4 4\n<TEMPOENVEX\nPT 0 120 0\nPT 8 90 1 262147\n>\n", true, true },
    };
    for (const auto& c : cases)
    {
        const auto result = readPath (writeProject (folder / "Song.rpp", c.tempo));
        ASSERT_EQ (result.error, "") << c.what;
        const auto& project = result.project;
        EXPECT_EQ (project.tempoAutomated, c.tempoChanges) << c.what;
        EXPECT_EQ (project.timeSigAutomated, c.meterChanges) << c.what;
        EXPECT_TRUE (project.tempoCourseRead) << c.what;
        // At least the starting tempo, the starting signature and one later change must be there;
        // the flags alone would not show that the course was kept.
        EXPECT_GE (project.tempoChanges.size(), 3u) << c.what;
        EXPECT_EQ (project.importFindings.find ("dawproject_teil_ausgelassen"), std::string::npos) << c.what << ": " << project.importFindings;
    }
}

TEST (ReaperFile, TheSaveDateMayLieUpToADayAfterTheFileWasChanged)
{
    const auto folder = freshFolder ("date");
    const auto path = writeProject (folder / "Song.rpp", "");
    const auto file = juce::File (path.string());
    const auto dateFor = [&] (std::int64_t modified)
    {
        // Must follow the writing, which sets a new modification time. The 999 milliseconds show
        // that a part of a second is not rounded up: that would bring the refused case below
        // within the limit.
        file.setLastModificationTime (juce::Time (modified * 1000 + 999));
        return readPath (path).project.dateInFile;
    };
    // 86400 seconds are exactly one day and still accepted; one second more is refused with a
    // reason.
    const auto accepted = dateFor (1700000000 - 86400);
    EXPECT_TRUE (accepted.known);
    EXPECT_EQ (accepted.value, (tonvik::FileDate { 1700000000, 1 }));
    EXPECT_EQ (dateFor (1700000000 - 86401).reason, "Zeitstempel nach dem Dateidatum");
}

TEST (ReaperFile, DevicesAreTheDocumentsOwn)
{
    const auto folder = freshFolder ("devices");
    const auto result = readPath (writeProject (folder / "Song.rpp", "TEMPO 120 4 4\n<MASTERFXLIST\n<VST \"VST: ReaEQ (Cockos)\" reaeq.dll 0 \"\" "
                                                                    "1919247729<56535472> \"\"\n>\n>\n<TRACK\n>\n"));
    ASSERT_EQ (result.error, "");
    ASSERT_EQ (result.project.devices.size(), 1u);
    // The id is built from the number before the angle brackets, not from the name or the dll. The
    // empty track adds no device.
    EXPECT_EQ (result.project.devices[0].pluginId, "vst2:1919247729");
    EXPECT_EQ (result.project.devices[0].channel, "Master");
}
} // namespace
