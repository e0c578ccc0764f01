#pragma once

#include <cstdint>

/** The bookkeeping behind clip pictures that light up as the playhead passes their bars and
    notes and fade afterwards: for any position in the played item it answers how long ago the
    playhead passed it. A plain value held by each view that shows motion. Times are seconds of
    the framework's high-resolution clock (BarMotion::now). */
struct BarMotion
{
    /** The clip or sample being played; 0 for none. */
    std::int64_t item = 0;
    /** The last playhead position, as a fraction of one pass through the item. */
    double position = 0.0;
    /** Length of one pass through the item in seconds. */
    double passSeconds = 0.0;
    /** Position at which the current pass began. */
    double passStart = 0.0;
    bool running = false;
    /** The playhead went back to the item's start at least once since it started. */
    bool wrapped = false;
    /** When the user last moved the playhead; -1 for never. */
    double jumpTime = -1.0;
    /** When the playhead stopped; -1 while it has not stopped. */
    double stopTime = -1.0;

    /** The playhead of `item` is at `position`. A new item, or a motion that was not running,
        begins a new run; a backward step of the same item is a wrap unless the user moved the
        playhead within the last 0.1 s. */
    void play (std::int64_t item, double position, double passSeconds, double now);

    /** The user moved the playhead: the pass restarts there. Only while running. */
    void jumpTo (double position, double now);

    /** The playhead stopped. Only while running. */
    void stop (double now);

    /** Seconds since the playhead passed `bar` (a fraction of the item), growing on after a
        stop; -1 when there is no item or the bar has not been passed in this run. */
    double age (double bar, double now) const;

    /** False only within 1.5 s after a stop, while passed bars still fade. */
    bool settled (double now) const;

    /** The clock the times are read from, in seconds. */
    static double now();
};
