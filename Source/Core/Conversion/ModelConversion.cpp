/*
 * Builds the whole project model from the checked tree by running the conversion steps one after
 * another on the same project. Head and metadata come first, then tracks, scenes and clips, then
 * the steps that read what addClips collected, and last devices and markers. The findings text and
 * its `first` flag are shared by the steps that report.
 */
#include "Core/Conversion/ModelConversion.h"

#include "Core/Model/AnalysisSlots.h"
#include "Core/Conversion/ClipConversion.h"
#include "Core/Model/ContentNotCaptured.h"
#include "Core/DawTree/DawNodeLookup.h"
#include "Core/Conversion/DeviceConversion.h"
#include "Core/Conversion/MarkerConversion.h"
#include "Core/Model/ProjectHead.h"
#include "Core/DawTree/ReaderFindings.h"
#include "Core/Conversion/SceneConversion.h"
#include "Core/Conversion/TrackConversion.h"

namespace tonvik
{
Project toProjectModel (const DawNode& root, const DawNode* metadata, const SourceFacts& source)
{
    Project project;
    project.path = source.path;
    project.available = true;
    project.sourceFormat = source.format;
    project.sourceChecksum = source.checksum;
    project.sourceModified = source.modified;
    project.sourceSize = source.size;

    // A source without a stated format is treated as "dawproject" here, while project.sourceFormat
    // stays empty.
    tomodel::setProjectHead (project, root, source.format.empty() ? std::string ("dawproject") : source.format);
    tomodel::setMetadata (project, metadata);

    // Every step appends to one findings text; the order of the steps is the order of the text.
    std::string findings = "[";
    bool first = true;

    tomodel::addReaderFindings (root, findings, first);
    tomodel::addTracks (project, root, findings, first);
    tomodel::addScenes (project, root, findings, first);

    // Filled by addClips and read by the two calls after it, so those cannot move ahead of it. Its
    // element pointers lead into `root`.
    tomodel::OuterClips outer;
    tomodel::addClips (project, root, findings, first, outer);
    tomodel::addNotCaptured (project, root, outer.elements);
    tomodel::addAnalysis (project, root, outer.uses, findings, first, &outer.lists);

    tomodel::addDevices (project, root);

    // Only the first Arrangement is searched, and "beats" holds until an element below names its
    // own unit.
    if (const auto* arrangement = tomodel::firstChild (root, "Arrangement"))
        tomodel::addMarkers (project, *arrangement, "beats", findings, first);

    // Closes the list opened above, so no step may add a finding after this; without findings the
    // text is "[]".
    findings += ']';
    project.importFindings = std::move (findings);
    return project;
}
} // namespace tonvik
