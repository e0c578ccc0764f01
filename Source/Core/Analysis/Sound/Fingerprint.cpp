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

    template <typename Sink>
    void appendNumber (Sink& sink, std::int64_t n)
    {
        char digits[24];
        const auto end = std::to_chars (digits, digits + sizeof (digits), n).ptr;
        sink.append (std::string_view (digits, static_cast<std::size_t> (end - digits)));
    }

    /** Hands the canonical note text to `sink` piece by piece; the reason when there is none. */
    template <typename Sink>
    std::optional<std::string> canonicalText (std::int64_t length, const std::vector<UsedNote>& notes, Sink& sink)
    {
        if (length < 0)
            return "fehler";

        std::vector<std::tuple<std::int64_t, std::int32_t, std::int64_t>> triples;
        triples.reserve (notes.size());
        for (const auto& note : notes)
        {
            if (note.time < 0 || note.key < 0 || note.key > 127 || note.duration < 0)
                return "fehler";
            if (note.duration > 0)
                triples.emplace_back (note.time, note.key, note.duration);
        }

        if (triples.empty())
            return "keine_noten";

        if (! std::is_sorted (triples.begin(), triples.end()))
            std::sort (triples.begin(), triples.end());

        sink.append ("L");
        appendNumber (sink, length);
        for (const auto& [start, pitch, duration] : triples)
        {
            sink.append (";");
            appendNumber (sink, start);
            sink.append (":");
            appendNumber (sink, pitch);
            sink.append (":");
            appendNumber (sink, duration);
        }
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
