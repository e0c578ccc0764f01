/*
 * Works out which folder a sample reference counts from and builds full paths inside the Ableton
 * libraries. Paths are handled purely as text with "/" separators, through splitPath and joinPath;
 * the file system is never consulted.
 */
#include "Core/Formats/Ableton/Samples/AbletonLibraries.h"

#include <algorithm>

namespace tonvik
{
namespace
{
bool isType (const std::optional<std::string>& type, std::string_view value)
{
    return type && *type == value;
}
} // namespace

std::string abletonProjectRoot (const std::string& setPath)
{
    const auto parts = ableton::splitPath (setPath);
    const auto backup = std::find (parts.rbegin(), parts.rend(), "Backup");

    // The reverse distance minus one is the index of "Backup", hence the number of parts before
    // it: "/a/Song/Backup/x.als" has it at index 3 and gives "/a/Song".
    if (backup != parts.rend())
        return ableton::joinPath (parts, static_cast<std::size_t> (parts.rend() - backup) - 1);

    // Cannot wrap around, as splitPath returns at least one part.
    return ableton::joinPath (parts, parts.size() - 1);
}

bool abletonRelativeToLibrary (const SampleReference& reference)
{
    return isType (reference.relativePathType, "5") || isType (reference.relativePathType, "6");
}

std::string abletonLibraryPath (const SampleReference& reference, const AbletonLibraries& libraries)
{
    const auto& relative = reference.relativePath;

    if (! relative || relative->empty() || relative->front() == '/' || relative->find ("..") != std::string::npos)
        return {};

    const std::string* base = nullptr;

    if (isType (reference.relativePathType, "6"))
        base = &libraries.userLibrary;
    else if (isType (reference.relativePathType, "5") && isType (reference.livePackId, abletonCoreLibraryPackId))
        base = &libraries.coreLibrary;

    if (base == nullptr || base->empty())
        return {};

    return *base + "/" + *relative;
}
} // namespace tonvik

namespace tonvik::ableton
{
std::vector<std::string> splitPath (std::string_view path)
{
    std::vector<std::string> parts;

    for (;;)
    {
        const auto slash = path.find ('/');
        parts.emplace_back (path.substr (0, slash));

        // The text after the last slash is a part too, so "/a/" gives "", "a" and "".
        if (slash == std::string_view::npos)
            return parts;

        path.remove_prefix (slash + 1);
    }
}

std::string joinPath (const std::vector<std::string>& parts, std::size_t n)
{
    std::string joined;

    for (std::size_t i = 0; i < n && i < parts.size(); ++i)
    {
        // Testing the index, not whether `joined` is empty, preserves a leading slash: "" and "a"
        // give "/a".
        if (i > 0)
            joined += '/';

        joined += parts[i];
    }

    return joined;
}
} // namespace tonvik::ableton
