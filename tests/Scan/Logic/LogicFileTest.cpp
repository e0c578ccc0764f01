/*
 * Covers the reading of Logic and GarageBand bundles, from the files inside the bundle to the
 * stored project. Bundles are made on disk from template project data, either as a plain
 * ProjectData file or wrapped in a keyed archive, with an optional ProjectInformation.plist. The
 * first tests use the general entry through readBundle. The later ones call readLogicFile with an
 * importer whose steps are replaced: convert supplies audio regions, the reader looks for their
 * files and headers, and the audio step receives the resolutions. The archive reader is also
 * tested on its own, on bytes in memory.
 */
#include "Scan/Logic/LogicFile.h"

#include "Core/AudioFixtures.h"
#include "Core/Formats/Logic/LogicBlockFile.h"
#include "Core/Encoders/Logic/LogicTemplates.h"
#include "Core/PlistFixtures.h"
#include "Core/PluginStates/Base64Text.h"
#include "Core/Bytes/Sha256.h"
#include "Scan/Road/ProjectStamp.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Support/TestSupport.h"
#include "Scan/AudioTreeFixtures.h"

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;
namespace logic = tonvik::logic;
using tonvik::test::PlistBuilder;

juce::File fileAt (const fs::path& path)
{
    return juce::File (path.string());
}

/** Project data of one instrument and one audio track, as the Logic export starts from. */
std::string projectData()
{
    return tonvik::writeLogicFile (tonvik::logicTemplates().base);
}

/** An XML keyed archive whose objects hold the given data, base64 as property lists keep it. */
std::string archivedSong (const std::string& data, const std::string& before = {})
{
    std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>$archiver</key><string>NSKeyedArchiver</string>"
                       "<key>$objects</key><array>";
    // `before` goes ahead of the song, so a reader that simply took the first data object would
    // pick the wrong one. An empty part adds no data element at all.
    for (const auto* part : { &before, &data })
        if (! part->empty())
        {
            std::string encoded;
            tonvik::appendBase64 (encoded, reinterpret_cast<const std::uint8_t*> (part->data()), part->size());
            text += "<data>\n" + encoded + "\n</data>";
        }
    return text + "</array></dict></plist>";
}

/** A binary ProjectInformation.plist naming the saving application and the active alternative. */
void writeInformation (const fs::path& bundle, const std::string& lastSavedFrom, std::uint64_t activeVariant)
{
    PlistBuilder plist;
    const auto bytes = plist.build (plist.dictionary ({ { plist.ascii ("LastSavedFrom"), plist.ascii (lastSavedFrom) },
                                                        { plist.ascii ("ActiveVariant"), plist.integer (activeVariant) } }));
    tonvik::test::writeBytes (bundle / "Resources" / "ProjectInformation.plist", bytes);
}

// Keeps the tree next to the result, because some checks look at nodes of the converted tree as
// well as at the stored project.
struct Read
{
    ProjectScan::FileResult result;
    tonvik::XmlNode tree;
};

Read readBundle (const fs::path& bundle)
{
    Read read;
    const SampleChoiceTable noChoices;
    read.result = ProjectScan::readAnyProjectFile (fileAt (bundle), nullptr, &noChoices, {}, &read.tree);
    return read;
}

TEST (LogicFile, BundleStoredWithWhatItsFilesSay)
{
    const auto bundle = tonvik::test::freshFolder ("logic") / "Song.logicx";
    const auto data = projectData();
    // The folder 000 belongs to alternative 0, the one that writeInformation names as active.
    tonvik::test::writeText (bundle / "Alternatives" / "000" / "ProjectData", data);
    writeInformation (bundle, "Logic Pro X 10.7.4", 0);

    const auto read = readBundle (bundle);
    ASSERT_EQ (read.result.error, "");
    const auto& project = read.result.project;
    EXPECT_EQ (project.sourceFormat, "logic");
    EXPECT_EQ (project.path, bundle.string());
    EXPECT_EQ (project.sourceChecksum, tonvik::sha256Hex (data.data(), data.size())) << "of the project data";
    // Modification time and size come from the stamp of the whole bundle, whereas the checksum
    // covers the project data alone.
    const auto stamp = ProjectScan::projectStamp (fileAt (bundle));
    EXPECT_EQ (project.sourceModified, stamp.modified);
    EXPECT_EQ (project.sourceSize, stamp.size);
    // The two tracks of the template, one instrument and one audio.
    ASSERT_EQ (project.tracks.size(), 2u);
    // The plist holds one text, "Logic Pro X 10.7.4", which is split into name and version.
    EXPECT_EQ (project.applicationName, "Logic Pro X");
    EXPECT_EQ (project.applicationVersion, "10.7.4");
    // An unknown key comes with its reason, so it cannot be mistaken for a key that was read.
    EXPECT_FALSE (project.declaredKey.known);
    EXPECT_EQ (project.declaredKey.reason, "Tonart nicht in den Projektdaten");
    // An empty list: a binary plist raises no finding, in contrast to the XML one in the next
    // test.
    EXPECT_EQ (project.importFindings, "[]");

    const auto* application = tonvik::firstChild (read.tree, "Application");
    ASSERT_NE (application, nullptr);
    EXPECT_EQ (*application->findAttribute ("name"), "Logic Pro X");
    EXPECT_EQ (*application->findAttribute ("version"), "10.7.4");
}

TEST (LogicFile, FormatNamesAndBundleFailures)
{
    const auto root = tonvik::test::freshFolder ("logicfail");

    // A GarageBand bundle whose project information is XML: read, with a note on it.
    const auto band = root / "Song.band";
    tonvik::test::writeText (band / "Alternatives" / "000" / "ProjectData", projectData());
    tonvik::test::writeText (band / "Resources" / "ProjectInformation.plist", "<?xml version=\"1.0\"?><plist><dict/></plist>");
    auto read = readBundle (band);
    ASSERT_EQ (read.result.error, "");
    EXPECT_EQ (read.result.project.sourceFormat, "garageband");
    // The plist's dictionary is empty, so the name follows from the kind of bundle.
    EXPECT_EQ (read.result.project.applicationName, "GarageBand");
    EXPECT_EQ (read.result.project.importFindings, R"([{"code":"logic_plist_xml","detail":"ProjectInformation.plist","count":1}])");

    // The upper-case extension must be recognised as GarageBand too, which the prefix of the error
    // shows.
    fs::create_directories (root / "Empty.BAND");
    EXPECT_EQ (readBundle (root / "Empty.BAND").result.error, "GarageBand-Datei nicht lesbar: ProjectData is missing");
    fs::create_directories (root / "Empty.logicx");
    EXPECT_EQ (readBundle (root / "Empty.logicx").result.error, "Logic-Datei nicht lesbar: ProjectData is missing");

    // An older bundle keeps its song as an archived property list at the top.
    tonvik::test::writeText (root / "Old.logicx" / "projectData", "bplist00 not an archive");
    // The text starts with the mark of a binary property list, but that alone does not make it an
    // archive. The error names the older projectData file.
    read = readBundle (root / "Old.logicx");
    EXPECT_EQ (read.result.error, "Logic-Datei nicht lesbar: projectData: not an NSKeyedArchiver");
    EXPECT_EQ (read.result.project, tonvik::Project());

    const auto archive = archivedSong (projectData());
    tonvik::test::writeText (root / "Archived.logicx" / "projectData", archive);
    read = readBundle (root / "Archived.logicx");
    ASSERT_EQ (read.result.error, "");
    EXPECT_EQ (read.result.project.tracks.size(), 2u);
    EXPECT_EQ (read.result.project.sourceChecksum, tonvik::sha256Hex (archive.data(), archive.size()))
        << "the data file as stored, not what is unpacked from it";
}

TEST (LogicArchivedSong, TheSongIsTheArchivedDataThatHoldsProjectData)
{
    const auto unpack = [] (const std::string& text) { return logic::readArchivedSong (reinterpret_cast<const std::uint8_t*> (text.data()), text.size()); };
    const auto data = projectData();
    // "not a song" is the first data object here, so the right answer depends on looking at the
    // contents.
    const auto song = unpack (archivedSong (data, "not a song"));
    EXPECT_EQ (song.error, "");
    EXPECT_EQ (std::string (song.bytes.begin(), song.bytes.end()), data) << "the data that begins with the magic bytes";

    PlistBuilder plist;
    // The same order in binary form: a two-byte object first, then the song.
    const auto binary = plist.build (plist.dictionary ({ { plist.ascii ("$archiver"), plist.ascii ("NSKeyedArchiver") },
                                                          { plist.ascii ("$objects"), plist.array ({ plist.data ({ 1, 2 }), plist.data ({ data.begin(), data.end() }) }) } }));
    const auto fromBinary = logic::readArchivedSong (binary.data(), binary.size());
    EXPECT_EQ (fromBinary.error, "");
    EXPECT_EQ (fromBinary.bytes.size(), data.size());

    // The archive is complete and well formed, so it gets an error of its own, different from a
    // cut or foreign file.
    EXPECT_EQ (unpack (archivedSong ("only other data")).error, "projectData: song block is missing");

    // A cut archive may still hold its whole song, but not the file that was saved.
    const auto archive = archivedSong (data);
    // Four cuts: one byte short of the end; right behind the first closing data tag, whose text is
    // 7 characters long, so the song is whole but the closing tags are gone; 20 characters before
    // that tag, inside the base64; and ahead of the first data element.
    for (const auto end : { archive.size() - 1, archive.find ("</data>") + 7, archive.find ("</data>") - 20, archive.find ("<data>") })
        EXPECT_EQ (unpack (archive.substr (0, end)).error, "projectData: the archive is cut off") << end;
    // Empty input, a plist that names no archiver, the archiver's name outside a plist, and a
    // binary mark with nothing usable behind it.
    for (const auto& other : { std::string(), std::string ("<plist><dict/></plist>"), std::string ("NSKeyedArchiver <plist/>"), std::string ("bplist00 short") })
        EXPECT_EQ (unpack (other).error, "projectData: not an NSKeyedArchiver") << other;
    // A null pointer with size 0 must be answered like empty input.
    EXPECT_EQ (logic::readArchivedSong (nullptr, 0).error, "projectData: not an NSKeyedArchiver");
}

/** An importer whose conversion holds the given audio regions, one clip each, and whose audio
    step gives each clip with a found file its audio (and `extraPath` to the last clip when that
    has none), keeping the resolutions it was handed. */
struct FakeLogic
{
    std::vector<logic::AudioReference> references;
    // Lets the audio step name a file that the reader did not resolve itself; empty means no such
    // clip.
    std::string extraPath;
    std::vector<logic::AudioResolution> seen;

    // The callbacks capture `this`, so the FakeLogic has to outlive the importer. The read step
    // stays the default, which is why the bundles need real project data.
    logic::Importer importer()
    {
        logic::Importer fake;
        fake.convert = [this] (const logic::Document&, const std::string&, const std::string&, const std::string&)
        {
            logic::Conversion conversion;
            conversion.project = tonvik::test::audioTree ("Logic Pro", references.size());
            conversion.audio = references;
            // Ties region i to clip i of the tree, since regionOf does not set a clip.
            for (std::size_t i = 0; i < conversion.audio.size(); ++i)
                conversion.audio[i].clip = i;
            return conversion;
        };
        // The return type is spelled out because `return {}` gives the compiler nothing to deduce
        // it from; the empty text means success.
        fake.applyAudio = [this] (const std::vector<logic::AudioReference>&, const std::vector<logic::AudioResolution>& resolutions,
                                  tonvik::XmlNode& tree, std::vector<tonvik::ImportFinding>&) -> std::string
        {
            seen = resolutions;
            tonvik::test::attachFoundAudio (tree, resolutions, extraPath);
            return {};
        };
        return fake;
    }
};

// `own` holds the audio properties that the project itself keeps for the region, as opposed to
// those read from the sound file.
logic::AudioReference regionOf (std::vector<std::string> candidates, std::optional<tonvik::AudioHeader> own = std::nullopt)
{
    logic::AudioReference reference;
    reference.candidates = std::move (candidates);
    reference.header = own;
    return reference;
}

// Passes "p1" as the project's key, which the missing-sample test later expects as the lookup
// scope.
ProjectScan::FileResult readWith (const fs::path& bundle, FakeLogic& fake)
{
    const SampleChoiceTable noChoices;
    return ProjectScan::readLogicFile (fileAt (bundle), nullptr, &noChoices, "p1", nullptr, fake.importer());
}

fs::path plainBundle (const std::string& hint)
{
    const auto bundle = tonvik::test::freshFolder (hint) / "Song.logicx";
    tonvik::test::writeText (bundle / "Alternatives" / "000" / "ProjectData", projectData());
    return bundle;
}

TEST (LogicFile, RegionsShareOneHeaderPerFile)
{
    const auto bundle = plainBundle ("logicheads");
    const auto audio = bundle.parent_path() / "Audio";
    const auto good = audio / "good.wav";
    tonvik::test::writeBytes (good, tonvik::test::pcmWav ({ 1, 2, 48000, 16 }, 4800));
    const auto broken = audio / "broken.wav";
    tonvik::test::writeText (broken, "no audio header here");
    // The two differ in every value but "pcm", so the checks can tell which one was used.
    const tonvik::AudioHeader ownFirst { "wav", "pcm", 96000, 1, 48000, 24 };
    const tonvik::AudioHeader ownSecond { "aiff", "pcm", 10, 2, 44100, 16 };

    FakeLogic fake;
    // Five regions: a missing candidate followed by a good one, the same good file again, one
    // unreadable file twice with different own properties, and a region without candidates.
    fake.references = { regionOf ({ (audio / "gone.wav").string(), good.string() }), regionOf ({ good.string() }),
                        regionOf ({ broken.string() }, ownFirst), regionOf ({ broken.string() }, ownSecond), regionOf ({}) };
    // No region lists this path, so the reader has no header for it when the audio step puts it
    // into the tree.
    fake.extraPath = (audio / "never-asked.wav").string();
    const auto result = readWith (bundle, fake);
    ASSERT_EQ (result.error, "");
    ASSERT_EQ (fake.seen.size(), 5u);

    EXPECT_EQ (fake.seen[0].path, good.string()) << "the first candidate that exists";
    EXPECT_EQ (fake.seen[1].path, good.string());
    ASSERT_TRUE (fake.seen[0].header && fake.seen[1].header);
    EXPECT_EQ (fake.seen[0].header->frames, 4800u);
    EXPECT_EQ (*fake.seen[1].header, *fake.seen[0].header);

    // The project's own properties stand in for a header that does not read, and the first
    // one kept for the path serves the later regions too.
    EXPECT_EQ (fake.seen[2].header, ownFirst);
    EXPECT_EQ (fake.seen[3].header, ownFirst);

    const auto* fromFile = tonvik::test::analysisOf (result.project, good.string());
    ASSERT_NE (fromFile, nullptr);
    EXPECT_TRUE (fromFile->headerDuration.known);
    const auto* unread = tonvik::test::analysisOf (result.project, fake.extraPath);
    ASSERT_NE (unread, nullptr);
    // The clip is still listed, but its duration is unknown, with a reason that points at the
    // header.
    EXPECT_EQ (unread->headerDuration.reason, "kein gelesener Logic-Audiokopf");
    // A region without any candidates is not counted as a missing sample.
    EXPECT_TRUE (result.project.missingSamples.empty());
}

TEST (LogicFile, UnresolvedRegionsAndMissingSamples)
{
    const auto bundle = plainBundle ("logicmissing");
    const auto folder = bundle.parent_path() / "Audio";
    // The folder must exist, because one region names it as its candidate to show that existing is
    // not enough.
    fs::create_directories (folder);
    const auto unreadableNoOwn = folder / "noise.wav";
    tonvik::test::writeText (unreadableNoOwn, "not audio");

    auto skipped = regionOf ({ "/nowhere/skipped.wav" });
    // With a reason set, the region stays unresolved, and although its path leads nowhere it must
    // not be reported as missing.
    skipped.reason = "the converter does not want it";
    FakeLogic fake;
    // Only region 0 has candidates that all fail to exist. The others are a folder, an unreadable
    // file, a region with a reason and one without candidates.
    fake.references = { regionOf ({ "/nowhere/first.wav", "/nowhere/second.wav" }), regionOf ({ folder.string() }),
                        regionOf ({ unreadableNoOwn.string() }), skipped, regionOf ({}) };
    const auto result = readWith (bundle, fake);
    ASSERT_EQ (result.error, "");
    ASSERT_EQ (fake.seen.size(), 5u);
    EXPECT_EQ (fake.seen[1].path, "") << "a folder is no audio file";
    EXPECT_EQ (fake.seen[2].path, unreadableNoOwn.string()) << "keeps its path";
    // The file has no readable header and the region brings no properties of its own, so there is
    // nothing to fall back on.
    EXPECT_FALSE (fake.seen[2].header);
    EXPECT_EQ (fake.seen[3].path, "");

    // Only the region whose candidates all miss is a missing sample; the folder exists.
    ASSERT_EQ (result.project.missingSamples.size(), 1u);
    const auto& missing = result.project.missingSamples[0];
    // Of the two candidates that fail, the first is the one reported.
    EXPECT_EQ (missing.expectedPath, "/nowhere/first.wav");
    EXPECT_EQ (missing.lookupPath, "/nowhere/first.wav");
    EXPECT_EQ (missing.lookupScope, "p1") << "bound to this project";
    EXPECT_EQ (missing.clipIndexes, (std::vector<std::uint64_t> { 0 }));
}

TEST (LogicFile, ImporterFailuresNameTheFormat)
{
    const auto bundle = plainBundle ("logicsteps");
    const SampleChoiceTable noChoices;
    const auto readAs = [&] (const logic::Importer& importer)
    { return ProjectScan::readLogicFile (fileAt (bundle), nullptr, &noChoices, "", nullptr, importer).error; };

    // Each case starts from a default importer and replaces one step, so the error can be traced
    // to that step.
    logic::Importer failing;
    failing.read = [] (const std::uint8_t*, std::size_t) { return logic::ReadResult { std::nullopt, "song block is missing" }; };
    EXPECT_EQ (readAs (failing), "Logic-Datei nicht lesbar: song block is missing");

    failing = {};
    failing.convert = [] (const logic::Document&, const std::string&, const std::string&, const std::string&)
    {
        logic::Conversion conversion;
        conversion.error = "no tracks";
        return conversion;
    };
    EXPECT_EQ (readAs (failing), "Logic nicht umwandelbar: no tracks");

    failing = {};
    failing.convert = [] (const logic::Document&, const std::string&, const std::string&, const std::string&)
    {
        logic::Conversion conversion;
        conversion.project = tonvik::test::audioTree ("Logic Pro", 1);
        conversion.audio = { regionOf ({ "/nowhere/a.wav" }) };
        // The tree has one clip, so 0 is the only valid index and 3 points past the end.
        conversion.audio[0].clip = 3;
        return conversion;
    };
    EXPECT_EQ (readAs (failing), "Logic-Audio: audio clip is missing") << "the importer's own audio step";

    failing = {};
    failing.convert = [] (const logic::Document&, const std::string&, const std::string&, const std::string&)
    {
        logic::Conversion conversion;
        // A bare Project element without children: conversion reports success, and the check of
        // the finished tree has to refuse it.
        conversion.project = tonvik::xmlElement ("Project", { { "version", "1.0" } });
        return conversion;
    };
    // Only the prefix is compared; the problem named behind it goes into the failure message.
    EXPECT_EQ (readAs (failing).rfind ("Umgewandeltes Projekt nicht lesbar: ", 0), 0u) << readAs (failing);
}
} // namespace
