/*
 * Checks how Cubase and Nuendo projects are read, and how the audio files their clips name are
 * found. Some tests write small project containers or take shared fixtures and read them through
 * `readCubaseFile`. Others leave the container out: they convert a document made by hand and run
 * `CubaseAudioSearch` on the result. There the order counts: `apply` puts the found paths into the
 * converted tree, the model is made from that tree, and `finish` then adds the finds and the
 * missing samples to the model. Helpers turn trees and models into lists of strings, so that one
 * comparison shows every difference.
 */
#include "Scan/Cubase/CubaseFile.h"

#include "Core/Formats/Cubase/ArrangementWriter.h"
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Cubase/CubaseConversion.h"
#include "Core/Conversion/ModelConversion.h"
#include "Scan/SampleFixtures.h"
#include "Scan/Cubase/CubaseAudioFiles.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Scan/Samples/SampleFolders.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
namespace fs = std::filesystem;
using namespace std::string_literals;
using tonvik::test::fileOf;
using tonvik::test::freshFolder;
using tonvik::test::sineWav;
using tonvik::test::writtenFile;
using tonvik::test::cubase::ArchiveWriter;
using tonvik::test::cubase::Bytes;
using tonvik::test::cubase::projectFile;
using tonvik::test::cubase::versionArchive;

ProjectScan::FileResult readCubase (const fs::path& path)
{
    const SampleChoiceTable noChoices;
    return ProjectScan::readCubaseFile (fileOf (path), nullptr, &noChoices, {});
}

void keyedText (ArchiveWriter& a, const std::string& key, const std::string& text)
{
    // The `s` after the literal keeps its zero bytes; as a plain C string it would end before its
    // first byte. The text is stored with a closing zero that counts as part of it.
    a.raw (key).raw ("\0\0\x08"s).string (text + '\0');
}

/** Archive bytes holding an arrangement setup with the bar offset -2 and two plugin runs. */
Bytes setupAndPlugins()
{
    ArchiveWriter a;
    // The name with its closing zero is 14 bytes long, so 82 zeros follow and the next field
    // starts 96 bytes after the start of the name. A longer name would need a smaller fill.
    a.zeros (5).raw ("PArrangeSetup\0"s).zeros (96 - 14);
    // The offset is signed but written as an unsigned number: -2 becomes 0xFFFFFFFE, which the
    // reader has to turn back into -2.
    a.raw ("\0\0\0\x06\0\0\0"s).u8 (1).u32 (static_cast<std::uint32_t> (-2)).zeros (8);
    // The order matters, as the test expects the devices in the order of these runs.
    for (const auto& [guid, name] : { std::pair { "D39D5B69D6AF42FA1234567868495645", "Hive" }, { "ABCDEF0123456789ABCDEF0123456789", "Echo" } })
    {
        a.raw ("Plugin UID");
        keyedText (a, "GUID", guid);
        keyedText (a, "Plugin Name", name);
        a.zeros (24);
    }
    return a.bytes;
}

fs::path writeProject (const fs::path& folder, const std::string& name, std::optional<std::pair<std::string, std::string>> version)
{
    std::vector<tonvik::test::cubase::Chunk> chunks;
    // Without a version the chunk is left out altogether, not written empty, so the reader has no
    // application name to go by.
    if (version)
        chunks.push_back ({ "Version", "PAppVersion", versionArchive (4, version->first, version->second) });
    chunks.push_back ({ "Arrangement1", "PArrangement", tonvik::test::cubase::ArrangementWriter().openList ("", 0).finish() });
    chunks.push_back ({ "Devices", "FAttributes", setupAndPlugins() });
    writtenFile (folder / name, projectFile (4, chunks));
    return folder / name;
}

TEST (CubaseFile, TheDocumentGivesFormatApplicationBarOffsetAndDevices)
{
    const auto folder = freshFolder ("cubase");
    const auto result = readCubase (writeProject (folder, "Song.cpr", std::pair { "Cubase Pro"s, "13.0.41"s }));
    ASSERT_EQ (result.error, "");
    const auto& project = result.project;
    EXPECT_EQ (project.sourceFormat, "cubase");
    EXPECT_EQ (project.applicationName, "Cubase Pro");
    EXPECT_EQ (project.applicationVersion, "13.0.41");
    ASSERT_TRUE (project.barOffset.known);
    EXPECT_EQ (project.barOffset.value, -2);
    ASSERT_EQ (project.devices.size(), 2u);
    EXPECT_EQ (project.devices[0].name, "Hive");
    EXPECT_EQ (project.devices[1].name, "Echo");
    EXPECT_EQ (project.importFindings.find ("cubase_tempo_unklar"), std::string::npos) << project.importFindings;

    // The application name decides the format, and the file's ending counts only where there is no
    // name: "Nuendo.cpr" is a Nuendo project and "Old.npr" a Cubase one, while the two files
    // called "Bare" go by .npr and .cpr.
    struct Case
    {
        const char* file;
        std::optional<std::pair<std::string, std::string>> version;
        std::string format;
    };
    for (const auto& c : { Case { "Nuendo.cpr", std::pair { "Nuendo"s, "13.0.41"s }, "nuendo" }, Case { "Bare.npr", std::nullopt, "nuendo" },
                           Case { "Bare.cpr", std::nullopt, "cubase" }, Case { "Old.npr", std::pair { "Cubase"s, "9.0.1"s }, "cubase" } })
    {
        const auto other = readCubase (writeProject (folder, c.file, c.version));
        ASSERT_EQ (other.error, "") << c.file;
        EXPECT_EQ (other.project.sourceFormat, c.format) << c.file;
        // These files hold the same setup bytes with the offset -2 as the first project, yet the
        // offset counts as not read. An offset that is not known has to say so with a reason and
        // must not show up as a plain 0.
        EXPECT_FALSE (other.project.barOffset.known) << c.file;
        EXPECT_EQ (other.project.barOffset.reason, "Taktversatz nicht gelesen") << c.file;
    }
}

TEST (CubaseFile, FailuresNameTheirStep)
{
    const auto folder = freshFolder ("cubase");
    EXPECT_EQ (readCubase (folder / "none.cpr").error, "File not readable: " + (folder / "none.cpr").string());

    // Forty bytes without any container structure. The file can be opened, so the error must speak
    // of its content, unlike the error for the file that is not there.
    writtenFile (folder / "junk.cpr", Bytes (40, 'x'));
    const auto junk = readCubase (folder / "junk.cpr");
    EXPECT_EQ (junk.error, "Cubase file not readable: not a Cubase project container");
    // The blank after 40 belongs to the check: without it "size 400" would pass too.
    EXPECT_TRUE (junk.diagnosis.starts_with ("size 40 ")) << junk.diagnosis;
}

/** A document at 120 whose one track plays the named files, linear clips of one second. */
tonvik::CubaseDocument playing (const std::vector<std::pair<std::string, std::string>>& filesAndFolders)
{
    tonvik::CubaseDocument document;
    document.tempoPoints.push_back ({});
    document.tempoMode = 1;
    document.signatures.push_back ({});
    tonvik::CubaseTrack track;
    for (const auto& [name, folder] : filesAndFolders)
    {
        // The clips keep the start they are made with, so they all begin at the same place unless
        // a test moves them.
        tonvik::CubaseAudioClip clip;
        clip.length = 44100;
        clip.fileName = name;
        clip.folder = folder;
        // Makes the length count in samples, so 44100 is one second at 44.1 kHz whatever the
        // tempo.
        clip.timebase = tonvik::CubaseAudioClip::Timebase::linear;
        track.audioClips.push_back (clip);
    }
    document.tracks.push_back (track);
    return document;
}

/** The "path" of each clip's "File", empty for a clip without one. */
std::vector<std::string> filePaths (const tonvik::XmlNode& project)
{
    std::vector<std::string> paths;
    // Goes down from "Arrangement" to "Lanes" and takes the clips of the first lane only, which is
    // enough for documents with one track. Neither element is checked for, so the tree must have
    // both and at least one lane.
    for (const auto& clip : tonvik::firstChild (*tonvik::firstChild (project, "Arrangement"), "Lanes")->children.front().children)
    {
        // A clip without a file still adds an empty string. That keeps each path at the index of
        // its clip in the document.
        const auto* audio = tonvik::firstChild (clip, "Audio");
        const auto* file = audio != nullptr ? tonvik::firstChild (*audio, "File") : nullptr;
        paths.push_back (file != nullptr ? *file->findAttribute ("path") : "");
    }
    return paths;
}

// Seven clips, each made to be decided by one rule. The names that lie in several places show
// which place goes first: the user's choice before the stored folder, and the stored folder before
// the sample folders.
TEST (CubaseFile, AudioComesFromTheAudioFolderTheChoicesTheStoredFolderAndTheSampleFolders)
{
    const auto root = freshFolder ("cubase-audio");
    const auto project = root / "Song";
    const auto outside = root / "Elsewhere";
    const auto stored = root / "Stored";
    const auto library = root / "Library";
    const auto chosen = root / "Chosen" / "picked.wav";
    writtenFile (project / "Audio" / "own.wav", sineWav (1, 100));
    // The clip asks for "case.wav" and must not be given this file: here the spelling counts.
    writtenFile (project / "Audio" / "Case.wav", sineWav (1, 100));
    writtenFile (outside / "linked.wav", sineWav (1, 100));
    // The link lies in the "Audio" folder but leads out of the project, so the search must not
    // take it.
    fs::create_symlink (outside / "linked.wav", project / "Audio" / "linked.wav");
    // This name lies in the library as well. The stored folder has to win, which could not be seen
    // if the file were in one place only.
    writtenFile (stored / "stored.wav", sineWav (1, 100));
    writtenFile (stored / "chosen.wav", sineWav (1, 100));
    writtenFile (library / "chosen.wav", sineWav (1, 100));
    writtenFile (library / "stored.wav", sineWav (1, 100));
    writtenFile (library / "library.wav", sineWav (1, 100));
    writtenFile (chosen, sineWav (2, 100));

    // The choice holds only for the project whose id is its scope, so "uid-1" is handed to the
    // search too. Its lookup path is the bare file name that the clip carries.
    SampleChoice choice;
    choice.id = 5;
    choice.scope = "uid-1";
    choice.lookupPath = "chosen.wav";
    choice.chosenPath = chosen.string();
    choice.rule = SampleChoice::byHand;
    const SampleChoiceTable choices ({ choice });
    SampleFolders folders ({ fileOf (library) });

    // "C:\\Old" does not exist on this machine, so library.wav can only come from the sample
    // folders. gone.wav lies in none of the places.
    auto conversion = tonvik::convertCubase (playing ({ { "own.wav", "" }, { "case.wav", "" }, { "linked.wav", "" },
                                                        { "chosen.wav", stored.string() }, { "stored.wav", stored.string() },
                                                        { "library.wav", "C:\\Old" }, { "gone.wav", stored.string() } }));
    ProjectScan::CubaseAudioSearch search (fileOf (project / "Song.cpr"), &folders, &choices, "uid-1");
    // An empty string means success. The call changes the tree inside `conversion`, so everything
    // below works on the changed tree.
    ASSERT_EQ (search.apply (conversion), "");
    // One entry per clip: the empty ones at positions 1, 2 and 6 are case.wav, linked.wav and
    // gone.wav.
    EXPECT_EQ (filePaths (*conversion.project),
               (std::vector<std::string> { (project / "Audio" / "own.wav").string(), "", "", chosen.string(), (stored / "stored.wav").string(),
                                           (library / "library.wav").string(), "" }));

    std::vector<std::string> expected;
    for (const auto& missing : search.missing())
        expected.push_back (missing.file.getFullPathName().toStdString());
    // A missing file is expected in the project's own "Audio" folder, even gone.wav, whose clip
    // names another folder.
    EXPECT_EQ (expected, (std::vector<std::string> { (project / "Audio" / "case.wav").string(), (project / "Audio" / "linked.wav").string(),
                                                     (project / "Audio" / "gone.wav").string() }));
    ASSERT_TRUE (search.missing().front().place);
    EXPECT_EQ (search.missing().front().place->track, "cubase_track_0");

    // The model is made only from a tree that passes the check. The message is built only if the
    // assertion fails, so `front` is not called on an empty list.
    const auto checked = tonvik::readDawProject (*conversion.project);
    ASSERT_TRUE (checked.errors.empty()) << checked.errors.front();
    // The order cannot be changed: the model takes its paths from the tree that `apply` filled,
    // and `finish` needs a model to add to.
    auto model = tonvik::toProjectModel (*checked.project, nullptr, { (project / "Song.cpr").string(), "cubase", "", 0, 0 });
    search.finish (model);
    // One find by choice, chosen.wav, and one by sample folder, library.wav. The files from the
    // project and from the stored folder count as neither.
    EXPECT_EQ (model.sampleChoiceFinds.size(), 1u);
    EXPECT_EQ (model.sampleFolderFinds.size(), 1u);
    std::vector<std::string> missingPaths;
    for (const auto& missing : model.missingSamples)
        missingPaths.push_back (missing.expectedPath);
    // Something does lie at the expected place of the linked file, so it is not listed.
    EXPECT_EQ (missingPaths, (std::vector<std::string> { expected[0], expected[2] }));

    // An "Audio" that leads to another folder is not the project's own.
    const auto linkedProject = root / "Linked";
    fs::create_directories (linkedProject);
    fs::create_directory_symlink (project / "Audio", linkedProject / "Audio");
    EXPECT_TRUE (ProjectScan::cubaseFolderFiles (fileOf (linkedProject), "Audio").empty());
    // The folder has three entries, own.wav, Case.wav and the link, and the link is not counted.
    EXPECT_EQ (ProjectScan::cubaseFolderFiles (fileOf (project), "Audio").size(), 2u);
}

TEST (CubaseFile, TheOtherFilesOfAClipAreLookedForInTheEditsFolderFirst)
{
    const auto root = freshFolder ("cubase-edits");
    const auto project = root / "Song";
    const auto stored = root / "Stored";
    // The three other files differ in where they lie: the fade in "Edits", the gain only in the
    // stored folder, and "own-gone.wav" nowhere.
    writtenFile (project / "Audio" / "own.wav", sineWav (1, 100));
    writtenFile (project / "Edits" / "own-fade.wav", sineWav (1, 100));
    writtenFile (stored / "own-gain.wav", sineWav (1, 100));

    auto document = playing ({ { "own.wav", "" }, { "own.wav", "" } });
    document.tracks.front().audioClips[1].start = 1920;
    // Both clips name the same three files. The folder on drive C does not exist here, so the fade
    // can only be found in the project's own "Edits".
    for (auto& clip : document.tracks.front().audioClips)
        clip.otherFiles = { { "own-fade.wav", "C:\\Song\\Edits\\" }, { "own-gain.wav", stored.string() + "/" },
                            { "own-gone.wav", "C:\\Song\\Edits\\" } };
    auto conversion = tonvik::convertCubase (document);
    // Without sample folders and choices, which may be null, only the project's folders and the
    // stored ones are left to search.
    ProjectScan::CubaseAudioSearch search (fileOf (project / "Song.cpr"), nullptr, nullptr, "");
    ASSERT_EQ (search.apply (conversion), "");
    // The other files stay out of the tree, which plays each clip's own file.
    const auto own = (project / "Audio" / "own.wav").string();
    EXPECT_EQ (filePaths (*conversion.project), (std::vector<std::string> { own, own }));

    const auto checked = tonvik::readDawProject (*conversion.project);
    ASSERT_TRUE (checked.errors.empty()) << checked.errors.front();
    auto model = tonvik::toProjectModel (*checked.project, nullptr, { (project / "Song.cpr").string(), "cubase", "", 0, 0 });
    search.finish (model);
    // Two clips need the file, but it is listed once, with both clip indexes. Its expected place
    // is "Edits", not "Audio" as for a clip's own file.
    ASSERT_EQ (model.missingSamples.size(), 1u);
    EXPECT_EQ (model.missingSamples[0].expectedPath, (project / "Edits" / "own-gone.wav").string());
    EXPECT_EQ (model.missingSamples[0].clipIndexes, (std::vector<std::uint64_t> { 0, 1 }));
}

TEST (CubaseFile, AnAudioErrorFailsTheFile)
{
    auto conversion = tonvik::convertCubase (playing ({ { "own.wav", "" } }));
    // The document has a single clip, index 0, so index 3 points at nothing. It is changed after
    // the conversion, which gives the reference a valid target. `apply` must then return an error
    // and not pass over the reference.
    conversion.audioReferences.front().clipIndex = 3;
    ProjectScan::CubaseAudioSearch search (fileOf (freshFolder ("cubase") / "Song.cpr"), nullptr, nullptr, "");
    EXPECT_EQ (search.apply (conversion), "Audio clip target is missing");
}

/** Each track of the model with what its clips hold: "<name>: <clips> clips, <notes> notes". */
std::vector<std::string> trackContents (const tonvik::Project& project)
{
    std::vector<std::string> lines;
    for (const auto& track : project.tracks)
    {
        std::size_t clips = 0, notes = 0;
        for (const auto& clip : project.clips)
        {
            // Clips are matched by the track's id, because two tracks may have the same name.
            if (clip.trackDawId != track.dawId)
                continue;
            ++clips;
            for (const auto& content : clip.contents)
                notes += content.notes.size();
        }
        // The wording does not change with the number, so expected lines read "1 clips". A track
        // without a name gives a line that starts with the colon.
        lines.push_back (track.name.value_or ("") + ": " + std::to_string (clips) + " clips, " + std::to_string (notes) + " notes");
    }
    return lines;
}

// One changed byte in the name the file gives its arrangement: the project still comes in
// whole, with the note that its file is damaged.
TEST (CubaseFile, AProjectWhoseArrangementNameIsDamagedSaysSo)
{
    TONVIK_REQUIRE_FIXTURES (more, "cubase-more");
    auto bytes = tonvik::test::readBytes (more / "omeriko9-2audiotracksw2audioparts.cpr");
    // Makes sure that the twelve bytes from 24 to 35 still are the name before one is changed.
    // With another fixture the next line would damage something else.
    ASSERT_EQ (std::string (bytes.begin() + 24, bytes.begin() + 36), "Arrangement1");
    // Byte 29 is the sixth letter of the name, the g. Going from 0x67 to 0x27 turns over a single
    // bit and makes it "Arran'ement1".
    bytes[29] = 0x27;
    // The damaged copy goes to a folder of its own, so the shared fixture stays as it is.
    const auto path = freshFolder ("cubase-misnamed") / "2audiotracks.cpr";
    writtenFile (path, bytes);
    const auto result = readCubase (path);
    ASSERT_EQ (result.error, "");
    EXPECT_EQ (result.project.tracks.size(), 2u);
    EXPECT_EQ (result.project.tempo, "120");
    EXPECT_NE (result.project.importFindings.find (R"({"code":"cubase_datei_beschaedigt","detail":""})"), std::string::npos)
        << result.project.importFindings;
}

TEST (CubaseFile, TheSharedProjects)
{
    TONVIK_REQUIRE_FIXTURES (folder, "cubase-cpr");
    TONVIK_REQUIRE_FIXTURES (songs, "cubase-songs");
    TONVIK_REQUIRE_FIXTURES (more, "cubase-more");

    // The cases fill these members by position, and only those from `tempo` on have defaults. A
    // case that names its audio tracks must therefore also give the tempo and the missing samples,
    // as "NutstoneOrg-Flow.cpr" does with "120" and an empty list.
    struct Expected
    {
        fs::path file;
        std::string application;
        std::string version;
        std::size_t devices;
        // Empty means that the offset is not read from this file, which is not the same as 0:
        // version 14.0.30 is read as 0, while 11.0.41 leaves it unknown.
        std::optional<std::int32_t> barOffset;
        std::vector<std::string> tracks;
        std::string tempo = "120";

        /** The missing samples by file name, and the clips that need each. */
        std::vector<std::string> missing = {};
        // The names of the tracks whose content type is audio, in track order. The default expects
        // none.
        std::vector<std::string> audioTracks = {};
    };
    const std::vector<Expected> cases {
        // Both its audio files are gone: the one the two clips play, and the one a fade on the
        // second clip was written into.
        { more / "omeriko9-2audiotracksw2audioparts.cpr", "Cubase SX", "2.0.2", 0, std::nullopt,
          { "Audio 01: 1 clips, 0 notes", "Audio 02: 1 clips, 0 notes" }, "120",
          { "cd1track222 .wav: clips 0, 1", "cd1track2.wav: clips 1" }, { "Audio 01", "Audio 02" } },
        { more / "fgimian-Example Project (Cubase 4.5 32-bit).cpr", "Cubase", "4.5.2", 9, std::nullopt,
          { "Acid Bass: 0 clips, 0 notes", "Solo Vocalist: 0 clips, 0 notes", "Crazy Rebel: 0 clips, 0 notes" } },
        { folder / "fgimian-Example Project (Cubase SX3).cpr", "Cubase SX", "3.1.1", 7, std::nullopt,
          { "Acid Bass: 0 clips, 0 notes", "Classic Strings: 0 clips, 0 notes", "Crazy Rebel: 0 clips, 0 notes" } },
        { folder / "fgimian-Example Project (Cubase 5 64-bit).cpr", "Cubase", "5.5.3", 9, std::nullopt,
          { "Acid Bass: 0 clips, 0 notes", "Solo Vocalist: 0 clips, 0 notes", "Crazy Rebel: 0 clips, 0 notes" } },
        { folder / "fgimian-Example Project (Cubase 7 64-bit).cpr", "Cubase", "7.0.7", 9, std::nullopt,
          { "Acid Bass: 0 clips, 0 notes", "Solo Vocalist: 0 clips, 0 notes", "Crazy Rebel: 0 clips, 0 notes" } },
        { folder / "fgimian-Example Project (Cubase 9.5).cpr", "Cubase", "9.5.50", 9, std::nullopt,
          { "Acid Bass: 0 clips, 0 notes", "Solo Vocalist: 0 clips, 0 notes", "Crazy Rebel: 0 clips, 0 notes" } },
        { folder / "fgimian-Example Project (Cubase 11).cpr", "Cubase", "11.0.41", 9, std::nullopt,
          { "Acid Bass: 0 clips, 0 notes", "Solo Vocalist: 0 clips, 0 notes", "Crazy Rebel: 0 clips, 0 notes" } },
        { folder / "fgimian-Example Project (Cubase 14).cpr", "Cubase", "14.0.30", 9, 0,
          { "Acid Bass: 0 clips, 0 notes", "Solo Vocalist: 0 clips, 0 notes", "Crazy Rebel: 0 clips, 0 notes" } },
        { songs / "NutstoneOrg-Flow.cpr", "Cubase", "13.0.10", 10, 0,
          { "Audio 01: 0 clips, 0 notes", "Drum Midi: 6 clips, 517 notes", "Keys: 0 clips, 0 notes", "Keys Midi: 1 clips, 85 notes",
            "Keys 2: 1 clips, 62 notes", "Drim Agent: 0 clips, 0 notes" },
          "120", {}, { "Audio 01" } },
        // The tempo track is switched on and plays 108 (the project's own tempo attribute says
        // so too); the fixed tempo of 120 is not used.
        { songs / "mikeb55-5x-Greezy_Multitrack.cpr", "Cubase", "15.0.6", 3, 0,
          { "Guitar: 1 clips, 282 notes", "Bass: 1 clips, 172 notes", "Drums: 1 clips, 958 notes", "Ample Guitar SH 01: 0 clips, 0 notes",
            "Ample Bass J 01: 0 clips, 0 notes", "Superior Drummer 3 01: 0 clips, 0 notes" },
          "108" },
        { songs / "mikeb55-Gtr Trio Template.cpr", "Cubase", "15.0.6", 3, 0,
          { "Guitar: 0 clips, 0 notes", "Bass: 0 clips, 0 notes", "Drums: 0 clips, 0 notes", "Ample Guitar SH 01: 0 clips, 0 notes",
            "Ample Bass J 01: 0 clips, 0 notes", "Superior Drummer 3 01: 0 clips, 0 notes" },
          "108" },
        { songs / "m4kur4-template.cpr", "Cubase", "11.0.41", 3, std::nullopt,
          { "MIDI: 0 clips, 0 notes", "01_01: 0 clips, 0 notes", "01_02: 0 clips, 0 notes", "01_03: 0 clips, 0 notes", "01_10: 0 clips, 0 notes",
            "\xE9\x9F\xB3\xE6\xBA\x90: 0 clips, 0 notes", "HALion Sonic SE 01: 0 clips, 0 notes", "Groove Agent SE 01: 0 clips, 0 notes" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.filename().string());
        const auto result = readCubase (c.file);
        // A file that fails here ends the whole test, so neither the later cases nor the truncated
        // files are tried.
        ASSERT_EQ (result.error, "");
        const auto& project = result.project;
        EXPECT_EQ (project.sourceFormat, "cubase");
        EXPECT_EQ (project.applicationName, c.application);
        EXPECT_EQ (project.applicationVersion, c.version);
        EXPECT_EQ (project.devices.size(), c.devices);
        // First whether the offset is known, then either its value or the reason, so a case
        // without an offset still checks the text that explains it.
        EXPECT_EQ (project.barOffset.known, c.barOffset.has_value());
        if (c.barOffset)
            EXPECT_EQ (project.barOffset.value, *c.barOffset);
        else
            EXPECT_EQ (project.barOffset.reason, "Taktversatz nicht gelesen");
        EXPECT_EQ (trackContents (project), c.tracks);
        EXPECT_EQ (project.tempo, c.tempo);
        // Holds for the projects at 108 too: a tempo that comes from the tempo track but does not
        // change is not automation.
        EXPECT_FALSE (project.tempoAutomated);

        std::vector<std::string> missing;
        for (const auto& sample : project.missingSamples)
        {
            auto line = sample.fileName + ": clips";
            // Puts a blank before the first index and a comma before the others: indexes 0 and 1
            // give "clips 0, 1".
            for (std::size_t i = 0; i < sample.clipIndexes.size(); ++i)
                line += (i == 0 ? " " : ", ") + std::to_string (sample.clipIndexes[i]);
            missing.push_back (line);
        }
        EXPECT_EQ (missing, c.missing);

        std::vector<std::string> audioTracks;
        for (const auto& track : project.tracks)
            if (track.contentType == "audio")
                audioTracks.push_back (track.name.value_or (""));
        EXPECT_EQ (audioTracks, c.audioTracks);
    }

    // The error counts bytes within the archive and the diagnosis within the file, so the two
    // numbers need not agree.
    const std::pair<const char*, const char*> truncated[] {
        { "fgimian-Truncated Project (Version).cpr", "Cubase file not readable: Archive byte 60: file is cut off" },
        { "fgimian-Truncated Project (Plugin GUID).cpr", "Cubase file not readable: Archive byte 3315: file is cut off" },
    };
    for (const auto& [name, error] : truncated)
    {
        SCOPED_TRACE (name);
        const auto result = readCubase (folder / name);
        EXPECT_EQ (result.error, error);
        // The size itself differs from file to file, so only the start of the diagnosis and the
        // part with the last marker are checked.
        EXPECT_TRUE (result.diagnosis.starts_with ("size ")) << result.diagnosis;
        EXPECT_NE (result.diagnosis.find (" | last marker at file byte "), std::string::npos) << result.diagnosis;
    }

    // The dispatch sends them to the same reader.
    for (const auto& dir : { folder, songs, more })
        for (const auto& entry : fs::directory_iterator (dir))
            if (entry.path().extension() == ".cpr")
            {
                // Compares only the errors, and so covers the truncated files too, which must fail
                // with the same text on both ways. The dispatch gets no choice table here while
                // `readCubase` passes an empty one; that must make no difference.
                EXPECT_EQ (ProjectScan::readAnyProjectFile (fileOf (entry.path()), nullptr, nullptr, {}).error, readCubase (entry.path()).error)
                    << entry.path();
            }
}
} // namespace
