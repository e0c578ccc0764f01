/*
 * Rewrites an audio file reference and an audio region of a Logic project so that they describe a
 * new file. Both functions work on head and payload joined in one buffer, so offsets count from
 * the start of the head. Both change the name first, because its length moves what comes after it,
 * and then renew the payload length at offset 28. The file reference's other fields are found from
 * its type code, the region's id from the length of its name.
 */
#include "Core/Encoders/Logic/LogicAudioRegions.h"

#include "Core/Formats/Logic/LogicBytes.h"
#include "Core/Bytes/Utf8Sequence.h"

#include <algorithm>

namespace tonvik
{
namespace
{
    using logic::Bytes;

    constexpr std::size_t nameUnitsAt = 44;
    constexpr std::size_t firstTypeAt = 354;
    constexpr std::size_t folderBefore = 318;
    constexpr std::size_t folderSize = 220;
    constexpr std::string_view wave = "EVAW";

    /** UTF-16 little-endian code units; a byte that starts no valid sequence stands for U+FFFD. */
    Bytes utf16 (std::string_view text, std::size_t& units)
    {
        const auto codeUnits = utf16Units (text);
        Bytes out;
        out.reserve (2 * codeUnits.size());
        for (const auto unit : codeUnits)
        {
            out.push_back (static_cast<std::uint8_t> (unit));
            out.push_back (static_cast<std::uint8_t> (unit >> 8));
        }
        units = codeUnits.size();
        return out;
    }

    // Little-endian, overwriting in place; the caller must have checked that the bytes exist.
    void put (Bytes& raw, std::size_t at, std::uint64_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            raw[at + static_cast<std::size_t> (i)] = static_cast<std::uint8_t> (value >> (8 * i));
    }
} // namespace

bool patchLogicAudioFileRef (LogicBlock& block, const LogicAudioRegionInput& input, std::string& error)
{
    error.clear();
    const auto fail = [&error] {
        error = "audio region file format is missing";
        return false;
    };
    if (block.head.size() != logicHeadSize)
        return fail();

    // The work is done on a joined copy, so a failure leaves the block as it was.
    Bytes raw = block.head;
    raw.insert (raw.end(), block.payload.begin(), block.payload.end());
    const auto oldUnits = logic::read16 (raw, nameUnitsAt);
    if (! oldUnits || ! logic::fits (raw, nameUnitsAt + 2, 2u * *oldUnits))
        return fail();
    std::size_t units = 0;
    const auto name = utf16 (input.fileName, units);
    if (units > 0xFFFF)
        return fail();
    const auto nameAt = raw.begin() + nameUnitsAt + 2;
    raw.erase (nameAt, nameAt + 2 * *oldUnits);
    raw.insert (raw.begin() + nameUnitsAt + 2, name.begin(), name.end());
    logic::write16 (raw, nameUnitsAt, static_cast<std::uint16_t> (units));
    logic::write32 (raw, 28, static_cast<std::uint32_t> (raw.size() - logicHeadSize));

    if (raw.size() < logicHeadSize + 4)
        return fail();
    // The block must still hold the WAVE code, stored backwards. It is searched for after the name
    // change because its position depends on the name. The bounds keep the fields written below,
    // from t - 318 to t + 27, inside the buffer.
    const auto found = std::search (raw.begin() + logicHeadSize, raw.end(), wave.begin(), wave.end());
    const auto t = static_cast<std::size_t> (found - raw.begin());
    if (found == raw.end() || t < firstTypeAt || t + 28 > raw.size())
        return fail();

    const std::string_view type = input.container == "WAV" ? "EVAW" : input.container == "AIFF" ? "FFIA" : "ffac";
    std::copy (type.begin(), type.end(), raw.begin() + static_cast<std::ptrdiff_t> (t));
    put (raw, t - 50, input.bytes, 4);
    put (raw, t + 12, input.frames, 4);
    put (raw, t + 20, input.sampleRate, 4);
    put (raw, t + 24, input.channels, 2);
    put (raw, t + 26, input.bitsPerSample, 2);
    const auto folder = raw.begin() + static_cast<std::ptrdiff_t> (t - folderBefore);
    // Clearing all 220 bytes first removes what a longer folder text would leave behind.
    std::fill (folder, folder + folderSize, 0);
    static constexpr std::string_view audioFiles = "Audio Files";
    std::copy (audioFiles.begin(), audioFiles.end(), folder);

    block.head.assign (raw.begin(), raw.begin() + logicHeadSize);
    block.payload.assign (raw.begin() + logicHeadSize, raw.end());
    return true;
}

bool patchLogicAudioRegionName (std::vector<std::uint8_t>& bytes, std::string_view path, std::size_t& idOffset)
{
    auto name = path.substr (path.find_last_of ("/\\") == std::string_view::npos ? 0 : path.find_last_of ("/\\") + 1);
    const auto dot = name.rfind ('.');
    // A dot in first place is kept, so ".wav" doesn't become an empty name.
    if (dot != std::string_view::npos && dot > 0)
        name = name.substr (0, dot);
    if (! logic::replacePaddedName (bytes, 110, name))
        return false;
    logic::write32 (bytes, 28, static_cast<std::uint32_t> (bytes.size() - std::min (bytes.size(), logicHeadSize)));
    // The name starts at 112 and is padded to an even length: "loops/Kick 01.wav" gives "Kick 01",
    // 7 bytes plus 1, so the id is at 112 + 8 + 86 = 206.
    idOffset = 112 + name.size() + (name.size() & 1u) + 86;
    return bytes.size() >= idOffset + 16;
}
} // namespace tonvik
