#include "ViewModel/FolderHints.h"

#include <unordered_map>

namespace FolderHints
{
juce::StringArray folderChain (const juce::String& path, const juce::String& shownName)
{
    auto trimmed = path;
    while (trimmed.endsWithChar ('/'))
        trimmed = trimmed.dropLastCharacters (1);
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
} // namespace FolderHints
