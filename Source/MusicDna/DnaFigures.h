#pragma once

#include "Core/DnaPeriods.h"
#include "Core/DnaSpread.h"
#include "Core/DnaTrends.h"

#include <cstdint>
#include <optional>
#include <string>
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

/** The figures of one Music DNA filter, computed once and then only read. */
struct DnaFigures
{
    /** Songs of the filter without a reliable year. */
    std::uint64_t unsureSongs = 0;

    /** The periods the dated songs are compared in; empty when they are too few. */
    std::vector<tonvik::DnaPeriod> periods;

    /** One per counted song, in the filtered order. */
    std::vector<DnaSongRef> songRefs;
};
