#pragma once

#include "Library/Database/TonvikDatabase.h"
#include "Plugins/ExportSounds/SoundSources.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace tonvik
{
/** Whether a project of this source format can give a track's sound: its plugin settings can be
    read back from the file, and it is neither a Logic nor a GarageBand project. */
bool isSoundSourceFormat (std::string_view format);

/** As above for an instrument of `pluginFormat`; Logic and GarageBand projects give Audio Unit
    sounds. */
bool isSoundSourceFormat (std::string_view format, std::string_view pluginFormat);

/** Whether Tonvik can host an instrument of this plugin format and play a track through it:
    VST3, CLAP and Audio Unit. */
bool isHostedInstrumentFormat (std::string_view pluginFormat);

/** Every track of an available project, not removed by the user, whose instrument is
    `instrument`: by plugin id, or by name and vendor for devices stored without one. Whole
    library for projectId 0, else that project. `projects` is cleared first; an instrument that
    is no VST3, CLAP or Audio Unit finds nothing. Returns an error text, empty on success; on an
    error the projects read so far stay. */
juce::String querySoundSources (TonvikDatabase& database, const ExportInstrumentChoice& instrument,
                                std::vector<SoundSourceProject>& projects, std::int64_t projectId);
} // namespace tonvik
