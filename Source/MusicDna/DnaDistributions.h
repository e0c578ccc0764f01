#pragma once

#include "Core/MusicDna/DnaPeriods.h"
#include "MusicDna/Reading/DnaProjectRead.h"
#include "MusicDna/Reading/DnaSampleRead.h"
#include "MusicDna/DnaSongYear.h"
#include "MusicDna/DnaSongs.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

/** A counted text. */
struct DnaCount
{
    std::string label;
    std::uint64_t count = 0;

    bool operator== (const DnaCount&) const = default;
};

/** How the songs spread over categories. Every count counts songs, each once, except the
    months, which count the file dates of all versions. */
struct DnaDistributions
{
    /** Songs per time signature text of the standing version, most first. */
    std::vector<DnaCount> timeSignatures;
    std::uint64_t noTimeSignature = 0;
    std::uint64_t changingTimeSignature = 0;

    /** The ten sample files used by the most songs, by file name. */
    std::vector<DnaCount> sounds;

    /** Sample references of the standing versions that are not full paths. */
    std::uint64_t samplesWithoutFullPath = 0;

    /** Songs per DAW among the songs of each period, in period order, and over all songs. */
    std::vector<std::vector<DnaCount>> dawsPerPeriod;
    std::vector<DnaCount> daws;

    /** Songs with at most 1, 2 to 3, 4 to 9 and 10 or more versions. */
    std::array<std::uint64_t, 4> versionBuckets {};

    /** Version file dates per local calendar month, January first; only when monthsKnown. */
    std::array<std::uint64_t, 12> months {};
    bool monthsKnown = false;

    /** File dates above 0 of all versions. */
    std::uint64_t versionDates = 0;

    /** More than half of those dates lie within less than 7 days: they look copied. */
    bool datesBunched = false;

    bool operator== (const DnaDistributions&) const = default;
};

/** The fewest version dates the months are counted from. */
inline constexpr std::uint64_t dnaMinMonthDates = 20;

/** The widest spread of dates, in milliseconds, that counts as one bunch: under 7 days. */
inline constexpr std::int64_t dnaBunchWindowMs = 604'799'999;

/** The most sample files listed. */
inline constexpr std::size_t dnaMaxSounds = 10;

/** The distributions of the filtered songs; `songYears` holds each song's year, in song order. */
DnaDistributions dnaDistributions (const std::vector<DnaProject>& projects, const std::vector<DnaSong>& songs,
                                   const std::vector<DnaSongYear>& songYears, const std::vector<tonvik::DnaPeriod>& periods,
                                   const DnaSamplesByProject& samples);

/** The counts, larger first; equal counts keep the map's ascending byte order. */
std::vector<DnaCount> sorted (const std::map<std::string, std::uint64_t>& counts);

/** Fills `sounds` and `samplesWithoutFullPath` from the standing versions' samples. */
void addSounds (const std::vector<DnaProject>& projects, const std::vector<DnaSong>& songs, const DnaSamplesByProject& samples,
                DnaDistributions& distributions);
