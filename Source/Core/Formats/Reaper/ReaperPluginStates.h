#pragma once

#include "Core/PluginIds/ExportPluginState.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tonvik
{
/** Longest base64 line of a plugin block that is decoded (it would give more than a whole
    state's worth of bytes). */
inline constexpr std::size_t maxReaperBase64LineChars = 44739244;

inline constexpr std::string_view reaperMasterReason = "REAPER master effects are not supported";
inline constexpr std::string_view reaperFormatReason = "REAPER plugin format is not supported";
inline constexpr std::string_view reaperClapIdReason = "REAPER CLAP identifier is invalid";
inline constexpr std::string_view reaperClapStateReason = "REAPER CLAP state is invalid";
inline constexpr std::string_view reaperVst2IdReason = "REAPER VST2 identifier is invalid";
inline constexpr std::string_view reaperVst2StateReason = "REAPER VST2 state is invalid";
inline constexpr std::string_view reaperVst3IdReason = "REAPER VST3 class identifier is invalid";
inline constexpr std::string_view reaperVst3StateReason = "REAPER VST3 state is invalid";
inline constexpr std::string_view reaperVst3WriteReason = "REAPER VST3 state cannot be written";
inline constexpr std::string_view reaperAuStateReason = "REAPER AU state is invalid";

/** The plugin settings of a REAPER project, one state per plugin block ("VST", "AU", "CLAP",
    "JS") of every track's effect chain and of the master chain, in file order: VST2 states
    as parameter programs or bank chunks, VST3 states as presets, Audio Unit presets as their
    property-list text and CLAP states in the program's own preset form. Master and JS blocks
    are listed with their reason. Bytes that do not read as a project give an empty list.
    Pure; never throws. */
std::vector<ExportPluginState> readReaperPluginStates (const std::uint8_t* bytes, std::size_t length);

/** The same with the project's running state budget set to `budgetBytes` instead of
    maxPluginStatesTotalBytes; a project within the length limit cannot fill the whole budget,
    so tests of its edge use a smaller one. */
std::vector<ExportPluginState> readReaperPluginStates (const std::uint8_t* bytes, std::size_t length, std::uint64_t budgetBytes);
} // namespace tonvik
