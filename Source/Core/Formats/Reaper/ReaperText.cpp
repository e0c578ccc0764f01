#include "Core/Formats/Reaper/ReaperText.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <utility>

namespace tonvik::reaper
{
namespace
{
std::string lineText (std::int32_t line)
{
    return "Zeile " + std::to_string (line) + ": ";
}

bool isSeparator (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\r';
}

bool isQuote (char c) noexcept
{
    return c == '"' || c == '\'' || c == '`';
}

/** Splits one line's words into `token`; false when a quoted word has no closing quote.
    `named` tells whether the line had any word at all (an empty quoted one counts). */
bool splitWords (std::string_view text, Token& token, bool& named)
{
    std::size_t at = 0;
    named = false;
    while (true)
    {
        while (at < text.size() && isSeparator (text[at]))
            ++at;
        if (at == text.size())
            return true;

        std::string_view word;
        if (isQuote (text[at]))
        {
            const auto close = text.find (text[at], at + 1);
            if (close == std::string_view::npos)
                return false;
            word = text.substr (at + 1, close - at - 1);
            at = close + 1;
        }
        else
        {
            const auto begin = at;
            while (at < text.size() && ! isSeparator (text[at]))
                ++at;
            word = text.substr (begin, at - begin);
        }

        if (named)
            token.values.emplace_back (word);
        else
            token.name.assign (word);
        named = true;
    }
}

// strtod must not see the user's decimal comma.
locale_t cLocale() noexcept
{
    static const locale_t locale = newlocale (LC_ALL_MASK, "C", static_cast<locale_t> (nullptr));
    return locale;
}

/** The value of a text of at most 15 decimal digits with an optional minus, which is exact as
    a double and what strtod gives; nothing for any other text. MIDI ticks and most other
    values are such texts, and strtod is slow for them. */
std::optional<double> plainInteger (const std::string& text) noexcept
{
    const bool negative = ! text.empty() && text.front() == '-';
    const auto digits = text.size() - (negative ? 1 : 0);
    if (digits == 0 || digits > 15)
        return std::nullopt;
    std::int64_t value = 0;
    for (auto i = text.size() - digits; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -static_cast<double> (value) : static_cast<double> (value);
}

/** A token without its children, the unit the tree copy works in. */
Token withoutChildren (const Token& source)
{
    Token copy;
    copy.name = source.name;
    copy.values = source.values;
    copy.line = source.line;
    return copy;
}
} // namespace

Token::Token (const Token& other)
    : name (other.name), values (other.values), line (other.line)
{
    // Each step fills one level of children; their addresses are stable once the level is full.
    std::vector<std::pair<const Token*, Token*>> pending { { &other, this } };
    while (! pending.empty())
    {
        const auto [source, target] = pending.back();
        pending.pop_back();
        target->children.reserve (source->children.size());
        for (const auto& child : source->children)
            target->children.push_back (withoutChildren (child));
        for (std::size_t i = 0; i < source->children.size(); ++i)
            if (! source->children[i].children.empty())
                pending.emplace_back (&source->children[i], &target->children[i]);
    }
}

Token& Token::operator= (const Token& other)
{
    if (this != &other)
        *this = Token (other);
    return *this;
}

Token& Token::operator= (Token&& other) noexcept
{
    if (this != &other)
    {
        // The old children die through the destructor, which does not recurse.
        Token old (std::move (*this));
        name = std::move (other.name);
        values = std::move (other.values);
        children = std::move (other.children);
        line = other.line;
    }
    return *this;
}

Token::~Token()
{
    if (children.empty())
        return;
    // Moving every subtree into one flat list leaves each token childless when it dies.
    std::vector<Token> pending = std::move (children);
    while (! pending.empty())
    {
        Token last = std::move (pending.back());
        pending.pop_back();
        for (auto& child : last.children)
            pending.push_back (std::move (child));
        last.children.clear();
    }
}

TokenResult tokenize (std::string_view text)
{
    TokenResult result;
    std::optional<Token> root;
    std::vector<Token*> open;
    bool closed = false;
    std::int32_t lineNumber = 0;

    const auto fail = [&result] (std::string error)
    {
        result.error = std::move (error);
        return std::move (result);
    };

    // REAPER writes no null byte into a project; a run of them is a damaged file, whose blocks
    // could otherwise still balance with whole tracks lost inside the run. One search of the
    // whole text costs less than one per line.
    const auto firstNull = text.find ('\0');

    std::size_t start = 0;
    while (start < text.size())
    {
        const auto feed = text.find ('\n', start);
        const auto end = feed == std::string_view::npos ? text.size() : feed;
        auto line = text.substr (start, end - start);
        start = feed == std::string_view::npos ? text.size() : feed + 1;
        if (lineNumber < std::numeric_limits<std::int32_t>::max())
            ++lineNumber;
        if (firstNull < end)
            return fail (lineText (lineNumber) + "Nullbyte im Text");

        std::size_t skip = 0;
        while (skip < line.size() && (line[skip] == ' ' || line[skip] == '\t'))
            ++skip;
        line.remove_prefix (skip);
        if (line.empty() || line == "\r")
            continue;

        if (line.front() == '>')
        {
            if (line != ">" && line != ">\r")
                return fail (lineText (lineNumber) + "Blockende ungueltig");
            if (open.empty())
                return fail (lineText (lineNumber) + "> ohne Block");
            open.pop_back();
            closed = open.empty();
            continue;
        }

        Token token;
        token.line = lineNumber;
        bool block = false;
        if (line.front() == '|')
        {
            auto rest = line.substr (1);
            if (! rest.empty() && rest.back() == '\r')
                rest.remove_suffix (1);
            token.name = "|";
            token.values.emplace_back (rest);
        }
        else
        {
            block = line.front() == '<';
            bool named = false;
            if (! splitWords (block ? line.substr (1) : line, token, named))
                return fail (lineText (lineNumber) + "Anfuehrungszeichen offen");
            if (! named)
                continue;
        }

        if (! root)
        {
            if (lineNumber != 1 || ! block || token.name != "REAPER_PROJECT")
                return fail ("Zeile 1: REAPER_PROJECT fehlt");
            root.emplace (std::move (token));
            open.push_back (&*root);
            continue;
        }
        if (closed)
            return fail (lineText (lineNumber) + "ausserhalb des Projekts");

        // Only the innermost open block grows, so the open blocks never move.
        auto& children = open.back()->children;
        children.push_back (std::move (token));
        if (block)
        {
            if (open.size() >= maxOpenBlocks)
                return fail (lineText (lineNumber) + "Bloecke zu tief verschachtelt");
            open.push_back (&children.back());
        }
    }

    if (! root)
        return fail ("Zeile 1: REAPER_PROJECT fehlt");
    if (! open.empty())
        return fail (lineText (lineNumber) + "Block nicht geschlossen");
    result.token = std::move (root);
    return result;
}

const Token* entry (const Token& token, std::string_view name) noexcept
{
    for (const auto& child : token.children)
        if (child.name == name)
            return &child;
    return nullptr;
}

std::vector<const Token*> entries (const Token& token, std::string_view name)
{
    std::vector<const Token*> found;
    for (const auto& child : token.children)
        if (child.name == name)
            found.push_back (&child);
    return found;
}

double number (const Token& token, std::size_t index, std::string& error)
{
    if (index >= token.values.size())
    {
        error = lineText (token.line) + "Zahl fehlt";
        return 0.0;
    }
    const auto& text = token.values[index];
    if (const auto whole = plainInteger (text))
        return *whole;
    char* end = nullptr;
    const double value = strtod_l (text.c_str(), &end, cLocale());
    if (end != text.c_str() + text.size() || ! std::isfinite (value))
    {
        error = lineText (token.line) + "keine Zahl: " + text;
        return 0.0;
    }
    return value;
}

std::string_view first (const Token* token) noexcept
{
    if (token == nullptr || token->values.empty())
        return {};
    return token->values.front();
}

std::int32_t truncatedInt32 (double value) noexcept
{
    if (! (value > -2147483649.0))
        return std::numeric_limits<std::int32_t>::min();
    if (! (value < 2147483648.0))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t> (value);
}

std::int64_t truncatedInt64 (double value) noexcept
{
    // 2^63 is exact as a double; everything below it truncates into range.
    if (! (value > -9223372036854775808.0))
        return std::numeric_limits<std::int64_t>::min();
    if (! (value < 9223372036854775808.0))
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t> (value);
}
} // namespace tonvik::reaper
