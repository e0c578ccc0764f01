#pragma once

#include <cmath>

/** The fixed sizes of the arrangement view, shared by its source files. */
namespace ArrangementViewLayout
{
constexpr int laneHeight = 46;
constexpr int trackWidth = 180;
constexpr int rulerHeight = 30;
constexpr int sectionHeight = 16;
constexpr int scrollStripHeight = 24;
constexpr int detailOpenHeight = 42;
constexpr int detailHeaderHeight = 18;
constexpr int skippedLineHeight = 18;
/** The skipped list names this many clips, then how many more there are. */
constexpr int skippedListed = 5;
constexpr int scrollBarThickness = 10;
constexpr int boxInset = 4;
constexpr int boxHeight = 38;
constexpr int zoomControlHeight = 22;
/** The user's scroll holds the playhead's paging off this long. */
constexpr int followPauseMs = 4000;
/** Presses moved at least this far are drags. */
constexpr int dragDistance = 5;

/** Rounds half away from zero, as every position of the view does. */
inline long long roundAway (double value)
{
    return std::llround (value);
}
} // namespace ArrangementViewLayout
