#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/*  The REAPER project text: every line is one token (a name and its words), a line that
    begins with "<" opens a block whose following lines are its children, and a line that
    holds only ">" closes it. The whole project is the one root block "REAPER_PROJECT". */
namespace tonvik::reaper
{
/** Open blocks the tokenizer accepts at once, the root included; deeper text is refused. */
inline constexpr std::size_t maxOpenBlocks = 10000;

/** One line of the text with the lines of its block. A plain value that owns its children;
    copying and destroying walk the tree without recursion, so any depth is safe. */
struct Token
{
    /** The first word; for a block line the first word after "<"; "|" for a pipe line. */
    std::string name;

    /** The remaining words in order, quotes removed; a pipe line has exactly one. */
    std::vector<std::string> values;

    /** The lines inside a block, in file order. */
    std::vector<Token> children;

    /** 1-based line number in the text; every error text names a token by it. */
    std::int32_t line = 0;

    Token() = default;
    Token (const Token& other);
    Token (Token&& other) noexcept = default;
    Token& operator= (const Token& other);
    Token& operator= (Token&& other) noexcept;
    ~Token();
};

/** The root on success, else a German error text beginning with "Zeile ". */
struct TokenResult
{
    std::optional<Token> token;
    std::string error;
};

/** Splits a project text of any bytes into its token tree; the first error ends it and no
    part of the tree is returned. */
TokenResult tokenize (std::string_view text);

/** The first direct child named exactly `name`, or null. */
const Token* entry (const Token& token, std::string_view name) noexcept;

/** All direct children named exactly `name`, in file order. */
std::vector<const Token*> entries (const Token& token, std::string_view name);

/** Value `index` of the token read as a finite number in the "C" locale with the rules of
    strtod ("0x10" is 16, "" is 0). On failure `error` becomes "Zeile N: Zahl fehlt" or
    "Zeile N: keine Zahl: " + the value and the result must not be used; a success leaves
    `error` alone, so several readings can be tested once. */
double number (const Token& token, std::size_t index, std::string& error);

/** Value 0 of a token, empty when the token is null or has no values. */
std::string_view first (const Token* token) noexcept;

/** A finite number truncated toward zero, held at the ends of the 32-bit range. */
std::int32_t truncatedInt32 (double value) noexcept;

/** A finite number truncated toward zero, held at the ends of the 64-bit range. */
std::int64_t truncatedInt64 (double value) noexcept;
} // namespace tonvik::reaper
