#include "Core/Analysis/Sound/Fingerprint.h"

#include <algorithm>
#include <charconv>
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

    constexpr std::size_t mostDigits = 20;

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
            if (static_cast<std::size_t> (block + sizeof (block) - out) < longestNote)
            {
                sink.append (std::string_view (block, static_cast<std::size_t> (out - block)));
                out = block;
            }
            const auto& [start, pitch, duration] = *triple;
            *out++ = ';';
            out = std::to_chars (out, out + mostDigits, static_cast<std::uint64_t> (start)).ptr;
            *out++ = ':';
            out = std::to_chars (out, out + mostDigits, static_cast<std::uint32_t> (pitch)).ptr;
            *out++ = ':';
            out = std::to_chars (out, out + mostDigits, static_cast<std::uint64_t> (duration)).ptr;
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
        const auto headEnd = std::to_chars (head + 1, head + sizeof (head), static_cast<std::uint64_t> (length)).ptr;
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
