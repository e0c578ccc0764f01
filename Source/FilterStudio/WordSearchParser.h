#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/** The grammar of the word searches: words and double-quoted phrases separated by white
    space, "+" before a term that must occur, "-" before one that must not, and "AND" (upper
    case) between two terms that must both occur. Works on UTF-8 bytes with the C locale's
    character classes only, so every byte above 0x7F counts as part of a word. */
namespace tonvik::search
{
enum class Kind : std::int32_t
{
    optional = 0,
    must = 1,
    excluded = 2
};

struct Term
{
    /** The word, or the inside of a phrase, without sign and quotes (UTF-8). */
    std::string text;
    /** Written in double quotes. */
    bool phrase = false;
    Kind kind = Kind::optional;

    bool operator== (const Term&) const = default;
};

/** The terms in the order they stand in the text; never fails. Tokens without an ASCII
    letter, digit or non-ASCII byte are dropped. */
std::vector<Term> parse (std::string_view text);
} // namespace tonvik::search
