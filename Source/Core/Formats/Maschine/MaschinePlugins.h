#pragma once

#include "Core/Formats/Maschine/MaschineDocument.h"
#include "Core/Formats/Maschine/MaschineSounds.h"

#include <vector>

namespace tonvik::maschine
{
/** The hosted plugins inside each sound's span, by sound, then VST3, VST2 and Audio Units,
    then position. Never throws on bad data. */
std::vector<MaschinePlugin> readPlugins (Bytes bytes, const SoundRead& soundRead);
} // namespace tonvik::maschine
