#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace tonvik::test::sid
{
using Bytes = std::vector<std::uint8_t>;

/** The header fields of a generated tune; the program is given as machine code. */
struct Tune
{
    std::string magic = "PSID";
    int version = 2;
    int dataOffset = -1; ///< the header size when negative
    std::uint16_t load = 0x1000;
    std::uint16_t init = 0x1000;
    std::uint16_t play = 0x1003;
    std::uint16_t songs = 1;
    std::uint16_t start = 1;
    std::uint32_t speed = 0;
    Bytes name = text ("Tune");
    Bytes author = text ("Me");
    Bytes released = text ("1987");
    std::uint8_t flags = 0x04; ///< PAL
    std::uint8_t chipByte2 = 0;
    std::uint8_t chipByte3 = 0;
    Bytes program { 0x60 };

    static Bytes text (const std::string& s) { return { s.begin(), s.end() }; }
};

inline void put16 (Bytes& bytes, std::size_t at, std::uint32_t value)
{
    bytes[at] = static_cast<std::uint8_t> (value >> 8);
    bytes[at + 1] = static_cast<std::uint8_t> (value);
}

inline Bytes tuneBytes (const Tune& tune)
{
    const std::size_t header = tune.version == 1 ? 0x76 : 0x7C;
    Bytes bytes (header, 0);
    for (std::size_t i = 0; i < 4 && i < tune.magic.size(); ++i)
        bytes[i] = static_cast<std::uint8_t> (tune.magic[i]);
    put16 (bytes, 0x04, static_cast<std::uint32_t> (tune.version));
    put16 (bytes, 0x06, tune.dataOffset < 0 ? static_cast<std::uint32_t> (header) : static_cast<std::uint32_t> (tune.dataOffset));
    put16 (bytes, 0x08, tune.load);
    put16 (bytes, 0x0A, tune.init);
    put16 (bytes, 0x0C, tune.play);
    put16 (bytes, 0x0E, tune.songs);
    put16 (bytes, 0x10, tune.start);
    put16 (bytes, 0x12, tune.speed >> 16);
    put16 (bytes, 0x14, tune.speed & 0xFFFF);
    const auto field = [&] (std::size_t at, const Bytes& text)
    {
        for (std::size_t i = 0; i < text.size() && i < 32; ++i)
            bytes[at + i] = text[i];
    };
    field (0x16, tune.name);
    field (0x36, tune.author);
    field (0x56, tune.released);
    if (header > 0x76)
    {
        bytes[0x77] = tune.flags;
        bytes[0x7A] = tune.chipByte2;
        bytes[0x7B] = tune.chipByte3;
    }
    bytes.insert (bytes.end(), tune.program.begin(), tune.program.end());
    return bytes;
}

/** Machine code laid out from a start address: bytes appended in order. */
inline Bytes code (std::initializer_list<std::initializer_list<int>> lines)
{
    Bytes bytes;
    for (const auto& line : lines)
        for (const auto b : line)
            bytes.push_back (static_cast<std::uint8_t> (b));
    return bytes;
}

/** A tune at $1000 whose init is RTS and whose play routine (at $1003) is `play`. */
inline Tune playTune (const Bytes& play)
{
    Tune tune;
    tune.program = { 0x60, 0xEA, 0xEA };
    tune.program.insert (tune.program.end(), play.begin(), play.end());
    return tune;
}

/** A play routine with a 16-bit call counter at $2000 that never repeats within a song: the gate
    of voice 1 is on for two calls and off for two, with a triangle at a frequency high byte of $1D. */
inline Bytes countingPlay()
{
    return code ({
        { 0xEE, 0x00, 0x20 },       // INC $2000
        { 0xD0, 0x03 },             // BNE +3
        { 0xEE, 0x01, 0x20 },       // INC $2001
        { 0xA9, 0x1D },             // LDA #$1D
        { 0x8D, 0x01, 0xD4 },       // STA $D401
        { 0xAD, 0x00, 0x20 },       // LDA $2000
        { 0x4A },                   // LSR
        { 0x29, 0x01 },             // AND #$01
        { 0x09, 0x10 },             // ORA #$10
        { 0x8D, 0x04, 0xD4 },       // STA $D404
        { 0x60 },                   // RTS
    });
}
} // namespace tonvik::test::sid
