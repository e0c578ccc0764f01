#pragma once

#include "Core/PluginIds/ExportPluginState.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** One plugin of a REAPER effect chain as the project writer places it. */
struct ReaperPluginBlock
{
    /** The opening line without indentation or line end: "<VST ", "<AU " or "<CLAP " and the rest. */
    std::string header;

    /** The binary REAPER state that `body` carries as base64. */
    std::vector<std::uint8_t> reaperState;

    /** The lines after the header, each ending in a line feed; for CLAP wrapped in "<STATE" and ">". */
    std::string body;

    /** Why no block can be written; empty on success. */
    std::string reason;
};

/** The reasons buildReaperPluginBlock gives besides those of the state formats. */
inline constexpr std::string_view settingsEmptyReason = "Plugin settings are empty";
inline constexpr std::string_view notReaperInstrumentReason = "This instrument cannot be written to REAPER";
inline constexpr std::string_view notReaperFormatReason = "This plugin format cannot be written to REAPER yet";

/** Fills `block` for a VST2, VST3, Audio Unit or CLAP state, or for REAPER's own ReaSynth
    ("stock" format). True when `reason` stayed empty; on false only `reason` is to be used.
    Pure; never throws. */
bool buildReaperPluginBlock (const ExportPluginState& state, ReaperPluginBlock& block);

/** Standard base64 of each run of at most 96 bytes, one line (128 characters at most) with a
    line feed after it; no bytes give an empty text. */
std::string makeBase64Lines (std::span<const std::uint8_t> bytes);

namespace reaper
{
/** The text in REAPER's quotes: double quotes unless it holds one, else apostrophes unless it
    holds one, else backticks, with its own backticks turned into apostrophes. Line breaks
    become blanks in every case. */
std::string quote (std::string_view text);
} // namespace reaper
} // namespace tonvik
