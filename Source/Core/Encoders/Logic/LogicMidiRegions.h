#pragma once

#include "Core/Formats/Logic/LogicBlockFile.h"
#include "Core/Encoders/Logic/LogicEvents.h"

#include <cstdint>
#include <string>
#include <vector>

/*  A MIDI region is a family of blocks sharing one object number (its text, style, sequence,
    track and note sequence) plus a region event (LogicEventLayout.h) at the start of the
    arrangement sequence (the last "qSvE" block with object number 0x40000). The event names the
    target track's object, the target row's number (1-based, the output row not counted) and the
    region's object; the rest is the prototype's.

    Region sequence ("qeSM"): the name at raw offset 52 (u16 length, bytes, pad byte),
    the length at raw 120 and the position at raw 284 as the six-byte prototype name places them. */
namespace tonvik
{
struct LogicRegionSpec
{
    /** At most 48 bytes; empty keeps the prototype's name. */
    std::string name;

    /** 1-based number among the file's instrument tracks. */
    std::int32_t instrumentTrack = 0;

    /** Positions count from the region start. */
    std::vector<LogicNote> notes;

    /** Ticks from the project start. */
    std::uint32_t position = 0;

    /** Ticks; 0 takes the length from the notes, in whole bars of 3840 ticks. */
    std::uint32_t length = 0;

    bool operator== (const LogicRegionSpec&) const = default;
};

/** The region made from `specs[s]` gets object number 0x1200000 + s * 0x40000; past this many the
    number would run beyond 32 bits into the project's other objects. */
inline constexpr std::size_t logicMidiRegionLimit = 16312;

/** Clones one region family from the prototype file for each entry of `specs`. All or nothing: on failure `error`
    holds the reason and the file is unchanged. Notes the encoder refuses are dropped. */
bool fillLogicMidiRegions (LogicFile& file, const LogicFile& prototype, const std::vector<LogicRegionSpec>& specs, std::string& error);
} // namespace tonvik
