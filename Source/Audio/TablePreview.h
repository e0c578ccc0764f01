#pragma once

#include "ViewModel/PreviewPictureProbe.h"

#include <juce_core/juce_core.h>

#include <set>

/** The arrangement preview played from a row of the project table, keyed by the row's uid so
    that pressing the same row again stops it. It owns the maker of the rows' preview
    pictures and knows which projects have an arrangement that can be previewed. */
class TablePreview
{
public:
    TablePreview() = default;

    /** The uid of the row whose preview runs or is being prepared; empty when idle. */
    const juce::String& key() const noexcept { return runningKey; }

    /** Stops the preview and forgets its key. */
    void stop();

    /** Raised by every stop, so that a preparation that finishes after the key changed is
        recognised as stale. */
    int generation() const noexcept { return requestGeneration; }

    PreviewPictureProbe& pictures() noexcept { return pictureProbe; }
    const PreviewPictureProbe& pictures() const noexcept { return pictureProbe; }

    /** Uids of the projects with at least one arrangement clip that plays without a missing
        sample; set by whoever loads the project list. */
    std::set<juce::String> previewableUids;

private:
    juce::String runningKey;
    int requestGeneration = 0;
    PreviewPictureProbe pictureProbe;

    JUCE_DECLARE_NON_COPYABLE (TablePreview)
};
