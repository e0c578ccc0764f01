/*
 * Splits a name into lower-case words in one pass over its bytes: word bytes gather in a pending
 * word, which moves to the list at a separator, at a digit or camel boundary and once more at the
 * end.
 */
#include "Core/Analysis/Names/WordsOf.h"

namespace tonvik
{
namespace
{
    bool isDigit (unsigned char c) noexcept { return c >= '0' && c <= '9'; }
    bool isUpper (unsigned char c) noexcept { return c >= 'A' && c <= 'Z'; }
    bool isLower (unsigned char c) noexcept { return c >= 'a' && c <= 'z'; }
    bool isWordByte (unsigned char c) noexcept { return isDigit (c) || isUpper (c) || isLower (c) || c >= 128; }
} // namespace

std::vector<std::string> wordsOf (std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    unsigned char previous = 0;

    const auto finish = [&]
    {
        if (! word.empty())
            words.push_back (std::move (word));
        // A moved-from string has no promised content, so it is emptied before the next word
        // starts.
        word.clear();
    };

    for (const auto byte : text)
    {
        const auto c = static_cast<unsigned char> (byte);
        if (! isWordByte (c))
        {
            finish();
            continue;
        }

        // A separator leaves previous as it was, so it is compared only while a word is pending.
        if (! word.empty())
        {
            const bool digitBoundary = isDigit (c) != isDigit (previous);
            const bool camelBoundary = isUpper (c) && isLower (previous);
            if (digitBoundary || camelBoundary)
                finish();
        }

        word.push_back (isUpper (c) ? static_cast<char> (c - 'A' + 'a') : static_cast<char> (c));
        previous = c;
    }
    finish();
    return words;
}
} // namespace tonvik
