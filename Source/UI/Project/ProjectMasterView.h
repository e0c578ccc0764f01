#pragma once

#include "ViewModel/Pictures/WavePoint.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

/** What the project page's master strip shows of the open project's mixdown. */
struct ProjectMasterView
{
    enum State : std::int32_t
    {
        /** The project was not looked up. */
        NotLookedUp = 0,
        /** The search for a master is running. */
        Looking = 1,
        /** A master file was found. */
        Found = 2,
        /** No master: the arrangement preview stands in. */
        Preview = 3,
        NoneFound = 4,
        /** The project folder is not readable. */
        FolderUnreadable = 5
    };

    State state = NotLookedUp;
    /** The line describing the master, such as "master: NAME, same name as the project". */
    juce::String label;
    /** The master file's waveform; may be empty. */
    std::vector<WavePoint> points;
    /** A remark shown when there are no points. */
    juce::String note;
};
