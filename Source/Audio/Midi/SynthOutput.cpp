/*
 * Plays a clip by feeding its events to a SystemSynth from the audio device callback. start() does
 * nothing until open() has succeeded; it then sets programme, playhead and gain while detached and
 * registers the callback. The stopped flag is atomic because the callback sets it at the clip's
 * end while isPlaying() reads it.
 */
#include "Audio/Midi/SynthOutput.h"

#include "Audio/Midi/GmSoundFont.h"

#include "Audio/Players/ProgrammeLocate.h"
#include "Audio/Players/VolumeRamp.h"

SynthOutput::SynthOutput (AudioSetup& setup) : audio (setup), synth (tonvikAudio::gmSoundFont::clipCopy)
{
}

SynthOutput::~SynthOutput()
{
    detach();
}

juce::String SynthOutput::open()
{
    if (! SystemSynth::existsOnThisSystem())
        return openError = noGeneratorText;
    if (const auto error = audio.open(); error.isNotEmpty())
        return openError = error;
    auto* device = audio.deviceManager().getCurrentAudioDevice();
    if (device == nullptr)
        return openError = noDeviceText;
    if (const auto error = synth.prepare (device->getCurrentSampleRate(), device->getCurrentBufferSizeSamples());
        error.isNotEmpty())
        return openError = error;
    deviceName = device->getName();
    openError.clear();
    return {};
}

void SynthOutput::detach()
{
    if (! attached)
        return;
    audio.deviceManager().removeAudioCallback (this);
    attached = false;
    // Follows the removal because the callback uses the same message queue, which has no lock.
    synth.allNotesOff();
}

void SynthOutput::start (std::shared_ptr<const tonvikAudio::ClipProgramme> newProgramme, double startSeconds, bool loop)
{
    if (openError.isNotEmpty() || newProgramme == nullptr)
        return;
    detach();

    programme = std::move (newProgramme);
    // The playhead gets a plain pointer; the programme member keeps the clip alive for as long as
    // the callback may read it.
    head.start (programme.get(), startSeconds, loop);
    currentGain = audio.volumeForAudioThread();
    // Cleared before the callback is added, so it cannot overwrite a stop that the callback
    // raises.
    stopped = false;

    // With a device open, JUCE calls audioDeviceAboutToStart() from here, which needs programme
    // and head already in place.
    audio.deviceManager().addAudioCallback (this);
    attached = true;
}

void SynthOutput::stop()
{
    detach();
    programme.reset();
    head = {};
    stopped = true;
}

void SynthOutput::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    deviceRate = device->getCurrentSampleRate() > 0.0 ? device->getCurrentSampleRate() : 44100.0;
    if (const auto error = synth.prepare (device->getCurrentSampleRate(), device->getCurrentBufferSizeSamples());
        error.isNotEmpty())
    {
        openError = error;
        return;
    }
    if (programme == nullptr)
        return;
    // Comes after prepare(), which empties the queue. Using the playhead's position also restores
    // the controllers when the device restarts in the middle of a clip.
    if (head.position > 0.0)
        for (const auto& event : tonvikAudio::controllerStateBefore (*programme, head.position))
            synth.sendMidi (event.status, event.data1, event.data2, 0);
    // Another device is another room: the clip does not follow the user there.
    if (device->getName() == deviceName)
        stopped = false;
}

void SynthOutput::audioDeviceStopped()
{
    stopped = true;
}

void SynthOutput::audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputChannelData,
                                                    int numOutputChannels, int numSamples,
                                                    const juce::AudioIODeviceCallbackContext&)
{
    // Wraps the device's own channels, so the early return below leaves silence in them.
    juce::AudioBuffer<float> block (outputChannelData, numOutputChannels, numSamples);
    block.clear();
    // Stopped while still attached means another device took over: it stays silent there.
    if (numSamples <= 0 || head.programme == nullptr || stopped.load (std::memory_order_relaxed))
        return;

    tonvikAudio::walkClipBlock (head, numSamples, deviceRate, [this] (const tonvikAudio::PlayEvent& event, int offset) {
        synth.sendMidi (event.status, event.data1, event.data2, offset);
    });
    synth.render (block, 0, numSamples);
    tonvikAudio::applyVolumeRamp (block, numSamples, currentGain, audio.volumeForAudioThread());

    if (head.finished())
        stopped = true;
}
