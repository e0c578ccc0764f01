/*
 * Checks that the quick ways of finding which rows a tracker module plays, and at what tempo,
 * learn the same as rendering it. Modules are built in memory from tables of cases or read from
 * fixture folders, loaded by the way under test and by rendering, and the two songs compared field
 * by field. A quick way may also decline a module by giving no song, so some tables hold modules
 * it must get right and others modules it must leave alone. For S3M commands the expected rows and
 * tempo are also spelled out, so that agreement between the ways is not the only evidence.
 */
#include "Core/Formats/Tracker/ModuleFixtures.h"
#include "Core/Formats/Tracker/TrackerProbe.h"
#include "Core/Formats/Tracker/TrackerSong.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
using namespace tonvik::test;
using tonvik::tracker::PlayWay;

// S3M and IT number their commands from A = 1, and '@' is the character just before 'A', so letter
// ('T') is 20. It takes upper case letters only.
constexpr int letter (char c) { return c - '@'; }

// An empty result is how a way says that it does not vouch for the module, so the callers test the
// optional before they look at the song.
std::optional<tonvik::TrackerSong> loadedBy (const Bytes& module, PlayWay way)
{
    return tonvik::tracker::loadTracker (module.data(), module.size(), way);
}

// These are expectations rather than assertions, so one run shows every field that differs. The
// tempo is compared for equality, without a tolerance: a quick way has to arrive at the very
// number rendering gives.
void expectSamePlay (const tonvik::TrackerSong& stepped, const tonvik::TrackerSong& rendered, const std::string& what)
{
    EXPECT_EQ (stepped.playedRows, rendered.playedRows) << what;
    EXPECT_EQ (stepped.tooLong, rendered.tooLong) << what;
    EXPECT_EQ (stepped.hasTempo, rendered.hasTempo) << what;
    EXPECT_EQ (stepped.bpm, rendered.bpm) << what;
    EXPECT_EQ (stepped.tempoChanges, rendered.tempoChanges) << what;
}

/** The quick `way` vouches for the module and learns what rendering learns. */
void expectWayAgrees (const Bytes& module, PlayWay way, const std::string& what)
{
    const auto rendered = loadedBy (module, PlayWay::rendered);
    const auto quick = loadedBy (module, way);
    // A failed assertion leaves only this helper, so a loop over cases in the calling test still
    // goes on to its next case.
    ASSERT_TRUE (rendered) << what;
    ASSERT_TRUE (quick) << what << ": the quick way did not vouch for the song";
    // Two empty lists of rows would compare equal, so the rendered song must have played something
    // before the comparison can prove anything.
    ASSERT_FALSE (rendered->playedRows.empty()) << what;
    expectSamePlay (*quick, *rendered, what);
}

void expectTicksAgree (const Bytes& module, const std::string& what) { expectWayAgrees (module, PlayWay::ticksOnly, what); }

/** The quick `way` does not vouch for the module, and the quickest way still learns what
    rendering learns. */
void expectLeftToTheNextWay (const Bytes& module, PlayWay way, const std::string& what)
{
    // Declining may cost time but not the answer: the song from PlayWay::quickest is still
    // compared with the rendered one below.
    EXPECT_FALSE (loadedBy (module, way)) << what;
    const auto quickest = loadedBy (module, PlayWay::quickest);
    const auto rendered = loadedBy (module, PlayWay::rendered);
    ASSERT_TRUE (quickest && rendered) << what;
    expectSamePlay (*quickest, *rendered, what);
}

// One line of the tables. A cell reads pattern, row, channel, note, sample or instrument, command,
// parameter: { 0, 8, 1, 0, 0, 0xf, 3 } puts command F with parameter 3 on row 8 of pattern 0, in
// the second channel and without a note.
struct PlayCase
{
    const char* what;
    Bytes (*build) (const ModuleSpec&);
    int patterns;
    std::vector<int> orders;
    int speed;
    int tempo;
    std::vector<CellSpec> cells;
};

Bytes buildMod (const ModuleSpec& spec) { return modFile (spec); }
Bytes buildS3m (const ModuleSpec& spec) { return s3mFile (spec); }
// An XM keeps its samples inside instruments, so this builder supplies an instrument of its own
// instead of relying on the samples in the spec.
Bytes buildXm (const ModuleSpec& spec) { return xmFile (spec, { XmInstrumentSpec { "i", { SampleSpec { "s", rampValues (100) } } } }); }
Bytes buildIt (const ModuleSpec& spec) { return itFile (spec); }

/** The case's module, a note at its start. */
Bytes moduleOf (const PlayCase& c)
{
    ModuleSpec spec;
    spec.patterns = c.patterns;
    spec.orders = c.orders;
    spec.speed = c.speed;
    spec.tempo = c.tempo;
    spec.cells = c.cells;
    // The note goes into the first channel, while the tables put their commands into later ones,
    // so it does not take the place of a command under test.
    spec.cells.push_back ({ 0, 0, 0, 61, 1 });
    spec.samples = { SampleSpec { "a", rampValues (100) } };
    return c.build (spec);
}

TEST (TrackerPlayThrough, SteppingTheTicksLearnsWhatRenderingLearns)
{
    // In a MOD, command F sets the speed with a parameter below 32 and the tempo from there on, so
    // 33 and 31 in the first case fall on either side of that limit. Delays multiply a row's
    // ticks: at speed 31, 0xef repeats the row 15 times, 31 * 16 = 496 ticks. In the IT cases T
    // 0x18 slides the tempo up and T 0x04 slides it down from tick to tick, so the tempo moves
    // inside a row.
    const PlayCase cases[] = {
        { "MOD speed and tempo changes", buildMod, 1, { 0 }, 6, 125,
          { { 0, 8, 1, 0, 0, 0xf, 3 }, { 0, 16, 1, 0, 0, 0xf, 150 }, { 0, 24, 1, 0, 0, 0xf, 33 }, { 0, 40, 1, 0, 0, 0xf, 31 } } },
        { "MOD pattern delays", buildMod, 1, { 0 }, 6, 125, { { 0, 4, 1, 0, 0, 0xe, 0xe2 }, { 0, 20, 1, 0, 0, 0xe, 0xef } } },
        { "MOD breaks and jumps, the last back to the start", buildMod, 3, { 0, 1, 2 }, 6, 125,
          { { 0, 10, 1, 0, 0, 0xd, 0x20 }, { 1, 30, 1, 0, 0, 0xb, 2 }, { 2, 40, 1, 0, 0, 0xb, 0 } } },
        { "MOD pattern loop", buildMod, 1, { 0 }, 6, 125, { { 0, 8, 1, 0, 0, 0xe, 0x60 }, { 0, 15, 1, 0, 0, 0xe, 0x63 } } },
        { "MOD stop by a zero speed", buildMod, 2, { 0, 1 }, 6, 125, { { 0, 10, 3, 0, 0, 0xf, 0 } } },
        // 496 ticks a row at a tempo whose ticks the player shortens by a fraction of a frame.
        { "MOD long delayed rows at tempo 194", buildMod, 1, { 0 }, 31, 194, { { 0, 2, 1, 0, 0, 0xe, 0xef } } },
        { "MOD every row so delayed", buildMod, 1, { 0 }, 31, 194,
          { { 0, 0, 1, 0, 0, 0xe, 0xef }, { 0, 1, 1, 0, 0, 0xe, 0xef }, { 0, 2, 1, 0, 0, 0xe, 0xef }, { 0, 3, 1, 0, 0, 0xe, 0xef },
            { 0, 4, 1, 0, 0, 0xe, 0xef }, { 0, 5, 1, 0, 0, 0xe, 0xef }, { 0, 6, 1, 0, 0, 0xe, 0xef }, { 0, 7, 1, 0, 0, 0xe, 0xef },
            { 0, 7, 2, 0, 0, 0xd, 0 } } },
        { "S3M tempo, loop, break and speed", buildS3m, 2, { 0, 1 }, 6, 125,
          { { 0, 4, 1, 0, 0, letter ('T'), 0x60 }, { 0, 9, 1, 0, 0, letter ('S'), 0xb0 }, { 0, 12, 1, 0, 0, letter ('S'), 0xb2 },
            { 0, 20, 1, 0, 0, letter ('C'), 0x05 }, { 1, 30, 1, 0, 0, letter ('A'), 2 } } },
        { "XM speed, tempo, delay and jump", buildXm, 2, { 0, 1 }, 6, 125,
          { { 0, 3, 1, 0, 0, 0xf, 4 }, { 0, 7, 1, 0, 0, 0xf, 90 }, { 0, 11, 1, 0, 0, 0xe, 0xe4 }, { 0, 30, 1, 0, 0, 0xb, 1 } } },
        { "IT tempo slides within rows", buildIt, 1, { 0 }, 6, 125,
          { { 0, 2, 1, 0, 0, letter ('T'), 0x18 }, { 0, 10, 1, 0, 0, letter ('T'), 0x04 } } },
        { "IT fine and whole pattern delays, loop and break", buildIt, 2, { 0, 1 }, 6, 125,
          { { 0, 1, 1, 0, 0, letter ('S'), 0x63 }, { 0, 5, 1, 0, 0, letter ('S'), 0xe2 }, { 0, 8, 1, 0, 0, letter ('S'), 0xb0 },
            { 0, 9, 1, 0, 0, letter ('S'), 0xb3 }, { 0, 33, 1, 0, 0, letter ('C'), 0x3e } } },
        // Pieces sized for tempo 32 span several ticks at 255: rendering can miss a row then.
        { "IT tempo leaping from 32 to 255 at speed 1", buildIt, 1, { 0 }, 1, 32,
          { { 0, 3, 1, 0, 0, letter ('T'), 0xff }, { 0, 12, 1, 0, 0, letter ('T'), 0x20 }, { 0, 13, 1, 0, 0, letter ('T'), 0xff } } },
    };
    for (const auto& c : cases)
        expectTicksAgree (moduleOf (c), c.what);
}

// The walk reads the patterns and orders without playing them, so these cases keep to commands
// whose effect on the path can be told from the cells alone.
TEST (TrackerPlayThrough, WalkingThePatternsLearnsWhatRenderingLearns)
{
    // With the jump and break in one row, B gives the order and D the row: order 0 is left at row
    // 5 for order 2, row 10, which lies past the jump, so the same pattern now runs to its end.
    // MOD breaks are written in decimal digits, 0x20 meaning row 20, but IT breaks are plain
    // numbers: 0x3e is row 62, where the next case command jumps on to order 2. Order 254 marks an
    // entry to skip.
    const PlayCase cases[] = {
        { "MOD speed and tempo changes", buildMod, 1, { 0 }, 6, 125,
          { { 0, 8, 1, 0, 0, 0xf, 3 }, { 0, 16, 1, 0, 0, 0xf, 150 }, { 0, 24, 1, 0, 0, 0xf, 33 }, { 0, 40, 1, 0, 0, 0xf, 31 } } },
        { "MOD the same speed twice in a row", buildMod, 1, { 0 }, 6, 125, { { 0, 8, 1, 0, 0, 0xf, 3 }, { 0, 8, 2, 0, 0, 0xf, 3 } } },
        { "MOD pattern delays", buildMod, 1, { 0 }, 6, 125, { { 0, 4, 1, 0, 0, 0xe, 0xe2 }, { 0, 20, 1, 0, 0, 0xe, 0xef } } },
        { "MOD breaks and jumps, the last back to the start", buildMod, 3, { 0, 1, 2 }, 6, 125,
          { { 0, 10, 1, 0, 0, 0xd, 0x20 }, { 1, 30, 1, 0, 0, 0xb, 2 }, { 2, 40, 1, 0, 0, 0xb, 0 } } },
        { "MOD jump and break in one row, patterns played twice", buildMod, 2, { 0, 1, 0, 1 }, 6, 125,
          { { 0, 5, 1, 0, 0, 0xb, 2 }, { 0, 5, 2, 0, 0, 0xd, 0x10 }, { 1, 9, 1, 0, 0, 0xd, 0 } } },
        { "MOD long delayed rows at tempo 194", buildMod, 1, { 0 }, 31, 194, { { 0, 2, 1, 0, 0, 0xe, 0xef } } },
        { "S3M of two patterns at its own speed and tempo", buildS3m, 2, { 0, 1 }, 3, 150, {} },
        { "XM speed, tempo, delay and jump", buildXm, 2, { 0, 1 }, 6, 125,
          { { 0, 3, 1, 0, 0, 0xf, 4 }, { 0, 7, 1, 0, 0, 0xf, 90 }, { 0, 11, 1, 0, 0, 0xe, 0xe4 }, { 0, 30, 1, 0, 0, 0xb, 1 } } },
        { "IT pattern delay, break and a jump forward", buildIt, 3, { 0, 1, 2 }, 6, 125,
          { { 0, 5, 1, 0, 0, letter ('S'), 0xe2 }, { 0, 33, 1, 0, 0, letter ('C'), 0x3e }, { 1, 62, 1, 0, 0, letter ('B'), 2 },
            { 2, 1, 1, 0, 0, letter ('T'), 0xff } } },
        // Orders that hold nothing to play are passed on the way through the list.
        { "XM order naming no pattern", buildXm, 2, { 0, 5, 1 }, 6, 125, { { 1, 3, 1, 0, 0, 0xf, 3 } } },
        { "XM song ending on orders naming no pattern", buildXm, 2, { 0, 1, 9, 7 }, 6, 125, {} },
        { "S3M skipped order and one naming no pattern", buildS3m, 2, { 0, 254, 7, 1 }, 6, 125, {} },
        { "IT skipped order and one naming no pattern", buildIt, 2, { 0, 254, 1, 7, 0 }, 6, 125, {} },
    };
    for (const auto& c : cases)
        expectWayAgrees (moduleOf (c), PlayWay::walkedOnly, c.what);
}

/** Rows played one after another within one order. */
struct RowRun
{
    std::uint32_t order;
    std::uint32_t pattern;
    std::uint32_t first;
    // Inclusive, so a whole pattern of 64 rows is 0 to 63.
    std::uint32_t last;

    bool operator== (const RowRun&) const = default;
};

// A row extends the last run if it has the same order and the next row number; anything else, such
// as a break or a new order, opens a new run. Rows 0 to 20 of order 0 followed by rows 5 to 63 of
// order 1 give two runs.
std::vector<RowRun> rowRunsOf (const tonvik::TrackerSong& song)
{
    std::vector<RowRun> runs;
    for (const auto& r : song.playedRows)
        if (! runs.empty() && runs.back().order == r.order && runs.back().last + 1 == r.row)
            runs.back().last = r.row;
        else
            runs.push_back ({ r.order, r.pattern, r.row, r.row });
    return runs;
}

/** An S3M's commands steer the rows it plays and its tempo however the song is played through,
    except in the channels its file mutes. */
TEST (TrackerPlayThrough, AnS3msCommandsSteerItsRowsAndTempo)
{
    // The expected bpm belongs to the song's start: T 0x60 on row 0 gives 96, but on row 4 it
    // leaves 125 and only sets tempoChanges. Speed counts too, as fewer ticks a row make the rows
    // faster: A 3 on row 0 gives 125 * 6 / 3 = 250. A delayed row also counts as a change of
    // tempo, though it stays a single row in the runs.
    struct Case
    {
        const char* what;
        int patterns;
        std::vector<int> orders;
        std::vector<CellSpec> cells;
        std::vector<RowRun> runs;
        double bpm;
        bool tempoChanges;
        bool secondChannelMuted = false;
    };
    // Commands go into channel 1, the one that secondChannelMuted silences.
    const auto cell = [] (int pattern, int row, char command, int parameter) {
        return CellSpec { pattern, row, 1, 0, 0, letter (command), parameter };
    };
    const Case cases[] = {
        { "tempo on the first row", 1, { 0 }, { cell (0, 0, 'T', 0x60) }, { { 0, 0, 0, 63 } }, 96, false },
        { "speed on the first row and later", 1, { 0 }, { cell (0, 0, 'A', 3), cell (0, 30, 'A', 2) }, { { 0, 0, 0, 63 } }, 250,
          true },
        { "pattern break", 2, { 0, 1 }, { cell (0, 20, 'C', 5) }, { { 0, 0, 0, 20 }, { 1, 1, 5, 63 } }, 125, false },
        // The break's row is written in decimal digits.
        { "pattern break to row 12", 2, { 0, 1 }, { cell (0, 20, 'C', 0x12) }, { { 0, 0, 0, 20 }, { 1, 1, 12, 63 } }, 125, false },
        { "position jump forward", 3, { 0, 1, 2 }, { cell (0, 10, 'B', 2) }, { { 0, 0, 0, 10 }, { 2, 2, 0, 63 } }, 125, false },
        { "position jump back ends the song", 2, { 0, 1 }, { cell (1, 40, 'B', 0) }, { { 0, 0, 0, 63 }, { 1, 1, 0, 40 } }, 125,
          false },
        { "pattern delay", 1, { 0 }, { cell (0, 6, 'S', 0xe3) }, { { 0, 0, 0, 63 } }, 125, true },
        { "tempo, break and speed", 2, { 0, 1 }, { cell (0, 4, 'T', 0x60), cell (0, 20, 'C', 5), cell (1, 30, 'A', 2) },
          { { 0, 0, 0, 20 }, { 1, 1, 5, 63 } }, 125, true },
        { "the same commands in a muted channel", 2, { 0, 1 }, { cell (0, 4, 'T', 0x60), cell (0, 20, 'C', 5), cell (1, 30, 'A', 2) },
          { { 0, 0, 0, 63 }, { 1, 1, 0, 63 } }, 125, false, true },
    };
    for (const auto& c : cases)
    {
        ModuleSpec spec;
        spec.patterns = c.patterns;
        spec.orders = c.orders;
        spec.cells = c.cells;
        spec.cells.push_back ({ 0, 0, 0, 61, 1 });
        spec.samples = { SampleSpec { "a", rampValues (100) } };
        // The first channel, which holds the note, stays audible; only the commands' channel is
        // muted. The same cells then steer nothing, and both patterns run from row 0 to 63 at 125.
        spec.mutedChannels = { false, c.secondChannelMuted };
        const auto module = s3mFile (spec);

        // The quickest way is held against the written-out values, then the two quick ways against
        // rendering, so an error common to all of them would still show.
        const auto song = loadedBy (module, PlayWay::quickest);
        ASSERT_TRUE (song) << c.what;
        EXPECT_EQ (rowRunsOf (*song), c.runs) << c.what;
        EXPECT_TRUE (song->hasTempo) << c.what;
        EXPECT_EQ (song->bpm, c.bpm) << c.what;
        EXPECT_EQ (song->tempoChanges, c.tempoChanges) << c.what;

        expectWayAgrees (module, PlayWay::walkedOnly, c.what);
        expectTicksAgree (module, c.what);
    }
}

/** Every real module: stepping its ticks vouches for it and learns what rendering learns, and
    so does walking its patterns, which follows every command and order these MOD, S3M, XM and
    IT files use (one XM's list ends on a pattern it does not have). */
TEST (TrackerPlayThrough, SteppingAndWalkingLearnWhatRenderingLearnsOfRealModules)
{
    TONVIK_REQUIRE_FIXTURES (folder, "tracker-modules");
    TONVIK_REQUIRE_FIXTURES (more, "tracker-modules-more");
    // Both folders are gathered into one list first, so the checks below are written once.
    std::vector<std::filesystem::directory_entry> entries;
    for (const auto& each : { folder, more })
        for (const auto& entry : std::filesystem::directory_iterator (each))
            entries.push_back (entry);
    for (const auto& entry : entries)
    {
        const auto extension = entry.path().extension().string();
        // The extension comes with its dot, which isTrackerExtension does not accept. The size is
        // tested first because substr (1) throws on an empty string, and a lone dot leaves nothing
        // to look up.
        if (extension.size() < 2 || ! tonvik::isTrackerExtension (extension.substr (1)))
            continue;
        const auto bytes = readBytes (entry.path());
        const Bytes module (bytes.begin(), bytes.end());
        const auto name = entry.path().filename().string();
        expectTicksAgree (module, name);

        // The walk is not checked through expectWayAgrees here, because giving no song is the
        // right outcome for the formats outside the four named below.
        const auto walked = loadedBy (module, PlayWay::walkedOnly);
        const bool walkable = extension == ".mod" || extension == ".s3m" || extension == ".xm" || extension == ".it";
        EXPECT_EQ (walked.has_value(), walkable) << name;
        if (walked)
            expectSamePlay (*walked, *loadedBy (module, PlayWay::rendered), name);
    }
}

/** Cases the walk leaves to the player. */
TEST (TrackerPlayThrough, ModulesTheWalkDoesNotFollowAreLeftToThePlayer)
{
    // Several cases are near twins of ones the walk does follow. The same speed twice in a row is
    // walked, two different speeds are not. Running on past an order that holds nothing is walked,
    // but a break or jump that lands on one is not: in { 0, 254, 1 } the break on row 20 of order
    // 0 leads straight to the skipped entry.
    const PlayCase cases[] = {
        { "MOD pattern loop", buildMod, 1, { 0 }, 6, 125, { { 0, 8, 1, 0, 0, 0xe, 0x60 }, { 0, 15, 1, 0, 0, 0xe, 0x63 } } },
        { "MOD stop by a zero speed", buildMod, 2, { 0, 1 }, 6, 125, { { 0, 10, 3, 0, 0, 0xf, 0 } } },
        { "MOD two speeds in one row", buildMod, 1, { 0 }, 6, 125, { { 0, 8, 1, 0, 0, 0xf, 3 }, { 0, 8, 2, 0, 0, 0xf, 4 } } },
        { "MOD delayed row that breaks", buildMod, 2, { 0, 1 }, 6, 125, { { 0, 8, 1, 0, 0, 0xe, 0xe2 }, { 0, 8, 2, 0, 0, 0xd, 0 } } },
        { "MOD jump past the orders", buildMod, 2, { 0, 1 }, 6, 125, { { 1, 8, 1, 0, 0, 0xb, 9 } } },
        { "MOD row that jumps to itself", buildMod, 1, { 0 }, 6, 125, { { 0, 0, 1, 0, 0, 0xb, 0 } } },
        { "IT break into a skipped order", buildIt, 2, { 0, 254, 1 }, 6, 125, { { 0, 20, 1, 0, 0, letter ('C'), 0x05 } } },
        { "XM jump to an order naming no pattern", buildXm, 2, { 0, 5, 1 }, 6, 125, { { 0, 20, 1, 0, 0, 0xb, 1 } } },
        { "S3M pattern loop", buildS3m, 1, { 0 }, 6, 125, { { 0, 9, 1, 0, 0, letter ('S'), 0xb0 }, { 0, 12, 1, 0, 0, letter ('S'), 0xb2 } } },
        { "IT tempo slides within rows", buildIt, 1, { 0 }, 6, 125,
          { { 0, 2, 1, 0, 0, letter ('T'), 0x18 }, { 0, 10, 1, 0, 0, letter ('T'), 0x04 } } },
        { "IT fine pattern delay", buildIt, 1, { 0 }, 6, 125, { { 0, 1, 1, 0, 0, letter ('S'), 0x63 } } },
    };
    for (const auto& c : cases)
        expectLeftToTheNextWay (moduleOf (c), PlayWay::walkedOnly, c.what);
}

TEST (TrackerPlayThrough, ModulesTheTicksCannotVouchForAreRendered)
{
    // T with parameter 0 repeats the last slide, so row 3 goes on with the 0x18 of row 2. Slides
    // that state their own parameter are vouched for, as the IT case in the stepping test shows.
    const PlayCase cases[] = {
        // The player ends on entering the row it plays, which the ticks cannot tell from its last.
        { "MOD row that jumps to itself", buildMod, 1, { 0 }, 6, 125, { { 0, 0, 1, 0, 0, 0xb, 0 } } },
        // The library's song length leaves this out.
        { "IT tempo slide carried on", buildIt, 1, { 0 }, 6, 125,
          { { 0, 2, 1, 0, 0, letter ('T'), 0x18 }, { 0, 3, 1, 0, 0, letter ('T'), 0x00 } } },
    };
    for (const auto& c : cases)
        expectLeftToTheNextWay (moduleOf (c), PlayWay::ticksOnly, c.what);
}
} // namespace
