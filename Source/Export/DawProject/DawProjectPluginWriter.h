#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Export/DawProject/DawProjectArchive.h"
#include "Export/DawProject/DawProjectWriter.h"

#include <juce_core/juce_core.h>

/** Appends "Devices" to a track's channel with one plugin element per plan plugin state of
    that track, in slot order, and adds each state's settings to the archive as a file under
    "plugins/". A state that cannot be written is counted and listed; nothing here fails. */
void writeDawProjectPlugins (juce::XmlElement& channel, const tonvikExport::Track& track, const tonvikExport::Plan& plan,
                             DawProjectArchive& archive, DawProjectWriterIds& ids, DawProjectWriteResult& result);
