/*
 * Derives comparable keys from a project path by cutting it into folder, stem and extension.
 * projectKeys builds the name key for each path, then tries the stem against the history patterns
 * or the numbered autosave pattern to find the song behind a copy. Both keys come from joined, so
 * a copy's song key equals the name key of its song. The helpers pass views into the caller's
 * path, which must outlive them; an empty view means no match.
 */
#include "Core/Music/ProjectKeys.h"

#include "Core/Bytes/NumberText.h"

namespace tonvik
{
namespace
{
    bool isSeparator (char c)
    {
        return c == '/' || c == '\\';
    }

    char asciiLower (char c)
    {
        return c >= 'A' && c <= 'Z' ? (char) (c - 'A' + 'a') : c;
    }

    // Only the first text is lowered, so the second must already be in lower case. Bytes outside A
    // to Z must match exactly.
    bool equalsIgnoringAsciiCase (std::string_view text, std::string_view lower)
    {
        if (text.size() != lower.size())
            return false;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (asciiLower (text[i]) != lower[i])
                return false;
        return true;
    }

    std::size_t lastSeparator (std::string_view path)
    {
        // The counter stays one above the index it reads, so the unsigned value ends at 0 without
        // wrapping.
        for (std::size_t i = path.size(); i > 0; --i)
            if (isSeparator (path[i - 1]))
                return i - 1;
        return std::string_view::npos;
    }


    std::string_view folderOf (std::string_view path)
    {
        const auto separator = lastSeparator (path);
        if (separator == std::string_view::npos || separator == 0)
            return {};
        return path.substr (0, separator);
    }

    bool isSongFile (std::string_view name)
    {
        const auto dot = name.rfind ('.');
        return dot != std::string_view::npos && equalsIgnoringAsciiCase (name.substr (dot), ".song");
    }

    /** The song name of a Studio One autosave stem ("Tune 20240131-235959 (Autosaved)"
        gives "Tune"); empty for any other stem. */
    std::string_view studioOneAutoSaveBase (std::string_view stem)
    {
        constexpr std::string_view tail = " (Autosaved)";
        constexpr std::size_t suffixLength = 1 + 8 + 1 + 6 + tail.size();
        // The suffix takes 28 characters, so a stem needs at least 29 to leave a song name in
        // front of it.
        if (stem.size() < suffixLength + 1)
            return {};

        const auto suffix = stem.substr (stem.size() - suffixLength);
        // Offsets within the suffix: blank at 0, date digits at 1 to 8, "-" at 9, time digits at
        // 10 to 15, tail from 16.
        if (suffix[0] != ' ' || suffix[9] != '-' || ! allDigits (suffix.substr (1, 8)) || ! allDigits (suffix.substr (10, 6))
            || suffix.substr (16) != tail)
            return {};
        return stem.substr (0, stem.size() - suffixLength);
    }

    /** "Tune (3)" gives "Tune": the stem before the blank that precedes its final bracketed
        group; empty when the stem has no such group. */
    std::string_view beforeFinalGroup (std::string_view stem)
    {
        if (stem.empty() || stem.back() != ')')
            return {};

        // Walks back from the final bracket and counts nesting, so "Tune (a (b))" is cut at the
        // outer group and gives "Tune".
        int depth = 0;
        for (std::size_t i = stem.size(); i > 0; --i)
        {
            const char c = stem[i - 1];
            if (c == ')')
                ++depth;
            else if (c == '(' && --depth == 0)
            {
                const auto open = i - 1;
                // "Tune(3)" has no blank before its group and counts as having none.
                if (open == 0 || stem[open - 1] != ' ')
                    return {};
                return stem.substr (0, open - 1);
            }
        }
        return {};
    }

    /** The song name of a numbered autosave stem in an "autosaves" folder ("Song.autosave 12 3"
        gives "Song"); empty otherwise. */
    std::string_view autosaveBase (std::string_view stem, std::string_view folder)
    {
        constexpr std::string_view marker = ".autosave ";
        const auto at = stem.rfind (marker);
        if (at == std::string_view::npos || at == 0)
            return {};

        const auto tail = stem.substr (at + marker.size());
        const auto blank = tail.find (' ');
        // Without a blank the position is npos, and substr takes the whole tail. For "12 3" this
        // checks "12", and the next test checks "3".
        if (! allDigits (tail.substr (0, blank)))
            return {};
        if (blank != std::string_view::npos && ! allDigits (tail.substr (blank + 1)))
            return {};

        // The folder needs a separator of its own: "a/autosaves" qualifies, a bare "autosaves"
        // does not.
        if (lastSeparator (folder) == std::string_view::npos || ! equalsIgnoringAsciiCase (fileNameOf (folder), "autosaves"))
            return {};
        return stem.substr (0, at);
    }

    // The last joint is "/" whichever separator the path used, while those inside the folder stay:
    // "a\b\Tune.song" has the name key "a\b/Tune". An empty folder gives "/Tune".
    std::string joined (std::string_view folder, std::string_view name)
    {
        std::string key;
        key.reserve (folder.size() + 1 + name.size());
        key.append (folder).append ("/").append (name);
        return key;
    }
} // namespace

std::string_view fileNameOf (std::string_view path)
{
    const auto separator = lastSeparator (path);
    return separator == std::string_view::npos ? path : path.substr (separator + 1);
}

std::string_view withoutExtension (std::string_view name)
{
    const auto dot = name.rfind ('.');
    // A leading dot is part of the name, as in ".hidden".
    if (dot == std::string_view::npos || dot == 0)
        return name;
    return name.substr (0, dot);
}

std::string folderOfPath (std::string_view path)
{
    return std::string (folderOf (path));
}

bool isInStudioOneHistory (std::string_view path)
{
    // The extension is compared in any case, the folder name exactly.
    return isSongFile (fileNameOf (path)) && fileNameOf (folderOf (path)) == "History";
}

bool isStudioOneAutoSave (std::string_view path)
{
    const auto name = fileNameOf (path);
    // The folder plays no part here, whereas projectKeys tries this pattern only for files inside
    // "History".
    return isSongFile (name) && ! studioOneAutoSaveBase (withoutExtension (name)).empty();
}

ProjectKeys projectKeys (std::string_view path)
{
    const auto folder = folderOf (path);
    const auto stem = withoutExtension (fileNameOf (path));

    ProjectKeys keys;
    keys.nameKey = joined (folder, stem);

    if (isInStudioOneHistory (path))
    {
        // The autosave pattern must come first: the bracket rule alone would cut only "
        // (Autosaved)" and leave the date and time in the song name.
        auto base = studioOneAutoSaveBase (stem);
        if (base.empty())
            base = beforeFinalGroup (stem);
        // The song itself lies in the folder that holds "History".
        if (! base.empty())
            keys.songKey = joined (folderOf (folder), base);
        // A history file ends here even without a match, its song key then empty. "P/History/Tune
        // (3).song" gives "P/Tune", the name key of "P/Tune.song".
        return keys;
    }

    if (const auto base = autosaveBase (stem, folder); ! base.empty())
        keys.songKey = joined (folderOf (folder), base);
    return keys;
}
} // namespace tonvik
