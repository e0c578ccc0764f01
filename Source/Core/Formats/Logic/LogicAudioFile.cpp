/*
 * Reads the name, folder, container and audio format of a file from a binary payload. The name
 * sits at a fixed offset, but the rest is found by scanning for a container code and reading at
 * fixed distances around it.
 */
#include "Core/Formats/Logic/LogicAudioFile.h"

#include "Core/Bytes/Utf8Sequence.h"

#include <string_view>

namespace tonvik::logic
{
namespace
{
constexpr std::size_t fileNameAt = 8;
constexpr std::size_t folderBeforeType = 318;
constexpr std::size_t folderRoom = 220;

// Joins surrogate pairs into one character: D83D followed by DE00 becomes U+1F600. A surrogate
// without its partner is written as U+FFFD, which keeps the UTF-8 valid.
std::string utf16Text (const Bytes& bytes, std::size_t at, std::size_t units)
{
    std::string text;
    for (std::size_t i = 0; i < units; ++i)
    {
        std::uint32_t c = read16OrZero (bytes, at + 2 * i);
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units)
        {
            const std::uint32_t low = read16OrZero (bytes, at + 2 * (i + 1));
            if (low >= 0xDC00 && low < 0xE000)
            {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        appendUtf8Sequence (text, c >= 0xD800 && c < 0xE000 ? 0xFFFD : c);
    }
    return text;
}
} // namespace

std::optional<AudioFile> readAudioFile (const Bytes& payload)
{
    const auto units = read16 (payload, fileNameAt);
    if (! units || ! fits (payload, fileNameAt + 2, 2 * std::size_t { *units }))
        return std::nullopt;
    AudioFile file;
    file.name = utf16Text (payload, fileNameAt + 2, *units);

    // Requiring 28 bytes from the code onwards covers the last field read, two bytes at offset 26.
    for (auto t = fileNameAt + 2 + 2 * std::size_t { *units }; fits (payload, t, 28); ++t)
    {
        const std::string_view type (reinterpret_cast<const char*> (payload.data() + t), 4);
        // The codes are stored with their bytes reversed, so WAVE appears as EVAW.
        const char* container = type == "EVAW" ? "wav" : type == "FFIA" ? "aiff" : type == "ffac" ? "caf" : type == " A4M" ? "m4a" : nullptr;
        // A code nearer the start than 318 bytes is passed over, as the unsigned subtraction for
        // the folder would wrap. The folder field ends 98 bytes before the code, so its reads stay
        // in the payload.
        if (container == nullptr || t < folderBeforeType)
            continue;
        file.container = container;
        for (auto i = t - folderBeforeType; i < t - folderBeforeType + folderRoom && payload[i] != 0; ++i)
            file.folder += static_cast<char> (payload[i]);
        file.bytes = read32OrZero (payload, t - 50);
        file.frames = read32OrZero (payload, t + 12);
        file.sampleRate = read32OrZero (payload, t + 20);
        file.channels = read16OrZero (payload, t + 24);
        file.bitsPerSample = read16OrZero (payload, t + 26);
        return file;
    }
    return std::nullopt;
}
} // namespace tonvik::logic
