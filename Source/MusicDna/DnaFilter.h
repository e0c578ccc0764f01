#pragma once

#include "Core/MusicDna/DnaPeriods.h"
#include "MusicDna/Reading/DnaProjectRead.h"
#include "MusicDna/DnaSongs.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/** The user's Music DNA filter; an empty set does not restrict. */
struct DnaFilter
{
    /** DAW texts as songDaw gives them. */
    std::set<std::string> daws {};

    /** Full folder paths; a song passes when its standing version lies inside one. */
    std::set<std::string> folders {};

    bool favoritesOnly = false;

    /** The first and the last year kept, both included. */
    std::optional<std::int32_t> fromYear {};
    std::optional<std::int32_t> toYear {};

    bool operator== (const DnaFilter&) const = default;
};

/** The songs a filter keeps. */
struct DnaFiltered
{
    /** Copies of the passing songs, in input order. */
    std::vector<DnaSong> songs;

    /** Songs without a reliable year that passed every other test but fell to a year bound. */
    std::uint64_t undatedLeftOut = 0;
};

/** What the filter bar offers, each choice with its number of songs. */
struct DnaFilterChoices
{
    /** Ascending by bytes. */
    std::vector<std::pair<std::string, std::uint64_t>> daws;

    /** The import folders that hold any of the library's projects, in the import folder
        list's order, and the songs whose standing version lies inside each. */
    std::vector<std::string> folders;
    std::vector<std::pair<std::string, std::uint64_t>> folderSongs;

    /** Dated songs per year, ascending. */
    std::vector<std::pair<std::int32_t, std::uint64_t>> years;

    /** The periods of the dated songs' years. */
    std::vector<tonvik::DnaPeriod> periods;

    bool operator== (const DnaFilterChoices&) const = default;
};

/** The DAW a song counts under: its standing version's format, except that a DAWproject file
    counts under the DAW of the newest version of another format (the earliest on equal times);
    "dawproject" when every version is one. */
std::string songDaw (const DnaSong& song, const std::vector<DnaProject>& projects);

/** Whether a stored path lies inside the folder at any depth: it starts with the folder's
    bytes followed by "/" or "\". A path equal to the folder does not. */
bool liesInside (std::string_view path, std::string_view folder);

/** The songs that pass the DAW, folder, favourites and year tests, in that order. A year is
    computed only under a year bound; then a song without a reliable year is left out and
    counted. */
DnaFiltered filterDnaSongs (const std::vector<DnaSong>& songs, const std::vector<DnaProject>& projects,
                            std::optional<std::int64_t> firstImport, const DnaFilter& filter);

/** As filterDnaSongs, giving the indexes of the passing songs instead of copies. */
std::vector<std::size_t> passingDnaSongs (const std::vector<DnaSong>& songs, const std::vector<DnaProject>& projects,
                                          std::optional<std::int64_t> firstImport, const DnaFilter& filter,
                                          std::uint64_t* undatedLeftOut = nullptr);

/** The choices over all songs; `importFolderPaths` as readImportFolderPaths gives them. */
DnaFilterChoices dnaFilterChoices (const std::vector<DnaSong>& songs, const std::vector<DnaProject>& projects,
                                   std::optional<std::int64_t> firstImport, const std::vector<std::string>& importFolderPaths);
