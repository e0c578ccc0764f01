/*
 * Turns a clip's notes, tempo and curves into timed MIDI messages and writes them as one track.
 * exportClipMidi gathers everything in one list of TimedEvent, sorts it by tick and Place, and
 * only then fills the JUCE sequence. Notes and curve values that do not fit are left out and
 * counted in the result, while a missing length, a folder or old file in the way, or a failed
 * write ends the export with an error.
 */
#include "Export/Stems/ClipMidiFile.h"

#include "Core/Analysis/Notes/CurvesToMidi.h"
#include "Core/Music/MidiValues.h"
#include "Core/Bytes/SafeFileName.h"
#include "Export/Stems/MidiMetaEvents.h"
#include "Library/Places/ExportFile.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace tonvik
{
namespace
{
const juce::String allowedCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 _-.");

std::optional<juce::MidiMessage> curveMessage (const RawMidiEvent& raw)
{
    // The low four bits hold the channel from 0 and JUCE counts from 1: status 0xB2 is a
    // controller on channel 3.
    const int channel = (raw.status & 15) + 1;
    switch (raw.status & 0xF0)
    {
        case 0xA0: return juce::MidiMessage::aftertouchChange (channel, raw.data1, raw.data2);
        case 0xB0: return juce::MidiMessage::controllerEvent (channel, raw.data1, raw.data2);
        case 0xD0: return juce::MidiMessage::channelPressureChange (channel, raw.data1);
        // The wheel value comes in two 7-bit halves, low one first: data1 0 and data2 64 give
        // 8192, the centre.
        case 0xE0: return juce::MidiMessage::pitchWheel (channel, raw.data1 + 128 * raw.data2);
        default: return std::nullopt;
    }
}

/** At one tick the tempo and the curves come first and the end of the track last; every note
    end comes before any note start, so that a note listed before an earlier note of its pitch
    is not cut by that note's end. */
enum class Place : int
{
    lead = 0,
    noteOff = 1,
    noteOn = 2,
    end = 3,
};

struct TimedEvent
{
    std::int64_t tick = 0;
    Place place = Place::lead;
    juce::MidiMessage message;
};

std::optional<std::int32_t> releaseVelocity (const std::optional<tonvik::NoteValue>& value)
{
    if (! value)
        return std::nullopt;
    return normalizedToMidi7 (value->text());
}
} // namespace

juce::String clipMidiFileName (const juce::String& title)
{
    // "A/B: lead" becomes "AB lead" before safeFileName sees it.
    const auto kept = title.retainCharacters (allowedCharacters);
    return juce::String::fromUTF8 (safeFileName (kept.toStdString(), "clip").c_str()) + ".mid";
}

ClipMidiResult exportClipMidi (const juce::File& folder, const juce::String& title,
                               const std::vector<UsedNote>& notes, std::int64_t lengthTicks,
                               std::optional<double> tempo, const juce::File& target,
                               const std::optional<UsedExpressions>& expressions)
{
    ClipMidiResult result;
    if (lengthTicks < 1)
    {
        result.error = "Clip has no positive duration";
        return result;
    }
    if (! folder.createDirectory().wasOk())
    {
        result.error = "The clips folder could not be created";
        return result;
    }

    const auto file = target != juce::File() ? target : folder.getChildFile (clipMidiFileName (title));

    std::vector<TimedEvent> events;
    if (tempo && *tempo > 0.0 && std::isfinite (*tempo))
        events.push_back ({ 0, Place::lead, tempoMetaEvent (*tempo) });

    // Expressions belong to notes by index, so with a differing count none can be assigned and the
    // curves are not used either.
    const bool expressionsUsable = expressions && expressions->notes.size() == notes.size();
    if (expressionsUsable)
    {
        for (const auto& entry : expressions->notes)
            if (! entry.expressions.empty())
                ++result.expressionNotesLeftOut;

        const auto curves = curvesToMidi (expressions->curves, lengthTicks);
        result.curveValuesLeftOut = curves.pointsOutside + curves.unreadableValues;
        result.curvesLeftOut = curves.skippedCurves;
        for (const auto& raw : curves.events)
            if (const auto message = curveMessage (raw))
                events.push_back ({ raw.tick, Place::lead, *message });
    }
    else
    {
        result.unknownChannelCurves = 1;
    }

    for (size_t i = 0; i < notes.size(); ++i)
    {
        const auto& note = notes[i];
        if (note.key < 0 || note.key > 127 || note.time < 0 || note.time >= lengthTicks || note.duration < 1
            || (note.channel && (*note.channel < 0 || *note.channel > 15)))
        {
            ++result.notesSkipped;
            continue;
        }

        const int channel = note.channel ? *note.channel + 1 : 1;
        int velocity = 64;
        if (const auto midi = noteVelocityToMidi (note.vel);
            midi.known)
            velocity = midi.value;
        else
            ++result.notesWithoutVelocity;

        // A note running past the clip is cut at its end: in 3840 ticks, one at 3600 lasting 480
        // ends at 3840, not 4080. The checks above ensure that at least one tick remains.
        const auto end = std::min (note.time + note.duration, lengthTicks);
        // The release velocity from the expressions wins, then the note's own, and 0 stands in
        // when neither can be read.
        auto release = expressionsUsable ? releaseVelocity (expressions->notes[i].rel) : std::nullopt;
        if (! release)
            release = releaseVelocity (note.rel);

        events.push_back ({ end, Place::noteOff, juce::MidiMessage::noteOff (channel, note.key, (juce::uint8) release.value_or (0)) });
        events.push_back ({ note.time, Place::noteOn, juce::MidiMessage::noteOn (channel, note.key, (juce::uint8) velocity) });
    }
    // Gives the track the clip's full length even when the last note ends earlier. Place::end
    // keeps it behind notes that end on the same tick.
    events.push_back ({ lengthTicks, Place::end, juce::MidiMessage::endOfTrack() });

    // The sort is stable, so at tick 0 the tempo, added first, stays ahead of the curve events.
    std::stable_sort (events.begin(), events.end(), [] (const TimedEvent& a, const TimedEvent& b)
                      { return a.tick < b.tick || (a.tick == b.tick && a.place < b.place); });

    juce::MidiMessageSequence track;
    for (auto& event : events)
    {
        event.message.setTimeStamp ((double) event.tick);
        // addEvent puts a message behind those of equal time, so the order sorted above survives.
        track.addEvent (event.message);
    }

    // Only a file under the title's own name is replaced; with a given target nothing is deleted
    // here.
    if (target == juce::File() && file.exists() && ! file.deleteFile())
    {
        result.error = "The previous MIDI file could not be replaced";
        return result;
    }

    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (clipMidiTicksPerQuarter);
    midi.addTrack (track);

    ExportFileStream stream (file);
    // Closing is part of the test, so an error that shows up only then fails the export too.
    if (! stream.openedOk() || ! midi.writeTo (stream, 1) || ! stream.close())
    {
        // Closed before the deletion, because Windows does not delete a file that is open for
        // writing. This way no partial file is left, and result.file stays empty.
        stream.close();
        file.deleteFile();
        result.error = "The MIDI file could not be written";
        result.diskFull = stream.failure() == ExportFile::Failure::diskFull;
        return result;
    }
    result.file = file;
    return result;
}
} // namespace tonvik
