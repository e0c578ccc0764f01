/*
 * Lets the framework read CAF files by handing its input stream to libsndfile through a table of
 * callbacks. The format object opens the stream and accepts it only if it really is a non-empty
 * CAF file; the reader then seeks and decodes on each request. Stream, libsndfile handle and
 * decode buffer belong to one reader and share one position, so reads must not overlap.
 */
#include "Export/Logic/CafAudioFormat.h"

#include <sndfile.h>

#include <algorithm>
#include <vector>

namespace
{
/** libsndfile reads the framework's stream through these. */
sf_count_t streamLength (void* user) { return static_cast<juce::InputStream*> (user)->getTotalLength(); }

sf_count_t streamSeek (sf_count_t offset, int whence, void* user)
{
    auto* stream = static_cast<juce::InputStream*> (user);
    // SEEK_SET falls through to base 0, so the offset counts from the start of the stream.
    const auto base = whence == SEEK_CUR ? stream->getPosition() : whence == SEEK_END ? stream->getTotalLength() : 0;
    stream->setPosition (base + offset);
    return stream->getPosition();
}

sf_count_t streamRead (void* destination, sf_count_t count, void* user)
{
    auto* stream = static_cast<juce::InputStream*> (user);
    sf_count_t done = 0;
    // The stream reads at most an int's worth at a time.
    while (done < count)
    {
        // Capped at 1 << 30 bytes so the cast to int cannot overflow; a 3 GiB request takes at
        // least three rounds.
        const auto piece = static_cast<int> (std::min<sf_count_t> (count - done, 1 << 30));
        const auto got = stream->read (static_cast<char*> (destination) + done, piece);
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

// Fills the write slot of the callback table; files are opened with SFM_READ only.
sf_count_t streamWrite (const void*, sf_count_t, void*) { return 0; }

sf_count_t streamTell (void* user) { return static_cast<juce::InputStream*> (user)->getPosition(); }

unsigned int bitsOf (int format)
{
    switch (format & SF_FORMAT_SUBMASK)
    {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
        case SF_FORMAT_ULAW:
        case SF_FORMAT_ALAW: return 8;
        case SF_FORMAT_PCM_24:
        case SF_FORMAT_ALAC_24: return 24;
        case SF_FORMAT_ALAC_20: return 20;
        case SF_FORMAT_PCM_32:
        case SF_FORMAT_ALAC_32:
        case SF_FORMAT_FLOAT: return 32;
        case SF_FORMAT_DOUBLE: return 64;
        // 16-bit PCM lands here, as does every encoding not listed above.
        default: return 16;
    }
}

class CafReader final : public juce::AudioFormatReader
{
public:
    CafReader (juce::InputStream* stream, SNDFILE* opened, const SF_INFO& info) : juce::AudioFormatReader (stream, "CAF file"), file (opened)
    {
        sampleRate = info.samplerate;
        numChannels = static_cast<unsigned int> (info.channels);
        lengthInSamples = info.frames;
        bitsPerSample = bitsOf (info.format);
        // Tells callers that the int pointers passed to readSamples really hold floats.
        usesFloatingPointData = true;
    }

    // Runs before the base class deletes the stream, which the handle still refers to.
    ~CafReader() override { sf_close (file); }

    bool readSamples (int* const* destSamples, int numDestChannels, int startOffsetInDestBuffer, juce::int64 startSampleInFile,
                      int numSamples) override
    {
        const auto channels = static_cast<int> (numChannels);
        int done = 0;
        if (startSampleInFile < lengthInSamples && sf_seek (file, startSampleInFile, SEEK_SET) >= 0)
        {
            // Reading 512 frames at 800 of a 1000-frame file asks for 200; the other 312 are
            // filled with silence below.
            const auto wanted = static_cast<int> (std::min<juce::int64> (numSamples, lengthInSamples - startSampleInFile));
            interleaved.resize (static_cast<std::size_t> (wanted) * static_cast<std::size_t> (channels));
            done = static_cast<int> (std::max<sf_count_t> (0, sf_readf_float (file, interleaved.data(), wanted)));
        }
        for (int c = 0; c < numDestChannels; ++c)
        {
            if (destSamples[c] == nullptr)
                continue;
            auto* out = reinterpret_cast<float*> (destSamples[c]) + startOffsetInDestBuffer;
            // Destination channels beyond the file's repeat its last one, so a mono file fills
            // both sides of a stereo buffer.
            const int from = std::min (c, channels - 1);
            for (int i = 0; i < done; ++i)
                out[i] = interleaved[static_cast<std::size_t> (i * channels + from)];
            // After a failed seek or a start past the end `done` is 0, and the whole range becomes
            // silence.
            std::fill (out + done, out + numSamples, 0.0f);
        }
        return true;
    }

private:
    SNDFILE* file;
    std::vector<float> interleaved;
};
} // namespace

CafAudioFormat::CafAudioFormat() : juce::AudioFormat ("CAF file", ".caf")
{
}

juce::AudioFormatReader* CafAudioFormat::createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails)
{
    if (sourceStream == nullptr)
        return nullptr;

    SF_VIRTUAL_IO io { streamLength, streamSeek, streamRead, streamWrite, streamTell };
    // libsndfile expects the format field to be zero when it opens a file for reading.
    SF_INFO info {};
    sourceStream->setPosition (0);
    auto* opened = sf_open_virtual (&io, SFM_READ, &info, sourceStream);
    // libsndfile opens many other containers too, so success alone does not prove a CAF file.
    const bool caf = opened != nullptr && (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_CAF && info.channels > 0
                  && info.samplerate > 0 && info.frames > 0;
    if (! caf)
    {
        // The handle is closed while its stream still exists; without the delete flag the stream
        // stays with the caller.
        if (opened != nullptr)
            sf_close (opened);
        if (deleteStreamIfOpeningFails)
            delete sourceStream;
        return nullptr;
    }
    return new CafReader (sourceStream, opened, info);
}
