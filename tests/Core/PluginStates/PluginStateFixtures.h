#pragma once

// Plugin settings files built in code from their layouts, independently of the writers under
// test: .vstpreset with one to three chunks, VST2 program and bank files, Audio Unit preset
// texts. Fields can be poked afterwards to make broken files.

#include "Core/ArchiveFixtures.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik::test
{
inline void appendText (Bytes& out, std::string_view text) { out.insert (out.end(), text.begin(), text.end()); }

inline void appendLe (Bytes& out, std::uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        out.push_back (static_cast<std::uint8_t> (value >> (8 * i)));
}

inline void appendBe (Bytes& out, std::uint64_t value, int width)
{
    for (int i = width; i-- > 0;)
        out.push_back (static_cast<std::uint8_t> (value >> (8 * i)));
}

inline void pokeLe (Bytes& bytes, std::size_t at, std::uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[at + static_cast<std::size_t> (i)] = static_cast<std::uint8_t> (value >> (8 * i));
}

inline void pokeBe (Bytes& bytes, std::size_t at, std::uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[at + static_cast<std::size_t> (i)] = static_cast<std::uint8_t> (value >> (8 * (width - 1 - i)));
}

inline void pokeText (Bytes& bytes, std::size_t at, std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        bytes[at + i] = static_cast<std::uint8_t> (text[i]);
}

/** A .vstpreset: "VST3", version 1, the class id, the list offset, the chunks' data, "List"
    and one entry per chunk (1 = component only, 2 = with controller, 3 = with information). */
struct Vst3File
{
    std::string classId = "0123456789ABCDEF0123456789ABCDEF";
    Bytes component {}, controller {}, information {};
    int chunks = 2;

    Bytes build() const
    {
        Bytes file = bytesOf ("VST3");
        appendLe (file, 1, 4);
        appendText (file, classId);
        const std::uint64_t c = component.size(), k = chunks >= 2 ? controller.size() : 0;
        const std::uint64_t i = chunks == 3 ? information.size() : 0;
        appendLe (file, 48 + c + k + i, 8);
        file.insert (file.end(), component.begin(), component.end());
        if (chunks >= 2)
            file.insert (file.end(), controller.begin(), controller.end());
        if (chunks == 3)
            file.insert (file.end(), information.begin(), information.end());
        appendText (file, "List");
        appendLe (file, static_cast<std::uint64_t> (chunks), 4);
        const auto entry = [&file] (std::string_view id, std::uint64_t offset, std::uint64_t size)
        {
            appendText (file, id);
            appendLe (file, offset, 8);
            appendLe (file, size, 8);
        };
        entry ("Comp", 48, c);
        if (chunks >= 2)
            entry ("Cont", 48 + c, k);
        if (chunks == 3)
            entry ("Info", 48 + c + k, i);
        return file;
    }

    /** Where the chunk list starts in the built file. */
    std::size_t listOffset() const
    {
        return 48 + component.size() + (chunks >= 2 ? controller.size() : 0) + (chunks == 3 ? information.size() : 0);
    }
};

/** The common head of VST2 program and bank files, with a byte size that fits the file. */
inline Bytes vst2File (std::string_view kind, std::uint32_t version, std::uint32_t uniqueId, std::uint32_t count,
                       const Bytes& rest)
{
    Bytes file = bytesOf ("CcnK");
    appendBe (file, 20 + rest.size(), 4);
    appendText (file, kind);
    appendBe (file, version, 4);
    appendBe (file, uniqueId, 4);
    appendBe (file, 7, 4); // the plugin's version
    appendBe (file, count, 4);
    file.insert (file.end(), rest.begin(), rest.end());
    return file;
}

/** "FxCk": a name field and `count` parameter values. */
inline Bytes vst2ParameterProgram (std::uint32_t uniqueId, std::uint32_t count)
{
    Bytes rest (28, 0);
    pokeText (rest, 0, "Init");
    for (std::uint32_t i = 0; i < count; ++i)
        appendBe (rest, 0x3F000000, 4); // 0.5f
    return vst2File ("FxCk", 1, uniqueId, count, rest);
}

/** "FPCh": a name field, the chunk size and the chunk. */
inline Bytes vst2ProgramChunk (std::uint32_t uniqueId, const Bytes& chunk)
{
    Bytes rest (28, 0);
    appendBe (rest, chunk.size(), 4);
    rest.insert (rest.end(), chunk.begin(), chunk.end());
    return vst2File ("FPCh", 1, uniqueId, 3, rest);
}

/** "FBCh": the current program and reserved zeros, the chunk size and the chunk. */
inline Bytes vst2BankChunk (std::uint32_t uniqueId, const Bytes& chunk, std::uint32_t version = 2,
                            std::uint32_t currentProgram = 5)
{
    Bytes rest (128, 0);
    pokeBe (rest, 0, currentProgram, 4);
    appendBe (rest, chunk.size(), 4);
    rest.insert (rest.end(), chunk.begin(), chunk.end());
    return vst2File ("FBCh", version, uniqueId, 1, rest);
}

/** An Audio Unit preset as XML property-list text with its three codes. */
inline std::string auPresetXml (std::uint32_t type, std::uint32_t subtype, std::uint32_t manufacturer)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "\t<key>data</key>\n\t<data>AAEC</data>\n"
           "\t<key>manufacturer</key>\n\t<integer>" + std::to_string (manufacturer) + "</integer>\n"
           "\t<key>name</key>\n\t<string>Warm</string>\n"
           "\t<key>subtype</key>\n\t<integer>" + std::to_string (subtype) + "</integer>\n"
           "\t<key>type</key>\n\t<integer>" + std::to_string (type) + "</integer>\n"
           "</dict>\n</plist>\n";
}

/** The memory-block text JUCE-built hosts write: the byte count, "." and six bits a character,
    least significant first. */
inline std::string juceBase64 (const Bytes& bytes)
{
    static constexpr char alphabet[] = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    std::string out = std::to_string (bytes.size()) + ".";
    const std::size_t bits = 8 * bytes.size();
    for (std::size_t at = 0; at < bits; at += 6)
    {
        int value = 0;
        for (std::size_t k = 0; k < 6 && at + k < bits; ++k)
            if ((bytes[(at + k) / 8] >> ((at + k) % 8)) & 1)
                value |= 1 << k;
        out += alphabet[value];
    }
    return out;
}

/** A four-character code as its number, characters big-endian. */
constexpr std::uint32_t fourCc (std::string_view code)
{
    return (std::uint32_t (std::uint8_t (code[0])) << 24) | (std::uint32_t (std::uint8_t (code[1])) << 16)
         | (std::uint32_t (std::uint8_t (code[2])) << 8) | std::uint32_t (std::uint8_t (code[3]));
}
} // namespace tonvik::test
