#include "Core/Formats/Tracker/ItCompression.h"

#include "Core/Bytes/LittleEndian.h"

#include <algorithm>

namespace tonvik::tracker
{
namespace
{
/** Reads bits least significant first from one block. */
class BlockBits
{
public:
    BlockBits (const std::uint8_t* data, std::size_t size) : data (data), size (size) {}

    /** False when the block has fewer than `count` bits left. */
    bool read (int count, std::uint32_t& value)
    {
        value = 0;
        for (int bit = 0; bit < count; ++bit)
        {
            if (position >= size * 8)
                return false;
            value |= static_cast<std::uint32_t> ((data[position / 8] >> (position % 8)) & 1) << bit;
            ++position;
        }
        return true;
    }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
};

/** The width rules of the two data sizes: values are `valueBits` wide (8 or 16), the widest
    code is one bit more, and a narrow code names a new width in `widthBits` bits. */
struct Widths
{
    int valueBits;
    int widthBits;
};

/** Decodes one block into `out`; false when the stream breaks off or names an impossible width. */
bool decodeBlock (BlockBits& bits, std::uint64_t count, const Widths& widths, bool it215, std::vector<std::uint8_t>& out)
{
    const int widest = widths.valueBits + 1;
    int width = widest;
    std::int32_t first = 0, second = 0;

    for (std::uint64_t done = 0; done < count;)
    {
        if (width < 1 || width > widest)
            return false;

        std::uint32_t code = 0;
        if (! bits.read (width, code))
            return false;

        if (width < 7)
        {
            // Narrow widths: the one code with only the top bit set announces a new width.
            if (code == (1u << (width - 1)))
            {
                std::uint32_t next = 0;
                if (! bits.read (widths.widthBits, next))
                    return false;
                ++next;
                width = static_cast<int> (next) < width ? static_cast<int> (next) : static_cast<int> (next) + 1;
                continue;
            }
        }
        else if (width < widest)
        {
            // Middle widths: a small band of codes just above the largest positive value
            // announces a new width.
            const auto border = (((1u << widths.valueBits) - 1) >> (widest - width)) - static_cast<std::uint32_t> (widths.valueBits / 2);
            if (code > border && code <= border + static_cast<std::uint32_t> (widths.valueBits))
            {
                const auto next = static_cast<int> (code - border);
                width = next < width ? next : next + 1;
                continue;
            }
        }
        else if ((code & (1u << widths.valueBits)) != 0)
        {
            // The widest code sets a new width in its low bits.
            width = static_cast<int> ((code + 1) & 0xff);
            continue;
        }

        // Sign-extend the code from its width to the value's width.
        std::int32_t value = 0;
        if (width < widths.valueBits)
        {
            const int shift = 32 - width;
            value = static_cast<std::int32_t> (code << shift) >> shift;
        }
        else
        {
            const int shift = 32 - widths.valueBits;
            value = static_cast<std::int32_t> (code << shift) >> shift;
        }

        // Sums wrap in the value's width, as the tracker's own registers do.
        const auto wrap = [&] (std::int32_t x) { return widths.valueBits == 8 ? static_cast<std::int32_t> (static_cast<std::int8_t> (x))
                                                                              : static_cast<std::int32_t> (static_cast<std::int16_t> (x)); };
        first = wrap (first + value);
        second = wrap (second + first);
        const auto sample = it215 ? second : first;

        out.push_back (static_cast<std::uint8_t> (sample));
        if (widths.valueBits == 16)
            out.push_back (static_cast<std::uint8_t> (static_cast<std::uint32_t> (sample) >> 8));
        ++done;
    }

    return true;
}
} // namespace

ItDecoded decodeItSamples (const std::uint8_t* data, std::size_t size, std::uint64_t frames, bool sixteenBit, bool it215)
{
    const Widths widths = sixteenBit ? Widths { 16, 4 } : Widths { 8, 3 };
    const auto blockFrames = sixteenBit ? itBlockFrames16 : itBlockFrames8;
    ItDecoded decoded;

    for (std::uint64_t done = 0; done < frames;)
    {
        if (data == nullptr || decoded.consumed + 2 > size)
            break;

        const std::size_t blockBytes = readLe16 (data + decoded.consumed);
        const auto start = static_cast<std::size_t> (decoded.consumed + 2);
        const auto available = std::min (blockBytes, size - start);
        decoded.consumed = start + available;

        const auto count = std::min (blockFrames, frames - done);
        BlockBits bits (data + start, available);
        const auto before = decoded.values.size();
        const bool whole = decodeBlock (bits, count, widths, it215, decoded.values);
        done += (decoded.values.size() - before) / (sixteenBit ? 2 : 1);

        if (! whole)
            break;
    }

    return decoded;
}
} // namespace tonvik::tracker
