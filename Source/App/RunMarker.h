#pragma once

#include <juce_core/juce_core.h>

/** The file "running" in the data folder while the application runs. Found at start, it
    means the last run crashed or was killed.
*/
class RunMarker
{
public:
    /** Notes whether the marker is already there, then writes it (with any missing parent
        folders). A marker that cannot be written is logged, and the run is then treated like
        one after an unclean end. */
    explicit RunMarker (const juce::File& dataFolder);

    /** Removes the marker: the next start sees a clean end. */
    ~RunMarker();

    /** True when the last run did not end cleanly, or the marker could not be written. */
    bool lastRunUnclean() const noexcept { return unclean; }

    const juce::File& file() const noexcept { return marker; }

private:
    juce::File marker;
    bool unclean = false;

    JUCE_DECLARE_NON_COPYABLE (RunMarker)
};
