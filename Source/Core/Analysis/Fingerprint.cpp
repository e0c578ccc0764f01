/*
 * Turns a length and a list of notes into a short text that is the same for the same content.
 * fingerprintText checks the notes and writes them in one fixed order, fnv1a64 hashes that text,
 * and fingerprint joins the two, handing a failure on unchanged.
 */
#include "Core/Analysis/Fingerprint.h"

#include <algorithm>
#include <charconv>
#include <tuple>

namespace tonvik
{
namespace
{
    void appendNumber (std::string& text, std::int64_t n)
    {
        // A 64-bit integer needs at most 20 characters with its sign, so to_chars cannot run out
        // of room.
        char digits[24];
        const auto end = std::to_chars (digits, digits + sizeof (digits), n).ptr;
        text.append (digits, end);
    }
} // namespace

Value<std::string> fingerprintText (std::int64_t length, const std::vector<UsedNote>& notes)
{
    if (length < 0)
        return Value<std::string>::none ("fehler");

    std::vector<std::tuple<std::int64_t, std::int32_t, std::int64_t>> triples;
    triples.reserve (notes.size());
    for (const auto& note : notes)
    {
        if (note.time < 0 || note.key < 0 || note.key > 127 || note.duration < 0)
            return Value<std::string>::none ("fehler");
        // Notes of zero duration are dropped; a list of nothing else ends as "keine_noten", like
        // an empty one.
        if (note.duration > 0)
            triples.emplace_back (note.time, note.key, note.duration);
    }

    if (triples.empty())
        return Value<std::string>::none ("keine_noten");

    // Orders by start, then key, then duration, so the input order does not matter. Equal notes
    // all stay.
    std::sort (triples.begin(), triples.end());

    // Length 96 with key 60 at 0 for 24 gives "L96;0:60:24".
    std::string text;
    appendNumber (text.append ("L"), length);
    for (const auto& [start, pitch, duration] : triples)
    {
        appendNumber (text.append (";"), start);
        appendNumber (text.append (":"), pitch);
        appendNumber (text.append (":"), duration);
    }

    return Value<std::string>::of (std::move (text), Origin::computed);
}

std::string fnv1a64 (std::string_view text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const auto byte : text)
    {
        // Without the cast, a negative char would be sign-extended and flip the upper bits too.
        hash ^= static_cast<unsigned char> (byte);
        hash *= 1099511628211ull;
    }

    static constexpr char hexDigits[] = "0123456789abcdef";
    std::string digits (16, '0');
    // Fills from the last digit, lowest four bits first, so leading zeros are kept.
    for (int i = 15; i >= 0; --i, hash >>= 4)
        digits[static_cast<std::size_t> (i)] = hexDigits[hash & 0xf];
    return digits;
}

Value<std::string> fingerprint (std::int64_t length, const std::vector<UsedNote>& notes)
{
    auto canonical = fingerprintText (length, notes);
    if (! canonical.known)
        return canonical;

    return Value<std::string>::of ("fa1-" + fnv1a64 (canonical.value), Origin::computed);
}
} // namespace tonvik
