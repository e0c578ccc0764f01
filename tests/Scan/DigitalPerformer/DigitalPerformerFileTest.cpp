/*
 * Runs the Digital Performer reading on small files written into fresh folders and compares error
 * texts, project fields and the audio paths that were chosen. The content test enters through the
 * general readAnyProjectFile, while the audio and failure tests call readDigitalPerformerFile with
 * an importer whose steps are replaced. documentBytes supplies bytes that pass the content test,
 * so that those replaced steps are reached at all. In the audio test convert hands out chosen
 * references, the reader resolves them to files, and applyAudio records the resolutions before the
 * real step uses them.
 */
#include "Scan/DigitalPerformer/DigitalPerformerFile.h"

#include "Core/AudioFixtures.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Support/TestSupport.h"
#include "Scan/AudioTreeFixtures.h"

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

juce::File fileAt (const fs::path& path)
{
    return juce::File (path.string());
}

/** `size` bytes starting with `first`. */
Bytes documentBytes (std::size_t size, unsigned char first = 8)
{
    Bytes bytes (size, 0x41);
    // With size 0 there is no first byte to set; the guard keeps the write inside the vector.
    if (size > 0)
        bytes[0] = first;
    return bytes;
}

TEST (DigitalPerformerFile, ContentTestDecidesReadAndScan)
{
    const auto folder = tonvik::test::freshFolder ("dp");
    const SampleChoiceTable noChoices;
    // The cases pin the rule from both sides: 10 bytes starting with 8 pass, 9 bytes fail, and 10
    // bytes starting with 7 fail. Extension and letter case vary among the accepted ones.
    const struct
    {
        const char* name;
        Bytes bytes;
        bool document;
    } cases[] = {
        { "Song.perf", documentBytes (10), true },
        { "Song.DPDOC", documentBytes (64), true },
        { "Song.dp", documentBytes (10), true },
        { "Short.perf", documentBytes (9), false },
        { "Other.perf", documentBytes (10, 7), false },
        { "Empty.perf", {}, false },
    };
    for (const auto& c : cases)
    {
        tonvik::test::writeBytes (folder / c.name, c.bytes);
        const auto file = fileAt (folder / c.name);
        const auto result = ProjectScan::readAnyProjectFile (file, nullptr, &noChoices, {});
        // A refused file still gets the Digital Performer text, so the name alone picks the format
        // and the bytes decide afterwards.
        if (! c.document)
        {
            EXPECT_EQ (result.error, "Digital Performer file not readable: Not a Digital Performer project") << c.name;
            continue;
        }
        ASSERT_EQ (result.error, "") << c.name;
        EXPECT_EQ (result.project.sourceFormat, "digitalperformer");
        EXPECT_EQ (result.project.applicationName, "Digital Performer");
        EXPECT_TRUE (result.project.tracks.empty());
        // An accepted file of filler bytes has no tracks, and this single finding tells it apart
        // from a song that is really empty.
        EXPECT_EQ (result.project.importFindings, R"([{"code":"inhalt_nicht_gelesen","detail":"","count":1}])");
    }

    // A file that does not open fails the content test, not the load.
    EXPECT_EQ (ProjectScan::readDigitalPerformerFile (fileAt (folder / "Gone.perf")).error,
               "Digital Performer file not readable: Not a Digital Performer project");
}

/** An importer whose conversion holds the given references, each on its own clip, and that
    keeps the resolutions its audio step was handed. */
struct FakeDp
{
    // convert copies this list at the time of the read, so a test may change it between two reads
    // with the same fake.
    std::vector<tonvik::DpConversion::AudioReference> references;
    std::vector<tonvik::DpAudioResolution> seen;

    // The callbacks capture `this`, so the FakeDp must outlive the importer and stay where it is.
    // Steps that are not replaced, such as read, keep their defaults.
    tonvik::DpImporter importer()
    {
        tonvik::DpImporter fake;
        fake.convert = [this] (const tonvik::DpDocument&)
        {
            tonvik::DpConversion conversion;
            conversion.project = tonvik::test::audioTree ("Digital Performer", references.size());
            conversion.audio = references;
            // Reference i gets the place { 0, i }. named() leaves the places empty, so without
            // this loop no reference would point at a clip.
            for (std::size_t i = 0; i < conversion.audio.size(); ++i)
                conversion.audio[i].places = { { 0, i } };
            return conversion;
        };
        fake.applyAudio = [this] (const std::vector<tonvik::DpConversion::AudioReference>& refs, const std::vector<tonvik::DpAudioResolution>& resolutions,
                                  tonvik::XmlNode& tree, std::vector<tonvik::ImportFinding>& findings)
        {
            // Kept before the real step runs, so a test can look at them even when that step
            // reports an error. A second read replaces the list.
            seen = resolutions;
            return tonvik::applyDpAudio (refs, resolutions, tree, findings);
        };
        return fake;
    }
};

// With the defaults the reader has just the file name to search by; stored path and base folder
// are given separately because one is of no use without the other.
tonvik::DpConversion::AudioReference named (std::string fileName, std::string storedPath = {}, std::string base = {})
{
    return { std::move (fileName), std::move (storedPath), std::move (base), {} };
}

TEST (DigitalPerformerFile, AudioBesideAutosavesAndStored)
{
    const auto root = tonvik::test::freshFolder ("dpaudio");
    const auto wav = tonvik::test::pcmWav ({ 1, 2, 48000, 16 }, 4800);
    tonvik::test::writeBytes (root / "Song" / "Audio Files" / "a.wav", wav);
    // This b.wav lies beside the autosave but has no audio header, so existing under the right
    // name must not be enough to end the search.
    tonvik::test::writeText (root / "Song" / "Autosaves" / "Audio Files" / "b.wav", "no header");
    tonvik::test::writeBytes (root / "Song" / "Audio Files" / "b.wav", wav);
    tonvik::test::writeBytes (root / "B" / "Audio" / "c.wav", wav);
    // A file of the same name in another project's folder. It must not be taken for Song, and it
    // is the bait for the lower-case folder at the end.
    tonvik::test::writeBytes (root / "Other" / "Audio Files" / "a.wav", wav);

    const auto autosave = root / "Song" / "Autosaves" / "x.perf";
    tonvik::test::writeBytes (autosave, documentBytes (10));
    FakeDp fake;
    // In order: found by name, found by name past an unreadable copy, found by stored path and
    // base, not there at all, and a stored path without its base.
    fake.references = { named ("a.wav"), named ("b.wav"), named ("c.wav", "//Audio/c.wav", (root / "B").string()), named ("gone.wav"),
                        named ("c.wav", "Audio/c.wav", "") };
    const auto result = ProjectScan::readDigitalPerformerFile (fileAt (autosave), nullptr, fake.importer());
    ASSERT_EQ (result.error, "");
    // Stops here on a wrong count, because the checks below index into the list.
    ASSERT_EQ (fake.seen.size(), 5u);
    EXPECT_EQ (fake.seen[0].path, (root / "Song" / "Audio Files" / "a.wav").string()) << "the project's above its Autosaves";
    EXPECT_EQ (fake.seen[1].path, (root / "Song" / "Audio Files" / "b.wav").string()) << "an unreadable copy is passed over";
    EXPECT_EQ (fake.seen[2].path, (root / "B" / "Audio" / "c.wav").string()) << "the stored path in its base folder";
    ASSERT_TRUE (fake.seen[2].header);
    // 4800 is the length given to pcmWav, so the header was read from the file that was found.
    EXPECT_EQ (fake.seen[2].header->frames, 4800u);
    EXPECT_EQ (fake.seen[3].path, "");
    EXPECT_EQ (fake.seen[4].path, "") << "a stored path needs its base folder";
    // Two references end without a file, gone.wav and the c.wav without a base folder, hence 2 as
    // detail and count.
    EXPECT_NE (result.project.importFindings.find (R"({"code":"md_audio_ohne_datei","detail":"2","count":2})"), std::string::npos)
        << result.project.importFindings;
    EXPECT_TRUE (result.project.missingSamples.empty()) << "no missing samples are recorded";

    // Only "Autosaves" in that case leads to the project folder above.
    const auto lower = root / "Other" / "autosaves" / "y.perf";
    tonvik::test::writeBytes (lower, documentBytes (10));
    // a.wav does exist in Other/Audio Files, one level up, so the empty path shows that the letter
    // case of the folder name decides.
    fake.references = { named ("a.wav") };
    ASSERT_EQ (ProjectScan::readDigitalPerformerFile (fileAt (lower), nullptr, fake.importer()).error, "");
    EXPECT_EQ (fake.seen.at (0).path, "");
}

TEST (DigitalPerformerFile, ImporterFailures)
{
    const auto file = tonvik::test::freshFolder ("dpsteps") / "Song.perf";
    // The bytes must pass the content test; otherwise each case below would end in that test's
    // error instead of its own step's.
    tonvik::test::writeBytes (file, documentBytes (10));
    const auto readAs = [&] (const tonvik::DpImporter& importer) { return ProjectScan::readDigitalPerformerFile (fileAt (file), nullptr, importer).error; };

    tonvik::DpImporter failing;
    failing.read = [] (const std::uint8_t*, std::size_t) { return tonvik::DpRead { std::nullopt, "Digital Performer file is too short" }; };
    EXPECT_EQ (readAs (failing), "Digital Performer file not readable: Digital Performer file is too short");

    // Starting again from a default importer puts the read step back, as its failure would
    // otherwise hide the one from convert.
    failing = {};
    failing.convert = [] (const tonvik::DpDocument&) { return tonvik::DpConversion {}; };
    EXPECT_EQ (readAs (failing), "Digital Performer cannot be converted: the project has no readable notes or audio clips");

    failing = {};
    // The filler document has no audio references, yet the audio step is still called, and its
    // text comes back under the prefix for a converted project.
    failing.applyAudio = [] (const auto&, const auto&, tonvik::XmlNode&, auto&) { return std::string ("Digital Performer audio references and resolutions differ"); };
    EXPECT_EQ (readAs (failing), "Converted project not readable: Digital Performer audio references and resolutions differ");
}
} // namespace
