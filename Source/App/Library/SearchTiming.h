#pragma once

/** How long the last search of a field took and how much it found, for the search log line. */
struct SearchTiming
{
    int milliseconds = 0;
    int hits = 0;
};
