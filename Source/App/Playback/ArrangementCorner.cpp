/*
 * Turns the state of arrangement playback into the short texts shown for it: the clock, the tempo
 * remark, the tooltip, the reason for a failure, the list of silent clips and the name of an
 * automatic instrument. The functions keep no state and work only from their arguments. The tempo
 * remark is passed on as a plain string: previewTooltip() and note() both append it as a last line
 * and leave it out when it is empty.
 */
#include "App/Playback/ArrangementCorner.h"

#include "UI/Widgets/GeneralMidiNames.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/ShownNumber.h"

#include <cmath>

namespace ArrangementCorner
{
juce::String clockText (double seconds)
{
    // NaN, infinite, zero and negative times count as 0, and the finite check comes before the
    // cast because converting such a value to an integer is undefined. Fractions are dropped: 59.9
    // shows as "0:59".
    const auto whole = std::isfinite (seconds) && seconds > 0.0 ? static_cast<std::int64_t> (std::floor (seconds)) : 0;
    // For 3725 seconds: 1 hour, 62 % 60 = 2 minutes and 5 seconds, shown as "1:02:05". Below an
    // hour the minutes are not padded, so 125 gives "2:05".
    const auto hours = whole / 3600, minutes = whole / 60 % 60, rest = whole % 60;
    if (hours == 0)
        return juce::String (minutes) + ":" + juce::String (rest).paddedLeft ('0', 2);
    return juce::String (hours) + ":" + juce::String (minutes).paddedLeft ('0', 2) + ":"
           + juce::String (rest).paddedLeft ('0', 2);
}

juce::String tempoLine (bool tempoAutomated, bool tempoMapValid, bool tempoDefaulted)
{
    // A valid tempo map makes the changes playable, so automation alone needs no remark. The case
    // with both problems is tested first, as either single test below would hide the other half.
    const bool variesWithoutMap = tempoAutomated && ! tempoMapValid;
    if (variesWithoutMap && tempoDefaulted)
        return TRANS ("The project tempo varies and the starting tempo is unknown. Playing at 120 beats per minute");
    if (tempoDefaulted)
        return TRANS ("Tempo unknown. Playing at 120 BPM");
    if (variesWithoutMap)
        return TRANS ("The project tempo varies. Playing at the starting tempo");
    return {};
}

juce::String previewTooltip (const juce::String& tempo)
{
    auto text = TRANS ("Preview of the arrangement: no plugins, no mix. Right click to choose a master.");
    if (tempo.isNotEmpty())
        text << "\n" << tempo;
    return text;
}

juce::String failureNote (const juce::String& code)
{
    juce::String reason;
    if (code == "memory_budget")
        reason = TRANS ("This arrangement is too large to play");
    else if (code == "audio_device_required")
        reason = TRANS ("An audio device is needed to play the arrangement");
    else if (code == "midi_output_unavailable")
        reason = TRANS ("The MIDI output cannot be opened");
    else if (code == "nothing_to_play")
        reason = TRANS ("Nothing to play in this arrangement");

    // Any other code has no reason of its own to add; the head line says it all.
    const auto head = TRANS ("Arrangement cannot play");
    return reason.isEmpty() ? head : head + "\n" + reason;
}

// Clips with a guessed position are left out of the sum, though note() lists them. With 1 audio
// failure, 2 clips of unknown notes and 3 guessed positions the result is 3.
std::int32_t silentClips (const Silence& s)
{
    const auto& c = s.counters;
    return s.audioFailures + s.tooManyStretched + c.unreadablePositions + c.unknownNotes + c.audioDuringTempoChanges
           + c.audioStretchedTooFar + c.audioUnknownTiming + c.audioMissing;
}

juce::String note (const Silence& s, const juce::String& tempo)
{
    juce::StringArray lines;
    addCountedLine (lines, silentClips (s), "1 clip silent", "COUNT clips silent");

    const auto& c = s.counters;
    const std::pair<std::int32_t, juce::String> counts[] = {
        { c.unreadablePositions, TRANS ("Position not readable: COUNT") },
        { c.unknownNotes, TRANS ("Notes unknown: COUNT") },
        { c.audioDuringTempoChanges, TRANS ("Audio during tempo changes: COUNT") },
        { c.audioStretchedTooFar, TRANS ("Audio stretched too far: COUNT") },
        { s.tooManyStretched, TRANS ("Too many stretched clips at once: COUNT") },
        { c.audioGuessedPosition, TRANS ("Audio with a guessed position: COUNT") },
        { c.audioUnknownTiming + c.audioMissing, TRANS ("Audio with unknown timing: COUNT") },
        { s.audioFailures, TRANS ("Audio file missing or unreadable: COUNT") },
    };
    // Causes with a count of zero get no line. The number replaces COUNT after translation, so a
    // translated text must keep that word.
    for (const auto& [count, text] : counts)
        if (count > 0)
            lines.add (text.replace ("COUNT", ShownNumber::count (count)));

    if (tempo.isNotEmpty())
        lines.add (tempo);
    return lines.joinIntoString ("\n");
}

// Gives the short label first and the longer explanation second.
std::pair<juce::String, juce::String> autoLabel (const tonvikAudio::ArrangementAutoInstrument& instrument)
{
    juce::String label;
    // The range check guards the table index: a program outside 0 to 127 leaves the label empty
    // and ends as plain "Auto".
    if (instrument.kind == 1 && juce::isPositiveAndBelow (instrument.program, 128))
        label = tonvikGm::instrumentNames[instrument.program];
    else if (instrument.kind == 2)
        label = TRANS ("Drums");
    else if (instrument.kind == 3)
        return { TRANS ("Mixed"), TRANS ("Auto: several instruments, chosen from the track name and notes") };

    if (label.isEmpty())
        return { TRANS ("Auto"), {} };
    return { label, TRANS ("Auto: NAME, chosen from the track name and notes").replace ("NAME", label) };
}
} // namespace ArrangementCorner
