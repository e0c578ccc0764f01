/*
 * Reads a sequence file and its tracks' notes while walking the bytes once. The walk drives a
 * visitor that sends the first chunk's events to the head reading and gives each later chunk a
 * track reading of its own. One note writer, made when the division arrives, serves every track in
 * turn.
 */
#include "Core/Formats/Mpc/MpcSequenceFile.h"

#include "Core/Formats/Mpc/MpcNotesElement.h"
#include "Core/Formats/Mpc/MpcSequenceEvents.h"
#include "Core/Formats/Mpc/SxqWalk.h"

namespace tonvik::mpc
{
namespace
{
/** The fewest bytes a note event takes: a delta, 0xFF 0x7F, the length 20 and its 20 bytes. */
constexpr std::size_t smallestNoteEvent = 24;

class OnePass
{
public:
    explicit OnePass (SequenceWithNotes& read) : out (read) {}

    void division (std::int32_t value)
    {
        out.sequence.division = value;
        writer.emplace (value);
    }

    void beginTrack (std::size_t bodyLength)
    {
        // The first chunk gets no track reading, so event() passes its events to `head` and
        // endTrack() returns at once for it.
        if (chunks++ == 0)
            return;
        // Never more than the body can hold, so one allocation serves a track of notes.
        writer->reserve (bodyLength / smallestNoteEvent);
        // `writer` is filled by now, because the walk calls division() before any beginTrack().
        track.emplace (out.sequence, *writer);
    }

    void event (const SxqEvent& event)
    {
        if (track)
            track->event (event);
        else
            head.event (event);
    }

    void endTrack()
    {
        if (! track)
            return;
        bool notesKept = false;
        auto made = track->finish (notesKept);
        track.reset();
        if (! made)
        {
            // A chunk that yields no track adds to neither list, so notes[t] keeps belonging to
            // tracks[t].
            writer->startAgain();
            return;
        }
        if (notesKept)
        {
            out.notes.push_back (writer->take());
        }
        else
        {
            // The empty node holds the track's place in `notes`.
            out.notes.emplace_back();
            writer->startAgain();
        }
        out.sequence.tracks.push_back (std::move (*made));
    }

    void finish() { head.finish (out.sequence); }

private:
    SequenceWithNotes& out;
    std::size_t chunks = 0;
    events::HeadReading head;
    std::optional<NotesElementWriter> writer;
    std::optional<events::TrackReading<NotesElementWriter>> track;
};
} // namespace

std::optional<SequenceWithNotes> readSequenceWithNotes (const std::uint8_t* bytes, std::size_t length)
{
    SequenceWithNotes read;
    OnePass pass (read);
    if (sxq::walkSxq (bytes, length, pass) != nullptr)
        return std::nullopt;
    pass.finish();
    return read;
}
} // namespace tonvik::mpc
