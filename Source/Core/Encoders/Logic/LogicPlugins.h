#pragma once

#include "Core/Formats/Logic/LogicBlockFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/*  A plug-in on a channel strip is a slot block ("UCuA") right behind the strip, its head's
    owner naming the strip and its head byte 18 the slot number: 2 holds the instrument, 2 to 7
    the effects (3 to 7 on an instrument track). Slots are made from donor blocks.

    Slot payload made from a donor payload:
      0..111    the donor's; byte 6 is the slot number minus 2 on an effect slot
      112       1 when the plug-in is switched off
      120       the name, at most 11 bytes, zero-filled to 12
      132, 136, 140   u32 Audio Unit manufacturer, type and subtype codes
      152       u32 A: the preset's length rounded down to a multiple of 4, plus 4
      156..171  the donor's
      172       the preset text, then zero bytes up to 172 + A
      172 + A   the slot id: DA B0 (instrument) or DA B1 (effect), ten zero bytes, and a u32
                counting the slots of one call from 1, most significant byte first */
namespace tonvik
{
struct LogicInstrumentPlugin
{
    /** 1-based instrument track number. */
    std::int32_t track = 0;
    std::string name;

    /** The Audio Unit preset as property list XML text. */
    std::string plist;

    /** The key of a built-in Logic instrument, empty for an Audio Unit. */
    std::string stock;

    bool enabled = true;

    bool operator== (const LogicInstrumentPlugin&) const = default;
};

struct LogicEffectPlugin
{
    /** The effect sits on an instrument track, else on an audio track. */
    bool instrumentTrack = false;

    /** 1-based number among the instrument or the audio tracks. */
    std::int32_t track = 0;
    std::string name;
    std::string plist;
    bool enabled = true;

    bool operator== (const LogicEffectPlugin&) const = default;
};

/** Builds an Audio Unit slot payload from a donor payload; false with `error` set and `slot`
    empty when the donor is shorter than 188 bytes, the name is empty or the preset lacks its
    codes. */
bool buildLogicAuSlot (const std::vector<std::uint8_t>& donorPayload, std::string_view name, std::string_view plist,
                       std::vector<std::uint8_t>& slot, std::string& error);

/** Places one instrument slot behind the strip of each named instrument track. A built-in
    instrument's stored payload is placed only where it is known to be the real one; otherwise
    the slot is built as an Audio Unit from the name and preset. One text per plug-in not placed
    is appended to `errors`. */
void addLogicInstrumentPlugins (LogicFile& file, const LogicFile& donors, const std::vector<LogicInstrumentPlugin>& plugins,
                                std::vector<std::string>& errors);

/** Places Audio Unit effects behind the existing slots of their tracks' strips, in input order
    per strip. One text per effect not placed is appended to `errors`. */
void addLogicEffectPlugins (LogicFile& file, const LogicFile& donors, const std::vector<LogicEffectPlugin>& effects,
                            std::vector<std::string>& errors);
} // namespace tonvik

namespace tonvik::logic
{
/** The first donor slot of at least 188 payload bytes with payload byte 151 = 8 (instrument) or
    with byte 151 = 0 and byte 118 = 2 (effect). */
std::optional<std::size_t> instrumentDonor (const LogicFile& donors);
std::optional<std::size_t> effectDonor (const LogicFile& donors);

/** The slot id's 16 bytes. */
LogicId slotId (bool effect, std::uint32_t count);

/** A slot block: the donor's head with the strip's head bytes 12 to 15, and the payload with its
    last 16 bytes replaced by the slot id. */
LogicBlock slotBlock (const LogicBlock& donor, const LogicBlock& strip, std::vector<std::uint8_t> payload, const LogicId& id);
} // namespace tonvik::logic
