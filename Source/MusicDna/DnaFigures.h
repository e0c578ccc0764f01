#pragma once

#include "Core/MusicDna/DnaPeriods.h"
#include "Core/MusicDna/DnaSpread.h"
#include "Core/MusicDna/DnaTrends.h"
#include "MusicDna/DnaDevicesModel.h"
#include "MusicDna/DnaDistributions.h"
#include "MusicDna/DnaFilter.h"
#include "MusicDna/Reading/DnaSampleRead.h"
#include "MusicDna/DnaSongYear.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/** One dated song's value on a card's chart. */
struct DnaDot
{
    std::int32_t year = 0;
    double value = 0;

    /** The year was taken from plausible file dates rather than set or stored in the file. */
    bool plausible = false;

    bool operator== (const DnaDot&) const = default;
};

/** The figures behind one card. */
struct DnaCardFigures
{
    /** Songs whose standing version has a value for the card. */
    std::uint64_t count = 0;

    /** The median of the values, or for a share the fraction of values equal to 1; 0 without
        values. */
    double figure = 0;

    tonvik::DnaTrend trend;

    /** The values of the songs of each period, in period order (the metric's byPeriod). */
    std::vector<std::vector<double>> periodValues;

    /** One per song with a value and a reliable year. */
    std::vector<DnaDot> dots;

    /** Of all values, for value cards with four values or more. */
    std::optional<tonvik::DnaSpread> spread;

    bool operator== (const DnaCardFigures&) const = default;
};

/** One counted song, as later work (the extras, the description request) sees it. */
struct DnaSongRef
{
    /** The library id of the version that stands for the song. */
    std::int64_t projectId = 0;

    /** The song's folder name or file name (UTF-8). */
    std::string name;

    /** That version's time signature ("4/4"); empty when it is unknown or changes. */
    std::string timeSignature;

    /** The name holds a word that marks the song as not the user's own. */
    bool looksForeign = false;

    /** The song is named after its folder, and that folder is one of the imported folders. */
    bool inImportFolder = false;

    /** That version's file modification time as stored (milliseconds). */
    std::int64_t modified = 0;

    bool operator== (const DnaSongRef&) const = default;
};

/** One song of the years list. */
struct DnaSongYearRow
{
    /** The song's name (UTF-8). */
    std::string name;

    /** The name of the folder that holds the standing version's file. */
    std::string folder;

    /** The standing version's DAW format key. */
    std::string daw;

    /** The uid of every version, in the song's version order. */
    std::vector<std::string> versionUids;

    DnaSongYear year;

    /** The local year of the standing version's file time; 0 when that time is not above 0. */
    std::int32_t fileYear = 0;

    bool operator== (const DnaSongYearRow&) const = default;
};

struct DnaLibrary;

/** The figures of one Music DNA filter, computed once and then only read. Every figure counts
    each song once with the values of its standing version; only the version figures look at
    all versions. */
struct DnaFigures
{
    /** Projects in the library, the excluded ones already left out. */
    std::uint64_t projectCount = 0;

    /** Songs that pass the filter. */
    std::uint64_t songCount = 0;

    /** Songs whose names mark them as not the user's own. */
    std::uint64_t foreignLookingSongs = 0;

    /** Projects the user took out of Music DNA. */
    std::uint64_t excludedProjects = 0;

    /** Songs of year kind 0 or 1, of kind 2, and of kind 3 (no reliable year). */
    std::uint64_t datedSongs = 0;
    std::uint64_t plausibleSongs = 0;
    std::uint64_t unsureSongs = 0;

    /** The periods the dated songs are compared in; empty when they are too few. */
    std::vector<tonvik::DnaPeriod> periods;

    /** Tempo in BPM, the share of minor keys, tracks with notes or audio, notes per beat. */
    DnaCardFigures tempo;
    DnaCardFigures minor;
    DnaCardFigures tracks;
    DnaCardFigures density;

    /** The standing versions' key texts with their songs, most songs first. */
    std::vector<std::pair<std::string, std::uint64_t>> commonKeys;

    /** One per song, by name. */
    std::vector<DnaSongYearRow> songYears;

    /** Songs with two versions or more, the median of their version counts and of the days
        from their first to their last version (0 without such songs). */
    std::uint64_t multiVersionSongs = 0;
    double medianVersions = 0;
    double medianVersionDays = 0;

    DnaDistributions distributions;

    /** The filter these figures were computed for. */
    DnaFilter filter;

    /** Songs without a reliable year that the filter's year bounds left out. */
    std::uint64_t undatedFilteredOut = 0;

    /** The library's choices, each year with its songs under this filter's other settings. */
    DnaFilterChoices choices;

    /** One per counted song, in the filtered order. */
    std::vector<DnaSongRef> songRefs;

    /** The instruments card, then the effects card. */
    std::vector<DnaDeviceBars> deviceBars;

    /** Songs whose format records no devices. */
    std::uint64_t songsWithoutDevices = 0;
};

/** Notes per beat are counted at this resolution of the used lengths. */
inline constexpr double dnaTicksPerBeat = 960.0;

/** The figures of the library's songs that pass the filter. Pure; the loader's entry. */
DnaFigures dnaFiguresFor (const DnaLibrary& library, const DnaFilter& filter);

/** Every member from projectCount to distributions of the given, already filtered songs,
    except excludedProjects. */
DnaFigures dnaFigures (const std::vector<DnaProject>& projects, const std::vector<DnaSong>& songs,
                       std::optional<std::int64_t> firstImport, const DnaSamplesByProject& samples);

/** 1 for a key text holding "minor", else 0 for one holding "major", else none. */
std::optional<double> minorOf (const DnaProject& project);

/** The notes per beat of the used length; none unless both are known and the length is above 0. */
std::optional<double> densityOf (const DnaProject& project);
