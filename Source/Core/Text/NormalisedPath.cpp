/*
 * Splits the path at its slashes, keeps the surviving parts on a stack of views into the caller's
 * text, and joins them.
 */
#include "Core/Text/NormalisedPath.h"

#include <vector>

namespace tonvik
{
std::string normalisedPath (std::string_view path)
{
    const bool absolute = ! path.empty() && path.front() == '/';
    std::vector<std::string_view> stack;

    while (! path.empty())
    {
        const auto slash = path.find ('/');
        const auto part = path.substr (0, slash);
        // Without another slash the rest is the last part, and removing it ends the loop.
        path.remove_prefix (slash == std::string_view::npos ? path.size() : slash + 1);

        if (part.empty() || part == ".")
            continue;

        // "a/../../b" gives "../b", while "/a/../../b" gives "/b".
        if (part != "..")
            stack.push_back (part);
        else if (! stack.empty() && stack.back() != "..")
            stack.pop_back();
        else if (! absolute)
            stack.push_back (part);
    }

    std::string joined = absolute ? "/" : "";

    for (std::size_t i = 0; i < stack.size(); ++i)
    {
        if (i > 0)
            joined += '/';

        joined += stack[i];
    }

    return joined;
}
} // namespace tonvik
