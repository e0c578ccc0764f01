#pragma once

#include "Core/MusicDna/CalcList.h"
#include "FilterStudio/FilterStudioModel.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik::test
{
/** A note clip of two bars of 4/4 at 120 bpm in C major, with every analysis value stored. */
inline TonvikStudioQueries::ClipRow studioRow (std::int64_t clipId, std::int64_t projectId = 1, std::string fingerprint = "")
{
    TonvikStudioQueries::ClipRow row;
    row.clipId = clipId;
    row.projectId = projectId;
    row.name = "Clip " + std::to_string (clipId);
    row.kind = "notes";
    row.application = "ableton";
    row.usedTicks = 2 * 3840;
    row.pitchLow = 48;
    row.pitchHigh = 60;
    row.key = "C major";
    if (! fingerprint.empty())
        row.fingerprint = std::move (fingerprint);
    row.keyFits = 1;
    row.noteCount = 4;
    row.timeSigNum = "4";
    row.timeSigDen = "4";
    row.tempo = "120";
    return row;
}

/** Every calculation at its current version, less the names given. */
inline TonvikStudioQueries::ProjectCalcs currentCalcsOf (std::int64_t projectId, const std::vector<std::string_view>& without = {})
{
    TonvikStudioQueries::ProjectCalcs calcs;
    calcs.projectId = projectId;
    for (const auto& calc : tonvik::calcsInCode())
        if (std::find (without.begin(), without.end(), calc.name) == without.end())
            calcs.calcs.push_back ({ calc.name, calc.version });
    return calcs;
}

/** A model of the rows whose projects record every calculation. */
inline FilterStudioModel studioModel (std::vector<TonvikStudioQueries::ClipRow> rows, bool grouped = true)
{
    std::vector<TonvikStudioQueries::ProjectCalcs> calcs;
    for (const auto& row : rows)
        if (std::none_of (calcs.begin(), calcs.end(), [&] (const auto& c) { return c.projectId == row.projectId; }))
            calcs.push_back (currentCalcsOf (row.projectId));
    FilterStudioModel model;
    model.setRows (std::move (rows), calcs, grouped);
    return model;
}
} // namespace tonvik::test
