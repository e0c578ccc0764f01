/*
 * Pairs the note messages of one MIDI clip into "Note" elements. midiNotes unpacks each event of
 * the clip into a Message, sorts them by time and walks them once, with one queue of open note-ons
 * per channel and key. A note is written when its note-off arrives, and what cannot be written
 * raises a count in the tally instead.
 */
#include "Core/Formats/Luna/LunaMidiNotes.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Luna/LunaTempo.h"
#include "Core/Music/MidiValues.h"

#include <algorithm>
#include <deque>
#include <map>

namespace tonvik::luna
{
namespace
{
// 2^24, the first value that no longer fits in three bytes.
constexpr std::uint64_t messageLimit = 16777216;

struct Message
{
    const LunaMidiEvent* event = nullptr;
    int status = 0;
    int key = 0;
    int velocity = 0;
    bool usable = false;

    explicit Message (const LunaMidiEvent& row) : event (&row)
    {
        // A negative value becomes a huge unsigned one here, so the limit test below rejects it as
        // well.
        const auto data = static_cast<std::uint64_t> (row.data);
        status = static_cast<int> ((data >> 16) & 0xff);
        key = static_cast<int> ((data >> 8) & 0xff);
        velocity = static_cast<int> (data & 0xff);
        // The top three bits 100 admit status 0x80 to 0x9f, which is note-off and note-on on all
        // 16 channels.
        usable = data < messageLimit && (status >> 5) == 0b100 && key < 128 && velocity < 128;
    }

    bool noteOn() const { return usable && status >= 0x90 && velocity != 0; }

    /** For the order at one tick: any note-off shape, whatever the rest of its data holds. */
    bool offShape() const { return (status >> 4) == 0x8 || ((status >> 4) == 0x9 && velocity == 0); }

    // Keys are below 128 in usable messages, so no two pairs of channel and key share a number:
    // channel 1 with key 60 gives 188.
    int pairingKey() const { return (status & 0x0f) * 128 + key; }
};

struct Pending
{
    std::int64_t tick = 0;
    int velocity = 0;
};

void add (FindingTally& tally, const char* code)
{
    ++tally[code];
}
} // namespace

XmlNode midiNotes (const LunaSession& session, const LunaClip& clip, FindingTally& tally)
{
    auto notes = xmlElement ("Notes");
    // Notes would then need the source's offset, which the session does not make certain.
    if (clip.start != 0 || clip.midiSourceStart != 0)
    {
        add (tally, tonvik::finding ("luna_midi_offset"));
        return notes;
    }
    std::vector<Message> messages;
    for (const auto& event : session.midiEvents)
        if (event.clip == clip.uid)
            messages.emplace_back (event);
    std::sort (messages.begin(), messages.end(), [] (const Message& a, const Message& b) {
        if (a.event->tick != b.event->tick)
            return a.event->tick < b.event->tick;
        // At one tick note-offs go first, so a key struck again just as it ends is not counted as
        // an overlap.
        if (a.offShape() != b.offShape())
            return a.offShape();
        // std::sort does not keep the order of equal elements, so the row id settles what is left.
        return a.event->row < b.event->row;
    });

    std::map<int, std::deque<Pending>> pending;
    for (const auto& message : messages)
    {
        if (! message.usable)
        {
            add (tally, tonvik::finding ("luna_midi_other"));
            continue;
        }
        auto& queue = pending[message.pairingKey()];
        const auto tick = message.event->tick;
        if (message.noteOn())
        {
            if (! queue.empty())
                add (tally, tonvik::finding ("luna_midi_overlap"));
            queue.push_back ({ tick, message.velocity });
            continue;
        }
        if (queue.empty())
        {
            add (tally, tonvik::finding ("luna_midi_off_without_on"));
            continue;
        }
        // The oldest note-on ends first: ons at 0 and 10 with offs at 20 and 30 give 0 to 20 and
        // 10 to 30.
        const auto on = queue.front();
        queue.pop_front();
        // Both events are already used up here, so a rejected note counts once and its note-on
        // cannot pair again. An end exactly at the clip's stop is accepted.
        if (on.tick < 0 || tick <= on.tick || tick > clip.stop)
        {
            add (tally, tonvik::finding ("luna_midi_invalid_note"));
            continue;
        }
        notes.children.push_back (xmlElement ("Note", { { "time", beatsText (on.tick) },
                                                        { "duration", beatsText (tick - on.tick) },
                                                        { "key", std::to_string (message.key) },
                                                        { "vel", midi7ToNormalized (on.velocity).value_or ("") } }));
    }
    // Counts each note-on still open, not each key. Queues that were emptied, or created by a lone
    // note-off, are passed over.
    for (const auto& [key, queue] : pending)
        if (! queue.empty())
            tally[tonvik::finding ("luna_midi_on_without_off")] += static_cast<std::int64_t> (queue.size());
    return notes;
}
} // namespace tonvik::luna
