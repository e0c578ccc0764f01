/*
 * Reduces the stored import folders to the outermost existing ones by holding each row against all
 * the others.
 */
#include "Scan/Walk/FoldersToRead.h"

namespace
{
juce::File folderOf (const juce::String& path)
{
    // juce::File expects an absolute path; any other text becomes the empty File, which select()
    // counts as gone.
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}
} // namespace

FoldersToRead FoldersToRead::select (const std::vector<ImportFolders::Row>& rows)
{
    FoldersToRead chosen;
    for (const auto& row : rows)
    {
        const auto folder = folderOf (row.path);
        if (folder == juce::File() || ! folder.exists())
        {
            ++chosen.gone;
            continue;
        }
        bool covered = false;
        for (const auto& other : rows)
        {
            // With /a and /a/b stored, /a/b is covered by /a and only /a is chosen.
            if (other.path == row.path)
                continue;
            const auto outer = folderOf (other.path);
            if (outer != juce::File() && outer.isDirectory() && folder.isAChildOf (outer))
            {
                covered = true;
                break;
            }
        }
        if (! covered)
            chosen.folders.push_back (folder);
    }
    return chosen;
}
