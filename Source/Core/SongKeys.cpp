#include "Core/SongKeys.h"

#include "Core/Analysis/AsciiLower.h"

#include <string_view>

namespace tonvik
{
namespace
{
std::string_view fileNameOf (std::string_view path)
{
    const auto cut = path.find_last_of ("/\\");
    return cut == std::string_view::npos ? path : path.substr (cut + 1);
}

/** A name such as ".hidden" keeps its leading dot as part of the stem. */
std::string_view withoutExtension (std::string_view name)
{
    const auto dot = name.rfind ('.');
    return dot == std::string_view::npos || dot == 0 ? name : name.substr (0, dot);
}

bool isSongFile (std::string_view name)
{
    const auto dot = name.rfind ('.');
    return dot != std::string_view::npos && asciiLower (name.substr (dot)) == ".song";
}

bool isDigit (char c) { return c >= '0' && c <= '9'; }

/** The song's own name before the stamp Studio One appends to its autosaves; empty when the
    stem carries no such stamp. */
std::string_view studioOneAutoSaveBase (std::string_view stem)
{
    constexpr std::string_view autosaved = " (Autosaved)";
    constexpr std::size_t suffixLength = 1 + 8 + 1 + 6 + autosaved.size();
    if (stem.size() <= suffixLength || ! stem.ends_with (autosaved))
        return {};
    const auto stamp = stem.substr (stem.size() - suffixLength);
    if (stamp[0] != ' ' || stamp[9] != '-')
        return {};
    for (std::size_t i = 1; i < 16; ++i)
        if (i != 9 && ! isDigit (stamp[i]))
            return {};
    return stem.substr (0, stem.size() - suffixLength);
}
} // namespace

bool isStudioOneAutoSave (const std::string& path)
{
    const auto name = fileNameOf (path);
    return isSongFile (name) && ! studioOneAutoSaveBase (withoutExtension (name)).empty();
}
} // namespace tonvik
