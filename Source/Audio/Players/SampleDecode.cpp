/*
 * Turns an opened sample stream into a two-channel buffer at the device's rate. loadSample picks a
 * reader, bounds the frame count and checks the memory limit, then hands over to a plain block
 * copy when the rates match or to a resampling loop when they differ. Both loops write through a
 * buffer that grows ahead of them, and both look at the cancel flag before each step. They return
 * false for a cancel as well as for a failed read, so loadSample checks the flag again to decide
 * whether there is an error to report.
 */
#include "Audio/Players/SampleDecode.h"

#include "Core/Analysis/Sound/DecodedSampleBytes.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstring>

namespace tonvikAudio
{
namespace
{
constexpr const char* unreadableText = "this audio format cannot be read";
constexpr const char* tooLargeText = "the file is too large for Tonvik to play";
// Twice sampleDecodeBlockFrames plus 8, so a full block still fits beside up to 65544 frames left
// over from earlier passes.
constexpr int scratchFrames = 131080;

bool isUncompressed (const juce::AudioFormatReader& reader)
{
    return reader.getFormatName() == "WAV file" || reader.getFormatName() == "AIFF file";
}

/** A two-channel buffer of `total` frames that compressed files fill as they are decoded,
    so that a length claimed by a header is only allocated once the data is there. */
class GrowingBuffer
{
public:
    GrowingBuffer (juce::AudioBuffer<float>& target, juce::int64 totalFrames, bool allocateAtOnce)
        : buffer (target), total (totalFrames)
    {
        // A compressed file starts with at most 262144 frames, whatever length its header gives.
        buffer.setSize (2, allocateAtOnce ? (int) total : (int) std::min<juce::int64> (total, sampleDecodeBlockFrames * 4));
    }

    /** Room for frames [0, end). */
    void reserve (juce::int64 end)
    {
        if (end <= buffer.getNumSamples())
            return;
        // Doubling keeps the number of reallocations low, and the cap at total means the finished
        // buffer has exactly total frames. That matters because players take the buffer's size as
        // the sample's length. From 262144 frames, a request for 327680 grows to 524288, or to
        // total if that is less.
        const auto grown = std::min (total, std::max (end, (juce::int64) buffer.getNumSamples() * 2));
        // The first flag keeps the frames decoded so far.
        buffer.setSize (2, (int) grown, true, false, false);
    }

private:
    juce::AudioBuffer<float>& buffer;
    juce::int64 total;
};

bool copyBlocks (juce::AudioFormatReader& reader, juce::int64 frames, juce::AudioBuffer<float>& out,
                 const std::atomic<bool>& cancel, bool uncompressed)
{
    GrowingBuffer growing (out, frames, uncompressed);
    for (juce::int64 done = 0; done < frames;)
    {
        if (cancel.load())
            return false;
        const int n = (int) std::min<juce::int64> (sampleDecodeBlockFrames, frames - done);
        growing.reserve (done + n);
        // With both channel flags set, JUCE copies a mono file into both output channels.
        if (! reader.read (&out, (int) done, n, done, true, true))
            return false;
        done += n;
    }
    return true;
}

bool resampleBlocks (juce::AudioFormatReader& reader, juce::int64 frames, double deviceRate,
                     juce::AudioBuffer<float>& out, const std::atomic<bool>& cancel, bool uncompressed)
{
    // Source frames used per output frame: a 96000 Hz file on a 48000 Hz device gives 2, so 1000
    // source frames become 500.
    const double ratio = reader.sampleRate / deviceRate;
    const auto outputFrames = (juce::int64) std::ceil ((double) frames / ratio);
    GrowingBuffer growing (out, outputFrames, uncompressed);
    if (outputFrames == 0)
        return true;

    juce::AudioBuffer<float> scratch (2, scratchFrames);
    // One per channel, kept for the whole file, because each carries its recent input over from
    // one block to the next; fresh ones would click at block borders.
    juce::LagrangeInterpolator interpolators[2];
    juce::int64 read = 0, produced = 0;
    int pending = 0;

    while (! cancel.load())
    {
        const bool wholeFileRead = read >= frames;
        if (! wholeFileRead)
        {
            // pending counts the source frames in scratch that are not used up yet; new frames are
            // appended behind them.
            const int n = (int) std::min<juce::int64> (std::min (sampleDecodeBlockFrames, scratchFrames - pending), frames - read);
            if (n > 0 && ! reader.read (&scratch, pending, n, read, true, true))
                return false;
            read += n;
            pending += n;
        }

        // Until the file's end is read, output is limited to what the pending input can feed:
        // 65536 pending frames at ratio 2 give floor (65534 / 2) = 32767. The last pass asks for
        // all that remains, so the output reaches its full count even if the input runs out
        // slightly earlier.
        const auto remaining = outputFrames - produced;
        // Two frames of look-ahead stay back until the file's end is read.
        const auto toProduce = read >= frames
                                   ? remaining
                                   : std::min (remaining, (juce::int64) std::max (0.0, std::floor ((pending - 2) / ratio)));
        growing.reserve (produced + toProduce);

        // Both channels run with the same ratio and counts, so the value from the last one stands
        // for both.
        int consumed = 0;
        for (int channel = 0; channel < 2; ++channel)
            consumed = interpolators[channel].process (ratio, scratch.getReadPointer (channel),
                                                       out.getWritePointer (channel, (int) produced), (int) toProduce,
                                                       pending, 0);
        // Keeps the size of the move below from going negative.
        consumed = std::min (consumed, pending);
        for (int channel = 0; channel < 2; ++channel)
        {
            float* data = scratch.getWritePointer (channel);
            std::memmove (data, data + consumed, (size_t) (pending - consumed) * sizeof (float));
        }
        pending -= consumed;
        produced += toProduce;

        if (produced >= outputFrames)
            return true;
    }
    return false;
}
} // namespace

LoadedSample loadSample (tonvik::SampleStream stream, double deviceRate, const std::atomic<bool>& cancel)
{
    LoadedSample result;
    if (stream.stream == nullptr)
    {
        result.error = juce::String::fromUTF8 (stream.error.c_str());
        return result;
    }

    juce::AudioFormatManager formats;
    tonvik::registerSampleFormats (formats);
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (std::move (stream.stream)));
    if (reader == nullptr || reader->lengthInSamples <= 0 || reader->numChannels == 0 || ! std::isfinite (reader->sampleRate)
        || reader->sampleRate <= 0.0 || ! std::isfinite (deviceRate) || deviceRate <= 0.0)
    {
        result.error = unreadableText;
        return result;
    }

    auto frames = reader->lengthInSamples;
    const bool uncompressed = isUncompressed (*reader);
    if (uncompressed && reader->input != nullptr && reader->bitsPerSample > 0)
    {
        // A header may claim more frames than its file has bytes for.
        const auto bytesPerFrame = (juce::int64) reader->numChannels * ((reader->bitsPerSample + 7) / 8);
        // The total includes the header, so this is an upper bound. Stereo at 24 bits takes 6
        // bytes per frame, so a 6000-byte file is cut to at most 1000 frames. A negative total
        // means an unknown length and leaves the header's count.
        if (const auto size = reader->input->getTotalLength(); size >= 0)
            frames = std::min (frames, size / bytesPerFrame);
        if (frames <= 0)
        {
            result.error = unreadableText;
            return result;
        }
    }

    const auto bytes = tonvik::decodedSampleBytes ((std::uint64_t) frames, reader->sampleRate, deviceRate, 2);
    // Checked before any sample memory is allocated; a size that cannot be given counts as too
    // large.
    if (! bytes.has_value() || *bytes > maxDecodedSampleBytes)
    {
        result.error = tooLargeText;
        return result;
    }

    auto programme = std::make_unique<SampleProgramme>();
    // SamplePlayer compares this with the device's rate to decide whether the sample must be
    // decoded again.
    programme->sampleRate = deviceRate;
    const bool ok = reader->sampleRate != deviceRate
                        ? resampleBlocks (*reader, frames, deviceRate, programme->buffer, cancel, uncompressed)
                        : copyBlocks (*reader, frames, programme->buffer, cancel, uncompressed);
    if (! ok)
    {
        if (! cancel.load())
            result.error = unreadableText;
        return result;
    }

    result.programme = std::move (programme);
    if (reader->numChannels >= 3)
        result.note = "more than two channels, you hear the first two";
    return result;
}
} // namespace tonvikAudio
