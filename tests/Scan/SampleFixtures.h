#pragma once

// Samples built in code for the sample tests: real sound in the codings the readers meet.

#include "Core/ArchiveFixtures.h"
#include "Core/AudioFixtures.h"
#include "Support/TestSupport.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tonvik::test
{
inline juce::File fileOf (const std::filesystem::path& path)
{
    return juce::File (juce::String (path.string()));
}

/** Writes the bytes and gives the file. */
inline juce::File writtenFile (const std::filesystem::path& path, const Bytes& content)
{
    std::filesystem::create_directories (path.parent_path());
    writeBytes (path, content);
    return fileOf (path);
}

/** A sine of `frequency` Hz at half level in every channel. */
inline juce::AudioBuffer<float> sine (int channels, int frames, double rate, double frequency = 440.0)
{
    juce::AudioBuffer<float> buffer (channels, frames);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            buffer.setSample (c, i, 0.5f * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * frequency * i / rate)));
    return buffer;
}

inline Bytes encoded (juce::AudioFormat& format, const juce::AudioBuffer<float>& sound, double rate, int bits, int quality = 0)
{
    juce::MemoryBlock block;
    {
        auto* out = new juce::MemoryOutputStream (block, false);
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format.createWriterFor (out, rate, static_cast<unsigned int> (sound.getNumChannels()), bits, {}, quality));
        if (writer == nullptr)
        {
            delete out;
            return {};
        }
        writer->writeFromAudioSampleBuffer (sound, 0, sound.getNumSamples());
    }
    const auto* data = static_cast<const std::uint8_t*> (block.getData());
    return Bytes (data, data + block.getSize());
}

inline Bytes sineWav (int channels, int frames, double rate = 44100.0, int bits = 16)
{
    juce::WavAudioFormat wav;
    return encoded (wav, sine (channels, frames, rate), rate, bits);
}

inline Bytes sineAiff (int channels, int frames, double rate = 44100.0)
{
    juce::AiffAudioFormat aiff;
    return encoded (aiff, sine (channels, frames, rate), rate, 16);
}

inline Bytes sineOgg (int channels, int frames, double rate = 44100.0)
{
    juce::OggVorbisAudioFormat ogg;
    return encoded (ogg, sine (channels, frames, rate), rate, 16, 4);
}

/** Ogg Vorbis pages inside a WAV, as some DAWs store compressed samples. */
inline Bytes oggInWav (const Bytes& ogg, std::uint32_t channels, std::uint32_t rate)
{
    return wavFile ({ riffChunk ("fmt ", fmtBody ({ .tag = 0x674F, .channels = channels, .rate = rate, .bits = 16 })),
                      riffChunk ("data", ogg) });
}

/** A mu-law WAV whose bytes run through every code. */
inline Bytes muLawWav (std::uint32_t channels, std::uint32_t frames, std::uint32_t rate = 8000)
{
    Bytes data;
    for (std::uint32_t i = 0; i < frames * channels; ++i)
        data.push_back (static_cast<std::uint8_t> (i * 7));
    return wavFile ({ riffChunk ("fmt ", fmtBody ({ .tag = 7, .channels = channels, .rate = rate, .bits = 8 })),
                      riffChunk ("data", data) });
}

/** MPEG audio in a WAV: the readers cannot tell its length. */
inline Bytes mp3InWav (const Bytes& data)
{
    return wavFile ({ riffChunk ("fmt ", fmtBody ({ .tag = 0x55, .channels = 2, .bits = 0, .blockAlign = 1 })),
                      riffChunk ("data", data) });
}

inline Bytes zipOf (std::vector<ZipFixtureEntry> entries)
{
    return buildZip ({ std::move (entries) });
}

/** A FIFO: opening it for reading blocks until a writer comes, which none ever does. */
inline juce::File fifoAt (const std::filesystem::path& path)
{
    std::filesystem::create_directories (path.parent_path());
    ::mkfifo (path.c_str(), 0600);
    return fileOf (path);
}

/** Sets a file's modification time, to the millisecond. */
inline void touch (const juce::File& file, std::int64_t millis)
{
    const timespec times[2] = { { millis / 1000, (millis % 1000) * 1000000 }, { millis / 1000, (millis % 1000) * 1000000 } };
    ::utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), times, 0);
}

/** A file of `size` bytes whose head is given and whose rest is a hole: large files for limit
    tests without writing them. */
inline juce::File sparseFile (const std::filesystem::path& path, const Bytes& head, std::uint64_t size)
{
    auto file = writtenFile (path, head);
    std::filesystem::resize_file (path, size);
    return file;
}

inline Bytes bytesOfStream (juce::InputStream& stream)
{
    juce::MemoryBlock block;
    stream.readIntoMemoryBlock (block);
    const auto* data = static_cast<const std::uint8_t*> (block.getData());
    return Bytes (data, data + block.getSize());
}
} // namespace tonvik::test
