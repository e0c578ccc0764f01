#pragma once

#include "Core/Formats/EarlySequencers/WrkReader.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <optional>
#include <vector>

namespace tonvik
{
struct WrkConversion
{
    /** Always present after a conversion. */
    std::optional<XmlNode> project;
    /** One per code, in code order; the detail is the count in decimal. */
    std::vector<ImportFinding> findings;
};

/** The song as a DAWproject-shaped tree: note streams, segments and linked copies as clips
    on their tracks, names, mutes, channels, transposition and velocity offsets, the first tempo
    and meter. What cannot be carried over is counted. Pure; never fails. */
WrkConversion convertWrk (const WrkDocument& document);
} // namespace tonvik
