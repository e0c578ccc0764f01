/*
 * Sorts the library's projects into songs in passes that build on one another. Folders come first,
 * then a key from content evidence, then a key for each project still without one, and finally one
 * DnaSong per distinct key. The passes share index-based arrays in the order of `projects`, so an
 * index means the same project everywhere. The song folders must be complete before followsFolder
 * is asked, and the first keys before any folder is consulted. The one-letter prefix keeps keys of
 * different kinds apart and decides the order of the result.
 */
#include "MusicDna/DnaSongs.h"

#include "Core/Conversion/ForeignNameWord.h"
#include "Core/Music/ProjectKeys.h"
#include "Core/Music/SongVersion.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

namespace
{
using FolderKeys = std::unordered_map<std::string, std::set<std::string>>;

std::string fileStem (const DnaProject& project)
{
    return std::string (tonvik::withoutExtension (tonvik::fileNameOf (project.path)));
}

/** A song key: its kind ('g' group, 'p' single project, 'f' song folder) and its text. */
std::string songKey (char kind, std::string_view text)
{
    std::string key (1, kind);
    return key.append (text);
}

const std::set<std::string>* keysOf (const FolderKeys& folderKeys, const std::string& folder)
{
    const auto found = folderKeys.find (folder);
    return found == folderKeys.end() ? nullptr : &found->second;
}
} // namespace

bool makesFolderPerProject (std::string_view sourceFormat)
{
    static constexpr std::array<std::string_view, 6> formats { "bitwig", "ableton", "cubase", "nuendo", "studioone", "protools" };
    return std::find (formats.begin(), formats.end(), sourceFormat) != formats.end();
}

std::string songFolder (const DnaProject& project)
{
    auto folder = tonvik::folderOfPath (project.path);
    if (tonvik::isInStudioOneHistory (project.path))
        return tonvik::folderOfPath (folder);
    return folder;
}

bool followsFolder (const DnaProject& project, const std::unordered_set<std::string>& songFolders)
{
    if (makesFolderPerProject (project.sourceFormat))
        return true;
    return project.sourceFormat == "dawproject" && songFolders.contains (songFolder (project));
}

std::vector<DnaSong> buildDnaSongs (const std::vector<DnaProject>& projects, const DnaVersionGroups& groups)
{
    const auto count = projects.size();
    std::vector<std::string> folders (count);
    std::unordered_set<std::string> songFolders;
    for (std::size_t i = 0; i < count; ++i)
    {
        folders[i] = songFolder (projects[i]);
        if (makesFolderPerProject (projects[i].sourceFormat))
            songFolders.insert (folders[i]);
    }

    // A separate loop, because a DAWproject file may come before the project that makes its folder
    // a song folder. Asked during the first loop, the answer would depend on the order of the
    // projects.
    std::vector<bool> follows (count);
    for (std::size_t i = 0; i < count; ++i)
        follows[i] = followsFolder (projects[i], songFolders);

    // Content evidence first; a project of a song folder without it learns its song from the
    // keys its folder holds after this pass.
    std::vector<std::optional<std::string>> keys (count);
    FolderKeys firstKeys;
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto& project = projects[i];
        // A group wins over everything else. A project that was compared but has no group stands
        // alone, even inside a song folder. A DAWproject file in that position gets no key yet, so
        // its folder can still decide.
        if (const auto group = groups.groupOf.find (project.id); group != groups.groupOf.end())
            keys[i] = songKey ('g', std::to_string (group->second));
        else if (groups.compared.contains (project.id) && project.sourceFormat != "dawproject")
            keys[i] = songKey ('p', project.path);
        if (keys[i] && follows[i])
            firstKeys[folders[i]].insert (*keys[i]);
    }

    for (std::size_t i = 0; i < count; ++i)
    {
        if (keys[i])
            continue;
        if (! follows[i])
        {
            keys[i] = songKey ('p', projects[i].path);
            continue;
        }
        // Exactly one key in the folder leaves no doubt which song is meant. If A was compared and
        // holds its own 'p' key, an uncompared B beside it joins A. If A and C hold two different
        // keys, B falls back to the folder's 'f' key and shares it with other such projects there.
        const auto* folderKeys = keysOf (firstKeys, folders[i]);
        if (folderKeys != nullptr && folderKeys->size() == 1)
            keys[i] = *folderKeys->begin();
        else
            keys[i] = songKey ('f', folders[i]);
    }

    // The map sorts by key text, which puts 'f' before 'g' before 'p'. Indexes are appended in
    // loop order, so the versions of each song are ascending.
    std::map<std::string, std::vector<std::size_t>> byKey;
    FolderKeys finalKeys;
    for (std::size_t i = 0; i < count; ++i)
    {
        byKey[*keys[i]].push_back (i);
        if (follows[i])
            finalKeys[folders[i]].insert (*keys[i]);
    }

    std::vector<DnaSong> songs;
    songs.reserve (byKey.size());
    for (auto& [key, versions] : byKey)
    {
        auto& song = songs.emplace_back();
        std::vector<tonvik::SongVersionFacts> facts;
        facts.reserve (versions.size());
        for (const auto index : versions)
            facts.push_back ({ projects[index].noteCount, projects[index].trackCount, projects[index].sourceModified });
        // pickSongVersion answers with a position in `facts`, which runs parallel to `versions`,
        // and the lookup turns it into a project index. It has to happen before `versions` is
        // moved away.
        song.representative = versions[tonvik::pickSongVersion (facts)];
        song.versions = std::move (versions);

        const auto& standing = projects[song.representative];
        const auto& folder = folders[song.representative];
        const auto folderName = std::string (tonvik::fileNameOf (folder));
        song.foreignWord = tonvik::foreignNameWord (folderName);
        if (song.foreignWord.empty())
            song.foreignWord = tonvik::foreignNameWord (fileStem (standing));

        // The folder gives its name only when all its following projects ended up in one song.
        // With two songs in one folder both would otherwise carry the same name.
        const auto* keysInFolder = keysOf (finalKeys, folder);
        if (makesFolderPerProject (standing.sourceFormat) && keysInFolder != nullptr && keysInFolder->size() == 1)
            song.name = folderName;
        else
            song.name = fileStem (standing);
    }
    return songs;
}
