#pragma once

#include "Core/PluginIds/ExportPluginState.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tonvik
{
/** Appends one "vst2" state for a "PluginDevice" whose descriptor is `descriptor` (its
    "VstPluginInfo"): the stored program chunk as an "FBCh" bank file, or the stored parameter
    programs as an "FxBk" bank, under `trackKey` and `index` (the device's slot). Refused states
    carry a reason and, except a bank of unknown byte order, no bytes. Accepted bytes grow
    `total`, the size budget of the set; a state is refused once its settings would pass it. */
void addAbletonVst2Plugin (const XmlNode& device, const XmlNode& descriptor, const std::string& trackKey, std::int32_t index,
                           std::uint64_t& total, std::vector<ExportPluginState>& out);
} // namespace tonvik

namespace tonvik::ableton
{
/** Most programs a parameter bank holds here. */
inline constexpr std::uint32_t maxVstBankPrograms = 4096;

/** Writes a version-2 parameter bank ("CcnK"/"FxBk", numbers big-endian): a 156-byte head and
    one "FxCk" record per program. `data` is Live's stored form, per program a 28-byte name and
    `parameters` words whose byte order the bank reverses; it must hold exactly
    programs * (28 + 4 * parameters) bytes, with 1 to maxVstBankPrograms programs and at most
    maxVstParameters parameters. On success `out` is replaced by the bank; else it is untouched. */
bool writeParameterBank (std::uint32_t uniqueId, std::uint32_t version, std::uint32_t programs, std::uint32_t parameters,
                         std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out);
} // namespace tonvik::ableton
