/*
 * Turns a rendered WAV into a seamless loop by adding what sounds after the loop's end onto its
 * beginning. The whole file is read into memory, folded there, written as 16-bit audio to a
 * sibling file and then moved over the original. An unreadable file or an unusable loop length
 * returns false before anything is written.
 */
#include "Plugins/Preview/PreviewLoopFold.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <limits>
#include <memory>

namespace tonvik
{
bool foldPreviewLoop (const juce::File& wavFile, double loopSeconds)
{
    // JUCE's WAV reader dereferences the stream it is given, so a missing file stops here.
    auto stream = wavFile.createInputStream();
    if (stream == nullptr)
        return false;
    juce::WavAudioFormat wav;
    // The reader takes over the stream; `true` has JUCE delete it even when no reader can be made.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.release(), true));
    if (reader == nullptr || reader->numChannels < 1 || ! std::isfinite (loopSeconds) || loopSeconds <= 0)
        return false;
    const auto loopLength = std::round (loopSeconds * reader->sampleRate);
    constexpr auto most = (double) std::numeric_limits<int>::max();
    // Written as a negated range so that NaN fails too. Both lengths must fit into an int for the
    // casts below.
    if (! (loopLength >= 1 && loopLength <= most) || reader->lengthInSamples >= (juce::int64) 1 << 31)
        return false;

    const auto loopSamples = (int) loopLength;
    const auto length = (int) reader->lengthInSamples;
    const auto channels = (int) reader->numChannels;
    // A recording shorter than the loop is filled up with the silence that clear leaves behind it.
    juce::AudioBuffer<float> samples (channels, std::max (length, loopSamples));
    samples.clear();
    if (length > 0 && ! reader->read (&samples, 0, length, 0, true, true))
        return false;
    for (int c = 0; c < channels; ++c)
    {
        auto* data = samples.getWritePointer (c);
        // With a loop of 4 samples and a length of 10, samples 4 and 8 are added to 0, and 5 and 9
        // to 1. Writes stay below loopSamples, so the tail is read unchanged.
        for (int j = loopSamples; j < length; ++j)
            data[j % loopSamples] += data[j];
    }

    const auto folded = wavFile.getSiblingFile (wavFile.getFileName() + ".fold");
    folded.deleteFile();
    const auto sampleRate = reader->sampleRate;
    // Closes the original before it is replaced; the sample rate is copied first because the
    // reader is gone afterwards.
    reader.reset();
    bool written = false;
    {
        std::unique_ptr<juce::OutputStream> stream = std::make_unique<juce::FileOutputStream> (folded, 16384);
        if (static_cast<juce::FileOutputStream*> (stream.get())->openedOk())
        {
            std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, (unsigned int) channels, 16, {}, 0));
            if (writer != nullptr)
            {
                // The writer owns the stream now; keeping it here as well would delete it twice.
                // The writer's destruction at the end of this scope completes the file before the
                // move.
                stream.release();
                written = writer->writeFromAudioSampleBuffer (samples, 0, loopSamples);
            }
        }
    }
    // If writing failed, the move isn't tried and the original stays as it was.
    if (! written || ! folded.moveFileTo (wavFile))
    {
        folded.deleteFile();
        return false;
    }
    return true;
}
} // namespace tonvik
