#pragma once

#include "Core/Formats/Logic/LogicBlockFile.h"
#include "Core/Formats/Logic/LogicLevels.h"

#include <cstdint>
#include <optional>
#include <vector>

/*  Every instrument or audio track is an environment object tied to its channel strip by a link
    id. A strip without plug-in slots has 169 payload bytes (FF at 152, the link id at 153);
    growing it for slots replaces its bytes 132 to 151 by a 56-byte record, which makes it 205
    bytes with the link id at 189. The strip's fader byte is payload 85 (90 is unity), its pan
    byte 89 (64 is centre), its fine volume the u32 at 116: the fader position times 2^24. */
namespace tonvik
{
struct LogicTrackLevel
{
    /** An instrument track rather than an audio track. */
    bool instrument = false;

    /** 1-based number among the instrument or the audio tracks. */
    std::int32_t track = 0;

    /** Linear gain, 1 is unity. */
    std::optional<double> volume;

    /** 0 hard left, 0.5 centre, 1 hard right. */
    std::optional<double> pan;

    bool operator== (const LogicTrackLevel&) const = default;
};

/** Block indexes of the strips of the instrument (true) or audio (false) tracks, in track order:
    strips of the wanted kind whose last 16 bytes are the link of an object numbered above
    0x57FFFF, by object number, then block index. */
std::vector<std::uint64_t> logicTrackStrips (const LogicFile& file, bool instrument);

/** Grows a strip payload for plug-in slots; true when it has the 205-byte form afterwards, false
    (and unchanged) when it had neither form. */
bool growLogicStrip (std::vector<std::uint8_t>& payload, bool instrumentStrip, bool instrumentSlot);

/** Writes each level into its track's strip; levels naming no strip, or a strip shorter than 120
    bytes, are skipped. Every level whose volume was limited is appended to `clamped`. */
void setLogicTrackLevels (LogicFile& file, const std::vector<LogicTrackLevel>& levels, std::vector<const LogicTrackLevel*>& clamped);
} // namespace tonvik
