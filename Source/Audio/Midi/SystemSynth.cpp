/*
 * Drives one FluidSynth generator: prepare() builds or resets it, sendMidi() queues messages with
 * a frame offset, and render() plays each one at its frame and copies the sound out. These calls
 * share the queue without a lock, so they must not overlap. Failures while playing are kept as a
 * code for takePendingError(). After a failed prepare(), ready stays false: sendMidi() does
 * nothing and render() gives silence.
 */
#include "Audio/Midi/SystemSynth.h"

#include "Audio/Midi/GmSoundFont.h"
#include "Audio/Midi/SynthLog.h"

#include <fluidsynth.h>

#include <algorithm>

namespace
{
// Leaves the test tone between -12 and -3 dBFS on the default sound font at the default volume.
constexpr double generatorGain = 1.0;
} // namespace

SystemSynth::SystemSynth (int copy) : fontCopy (copy) {}

SystemSynth::~SystemSynth()
{
    release();
}

bool SystemSynth::existsOnThisSystem()
{
    // Looked up once per process, so a sound font that appears later goes unnoticed until a
    // restart.
    static const bool exists = tonvikAudio::gmSoundFont::path().isNotEmpty();
    return exists;
}

juce::String SystemSynth::prepare (double newSampleRate, std::int32_t blockSize)
{
    const double rate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    // A block size of 0 or 16 becomes 32, while 33 and above are kept.
    const std::int32_t frames = blockSize >= 33 ? blockSize : 32;

    // Rebuilding would reload the instruments of every channel for each clip start; a reset
    // leaves the generator as fresh as a new one.
    if (ready && rate == sampleRate && frames == maxFrames)
    {
        reset();
        return {};
    }

    release();
    if (! existsOnThisSystem())
        return missingText;

    // Installed before the first library call below, so that messages from building the generator
    // reach the log too.
    tonvikAudio::synthLog::install();
    sampleRate = rate;
    maxFrames = frames;

    settings = new_fluid_settings();
    if (settings == nullptr)
        return notCreatedText;
    if (fluid_settings_setnum (settings, "synth.sample-rate", sampleRate) != FLUID_OK)
    {
        release();
        return formatRejectedText;
    }
    // One thread renders and sends; the library's own locking would only cost time.
    fluid_settings_setint (settings, "synth.threadsafe-api", 0);
    fluid_settings_setint (settings, "synth.reverb.active", 0);
    fluid_settings_setint (settings, "synth.chorus.active", 0);
    fluid_settings_setint (settings, "synth.lock-memory", 0);
    fluid_settings_setnum (settings, "synth.gain", generatorGain);

    synth = new_fluid_synth (settings);
    if (synth == nullptr)
    {
        release();
        return notCreatedText;
    }

    auto* font = tonvikAudio::gmSoundFont::copy (fontCopy);
    if (font == nullptr || fluid_synth_add_sfont (synth, font) == FLUID_FAILED)
    {
        release();
        return notStartedText;
    }

    renderBuffer.setSize (2, maxFrames);
    renderBuffer.clear();
    // Sized here once, so that sendMidi() never allocates on the audio thread.
    queue.assign ((size_t) maxQueuedMessages, {});
    queued = 0;
    sampleTime = 0;
    ready = true;
    return {};
}

void SystemSynth::reset() noexcept
{
    logCountedMessages();
    fluid_synth_system_reset (synth);
    // The reset only releases the voices; sounding tails would reach into the next clip.
    fluid_synth_all_sounds_off (synth, -1);
    queued = 0;
    sampleTime = 0;
}

void SystemSynth::sendMidi (std::uint8_t status, std::uint8_t data1, std::uint8_t data2, std::int32_t sampleOffset) noexcept
{
    if (! ready)
        return;
    // A full queue refuses the new message and keeps the earlier ones.
    if (queued >= (std::int32_t) queue.size())
    {
        storeError (queueFullError);
        return;
    }
    queue[(size_t) queued++] = { std::max (0, sampleOffset), status, data1, data2 };
}

void SystemSynth::apply (const QueuedMessage& m) noexcept
{
    // The low four bits are the channel and the high four the kind: 0x93 is a note-on for channel
    // 3, counted from 0.
    const int channel = m.status & 0x0f;
    switch (m.status & 0xf0)
    {
        case 0x80: fluid_synth_noteoff (synth, channel, m.data1); break;
        case 0x90:
            // In MIDI a note-on with velocity 0 means note-off.
            if (m.data2 == 0)
                fluid_synth_noteoff (synth, channel, m.data1);
            else
                fluid_synth_noteon (synth, channel, m.data1, m.data2);
            break;
        case 0xa0: fluid_synth_key_pressure (synth, channel, m.data1, m.data2); break;
        case 0xb0: fluid_synth_cc (synth, channel, m.data1, m.data2); break;
        case 0xc0: fluid_synth_program_change (synth, channel, m.data1); break;
        case 0xd0: fluid_synth_channel_pressure (synth, channel, m.data1); break;
        // Joins two 7-bit halves, low one first: data1 0 and data2 64 give 8192, the centre.
        case 0xe0: fluid_synth_pitch_bend (synth, channel, (m.data2 << 7) | m.data1); break;
        default: break;
    }
}

void SystemSynth::applyQueue() noexcept
{
    for (std::int32_t i = 0; i < queued; ++i)
        apply (queue[(size_t) i]);
    queued = 0;
}

bool SystemSynth::renderRange (std::int32_t start, std::int32_t frames) noexcept
{
    return fluid_synth_write_float (synth, frames, renderBuffer.getWritePointer (0), start, 1,
                                    renderBuffer.getWritePointer (1), start, 1)
           == FLUID_OK;
}

void SystemSynth::render (juce::AudioBuffer<float>& buffer, std::int32_t startSample, std::int32_t numSamples) noexcept
{
    if (numSamples < 1)
        return;

    // Lasts for the whole call, so library messages raised in it are counted instead of written to
    // the log.
    const tonvikAudio::synthLog::RenderingScope rendering;
    bool rendered = false;
    // renderBuffer holds maxFrames frames, so a longer block cannot be rendered.
    if (ready && numSamples > maxFrames)
    {
        storeError (blockTooLongError);
        applyQueue(); // so that no note is left hanging
    }
    else if (ready)
    {
        // Messages usually arrive in frame order; a stable insertion sort costs nothing then.
        for (std::int32_t i = 1; i < queued; ++i)
            for (std::int32_t j = i; j > 0 && queue[(size_t) j - 1].offset > queue[(size_t) j].offset; --j)
                std::swap (queue[(size_t) j - 1], queue[(size_t) j]);

        bool ok = true;
        std::int32_t position = 0;
        // Renders up to each message's frame before applying it. With 256 frames and messages at
        // 0, 100 and 400, the first applies at once, frames 0 to 99 are rendered, the second
        // applies, and the third is pulled in to 255, so frames 100 to 254 come before it and
        // frame 255 after the loop.
        for (std::int32_t i = 0; i < queued; ++i)
        {
            const auto& message = queue[(size_t) i];
            const std::int32_t at = std::min (message.offset, numSamples - 1);
            if (at > position)
            {
                // renderRange() stands first so that a failed stretch does not keep later ones
                // from being rendered.
                ok = renderRange (position, at - position) && ok;
                position = at;
            }
            apply (message);
        }
        queued = 0;
        if (position < numSamples)
            ok = renderRange (position, numSamples - position) && ok;
        sampleTime += numSamples;

        if (ok)
        {
            // Channel 0 takes the left side and every further channel the right.
            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                buffer.copyFrom (channel, startSample, renderBuffer, std::min (channel, 1), 0, numSamples);
            rendered = true;
        }
        else
        {
            storeError (renderFailedError);
        }
    }

    // Reached without sound when the generator is not ready, the block is too long or rendering
    // failed; the caller then gets silence, not old samples.
    if (! rendered)
        buffer.clear (startSample, numSamples);
}

void SystemSynth::allNotesOff() noexcept
{
    if (! ready)
        return;
    // Only queues four messages per channel, 64 in all; they act at the next render(), unless a
    // reset empties the queue first.
    for (std::uint8_t channel = 0; channel < 16; ++channel)
    {
        const auto controller = (std::uint8_t) (0xb0 | channel);
        sendMidi (controller, 123, 0, 0);
        sendMidi (controller, 120, 0, 0);
        sendMidi (controller, 121, 0, 0);
        sendMidi ((std::uint8_t) (0xe0 | channel), 0, 64, 0);
    }
}

void SystemSynth::storeError (std::int32_t code) noexcept
{
    // The exchange succeeds only while no code is stored, so the first error survives later ones
    // until it is taken.
    std::int32_t none = 0;
    pendingError.compare_exchange_strong (none, code);
}

std::int32_t SystemSynth::takePendingError() noexcept
{
    return pendingError.exchange (0);
}

juce::String SystemSynth::name() const
{
    return "Built-in sound generator";
}

void SystemSynth::logCountedMessages()
{
    // Called from reset() and release(), not from render(), since writing the log could block. The
    // count is shared, so it may include messages of other generators.
    if (const auto count = tonvikAudio::synthLog::takeCountWhileRendering(); count > 0)
        juce::Logger::writeToLog ("Synth | " + juce::String (count) + " messages while playing");
}

void SystemSynth::release()
{
    if (synth != nullptr)
    {
        logCountedMessages();
        // The font stays loaded for the other generators; the channels left without an
        // instrument only warn about it.
        const tonvikAudio::synthLog::MutedScope muted;
        // Taken out first because delete_fluid_synth() also frees the sound fonts still attached
        // to the synth.
        if (auto* font = tonvikAudio::gmSoundFont::copy (fontCopy))
            fluid_synth_remove_sfont (synth, font);
        delete_fluid_synth (synth);
        // Cleared pointers let release() run again, as when the destructor follows a failed
        // prepare().
        synth = nullptr;
    }
    if (settings != nullptr)
    {
        delete_fluid_settings (settings);
        settings = nullptr;
    }
    ready = false;
    queued = 0;
}

juce::String SystemSynth::shownText (const juce::String& error)
{
    const auto shown = juce::translate (error);
    // juce::translate() hands back its input when it finds no translation, so equality here means
    // missingText has none.
    if (error == missingText && shown == error)
        return "This system has no built-in sound generator";
    return shown;
}
