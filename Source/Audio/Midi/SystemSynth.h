#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <vector>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

/** The built-in General MIDI sound generator: FluidSynth playing the shared General MIDI
    sound font (see GmSoundFont.h), rendered offline inside the owner's audio callback.

    MIDI channel messages are queued with a frame offset inside the next block and applied
    at that frame while the block renders. Channel 10 always plays the drum kits.

    Threads: prepare, release and the destructor run on the message thread, or on the audio
    thread in the owner's audioDeviceAboutToStart, never while the owner's callback can
    render. sendMidi and render run inside the owner's callback, on the audio thread or on a
    thread the callback waits for (one at a time, each call ordered after the one before);
    allNotesOff there too, or on the message thread while the callback is detached.
    takePendingError is safe from any thread. Rendering and sendMidi never allocate or lock.
*/
class SystemSynth
{
public:
    /** Errors of prepare, returned untranslated. */
    static constexpr const char* missingText = "This Mac has no built-in sound generator";
    static constexpr const char* notCreatedText = "The built-in sound generator could not be created";
    static constexpr const char* formatRejectedText = "The built-in sound generator rejected the audio format";
    static constexpr const char* notStartedText = "The built-in sound generator could not be started";

    /** Pending render errors. */
    static constexpr std::int32_t blockTooLongError = -1;
    static constexpr std::int32_t queueFullError = -2;
    static constexpr std::int32_t renderFailedError = -3;

    /** Messages queued per block at most; more are dropped and raise queueFullError. */
    static constexpr int maxQueuedMessages = 4096;

    /** Unprepared: no synth, not ready, 44100 Hz, 512 frames. It plays copy `fontCopy` of the
        General MIDI font (see gmSoundFont::copy); generators that may render, prepare, reset
        or release on different threads at once need different copies. */
    explicit SystemSynth (int fontCopy = 0);

    /** Releases the synth. */
    ~SystemSynth();

    /** Whether a General MIDI sound font exists here; answered once per process. */
    static bool existsOnThisSystem();

    /** Makes the generator ready for blocks of up to blockSize frames (at least 32) at
        sampleRate (44100 when not above 0). An instance that is ready at that rate and
        size is only reset (all channels, controllers and programs back to their start
        values, queue emptied); otherwise it is rebuilt. Returns an empty text, or one of the
        error texts above, after which the instance is unprepared. */
    juce::String prepare (double sampleRate, std::int32_t blockSize);

    /** Queues one channel message at a frame offset of the next rendered block (clamped to
        the block). Nothing when not ready. */
    void sendMidi (std::uint8_t status, std::uint8_t data1, std::uint8_t data2, std::int32_t sampleOffset) noexcept;

    /** Renders numSamples frames into every channel of buffer from startSample on, replacing
        what is there: left into channel 0, right into every further channel. Silence when not
        ready, and silence with a pending error for a block above the prepared size or a
        failed render. A range cleared over the whole buffer marks the buffer clear; an
        already clear buffer is left alone. */
    void render (juce::AudioBuffer<float>& buffer, std::int32_t startSample, std::int32_t numSamples) noexcept;

    /** Queues, on every channel: all notes off, all sound off, reset all controllers and the
        pitch bend centre. Nothing when not ready. */
    void allNotesOff() noexcept;

    /** The first render error since the last call (0 for none), reset in the same exchange. */
    std::int32_t takePendingError() noexcept;

    /** "Built-in sound generator". */
    juce::String name() const;

    /** Frees the synth; afterwards unprepared. */
    void release();

    /** The text to show for an error of prepare: translated, and on this system the missing
        generator reads "This system has no built-in sound generator" in English. */
    static juce::String shownText (const juce::String& error);

    bool isReady() const noexcept { return ready; }
    double currentSampleRate() const noexcept { return sampleRate; }
    std::int32_t maximumBlockSize() const noexcept { return maxFrames; }

private:
    struct QueuedMessage
    {
        std::int32_t offset;
        std::uint8_t status, data1, data2;
    };

    void apply (const QueuedMessage& message) noexcept;
    void applyQueue() noexcept;
    void storeError (std::int32_t code) noexcept;
    bool renderRange (std::int32_t start, std::int32_t frames) noexcept;
    void reset() noexcept;
    void logCountedMessages();

    const int fontCopy;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    bool ready = false;
    double sampleRate = 44100.0;
    std::int32_t maxFrames = 512;
    std::int64_t sampleTime = 0;
    juce::AudioBuffer<float> renderBuffer;
    std::atomic<std::int32_t> pendingError { 0 };
    std::vector<QueuedMessage> queue;
    std::int32_t queued = 0;

    JUCE_DECLARE_NON_COPYABLE (SystemSynth)
};
