/*
 * Walks a list of rows and turns one channel's cells into timed notes. At most one note sounds at
 * a time: an event first closes it and then opens its own, so a record is written when its note
 * ends. Within a row the event comes before the cut, and after the last row the note still open is
 * closed at the end of the list. Ticks become beats through the row's speed; where a needed speed
 * is unknown, the sounding note is dropped instead of being given a guessed time.
 */
#include "Core/Formats/Tracker/TrackerChannelNotes.h"

#include "Core/Findings/FindingCodes.h"

#include <optional>

// g++ 12 takes the sounding note kept in a std::optional from row to row for possibly unset
// (its bug 80635); every use of it is behind its check.
#if defined (__GNUC__) && ! defined (__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace tonvik::tracker
{
namespace
{
constexpr double beatsPerRow = 0.25;

// The note that has started but not yet ended. Its start is in beats from the beginning of the row
// list; an empty velocity leaves the field out of the record.
struct SoundingNote
{
    double start = 0;
    std::int32_t key = 0;
    std::optional<double> velocity;
    bool keepsSounding = false;
};

const TrackerInstrument* instrumentNumbered (const TrackerSong& song, std::uint32_t number)
{
    for (const auto& instrument : song.instruments)
        if (instrument.number == number)
            return &instrument;
    return nullptr;
}

/** The velocity a note starts with: the cell's volume, else the default volume of the sample
    the cell's own instrument number plays. */
std::optional<double> velocityOf (const TrackerSong& song, const TrackerCell& cell)
{
    if (cell.hasVolume)
        return cell.volume / 64.0;
    if (cell.instrument == 0)
        return std::nullopt;

    std::uint32_t sampleNumber = cell.instrument;
    if (song.hasInstruments)
    {
        const auto* instrument = instrumentNumbered (song, cell.instrument);
        // Cell notes count from 1 and the map from 0, so note 61 reads slot 60. The note must not
        // be 0 here, which holds because velocities are asked for at note starts alone.
        sampleNumber = instrument != nullptr ? static_cast<std::uint32_t> (instrument->sampleMap[cell.note - 1]) : 0;
    }
    for (const auto& sample : song.samples)
        if (sample.number == sampleNumber)
            return sample.hasDefaultVolume ? std::optional<double> (sample.defaultVolume / 64.0) : std::nullopt;
    return std::nullopt;
}

// State of one walk along a channel. The finding tally may be null, in which case counting does
// nothing and the notes come out the same.
class ChannelReader
{
public:
    ChannelReader (const TrackerSong& song, FindingTally* findings) : song (song), findings (findings) {}

    void count (const char* code)
    {
        if (findings != nullptr)
            ++(*findings)[code];
    }

    /** Ends the sounding note at `time`. */
    void close (double time, bool newNote)
    {
        if (! sounding)
            return;
        // The instrument would let this note ring on under the new one, but one channel holds a
        // single note here, so it ends and the loss is counted.
        if (newNote && sounding->keepsSounding)
            count (tonvik::finding ("tracker_nna_weiterklingen"));
        // A note that ends at or before its own start gets no record, so no duration of zero or
        // less is written.
        if (time > sounding->start)
        {
            auto& note = notes->notes.emplace_back();
            note.setNumber (NoteField::time, sounding->start);
            note.setNumber (NoteField::duration, time - sounding->start);
            note.setWhole (NoteField::key, sounding->key);
            if (sounding->velocity)
                note.setNumber (NoteField::vel, *sounding->velocity);
        }
        else
            count (tonvik::finding ("tracker_note_ohne_dauer"));
        sounding.reset();
    }

    /** Drops the sounding note because its time cannot be known. */
    void dropForUnknownTime()
    {
        if (! sounding)
            return;
        count (tonvik::finding ("tracker_zeit_unbekannt"));
        sounding.reset();
    }

    const TrackerSong& song;
    FindingTally* findings;
    std::optional<SoundingNote> sounding;
    // Last instrument number named in the channel. A note without its own number takes the
    // keeps-sounding setting from it, while velocityOf looks at the cell's own number alone.
    std::uint32_t instrument = 0;
    std::shared_ptr<NoteRecords> notes = std::make_shared<NoteRecords>();
};
} // namespace

std::shared_ptr<NoteRecords> channelNotes (const TrackerSong& song, const std::vector<RowRef>& rows, std::int32_t channel,
                                           FindingTally* findings)
{
    ChannelReader reader (song, findings);
    const bool classic = song.type == "mod" || song.type == "stk";
    // Cells lie row by row: with 8 channels, row 2 of channel 3 is cell 2 × 8 + 3 = 19.
    const auto cellAt = [&] (const RowRef& ref) -> const TrackerCell& {
        const auto& pattern = song.patterns[static_cast<std::size_t> (ref.pattern)];
        return pattern.cells[static_cast<std::size_t> (ref.row) * song.channelCount + static_cast<std::size_t> (channel)];
    };

    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const auto& ref = rows[i];
        const auto& cell = cellAt (ref);
        const double rowStart = static_cast<double> (i) * beatsPerRow;

        if (cell.instrument > 0)
            reader.instrument = cell.instrument;
        // The note is the target of a glide, not a new attack: the sounding note goes on with its
        // old key.
        if (cell.note != 0 && cell.tonePortamento)
            reader.count (tonvik::finding ("tracker_gleitziel"));

        const bool startsNote = cell.note != 0 && ! cell.tonePortamento;
        const bool acts = startsNote || cell.keyOff || cell.noteCut || cell.noteFade;

        if (acts)
        {
            std::optional<double> eventTime;
            if (cell.delayTicks < 1)
                eventTime = rowStart;
            else if (ref.speedKnown)
            {
                // The delay reaches past the row. A speed of 0 also ends up here, which keeps the
                // division below from seeing it. In the classic types the event moves to the start
                // of the next row if that row has no note; otherwise it is lost, and counted if it
                // was a note.
                if (cell.delayTicks >= ref.speed)
                {
                    if (classic && i + 1 < rows.size() && cellAt (rows[i + 1]).note == 0)
                        eventTime = static_cast<double> (i + 1) * beatsPerRow;
                    else if (startsNote)
                        reader.count (tonvik::finding ("tracker_notenverzoegerung_nie"));
                }
                else
                    eventTime = rowStart + static_cast<double> (cell.delayTicks) / ref.speed * beatsPerRow;
            }
            else
            {
                reader.dropForUnknownTime();
                if (startsNote)
                    reader.count (tonvik::finding ("tracker_zeit_unbekannt"));
            }

            if (eventTime)
            {
                // Closing must come before the new note is stored, or the old one would be
                // overwritten without a record.
                reader.close (*eventTime, startsNote);
                if (startsNote)
                {
                    SoundingNote note;
                    note.start = *eventTime;
                    note.key = static_cast<std::int32_t> (cell.note) - 1;
                    note.velocity = velocityOf (song, cell);
                    if (song.hasInstruments)
                        if (const auto* instrument = instrumentNumbered (song, reader.instrument))
                            note.keepsSounding = instrument->notesKeepSounding;
                    reader.sounding = note;
                }
            }
        }

        // Runs after the event so that a cut also reaches a note started in this same row. At
        // speed 6, a cut at tick 3 of row 4 ends the note at 1 + 3 / 6 × 0.25 = 1.125 beats.
        if (cell.hasCut)
        {
            if (cell.cutTicks == 0)
                reader.close (rowStart, false);
            else if (ref.speedKnown && ref.speed > 0)
                reader.close (rowStart + static_cast<double> (cell.cutTicks) / ref.speed * beatsPerRow, false);
            else
                reader.dropForUnknownTime();
        }
    }

    // Has to be asked before the close below, which clears the sounding note.
    if (reader.sounding && findings != nullptr)
        reader.count (tonvik::finding ("tracker_szene_notenende"));
    reader.close (static_cast<double> (rows.size()) * beatsPerRow, false);
    return std::move (reader.notes);
}
} // namespace tonvik::tracker
