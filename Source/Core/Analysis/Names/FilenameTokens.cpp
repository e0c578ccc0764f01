/*
 * Takes the part of a path after its last separator and collects the byte runs between separator
 * characters in one pass, copying each into the result.
 */
#include "Core/Analysis/Names/FilenameTokens.h"

namespace tonvik
{
namespace
{
    bool separatesTokens (char c) noexcept
    {
        switch (c)
        {
            case ' ': case '(': case ')': case '-': case '.': case '[': case ']': case '_':
                return true;
            default:
                return false;
        }
    }
} // namespace

FilenameTokens filenameTokens (std::string_view path)
{
    FilenameTokens result;

    const auto slash = path.find_last_of ("/\\");
    const auto name = slash == std::string_view::npos ? path : path.substr (slash + 1);
    if (name.empty())
    {
        result.emptyName = true;
        return result;
    }

    std::size_t start = 0;
    for (std::size_t i = 0; i <= name.size(); ++i)
    {
        // The extra round at i == name.size() closes a last token with no separator after it. The
        // size test comes first, so name[i] stays in range.
        if (i == name.size() || separatesTokens (name[i]))
        {
            // Neighbouring separators leave i equal to start and add no token.
            if (i > start)
                result.tokens.emplace_back (name.substr (start, i - start));
            start = i + 1;
        }
    }
    return result;
}
} // namespace tonvik
