#pragma once

#include "Core/PluginIds/ExportPluginState.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tonvik
{
/** The plugin settings of a Digital Performer document for an export: none for now, since
    where a document keeps its plugins' settings is not known. Pure. */
std::vector<ExportPluginState> readDigitalPerformerPluginStates (const std::uint8_t* bytes, std::size_t size);
} // namespace tonvik
