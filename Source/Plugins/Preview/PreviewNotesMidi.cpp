/*
 * Turns notes timed in seconds into ticks and writes them as a MIDI file. The tempo event and the
 * tick scale come from the same tempo, so playback gives the original seconds back.
 */
#include "Plugins/Preview/PreviewNotesMidi.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

namespace tonvik
{
bool writePreviewNotesMidi (const juce::File& file, const std::vector<PreviewNote>& notes, double tempo)
{
    if (! (std::isfinite (tempo) && tempo > 0))
        return false;

    juce::MidiMessageSequence sequence;
    // Microseconds per quarter note: 120 BPM gives 500000.
    auto tempoEvent = juce::MidiMessage::tempoMetaEvent ((int) std::round (60000000.0 / tempo));
    tempoEvent.setTimeStamp (0);
    sequence.addEvent (tempoEvent);

    // 120 BPM gives 1920 ticks per second, so a note at 0.5 s starts on tick 960.
    const auto ticksPerSecond = tempo * 960 / 60;
    for (const auto& note : notes)
    {
        const auto startTick = std::round (note.start * ticksPerSecond);
        // The end is rounded as a point in time, not as a length, so rounding errors do not add
        // up.
        const auto endTick = std::max (std::round ((note.start + note.length) * ticksPerSecond), startTick + 1);
        auto on = juce::MidiMessage::noteOn (1, note.note, (juce::uint8) (note.velocity & 0xFF));
        on.setTimeStamp (startTick);
        sequence.addEvent (on);
        auto off = juce::MidiMessage::noteOff (1, note.note, (juce::uint8) 0);
        off.setTimeStamp (endTick);
        sequence.addEvent (off);
    }
    sequence.sort();
    sequence.updateMatchedPairs();

    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (960);
    midi.addTrack (sequence);

    juce::TemporaryFile temporary (file);
    {
        // The inner scope closes the stream before the move; Windows does not replace a file from
        // one that is still open.
        juce::FileOutputStream stream (temporary.getFile(), 16384);
        if (! stream.openedOk() || ! midi.writeTo (stream, 1))
            return false;
        stream.flush();
        if (stream.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace tonvik
