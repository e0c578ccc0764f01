#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Export/DawProject/DawProjectArchive.h"
#include "Export/DawProject/DawProjectWriter.h"
#include "Export/Run/XmlText.h"

#include <juce_core/juce_core.h>

#include <memory>

/** The element tree of "project.xml": head, transport, stand-alone channels, one Track per plan
    track with grouping, routing, devices and levels, then the arrangement. Plugin state files
    and embedded samples are added to `archive` on the way, in that order; what cannot be
    written is listed in `result`. Ids run "id1", "id2", ... in the order elements are made.
    Elements written as text only are the late children of their parents in `late`. */
std::unique_ptr<juce::XmlElement> makeProject (const tonvikExport::Plan& plan, DawProjectSampleMode sampleMode,
                                               const juce::File& projectFolder, DawProjectArchive& archive, DawProjectWriteResult& result,
                                               xmlText::LateChildren& late);

/** A number as the project document writes it: the shortest digits without exponent, the
    empty text for a value that is not finite. */
juce::String dawProjectNumber (double value);
