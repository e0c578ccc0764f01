#pragma once

#include "Core/PluginIds/ExportPluginState.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tonvik
{
/** The settings of a VST3 plugin as a .vstpreset file holds them. */
struct VstPreset
{
    /** 32 hexadecimal characters, letter case as found. */
    std::string classId;

    /** The "Comp" chunk. */
    std::vector<std::uint8_t> component;

    /** The "Cont" chunk; empty whenever hasController is clear. */
    std::vector<std::uint8_t> controller;

    /** Whether the file has, or is to get, a "Cont" chunk (also an empty one). */
    bool hasController = true;

    bool operator== (const VstPreset&) const = default;
};

/** The smallest .vstpreset: a head, an empty component and a one-entry chunk list. */
inline constexpr std::size_t minVstPresetBytes = 76;

/** Reads a whole .vstpreset file. Accepts one to three chunks, "Comp", "Cont" and "Info" in
    that order and without gaps; the "Info" data is dropped. `preset` is filled only on
    success. Pure; never throws. */
bool readVstPreset (const std::uint8_t* bytes, std::size_t size, VstPreset& preset);

/** Writes the preset as a .vstpreset with "Comp" and, when hasController is set, "Cont" (never
    "Info"). False, with `out` untouched, for a class id that is not 32 hexadecimal characters
    or a controller without hasController; on success `out` holds exactly the file. */
bool writeVstPreset (const VstPreset& preset, std::vector<std::uint8_t>& out);

/** The empty preset of a VST3 instrument chosen for the export without settings: true only for
    a chosen "vst3" "instrument" state with no state bytes and a pluginId of "vst3:" and 32
    hexadecimal characters; `preset` then names that class (case kept) with empty chunks and
    hasController set. */
bool chosenInstrumentPreset (const ExportPluginState& state, VstPreset& preset);

/** Appends one 20-byte chunk-list entry: the four id characters, then offset and size as
    64-bit little-endian numbers. */
void appendEntry (std::vector<std::uint8_t>& out, const char (&id)[5], std::uint64_t offset, std::uint64_t size);
} // namespace tonvik
