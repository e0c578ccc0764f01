/*
 * Checks how a Sidplayer song is read together with the stereo file beside it, through the entry
 * point that takes any project file. Apart from one test on shared fixtures, the songs are put
 * together from three voice lists each, written to a fresh folder and read back. The helpers work
 * out the expected checksum and finding text on their own, so the tests can tell from the project
 * alone whether a stereo file was joined, loaded but refused, or not loaded at all. A song's
 * checksum, size and time cover both files once the stereo file is joined.
 */
#include "Core/Formats/C64/SidplayerSongs.h"
#include "Core/Bytes/Sha256.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Road/ProjectStamp.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;
using namespace tonvik::test;
using namespace tonvik::test::sidplayer;

ProjectScan::FileResult readPath (const fs::path& path)
{
    const SampleChoiceTable noChoices;
    return ProjectScan::readAnyProjectFile (juce::File (path.string()), nullptr, &noChoices, {});
}

// Puts a blank after each id, the last one too, so expected strings end in a blank. The order of
// the tracks is compared along with their names.
std::string trackIds (const tonvik::Project& project)
{
    std::string ids;
    for (const auto& track : project.tracks)
        ids += track.dawId + " ";
    return ids;
}

std::string joinedChecksum (const Bytes& mus, const Bytes& str)
{
    auto all = mus;
    // The 0xFF byte marks where the song ends. Without it the bytes 01 02 with 03 and the bytes 01
    // with 02 03 would give the same checksum; with it they are 01 02 FF 03 and 01 FF 02 03.
    all.push_back (0xFF);
    all.insert (all.end(), str.begin(), str.end());
    return tonvik::sha256Hex (all.data(), all.size());
}

// Looks for the finding exactly as it is stored, its count of 1 included, so the same finding
// reported twice would not match. The texts go in unescaped, so a detail with quotes in it could
// not be found this way.
bool hasFinding (const tonvik::Project& project, const std::string& code, const std::string& detail)
{
    return project.importFindings.find ("{\"code\":\"" + code + "\",\"detail\":\"" + detail + "\",\"count\":1}") != std::string::npos;
}

/** A rescan compares the file's stamp with what the read stored: they must agree, or an
    unchanged song is read again every time. */
void expectStampOfRead (const fs::path& path, const tonvik::Project& project, const std::string& label)
{
    // Taken from the disk after the read and without its result. For a joined song it therefore
    // has to find the stereo file by itself to reach the same time and size.
    const auto stamp = ProjectScan::projectStamp (juce::File (path.string()));
    EXPECT_EQ (stamp.error, "") << label;
    EXPECT_EQ (stamp.modified, project.sourceModified) << label;
    EXPECT_EQ (stamp.size, project.sourceSize) << label;
}

const std::string strUnreadable = "The stereo voice file could not be read. Voices 4 to 6 were not imported";

TEST (SidplayerFile, RealSongsWithTheirStereoFiles)
{
    TONVIK_REQUIRE_FIXTURES (folder, "sid");
    for (const auto* name : { "sidplayer-I_cant_Help_Falling_in_Love", "tunes-Star_Wars" })
    {
        const auto mus = folder / (std::string (name) + ".mus");
        const auto result = readPath (mus);
        // An assertion that fails here ends the whole test, so the second song is not looked at
        // once the first cannot be read.
        ASSERT_EQ (result.error, "") << name;
        const auto& project = result.project;
        EXPECT_EQ (project.sourceFormat, "c64") << name;
        EXPECT_EQ (project.applicationName, "Compute! Sidplayer") << name;
        EXPECT_EQ (project.applicationVersion, "") << name;
        ASSERT_FALSE (project.tracks.empty()) << name;
        for (const auto& track : project.tracks)
            EXPECT_TRUE (track.dawId.starts_with ("sidplayer_voice_")) << name << ": " << track.dawId;

        // Both songs' stereo files agree with them, so their voices are joined.
        EXPECT_EQ (project.importFindings.find ("sidplayer_str_unlesbar"), std::string::npos) << name << ": " << project.importFindings;
        // This compares strings, which works because the voice numbers have one digit:
        // "sidplayer_voice_5" sorts after "sidplayer_voice_4". It asks that the last track come
        // from the stereo file.
        EXPECT_GE (project.tracks.back().dawId, "sidplayer_voice_4") << name;
        const auto musBytes = readBytes (mus);
        const auto strBytes = readBytes (folder / (std::string (name) + ".str"));
        EXPECT_EQ (project.sourceChecksum, joinedChecksum (musBytes, strBytes)) << name;
        EXPECT_EQ (project.sourceSize, static_cast<std::int64_t> (musBytes.size() + strBytes.size())) << name;
        expectStampOfRead (mus, project, name);
    }
}

TEST (SidplayerFile, AMatchingStereoFileAddsVoicesFourToSix)
{
    const auto folder = freshFolder ("stereo");
    // Each file has three voice lists. Those of the stereo file count as voices 4 to 6, and a list
    // with nothing but `halt` gives no track, so voices 3 and 4 are absent from the ids expected
    // below.
    const auto mus = musFile ({ { c4(), halt }, { c4(), halt }, { halt } });
    const auto str = musFile ({ { halt }, { c4(), c4(), halt }, { c4(), halt } });
    writeBytes (folder / "Song.mus", mus);
    // Stem and ending are spelt in another case than in "Song.mus", so the pair is only found if
    // the search ignores case.
    writeBytes (folder / "SONG.Str", str);
    const juce::File musFileOnDisk ((folder / "Song.mus").string());
    const juce::File strFileOnDisk ((folder / "SONG.Str").string());
    // The stereo file gets the later time, and the project must take the later of the two. With
    // equal times the check could not tell which file it came from.
    ASSERT_TRUE (musFileOnDisk.setLastModificationTime (juce::Time (1'600'000'000'000)));
    ASSERT_TRUE (strFileOnDisk.setLastModificationTime (juce::Time (1'700'000'000'000)));

    const auto result = readPath (folder / "Song.mus");
    ASSERT_EQ (result.error, "");
    const auto& project = result.project;
    EXPECT_EQ (trackIds (project), "sidplayer_voice_1 sidplayer_voice_2 sidplayer_voice_5 sidplayer_voice_6 ");
    EXPECT_EQ (project.sourceChecksum, joinedChecksum (mus, str));
    EXPECT_EQ (project.sourceModified, 1'700'000'000'000);
    EXPECT_EQ (project.sourceSize, static_cast<std::int64_t> (mus.size() + str.size()));
    EXPECT_EQ (project.path, (folder / "Song.mus").string());
    expectStampOfRead (folder / "Song.mus", project, "stereo");

    // A song whose own voices are silent takes the stereo voices after its three empty ones.
    writeBytes (folder / "Silent.mus", musFile ({ { rest(), halt }, { halt }, { halt } }));
    writeBytes (folder / "silent.str", str);
    // The voices keep their numbers 5 and 6 although no track comes before them; a lone rest makes
    // no track either.
    EXPECT_EQ (trackIds (readPath (folder / "Silent.mus").project), "sidplayer_voice_5 sidplayer_voice_6 ");
}

TEST (SidplayerFile, StereoFilesThatAreNotJoined)
{
    const auto folder = freshFolder ("refused");
    const auto mus = musFile ({ { c4(), halt }, { halt }, { halt } });
    const auto str = musFile ({ { c4(), halt }, { halt }, { halt } });

    const auto twice = folder / "twice";
    fs::create_directories (twice);
    writeBytes (twice / "a.mus", mus);
    // The two stereo files differ only in case, so this needs a file system that keeps such names
    // apart.
    writeBytes (twice / "A.STR", str);
    writeBytes (twice / "a.str", str);
    const auto ambiguous = readPath (twice / "a.mus");
    ASSERT_EQ (ambiguous.error, "");
    EXPECT_TRUE (hasFinding (ambiguous.project, "sidplayer_str_uneindeutig", "Multiple same-name STR sidecars were found"))
        << ambiguous.project.importFindings;
    EXPECT_EQ (trackIds (ambiguous.project), "sidplayer_voice_1 ");
    // Neither stereo file was loaded, so the checksum is that of the song's bytes alone, without
    // the 0xFF byte.
    EXPECT_EQ (ambiguous.project.sourceChecksum, tonvik::sha256Hex (mus.data(), mus.size()));
    expectStampOfRead (twice / "a.mus", ambiguous.project, "two stereo files, neither joined");

    // With JIF the two files must change tempo alike, and here they do not.
    const struct
    {
        const char* name;
        Bytes mus;
        Bytes str;
    } refused[] = {
        { "jif", musFile ({ { jif, tempo (72), c4(), halt }, { halt }, { halt } }), musFile ({ { tempo (96), c4(), halt }, { halt }, { halt } }) },
        { "utility", musFile ({ { jif, c4(), halt }, { halt }, { halt } }), musFile ({ { c4 (utility), halt }, { halt }, { halt } }) },
        { "broken", mus, Bytes (8, 0) },
    };
    for (const auto& c : refused)
    {
        // Every case uses the names song.mus and song.str, so each needs a folder of its own.
        const auto own = folder / c.name;
        fs::create_directories (own);
        writeBytes (own / "song.mus", c.mus);
        writeBytes (own / "song.str", c.str);
        const auto result = readPath (own / "song.mus");
        ASSERT_EQ (result.error, "") << c.name;
        EXPECT_TRUE (hasFinding (result.project, "sidplayer_str_unlesbar", strUnreadable)) << c.name << ": " << result.project.importFindings;
        EXPECT_EQ (trackIds (result.project), "sidplayer_voice_1 ") << c.name;
        // The voices were refused, yet the checksum covers both files: a later change to the
        // stereo file still changes the checksum of the song.
        EXPECT_EQ (result.project.sourceChecksum, joinedChecksum (c.mus, c.str)) << c.name << ": the stereo file was loaded";
    }

    // The counterpart of the "jif" case: the tempo is 72 in both files, and voice 4 comes in.
    const auto same = folder / "same";
    fs::create_directories (same);
    writeBytes (same / "song.mus", musFile ({ { jif, tempo (72), c4(), halt }, { halt }, { halt } }));
    writeBytes (same / "song.str", musFile ({ { tempo (72), c4(), halt }, { halt }, { halt } }));
    EXPECT_EQ (trackIds (readPath (same / "song.mus").project), "sidplayer_voice_1 sidplayer_voice_4 ") << "the same tempo events";
}

TEST (SidplayerFile, FailuresSayWhatWasWrong)
{
    const auto folder = freshFolder ("failures");
    writeBytes (folder / "short.mus", Bytes (8, 0));
    // The ending .mus is shared with notation files, so the reader has to tell them apart by their
    // content.
    writeText (folder / "notation.mus", "Finale(TM) PC 1 and more");
    writeBytes (folder / "silent.mus", musFile ({ { rest(), halt }, { halt }, { halt } }));

    const std::pair<const char*, const char*> cases[] {
        { "missing.mus", "The Sidplayer file could not be read" },
        { "short.mus", "The Sidplayer file could not be read because its header or voice lengths are invalid" },
        { "notation.mus", "This is a Finale or MakeMusic notation file; Finale files are not imported" },
        { "silent.mus", "The Sidplayer file contains no readable notes" },
    };
    for (const auto& [name, error] : cases)
    {
        const auto result = readPath (folder / name);
        EXPECT_EQ (result.error, error) << name;
        // A failed read hands back an untouched project, with no fields left over from the part
        // that was read.
        EXPECT_EQ (result.project, tonvik::Project()) << name;
    }
}
} // namespace
