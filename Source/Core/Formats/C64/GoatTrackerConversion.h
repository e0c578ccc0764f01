#pragma once

#include "Core/Formats/C64/GoatTrackerSong.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <optional>
#include <vector>

namespace tonvik
{
struct GoatTrackerConversion
{
    /** The "Project" tree; absent when the first subtune plays no note. */
    std::optional<XmlNode> project;

    /** One per code, in the byte order of the codes; empty without a project. */
    std::vector<ImportFinding> findings;
};

namespace goattracker
{
/** Bounds the walk of an order list that loops without playing rows. */
constexpr std::uint64_t maxWalkSteps = 100000;
constexpr double beatsPerRow = 0.25;
} // namespace goattracker

/** Plays every subtune as the tracker steps through it, each voice following its order list
    until the longest voice has played once: one track per voice that plays, the first subtune
    as the arrangement and every further one as a scene. Four rows make a beat; the song
    states no tempo, time signature or bar count. Never fails. */
GoatTrackerConversion convertGoatTracker (const GoatTrackerDocument& document);
} // namespace tonvik
