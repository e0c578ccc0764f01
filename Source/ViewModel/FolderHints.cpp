#include "ViewModel/FolderHints.h"

#include <unordered_map>

namespace FolderHints
{
namespace
{
juce::String withoutTrailingSlashes (juce::String path)
{
    while (path.endsWithChar ('/'))
        path = path.dropLastCharacters (1);
    return path;
}

// A bundle's trailing slash aside.
juce::String fileName (const juce::String& path)
{
    return withoutTrailingSlashes (path).fromLastOccurrenceOf ("/", false, false);
}

// The shortest run of nearest folders that tells each member of a group of equal names apart.
std::vector<juce::String> folderHints (const std::vector<Entry>& entries)
{
    std::vector<juce::String> hints (entries.size());

    std::unordered_map<juce::String, std::vector<size_t>> groups;
    for (size_t i = 0; i < entries.size(); ++i)
        groups[entries[i].groupName].push_back (i);

    for (const auto& [name, members] : groups)
    {
        if (members.size() < 2)
            continue;

        std::vector<juce::StringArray> chains;
        std::vector<size_t> open;
        chains.reserve (members.size());
        for (size_t m = 0; m < members.size(); ++m)
        {
            chains.push_back (folderChain (entries[members[m]].path, entries[members[m]].shownName));
            if (! chains.back().isEmpty())
                open.push_back (m);
        }

        // Every member's suffix of n folders is counted once per n, so a large group of equal
        // names costs its size times its depth rather than its size squared.
        std::vector<juce::String> suffix (members.size());
        std::unordered_map<juce::String, int> counts;
        for (int n = 1; ! open.empty(); ++n)
        {
            counts.clear();
            for (size_t m = 0; m < members.size(); ++m)
            {
                if (n <= chains[m].size())
                    suffix[m] = n == 1 ? chains[m][0] : chains[m][n - 1] + "/" + suffix[m];
                ++counts[suffix[m]];
            }

            std::vector<size_t> stillOpen;
            for (const auto m : open)
            {
                if (counts[suffix[m]] == 1 || n >= chains[m].size())
                    hints[members[m]] = suffix[m];
                else
                    stillOpen.push_back (m);
            }
            open.swap (stillOpen);
        }
    }
    return hints;
}
} // namespace

juce::StringArray folderChain (const juce::String& path, const juce::String& shownName)
{
    const auto trimmed = withoutTrailingSlashes (path);
    const int slash = trimmed.lastIndexOfChar ('/');
    if (slash < 0)
        return {};

    juce::StringArray folders;
    folders.addTokens (trimmed.substring (0, slash), "/", {});
    juce::StringArray chain;
    for (int i = folders.size(); --i >= 0;)
        if (folders[i].isNotEmpty() && folders[i] != shownName)
            chain.add (folders[i]);
    return chain;
}

std::vector<juce::String> hintsFor (const std::vector<Entry>& entries)
{
    auto hints = folderHints (entries);

    std::unordered_map<juce::String, int> groupSizes;
    for (const auto& entry : entries)
        ++groupSizes[entry.groupName];

    // Members of one group whose folders say the same: most often files side by side in one
    // folder, which only their file names tell apart.
    std::unordered_map<juce::String, std::vector<size_t>> alike;
    for (size_t i = 0; i < entries.size(); ++i)
        if (groupSizes[entries[i].groupName] > 1)
            alike[entries[i].groupName + juce::String::charToString (0x1f) + hints[i]].push_back (i);

    for (const auto& [key, members] : alike)
    {
        if (members.size() < 2)
            continue;
        // Files of one name among them are told apart by all their folders, skipped ones too.
        std::vector<Entry> byFile;
        for (const auto m : members)
            byFile.push_back ({ fileName (entries[m].path), {}, entries[m].path });
        const auto folders = folderHints (byFile);
        const auto between = juce::String::fromUTF8 (" \xc2\xb7 ");
        for (size_t k = 0; k < members.size(); ++k)
            hints[members[k]] = folders[k].isEmpty() ? byFile[k].groupName : byFile[k].groupName + between + folders[k];
    }
    return hints;
}
} // namespace FolderHints
