#pragma once

#include "Audio/Arrangement/ArrangementPlayback.h"
#include "ViewModel/PreviewPictureProbe.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <set>

/** The arrangement preview played from a row of the project table, keyed by the row's uid so
    that pressing the same row again stops it. It owns its own arrangement playback, the maker
    of the rows' preview pictures and knows which projects have an arrangement that can be
    previewed. Message thread only. */
class TablePreview
{
public:
    using Request = ArrangementPlayback::Request;

    TablePreview (AudioSetup& audio, MidiSetup& midi);

    /** The uid of the row whose preview runs or is being prepared; empty when idle. */
    const juce::String& key() const noexcept { return runningKey; }

    /** Stops what plays and makes `key` the one being prepared; true when it differs from the
        key held before (the same key again just stops, leaving none). */
    bool prepare (const juce::String& key);

    /** Plays a prepared key from `startSeconds`, or from its first sound when none is given;
        false, and nothing done, for any key but the one held. */
    bool start (const juce::String& key, Request request, std::optional<double> startSeconds);

    /** The row's play button: stops the held preview; another key then plays from 0. */
    void toggle (const juce::String& key, Request request);

    /** Stops the preview and forgets its key. */
    void stop();

    /** What taking a running preview over hands back. */
    struct TakenOver
    {
        /** The key was held (playing or still being prepared). */
        bool taken = false;
        /** The play position when it was playing. */
        std::optional<double> playingAt;
    };

    /** Hands the preview of `key` over to whoever plays the project next: stops it and forgets
        the key. Nothing happens for any other key. */
    TakenOver takeRunning (const juce::String& key);

    /** Raised by every prepare, start-less stop, toggle and take-over, so that a preparation
        that finishes after the key changed is recognised as stale. */
    int generation() const noexcept { return requestGeneration; }

    ArrangementPlayback& playback() noexcept { return player; }
    const ArrangementPlayback& playback() const noexcept { return player; }

    PreviewPictureProbe& pictures() noexcept { return pictureProbe; }
    const PreviewPictureProbe& pictures() const noexcept { return pictureProbe; }

    /** Uids of the projects with at least one arrangement clip that plays without a missing
        sample; set by whoever loads the project list. */
    std::set<juce::String> previewableUids;

private:
    juce::String runningKey;
    ArrangementPlayback player;
    PreviewPictureProbe pictureProbe;
    int requestGeneration = 0;

    JUCE_DECLARE_NON_COPYABLE (TablePreview)
};
