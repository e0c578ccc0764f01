/*
 * Turns notes and controller curves into one time-sorted list of MIDI events with a length and a
 * loop. The public builders end in coreBuild, which reads notes from their text form; usedBuild
 * first converts tick-based notes to that form and curves to raw events, and adds the loop length
 * afterwards. Inside coreBuild the order matters: notes are read, moved to the chosen channel,
 * joined where they overlap, and only then written out as events. What cannot be read is left out
 * and counted in the programme rather than failing the build; too many notes or none playable set
 * its problem text.
 */
#include "Audio/Players/ClipProgrammeBuild.h"

#include "Audio/Midi/InstrumentGuess.h"
#include "Core/Music/MidiValues.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/Ticks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace tonvikAudio
{
namespace
{
    constexpr std::int32_t noteLimit = 200000;
    constexpr std::int32_t drumChannel = 9;
    constexpr std::int32_t defaultVelocity = 64;
    const std::string defaultTempo = "120";

    /** Events at one instant sound in this order: set-up, curves, note-offs, note-ons. */
    enum Order : std::uint8_t
    {
        controllerReset = 0,
        bankSelect = 1,
        programChange = 2,
        curveMessage = 3,
        // Note-offs go first so that a key repeated without a gap sounds again: the first note's
        // off at 2.0 s would otherwise silence the second note's on at 2.0 s.
        noteOff = 4,
        noteOn = 5,
    };

    struct SoundingNote
    {
        double start = 0.0;
        double end = 0.0;
        std::int32_t channel = 0;
        std::int32_t key = 0;
        std::int32_t velocity = 0;
        // The note's place among the accepted notes; it settles ties, because std::sort does not
        // keep equal elements in order.
        std::int32_t sequence = 0;
    };

    struct OrderedEvent
    {
        PlayEvent event;
        Order order = noteOn;
        std::int32_t sequence = 0;
    };

    // Data bytes carry seven bits, so the mask keeps the top bit free for status bytes.
    std::uint8_t byte (std::int32_t value) noexcept { return static_cast<std::uint8_t> (value & 0x7F); }
    std::uint8_t statusOf (std::uint8_t kind, std::int32_t channel) noexcept
    {
        return static_cast<std::uint8_t> (kind | (channel & 0x0F));
    }

    std::optional<std::int32_t> wholeNumberIn (std::string_view text, std::int32_t low, std::int32_t high)
    {
        const auto v = tonvik::readFiniteDouble (text);
        // The range is checked before the cast, which would be undefined for a double outside the
        // int32 range. A value of 60.0 passes, 60.5 does not.
        if (! v || *v != std::floor (*v) || *v < low || *v > high)
            return std::nullopt;
        return static_cast<std::int32_t> (*v);
    }

    // Seconds from the clip start to a tick. A tempo map takes precedence and the tempo text is
    // then not read; nothing is returned for an unknown or non-finite result.
    std::optional<double> secondsAt (std::int64_t ticks, std::string_view tempo, const tonvik::TempoMap* map)
    {
        double seconds = 0.0;
        if (map != nullptr)
        {
            seconds = map->secondsAtBeat (static_cast<double> (ticks) / static_cast<double> (tonvik::ticksPerBeat));
        }
        else
        {
            const auto s = tonvik::ticksToSeconds (ticks, tempo);
            if (! s.known)
                return std::nullopt;
            seconds = s.value;
        }
        if (! std::isfinite (seconds))
            return std::nullopt;
        return seconds;
    }

    /** The note as it sounds, or nothing when any part of it cannot be read. */
    std::optional<SoundingNote> readNote (const tonvik::Note& note, std::string_view tempo, const tonvik::TempoMap* map,
                                          bool& withoutVelocity)
    {
        const auto start = tonvik::beatsToTicks (note.time);
        const auto duration = tonvik::beatsToTicks (note.duration);
        if (! start.known || ! duration.known)
            return std::nullopt;

        const auto key = wholeNumberIn (note.key.text(), 0, 127);
        if (! key)
            return std::nullopt;

        std::int32_t channel = 0;
        if (note.channel)
        {
            const auto c = wholeNumberIn (note.channel->text(), 0, 15);
            if (! c)
                return std::nullopt;
            channel = *c;
        }

        if (duration.value < 1 || start.value < 0)
            return std::nullopt;

        // Both lie within +-2^53, so the sum cannot overflow.
        const auto startSeconds = secondsAt (start.value, tempo, map);
        // The end is converted as a position of its own, not as a duration added to the start,
        // because with a tempo map the same number of ticks can take a different time further on.
        const auto endSeconds = secondsAt (start.value + duration.value, tempo, map);
        if (! startSeconds || ! endSeconds)
            return std::nullopt;

        std::int32_t velocity = defaultVelocity;
        // Reported apart from the result: a missing velocity still gives a playable note at 64,
        // whereas one that is present but unreadable rejects the note.
        withoutVelocity = ! note.vel.has_value();
        if (note.vel)
        {
            const auto v = tonvik::noteVelocityToMidi (note.vel);
            if (! v.known)
                return std::nullopt;
            velocity = v.value;
        }

        return SoundingNote { *startSeconds, *endSeconds, channel, *key, velocity, 0 };
    }

    /** Keeps the first of overlapping notes of one channel and key, lengthened to cover them. */
    std::vector<SoundingNote> joinOverlaps (std::vector<SoundingNote> notes, std::int32_t& joined)
    {
        // Sorting by channel, key and start puts possible overlaps next to each other, so
        // comparing each note with the last kept one is enough.
        std::sort (notes.begin(), notes.end(), [] (const SoundingNote& a, const SoundingNote& b)
        {
            if (a.channel != b.channel) return a.channel < b.channel;
            if (a.key != b.key) return a.key < b.key;
            if (a.start != b.start) return a.start < b.start;
            return a.sequence < b.sequence;
        });

        std::vector<SoundingNote> kept;
        kept.reserve (notes.size());
        for (const auto& note : notes)
        {
            if (! kept.empty())
            {
                auto& last = kept.back();
                // The comparison is strict, so a note that starts exactly where the last one ends
                // stays separate.
                if (last.channel == note.channel && last.key == note.key && note.start < last.end)
                {
                    // Notes at 0 to 2 s and 1 to 3 s become one from 0 to 3 s with the first one's
                    // velocity. Left apart, the first note-off at 2 s would cut the second note
                    // short.
                    last.end = std::max (last.end, note.end);
                    ++joined;
                    continue;
                }
            }
            kept.push_back (note);
        }
        return kept;
    }

    ClipProgramme coreBuild (const std::vector<tonvik::Note>& notes, std::size_t noteCount, std::string_view tempoText,
                             const InstrumentChoice& choice, bool* tempoDefaulted,
                             std::vector<tonvik::RawMidiEvent> raw, const tonvik::TempoMap* map)
    {
        ClipProgramme programme;
        programme.noteCount = static_cast<std::int32_t> (std::min<std::size_t> (noteCount, std::numeric_limits<std::int32_t>::max()));
        // Only the count and the problem text are filled in on this path; usedBuild relies on it
        // when it passes an empty note list with the real count.
        if (noteCount > static_cast<std::size_t> (noteLimit))
        {
            programme.problem = "too many notes";
            return programme;
        }

        std::string_view tempo = tempoText;
        if (! tonvik::tempoBpm (tempo).known)
        {
            // The view points at a constant that lives as long as the program, so it stays valid
            // throughout the build.
            tempo = defaultTempo;
            if (tempoDefaulted != nullptr)
                *tempoDefaulted = true;
        }

        std::vector<SoundingNote> accepted;
        accepted.reserve (notes.size());
        for (const auto& note : notes)
        {
            bool withoutVelocity = false;
            auto sounding = readNote (note, tempo, map, withoutVelocity);
            if (! sounding)
            {
                ++programme.unreadableNotes;
                continue;
            }
            if (withoutVelocity)
                ++programme.notesWithoutVelocity;
            sounding->sequence = static_cast<std::int32_t> (accepted.size());
            accepted.push_back (*sounding);
        }

        // Counted before any note changes channel, because followNotesToChannel needs to know
        // where the notes were originally.
        std::array<std::int32_t, 16> notesPerChannel {};
        for (const auto& note : accepted)
            ++notesPerChannel[static_cast<std::size_t> (note.channel)];

        std::int32_t appliedKind = 0;
        std::int32_t appliedProgram = 0;
        // An explicit choice wins over the automatic one, and applies even to a clip that uses
        // several channels.
        if (choice.kind != 0)
        {
            appliedKind = choice.kind;
            appliedProgram = choice.program;
        }
        else if (choice.autoKind != 0 && ! accepted.empty())
        {
            // Only a clip on one channel follows the guess: a clip written for several
            // channels, or for the drum channel, knows better.
            const auto channel = accepted.front().channel;
            const bool oneChannel = std::all_of (accepted.begin(), accepted.end(),
                                                 [channel] (const SoundingNote& n) { return n.channel == channel; });
            if (oneChannel && channel != drumChannel)
            {
                appliedKind = choice.autoKind;
                appliedProgram = choice.autoProgram;
            }
        }

        // Kind 1 moves all notes to the drum channel, kind 2 to channel 0 with the chosen program.
        // Curves move along, since they would otherwise act on a channel without notes. This has
        // to come before joinOverlaps: key 60 at 0 to 2 s on channel 0 and at 1 to 3 s on channel
        // 3 overlap only once they share a channel.
        if (appliedKind == 1 || appliedKind == 2)
        {
            const auto target = appliedKind == 1 ? drumChannel : 0;
            for (auto& note : accepted)
                note.channel = target;
            programme.silentCurveValues += followNotesToChannel (raw, notesPerChannel, target);
        }
        const auto program = appliedKind == 2 ? std::clamp (appliedProgram, 0, 127) : 0;

        const auto kept = joinOverlaps (std::move (accepted), programme.joinedNotes);

        std::array<bool, 16> noteChannels {};
        for (const auto& note : kept)
            noteChannels[static_cast<std::size_t> (note.channel)] = true;

        std::array<bool, 16> curveChannels {};
        std::vector<std::optional<double>> rawSeconds;
        rawSeconds.reserve (raw.size());
        std::size_t curveEvents = 0;
        // rawSeconds stays index for index in step with raw, with an empty entry for an event
        // whose time is unknown, so that the later loop can pair the two.
        for (const auto& e : raw)
        {
            rawSeconds.push_back (secondsAt (e.tick, tempo, map));
            if (rawSeconds.back())
            {
                ++curveEvents;
                curveChannels[e.status & 0x0F] = true;
            }
            else
            {
                ++programme.silentCurveValues;
            }
        }

        const auto usedNoteChannels = static_cast<std::size_t> (std::count (noteChannels.begin(), noteChannels.end(), true));
        const auto usedCurveChannels = static_cast<std::size_t> (std::count (curveChannels.begin(), curveChannels.end(), true));

        std::vector<OrderedEvent> ordered;
        // Two events per note, three set-up events per note channel and two resets per curve
        // channel: 10 notes on one channel without curves need 23.
        ordered.reserve (2 * kept.size() + 3 * usedNoteChannels + curveEvents + 2 * usedCurveChannels);

        for (const auto& note : kept)
        {
            ordered.push_back ({ { note.start, statusOf (0x90, note.channel), byte (note.key), byte (note.velocity) }, noteOn, note.sequence });
            ordered.push_back ({ { note.end, statusOf (0x80, note.channel), byte (note.key), 0 }, noteOff, note.sequence });
            programme.lengthSeconds = std::max (programme.lengthSeconds, note.end);
        }

        // Kept plus joined notes is the number accepted, so numbering goes on above every note's
        // own number: with 5 accepted and 1 joined, notes hold 0 to 4 and this starts at 5.
        auto sequence = static_cast<std::int32_t> (kept.size() + static_cast<std::size_t> (programme.joinedNotes));
        for (std::int32_t channel = 0; channel < 16; ++channel)
        {
            if (! noteChannels[static_cast<std::size_t> (channel)])
                continue;
            // Controllers 0 and 32 select the bank, which takes effect with the next program
            // change, so both must precede it. Sending them for each note channel also replaces
            // whatever an earlier clip had selected there.
            ordered.push_back ({ { 0.0, statusOf (0xB0, channel), 0, 0 }, bankSelect, sequence++ });
            ordered.push_back ({ { 0.0, statusOf (0xB0, channel), 32, 0 }, bankSelect, sequence++ });
            ordered.push_back ({ { 0.0, statusOf (0xC0, channel), byte (program), 0 }, programChange, sequence++ });
        }

        for (std::size_t i = 0; i < raw.size(); ++i)
            if (rawSeconds[i])
                ordered.push_back ({ { *rawSeconds[i], raw[i].status, raw[i].data1, raw[i].data2 }, curveMessage, sequence++ });

        for (std::int32_t channel = 0; channel < 16; ++channel)
        {
            if (! curveChannels[static_cast<std::size_t> (channel)])
                continue;
            // Controller 121 resets the controllers, and data bytes 0 and 64 are the pitch bend
            // centre, 64 * 128 = 8192. Although appended last, their order value sorts them ahead
            // of everything else at 0 s, so a curve value at 0 s survives the reset.
            ordered.push_back ({ { 0.0, statusOf (0xB0, channel), 121, 0 }, controllerReset, sequence++ });
            ordered.push_back ({ { 0.0, statusOf (0xE0, channel), 0, 64 }, controllerReset, sequence++ });
        }

        // The sequence makes the order complete, so equal times and kinds come out the same on
        // every build. walkClipBlock depends on ascending times.
        std::sort (ordered.begin(), ordered.end(), [] (const OrderedEvent& a, const OrderedEvent& b)
        {
            if (a.event.seconds != b.event.seconds) return a.event.seconds < b.event.seconds;
            if (a.order != b.order) return a.order < b.order;
            return a.sequence < b.sequence;
        });

        programme.events.reserve (ordered.size());
        for (const auto& e : ordered)
            programme.events.push_back (e.event);

        // Curve events may still be in the list here, so an empty event list is no test for a clip
        // without playable notes; the problem text is.
        if (kept.empty())
            programme.problem = noteCount == 0 ? "no notes" : "no note can be played";
        return programme;
    }

    /** Ticks as beats with six decimals ("1.500000"), the form stored notes take. */
    std::string beatsText (std::int64_t ticks)
    {
        std::array<char, 64> buffer {};
        const auto beats = static_cast<double> (ticks) / static_cast<double> (tonvik::ticksPerBeat);
        const auto result = std::to_chars (buffer.data(), buffer.data() + buffer.size(), beats, std::chars_format::fixed, 6);
        // std::to_chars writes no terminating zero, so the string is made from the returned end.
        // It also ignores the locale, which keeps the decimal separator a point.
        return std::string (buffer.data(), result.ptr);
    }

    // Writes the numbers back as text so that tick-based notes pass through the same reading and
    // checks in readNote as stored ones. Expressions are not carried over.
    tonvik::Note modelNoteOf (const tonvik::UsedNote& used)
    {
        tonvik::Note note;
        note.time = beatsText (used.time);
        note.duration = beatsText (used.duration);
        note.key = std::to_string (used.key);
        note.vel = used.vel;
        if (used.channel)
            note.channel = std::to_string (*used.channel);
        return note;
    }

    ClipProgramme usedBuild (const std::vector<tonvik::UsedNote>& notes, std::int64_t lengthTicks, std::string_view tempo,
                             const InstrumentChoice& choice, bool* tempoDefaulted,
                             const std::vector<tonvik::UsedNote>* expressionNotes,
                             const std::vector<tonvik::UsedClipCurve>* curves, const tonvik::TempoMap* tempoMap)
    {
        // Cleared here because coreBuild only ever sets it to true.
        if (tempoDefaulted != nullptr)
            *tempoDefaulted = false;

        // Beyond the limit the build refuses before reading a note, so they are not converted.
        const bool withinLimit = notes.size() <= static_cast<std::size_t> (noteLimit);
        std::vector<tonvik::Note> modelNotes;
        if (withinLimit)
        {
            modelNotes.reserve (notes.size());
            for (const auto& used : notes)
                modelNotes.push_back (modelNoteOf (used));
        }

        std::vector<tonvik::RawMidiEvent> raw;
        std::int32_t droppedValues = 0;
        std::int32_t withoutExpressions = 0;
        // Curves are used only when the expression notes match the notes in number; otherwise the
        // clip plays without them and nothing is counted as dropped.
        if (expressionNotes != nullptr && curves != nullptr && expressionNotes->size() == notes.size())
        {
            auto midi = tonvik::curvesToMidi (*curves, lengthTicks);
            raw = std::move (midi.events);
            droppedValues = midi.unreadableValues + midi.skippedCurves + midi.pointsOutside;
            // Counts the notes that do carry expressions, since none of those become events.
            withoutExpressions = static_cast<std::int32_t> (std::count_if (expressionNotes->begin(), expressionNotes->end(),
                                                                           [] (const tonvik::UsedNote& n) { return ! n.expressions.empty(); }));
        }

        const auto applied = withinLimit ? withDrumsFromNotes (choice, notes) : choice;
        auto programme = coreBuild (modelNotes, notes.size(), tempo, applied, tempoDefaulted, std::move (raw), tempoMap);
        // Added rather than assigned, because coreBuild may already have counted curves lost in a
        // channel move or without a known time.
        programme.silentCurveValues += droppedValues;
        programme.notesWithoutExpressions = withoutExpressions;

        const bool tempoReadable = tonvik::tempoBpm (tempo).known;
        // A negative length leaves the programme without a loop length from here.
        if (lengthTicks >= 0)
        {
            // Uses the same fallback tempo as coreBuild, so that loop end and notes share one time
            // scale. At 120 bpm without a map, 8 beats loop at 4.0 s; a note that ends at 4.5 s
            // keeps lengthSeconds at 4.5.
            const auto loop = secondsAt (lengthTicks, tempoReadable ? tempo : std::string_view (defaultTempo), tempoMap);
            if (loop)
            {
                programme.loopSeconds = *loop;
                programme.lengthSeconds = std::max (programme.lengthSeconds, *loop);
            }
        }
        return programme;
    }
} // namespace

std::int32_t clipPlaybackNoteLimit() noexcept { return noteLimit; }

ClipProgramme buildClipProgramme (const std::vector<tonvik::Note>& notes, std::string_view tempo,
                                  const InstrumentChoice& choice, bool* tempoDefaulted)
{
    if (tempoDefaulted != nullptr)
        *tempoDefaulted = false;
    return coreBuild (notes, notes.size(), tempo, choice, tempoDefaulted, {}, nullptr);
}

ClipProgramme buildUsedClipProgramme (const std::vector<tonvik::UsedNote>& notes, std::int64_t lengthTicks,
                                      std::string_view tempo, const InstrumentChoice& choice, bool* tempoDefaulted,
                                      const tonvik::UsedExpressions* expressions, const tonvik::TempoMap* tempoMap)
{
    return usedBuild (notes, lengthTicks, tempo, choice, tempoDefaulted, expressions != nullptr ? &expressions->notes : nullptr,
                      expressions != nullptr ? &expressions->curves : nullptr, tempoMap);
}

ClipProgramme buildUsedClipProgramme (const std::vector<tonvik::UsedNote>& notes, std::int64_t lengthTicks,
                                      std::string_view tempo, const InstrumentChoice& choice, bool* tempoDefaulted,
                                      const std::vector<tonvik::UsedClipCurve>& curves, const tonvik::TempoMap* tempoMap)
{
    // The notes stand in as their own expression notes, so the size check in usedBuild holds and
    // the curves are used.
    return usedBuild (notes, lengthTicks, tempo, choice, tempoDefaulted, &notes, &curves, tempoMap);
}

// Moves channel messages to targetChannel, keeping one source channel per stream so that curves
// from several channels do not fight over one controller. The channel with the most notes wins.
// Returns the number of channels dropped, summed over the streams, not the number of events;
// messages that are not channel messages stay as they are.
std::int32_t followNotesToChannel (std::vector<tonvik::RawMidiEvent>& events,
                                   const std::array<std::int32_t, 16>& notesPerChannel, std::int32_t targetChannel)
{
    // A stream is a message kind, with the controller or key for the two kinds that have one.
    const auto streamOf = [] (const tonvik::RawMidiEvent& e) -> std::size_t
    {
        const auto kind = static_cast<std::size_t> (e.status >> 4);
        const bool numbered = kind == 0xA || kind == 0xB;
        // Controller 7 has kind 11 and so the index 11 * 128 + 7 = 1415. Kinds without a number
        // use the first of their 128 slots.
        return kind * 128 + (numbered ? (e.data1 & 0x7Fu) : 0u);
    };

    std::vector<std::uint16_t> channelsOf (16 * 128, 0);
    // Collects one bit per channel that uses the stream: channels 0 and 2 give the mask 5.
    for (const auto& e : events)
        if (e.status >= 0x80 && e.status < 0xF0)
            channelsOf[streamOf (e)] = static_cast<std::uint16_t> (channelsOf[streamOf (e)] | (1u << (e.status & 0x0F)));

    std::int32_t dropped = 0;
    std::vector<std::int8_t> sourceOf (channelsOf.size(), -1);
    for (std::size_t stream = 0; stream < channelsOf.size(); ++stream)
    {
        const auto mask = channelsOf[stream];
        if (mask == 0)
            continue;
        std::int32_t best = -1;
        for (std::int32_t c = 0; c < 16; ++c)
        {
            if ((mask & (1u << c)) == 0)
                continue;
            ++dropped;
            // Only a higher count replaces the best, so the lowest channel wins a tie. With 4, 9
            // and 9 notes on channels 0, 2 and 5, channel 2 is kept.
            if (best < 0 || notesPerChannel[static_cast<std::size_t> (c)] > notesPerChannel[static_cast<std::size_t> (best)])
                best = c;
        }
        // The loop counted the winner too; a mask other than 0 guarantees that there is one. Three
        // channels therefore add 2.
        --dropped;
        sourceOf[stream] = static_cast<std::int8_t> (best);
    }

    std::vector<tonvik::RawMidiEvent> kept;
    kept.reserve (events.size());
    for (auto e : events)
    {
        if (e.status >= 0x80 && e.status < 0xF0)
        {
            // The source is compared before the status is rewritten, while the event still shows
            // its original channel. Kept events hold their relative order, which coreBuild's
            // sequence numbers then preserve for equal times.
            if ((e.status & 0x0F) != sourceOf[streamOf (e)])
                continue;
            e.status = static_cast<std::uint8_t> ((e.status & 0xF0) | (targetChannel & 0x0F));
        }
        kept.push_back (e);
    }
    events = std::move (kept);
    return dropped;
}
} // namespace tonvikAudio
