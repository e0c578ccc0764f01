#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Core/Model/Project.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace tonvik
{
/** The largest source file whose plugin settings an export reads: the file is checked and read
    whole, in memory. */
inline constexpr std::uint64_t maxPluginSourceFileBytes = 4294967296;

/** True for the 19 source format keys whose projects can give plugin settings ("ableton",
    "bitwig", "dawproject", "logic", "luna", ...); exact and case-sensitive. */
bool isPluginExportSource (std::string_view formatKey);

/** Reads the plugin settings of the project's source again into `plan.pluginStates`, only while
    the source's SHA-256 equals the checksum stored when the project was read (for LUNA over the
    database and its "-wal"). True when the plan now holds the source's states, or when the
    format gives no plugin settings at all (nothing changes then); false, the states left as
    they were, when the source could not be used. Blocking; any thread but the message thread. */
bool loadExportPluginSources (const Project& project, tonvikExport::Plan& plan);

/** loadExportPluginSources; when that gives false, the notice "Source project changed or is
    unavailable; plugins were omitted" (translated) and the project's device count as the plan's
    omitted plugin devices. */
void prepareExportPluginSources (const Project& project, tonvikExport::Plan& plan);

/** Reads a regular file of at most maxPluginSourceFileBytes whole; false (bytes unspecified)
    for anything else or a short read. */
bool readPluginSourceFile (const juce::File& file, std::vector<std::uint8_t>& bytes);

/** Appends "Plugins not on a single track were omitted: COUNT" (translated) when states of
    the plan sit on no single track with that reason. */
void noteTracklessPlugins (tonvikExport::Plan& plan);
} // namespace tonvik
