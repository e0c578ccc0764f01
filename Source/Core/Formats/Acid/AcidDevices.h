#pragma once

#include "Core/Formats/Acid/AcidDocument.h"
#include "Core/Music/ProjectDevice.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tonvik::acid
{
/** Appends the effect plugins of the track's effect chains; names that do not decode add to
    `unreadable` and still take a slot. */
void trackDevices (const AcidDocument& document, std::size_t track, const std::string& trackId, std::vector<ProjectDevice>& devices,
                   std::int64_t& unreadable);

/** Appends the soft-synth instruments of the project's type-5 bus records. */
void instrumentDevices (const AcidDocument& document, std::vector<ProjectDevice>& devices);
} // namespace tonvik::acid
