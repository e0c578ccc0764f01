#pragma once

#include <cstdint>
#include <memory>
#include <vector>

/** A small overview of an arrangement: its clip bars in one row per lane that has clips,
    scaled to the arrangement's length, with the section starts marked. Immutable once built
    and shared as a pointer to const, so a worker may build it for the message thread. */
struct MiniArrangementView
{
    struct Bar
    {
        /** 0-based picture row of the bar's lane. */
        std::int32_t row = 0;
        std::int64_t startTicks = 0;
        /** May be 0 or negative; such a bar is drawn 1 px wide. */
        std::int64_t lengthTicks = 0;
        /** Painted at half alpha (muted lane, disabled clip, missing sample). */
        bool dim = false;
    };

    /** Distinct lanes that carry at least one bar: the picture's rows. */
    std::int32_t laneCount = 0;
    /** Ticks the picture spans, 960 per beat. */
    std::int64_t lengthTicks = 0;
    /** In the arrangement's bar order. */
    std::vector<Bar> bars;
    /** Section starts above 0, in section order. */
    std::vector<std::int64_t> marks;
};

using SharedMiniArrangement = std::shared_ptr<const MiniArrangementView>;
