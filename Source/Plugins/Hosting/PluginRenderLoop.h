#pragma once

#include "Plugins/Preview/PreviewNotes.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace tonvik
{
/** The transport a rendering plugin sees: playing at 120 BPM, at the time in samples of the
    block being processed; nothing else is known. */
class RenderPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override;

    void setTimeInSamples (juce::int64 samples) noexcept { timeInSamples = samples; }

private:
    juce::int64 timeInSamples = 0;
};

/** What a render child produces. */
namespace RenderFormat
{
inline constexpr double sampleRate = 44100.0;
inline constexpr int blockSize = 512;
inline constexpr int channels = 2;
inline constexpr int bitsPerSample = 16;
} // namespace RenderFormat

/** Plays the notes through a loaded instance into a 44100 Hz, 2-channel, 16-bit WAV file, as
    fast as the plugin allows, for the notes' end plus one second but at most `seconds` (at least
    one sample). A mono plugin sounds on both channels. The WAV is written beside `outputFile`
    (".neu" appended) and moved into place when complete. With a progress file, it holds 0 before
    the first block, the fraction done about four times a second, and 1 before the move.
    Returns the exit code: 0 when the output file is there, else 1 (also for seconds that are
    not finite and positive, or an instance without output). The caller keeps the instance. */
int renderPluginToWav (juce::AudioPluginInstance& instance, const std::vector<PreviewNote>& notes,
                       const juce::File& outputFile, double seconds, const juce::File& progressFile);
} // namespace tonvik
