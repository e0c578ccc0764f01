/*
 * Runs the module reader on files built in memory and compares the song it reads: cells, samples,
 * played rows, tempo and muted channels. A ModuleSpec describes the notes and effects, a builder
 * turns it into the bytes of one format, and loadedModule or readModule gives back the song or the
 * refusal. The later tests vary a small spec step by step, ending in a table where single cells
 * written in four formats have to come out as the same reduced kind of cell.
 */
#include "Core/Formats/Tracker/ModuleFixtures.h"
#include "Core/Formats/Tracker/TrackerSong.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
using namespace tonvik::test;

// Keeps the whole reading with its error and findings, for the cases in which no song is expected.
tonvik::TrackerRead readModule (const Bytes& bytes) { return tonvik::readTrackerSong (bytes.data(), bytes.size()); }

// The fixed seed gives the same bytes on every run, since the standard defines the output of
// mt19937. The cast keeps the low eight bits of each number.
Bytes randomBytes (std::size_t count, unsigned seed)
{
    std::mt19937 generator (seed);
    Bytes bytes (count);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t> (generator());
    return bytes;
}

TEST (TrackerLoading, BytesThatAreNoModuleAndTypesNotReadAreRefused)
{
    const auto noise = randomBytes (5000, 7);
    // The empty input has size 0 and may have a null data(). The third one begins like an XM file
    // but ends after a few words, so a matching start is not enough.
    for (const auto& bytes : { noise, Bytes {}, bytesOf ("Extended Module: but nothing more") })
    {
        const auto read = readModule (bytes);
        EXPECT_FALSE (read.song);
        EXPECT_EQ (read.error, "Kein Tracker-Stück");
        EXPECT_TRUE (read.notTracker);
        EXPECT_TRUE (read.findings.empty());
    }

    // A type that is recognised but not read is told apart from noise: notTracker stays false, and
    // a finding names the type.
    const auto read = readModule (mptmFile());
    EXPECT_FALSE (read.song);
    EXPECT_EQ (read.error, "Tracker-Format nicht unterstützt: mptm");
    EXPECT_FALSE (read.notTracker);
    EXPECT_EQ (read.findings, (std::vector<tonvik::ImportFinding> { { "tracker_format_abgelehnt", "mptm", 1 } }));
}

TEST (TrackerLoading, AModuleGivesItsCellsSamplesPlayedRowsAndTempo)
{
    ModuleSpec spec;
    spec.title = "loop test";
    // Effect and parameter follow the instrument: 0x0c sets the volume, and 0x20 is the 32
    // expected below. With four channels, row 8 of channel 2 is cell 8 * 4 + 2 = 34.
    spec.cells = { { 0, 0, 0, 61, 1 }, { 0, 8, 2, 73, 2, 0x0c, 0x20 } };
    spec.samples = { SampleSpec { "kick", rampValues (400), 8, 1, 0, -3, 0, 40, 100, 300 }, SampleSpec { "snare/x", rampValues (64, 3) } };
    const auto song = loadedModule (modFile (spec));

    EXPECT_EQ (song.type, "mod");
    EXPECT_EQ (song.tracker, "Generic ProTracker or compatible");
    EXPECT_EQ (song.title, "loop test");
    EXPECT_EQ (song.channelCount, 4u);
    EXPECT_EQ (song.channelNames, std::vector<std::string> (4));
    EXPECT_EQ (song.channelMuted, std::vector<bool> (4, false));
    ASSERT_EQ (song.patterns.size(), 1u);
    EXPECT_EQ (song.patterns[0].rows, 64u);
    ASSERT_EQ (song.patterns[0].cells.size(), 256u);
    EXPECT_EQ (song.patterns[0].cells[0].note, 61u);
    EXPECT_EQ (song.patterns[0].cells[0].instrument, 1u);
    const auto& later = song.patterns[0].cells[8 * 4 + 2];
    EXPECT_EQ (later.note, 73u);
    EXPECT_TRUE (later.hasVolume);
    EXPECT_EQ (later.volume, 32u);

    ASSERT_EQ (song.playedRows.size(), 64u);
    // No cell sets a speed, so the rows are expected at 6 ticks, in order 0 and pattern 0.
    for (std::uint32_t r = 0; r < 64; ++r)
        EXPECT_EQ (song.playedRows[r], (tonvik::TrackerPlayedRow { 0, 0, r, 6 }));
    EXPECT_FALSE (song.tooLong);
    EXPECT_TRUE (song.hasTempo);
    EXPECT_DOUBLE_EQ (song.bpm, 125.0);
    EXPECT_FALSE (song.tempoChanges);

    EXPECT_FALSE (song.hasInstruments);
    EXPECT_TRUE (song.instruments.empty());
    EXPECT_EQ (song.nonPcmCount, 0u);
    ASSERT_EQ (song.samples.size(), 2u);
    const auto& kick = song.samples[0];
    EXPECT_EQ (kick.number, 1u);
    EXPECT_EQ (kick.name, "kick");
    EXPECT_EQ (kick.frames, 400u);
    EXPECT_EQ (kick.channels, 1);
    EXPECT_EQ (kick.bits, 8);
    // Three eighths of a semitone are 3 / 96 of an octave, so the rate is 8363 * 2^(-3 / 96),
    // about 8183.8, rounded to 8184. A MOD stores the fine tuning and not a rate, which is why
    // rateStored is false.
    EXPECT_EQ (kick.rate, 8184u) << "8363 Hz three eighths of a semitone down";
    EXPECT_FALSE (kick.rateStored);
    EXPECT_EQ (kick.defaultVolume, 40u);
    EXPECT_TRUE (kick.hasDefaultVolume);
    EXPECT_EQ (song.samples[1].name, "snare/x");
}

// Speed 6 at tempo 125 counts as 125 bpm, and the bpm falls as the ticks of a row rise: speed 3
// gives 125 * 6 / 3 = 250, speed 8 gives 125 * 6 / 8 = 93.75.
TEST (TrackerLoading, SpeedTempoPatternDelaysAndTheModStopShapeThePlayThrough)
{
    const auto played = [] (ModuleSpec spec) { return loadedModule (modFile (spec)); };
    ModuleSpec spec;
    // The variants put their effects on channels 1 and 3, so this note on channel 0 stays as it
    // is.
    spec.cells = { { 0, 0, 0, 61, 1 } };
    spec.samples = { SampleSpec { "a", rampValues (100) } };

    // Set on row 0, the speed holds for the whole song and is no change of tempo. The next variant
    // sets it on row 10, which is one, and then rowBpm has an entry for each played row.
    auto fast = spec;
    fast.cells.push_back ({ 0, 0, 1, 0, 0, 0x0f, 3 });
    const auto fastSong = played (fast);
    EXPECT_DOUBLE_EQ (fastSong.bpm, 250.0);
    EXPECT_EQ (fastSong.playedRows.front().speed, 3u);
    EXPECT_FALSE (fastSong.tempoChanges);

    auto slower = spec;
    slower.cells.push_back ({ 0, 10, 1, 0, 0, 0x0f, 8 });
    const auto slowerSong = played (slower);
    EXPECT_DOUBLE_EQ (slowerSong.bpm, 125.0);
    EXPECT_EQ (slowerSong.playedRows[9].speed, 6u);
    EXPECT_EQ (slowerSong.playedRows[10].speed, 8u);
    EXPECT_TRUE (slowerSong.tempoChanges);
    ASSERT_EQ (slowerSong.rowBpm.size(), slowerSong.playedRows.size()) << "every row's tempo is known";
    EXPECT_DOUBLE_EQ (slowerSong.rowBpm[9], 125.0);
    EXPECT_DOUBLE_EQ (slowerSong.rowBpm[10], 93.75);
    EXPECT_TRUE (fastSong.rowBpm.empty()) << "one tempo throughout needs no course";

    auto delayed = spec;
    // Parameter 0xe2 repeats the row twice more, 18 ticks instead of 6, so row 4 drops to a third
    // of the tempo and row 5 is back at 125.
    delayed.cells.push_back ({ 0, 4, 1, 0, 0, 0x0e, 0xe2 });
    const auto delayedSong = played (delayed);
    EXPECT_EQ (delayedSong.playedRows.size(), 64u) << "a repeated row is one played row";
    EXPECT_TRUE (delayedSong.tempoChanges) << "it lasts three times as long";
    ASSERT_EQ (delayedSong.rowBpm.size(), 64u);
    EXPECT_DOUBLE_EQ (delayedSong.rowBpm[4], 125.0 / 3);
    EXPECT_DOUBLE_EQ (delayedSong.rowBpm[5], 125.0);

    auto stopped = spec;
    // A speed of 0 stops a MOD after its row, so rows 0 to 10 are played.
    stopped.cells.push_back ({ 0, 10, 3, 0, 0, 0x0f, 0 });
    EXPECT_EQ (played (stopped).playedRows.size(), 11u) << "the row with the stop is the last";

    // The last row of pattern 1 jumps to order 0, so the third order is never reached: 64 + 64 =
    // 128 rows and not 192. Index 64 is the first row of the second order.
    auto twice = spec;
    twice.patterns = 2;
    twice.orders = { 0, 1, 0 };
    twice.cells.push_back ({ 1, 63, 1, 0, 0, 0x0b, 0 });
    const auto looped = played (twice);
    ASSERT_EQ (looped.playedRows.size(), 128u) << "the jump back to the start ends the song";
    EXPECT_EQ (looped.playedRows[64], (tonvik::TrackerPlayedRow { 1, 1, 0, 6 }));
}

TEST (TrackerLoading, ChannelsMutedInTheHeaderStayMuted)
{
    ModuleSpec spec;
    spec.cells = { { 0, 0, 0, 61, 1 }, { 0, 0, 1, 61, 1 } };
    spec.samples = { SampleSpec { "a", rampValues (100) } };
    spec.mutedChannels = { false, true };
    // Two flags are given for four channels, and the channels without a flag read as unmuted.
    EXPECT_EQ (loadedModule (s3mFile (spec)).channelMuted, (std::vector<bool> { false, true, false, false }));
    const auto it = loadedModule (itFile (spec));
    // The size is asserted first because indexing past the end of the vector would be undefined.
    ASSERT_GE (it.channelMuted.size(), 2u);
    EXPECT_FALSE (it.channelMuted[0]);
    EXPECT_TRUE (it.channelMuted[1]);
}

/** The reduced cell at pattern 0, row 0, channel 0 of a module holding that one cell. */
struct CellCase
{
    const char* what;
    // A plain function pointer lets one table mix the four formats, which needs builders of one
    // signature; the wrappers below provide it.
    Bytes (*build) (const ModuleSpec&);
    CellSpec cell;
    tonvik::TrackerCell expected;
};

Bytes buildMod (const ModuleSpec& spec) { return modFile (spec); }
Bytes buildS3m (const ModuleSpec& spec) { return s3mFile (spec); }
// The sample sits in an instrument that is passed beside the spec, and the instrument number 1 in
// the cells refers to it.
Bytes buildXm (const ModuleSpec& spec)
{
    XmInstrumentSpec instrument { "i", { SampleSpec { "s", rampValues (100) } } };
    return xmFile (spec, { instrument });
}
Bytes buildIt (const ModuleSpec& spec) { return itFile (spec); }

// The expected cells start from this bare note. What is not set keeps its default, so a flag the
// reader sets by mistake makes the comparison fail.
tonvik::TrackerCell noteCell (std::uint32_t note = 61)
{
    tonvik::TrackerCell cell;
    cell.note = note;
    cell.instrument = 1;
    return cell;
}

// The change receives the cell by reference, so a lambda has to take auto& for its edits to reach
// the returned cell.
template <typename Change>
tonvik::TrackerCell noteCellWith (Change change)
{
    auto cell = noteCell();
    change (cell);
    return cell;
}

TEST (TrackerLoading, EachEffectOfTheLibraryReducesToItsCellFacts)
{
    // These three cover the effects that come down to a single flag: a bent pitch, a glide to the
    // note and a sample started anew or elsewhere.
    const auto pitch = noteCellWith ([] (auto& c) { c.pitchEffect = true; });
    const auto glide = noteCellWith ([] (auto& c) { c.tonePortamento = true; });
    const auto again = noteCellWith ([] (auto& c) { c.retrigger = true; });
    // S3M and IT effects are written as a letter minus '@', so 'Q' is 17. Where a number is kept,
    // it comes from the parameter: the MOD volume 0x50 is 80 and is capped at 64, and 0xc2 cuts
    // after 2 ticks. A speed concerns the song and not the cell, so the bare note is expected
    // there. Key offs and cut notes clear note and instrument and leave one flag.
    const CellCase cases[] = {
        { "MOD arpeggio", buildMod, { 0, 0, 0, 61, 1, 0x0, 0x37 }, pitch },
        { "MOD portamento up", buildMod, { 0, 0, 0, 61, 1, 0x1, 0x10 }, pitch },
        { "MOD portamento down", buildMod, { 0, 0, 0, 61, 1, 0x2, 0x10 }, pitch },
        { "MOD tone portamento", buildMod, { 0, 0, 0, 61, 1, 0x3, 0x10 }, glide },
        { "MOD vibrato", buildMod, { 0, 0, 0, 61, 1, 0x4, 0x44 }, pitch },
        { "MOD tone portamento with volume slide", buildMod, { 0, 0, 0, 61, 1, 0x5, 0x01 }, glide },
        { "MOD vibrato with volume slide", buildMod, { 0, 0, 0, 61, 1, 0x6, 0x01 }, pitch },
        { "MOD sample offset", buildMod, { 0, 0, 0, 61, 1, 0x9, 0x02 }, again },
        { "MOD volume over 64", buildMod, { 0, 0, 0, 61, 1, 0xc, 0x50 }, noteCellWith ([] (auto& c) { c.hasVolume = true; c.volume = 64; }) },
        { "MOD fine portamento", buildMod, { 0, 0, 0, 61, 1, 0xe, 0x13 }, pitch },
        { "MOD retrigger", buildMod, { 0, 0, 0, 61, 1, 0xe, 0x93 }, again },
        { "MOD note cut", buildMod, { 0, 0, 0, 61, 1, 0xe, 0xc2 }, noteCellWith ([] (auto& c) { c.hasCut = true; c.cutTicks = 2; }) },
        { "MOD note delay", buildMod, { 0, 0, 0, 61, 1, 0xe, 0xd3 }, noteCellWith ([] (auto& c) { c.delayTicks = 3; }) },
        { "MOD speed", buildMod, { 0, 0, 0, 61, 1, 0xf, 0x03 }, noteCell() },
        { "S3M volume column", buildS3m, { 0, 0, 0, 61, 1, 0, 0, 32 }, noteCellWith ([] (auto& c) { c.hasVolume = true; c.volume = 32; }) },
        { "S3M retrigger", buildS3m, { 0, 0, 0, 61, 1, 'Q' - '@', 0x13 }, again },
        { "S3M fine vibrato", buildS3m, { 0, 0, 0, 61, 1, 'U' - '@', 0x13 }, pitch },
        { "S3M note delay", buildS3m, { 0, 0, 0, 61, 1, 'S' - '@', 0xd2 }, noteCellWith ([] (auto& c) { c.delayTicks = 2; }) },
        { "S3M note cut", buildS3m, { 0, 0, 0, 61, 1, 'S' - '@', 0xc4 }, noteCellWith ([] (auto& c) { c.hasCut = true; c.cutTicks = 4; }) },
        { "S3M cut note", buildS3m, { 0, 0, 0, cutNote, 0 }, noteCellWith ([] (auto& c) { c.note = 0; c.instrument = 0; c.noteCut = true; }) },
        { "XM key off after ticks", buildXm, { 0, 0, 0, 61, 1, 20, 0x03 }, noteCellWith ([] (auto& c) { c.hasCut = true; c.cutTicks = 3; }) },
        { "XM extra fine portamento", buildXm, { 0, 0, 0, 61, 1, 33, 0x12 }, pitch },
        { "XM retrigger", buildXm, { 0, 0, 0, 61, 1, 27, 0x12 }, again },
        { "XM key off", buildXm, { 0, 0, 0, keyOffNote, 0 }, noteCellWith ([] (auto& c) { c.note = 0; c.instrument = 0; c.keyOff = true; }) },
        { "XM volume column vibrato", buildXm, { 0, 0, 0, 61, 1, 0, 0, 0xa3 }, pitch },
        { "XM volume column vibrato depth", buildXm, { 0, 0, 0, 61, 1, 0, 0, 0xb3 }, pitch },
        { "XM volume column tone portamento", buildXm, { 0, 0, 0, 61, 1, 0, 0, 0xf3 }, glide },
        { "XM volume over effect volume", buildXm, { 0, 0, 0, 61, 1, 0x0c, 0x20, 0x50 },
          noteCellWith ([] (auto& c) { c.hasVolume = true; c.volume = 32; }) },
        { "IT volume column portamento down", buildIt, { 0, 0, 0, 61, 1, 0, 0, 105 }, pitch },
        { "IT volume column portamento up", buildIt, { 0, 0, 0, 61, 1, 0, 0, 115 }, pitch },
        { "IT volume column tone portamento", buildIt, { 0, 0, 0, 61, 1, 0, 0, 193 }, glide },
        { "IT volume column vibrato depth", buildIt, { 0, 0, 0, 61, 1, 0, 0, 203 }, pitch },
        { "IT arpeggio hides a volume column vibrato", buildIt, { 0, 0, 0, 61, 1, 'J' - '@', 0x00, 203 }, noteCell() },
        { "IT sample offset", buildIt, { 0, 0, 0, 61, 1, 'O' - '@', 0x10 }, again },
        { "IT note off", buildIt, { 0, 0, 0, keyOffNote, 0 }, noteCellWith ([] (auto& c) { c.note = 0; c.instrument = 0; c.keyOff = true; }) },
    };
    for (const auto& c : cases)
    {
        ModuleSpec spec;
        spec.cells = { c.cell };
        spec.samples = { SampleSpec { "a", rampValues (100) } };
        const auto song = loadedModule (c.build (spec));
        // Ends the test before the line below would index into an empty list.
        ASSERT_FALSE (song.patterns.empty()) << c.what;
        EXPECT_EQ (song.patterns[0].cells[0], c.expected) << c.what;
    }
}
} // namespace
