/*
 * Writes a Sonar project and WAV files into fresh folders, reads the project through
 * ProjectScan::readAnyProjectFile and checks which audio file the resulting tree plays. The tests
 * offer that audio in the song's Audio folder, elsewhere below the song, at a path the user chose
 * or in the sample folders. Outside the Audio folder, length and rate can rule a file out.
 * readSong does the writing and the reading, and its Read keeps the result and the tree together
 * for the checks.
 */
#include "Core/Formats/Sonar/SonarWriter.h"
#include "Scan/SampleFixtures.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Scan/Samples/SampleFolders.h"
#include "Scan/Sonar/SonarAudioFiles.h"
#include "Support/TestSupport.h"
#include "Scan/TreeSearch.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
namespace fs = std::filesystem;
namespace w = tonvik::test::sonar;
using tonvik::test::fileOf;
using tonvik::test::freshFolder;
using tonvik::test::writtenFile;

// Goes to the reader as the project's id and into the scope of the choice made by choiceOf, so
// that the choice belongs to the project being read.
const std::string uid = "p1";

/** A mono WAV of `frames` silent frames. */
tonvik::test::Bytes take (std::uint32_t frames, std::uint32_t rate = 44100)
{
    // The length in seconds is frames divided by rate: 110250 frames at 44100 and 120000 frames at
    // 48000 both last 2.5 s. That lets a test change the rate and keep the length.
    return tonvik::test::pcmWav ({ 1, 1, rate, 16 }, frames);
}

struct Read
{
    ProjectScan::FileResult result;
    tonvik::XmlNode tree;

    /** The path of the first audio file the tree plays, "-" for none. */
    std::string file() const
    {
        const auto* found = tonvik::test::firstNamed (tree, "File");
        return found != nullptr ? *found->findAttribute ("path") : "-";
    }

    // Searches the raw JSON text for the code directly followed by the detail. The pattern stops
    // before the closing brace, so a finding may carry more fields. Nothing is escaped, so both
    // arguments must be written as they stand in the JSON.
    bool hasFinding (const std::string& code, const std::string& detail) const
    {
        return result.project.importFindings.find ("{\"code\":\"" + code + "\",\"detail\":\"" + detail + "\"") != std::string::npos;
    }
};

// With the defaults there are no sample folders and no choices, so a plain call leaves only the
// audio at or below `folder` to be found.
Read readSong (const fs::path& folder, const w::Project& project = w::vocalAndKeys(), SampleFolders* folders = nullptr,
               const SampleChoiceTable& choices = SampleChoiceTable())
{
    writtenFile (folder / "Song.cwp", w::write (project));
    Read read;
    read.result = ProjectScan::readAnyProjectFile (fileOf (folder / "Song.cwp"), folders, &choices, uid, &read.tree);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. A failed read is reported here and the caller's checks still run.
    EXPECT_EQ (read.result.error, "");
    return read;
}

SampleChoiceTable choiceOf (const fs::path& chosen)
{
    SampleChoice choice;
    choice.id = 5;
    choice.scope = uid;
    // The name as the project stores it, not a full path. It ties the choice to the clip's audio.
    choice.lookupPath = "Take 1.wav";
    choice.chosenPath = chosen.string();
    choice.rule = SampleChoice::byHand;
    return SampleChoiceTable ({ choice });
}

TEST (SonarFile, TheAudioFolderIsTakenAsItStands)
{
    const auto folder = freshFolder ("sonar-audio");
    // 1000 frames last about 0.02 s, far from the 2.5 s that fit elsewhere, so this file can only
    // be taken where its length is not tested.
    writtenFile (folder / "Audio" / "Take 1.wav", take (1000));
    const auto read = readSong (folder);
    EXPECT_EQ (read.file(), (folder / "Audio" / "Take 1.wav").string()) << "no fit test in the Audio folder";
    ASSERT_EQ (read.result.project.sampleAnalyses.size(), 1u);
    EXPECT_EQ (read.result.project.sampleAnalyses[0].second.headerSampleRate.value, 44100) << "the header step has the taken file's header";
    EXPECT_TRUE (read.result.project.missingSamples.empty());
}

TEST (SonarFile, BelowTheProjectFolderOnlyAFittingFile)
{
    // The fitting length is 110250 frames, 2.5 s at 44100. One frame more or less is still taken,
    // two more are not.
    for (const auto& [frames, taken] : { std::pair { 110251u, true }, std::pair { 110252u, false }, std::pair { 110249u, true } })
    {
        const auto folder = freshFolder ("sonar-below");
        writtenFile (folder / "Takes" / "Take 1.wav", take (frames));
        const auto read = readSong (folder);
        EXPECT_EQ (read.file(), taken ? (folder / "Takes" / "Take 1.wav").string() : "-") << frames;
        EXPECT_EQ (read.result.project.missingSamples.size(), taken ? 0u : 1u) << frames;
    }
}

TEST (SonarFile, TwoFittingCopiesAreAmbiguousAndAskNoFurther)
{
    // Each of the four copies would fit if it were alone, so only the tie between A and B can
    // leave the clip without audio.
    const auto folder = freshFolder ("sonar-twice");
    writtenFile (folder / "A" / "Take 1.wav", take (110250));
    writtenFile (folder / "B" / "Take 1.wav", take (110250));
    const auto library = freshFolder ("sonar-library");
    writtenFile (library / "Take 1.wav", take (110250));
    const auto chosen = freshFolder ("sonar-chosen") / "Take 1.wav";
    writtenFile (chosen, take (110250));
    SampleFolders folders ({ fileOf (library) });

    const auto read = readSong (folder, w::vocalAndKeys(), &folders, choiceOf (chosen));
    EXPECT_EQ (read.file(), "-");
    EXPECT_TRUE (read.hasFinding ("sonar_audio_mehrdeutig", "1")) << read.result.project.importFindings;
    ASSERT_EQ (read.result.project.missingSamples.size(), 1u);
    // Counts the copies in A and B. The one in the library would have made it 3.
    EXPECT_EQ (read.result.project.missingSamples[0].folderMatches, 2);
    EXPECT_EQ (read.result.project.missingSamples[0].expectedPath, (folder / "Audio" / "Take 1.wav").string());
    // Both lists stay empty because the tie ends the search before the choice and the sample
    // folders are asked.
    EXPECT_TRUE (read.result.project.sampleChoiceFinds.empty());
    EXPECT_TRUE (read.result.project.sampleFolderFinds.empty());
}

TEST (SonarFile, TheUsersChoiceThenTheSampleFolders)
{
    const auto chosen = freshFolder ("sonar-chosen") / "Take 1.wav";
    writtenFile (chosen, take (110250));
    const auto chosenRead = readSong (freshFolder ("sonar-song"), w::vocalAndKeys(), nullptr, choiceOf (chosen));
    EXPECT_EQ (chosenRead.file(), chosen.string());
    EXPECT_EQ (chosenRead.result.project.sampleChoiceFinds.size(), 1u);

    const auto library = freshFolder ("sonar-library");
    writtenFile (library / "Vocals" / "Take 1.wav", take (110250));
    SampleFolders folders ({ fileOf (library) });
    const auto found = readSong (freshFolder ("sonar-song"), w::vocalAndKeys(), &folders);
    EXPECT_EQ (found.file(), (library / "Vocals" / "Take 1.wav").string());
    ASSERT_EQ (found.result.project.sampleFolderFinds.size(), 1u);

    // Neither a file of another rate nor an index that did not see everything is taken.
    writtenFile (library / "Other" / "Take 1.wav", take (120000, 48000));
    // `nowhere` does not exist, so this index is incomplete and its one match cannot be known to
    // be the only one. The 48000 Hz copy in Other is not counted, which keeps folderMatches at 1.
    SampleFolders unreachable ({ fileOf (library), fileOf (library / "nowhere") });
    const auto incomplete = readSong (freshFolder ("sonar-song"), w::vocalAndKeys(), &unreachable);
    EXPECT_EQ (incomplete.file(), "-");
    ASSERT_EQ (incomplete.result.project.missingSamples.size(), 1u);
    EXPECT_EQ (incomplete.result.project.missingSamples[0].folderMatches, 1);
}

TEST (SonarFile, AProjectRateRefusesFilesOfAnotherRate)
{
    // All three places hold a file of the right 2.5 s at 48000 Hz, so the rate alone must be what
    // refuses them.
    const auto folder = freshFolder ("sonar-rate");
    writtenFile (folder / "Takes" / "Take 1.wav", take (120000, 48000));
    const auto chosen = freshFolder ("sonar-chosen") / "Take 1.wav";
    writtenFile (chosen, take (120000, 48000));
    const auto library = freshFolder ("sonar-library");
    writtenFile (library / "Take 1.wav", take (120000, 48000));
    SampleFolders folders ({ fileOf (library) });
    const auto read = readSong (folder, w::vocalAndKeys(), &folders, choiceOf (chosen));
    EXPECT_EQ (read.file(), "-");
    ASSERT_EQ (read.result.project.missingSamples.size(), 1u);
    EXPECT_EQ (read.result.project.missingSamples[0].folderMatches, 0);

    // A project rate of 0 leaves nothing to compare the file's rate with. This read gets no choice
    // and no sample folders, so the file in Takes has to be found on its own.
    auto unrated = w::vocalAndKeys();
    unrated.sampleRate = 0;
    EXPECT_EQ (readSong (folder, unrated).file(), (folder / "Takes" / "Take 1.wav").string()) << "2.5 s at its own rate";
}

TEST (SonarFile, NamesThatLeaveTheAudioFolderAreNotProbedThere)
{
    const auto root = freshFolder ("sonar-escape");
    // Seen from root/song/Audio, both names below lead to this file. It is too short to fit, but
    // the Audio folder takes files without that test, so probing the name there would show up as a
    // path.
    writtenFile (root / "secret" / "Take 1.wav", take (1000));
    for (const auto* name : { "../../secret/Take 1.wav", "..\\..\\secret\\Take 1.wav" })
    {
        auto project = w::vocalAndKeys();
        project.audioFiles = { name };
        const auto read = readSong (root / "song", project);
        EXPECT_EQ (read.file(), "-") << name;
    }
    const auto absolute = (root / "secret" / "Take 1.wav").string();
    // The name is judged as written: `Sub/../x.wav` is refused although it would end inside the
    // folder, while the two dots in `a..b.wav` are just part of a name.
    for (const auto& [name, stays] : std::vector<std::pair<std::string, bool>> {
             { "Take 1.wav", true }, { "Sub/Take 1.wav", true }, { "a..b.wav", true }, { "../x.wav", false },
             { "Sub/../x.wav", false }, { absolute, false }, { "C:\\x.wav", false }, { "~/x.wav", false }, { "", false } })
        EXPECT_EQ (ProjectScan::staysBelowFolder (name), stays) << name;
}

TEST (SonarFile, HeadersComeOnlyFromTakenFiles)
{
    const auto folder = freshFolder ("sonar-head");
    // This search has not looked for any file yet, so no path counts as taken and headerFor
    // answers with its error text.
    ProjectScan::SonarAudioSearch search (fileOf (folder / "Song.cwp"), nullptr, nullptr, uid, 44100);
    tonvik::AudioHeader header;
    EXPECT_EQ (search.headerFor ((folder / "x.wav").string(), header), "no Sonar audio header read");
}

TEST (SonarFile, WithoutSampleFoldersTheCandidateIsNotSearched)
{
    // readSong passes null for the sample folders here, so there is no index in which matches
    // could be counted.
    const auto read = readSong (freshFolder ("sonar-none"));
    ASSERT_EQ (read.result.project.missingSamples.size(), 1u);
    EXPECT_FALSE (read.result.project.missingSamples[0].folderMatches);
    EXPECT_TRUE (read.hasFinding ("sonar_audio_ohne_tonquelle", "1"));
}
} // namespace
