#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Export/Run/ProjectWriteResult.h"

#include <juce_core/juce_core.h>

#include <cstdint>

/** How the sample files of audio clips reach a DAWproject. */
enum class DawProjectSampleMode : std::int32_t
{
    /** Each distinct file stored once in the archive under "audio/". */
    Embed = 0,

    /** The File element holds the absolute path on disk; nothing is copied. */
    Reference = 1,
};

using DawProjectWriteResult = ProjectWriteResult;

/** The one id counter of a project document: "id1", "id2", ... in the order elements are made;
    an id taken for an element removed later is not given again. */
struct DawProjectWriterIds
{
    std::int32_t next = 1;

    juce::String take();
};

/** Writes the plan as a DAWproject 1.0 archive (project.xml, metadata.xml, plugin states,
    embedded samples) at `file`, which must not exist yet: the archive is written beside it
    under a temporary name and moved into place, so a failure leaves no file behind. Items
    that cannot be written are listed in the result and the rest is written. Runs on the
    calling thread and touches nothing but the plan's files and the target folder. */
DawProjectWriteResult writeDawProject (const tonvikExport::Plan& plan, const juce::File& file, DawProjectSampleMode sampleMode);
