/*
 * Checks how Audition sessions are read, both the XML form (.sesx) and the binary form (.ses), and
 * how their audio references become files on disk. Some tests write a whole session and read it
 * through readPath, then look at the project and the converted tree. Others skip the session and
 * put references straight to ProjectScan::AuditionAudioSearch, whose resolve gives a path or none
 * and whose missing list grows with the failed calls. Fixture files differ in name, place, length
 * or kind, so that one rule of the search decides each result.
 */
#include "Core/Formats/Audition/SessionFixtures.h"
#include "Scan/SampleFixtures.h"
#include "Scan/Audition/AuditionAudioFiles.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Scan/Samples/SampleFolders.h"
#include "Support/TestSupport.h"
#include "Scan/TreeSearch.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
namespace fs = std::filesystem;
using namespace tonvik::test;
using namespace tonvik::test::sesx;
using tonvik::AuditionAudioReference;

// With the path alone, no sample folders are searched and the choice table is empty. That default
// table is a temporary: it lives until the caller's full expression ends, so its address is valid
// during the read and not afterwards.
ProjectScan::FileResult readPath (const fs::path& path, tonvik::XmlNode* tree = nullptr, SampleFolders* folders = nullptr,
                                  const SampleChoiceTable& choices = SampleChoiceTable())
{
    return ProjectScan::readAnyProjectFile (fileOf (path), folders, &choices, {}, tree);
}

// Builds a reference without a session, with the relative path taking precedence over the absolute
// one for the file name.
AuditionAudioReference reference (const std::string& relative, const std::string& absolute, std::int64_t neededSamples = 0)
{
    AuditionAudioReference r;
    r.fileId = "1";
    r.relativePath = relative;
    r.absolutePath = absolute;
    const auto& named = relative.empty() ? absolute : relative;
    // Either slash ends the folder part, so "/nowhere/take.wav" gives "take.wav". Without a slash
    // find_last_of returns npos, and npos + 1 wraps to 0, which keeps the whole name.
    r.fileName = named.substr (named.find_last_of ("/\\") + 1);
    r.neededSamples = neededSamples;
    r.useCount = 1;
    // Needed samples count at this rate: 96000 of them are 2 s of audio, whatever rate the file
    // itself has.
    r.sampleRate = 48000;
    return r;
}

TEST (AuditionFile, TheExtensionChoosesTheReaderAndFailuresSayWhich)
{
    const auto folder = freshFolder ("failures");
    Session session;
    // XML text under a .SES name goes to the binary reader, and the next file is the reverse, so
    // both fail though their content would suit the other reader. The upper-case extension must be
    // recognised too.
    writeText (folder / "xml.SES", text (session));
    writeBytes (folder / "binary.sesx", ses::file ({ ses::header (44100) }));
    writeText (folder / "damaged.sesx", text (session).substr (0, 200));
    // This is well-formed XML with the wrong root, so it is no Audition session; the text cut
    // after 200 characters above is not even readable.
    writeText (folder / "other.sesx", "<session sampleRate=\"48000\"/>");
    writeBytes (folder / "chunks.ses", ses::file ({ { "junk", Bytes (3, 0) } }, 1));
    auto cut = ses::file ({ ses::header (44100) });
    // The last byte goes and byte 8 drops by one with it. The result is still taken for an
    // Audition session, only an unreadable one, unlike chunks.ses.
    cut.pop_back();
    cut[8] -= 1;
    writeBytes (folder / "cut.ses", cut);
    const std::pair<const char*, std::string> cases[] {
        { "xml.SES", "not an Audition session" },
        { "binary.sesx", "Audition session not readable" },
        { "damaged.sesx", "Audition session not readable" },
        { "other.sesx", "not an Audition session" },
        { "chunks.ses", "not an Audition session" },
        { "cut.ses", "Audition session not readable" },
        { "missing.sesx", "Datei nicht lesbar: " + (folder / "missing.sesx").string() },
    };
    for (const auto& [name, error] : cases)
    {
        const auto result = readPath (folder / name);
        EXPECT_EQ (result.error, error) << name;
        // A failed read must leave a default project, with no fields filled before the error.
        EXPECT_EQ (result.project, tonvik::Project()) << name;
    }
    EXPECT_EQ (readPath (folder / "binary.ses").error, "Datei nicht lesbar: " + (folder / "binary.ses").string());
    // The same bytes now read without error, so the extension alone made the difference. The
    // rename has to follow the loop, which still needs binary.sesx.
    fs::rename (folder / "binary.sesx", folder / "binary.ses");
    EXPECT_EQ (readPath (folder / "binary.ses").error, "");
}

TEST (AuditionFile, AudioIsFoundByRelativePathAbsolutePathAndNameBelowTheSession)
{
    const auto folder = freshFolder ("found");
    const auto elsewhere = freshFolder ("elsewhere");
    // Each of the three files can be reached in one way: by the relative path with its backslashes
    // turned into folders, by the absolute path in another folder, and by name below the session,
    // where THREE.wav must match three.wav.
    writtenFile (folder / "Audio" / "one.wav", sineWav (2, 48000, 48000));
    writtenFile (elsewhere / "two.wav", sineWav (1, 96000, 48000));
    writtenFile (folder / "Deep" / "er" / "THREE.wav", sineWav (1, 4800, 48000));
    Session session;
    session.tracks = audioTrack ("1", named ("Vox") + audioParameters ("", levels ("1", "50"))
                                          + placedClip ("1", 0, 48000, 0, 48000) + placedClip ("2", 48000, 96000, 0, 48000)
                                          + placedClip ("3", 96000, 100800, 0, 4800) + placedClip ("4", 0, 10, 0, 10));
    session.files = file ("1", "C:\\Old\\Audio\\one.wav", "Audio\\one.wav") + file ("2", (elsewhere / "two.wav").string(), "")
                  + file ("3", "C:\\Old\\three.wav", "Gone\\three.wav") + file ("4", "D:\\four.wav", "");
    writeText (folder / "Song.sesx", text (session));

    tonvik::XmlNode tree;
    const auto result = readPath (folder / "Song.sesx", &tree);
    ASSERT_EQ (result.error, "");
    const auto& project = result.project;
    EXPECT_EQ (project.sourceFormat, "audition");
    EXPECT_EQ (project.applicationName, "Adobe Audition");
    EXPECT_EQ (project.applicationVersion, "26.5");
    ASSERT_EQ (project.sampleAnalyses.size(), 3u);
    for (const auto& [path, sample] : project.sampleAnalyses)
        EXPECT_TRUE (sample.headerDuration.known) << path << ": " << sample.headerDuration.reason;
    const auto* audio = firstNamed (tree, "Audio");
    ASSERT_NE (audio, nullptr);
    // Only one.wav has two channels, so this value shows that the element was filled from that
    // file's header.
    EXPECT_EQ (*audio->findAttribute ("channels"), "2");
    EXPECT_EQ (*firstNamed (*audio, "File")->findAttribute ("path"), (folder / "Audio" / "one.wav").string());
    // Four clips were placed, but the one with D:\four.wav gets no Audio element.
    EXPECT_EQ (countNamed (tree, "Audio"), 3);

    ASSERT_EQ (project.missingSamples.size(), 1u) << "a drive path of another computer is still a missing sample";
    EXPECT_EQ (project.missingSamples[0].expectedPath, "D:\\four.wav");
    EXPECT_NE (project.importFindings.find ("audition_audio_ohne_tonquelle"), std::string::npos);
}

TEST (AuditionFile, AmbiguousShortAndHeaderlessFiles)
{
    const auto folder = freshFolder ("choices");
    // Song.sesx is never written in this test: the search needs only its location.
    const auto session = fileOf (folder / "Song.sesx");
    writtenFile (folder / "a" / "Twice.wav", sineWav (1, 100));
    writtenFile (folder / "b" / "twice.WAV", sineWav (1, 100));
    writtenFile (folder / "short.wav", sineWav (1, 44100, 44100));
    writtenFile (folder / "broken.wav", bytesOf ("RIFF"));
    writtenFile (folder / "renamed.wav", sineWav (1, 100));

    ProjectScan::AuditionAudioSearch search (session, nullptr, nullptr, {});
    // Nothing lies at the stored path, so the name search below the session runs. It ignores case
    // and meets both Twice.wav and twice.WAV, and with two matches it takes neither.
    const auto twice = search.resolve (reference ("twice.wav", ""));
    EXPECT_TRUE (twice.ambiguous);
    EXPECT_EQ (twice.path, "");

    EXPECT_EQ (search.resolve (reference ("short.wav", "", 96000)).path, "") << "1 s of audio is too short for 2 s of clips";
    // A need of 0 sets no minimum length, so the same file is accepted.
    EXPECT_EQ (search.resolve (reference ("short.wav", "", 0)).path, (folder / "short.wav").string());

    // The file holds just the four bytes "RIFF", so its length is unknown and the 2 s needed
    // cannot rule it out.
    const auto broken = search.resolve (reference ("broken.wav", "", 96000));
    EXPECT_EQ (broken.path, (folder / "broken.wav").string()) << "a file whose header does not read is still the one";
    EXPECT_FALSE (broken.header);
    tonvik::AudioHeader header;
    // headerFor answers with a reason when it has no header to give, and with an empty text when
    // it has filled the one passed in.
    EXPECT_EQ (search.headerFor (broken.path, header), "kein gelesener Audition-Audiokopf");
    EXPECT_EQ (search.headerFor ((folder / "short.wav").string(), header), "");
    EXPECT_EQ (header.frames, 44100u);

    auto other = reference ("renamed.wav", "");
    other.fileName = "original.wav";
    EXPECT_EQ (search.resolve (other).path, "") << "a stored path to a file of another name is not taken";

    // Five references were resolved and four are listed, in call order; only short.wav with no
    // needed length left no entry. The broken file is listed although it resolved to a path, and
    // reportWhenPresent marks it as a file that exists and still has to be reported.
    ASSERT_EQ (search.missing().size(), 4u);
    EXPECT_EQ (search.missing()[0].file, fileOf (folder / "twice.wav")) << "an ambiguous reference expects its stored file";
    EXPECT_FALSE (search.missing()[0].reportWhenPresent);
    EXPECT_EQ (search.missing()[1].file, fileOf (folder / "short.wav"));
    EXPECT_EQ (search.missing()[2].file, fileOf (folder / "broken.wav"));
    EXPECT_TRUE (search.missing()[2].reportWhenPresent);
}

TEST (AuditionFile, SpecialFilesAndLinkLoopsNeverHoldTheSearch)
{
    const auto folder = freshFolder ("special");
    const auto session = fileOf (folder / "Song.sesx");
    writtenFile (folder / "Takes" / "take.wav", sineWav (1, 100));
    // This link leads back to the session folder and makes an endless loop. The next one shows
    // Takes under a second name, which would make take.wav look ambiguous if it were listed twice.
    fs::create_directory_symlink (folder, folder / "Takes" / "again");
    fs::create_directory_symlink (folder / "Takes", folder / "mirror");
    // Walked through, the whole machine would hold another take of that name.
    fs::create_directory_symlink ("/", folder / "machine");
    // This second take lies outside the session folder and can be reached only through the link to
    // the root.
    writtenFile (freshFolder ("other session") / "Takes" / "take.wav", sineWav (1, 100));
    fifoAt (folder / "pipe.wav");
    const auto devicePath = "/dev/zero";

    // A pipe opened for reading or a device read to its end would never return: the case's
    // time-out catches that.
    ProjectScan::AuditionAudioSearch search (session, nullptr, nullptr, {});
    // The absolute path does not exist and there is no relative one, so only the search by name
    // can find the take.
    const auto take = search.resolve (reference ("", "/nowhere/take.wav"));
    EXPECT_EQ (take.path, (folder / "Takes" / "take.wav").string()) << "a folder reached again through links is listed once";
    EXPECT_FALSE (take.ambiguous);
    EXPECT_EQ (search.resolve (reference ("pipe.wav", (folder / "pipe.wav").string())).path, "");
    EXPECT_EQ (search.resolve (reference ("", devicePath)).path, "");
}

TEST (AuditionFile, TheUsersChoiceAndTheSampleFolders)
{
    const auto folder = freshFolder ("session");
    const auto library = freshFolder ("library");
    const auto chosen = freshFolder ("chosen") / "picked.wav";
    writtenFile (chosen, sineWav (1, 100));
    writtenFile (library / "Drums" / "kick.wav", sineWav (1, 100));
    SampleChoice choice;
    choice.id = 3;
    // The choice applies because its lookup path equals the path the session stores for file 1.
    choice.lookupPath = "C:\\Old\\snare.wav";
    choice.chosenPath = chosen.string();
    choice.rule = SampleChoice::byHand;
    const SampleChoiceTable choices ({ choice });
    SampleFolders folders ({ fileOf (library) });

    Session session;
    session.tracks = audioTrack ("1", placedClip ("1", 0, 100, 0, 100) + placedClip ("2", 100, 200, 0, 100) + placedClip ("3", 0, 1, 0, 1));
    session.files = file ("1", "C:\\Old\\snare.wav", "") + file ("2", "C:\\Old\\kick.wav", "") + file ("3", "C:\\Old\\hat.wav", "");
    writeText (folder / "Song.sesx", text (session));
    const auto result = readPath (folder / "Song.sesx", nullptr, &folders, choices);
    ASSERT_EQ (result.error, "");
    const auto& project = result.project;
    // The three files take three ways: snare.wav by the choice with id 3, kick.wav by the library
    // folder, and hat.wav by neither, so it is missing.
    EXPECT_EQ (project.sampleChoiceFinds, (std::vector<tonvik::SampleChoiceFind> { { chosen.string(), 3 } }));
    ASSERT_EQ (project.sampleFolderFinds.size(), 1u);
    EXPECT_EQ (project.sampleFolderFinds[0].path, (library / "Drums" / "kick.wav").string());
    ASSERT_EQ (project.missingSamples.size(), 1u);
    EXPECT_EQ (project.missingSamples[0].expectedPath, "C:\\Old\\hat.wav");
    EXPECT_EQ (project.missingSamples[0].folderMatches, 0) << "a complete index was asked and had none";

    SampleFolders unreachable ({ fileOf (library / "nowhere") });
    // No choices are passed this time, so snare.wav is missing again along with kick.wav and
    // hat.wav.
    const auto incomplete = readPath (folder / "Song.sesx", nullptr, &unreachable);
    ASSERT_EQ (incomplete.error, "");
    EXPECT_EQ (incomplete.project.missingSamples.size(), 3u);
    EXPECT_FALSE (incomplete.project.missingSamples[0].folderMatches) << "an incomplete index neither counts nor chooses";
}

TEST (AuditionFile, ABinarySessionPlaysItsWaveFiles)
{
    const auto folder = freshFolder ("binary");
    writtenFile (folder / "Waves" / "loop.wav", sineWav (1, 44100, 44100));
    writeBytes (folder / "Old.ses", ses::file ({ ses::version ("Cool Edit Pro 2.1"), ses::header (44100), ses::tempo (120),
                                                 ses::wave (1, "C:\\Music\\Waves\\loop.wav"), ses::tracks ({ "Loop" }),
                                                 ses::clipRows ({ { 1, 1, 44100, 44100, 1, 0 } }),
                                                 { "cues", ses::cueEntries ({ { 22050, 0, "Go" } }) } }));
    tonvik::XmlNode tree;
    const auto result = readPath (folder / "Old.ses", &tree);
    ASSERT_EQ (result.error, "");
    // The version chunk holds one text, "Cool Edit Pro 2.1", which is split into the application's
    // name and its version.
    EXPECT_EQ (result.project.applicationName, "Cool Edit Pro");
    EXPECT_EQ (result.project.applicationVersion, "2.1");
    EXPECT_EQ (result.project.tempo, "120");
    ASSERT_EQ (result.project.tracks.size(), 1u);
    EXPECT_EQ (result.project.tracks[0].name, "Loop");
    // The single cue entry "Go" becomes the project's one marker.
    EXPECT_EQ (result.project.markers.size(), 1u);
    EXPECT_EQ (countNamed (tree, "Audio"), 1) << "found by name below the session";
    EXPECT_TRUE (result.project.missingSamples.empty());
}
} // namespace
