/*
 * Returns an empty list for every input without touching the bytes.
 */
#include "Core/Formats/DigitalPerformer/DpPluginStates.h"

namespace tonvik
{
std::vector<ExportPluginState> readDigitalPerformerPluginStates (const std::uint8_t*, std::size_t)
{
    return {};
}
} // namespace tonvik
