#pragma once

// Library projects for the Plugins tab's controller tests.
#include "Core/MusicDna/CalcList.h"
#include "Core/Model/Project.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace tonvik::test
{
/** A stored Live set of two tracks, "Lead" ("t1") and "Pad" ("t2"), with the devices given; its
    file is written as a stand-in. */
inline Project liveSetOf (const juce::File& file, std::vector<ProjectDevice> devices)
{
    file.replaceWithText ("x");
    Project project;
    project.path = file.getFullPathName().toStdString();
    project.sourceFormat = "ableton";
    project.sourceChecksum = juce::String::toHexString (file.hashCode64()).paddedLeft ('a', 64).toStdString();
    project.sourceModified = 1700000000000;
    project.sourceSize = 1;
    for (const char* id : { "t1", "t2" })
    {
        Track track;
        track.dawId = id;
        track.name = std::string (id) == "t1" ? "Lead" : "Pad";
        project.tracks.push_back (track);
    }
    project.devices = std::move (devices);
    project.calcs = calcsInCode();
    return project;
}
} // namespace tonvik::test
