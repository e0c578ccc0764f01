#include "Core/Analysis/Sound/Fingerprint.h"

#include <algorithm>
#include <bit>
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
            for (const auto byte : bytes)
            {
                hash ^= static_cast<unsigned char> (byte);
                hash *= 1099511628211ull;
            }
        }
    };

    /** Writes the decimal digits of `n`, as to_chars writes them, so that they end at `end`;
        returns where they begin. */
    [[gnu::always_inline]] inline char* digitsEndingAt (char* end, std::uint64_t n) noexcept
    {
        static constexpr char pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                        "8081828384858687888990919293949596979899";
        while (n >= 100)
        {
            const auto pair = static_cast<std::size_t> (n % 100) * 2;
            n /= 100;
            end -= 2;
            end[0] = pairs[pair];
            end[1] = pairs[pair + 1];
        }
        if (n >= 10)
        {
            end -= 2;
            end[0] = pairs[n * 2];
            end[1] = pairs[n * 2 + 1];
        }
        else
        {
            *--end = static_cast<char> ('0' + n);
        }
        return end;
    }

    constexpr std::size_t mostDigits = 20;

    /** How many decimal digits `n` has. */
    [[gnu::always_inline]] inline std::size_t digitCount (std::uint64_t n) noexcept
    {
        static constexpr std::uint64_t powers[] { 1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull, 10000000ull,
                                                  100000000ull, 1000000000ull, 10000000000ull, 100000000000ull,
                                                  1000000000000ull, 10000000000000ull, 100000000000000ull,
                                                  1000000000000000ull, 10000000000000000ull, 100000000000000000ull,
                                                  1000000000000000000ull, 10000000000000000000ull };
        // n | 1 has as many digits as n, and 0 gets its one. The bit width gives the count or one
        // less, which the power settles.
        const auto odd = n | 1;
        const auto atLeast = static_cast<std::size_t> ((std::bit_width (odd) * 1233) >> 12);
        return atLeast + (odd >= powers[atLeast] ? 1 : 0);
    }

    /** Appends the digits of `n` at `out`, written in place from their end; returns their end.
        Inlined, as a call for each of a note's three numbers cost more than writing them. */
    [[gnu::always_inline]] inline char* appendDigits (char* out, std::uint64_t n) noexcept
    {
        char* const end = out + digitCount (n);
        digitsEndingAt (end, n);
        return end;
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
            if (out + longestNote > block + sizeof (block))
            {
                sink.append (std::string_view (block, static_cast<std::size_t> (out - block)));
                out = block;
            }
            const auto& [start, pitch, duration] = *triple;
            *out++ = ';';
            out = appendDigits (out, static_cast<std::uint64_t> (start));
            *out++ = ':';
            out = appendDigits (out, static_cast<std::uint32_t> (pitch));
            *out++ = ':';
            out = appendDigits (out, static_cast<std::uint64_t> (duration));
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
        sink.append (std::string_view (head, static_cast<std::size_t> (appendDigits (head + 1, static_cast<std::uint64_t> (length)) - head)));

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
