/*
 * Builds small Bitwig project files byte by byte with StreamWriter, writes them into a folder per
 * test and reads them back through ProjectScan::readAnyProjectFile. Local helpers nest the objects
 * a clip needs, from file reference up to track, and writeProject turns a finished root into
 * Song.bwproject. The tests then compare error texts, tempo and signature courses, sample lookup
 * and import findings with what went into the file. Two tests at the end call ProjectScan helpers
 * directly, for sample name families and for package folders in preference files.
 */
#include "Scan/Bitwig/BitwigFile.h"

#include "Core/Music/TempoMap.h"
#include "Scan/SampleFixtures.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Support/BitwigProjectFiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
namespace fs = std::filesystem;
using namespace tonvik::test::bitwig;
using tonvik::test::fileOf;
using tonvik::test::freshFolder;
using W = StreamWriter;

// Reads with an empty choice table, so no stored sample choice can affect a result. A caller that
// passes a tree also gets the intermediate XML, which shows what the conversion wrote before it
// became the model.
ProjectScan::FileResult readFile (const fs::path& path, tonvik::XmlNode* tree = nullptr)
{
    const SampleChoiceTable noChoices;
    return ProjectScan::readAnyProjectFile (fileOf (path), nullptr, &noChoices, {}, tree);
}

/** A file object naming one absolute path. */
Bytes fileAt (const W& w, const std::string& path)
{
    return W::obj (cls::fileReference, { { 1, W::object (W::obj (cls::location, { { key::absolutePath, w.text (path) } })) } });
}

/** An arrangement audio clip at 0 whose one event plays the file unstretched. */
Bytes audioClip (const W& w, const std::string& path)
{
    // The numbers fit the WAV files the tests write: 0.1 s at 44100 Hz is 4410 frames, the figure
    // given to sineWav, on one channel.
    const auto sample = W::obj (cls::sample, { { key::sampleRate, W::int32 (44100) }, { key::channels, W::int32 (1) },
                                               { key::duration, W::float64 (0.1) }, { 1, W::object (fileAt (w, path)) } });
    const auto stretch = W::obj (cls::stretch, { { key::stretchMode, W::int32 (0) }, { 1, W::object (W::obj (cls::sampleHolder, { { 1, W::object (sample) } })) } });
    const auto event = W::obj (cls::audioEvent, { { key::position, W::float64 (0) }, { key::length, W::float64 (4) }, { key::audioOffset, W::float64 (0) },
                                                  { 1, W::object (stretch) } });
    const auto lanes = W::obj (cls::audioLanes, { { key::lanes, W::objects ({ W::obj (cls::audioLane, { { key::items, W::objects ({ event }) } }) }) } });
    return W::obj (cls::audioClip, { { key::position, W::float64 (0) }, { 1, W::object (W::obj (cls::audioContent, { { 1, W::object (lanes) } })) } });
}

// The third argument of track is 1 here, while the tracks without audio clips in these tests pass
// 0.
Bytes audioTrack (const W& w, const std::string& path)
{
    return track (w, "Drums", 1, { { 1, W::object (W::obj (cls::arrangementClips, { { key::items, W::objects ({ audioClip (w, path) }) } })) } });
}

// The file name is fixed, so a second call for the same folder replaces the first project. Tests
// that need two projects need two folders.
fs::path writeProject (const fs::path& folder, const Bytes& root)
{
    const auto file = folder / "Song.bwproject";
    tonvik::test::writtenFile (file, projectFile (root));
    return file;
}

// Searches depth first and tests a node before its children, so the first File in document order
// wins. The result points into the given tree, which must outlive it; nullptr means the tree holds
// no File.
const tonvik::XmlNode* findFile (const tonvik::XmlNode& node)
{
    if (node.name == "File")
        return &node;
    for (const auto& child : node.children)
        if (const auto* found = findFile (child))
            return found;
    return nullptr;
}

// Drives one file per reading step into failure and checks that the message begins with that
// step's own text. No project content may come back with an error.
TEST (BitwigFile, FailuresNameTheirStep)
{
    const auto folder = freshFolder ("failures");
    const W w;
    // Besides being the source of the cut file, this buffer gives the stream length that the
    // expected offsets below are computed from, so it must stay whole.
    auto cut = projectFile (projectRoot (transport(), trackGroup ({})));
    tonvik::test::writtenFile (folder / "cut.bwproject", Bytes (cut.begin(), cut.end() - 2));
    // A header that puts the stream's end past where the root object ends.
    StreamWriter ahead;
    // The header claims four bytes more than the same root object fills. The reader therefore
    // stops at cut.size() and reports cut.size() + 4 as the promised end.
    ahead.dataEnd = cut.size() + 4;
    ahead.trailing = Bytes (4, 0);
    tonvik::test::writtenFile (folder / "ahead.bwproject", ahead.file (projectRoot (transport(), trackGroup ({})), metaBlock (ahead, {})));
    tonvik::test::writtenFile (folder / "preset.bwproject", projectFile (projectRoot ({}, trackGroup ({})), { "5.2", "application/x-preset" }));
    // Group nesting the conversion takes but the project check does not: its single problem.
    // The groups are stored side by side, each listing the one before it (root 1, track 2,
    // groups 3 to 202), so the stream itself stays shallow.
    std::vector<Bytes> side { track (w, "deepest", 0) };
    // Pass i stores object 3 + i, which refers to object 2 + i. The first group thus lists track
    // 2, and the last, object 202, lists group 201.
    for (int i = 0; i < 200; ++i)
        side.push_back (trackGroup ({ W::ref (2 + i) }, { { key::trackName, w.text ("G") } }));
    // Field 9 has to come before field 2. Objects are numbered in the order they are written, so a
    // track group written first would take number 2 and shift every reference in the chain.
    const auto deep = W::obj (cls::documentRoot, { { 9, W::objects (side) }, { 2, W::object (trackGroup ({ W::ref (202) })) } });
    tonvik::test::writtenFile (folder / "unchecked.bwproject", projectFile (deep));

    const std::pair<std::string, std::string> cases[] {
        { "missing.bwproject", "Datei nicht lesbar: " + (folder / "missing.bwproject").string() },
        { "cut.bwproject", "Bitwig-Datei nicht lesbar: " },
        { "ahead.bwproject", "Bitwig-Datei nur teilweise gelesen: der Objektstrom endet bei " + std::to_string (cut.size()) + " statt bei "
                                 + std::to_string (cut.size() + 4) },
        { "preset.bwproject", "Bitwig nicht umwandelbar: keine Bitwig-Projektdatei, sondern application/x-preset" },
        { "unchecked.bwproject", "Umgewandeltes Projekt nicht lesbar: " },
    };

    for (const auto& [name, error] : cases)
    {
        // Only the beginning is compared, because some cases continue with details that the table
        // leaves out.
        const auto result = readFile (folder / name);
        EXPECT_TRUE (result.error.starts_with (error)) << name << ": " << result.error;
        EXPECT_TRUE (result.project.tracks.empty()) << name;
    }
    // The ending says that zero further problems follow, so the nesting depth is the single one
    // found.
    EXPECT_TRUE (readFile (folder / "unchecked.bwproject").error.ends_with (" (und 0 weitere)"));
}

// Follows one project through the whole road: header data, tempo, a plugin device and an audio
// track whose sample lies where the project says.
TEST (BitwigFile, AProjectBecomesTheModel)
{
    const auto folder = freshFolder ("model");
    const W w;
    // The id is given in lower case without a prefix; the model is expected to hold it in upper
    // case behind "vst3:".
    const auto pad = pluginDevice (cls::vst3Device, cls::vst3Plugin, { { key::deviceName, w.text ("Pad") }, { key::pluginId, w.text ("abcdef0123456789abcdef0123456789") },
                                                                        { key::role, W::int32 (2) } });
    const auto file = writeProject (folder, projectRoot (transport (127.5), trackGroup ({ track (w, "Keys", 0, { deviceChain ({ pad }) }),
                                                                                          audioTrack (w, (folder / "Kick.wav").string()) })));
    // The sample may be written after the project that names it, but it must exist before
    // readFile, or it would be listed as missing.
    tonvik::test::writtenFile (folder / "Kick.wav", tonvik::test::sineWav (1, 4410));

    const auto result = readFile (file);
    ASSERT_EQ (result.error, "");
    const auto& project = result.project;
    EXPECT_EQ (project.sourceFormat, "bitwig");
    EXPECT_EQ (project.applicationName, "Bitwig Studio");
    EXPECT_EQ (project.applicationVersion, "5.2");
    EXPECT_EQ (project.tempo, "127.5");
    ASSERT_EQ (project.tracks.size(), 2u);
    ASSERT_EQ (project.devices.size(), 1u);
    EXPECT_EQ (project.devices[0].pluginId, "vst3:ABCDEF0123456789ABCDEF0123456789");
    EXPECT_TRUE (project.missingSamples.empty());
    ASSERT_EQ (project.sampleAnalyses.size(), 1u);
    EXPECT_EQ (project.sampleAnalyses[0].second.headerChannels.value, 1);
}

// Two points at one beat must both survive: the first ends the ramp, the second sets the new
// tempo. Dropping either would change the time of everything after beat 16.
TEST (BitwigFile, ATempoStepAtTheEndOfARampIsPartOfTheCourse)
{
    const auto folder = freshFolder ("tempo-step");
    const W w;
    // 100 rising to 140 BPM over 16 beats, then 60: the ramp's end and the step at one time.
    const auto point = [] (double beat, double bpm)
    { return W::obj (cls::tempoPoint, { { key::position, W::float64 (beat) }, { key::tempoPointValue, W::float64 (bpm) } }); };
    const auto automation = W::obj (cls::tempoAutomation, { { key::items, W::objects ({ point (0, 100), point (16, 140), point (16, 60) }) } });
    const auto root = W::obj (cls::documentRoot, { { 1, W::object (transport (100)) },
                                                   { 2, W::object (trackGroup ({ track (w, "Keys", 0) })) },
                                                   { 9, W::object (automation) } });

    const auto result = readFile (writeProject (folder, root));
    ASSERT_EQ (result.error, "");
    const auto& project = result.project;
    EXPECT_TRUE (project.tempoAutomated);
    EXPECT_TRUE (project.tempoCourseRead) << "no tempo point is left out";
    using Change = tonvik::TempoChange;
    // Only the first point is a ramp, since the tempo glides from it to the next. Both points at
    // beat 16 are jumps and keep their file order, so 60 holds from there on.
    EXPECT_EQ (project.tempoChanges, (std::vector<Change> { { "0", "tempo", "100", "ramp", 0, 0, "bitwig" },
                                                            { "16", "tempo", "140", "jump", 0, 0, "bitwig" },
                                                            { "16", "tempo", "60", "jump", 0, 0, "bitwig" } }));
    // Checks the course by its effect. Rising from 100 to 140 over 16 beats takes 60 * 16 / 40 *
    // ln(140 / 100) = 24 * ln(1.4), about 8.08 s; the four beats up to 20 then last 1 s each at 60
    // BPM.
    const tonvik::TempoMap map (100, project.tempoChanges);
    ASSERT_TRUE (map.valid());
    EXPECT_NEAR (map.secondsAtBeat (20), 24 * std::log (1.4) + 4, 1e-9);
}

// Unlike tempo, a signature has no ramp, so of two points at one beat only the later one counts.
TEST (BitwigFile, SignaturePointsAtOneTimeAreAStep)
{
    const auto folder = freshFolder ("signature-step");
    const W w;
    // A packed meter holds the numerator in units of 2^26 and the denominator's power of two in
    // units of 16. So 7 * n + 3 * 16 means 7 over 2^3, which is 7/8, and 4 * n + 2 * 16 means 4/4.
    constexpr std::int64_t n = std::int64_t { 1 } << 26;
    const auto point = [] (double beat, std::int64_t packed)
    { return W::obj (cls::timeSignaturePoint, { { key::position, W::float64 (beat) }, { key::timeSignaturePointValue, W::int64 (packed) } }); };
    // 4/4, then 7/8 and at once 3/4 at beat 8, then a point whose meter does not decode.
    const auto automation = W::obj (cls::timeSignatureAutomation, { { key::items, W::objects ({ point (0, 4 * n + 2 * 16), point (8, 7 * n + 3 * 16),
                                                                                                 point (8, 3 * n + 2 * 16), point (12, 6 * n + 7 * 16) }) } });
    const auto root = W::obj (cls::documentRoot, { { 1, W::object (transport (100)) },
                                                   { 2, W::object (trackGroup ({ track (w, "Keys", 0) })) },
                                                   { 9, W::object (automation) } });

    const auto result = readFile (writeProject (folder, root));
    ASSERT_EQ (result.error, "");
    const auto& project = result.project;
    EXPECT_TRUE (project.timeSigAutomated);
    EXPECT_TRUE (project.tempoCourseRead) << "the course holds";
    using Change = tonvik::TempoChange;
    // The 7/8 at beat 8 is gone because the 3/4 at the same beat replaced it, and the point at
    // beat 12 is gone because it did not decode.
    EXPECT_EQ (project.tempoChanges, (std::vector<Change> { { "0", "signature", std::nullopt, std::nullopt, 4, 4, "bitwig" },
                                                            { "8", "signature", std::nullopt, std::nullopt, 3, 4, "bitwig" } }));
    const auto& findings = project.importFindings;
    EXPECT_EQ (findings.find ("tempoverlauf_nicht_lesbar"), std::string::npos) << findings;
    // The count is 1 and not 2: the replaced 7/8 is no loss to report, only the undecodable point
    // is.
    EXPECT_NE (findings.find (R"({"code":"dawproject_teil_ausgelassen","detail":"1","count":1})"), std::string::npos)
        << "the point that does not read is left out alone: " << findings;
}

// A tempo point before beat 0 spoils the whole course, in contrast to the signature test, where
// one bad point is dropped and the rest stands.
TEST (BitwigFile, ATempoCurveWithABadPointSaysSoOnce)
{
    const auto folder = freshFolder ("tempo-bad");
    const W w;
    const auto point = [] (double beat, double bpm)
    { return W::obj (cls::tempoPoint, { { key::position, W::float64 (beat) }, { key::tempoPointValue, W::float64 (bpm) } }); };
    // The second point lies at beat -4, both negative and earlier than the point before it.
    const auto automation = W::obj (cls::tempoAutomation, { { key::items, W::objects ({ point (0, 100), point (-4, 140) }) } });
    const auto root = W::obj (cls::documentRoot, { { 1, W::object (transport (100)) },
                                                   { 2, W::object (trackGroup ({ track (w, "Keys", 0) })) },
                                                   { 9, W::object (automation) } });

    const auto result = readFile (writeProject (folder, root));
    ASSERT_EQ (result.error, "");
    const auto& project = result.project;
    EXPECT_TRUE (project.tempoAutomated);
    EXPECT_FALSE (project.tempoCourseRead);
    const auto& findings = project.importFindings;
    EXPECT_NE (findings.find (R"({"code":"tempoverlauf_nicht_lesbar","detail":""})"), std::string::npos) << findings;
    // The general finding for left-out parts must stay away, or one bad point would be reported
    // under two codes.
    EXPECT_EQ (findings.find ("dawproject_teil_ausgelassen"), std::string::npos) << findings;
}

// The project names a path that does not exist, so the sample can only come from the samples
// folder beside the project. It is taken when its exact name is there and no other file shares its
// family.
TEST (BitwigFile, MissingSamplesAreFoundInTheSamplesFolder)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> samplesFolder;
        bool found;
    };
    // Snare-2.wav belongs to another family and does not matter. Kick-2.wav shares the family of
    // Kick.wav, which makes the choice unclear. Kick-01.wav has the right family but not the exact
    // name, so it is no substitute.
    const Case cases[] = {
        { "the only one of its family", { "Kick.wav", "Snare-2.wav" }, true },
        { "beside a numbered copy", { "Kick.wav", "Kick-2.wav" }, false },
        { "not there", { "Kick-01.wav" }, false },
    };

    for (const auto& c : cases)
    {
        // Each pass needs an empty folder: a Kick.wav left from an earlier case would let the last
        // case find its sample.
        const auto folder = freshFolder ("samples");
        for (const auto& name : c.samplesFolder)
            tonvik::test::writtenFile (folder / "samples" / name, tonvik::test::sineWav (1, 4410));
        const auto file = writeProject (folder, projectRoot (transport(), trackGroup ({ audioTrack (StreamWriter {}, "/gone/Kick.wav") })));

        tonvik::XmlNode tree;
        const auto result = readFile (file, &tree);
        ASSERT_EQ (result.error, "") << c.what;
        const auto* audioFile = findFile (tree);
        // This must be fatal, because the branch below dereferences audioFile when a file is
        // expected.
        ASSERT_EQ (audioFile != nullptr, c.found) << c.what << ": a file only when the sample sounds";

        if (c.found)
        {
            EXPECT_EQ (*audioFile->findAttribute ("path"), (folder / "samples" / "Kick.wav").string()) << c.what;
            EXPECT_TRUE (result.project.missingSamples.empty()) << c.what;
        }
        else
        {
            ASSERT_EQ (result.project.missingSamples.size(), 1u) << c.what;
            // The missing sample is listed under the path from the project, not under the samples
            // folder that was searched.
            EXPECT_EQ (result.project.missingSamples[0].expectedPath, "/gone/Kick.wav") << c.what;
        }
    }
}

// The sample is a member of a zip archive, so two names are needed to reach it: the archive path
// from the file reference and the member name.
TEST (BitwigFile, InstrumentSamplesInsideMultisamplesGetTheirHeaders)
{
    const auto folder = freshFolder ("multisample");
    const auto collection = (folder / "Piano.multisample").string();
    tonvik::test::writtenFile (collection, tonvik::test::zipOf ({ { "C3.wav", tonvik::test::sineWav (2, 4410) } }));
    const W w;
    const auto sample = W::obj (cls::sample, { { key::memberName, w.text ("C3.wav") }, { 1, W::object (fileAt (w, collection)) } });
    const auto sampler = W::obj (700, { { 1, W::object (W::obj (cls::instrumentSample, { { 1, W::object (sample) } })) } });
    const auto file = writeProject (folder, projectRoot ({}, trackGroup ({ track (w, "Piano", 0, { { key::deviceChain, W::object (sampler) } }) })));

    const auto result = readFile (file);
    ASSERT_EQ (result.error, "");
    ASSERT_EQ (result.project.instrumentSamples.size(), 1u);
    // The path joins archive and member with a slash, while the archive field keeps the file that
    // really exists on disk.
    EXPECT_EQ (result.project.instrumentSamples[0].path, collection + "/C3.wav");
    EXPECT_EQ (result.project.instrumentSamples[0].archive, collection);
    ASSERT_EQ (result.project.sampleAnalyses.size(), 1u);
    // The project object states no channel count, so the 2 can only come from the header of the
    // WAV inside the archive.
    EXPECT_EQ (result.project.sampleAnalyses[0].second.headerChannels.value, 2);
}

// The family drops one dash with digits directly before the last extension. Loop-2.tar.gz stays
// whole because its stem is Loop-2.tar, Kick-.wav because no digit follows the dash, and a-b-12
// loses only its last part.
TEST (BitwigFile, NumberedCopiesShareAFamily)
{
    const std::pair<const char*, const char*> cases[] = {
        { "Kick-01.wav", "Kick.wav" }, { "Kick.wav", "Kick.wav" }, { "Kick-A.wav", "Kick-A.wav" }, { "Kick-.wav", "Kick-.wav" },
        { "Loop-2.tar.gz", "Loop-2.tar.gz" }, { "a-b-12", "a-b" }, { "-3.wav", ".wav" },
    };
    for (const auto& [name, family] : cases)
        EXPECT_EQ (ProjectScan::sampleNameFamily (name), family) << name;
}

TEST (BitwigFile, PreferencesNamePackageFolders)
{
    // The zero byte is built by count, since a string literal converted to std::string would end
    // at it.
    const std::string zero (1, '\0');
    // A run counts only when it looks like an absolute path, so "packages", "ab" and "no slash
    // here" fall out. The closing bracket after a path is cut off, and the path that appears twice
    // is returned once.
    const std::string prefs = "\x01\x02packages" + zero + "C:\\Data\\Packages)" + zero + "/home/u/Bitwig Packages)\x07x" + zero
                            + "/home/u/Bitwig Packages" + zero + "ab" + zero + "no slash here";
    const auto* bytes = reinterpret_cast<const std::uint8_t*> (prefs.data());
    EXPECT_EQ (ProjectScan::bitwigPathsIn (bytes, prefs.size()),
               (std::vector<std::string> { "C:\\Data\\Packages", "/home/u/Bitwig Packages" }));

    const auto folder = freshFolder ("prefs");
    const auto packages = folder / "packages";
    fs::create_directories (packages / "5.0");
    fs::create_directories (folder / "without");
    const auto older = tonvik::test::writtenFile (folder / "a.prefs", tonvik::test::bytesOf ("x " + (folder / "without").string()));
    const auto newer = tonvik::test::writtenFile (folder / "b.prefs", tonvik::test::bytesOf (
        "C:\\Packages" + std::string (1, '\0') + (folder / "without").string() + std::string (1, '\0') + packages.string()));
    // The names fit only the second half of the test. With these times a.prefs is the later file,
    // so it alone decides, and the good folder named in b.prefs does not count.
    tonvik::test::touch (older, 2000000000000);
    tonvik::test::touch (newer, 1000000000000);
    EXPECT_TRUE (ProjectScan::bitwigPackageRootsIn (fileOf (folder)).empty()) << "the newer file names no folder with 5.0";

    // Now b.prefs is the latest. Of its three paths only packages contains a 5.0 folder, so the
    // other two are dropped.
    tonvik::test::touch (newer, 3000000000000);
    EXPECT_EQ (ProjectScan::bitwigPackageRootsIn (fileOf (folder)), (std::vector<std::string> { packages.string() }));
    EXPECT_TRUE (ProjectScan::bitwigPackageRootsIn (fileOf (folder / "none")).empty());
}
} // namespace
