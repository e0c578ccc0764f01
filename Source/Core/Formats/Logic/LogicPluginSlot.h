#pragma once

#include "Core/Formats/Logic/LogicBytes.h"
#include "Core/Formats/Logic/LogicDocument.h"

#include <cstdint>
#include <vector>

/*  A channel strip's plug-in slot. Both layouts keep a slot as the same bytes: switched off at
    112, the name at 120 (12 bytes), the Audio Unit codes at 132 (manufacturer), 136 (type) and
    140 (subtype), the preset's room at 152 and the preset at 172, the insert place at 6. */
namespace tonvik::logic
{
/** Appends the plug-in the slot's bytes name to `plugins`, numbered `slotNumber`; a slot that
    holds the strip's patch, smart controls or nothing adds none. The first plug-in of insert
    place 0 on an instrument strip is its instrument, unless `plugins` already holds one. */
void addPluginSlot (std::vector<PluginSlot>& plugins, const Bytes& slot, std::uint32_t slotNumber, bool onInstrumentStrip);

/** Whether the slot's bytes hold settings but zeros where a filled slot keeps its plug-in's
    codes (or, holding a patch, its data): wiped data, which would read as an empty slot. Only
    records whose kind is a slot's are judged; a slot whose kind was wiped too is still one. */
bool pluginSlotWiped (const Bytes& slot);
} // namespace tonvik::logic
