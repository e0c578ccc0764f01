#pragma once

#include "MusicDna/Reading/DnaProjectRead.h"
#include "MusicDna/DnaVersionGroups.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

/** One song: the versions of one piece of music among the library's projects. */
struct DnaSong
{
    /** Indexes into the library's projects, ascending. */
    std::vector<std::size_t> versions;

    /** The version that stands for the song wherever one project is needed; one of
        `versions`. */
    std::size_t representative = 0;

    /** The word of the song's names that marks it as not the user's own ("remake", "demo",
        ...); empty when there is none. */
    std::string foreignWord;

    /** The song folder's name, or the standing version's file name without extension. */
    std::string name;

    bool operator== (const DnaSong&) const = default;
};

/** The DAWs that keep one folder per song; exact comparison of the format key. */
bool makesFolderPerProject (std::string_view sourceFormat);

/** The folder of the project's file; for a Studio One version kept in "History", the song's
    folder above it. */
std::string songFolder (const DnaProject& project);

/** Whether the project joins the other projects of its song folder: always for a DAW with
    song folders, for a DAWproject file only inside such a DAW's song folder (`songFolders`). */
bool followsFolder (const DnaProject& project, const std::unordered_set<std::string>& songFolders);

/** The songs of the projects: version groups first, then song folders, else the single file.
    Ordered by their key texts: folder songs, then groups (their ids compared as text), then
    single projects. Each song's standing version is pickSongVersion's choice. */
std::vector<DnaSong> buildDnaSongs (const std::vector<DnaProject>& projects, const DnaVersionGroups& groups);
