/*
 * Splits a search text into terms in one pass from left to right. Each round skips white space,
 * takes an optional sign, then a quoted phrase or a word, and decides the term's kind. An AND
 * between two terms is remembered until the next real term, which then also changes the kind of
 * the term before it.
 */
#include "FilterStudio/WordSearchParser.h"

namespace tonvik::search
{
namespace
{
// The C locale's white space; bytes of UTF-8 sequences never are.
bool isSpace (unsigned char c) noexcept
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isTermWorthy (unsigned char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80;
}

bool hasTermWorthyByte (std::string_view token) noexcept
{
    for (const auto c : token)
        if (isTermWorthy ((unsigned char) c))
            return true;
    return false;
}
} // namespace

std::vector<Term> parse (std::string_view text)
{
    std::vector<Term> terms;
    const auto end = text.size();
    size_t pos = 0;
    bool andPending = false;

    while (pos < end)
    {
        while (pos < end && isSpace ((unsigned char) text[pos]))
            ++pos;
        if (pos == end)
            break;

        char sign = 0;
        if (text[pos] == '+' || text[pos] == '-')
            sign = text[pos++];

        std::string_view token;
        bool phrase = false;
        if (pos < end && text[pos] == '"')
        {
            phrase = true;
            const auto start = pos + 1;
            auto close = text.find ('"', start);
            // A phrase without a closing quote runs to the end of the text.
            if (close == std::string_view::npos)
                close = end;
            token = text.substr (start, close - start);
            pos = close < end ? close + 1 : end;
        }
        else
        {
            const auto start = pos;
            while (pos < end && ! isSpace ((unsigned char) text[pos]))
                ++pos;
            token = text.substr (start, pos - start);
        }

        // Only the bare word is the operator: "AND" in quotes or with a sign is an ordinary term.
        // At the start of the text it is dropped, so a pending AND implies that terms is not
        // empty.
        if (! phrase && sign == 0 && token == "AND")
        {
            if (! terms.empty())
                andPending = true;
            continue;
        }

        // A lone sign, an empty phrase or punctuation: no term, and a pending AND still waits.
        if (! hasTermWorthyByte (token))
            continue;

        // "a AND b c" makes a and b must-terms and leaves c optional. In "-a AND b", a stays
        // excluded.
        if (andPending && terms.back().kind != Kind::excluded)
            terms.back().kind = Kind::must;

        Term term;
        term.text = std::string (token);
        term.phrase = phrase;
        // A sign outranks a pending AND: in "a AND -b", a becomes a must-term and b is excluded.
        term.kind = sign == '+'   ? Kind::must
                    : sign == '-' ? Kind::excluded
                    : andPending  ? Kind::must
                                  : Kind::optional;
        terms.push_back (std::move (term));
        andPending = false;
    }
    return terms;
}
} // namespace tonvik::search
