#pragma once

#include "Core/Music/TempoMap.h"
#include "ViewModel/Pictures/MiniArrangementView.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>

/** Makes the arrangement pictures that stand in for a missing master in the project table,
    in the background: for one project it reads the project's stored view on a connection of
    its own, builds the page model's arrangement and keeps its small picture together with the
    project's tempo, so that positions in the picture and play times convert both ways.

    Jobs run one at a time on a pool of one thread. Pictures belong to a generation: `reload`
    starts a new one and forgets every picture and open job; jobs already queued or running
    still end, but what they make is dropped. `stop` ends the work for good: the running job
    stops within its project's query or between two clips. Message thread: submit, resultFor,
    hasOpen, reload, stop. */
class PreviewPictureProbe
{
public:
    struct Picture
    {
        /** Null when the project's view could not be read. */
        SharedMiniArrangement view;

        /** The stored base tempo when it reads as a tempo, else "120"; empty in an empty
            picture. */
        juce::String tempoText;

        /** Valid only when the project's tempo changes are stored by the current calculation
            and its base tempo reads as a tempo. */
        tonvik::TempoMap tempoMap { 0.0, {} };

        /** Seconds of play at that fraction of the picture's length (not clamped); NaN when the
            picture has no length or its tempo does not read. */
        double secondsAtFraction (double fraction) const;

        /** The fraction of the picture's length reached after that many seconds (not clamped,
            past the end above 1); nothing when the picture has no length or its tempo does
            not read. */
        std::optional<double> fractionAtSeconds (double seconds) const;
    };

    /** Owns its pool of one thread; the generation starts at 0. */
    PreviewPictureProbe();

    /** Stops (see stop) and waits for the running job to end. */
    ~PreviewPictureProbe();

    /** Drops the queued jobs and asks the running one to stop; returns at once. What it was
        making is not kept, and nothing is queued any more. */
    void stop();

    /** Queues the picture of a project; false after stop, when `generation` is not current
        or when the uid is already open or answered in it. */
    bool submit (int generation, const juce::String& uid, const juce::File& databaseFile, std::int64_t projectId);

    std::optional<Picture> resultFor (int generation, const juce::String& uid) const;

    /** Whether a job of the generation has not finished yet. */
    bool hasOpen (int generation) const;

    void reload (int generation);

    /** The picture of one project, made at once on the calling thread with its own
        connection; an unreadable project gives an empty picture and one log line. Nothing
        once `stopAsked` answers true (it is asked within the reading and between the steps
        after it): a reading cut short is not taken for an unreadable project. */
    static std::optional<Picture> makePicture (const juce::File& databaseFile, std::int64_t projectId,
                                               const std::function<bool()>& stopAsked = {});

private:
    using Key = std::pair<int, juce::String>;

    void finish (const Key& key, std::optional<Picture> picture);

    mutable juce::CriticalSection lock;
    std::set<Key> open;
    std::map<Key, Picture> results;
    int generation = 0;
    bool stopped = false;
    juce::ThreadPool pool;

    JUCE_DECLARE_NON_COPYABLE (PreviewPictureProbe)
};
