/*
 * Drives one clip at a time through an output that is opened on first use. play hands the
 * programme to the output and records clock, length and loop, from which position and
 * playingSeconds work without asking the output. The 16 ms timer then feeds the output until it no
 * longer plays; both stop and the timer clear the clip state through endClip. The result of
 * opening is remembered, so a failure holds until forgetOpenFailure or dropOutput clears it.
 */
#include "Audio/Players/ClipPlayer.h"

#include "Audio/Midi/MidiDeviceOutput.h"
#include "Audio/Midi/SynthOutput.h"

#include <cmath>

ClipPlayer::ClipPlayer (AudioSetup* audioSetup, MidiSetup& midiSetup, MillisecondClock millisecondClock)
    : audio (audioSetup), midi (midiSetup), clock (std::move (millisecondClock))
{
}

ClipPlayer::~ClipPlayer()
{
    stopTimer();
    if (output != nullptr)
        output->stop();
}

void ClipPlayer::ensureOpen()
{
    if (openAttempted)
        return;
    openAttempted = true;

    // forgetOpenFailure keeps an existing output, which is then reopened as it is; the target is
    // read only while there is none.
    if (output == nullptr)
    {
        if (midi.target() == tonvikMidi::Target::midi)
        {
            output = std::make_unique<MidiDeviceOutput> (midi.resolveDevice(), audio, midi.ports(), clock);
        }
        else if (audio == nullptr)
        {
            reason = noAudioSetupText;
            return;
        }
        else
        {
            output = std::make_unique<SynthOutput> (*audio);
        }
    }
    reason = output->open();
}

void ClipPlayer::play (std::shared_ptr<const tonvikAudio::ClipProgramme> programme, juce::int64 id, double start,
                       bool loop)
{
    ensureOpen();
    if (reason.isNotEmpty() || programme == nullptr)
        return;

    if (onBeforePlay)
        onBeforePlay();

    looping = loop && programme->loopSeconds > 0.0;
    const double from = looping ? std::fmod (start, programme->loopSeconds) : start;
    output->start (programme, from, loop);

    clipId = id;
    startClock = clock();
    lengthSeconds = programme->lengthSeconds;
    loopSeconds = programme->loopSeconds;
    startSeconds = from;

    startTimer (16);
    if (onChange)
        onChange();
}

void ClipPlayer::endClip()
{
    const bool wasPlaying = clipId != 0;
    // Cleared before onChange, so that a handler already sees playingClipId() return 0.
    clipId = 0;
    lengthSeconds = 0.0;
    looping = false;
    if (wasPlaying && onChange)
        onChange();
}

void ClipPlayer::stop()
{
    stopTimer();
    if (output != nullptr)
        output->stop();
    endClip();
}

std::optional<double> ClipPlayer::position() const
{
    if (clipId == 0 || lengthSeconds <= 0.0)
        return std::nullopt;
    // The cast keeps the difference modulo 2^32, so a clock that wraps from 4294967290 to 10 still
    // gives 16 ms.
    const double elapsed = (juce::uint32) (clock() - startClock) / 1000.0 + startSeconds;
    if (looping)
        return std::fmod (elapsed, loopSeconds) / loopSeconds;
    // Without looping, a clip with a loop length of 4 s and a length of 5 s reaches 1.0 at 4 s and
    // stays there.
    return juce::jlimit (0.0, 1.0, elapsed / (loopSeconds > 0.0 ? loopSeconds : lengthSeconds));
}

std::optional<double> ClipPlayer::playingSeconds() const
{
    if (clipId == 0 || lengthSeconds <= 0.0)
        return std::nullopt;
    return loopSeconds > 0.0 ? loopSeconds : lengthSeconds;
}

juce::String ClipPlayer::unavailableReason()
{
    ensureOpen();
    return reason;
}

void ClipPlayer::forgetOpenFailure()
{
    openAttempted = false;
    reason.clear();
}

void ClipPlayer::dropOutput()
{
    stop();
    output.reset();
    forgetOpenFailure();
}

void ClipPlayer::timerCallback()
{
    if (output != nullptr)
    {
        if (const auto error = output->takePendingError(); error != 0)
            juce::Logger::writeToLog ("Audio output | error " + juce::String (error));
        // Also without a loop: a MIDI device gets long clips handed over a second at a time.
        output->queueNextLoop();
        if (output->isPlaying())
        {
            if (onTick)
                onTick();
            return;
        }
    }
    // Stopped before endClip, whose onChange may start another clip and with it the timer again.
    stopTimer();
    if (clipId != 0)
    {
        if (output != nullptr)
            output->stop();
        endClip();
    }
}
