#pragma once

#include "Core/Formats/EarlySequencers/Pro24Reader.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <optional>
#include <vector>

namespace tonvik
{
struct Pro24Conversion
{
    /** Absent when no pattern has a note; the findings are then empty too. */
    std::optional<XmlNode> project;
    /** One per code, in code order; the detail is the count in decimal. */
    std::vector<ImportFinding> findings;
};

/** The song as a DAWproject-shaped tree: each pattern with notes a clip on its track at the
    pattern's start, the song tempo when the master track holds no change. Pure. */
Pro24Conversion convertPro24 (const Pro24Document& document);
} // namespace tonvik
