/*
 * Ties a marker file to the lifetime of an object, so that a leftover marker reveals an unclean
 * end.
 */
#include "App/RunMarker.h"

// The check must come before create(), which makes the file exist.
RunMarker::RunMarker (const juce::File& dataFolder)
    : marker (dataFolder.getChildFile ("running")), unclean (marker.existsAsFile())
{
    if (marker.create().failed())
    {
        juce::Logger::writeToLog ("Start | run marker not written | " + marker.getFullPathName());
        unclean = true;
    }
}

RunMarker::~RunMarker()
{
    marker.deleteFile();
}
