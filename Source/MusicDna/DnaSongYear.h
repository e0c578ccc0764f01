#pragma once

#include "MusicDna/Reading/DnaProjectRead.h"
#include "MusicDna/DnaSongs.h"

#include <cstdint>
#include <optional>
#include <vector>

/** A song's calendar year and where it comes from. */
struct DnaSongYear
{
    std::int32_t year = 0;

    /** 0 set by hand, 1 the date stored in the project file, 2 a plausible file date, 3 a file
        date that is no reliable year. Kinds 0 to 2 count as dated; year filters and counts
        leave kind 3 out. */
    std::int32_t kind = 3;

    bool operator== (const DnaSongYear&) const = default;
};

/** The year of a song: the first year set by hand from 1950 to next year (the standing version
    first, then every version), else the year of the date in the standing version's file,
    else the year of its file time, plausible only for a song of two versions or more saved in
    a year before the first import; year 0 of kind 3 without a file time. By the local
    calendar and dnaclock's "now". */
DnaSongYear dnaSongYear (const DnaSong& song, const std::vector<DnaProject>& projects, std::optional<std::int64_t> firstImport);
