#include "Core/Formats/FindingPrinter.h"
#include "Core/Formats/C64/SidSongs.h"
#include "Core/Formats/C64/SidTunes.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using namespace tonvik::test::sid;

const std::string transcribed = "The notes were transcribed from playback and do not sound like the original";
const std::string noTempo = "The project tempo is unknown";
const std::string fullC64 = "The file needs a full C64; Tonvik runs it on a simplified machine, so notes may be wrong or missing";
const std::string lengthAssumed = "The song length was assumed; later notes may be missing";
const std::string cycleLimit = "The file reached its cycle limit";
const std::string stoppedEarly = "The song stopped early";
const std::string extraChip = "An additional SID chip was not read";

tonvik::PsidFile fileOf (const Tune& tune)
{
    const auto bytes = tuneBytes (tune);
    return tonvik::readPsid (bytes.data(), bytes.size()).file.value();
}

std::map<std::string, std::int64_t> countsOf (const tonvik::SidSongs& songs)
{
    std::map<std::string, std::int64_t> counts;
    for (const auto& finding : songs.findings)
        if (finding.count)
        {
            EXPECT_EQ (finding.detail, std::to_string (*finding.count));
            counts[finding.code] = *finding.count;
        }
    return counts;
}

/** The findings that name songs, by sentence: the song numbers they name. */
std::map<std::string, std::string> namedOf (const tonvik::SidSongs& songs)
{
    std::map<std::string, std::string> named;
    for (const auto& finding : songs.findings)
        if (! finding.count)
            named[finding.code] = finding.detail;
    return named;
}

const std::string limitBeforeNotes = "Songs that reached a run limit before their first note were left out";

std::vector<int> numbersOf (const tonvik::SidSongs& songs)
{
    std::vector<int> numbers;
    for (const auto& song : songs.songs)
        numbers.push_back (song.number);
    return numbers;
}

TEST (SidSongs, EverySongRunsItsLengthFromTheStartSong)
{
    auto tune = playTune (countingPlay());
    tune.songs = 3;
    tune.start = 2;
    const auto songs = tonvik::readSidSongs (fileOf (tune));
    EXPECT_EQ (songs.defaultSong, 1);
    EXPECT_EQ (numbersOf (songs), (std::vector<int> { 2, 3, 1 }));
    ASSERT_FALSE (songs.songs.empty());
    const auto& song = songs.songs[0];
    EXPECT_GT (song.notes.size(), 3000u);
    EXPECT_NEAR (song.length, 300.0, 0.1);
    EXPECT_EQ (song.notes[0].pitch, tonvik::sidKeyOf (0x1D00, 985248.0));

    const auto counts = countsOf (songs);
    EXPECT_EQ (counts.at (transcribed), 1);
    EXPECT_EQ (counts.at (noTempo), 1);
    EXPECT_EQ (counts.at (lengthAssumed), 3);
    EXPECT_FALSE (counts.contains (fullC64));
    EXPECT_FALSE (counts.contains (stoppedEarly));

    // Sorted by the bytes of the sentences.
    for (std::size_t i = 1; i < songs.findings.size(); ++i)
        EXPECT_LT (songs.findings[i - 1].code, songs.findings[i].code);
}

/** The cycles one song of the counting tune spends in its whole length. */
std::uint64_t cyclesOfOneSong (const Tune& tune)
{
    std::uint64_t budget = tonvik::sidFileCycleBudget;
    tonvik::runSidSong (fileOf (tune), 0, tonvik::sidSongLimits, budget);
    return tonvik::sidFileCycleBudget - budget;
}

TEST (SidSongs, EverySongGetsItsPartOfTheFileBudget)
{
    auto tune = playTune (countingPlay());
    tune.songs = 10;
    const auto oneSong = cyclesOfOneSong (tune);

    // Three and a half songs' worth for ten: each song plays about a third of its length.
    auto songs = tonvik::readSidSongs (fileOf (tune), oneSong * 3 + oneSong / 2);
    EXPECT_EQ (numbersOf (songs), (std::vector<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }));
    auto counts = countsOf (songs);
    EXPECT_EQ (counts.at (cycleLimit), 10);
    EXPECT_EQ (counts.at (stoppedEarly), 10);
    EXPECT_FALSE (counts.contains (lengthAssumed));
    for (const auto& song : songs.songs)
        EXPECT_NEAR (song.length, 105.0, 5.0) << song.number;
    EXPECT_TRUE (namedOf (songs).empty());

    // Fewer cycles than songs: none can run at all.
    songs = tonvik::readSidSongs (fileOf (tune), 9);
    EXPECT_TRUE (songs.songs.empty());
    EXPECT_EQ (namedOf (songs), (std::map<std::string, std::string> { { limitBeforeNotes, "1, 2, 3, 4, 5, 6, 7, 8, 9, 10" } }));
}

TEST (SidSongs, ASongWhoseFirstNoteComesLateIsKeptAfterCostlySongs)
{
    // Init keeps the song number; song 8 counts its own calls at $2004 and stays silent until
    // call $2300 (about three minutes in), then plays like the others, which play at once.
    Tune tune;
    tune.play = 0x1004;
    tune.songs = 8;
    tune.program = code ({
        { 0x8D, 0x10, 0x20 }, // STA $2010
        { 0x60 },             // RTS
        { 0xAD, 0x10, 0x20 }, // LDA $2010
        { 0xC9, 0x07 },       // CMP #$07
        { 0xD0, 0x10 },       // BNE counting
        { 0xEE, 0x04, 0x20 }, // INC $2004
        { 0xD0, 0x03 },       // BNE +3
        { 0xEE, 0x05, 0x20 }, // INC $2005
        { 0xAD, 0x05, 0x20 }, // LDA $2005
        { 0xC9, 0x23 },       // CMP #$23
        { 0xB0, 0x01 },       // BCS counting
        { 0x60 },             // RTS
    });
    const auto counting = countingPlay();
    tune.program.insert (tune.program.end(), counting.begin(), counting.end());

    // The seven songs before it could spend all but a fifth of a song's cycles between them.
    const auto oneSong = cyclesOfOneSong (playTune (countingPlay()));
    const auto songs = tonvik::readSidSongs (fileOf (tune), oneSong * 7 + oneSong / 5);
    EXPECT_EQ (numbersOf (songs), (std::vector<int> { 1, 2, 3, 4, 5, 6, 7, 8 }));
    ASSERT_EQ (songs.songs.size(), 8u);
    EXPECT_GT (songs.songs[7].notes.size(), 10u);
    EXPECT_GT (songs.songs[7].notes[0].start, 170.0);
    EXPECT_TRUE (namedOf (songs).empty());
}

TEST (SidSongs, SongsWithoutNotesAreNamedWithWhy)
{
    // Init keeps the song number; play plays notes in song 1, nothing in song 2, a gate
    // without a pitch in song 3 and never returns in song 4.
    Tune tune;
    tune.play = 0x1004;
    tune.songs = 4;
    tune.program = code ({
        { 0x8D, 0x10, 0x20 }, // STA $2010
        { 0x60 },             // RTS
        { 0xAE, 0x10, 0x20 }, // LDX $2010
        { 0xF0, 0x10 },       // BEQ counting
        { 0xCA },             // DEX
        { 0xF0, 0x06 },       // BEQ silent
        { 0xCA },             // DEX
        { 0xF0, 0x04 },       // BEQ unpitched
        { 0x4C, 0x0F, 0x10 }, // JMP $100F
        { 0x60 },             // silent: RTS
        { 0xA9, 0x11 },       // unpitched: LDA #$11
        { 0x8D, 0x04, 0xD4 }, // STA $D404
        { 0x60 },             // RTS
    });
    const auto counting = countingPlay();
    tune.program.insert (tune.program.end(), counting.begin(), counting.end());

    const auto songs = tonvik::readSidSongs (fileOf (tune));
    EXPECT_EQ (numbersOf (songs), (std::vector<int> { 1 }));
    EXPECT_EQ (namedOf (songs), (std::map<std::string, std::string> { { limitBeforeNotes, "4" },
                                                                       { "Songs that stay silent were left out", "2" },
                                                                       { "Songs that strike no note were left out", "3" } }));
    for (std::size_t i = 1; i < songs.findings.size(); ++i)
        EXPECT_LT (songs.findings[i - 1].code, songs.findings[i].code);

    // A tune none of whose songs plays still says why.
    tune.songs = 1;
    tune.start = 1;
    tune.program[8] = 0x09; // song 1 takes the silent branch
    EXPECT_EQ (namedOf (tonvik::readSidSongs (fileOf (tune))),
               (std::map<std::string, std::string> { { "Songs that stay silent were left out", "1" } }));
}

TEST (SidSongs, HostileTunesKeepToTheirLimits)
{
    // A play routine that never returns: the first play call stops the song.
    auto endless = playTune (code ({ { 0xA9, 0x11 }, { 0x8D, 0x04, 0xD4 }, { 0x4C, 0x08, 0x10 } }));
    endless.songs = 256;
    auto songs = tonvik::readSidSongs (fileOf (endless));
    auto counts = countsOf (songs);
    EXPECT_EQ (counts.at (stoppedEarly), 256);
    EXPECT_TRUE (songs.songs.empty());

    // An init that never returns, in every song of a whole-machine tune: each song spends its
    // part of the file's cycles and no more.
    Tune machine;
    machine.magic = "RSID";
    machine.play = 0;
    machine.flags = 0;
    machine.songs = 256;
    machine.program = code ({ { 0x58 }, { 0x4C, 0x01, 0x10 } });
    songs = tonvik::readSidSongs (fileOf (machine), 20000000);
    counts = countsOf (songs);
    EXPECT_EQ (counts.at (fullC64), 1);
    EXPECT_EQ (counts.at (cycleLimit), 256);
    EXPECT_EQ (counts.at (stoppedEarly), 256);
    EXPECT_TRUE (songs.songs.empty());
}

TEST (SidSongs, FileFindings)
{
    auto tune = playTune (code ({ { 0x60 } }));
    tune.version = 3;
    tune.chipByte2 = 0x42;
    auto counts = countsOf (tonvik::readSidSongs (fileOf (tune)));
    EXPECT_EQ (counts.at (extraChip), 1);
    EXPECT_FALSE (counts.contains (lengthAssumed)) << "a loop is a natural end";

    tune.chipByte3 = 0x44;
    tune.play = 0; // installs its own interrupt
    counts = countsOf (tonvik::readSidSongs (fileOf (tune)));
    EXPECT_EQ (counts.at (extraChip), 2);
    EXPECT_EQ (counts.at (fullC64), 1);
}

TEST (SidSongs, ChipAndRomReadsAreReported)
{
    auto tune = playTune (code ({ { 0xAD, 0x12, 0xD0 }, { 0xAD, 0x00, 0xE0 }, { 0x60 } }));
    tune.songs = 2;
    const auto counts = countsOf (tonvik::readSidSongs (fileOf (tune)));
    EXPECT_EQ (counts.at ("The program reads chip values that Tonvik does not emulate"), 2);
    EXPECT_EQ (counts.at ("The program reads values from ROM that Tonvik does not emulate"), 2);
    EXPECT_EQ (counts.at (lengthAssumed), 2) << "timing reads keep the loop from being found";
}
} // namespace
