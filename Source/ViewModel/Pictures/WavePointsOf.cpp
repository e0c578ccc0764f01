/*
 * Joins a probe's envelope and band shares by index into one column per envelope entry, in the
 * same order.
 */
#include "ViewModel/Pictures/WavePointsOf.h"

std::vector<WavePoint> wavePointsOf (const tonvik::WaveformProbe::Result& result)
{
    std::vector<WavePoint> points;
    points.reserve (result.envelope.size());
    for (std::size_t i = 0; i < result.envelope.size(); ++i)
    {
        WavePoint point;
        point.min = result.envelope[i].min;
        point.max = result.envelope[i].max;
        // The band list may be shorter than the envelope; columns past its end keep shares of 0.
        if (i < result.bands.size())
        {
            point.low = result.bands[i].low;
            point.mid = result.bands[i].mid;
            point.high = result.bands[i].high;
        }
        points.push_back (point);
    }
    return points;
}
