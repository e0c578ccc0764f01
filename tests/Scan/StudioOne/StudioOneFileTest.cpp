/*
 * Builds Studio One songs and WAV files in fresh folders, reads the songs through
 * ProjectScan::readAnyProjectFile and checks which audio file the clip ends up with. A song stores
 * its audio as a URL, so the tests cover turning that URL into a path, the Media folder beside the
 * song, the stored file itself, the user's choice and the sample folders. writeSong and readSong
 * form the round trip, and the last tests check tempo and signature changes and a song that does
 * not exist.
 */
#include "Core/Formats/StudioOne/SongFixtures.h"
#include "Scan/SampleFixtures.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Scan/Samples/SampleFolders.h"
#include "Scan/StudioOne/StudioOneFile.h"
#include "Support/TestSupport.h"
#include "Scan/TreeSearch.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
namespace fs = std::filesystem;
namespace songs = tonvik::test::studioone;
using tonvik::test::fileOf;
using tonvik::test::freshFolder;
using tonvik::test::sineWav;
using tonvik::test::writtenFile;

/** A song of one audio track playing one second of the file at `url`. */
void writeSong (const fs::path& path, const std::string& url)
{
    songs::Song song;
    song.mediaPool = songs::audioClip ("{C}", url);
    // The event finds its audio through clipID, so `{C}` must be the same id as in the media pool
    // above.
    song.tracks = songs::audioTrack ("A", "", "<AudioEvent clipID=\"{C}\" length=\"1\" timeFormat=\"0\"/>");
    tonvik::test::writeBytes (path, songs::songBytes (song));
}

std::string fileUrl (const fs::path& path)
{
    return "file://" + juce::URL::addEscapeChars (juce::String (path.string()), false).replace ("%2f", "/").replace ("%2F", "/").toStdString();
}

/** The file of the clip's audio, "-" when it has none, and the error when the song did not read. */
struct Read
{
    std::string file;
    ProjectScan::FileResult result;
};

// The tree lives only for this call, so the path is copied out of it. An error goes into `file` as
// well, so a test that compares only the file shows why the song did not read.
Read readSong (const fs::path& path, const SampleChoiceTable& choices = SampleChoiceTable(), SampleFolders* folders = nullptr)
{
    tonvik::XmlNode tree;
    Read read { "-", ProjectScan::readAnyProjectFile (fileOf (path), folders, &choices, {}, &tree) };
    if (! read.result.error.empty())
        read.file = read.result.error;
    else if (const auto* file = tonvik::test::firstNamed (tree, "File"))
        read.file = *file->findAttribute ("path");
    return read;
}

TEST (StudioOneFile, StoredUrlsBecomeLocalPaths)
{
    // `%20` becomes a space but `+` stays a plus, and a drive letter loses the slash before it. A
    // server path, a bare root and a scheme other than file have no local path and give an empty
    // string.
    const struct
    {
        const char* url;
        const char* path;
    } cases[] = {
        { "file:///Users/me/Take%201+2.wav", "/Users/me/Take 1+2.wav" },
        { "file:///C:/Users/me/Take.wav", "C:/Users/me/Take.wav" },
        { "file:////server/Take.wav", "" },
        { "file:///", "" },
        { "media:///Take.wav", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ProjectScan::pathOfStoredUrl (c.url), c.path) << c.url;
}

TEST (StudioOneFile, TheMediaFolderBesideTheSong)
{
    const auto folder = freshFolder ("song");
    writtenFile (folder / "Media" / "Take.wav", sineWav (2, 44100));
    // The stored path belongs to another computer and does not exist here, so the file can only be
    // found by its name in the Media folder beside the song.
    writeSong (folder / "Song.song", "file:///C:/Users/me/Song/Media/Take.wav");
    const auto read = readSong (folder / "Song.song");
    EXPECT_EQ (read.file, (folder / "Media" / "Take.wav").string());
    EXPECT_TRUE (read.result.project.missingSamples.empty());

    // A history copy without its own Media folder plays the song's media.
    fs::create_directories (folder / "History");
    writeSong (folder / "History" / "Song (1).song", "file:///C:/Users/me/Song/Media/Take.wav");
    EXPECT_EQ (readSong (folder / "History" / "Song (1).song").file, (folder / "Media" / "Take.wav").string());

    // A Media folder that links elsewhere is not the song's own.
    const auto linked = freshFolder ("linked");
    const auto elsewhere = freshFolder ("elsewhere");
    writtenFile (elsewhere / "Take.wav", sineWav (2, 44100));
    // The link leads to a WAV that would be taken from a real Media folder, so the `-` below can
    // only come from the link.
    fs::create_directory_symlink (elsewhere, linked / "Media");
    writeSong (linked / "Song.song", "file:///C:/Users/me/Song/Media/Take.wav");
    EXPECT_EQ (readSong (linked / "Song.song").file, "-");
}

TEST (StudioOneFile, TheStoredFileOnlyWhileItFitsAndTheUsersChoiceFirst)
{
    // The two files differ only in the rate given to sineWav. The first is taken straight from its
    // stored URL, the second is refused and leaves one missing sample.
    const auto store = freshFolder ("store");
    writtenFile (store / "Take 1.wav", sineWav (2, 44100));
    writtenFile (store / "Other rate.wav", sineWav (2, 44100, 48000));
    const auto folder = freshFolder ("song");
    writeSong (folder / "Fits.song", fileUrl (store / "Take 1.wav"));
    writeSong (folder / "Rate.song", fileUrl (store / "Other rate.wav"));
    EXPECT_EQ (readSong (folder / "Fits.song").file, (store / "Take 1.wav").string());
    const auto rate = readSong (folder / "Rate.song");
    EXPECT_EQ (rate.file, "-");
    EXPECT_EQ (rate.result.project.missingSamples.size(), 1u);

    const auto chosen = freshFolder ("chosen") / "picked.wav";
    writtenFile (chosen, sineWav (2, 44100));
    // The scope keeps its default, since readSong passes no project id.
    SampleChoice choice;
    choice.id = 7;
    // The choice is matched by the whole stored URL and not by the file's name, which is why a
    // file called picked.wav can stand in for Take 1.wav.
    choice.lookupPath = fileUrl (store / "Take 1.wav");
    choice.chosenPath = chosen.string();
    choice.rule = SampleChoice::byHand;
    const SampleChoiceTable choices ({ choice });
    // The stored file still exists and fits, as the read of the same song above showed, so this
    // proves that the choice goes first.
    const auto picked = readSong (folder / "Fits.song", choices);
    EXPECT_EQ (picked.file, chosen.string());
    // The find records the chosen path with the id of the choice, 7, so a result can be traced
    // back to the choice that gave it.
    EXPECT_EQ (picked.result.project.sampleChoiceFinds, (std::vector<tonvik::SampleChoiceFind> { { chosen.string(), 7 } }));

    // Same name as the refused file but at the default rate. The stored URL still leads to the
    // 48000 Hz file, and the search has to go on past it to the sample folders.
    const auto library = freshFolder ("library");
    writtenFile (library / "Other rate.wav", sineWav (2, 44100));
    SampleFolders folders ({ fileOf (library) });
    EXPECT_EQ (readSong (folder / "Rate.song", SampleChoiceTable(), &folders).file, (library / "Other rate.wav").string());
}

TEST (StudioOneFile, AChangingTempoOrSignatureLeavesNothingOut)
{
    // The song's tree only says that they change, and the project says so too.
    const auto folder = freshFolder ("changing");
    // Both maps change at their second segment, which starts at 8. A map with a single segment
    // would not count as a change.
    const auto tempoSteps = songs::tempoMap ("<TempoMapSegment tempo=\"0.5\" curveType=\"0\"/><TempoMapSegment start=\"8\" tempo=\"0.4\"/>");
    const auto signatureSteps = songs::signatureMap ("<TimeSignatureMapSegment numerator=\"4\" denominator=\"4\"/>"
                                                     "<TimeSignatureMapSegment start=\"8\" numerator=\"3\" denominator=\"4\"/>");
    // Each of the first two cases changes one map and leaves the other at its default, so a flag
    // set by the wrong map would fail. The third checks that the two flags do not exclude each
    // other.
    const struct
    {
        const char* what;
        std::string timeContext;
        bool tempoChanges;
        bool signatureChanges;
    } cases[] {
        { "tempo", tempoSteps + songs::signatureMap() + songs::keyMap(), true, false },
        { "signature", songs::tempoMap() + signatureSteps + songs::keyMap(), false, true },
        { "both", tempoSteps + signatureSteps + songs::keyMap(), true, true },
    };
    for (const auto& c : cases)
    {
        songs::Song song;
        song.timeContext = c.timeContext;
        // Every case writes over the same song, so it has to be read before the next one is
        // written.
        const auto path = folder / "Changing.song";
        tonvik::test::writeBytes (path, songs::songBytes (song));
        const auto read = readSong (path);
        ASSERT_EQ (read.result.error, "") << c.what;
        const auto& project = read.result.project;
        EXPECT_EQ (project.tempoAutomated, c.tempoChanges) << c.what;
        EXPECT_EQ (project.timeSigAutomated, c.signatureChanges) << c.what;
        // The change is reported by the flags alone. A finding with this code would claim that a
        // part of the song was left out.
        EXPECT_EQ (project.importFindings.find ("dawproject_teil_ausgelassen"), std::string::npos) << c.what << ": " << project.importFindings;
    }
}

TEST (StudioOneFile, AMissingSongFile)
{
    // The folder exists and only the song is missing. The error carries the full path, so the
    // message names the file that could not be read.
    const auto folder = freshFolder ("song");
    EXPECT_EQ (readSong (folder / "Missing.song").result.error, "File not readable: " + (folder / "Missing.song").string());
}
} // namespace
