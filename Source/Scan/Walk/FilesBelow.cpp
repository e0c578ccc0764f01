#include "Scan/Walk/FilesBelow.h"

#include <dirent.h>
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
} // namespace

std::vector<tonvik::SampleFileEntry> filesBelow (const std::string& folder)
{
    std::vector<tonvik::SampleFileEntry> files;
    std::set<std::pair<dev_t, ino_t>> listed;
    std::vector<std::string> pending { folder };

    while (! pending.empty())
    {
        const auto current = std::move (pending.back());
        pending.pop_back();
        struct stat facts {};

        // A folder reached through a second link, or through a loop, is the same device and inode.
        if (current.empty() || ::stat (current.c_str(), &facts) != 0 || ! S_ISDIR (facts.st_mode)
            || ! listed.insert ({ facts.st_dev, facts.st_ino }).second)
            continue;

        std::vector<std::string> subfolders;

        for (const auto& name : namesIn (current))
        {
            auto path = current.back() == '/' ? current + name : current + "/" + name;
            struct stat entry {};

            if (::stat (path.c_str(), &entry) != 0)
                continue;

            if (S_ISDIR (entry.st_mode))
                subfolders.push_back (std::move (path));
            else if (S_ISREG (entry.st_mode))
                files.push_back ({ std::move (path), static_cast<std::int64_t> (entry.st_size) });
        }

        // Reversed onto the stack, so the folders are walked in name order.
        pending.insert (pending.end(), std::make_move_iterator (subfolders.rbegin()), std::make_move_iterator (subfolders.rend()));
    }

    return files;
}
} // namespace ProjectScan
