#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Export/DawProject/DawProjectArchive.h"
#include "Export/DawProject/DawProjectWriter.h"
#include "Export/Run/XmlText.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

/** Appends "Arrangement" to the project with its top "Lanes", the markers and the tempo and
    time-signature automation (pointing at the transport's two ids); returns the top lanes.
    The tempo points, tens of thousands for a long course of ramps, stay out of the tree: they
    are the late children of their automation element in `late`. */
juce::XmlElement& writeArrangementHead (juce::XmlElement& project, const tonvikExport::Plan& plan, const juce::String& tempoId,
                                        const juce::String& signatureId, DawProjectWriterIds& ids, DawProjectWriteResult& result,
                                        xmlText::LateChildren& late);

/** One lane per plan track, in plan order, with its note clips and then its audio clips; a
    group's lane stays empty. Embedded sample files join the archive, each file once; a
    referenced one inside `projectFolder`, the folder of the project file, is named relative to it. */
void writeTrackLanes (juce::XmlElement& topLanes, const tonvikExport::Plan& plan, const std::vector<juce::String>& trackIds,
                      const std::vector<bool>& isGroup, DawProjectSampleMode sampleMode, const juce::File& projectFolder,
                      DawProjectArchive& archive, DawProjectWriterIds& ids, DawProjectWriteResult& result);

/** What an audio file's facts say about a section that plays up to `contentEnd` seconds of it. */
enum class DawProjectSampleCheck
{
    usable,

    /** No channels, a sample rate that is not a positive 32-bit number, or no samples. */
    unreadable,

    /** A rate that is not a whole number, or a file shorter than the section needs. */
    unfit,
};

DawProjectSampleCheck checkDawProjectSample (int channels, double sampleRate, std::int64_t lengthInSamples, double contentEnd);
