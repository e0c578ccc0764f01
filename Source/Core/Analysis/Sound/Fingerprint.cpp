#include "Core/Analysis/Sound/Fingerprint.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <tuple>

namespace tonvik
{
namespace
{
    /** The 64-bit FNV-1a state, fed piece by piece. */
    struct Fnv1a
    {
        std::uint64_t hash = 14695981039346656037ull;

        void append (std::string_view bytes) noexcept
        {
            // Four bytes a turn: the hash is a chain of multiplies, and the loop's own steps
            // cost as much as the hash.
            const auto* p = reinterpret_cast<const unsigned char*> (bytes.data());
            const auto* end = p + bytes.size();
            auto h = hash;
            for (; end - p >= 4; p += 4)
            {
                h = (h ^ p[0]) * prime;
                h = (h ^ p[1]) * prime;
                h = (h ^ p[2]) * prime;
                h = (h ^ p[3]) * prime;
            }
            for (; p != end; ++p)
                h = (h ^ *p) * prime;
            hash = h;
        }

        static constexpr std::uint64_t prime = 1099511628211ull;
    };

    constexpr std::size_t mostDigits = 20;

    constexpr char digitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                  "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                  "8081828384858687888990919293949596979899";

    constexpr std::uint64_t powersOfTen[] { 1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull, 10000000ull,
                                            100000000ull, 1000000000ull, 10000000000ull, 100000000000ull,
                                            1000000000000ull, 10000000000000ull, 100000000000000ull,
                                            1000000000000000ull, 10000000000000000ull, 100000000000000000ull,
                                            1000000000000000000ull, 10000000000000000000ull };

    /** Writes `value` in plain decimal digits at `out` and gives the end. Inline, two digits a
        step: every sounding note of every clip has three numbers written. */
    inline char* writeDecimal (char* out, std::uint64_t value) noexcept
    {
        // The digit count from the bit width: log10 of 2 is about 1233 / 4096, at most one low.
        const auto nonZero = value | 1;
        const auto estimate = static_cast<std::size_t> ((std::bit_width (nonZero) * 1233) >> 12);
        const auto length = estimate + (nonZero >= powersOfTen[estimate] ? 1 : 0);

        auto* const end = out + length;
        auto* p = end;
        while (value >= 100)
        {
            const auto pair = static_cast<std::size_t> (value % 100) * 2;
            value /= 100;
            p -= 2;
            p[0] = digitPairs[pair];
            p[1] = digitPairs[pair + 1];
        }
        if (value >= 10)
        {
            p[-2] = digitPairs[value * 2];
            p[-1] = digitPairs[value * 2 + 1];
        }
        else
        {
            p[-1] = static_cast<char> ('0' + value);
        }
        return end;
    }

    /** Every number below 1000 as three digits with leading zeros, then its own digit count. */
    constexpr auto threeDigits = []
    {
        std::array<char, 4000> table {};
        for (std::size_t v = 0; v < 1000; ++v)
        {
            table[4 * v] = static_cast<char> ('0' + v / 100);
            table[4 * v + 1] = static_cast<char> ('0' + v / 10 % 10);
            table[4 * v + 2] = static_cast<char> ('0' + v % 10);
            table[4 * v + 3] = static_cast<char> (v >= 100 ? 3 : v >= 10 ? 2 : 1);
        }
        return table;
    }();

    /** Bytes a note's text may write past its end: each group of digits is stored as four. */
    constexpr std::size_t spill = 3;

    /** As writeDecimal, three digits a table look-up and from the front, which needs no digit
        count first: the numbers of a note rarely pass six digits. Writes up to `spill` bytes
        past the end it gives. */
    inline char* writeNoteNumber (char* out, std::uint64_t value) noexcept
    {
        const auto head = [] (char* at, std::uint64_t group) noexcept
        {
            const auto* entry = threeDigits.data() + 4 * group;
            const auto length = static_cast<std::size_t> (entry[3]);
            std::memcpy (at, entry + 3 - length, 4);
            return at + length;
        };
        const auto tail = [] (char* at, std::uint64_t group) noexcept
        {
            std::memcpy (at, threeDigits.data() + 4 * group, 4);
            return at + 3;
        };

        if (value < 1000)
            return head (out, value);
        if (value < 1000000)
            return tail (head (out, value / 1000), value % 1000);
        if (value < 1000000000)
            return tail (tail (head (out, value / 1000000), value / 1000 % 1000), value % 1000);
        return writeDecimal (out, value);
    }

    using Triple = std::tuple<std::int64_t, std::int32_t, std::int64_t>;

    /** Hands ";start:pitch:duration" of each sounding note of `notes` to `sink`, many notes a
        piece: the hash then runs over a block of bytes instead of being called for every number
        and separator. `tripleOf` gives a note's triple, or nothing for one that does not sound;
        the triples are never negative. */
    template <typename Sink, typename Notes, typename TripleOf>
    void appendNotes (Sink& sink, const Notes& notes, TripleOf&& tripleOf)
    {
        constexpr std::size_t longestNote = 3 + 3 * mostDigits;
        char block[64 * longestNote];
        char* out = block;
        for (const auto& note : notes)
        {
            const std::optional<Triple> triple = tripleOf (note);
            if (! triple)
                continue;
            if (static_cast<std::size_t> (block + sizeof (block) - out) < longestNote + spill)
            {
                sink.append (std::string_view (block, static_cast<std::size_t> (out - block)));
                out = block;
            }
            const auto& [start, pitch, duration] = *triple;
            *out++ = ';';
            out = writeNoteNumber (out, static_cast<std::uint64_t> (start));
            *out++ = ':';
            out = writeNoteNumber (out, static_cast<std::uint32_t> (pitch));
            *out++ = ':';
            out = writeNoteNumber (out, static_cast<std::uint64_t> (duration));
        }
        sink.append (std::string_view (block, static_cast<std::size_t> (out - block)));
    }

    /** Hands the canonical note text to `sink` piece by piece; the reason when there is none. */
    template <typename Sink>
    std::optional<std::string> canonicalText (std::int64_t length, const std::vector<UsedNote>& notes, Sink& sink)
    {
        if (length < 0)
            return "fehler";

        // Most lists come sorted: their notes are then written as they stand, without a sorted copy.
        bool any = false;
        bool sorted = true;
        Triple previous {};
        for (const auto& note : notes)
        {
            if (note.time < 0 || note.key < 0 || note.key > 127 || note.duration < 0)
                return "fehler";
            if (note.duration > 0)
            {
                const Triple triple { note.time, note.key, note.duration };
                sorted = sorted && ! (any && triple < previous);
                previous = triple;
                any = true;
            }
        }

        if (! any)
            return "keine_noten";

        char head[1 + mostDigits];
        head[0] = 'L';
        const auto headEnd = writeDecimal (head + 1, static_cast<std::uint64_t> (length));
        sink.append (std::string_view (head, static_cast<std::size_t> (headEnd - head)));

        if (sorted)
        {
            appendNotes (sink, notes, [] (const UsedNote& note)
                         { return note.duration > 0 ? std::optional (Triple { note.time, note.key, note.duration }) : std::nullopt; });
            return std::nullopt;
        }

        std::vector<Triple> triples;
        triples.reserve (notes.size());
        for (const auto& note : notes)
            if (note.duration > 0)
                triples.emplace_back (note.time, note.key, note.duration);
        std::sort (triples.begin(), triples.end());
        appendNotes (sink, triples, [] (const Triple& triple) { return std::optional (triple); });
        return std::nullopt;
    }

    std::string hexDigits (std::uint64_t hash)
    {
        static constexpr char digitsOf[] = "0123456789abcdef";
        std::string digits (16, '0');
        for (int i = 15; i >= 0; --i, hash >>= 4)
            digits[static_cast<std::size_t> (i)] = digitsOf[hash & 0xf];
        return digits;
    }
} // namespace

Value<std::string> fingerprintText (std::int64_t length, const std::vector<UsedNote>& notes)
{
    std::string text;
    if (auto reason = canonicalText (length, notes, text))
        return Value<std::string>::none (std::move (*reason));
    return Value<std::string>::of (std::move (text), Origin::computed);
}

std::string fnv1a64 (std::string_view text)
{
    Fnv1a hash;
    hash.append (text);
    return hexDigits (hash.hash);
}

Value<std::string> fingerprint (std::int64_t length, const std::vector<UsedNote>& notes)
{
    // Hashed as it is made: the canonical text of a large clip is never held whole.
    Fnv1a hash;
    if (auto reason = canonicalText (length, notes, hash))
        return Value<std::string>::none (std::move (*reason));
    return Value<std::string>::of ("fa1-" + hexDigits (hash.hash), Origin::computed);
}
} // namespace tonvik
