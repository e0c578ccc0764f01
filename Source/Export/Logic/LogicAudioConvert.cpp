/*
 * Converts one audio file to WAV by pulling blocks from a reader through a resampler into a
 * writer. Success needs both the block writes and the final close of the stream to succeed.
 */
#include "Export/Logic/LogicAudioConvert.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

ExportFile::Failure writeLogicWav (const juce::File& source, double sampleRate, const juce::File& destination, juce::AudioFormatManager& formats)
{
    constexpr int blockFrames = 8192;
    constexpr int outputBits = 24;

    std::unique_ptr<juce::AudioFormatReader> owned (formats.createReaderFor (source));

    // Written as a negated comparison, the rate tests reject NaN as well as zero and negative
    // values.
    if (owned == nullptr || ! (owned->sampleRate > 0) || owned->numChannels == 0 || owned->lengthInSamples <= 0
        || ! (sampleRate > 0))
        return ExportFile::Failure::other;

    // Kept as a plain pointer for the queries below; the reader source takes ownership on the next
    // line.
    auto* reader = owned.get();
    juce::AudioFormatReaderSource readerSource (owned.release(), true);

    const auto channels = static_cast<int> (reader->numChannels);
    // 1000 frames at 48000 Hz become 918.75 at 44100 Hz, rounded to 919.
    const auto outputLength = static_cast<std::int64_t> (std::round (static_cast<double> (reader->lengthInSamples) * sampleRate / reader->sampleRate));

    destination.deleteFile();
    // Starts as a failure, so only a reported clean close counts as success. It is declared before
    // the stream and the writer because it must outlive both.
    auto closedWith = ExportFile::Failure::other;
    auto stream = std::make_unique<ExportFileStream> (destination, &closedWith);

    if (! stream->openedOk())
    {
        const auto failure = stream->failure();
        stream.reset();
        return failure;
    }

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, static_cast<unsigned int> (channels), outputBits, {}, 0));

    if (writer == nullptr)
    {
        // Closed before the delete, since Windows does not remove a file that is still open.
        stream.reset();
        destination.deleteFile();
        return ExportFile::Failure::other;
    }

    stream.release(); // the writer owns it now

    juce::ResamplingAudioSource resampler (&readerSource, false, channels);
    // Source frames consumed per output frame: 96000 Hz to 48000 Hz gives 2.
    resampler.setResamplingRatio (reader->sampleRate / sampleRate);
    resampler.prepareToPlay (blockFrames, sampleRate);

    juce::AudioBuffer<float> buffer (channels, blockFrames);
    bool written = true;

    for (std::int64_t done = 0; done < outputLength && written;)
    {
        // The last block is shorter: 20000 frames are written as 8192, 8192 and 3616.
        const auto frames = static_cast<int> (std::min<std::int64_t> (blockFrames, outputLength - done));
        juce::AudioSourceChannelInfo block (&buffer, 0, frames);
        resampler.getNextAudioBlock (block);
        written = writer->writeFromAudioSampleBuffer (buffer, 0, frames);
        done += frames;
    }

    resampler.releaseResources();
    // Closing the writer writes the header and closes the stream, which says how that went.
    writer.reset();

    if (! written || closedWith != ExportFile::Failure::none)
    {
        destination.deleteFile();
        return closedWith != ExportFile::Failure::none ? closedWith : ExportFile::Failure::other;
    }

    return ExportFile::Failure::none;
}
