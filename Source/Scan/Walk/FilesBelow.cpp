#include "Scan/Walk/FilesBelow.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <utility>

namespace ProjectScan
{
namespace
{
std::vector<std::string> namesIn (const std::string& folder)
{
    std::vector<std::string> names;

    if (auto* listing = ::opendir (folder.c_str()))
    {
        while (const auto* entry = ::readdir (listing))
        {
            const std::string name = entry->d_name;

            if (name != "." && name != "..")
                names.push_back (name);
        }

        ::closedir (listing);
    }

    std::sort (names.begin(), names.end());
    return names;
}

std::string realPathOf (const std::string& path)
{
    char resolved[PATH_MAX];
    return ::realpath (path.c_str(), resolved) != nullptr ? std::string (resolved) : std::string();
}

std::string joined (const std::string& folder, const std::string& name)
{
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

/** `inner` is `outer` or lies below it; both are real paths. */
bool liesIn (const std::string& inner, const std::string& outer)
{
    if (outer == "/")
        return true;
    return inner.compare (0, outer.size(), outer) == 0 && (inner.size() == outer.size() || inner[outer.size()] == '/');
}

bool kernelFileSystem (const std::string& real)
{
    return liesIn (real, "/proc") || liesIn (real, "/sys") || liesIn (real, "/dev");
}

/** A folder still to be listed: the path the walk reached it by, which its files are named
    after, and its real path. */
struct Pending
{
    std::string path;
    std::string real;
};
} // namespace

std::vector<tonvik::SampleFileEntry> filesBelow (const std::string& folder)
{
    std::vector<tonvik::SampleFileEntry> files;
    if (folder.empty())
        return files;

    const auto ownFolder = realPathOf (folder);
    std::set<std::pair<dev_t, ino_t>> listed;
    std::vector<Pending> pending { { folder, ownFolder } };

    while (! pending.empty())
    {
        const auto current = std::move (pending.back());
        pending.pop_back();
        struct stat facts {};

        // A folder reached through a second link, or through a loop, is the same device and inode.
        if (current.real.empty() || ::stat (current.path.c_str(), &facts) != 0 || ! S_ISDIR (facts.st_mode)
            || ! listed.insert ({ facts.st_dev, facts.st_ino }).second)
            continue;

        std::vector<Pending> subfolders;

        for (const auto& name : namesIn (current.path))
        {
            auto path = joined (current.path, name);
            struct stat entry {};

            if (::lstat (path.c_str(), &entry) != 0)
                continue;

            const bool link = S_ISLNK (entry.st_mode);
            if (link && ::stat (path.c_str(), &entry) != 0)
                continue;

            if (S_ISREG (entry.st_mode))
            {
                files.push_back ({ std::move (path), static_cast<std::int64_t> (entry.st_size) });
                continue;
            }
            if (! S_ISDIR (entry.st_mode) || listed.count ({ entry.st_dev, entry.st_ino }) != 0)
                continue;

            // Only a link can lead to a folder above this one or out of the walk's own tree.
            auto real = link ? realPathOf (path) : joined (current.real, name);
            if (real.empty() || liesIn (ownFolder, real) || kernelFileSystem (real))
                continue;
            subfolders.push_back ({ std::move (path), std::move (real) });
        }

        // Reversed onto the stack, so the folders are walked in name order.
        pending.insert (pending.end(), std::make_move_iterator (subfolders.rbegin()), std::make_move_iterator (subfolders.rend()));
    }

    return files;
}
} // namespace ProjectScan
