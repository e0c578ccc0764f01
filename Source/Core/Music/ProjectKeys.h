#pragma once

#include <string>
#include <string_view>

/** Which song a project file belongs to, judged by its path alone. Byte-wise on UTF-8 texts,
    either separator ("/" or "\"); nothing here touches the file system. */
namespace tonvik
{
/** The two keys of one project path. */
struct ProjectKeys
{
    /** The project's folder, "/" and the file name without its extension. */
    std::string nameKey;

    /** For an automatic copy a DAW saved (a Studio One history copy, a numbered autosave in a
        folder named "autosaves"), the name key of the song it is a copy of; empty otherwise. */
    std::string songKey;

    bool operator== (const ProjectKeys&) const = default;
};

ProjectKeys projectKeys (std::string_view path);

/** A ".song" file (any case) inside a folder named exactly "History". */
bool isInStudioOneHistory (std::string_view path);

/** A ".song" file whose name ends in a blank, 8 digits, "-", 6 digits and " (Autosaved)". */
bool isStudioOneAutoSave (std::string_view path);

/** The text after the path's last "/" or "\"; the whole path when it has neither. */
std::string_view fileNameOf (std::string_view path);

/** The name before its last "."; the whole name when it has none or only a leading one
    (".hidden"). */
std::string_view withoutExtension (std::string_view name);

/** The text before the path's last "/" or "\"; empty when it has none or that separator is
    its first character. */
std::string folderOfPath (std::string_view path);
} // namespace tonvik
