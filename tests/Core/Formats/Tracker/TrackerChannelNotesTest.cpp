/*
 * Checks how the cells of one channel become notes with a time, a duration, a key and sometimes a
 * velocity. Small helpers build a song of one pattern and the list of rows played, channelNotes
 * turns both into note records, and these are compared as short texts. Beside the notes, the tests
 * compare a tally of findings, which counts what could not be carried over or had to be decided.
 * Times are in beats, four rows to a beat.
 */
#include "Core/Formats/Tracker/TrackerChannelNotes.h"
#include "Core/Data/XmlNode.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using tonvik::TrackerCell;
using tonvik::TrackerSong;
using tonvik::tracker::FindingTally;
using tonvik::tracker::RowRef;

/** A song of one channel and one pattern of `rows` rows, empty but for the cells given. */
TrackerSong oneChannel (const std::string& type, std::uint32_t rows, const std::vector<std::pair<std::uint32_t, TrackerCell>>& cells)
{
    TrackerSong song;
    song.type = type;
    song.channelCount = 1;
    song.patterns.resize (1);
    song.patterns[0].rows = rows;
    song.patterns[0].cells.resize (rows);
    // With a single channel the index of a cell is its row. The row must be below `rows`, and a
    // second cell for the same row replaces the first.
    for (const auto& [row, cell] : cells)
        song.patterns[0].cells[row] = cell;
    return song;
}

// A missing speed becomes 0 with the flag unset, which gives rows whose ticks have no known
// length. At the default of 6 ticks a row, a tick is 0.25 / 6, a 24th of a beat.
std::vector<RowRef> rowsOf (std::uint32_t count, std::optional<std::int32_t> speed = 6)
{
    std::vector<RowRef> rows;
    for (std::uint32_t r = 0; r < count; ++r)
        rows.push_back ({ 0, static_cast<std::int32_t> (r), speed.value_or (0), speed.has_value() });
    return rows;
}

// The default of 61 comes out as key 60. The change runs last, so it can override the note too; an
// empty function is skipped, since calling it would throw.
TrackerCell note (std::uint32_t value = 61, std::function<void (TrackerCell&)> change = {})
{
    TrackerCell cell;
    cell.note = value;
    if (change)
        change (cell);
    return cell;
}

// Builds a cell that carries no note of its own. As a template it takes the generic lambdas of the
// callers directly.
template <typename Change>
TrackerCell event (Change change)
{
    TrackerCell cell;
    change (cell);
    return cell;
}

/** "time/duration/key[/vel]" of each note, as its Note element carries them. */
std::vector<std::string> described (const std::shared_ptr<tonvik::NoteRecords>& notes)
{
    std::vector<std::string> texts;
    for (const auto& record : notes->notes)
    {
        std::string text;
        // The values are joined in the order of the element's attributes. A note without a
        // velocity has no such attribute, so its text ends after the key.
        for (const auto& [name, value] : tonvik::noteElement (*notes, record).attributes)
            text += (text.empty() ? "" : "/") + value;
        texts.push_back (text);
    }
    return texts;
}

struct Case
{
    const char* what;
    TrackerSong song;
    std::vector<RowRef> rows;
    std::vector<std::string> notes;
    // Expected count for each finding; an empty tally means that nothing may be reported.
    FindingTally findings;
};

TEST (TrackerChannelNotes, EventsEndNotesAtTheirRowsTicksAndTheListsEnd)
{
    // Times follow from rows and ticks. A delay of 3 ticks on row 2 starts at 0.5 + 3/24 = 0.625
    // and lasts 0.375 to the end of four rows. A cut after 9 ticks gives 9/24 = 0.375, although
    // the row has 6. A delay of 6 ticks reaches past its row: MOD plays it on the next row if that
    // has no note, S3M drops it. A note still sounding when the list ends is closed there and
    // counted as tracker_szene_notenende.
    const Case cases[] = {
        { "one note runs to the end", oneChannel ("mod", 64, { { 0, note() } }), rowsOf (64), { "0/16/60" }, { { "tracker_szene_notenende", 1 } } },
        { "key-off", oneChannel ("xm", 8, { { 0, note() }, { 4, event ([] (auto& c) { c.keyOff = true; }) } }), rowsOf (8), { "0/1/60" }, {} },
        { "note cut", oneChannel ("it", 8, { { 0, note() }, { 4, event ([] (auto& c) { c.noteCut = true; }) } }), rowsOf (8), { "0/1/60" }, {} },
        { "note fade", oneChannel ("it", 8, { { 0, note() }, { 4, event ([] (auto& c) { c.noteFade = true; }) } }), rowsOf (8), { "0/1/60" }, {} },
        { "next note", oneChannel ("mod", 4, { { 0, note (61) }, { 2, note (73) } }), rowsOf (4), { "0/0.5/60", "0.5/0.5/72" },
          { { "tracker_szene_notenende", 1 } } },
        { "delay within the row", oneChannel ("s3m", 4, { { 2, note (61, [] (auto& c) { c.delayTicks = 3; }) } }), rowsOf (4),
          { "0.625/0.375/60" }, { { "tracker_szene_notenende", 1 } } },
        { "MOD delay past the row moves to a free next row",
          oneChannel ("mod", 4, { { 1, note (61, [] (auto& c) { c.delayTicks = 6; }) } }), rowsOf (4), { "0.5/0.5/60" },
          { { "tracker_szene_notenende", 1 } } },
        { "MOD delay past the row before a note never happens",
          oneChannel ("mod", 4, { { 0, note (49) }, { 1, note (61, [] (auto& c) { c.delayTicks = 6; }) }, { 2, note (73) } }), rowsOf (4),
          { "0/0.5/48", "0.5/0.5/72" }, { { "tracker_notenverzoegerung_nie", 1 }, { "tracker_szene_notenende", 1 } } },
        { "MOD delay past the last row never happens", oneChannel ("mod", 2, { { 1, note (61, [] (auto& c) { c.delayTicks = 6; }) } }),
          rowsOf (2), {}, { { "tracker_notenverzoegerung_nie", 1 } } },
        { "S3M delay past the row never happens and the old note rings on",
          oneChannel ("s3m", 4, { { 0, note (49) }, { 1, note (61, [] (auto& c) { c.delayTicks = 6; }) } }), rowsOf (4), { "0/1/48" },
          { { "tracker_notenverzoegerung_nie", 1 }, { "tracker_szene_notenende", 1 } } },
        { "cut on tick 0", oneChannel ("mod", 4, { { 0, note (61, [] (auto& c) { c.hasCut = true; }) } }), rowsOf (4), {},
          { { "tracker_note_ohne_dauer", 1 } } },
        { "cut on tick 3", oneChannel ("mod", 4, { { 0, note (61, [] (auto& c) { c.hasCut = true; c.cutTicks = 3; }) } }), rowsOf (4),
          { "0/0.125/60" }, {} },
        { "cut past the row", oneChannel ("mod", 4, { { 0, note (61, [] (auto& c) { c.hasCut = true; c.cutTicks = 9; }) } }), rowsOf (4),
          { "0/0.375/60" }, {} },
        { "tone portamento only glides", oneChannel ("mod", 4, { { 0, note (49) }, { 2, note (61, [] (auto& c) { c.tonePortamento = true; }) } }),
          rowsOf (4), { "0/1/48" }, { { "tracker_gleitziel", 1 }, { "tracker_szene_notenende", 1 } } },
        { "a delay where the speed is unknown loses both notes",
          oneChannel ("it", 4, { { 0, note (49) }, { 1, note (61, [] (auto& c) { c.delayTicks = 2; }) } }), rowsOf (4, std::nullopt), {},
          { { "tracker_zeit_unbekannt", 2 } } },
        { "a row of unknown speed without delay is placed", oneChannel ("it", 4, { { 1, note() } }), rowsOf (4, std::nullopt), { "0.25/0.75/60" },
          { { "tracker_szene_notenende", 1 } } },
        { "an empty list", oneChannel ("mod", 4, { { 0, note() } }), {}, {}, {} },
    };
    for (const auto& c : cases)
    {
        // A fresh tally for each case keeps the counts of one out of the next.
        FindingTally findings;
        EXPECT_EQ (described (tonvik::tracker::channelNotes (c.song, c.rows, 0, &findings)), c.notes) << c.what;
        EXPECT_EQ (findings, c.findings) << c.what;
        // The tally is optional, and leaving it out must not change the notes.
        EXPECT_EQ (described (tonvik::tracker::channelNotes (c.song, c.rows, 0, nullptr)), c.notes) << c.what << ", counting nothing";
    }
}

TEST (TrackerChannelNotes, VelocitiesComeFromTheCellOrItsOwnSamplesDefaultVolume)
{
    // Volumes are fractions of 64: the cell's 32 gives 0.5 and the sample's default of 48 gives
    // 0.75. Row 1 names no instrument and row 3 one without a sample, so neither gets a velocity.
    auto song = oneChannel ("mod", 4,
                            { { 0, note (61, [] (auto& c) { c.hasVolume = true; c.volume = 32; }) },
                              { 1, note() },
                              { 2, note (61, [] (auto& c) { c.instrument = 2; }) },
                              { 3, note (61, [] (auto& c) { c.instrument = 3; }) } });
    tonvik::TrackerSample withVolume;
    withVolume.number = 2;
    withVolume.defaultVolume = 48;
    withVolume.hasDefaultVolume = true;
    song.samples = { withVolume };
    EXPECT_EQ (described (tonvik::tracker::channelNotes (song, rowsOf (4), 0, nullptr)),
               (std::vector<std::string> { "0/0.25/60/0.5", "0.25/0.25/60", "0.5/0.25/60/0.75", "0.75/0.25/60" }))
        << "no velocity without a volume or an own sample that has one";

    // With instruments the note's slot in the instrument's map picks the sample.
    song.hasInstruments = true;
    tonvik::TrackerInstrument instrument;
    instrument.number = 2;
    // Slots count from 0 and notes from 1, so note 61 looks in slot 60 and finds sample 2, while
    // note 50 looks in slot 49 and finds none.
    instrument.sampleMap[60] = 2;
    song.instruments = { instrument };
    // Copied once the instruments are in place, so that the two songs differ in one note only.
    auto lowNote = song;
    lowNote.patterns[0].cells[2].note = 50;
    const auto notes = described (tonvik::tracker::channelNotes (song, rowsOf (4), 0, nullptr));
    EXPECT_EQ (notes[2], "0.5/0.25/60/0.75");
    EXPECT_EQ (described (tonvik::tracker::channelNotes (lowNote, rowsOf (4), 0, nullptr))[2], "0.5/0.25/49") << "slot 49 maps no sample";
}

TEST (TrackerChannelNotes, AnInstrumentThatLetsNotesRingOnIsCountedWhenANewNoteEndsOne)
{
    // The first note alone names the instrument. The second must inherit it, or the third would
    // not be counted for ending a note that rings on.
    auto song = oneChannel ("it", 3, { { 0, note (61, [] (auto& c) { c.instrument = 1; }) }, { 1, note() }, { 2, note() } });
    song.hasInstruments = true;
    tonvik::TrackerInstrument ringing;
    ringing.number = 1;
    ringing.notesKeepSounding = true;
    song.instruments = { ringing };
    FindingTally findings;
    EXPECT_EQ (tonvik::tracker::channelNotes (song, rowsOf (3), 0, &findings)->notes.size(), 3u);
    // Two notes are ended by the one after them, and the third runs to the end of the list.
    EXPECT_EQ (findings, (FindingTally { { "tracker_nna_weiterklingen", 2 }, { "tracker_szene_notenende", 1 } }));

    // The instrument stays in the list and only the flag changes, which shows that the flag
    // decides.
    song.hasInstruments = false;
    // Without this the two counts of the first run would still be in the tally.
    findings.clear();
    tonvik::tracker::channelNotes (song, rowsOf (3), 0, &findings);
    EXPECT_EQ (findings.count ("tracker_nna_weiterklingen"), 0u) << "without instruments no note rings on";
}
} // namespace
