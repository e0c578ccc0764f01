#pragma once

#include "Core/Bytes/LittleEndian.h"

#include <array>
#include <bit>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik::maschine
{
/** A reading error inside the archive; its message becomes the reader's reason text. */
struct Unreadable : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

/** The read's work budget is spent; no single reader catches it. */
struct OutOfWork : Unreadable
{
    OutOfWork() : Unreadable ("search too long") {}
};

/** The searching work of one read: a step budget, so that hostile bytes end in
    "search too long" instead of a hang, and the positions of every needle searched over the
    whole payload, found once. */
class Work
{
public:
    explicit Work (std::uint64_t payloadSize);

    /** Throws Unreadable "search too long" once the budget is spent. */
    void spend (std::uint64_t steps)
    {
        if (steps > left)
            throw OutOfWork();
        left -= steps;
    }

    /** The steps left in the budget. */
    std::uint64_t remaining() const noexcept { return left; }

    /** All positions of `needle` in the payload, ascending; searched on first use. */
    const std::vector<std::uint64_t>& positions (const std::uint8_t* data, std::uint64_t size, const std::string& needle);

private:
    /** Where one byte stands in the payload, its positions grouped by the byte behind it (each
        group ascending): a needle's candidates are then the few that share its first two bytes. */
    struct ByteIndex
    {
        /** Positions p < size - 1 of the byte, grouped by data[p + 1]; group b is [starts[b], starts[b + 1]).
            Left uninitialised when made: every entry is written once, and zeroing first costs as much again. */
        std::unique_ptr<std::uint32_t[]> positions;
        std::array<std::uint32_t, 257> starts {};
        /** Every position of the byte, the last one of the payload included. */
        std::uint64_t count = 0;
    };

    const ByteIndex* byteIndex (const std::uint8_t* data, std::uint64_t size, std::uint8_t byte);

    std::uint64_t left;
    std::map<std::string, std::vector<std::uint64_t>> found;
    std::array<std::unique_ptr<ByteIndex>, 256> indexes;
    std::array<bool, 256> unindexed {};
    /** How often each byte stands in the payload, counted on first use. */
    std::array<std::optional<std::uint64_t>, 256> placeCounts {};
    /** The needles of a common byte scanned for so far; once there are this many, it is indexed. */
    static constexpr std::uint8_t pairSearchesOfACommonByte = 4;
    std::array<std::uint8_t, 256> pairSearches {};
};

/** The archive payload; positions are byte offsets from `data`. `work` may be null (no
    budget, no index). */
struct Bytes
{
    const std::uint8_t* data = nullptr;
    std::uint64_t size = 0;
    Work* work = nullptr;

    void spend (std::uint64_t steps) const
    {
        if (work != nullptr)
            work->spend (steps);
    }
};

/** The number at `pos` where one load holds it whole, moving `pos` behind it; else false, `pos`
    unchanged. Nearly all numbers are non-negative and shorter than eight bytes: then the eight
    bytes from `pos` hold the size byte and the whole magnitude, which cannot reach the sign bit.
    The caller has checked that eight bytes are there. */
[[gnu::always_inline]] inline bool oneLoadNumber (const std::uint8_t* data, std::uint64_t& pos, std::int64_t& value)
{
    static constexpr std::array<std::uint64_t, 8> masks { 0, 0xFF, 0xFFFF, 0xFFFFFF, 0xFFFFFFFF, 0xFFFFFFFFFF, 0xFFFFFFFFFFFF,
                                                          0xFFFFFFFFFFFFFF };
    const auto word = readLe64 (data + pos);
    if ((word & 0xF8) != 0)
        return false;
    pos += 1 + (word & 7);
    value = static_cast<std::int64_t> ((word >> 8) & masks[word & 7]);
    return true;
}

/** The number at `pos`, or none (then `next` is unchanged). Inline: the note lists and every
    search read their numbers through it, millions of times a project. */
[[gnu::always_inline]] inline std::optional<std::int64_t> numberAt (Bytes bytes, std::uint64_t pos, std::uint64_t& next)
{
    if (bytes.size >= 9 && pos <= bytes.size - 9)
        if (std::int64_t value = 0; oneLoadNumber (bytes.data, pos, value))
        {
            next = pos;
            return value;
        }
    if (pos >= bytes.size)
        return std::nullopt;
    const auto sizeByte = static_cast<std::int8_t> (bytes.data[pos]);
    if (sizeByte == 0)
    {
        next = pos + 1;
        return 0;
    }
    if (sizeByte < -8 || sizeByte > 8)
        return std::nullopt;
    const auto count = static_cast<std::uint64_t> (sizeByte < 0 ? -sizeByte : sizeByte);
    if (count > bytes.size - pos - 1)
        return std::nullopt;
    std::uint64_t magnitude = 0;
    if (std::endian::native == std::endian::little && bytes.size - pos >= 9)
    {
        // One load and a mask rather than a loop of a length the processor cannot foresee.
        magnitude = readLe64 (bytes.data + pos + 1) & (~std::uint64_t {} >> (64 - 8 * count));
    }
    else
        for (std::uint64_t i = 0; i < count; ++i)
            magnitude |= static_cast<std::uint64_t> (bytes.data[pos + 1 + i]) << (8 * i);
    if (magnitude >> 63 != 0)
        return std::nullopt;
    next = pos + 1 + count;
    const auto value = static_cast<std::int64_t> (magnitude);
    return sizeByte < 0 ? -value : value;
}

/** Reads field by field; a failed read throws Unreadable and leaves `pos` where it was. */
struct Cursor
{
    Cursor (Bytes bytes, std::uint64_t start) : data (bytes.data), size (bytes.size), pos (start) {}

    // Kept inline even where a caller has inlined much else: the note lists read millions. Only
    // numberAt's one-load case is inline; whatever else a number may be is read out of line, so
    // that the common case keeps its position in a register.
    [[gnu::always_inline]] std::int64_t number()
    {
        if (size >= 9 && pos <= size - 9)
            if (std::int64_t value = 0; oneLoadNumber (data, pos, value))
                return value;
        return longNumber();
    }

    void expect (std::int64_t value);
    std::string text();
    float float32();
    /** Inline: every note of a version-20 list reads one. */
    std::uint8_t byte()
    {
        if (pos >= size)
            failByte();
        return data[pos++];
    }

    const std::uint8_t* data;
    std::uint64_t size;
    std::uint64_t pos;

private:
    /** number() where its one load does not hold the number. */
    std::int64_t longNumber();
    [[noreturn]] void failNumber() const;
    [[noreturn]] static void failByte();
};

/** The archive head. */
struct Head
{
    std::int32_t archiveVersion = 0;
    double tempo = 0;
    std::int32_t numerator = 0;
    std::int32_t denominator = 0;
};

/** Archive versions 17 and above write several records in another layout. */
inline bool newGeneration (int archiveVersion) { return archiveVersion >= 17; }


/** A text of at most `maxLength` bytes, none of them below 32, at `pos`; a view into the payload. */
std::optional<std::string_view> plainTextAt (Bytes bytes, std::uint64_t pos, std::uint64_t maxLength, std::uint64_t& next);

/** The first position from `pos` before `end` where plainTextAt (with `maxLength`) finds a
    text of at least `shortest` (1 or more) bytes whose length has a size byte of 1 to `widest`
    (1 or 2), or `end`. Adds to `steps` what a search trying plainTextAt at each such size byte
    passed over spends: a step for the try and those plainTextAt spends. */
std::uint64_t nextTextAt (Bytes bytes, std::uint64_t pos, std::uint64_t end, unsigned widest, std::uint64_t shortest,
                          std::uint64_t maxLength, std::uint64_t& steps);

/** An object's name: its number k, (a zero byte in the new generation), a UTF-8 text of 1 to
    1024 bytes and k + 1 behind it (not consumed). `next` is right behind the text; the text is a
    view into the payload. */
std::optional<std::string_view> namedTextAt (Bytes bytes, std::uint64_t pos, int archiveVersion, std::uint64_t& next,
                                        std::int64_t& objectNumber);

/** False where namedTextAt surely finds nothing: the object number's size byte is not 1 to 8,
    in the new generation no zero byte follows it, the text length's size byte is not 1 to 8 or
    the text's first byte is below 32. Lets long scans skip the call. */
inline bool namedTextMayStart (Bytes bytes, std::uint64_t pos, int archiveVersion)
{
    const auto* d = bytes.data;
    const bool g = newGeneration (archiveVersion);
    // Far enough from the end that every byte read lies in the payload whatever the sizes say,
    // so all is tested without branches: names are rare, and most bytes fail one test or another.
    if (pos + 34 <= bytes.size)
    {
        const unsigned numberSize = d[pos];
        auto at = pos + 1 + (numberSize & 15u);
        const unsigned notZero = g ? d[at] : 0u;
        at += g ? 1 : 0;
        const unsigned lengthSize = d[at];
        const unsigned first = d[at + 1 + (lengthSize & 15u)];
        // One test of all at once: separate ones would each be a branch the processor mispredicts.
        const unsigned sizesOutside = ((numberSize - 1) | (lengthSize - 1)) >> 3;
        const unsigned control = (first - 32u) >> 31;
        return (sizesOutside | notZero | control) == 0;
    }
    const auto sizeByte = d[pos];
    if (sizeByte < 1 || sizeByte > 8)
        return false;
    const auto behind = pos + 1 + sizeByte;
    return ! g || (behind < bytes.size && d[behind] == 0);
}

/** The shortest encoding of a non-negative number, as a search key. */
std::string encoded (std::int64_t value);

/** The size of encoded (value), without making it: a size byte and the bytes the value needs. */
inline std::uint64_t encodedSize (std::int64_t value)
{
    return value <= 0 ? 1 : 1 + (static_cast<std::uint64_t> (std::bit_width (static_cast<std::uint64_t> (value))) + 7) / 8;
}

/** Every position p, from <= p and p + needle length <= min(size, to), where the needle
    stands; overlapping matches included. */
std::vector<std::uint64_t> findAll (Bytes bytes, const std::string& needle, std::uint64_t from, std::uint64_t to);


/** The head at payload position 0; throws Unreadable ("version" for an unknown version). */
Head readHead (Bytes bytes);

/** The numbers of a run that ends exactly at `end`: `count` numbers starting at the nearest
    start that works, no farther than nine bytes a number. */
std::optional<std::vector<std::int64_t>> numbersBefore (Bytes bytes, std::uint64_t end, std::uint64_t count);
} // namespace tonvik::maschine
