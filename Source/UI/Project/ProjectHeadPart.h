#pragma once

#include "ViewModel/Project/ProjectPageModel.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

/** One piece of the project head, in the order it is drawn. */
struct ProjectHeadPart
{
    enum class Kind : std::int32_t
    {
        /** A fact drawn as a chip. */
        Info = 0,
        /** A warning line with a yellow triangle. */
        Warning = 1,
        /** The link to the sample-folder settings. */
        SampleFoldersLink = 2,
        /** The project's folder, drawn by the page's top bar. */
        Folder = 3
    };

    Kind kind = Kind::Info;
    juce::String text;

    bool operator== (const ProjectHeadPart&) const = default;
};

/** The head's parts from its texts: tempo, time signature and DAW chips, the missing-samples
    warning with its sample-folders link, the missing-plugins warning and the folder, each
    only when its text is not empty. */
std::vector<ProjectHeadPart> projectHeadParts (const ProjectHeadView& head, bool sampleFoldersSet);

/** True when a part is a warning or a sample-folders link: the head then needs its second row. */
bool headHasWarningRow (const std::vector<ProjectHeadPart>& parts);
