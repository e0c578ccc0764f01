/*
 * Builds small DAWproject archives in memory, writes them to disk, reads them back through
 * ProjectScan::readAnyProjectFile and checks the project or the error that comes out. Clip
 * snippets are nested into one project text, which is zipped together with optional audio and
 * metadata entries; the read result is then searched by sample path. Files outside the archive
 * must exist, or be removed, before the read, because the reader looks at the disk at that moment.
 * The last test runs the same reader over exported fixture files instead of built archives.
 */
#include "Scan/Road/ProjectFile.h"

#include "Core/Bytes/Sha256.h"
#include "Scan/Samples/SampleChoiceTable.h"

#include "Core/ArchiveFixtures.h"
#include "Core/AudioFixtures.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
namespace fs = std::filesystem;

/** A project with two tracks whose arrangement holds `clips` on track t1 and `otherClips` on t2. */
std::string projectWith (const std::string& clips, const std::string& otherClips = {})
{
    // The clips of t1 stand before those of t2, and the tests rely on that order when they expect
    // clip indexes: with four clips on t1, the first clip of t2 has index 4. Both arguments are
    // pasted in unescaped, so they must already be well-formed XML.
    return R"(<Project version="1.0"><Application name="Test" version="1"/>)"
           R"(<Transport><Tempo id="tempo" unit="bpm" value="120"/>)"
           R"(<TimeSignature id="sig" numerator="4" denominator="4"/></Transport>)"
           R"(<Structure><Track id="t1" name="One"/><Track id="t2" name="Two"/></Structure>)"
           R"(<Arrangement><Lanes timeUnit="beats"><Lanes track="t1"><Clips>)"
           + clips + R"(</Clips></Lanes><Lanes track="t2"><Clips>)" + otherClips
           + "</Clips></Lanes></Lanes></Arrangement></Project>";
}

// A null `external` leaves the attribute out altogether, which is a different input from "false".
// The Audio element claims 1 second, 2 channels and 44100 Hz whatever the file holds, so a test
// that expects other values shows that they came from the audio file's own header.
std::string audioClip (const std::string& time, const std::string& path, const char* external)
{
    std::string file = "<File path=\"" + path + "\"";
    if (external != nullptr)
        file += std::string (" external=\"") + external + "\"";
    return "<Clip time=\"" + time + R"(" duration="4"><Audio duration="1" channels="2" sampleRate="44100">)" + file
         + "/></Audio></Clip>";
}

/** An outer clip around one inner audio clip. */
std::string outerClip (const std::string& time, const std::string& inner)
{
    // The inner clip sits in a nested Clips element, so its audio is reached only by descending
    // into the outer clip.
    return "<Clip time=\"" + time + R"(" duration="4"><Clips>)" + inner + "</Clips></Clip>";
}

// The archive bytes are kept beside the result so that a test can work out the expected checksum
// and size itself.
struct Read
{
    fs::path file;
    Bytes bytes;
    ProjectScan::FileResult result;
};

// The archive has to be on disk before the read, since the reader is given a path and not the
// bytes. By default the choice table is empty, so no missing file is redirected.
Read readArchive (const ZipFixture& archive, const SampleChoiceTable& choices = SampleChoiceTable(), const std::string& uid = {})
{
    Read read;
    read.file = freshFolder ("dawproject") / "Song.dawproject";
    read.bytes = buildZip (archive);
    writeBytes (read.file, read.bytes);
    read.result = ProjectScan::readAnyProjectFile (juce::File (read.file.string()), nullptr, &choices, uid);
    return read;
}

// The pointer points into `project`, so the project must be a named object that outlives it;
// passing a temporary would leave it dangling. An unknown path gives nullptr, which callers check
// before they dereference.
const tonvik::SampleAnalysis* sampleOf (const tonvik::Project& project, const std::string& path)
{
    for (const auto& [samplePath, analysis] : project.sampleAnalyses)
        if (samplePath == path)
            return &analysis;
    return nullptr;
}

TEST (DawProjectFile, EmbeddedExternalAndMissingAudio)
{
    const auto disk = freshFolder ("disk") / "take.wav";
    // 96000 frames at 48000 Hz make the 2.0 seconds expected below, and the rate differs from the
    // 44100 the XML claims.
    writeBytes (disk, pcmWav ({ 1, 2, 48000, 16 }, 96000));
    const std::string gone = "/nowhere/gone.wav";
    const std::string windows = "C:\\Samples\\kick.wav";

    // The same missing file is used directly by one clip and again inside an outer clip, to show
    // that both uses end up in a single entry.
    const auto project = projectWith (audioClip ("0", "audio/chirp.wav", nullptr) + audioClip ("4", disk.string(), "true")
                                          + audioClip ("8", gone, "true") + outerClip ("12", audioClip ("0", gone, "true")),
                                      audioClip ("0", windows, "true") + audioClip ("4", "relative/lost.wav", "true"));
    const auto read = readArchive ({ { { "project.xml", bytesOf (project) },
                                       { "audio/chirp.wav", pcmWav ({ 1, 1, 44100, 16 }, 22050) } } });
    ASSERT_EQ (read.result.error, "");
    const auto& result = read.result.project;
    EXPECT_EQ (result.sourceFormat, "dawproject");
    EXPECT_EQ (result.sourceChecksum, tonvik::sha256Hex (read.bytes.data(), read.bytes.size()));
    EXPECT_EQ (result.path, read.file.string());
    EXPECT_EQ (result.sourceSize, static_cast<std::int64_t> (read.bytes.size()));
    // Four clips on t1 and two on t2. The inner clip is not counted here, as it belongs to its
    // outer clip.
    ASSERT_EQ (result.clips.size(), 6u);

    const auto* embedded = sampleOf (result, "audio/chirp.wav");
    ASSERT_NE (embedded, nullptr);
    EXPECT_TRUE (embedded->headerDuration.known);
    // 22050 frames at 44100 Hz give 0.5 seconds, not the 1 second written in the XML.
    EXPECT_DOUBLE_EQ (embedded->headerDuration.value, 0.5);
    EXPECT_EQ (embedded->headerChannels.value, 1);

    const auto* external = sampleOf (result, disk.string());
    ASSERT_NE (external, nullptr);
    EXPECT_TRUE (external->headerSampleRate.known);
    EXPECT_EQ (external->headerSampleRate.value, 48000);
    EXPECT_DOUBLE_EQ (external->headerDuration.value, 2.0);

    const auto* foreign = sampleOf (result, windows);
    ASSERT_NE (foreign, nullptr);
    EXPECT_FALSE (foreign->headerDuration.known);
    // A path with a drive letter does not count as absolute here, so the header stays unknown with
    // this reason, yet the file is still listed as missing below.
    EXPECT_EQ (foreign->headerDuration.reason, "Pfad ist nicht absolut: " + windows);
    const auto* relative = sampleOf (result, "relative/lost.wav");
    ASSERT_NE (relative, nullptr);
    EXPECT_EQ (relative->headerDuration.reason, "Pfad ist nicht absolut: relative/lost.wav");

    // The gone file is used by the third clip and, through its inner clip, by the fourth;
    // the Windows path cannot be found here; the relative path is neither found nor listed.
    ASSERT_EQ (result.missingSamples.size(), 2u);
    const auto& missing = result.missingSamples[0];
    EXPECT_EQ (missing.fileName, "gone.wav");
    EXPECT_EQ (missing.expectedPath, gone);
    // The use inside the outer clip is reported under index 3, that of the outer clip.
    EXPECT_EQ (missing.clipIndexes, (std::vector<std::uint64_t> { 2, 3 }));
    EXPECT_EQ (missing.lookupPath, gone);
    EXPECT_EQ (missing.lookupSize, "");
    EXPECT_EQ (missing.lookupScope, "") << "a \"/\" path is looked up in every project";
    EXPECT_FALSE (missing.folderMatches) << "no sample folders were searched";
    EXPECT_FALSE (missing.choiceId);
    const auto& kick = result.missingSamples[1];
    EXPECT_EQ (kick.fileName, "kick.wav");
    EXPECT_EQ (kick.expectedPath, windows);
    EXPECT_EQ (kick.clipIndexes, (std::vector<std::uint64_t> { 4 }));
}

TEST (DawProjectFile, HeaderReasonsForPathsNamedAmbiguouslyOrNotAtAll)
{
    // One path is marked once as embedded and once as external. The archive does hold an entry of
    // that name, but the header is left unread because the two uses disagree.
    const auto project = projectWith (audioClip ("0", "audio/both.wav", "false"), audioClip ("0", "audio/both.wav", "true"));
    const auto read = readArchive ({ { { "project.xml", bytesOf (project) }, { "audio/both.wav", pcmWav ({}, 10) } } });
    ASSERT_EQ (read.result.error, "");
    const auto* both = sampleOf (read.result.project, "audio/both.wav");
    ASSERT_NE (both, nullptr);
    EXPECT_EQ (both->headerDuration.reason, "die Datei nennt sie einmal extern und einmal eingebettet");
    EXPECT_FALSE (both->headerChannels.known);
}

TEST (DawProjectFile, UserChoiceRedirectsAMissingFile)
{
    const auto chosen = freshFolder ("chosen") / "found.wav";
    writeBytes (chosen, pcmWav ({ 1, 2, 44100, 16 }, 44100));
    const std::string gone = "/old/disk/loop.wav";

    SampleChoice choice;
    // This id must come back both when the choice is used and when it turns out stale.
    choice.id = 5;
    choice.lookupPath = gone;
    choice.chosenPath = chosen.string();
    choice.rule = SampleChoice::byHand;
    const SampleChoiceTable choices ({ choice });

    const auto read = readArchive ({ { { "project.xml", bytesOf (projectWith (audioClip ("0", gone, "true"))) } } }, choices);
    ASSERT_EQ (read.result.error, "");
    const auto& project = read.result.project;
    EXPECT_TRUE (project.missingSamples.empty());
    ASSERT_EQ (project.clips.size(), 1u);
    EXPECT_EQ (project.clips[0].contents.at (0).audioPath, chosen.string()) << "the tree was redirected before the check";
    EXPECT_EQ (project.sampleChoiceFinds, (std::vector<tonvik::SampleChoiceFind> { { chosen.string(), 5 } }));
    const auto* sample = sampleOf (project, chosen.string());
    ASSERT_NE (sample, nullptr);
    // 44100 frames at 44100 Hz, read from the chosen file and not from the missing one.
    EXPECT_EQ (sample->headerDuration.value, 1.0);

    // The chosen file is gone too: the sample stays missing and names the stale choice.
    fs::remove (chosen);
    const auto stale = readArchive ({ { { "project.xml", bytesOf (projectWith (audioClip ("0", gone, "true"))) } } }, choices);
    ASSERT_EQ (stale.result.error, "");
    ASSERT_EQ (stale.result.project.missingSamples.size(), 1u);
    EXPECT_EQ (stale.result.project.missingSamples[0].choiceId, 5);
    EXPECT_TRUE (stale.result.project.sampleChoiceFinds.empty());
}

// The metadata element is never closed. That must not fail the read: the project is still
// returned, and the problem appears as the first entry of the findings. Only the start is
// compared, as the detail text continues after it.
TEST (DawProjectFile, MetadataThatIsNotXmlIsTheFirstFinding)
{
    const auto read = readArchive ({ { { "project.xml", bytesOf (projectWith ({})) }, { "metadata.xml", bytesOf ("<MetaData>") } } });
    ASSERT_EQ (read.result.error, "");
    EXPECT_TRUE (read.result.project.importFindings.starts_with (R"([{"code":"liedangaben_nicht_lesbar","detail":")"))
        << read.result.project.importFindings;
}

TEST (DawProjectFile, FailuresKeepTheEmptyProject)
{
    // Well-formed XML that breaks the schema, so it gets past the parser and fails in the later
    // check.
    const auto badTree = bytesOf (R"(<Project version="1.0"><Application name="Test" version="1"/>)"
                                  R"(<Transport>fast</Transport></Project>)");
    const struct
    {
        const char* what;
        ZipFixture archive;
        // Only the start of the message is compared in the loop.
        std::string errorStart;
    } cases[] = {
        { "wrong case", { { { "Project.xml", bytesOf (projectWith ({})) } } }, "Archiv enthaelt project.xml nicht" },
        { "not XML", { { { "project.xml", bytesOf ("<Project") } } }, "project.xml ist kein lesbares XML: " },
        { "one problem", { { { "project.xml", badTree } } }, "DAWproject file not readable: " },
    };
    for (const auto& c : cases)
    {
        const auto read = readArchive (c.archive);
        EXPECT_TRUE (read.result.error.starts_with (c.errorStart)) << c.what << ": " << read.result.error;
        // Comparing with a default project shows that nothing half-read is left behind after an
        // error.
        EXPECT_EQ (read.result.project, tonvik::Project()) << c.what;
    }
    // Index 2 is the "one problem" row, so the order of the table matters here. A single problem
    // still prints the count, as "and 0 more".
    EXPECT_EQ (readArchive (cases[2].archive).result.error,
               "DAWproject file not readable: <Transport>: text is not allowed by the schema (and 0 more)");

    // The check names 20 problems and the number of the rest; the count covers them all.
    std::string tracks;
    // The ids run from "0" to "24". Each begins with a digit, which an XML id may not do, so every
    // track adds one problem.
    for (int i = 0; i < 25; ++i)
        tracks += "<Track id=\"" + std::to_string (i) + "\"/>";
    const auto many = R"(<Project version="1.0"><Application name="Test" version="1"/><Structure>)" + tracks
                    + "</Structure></Project>";
    // 25 problems are the one named plus 24 more; a count that stopped at 20 would give a smaller
    // number.
    EXPECT_EQ (readArchive ({ { { "project.xml", bytesOf (many) } } }).result.error,
               "DAWproject file not readable: <Track>: id=\"0\" is not an id made of ASCII letters, digits, dot, "
               "hyphen, underscore (and 24 more)");

    // The folder is made but the file is never written, so the read fails on opening it.
    const auto file = freshFolder ("gone") / "Missing.dawproject";
    const auto missing = ProjectScan::readAnyProjectFile (juce::File (file.string()), nullptr, nullptr, {});
    EXPECT_EQ (missing.error, "Datei nicht lesbar: " + file.string());
}

TEST (DawProjectFile, RealExportsReadWithTheirContent)
{
    TONVIK_REQUIRE_FIXTURES (folder, "dawproject");
    const SampleChoiceTable noChoices;
    const auto readFixture = [&] (const char* name)
    { return ProjectScan::readAnyProjectFile (juce::File ((folder / name).string()), nullptr, &noChoices, {}); };

    const struct
    {
        const char* name;
        std::size_t tracks;
        std::size_t notes;
    } exports[] = {
        { "opendaw-note-regions.dawproject", 5, 25 },
        { "opendaw-audio-regions.dawproject", 2, 0 },
        { "perivar-testfile.dawproject", 6, 40 },
        { "opendaw-automation.dawproject", 3, 0 },
    };
    for (const auto& e : exports)
    {
        const auto result = readFixture (e.name);
        ASSERT_EQ (result.error, "") << e.name;
        EXPECT_EQ (result.project.tracks.size(), e.tracks) << e.name;
        EXPECT_FALSE (result.project.clips.empty()) << e.name;
        std::size_t notes = 0;
        // Notes can lie in clips at any depth, so the lambda calls itself through its `self`
        // parameter. The return type has to be spelled out, because it could not be deduced while
        // the body is already calling itself.
        const auto countNotes = [&] (const auto& self, const tonvik::Clip& clip) -> void
        {
            for (const auto& content : clip.contents)
                notes += content.notes.size();
            for (const auto& inner : clip.innerClips)
                self (self, inner);
        };
        for (const auto& clip : result.project.clips)
            countNotes (countNotes, clip);
        EXPECT_EQ (notes, e.notes) << e.name;
    }

    // The embedded chirp is read from inside the archive.
    const auto audio = readFixture ("opendaw-audio-regions.dawproject");
    // The result is held in `audio` because the returned pointer refers into it.
    const auto* chirp = sampleOf (audio.project, "audio/chirp.wav");
    ASSERT_NE (chirp, nullptr);
    EXPECT_TRUE (chirp->headerDuration.known) << chirp->headerDuration.reason;

    EXPECT_EQ (readFixture ("bitwig-prerelease-json-sends.dawproject").error, "Archiv enthaelt project.xml nicht");
}
} // namespace
