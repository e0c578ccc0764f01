#pragma once

#include "Core/Formats/EarlySequencers/KcsReader.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <optional>
#include <vector>

namespace tonvik
{
struct KcsConversion
{
    /** Absent when no track or sequence has a note; the findings are then empty too. */
    std::optional<XmlNode> project;
    /** One per code, in code order; the detail is the count in decimal. */
    std::vector<ImportFinding> findings;
};

/** The song as a DAWproject-shaped tree: tracks 1 to 48 with one clip each in the arrangement,
    every sequence a track of its own and a scene. Pure. */
KcsConversion convertKcs (const KcsDocument& document);
} // namespace tonvik
