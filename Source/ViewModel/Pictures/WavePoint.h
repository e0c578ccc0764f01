#pragma once

/** One column of a waveform picture. */
struct WavePoint
{
    /** Lowest and highest sample value of the column, nominally -1 to 1. */
    float min = 0.0f, max = 0.0f;
    /** Shares of the column's energy below about 250 Hz, up to about 2000 Hz and above;
        they add up to 1 for a column that is not silent. */
    float low = 0.0f, mid = 0.0f, high = 0.0f;
};
