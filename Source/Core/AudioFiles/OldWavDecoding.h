#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** The old WAV encodings that are recognised. */
inline constexpr std::uint32_t wavLegacyNone = 0;
inline constexpr std::uint32_t wavLegacyMsAdpcm = 1;
inline constexpr std::uint32_t wavLegacyMuLaw = 2;
inline constexpr std::uint32_t wavLegacyMp3 = 3;

/** Where the sound of an old-encoded WAV lies and how long it is. Holds offsets only: it is
    valid for the bytes it was made from. */
struct WavLegacyLayout
{
    std::uint32_t kind = wavLegacyNone;
    std::int32_t channels = 0;
    std::uint64_t sampleRate = 0;

    /** Bytes per block. */
    std::uint64_t blockAlign = 0;

    /** Frames per MS-ADPCM block; 0 for the other kinds. */
    std::uint64_t samplesPerBlock = 0;

    /** File offsets of the fmt and data chunk bodies. */
    std::uint64_t fmtOffset = 0;
    std::uint64_t dataOffset = 0;

    /** Length of the data chunk body; for one that runs past the file end, the bytes present. */
    std::uint64_t dataSize = 0;

    /** Length in frames when known, else 0. */
    std::uint64_t frames = 0;

    /** False for MP3 inside WAV, whose length the file does not state. */
    bool lengthKnown = false;

    bool operator== (const WavLegacyLayout&) const = default;
};

/** The kind of a WAV format tag: 2 MS-ADPCM, 7 mu-law, 85 MP3; wavLegacyNone for any other. */
std::uint32_t wavLegacyOf (std::uint16_t formatTag);

/** The kind of a whole WAV file in memory, wavLegacyNone when it carries no old encoding. */
std::uint32_t wavLegacyKind (const std::uint8_t* data, std::uint64_t size);

/** Reads the layout of a whole old-encoded WAV file in memory. Returns an error text, empty on success. */
std::string wavLegacyLayoutOf (const std::uint8_t* data, std::uint64_t size, WavLegacyLayout& layout);

/** Checks an old-encoded fmt chunk and works out the length. The fmt body must lie in `data`;
    the data body need not. Returns an error text, empty on success. */
std::string wavLegacyLayout (const std::uint8_t* data, std::uint64_t fmtOffset, std::uint64_t fmtSize,
                             std::uint64_t dataOffset, std::uint64_t dataSize, std::optional<std::uint32_t> factCount,
                             WavLegacyLayout& layout);

/** Decodes mu-law or MS-ADPCM into a complete 16-bit PCM WAV file of exactly frames x channels
    samples. `data` is the whole file the layout was made from. `out` is replaced only on success. */
std::string wavLegacyToPcm (const std::uint8_t* data, const WavLegacyLayout& layout, std::vector<std::uint8_t>& out);
} // namespace tonvik
