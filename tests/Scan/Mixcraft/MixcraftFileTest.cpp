/*
 * Checks how an audio clip of a Mixcraft project is matched with a WAV file on disk. songWith
 * describes a song of one track and one clip with a recorded length and a stored path; readSong
 * writes it as Song.mx9, reads it through the general project reader and hands back the result
 * with the converted tree. The WAV files must be in place before that call, since the search
 * happens inside it. The tests cover the user's choice, the project folder, the stored path and
 * the sample folders, and the length tolerance that decides between candidates.
 */
#include "Core/Formats/Mixcraft/MixcraftWriter.h"
#include "Scan/SampleFixtures.h"
#include "Scan/Mixcraft/MixcraftAudioFiles.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Scan/Samples/SampleFolders.h"
#include "Support/LogCapture.h"
#include "Support/TestSupport.h"
#include "Scan/TreeSearch.h"

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;
namespace w = tonvik::test::mixcraft;
using tonvik::test::fileOf;
using tonvik::test::freshFolder;
using tonvik::test::writtenFile;

const std::string uid = "p1";

/** A mono WAV of `milliseconds` at 48 kHz. */
tonvik::test::Bytes take (double milliseconds)
{
    // At 48 frames per millisecond, 1000.0 gives 48,000 frames and 1010.0 gives 48,480; the cast
    // drops any part of a frame.
    return tonvik::test::pcmWav ({ 1, 1, 48000, 16 }, static_cast<std::uint32_t> (milliseconds * 48));
}

std::vector<w::Bytes> songWith (double recordedMs, const std::string& path = "C:\\Takes\\Vox.wav")
{
    w::AudioClip clip;
    // This is the length the project claims. The tests set it apart from the length of the file on
    // disk to see which differences are accepted.
    clip.audioMs = recordedMs;
    clip.path = path;
    return { w::version (2.0), w::markers ({ {} }), w::track (true, "Vox"), w::audioClip (clip) };
}

struct Read
{
    ProjectScan::FileResult result;
    tonvik::XmlNode tree;

    // Gives "-" when the tree has no File node, so a test states that no file was taken by
    // comparing with "-".
    std::string file() const
    {
        const auto* found = tonvik::test::firstNamed (tree, "File");
        return found != nullptr ? *found->findAttribute ("path") : "-";
    }

    bool hasFinding (const std::string& code, const std::string& detail) const
    {
        // The searched text ends with the closing quote of the detail: "1" does not match a detail
        // of "12", and whatever follows the detail, such as a count, is not compared.
        return result.project.importFindings.find ("{\"code\":\"" + code + "\",\"detail\":\"" + detail + "\"") != std::string::npos;
    }
};

Read readSong (const fs::path& folder, const std::vector<w::Bytes>& blocks, SampleFolders* folders = nullptr,
               const SampleChoiceTable& choices = SampleChoiceTable())
{
    writtenFile (folder / "Song.mx9", w::file (blocks));
    Read read;
    read.result = ProjectScan::readAnyProjectFile (fileOf (folder / "Song.mx9"), folders, &choices, uid, &read.tree);
    // Checked here so that the tests can go straight to the samples; a song without its audio
    // still has to read without an error.
    EXPECT_EQ (read.result.error, "");
    return read;
}

SampleChoiceTable choiceOf (const fs::path& chosen, const std::string& stored = "C:\\Takes\\Vox.wav")
{
    SampleChoice choice;
    choice.id = 5;
    // The scope is the same uid that readSong passes on, and the lookup path is the path stored in
    // the clip, so the choice belongs to this clip of this project.
    choice.scope = uid;
    choice.lookupPath = stored;
    choice.chosenPath = chosen.string();
    choice.rule = SampleChoice::byHand;
    return SampleChoiceTable ({ choice });
}

TEST (MixcraftFile, AFileFitsWithinTwoMilliseconds)
{
    const auto folder = freshFolder ("mixcraft-song");
    writtenFile (folder / "Vox.wav", take (1000.0));
    // The file lasts 1000.0 ms and the project says 1002.0, a difference of exactly 2.0, which
    // still fits. The 1002.1 below is 2.1 off and does not.
    const auto fits = readSong (folder, songWith (1002.0));
    EXPECT_EQ (fits.file(), (folder / "Vox.wav").string());
    EXPECT_EQ (fits.result.project.sampleAnalyses.size(), 1u);
    EXPECT_TRUE (fits.result.project.missingSamples.empty());

    const auto off = readSong (folder, songWith (1002.1));
    EXPECT_EQ (off.file(), "-");
    EXPECT_TRUE (off.hasFinding ("mixcraft_audio_ohne_tonquelle", "1")) << off.result.project.importFindings;
    ASSERT_EQ (off.result.project.missingSamples.size(), 1u);
    // The stored path is C:\Takes\Vox.wav, but the expected path is its file name placed in the
    // project's folder.
    EXPECT_EQ (off.result.project.missingSamples[0].expectedPath, (folder / "Vox.wav").string());
}

TEST (MixcraftFile, TheUsersChoiceIsTakenAtAnyLengthAndLogged)
{
    const auto chosen = freshFolder ("mixcraft-chosen") / "Vox take.wav";
    writtenFile (chosen, take (1010.0));
    tonvik::test::LogCapture log;
    // The chosen file is 10 ms longer than the project says, five times the tolerance that applies
    // to files found by searching.
    const auto read = readSong (freshFolder ("mixcraft-song"), songWith (1000.0), nullptr, choiceOf (chosen));
    EXPECT_EQ (read.file(), chosen.string());
    EXPECT_EQ (log.count ("Scan | Mixcraft choice length differs | " + juce::String (chosen.string()) + " | file 1010.0 ms | project 1000.0 ms"), 1)
        << log.lines().joinIntoString ("\n");
    EXPECT_TRUE (read.hasFinding ("mixcraft_audio_wahl_laenge_abweichend", "1")) << read.result.project.importFindings;
    EXPECT_EQ (read.result.project.sampleChoiceFinds.size(), 1u);

    // A chosen file whose header does not read is not taken, nor then the stored path.
    const auto stored = freshFolder ("mixcraft-stored") / "Vox.wav";
    writtenFile (stored, take (1000.0));
    const auto broken = freshFolder ("mixcraft-chosen") / "Broken.wav";
    writtenFile (broken, tonvik::test::Bytes (20, 1));
    // The file at the stored path lasts exactly 1000.0 ms and would fit, so the "-" below can only
    // come from the unreadable choice ending the search.
    const auto refused = readSong (freshFolder ("mixcraft-song"), songWith (1000.0, stored.string()), nullptr, choiceOf (broken, stored.string()));
    EXPECT_EQ (refused.file(), "-");
    EXPECT_EQ (refused.result.project.missingSamples.size(), 1u);
}

TEST (MixcraftFile, TwoFittingFilesInTheProjectFolderAreAmbiguous)
{
    const auto folder = freshFolder ("mixcraft-song");
    writtenFile (folder / "A" / "Vox.wav", take (1000.0));
    // Lengths of 1000.0 and 1001.0 ms both lie within two milliseconds of the recorded 1000.0. The
    // exact match in A gets no preference over the near one in B.
    writtenFile (folder / "B" / "Vox.wav", take (1001.0));
    const auto library = freshFolder ("mixcraft-library");
    // This copy would settle the question if the sample folders were asked, so it shows that an
    // ambiguous answer stops the search.
    writtenFile (library / "Vox.wav", take (1000.0));
    SampleFolders folders ({ fileOf (library) });
    const auto read = readSong (folder, songWith (1000.0), &folders);
    EXPECT_EQ (read.file(), "-");
    EXPECT_TRUE (read.hasFinding ("mixcraft_audio_mehrdeutig", "1")) << read.result.project.importFindings;
    ASSERT_EQ (read.result.project.missingSamples.size(), 1u);
    // The sample folders are not asked once the project folder has answered.
    EXPECT_EQ (read.result.project.missingSamples[0].folderMatches.value_or (0), 0);
    EXPECT_TRUE (read.result.project.sampleFolderFinds.empty());
}

TEST (MixcraftFile, TheStoredPathThenTheSampleFolders)
{
    const auto stored = freshFolder ("mixcraft-stored") / "Vox.wav";
    writtenFile (stored, take (1000.0));
    // The stored path leads outside the project's folder, which has no Vox.wav of its own here.
    const auto atStored = readSong (freshFolder ("mixcraft-song"), songWith (1000.0, stored.string()));
    EXPECT_EQ (atStored.file(), stored.string());

    const auto library = freshFolder ("mixcraft-library");
    // The file lies one level below the library's root and is 1 ms short, so the search goes into
    // subfolders and the tolerance holds for shorter files as well as longer ones.
    writtenFile (library / "Takes" / "Vox.wav", take (999.0));
    SampleFolders folders ({ fileOf (library) });
    const auto found = readSong (freshFolder ("mixcraft-song"), songWith (1000.0), &folders);
    EXPECT_EQ (found.file(), (library / "Takes" / "Vox.wav").string());
    EXPECT_EQ (found.result.project.sampleFolderFinds.size(), 1u);
    EXPECT_TRUE (found.result.project.missingSamples.empty());

    // An index that did not see everything is not used.
    SampleFolders unreachable ({ fileOf (library), fileOf (library / "nowhere") });
    // The library still holds the fitting file from above; the one folder that does not exist is
    // enough to leave it untaken.
    const auto unseen = readSong (freshFolder ("mixcraft-song"), songWith (1000.0), &unreachable);
    EXPECT_EQ (unseen.file(), "-");
}

TEST (MixcraftFile, HeadersAreAnsweredOnlyForTakenFiles)
{
    const auto folder = freshFolder ("mixcraft-song");
    writtenFile (folder / "Vox.wav", take (1000.0));
    ProjectScan::MixcraftAudioSearch search (fileOf (folder / "Song.mx8"), nullptr, nullptr, uid);
    tonvik::AudioHeader header;
    // The file exists and is readable, but this search was never asked to find it, so it has no
    // header to give and answers with a reason instead.
    EXPECT_EQ (search.headerFor ((folder / "Vox.wav").string(), header), "kein gelesener Mixcraft-Audiokopf");
    EXPECT_TRUE (ProjectScan::lengthFits (1000.0, 1002.0));
    EXPECT_FALSE (ProjectScan::lengthFits (1000.0, 1002.1));
    // A length that is not a number does not fit, so an unknown length cannot pass as a match.
    EXPECT_FALSE (ProjectScan::lengthFits (1000.0, std::numeric_limits<double>::quiet_NaN()));
}

TEST (MixcraftFile, BadFilesEndWithTheStepThatRefusedThem)
{
    const auto folder = freshFolder ("mixcraft-bad");
    // Eleven zero bytes are refused by the Mixcraft reader itself, and its text is added to the
    // message. The missing file below fails earlier, at opening, and gets the general message with
    // its path.
    writtenFile (folder / "Song.mx8", w::Bytes (11, 0));
    const auto read = ProjectScan::readAnyProjectFile (fileOf (folder / "Song.mx8"), nullptr, nullptr, uid, nullptr);
    EXPECT_EQ (read.error, "Mixcraft file not readable: not a Mixcraft project");
    const auto missing = ProjectScan::readAnyProjectFile (fileOf (folder / "None.mx10"), nullptr, nullptr, uid, nullptr);
    EXPECT_EQ (missing.error, "File not readable: " + (folder / "None.mx10").string());
}
} // namespace
