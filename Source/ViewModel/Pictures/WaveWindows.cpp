/*
 * Cuts a waveform's columns to the part of the file a clip plays and maps positions between the
 * whole file and that cut. Without a window, points, picture and positions pass through unchanged.
 */
#include "ViewModel/Pictures/WaveWindows.h"

#include <algorithm>
#include <cmath>

namespace WaveWindows
{
std::vector<WavePoint> picture (const std::vector<WavePoint>& points, const std::optional<WaveWindow>& window)
{
    if (! window.has_value() || points.empty())
        return points;

    // The small epsilons keep a window that lands exactly on a column boundary from
    // gaining or losing a column through rounding.
    const auto n = (std::ptrdiff_t) points.size();
    // With 10 points and a window of 0.25 to 0.5, first is 2 and last is 5, so columns 2, 3 and 4
    // stay. Capping first at n - 1 leaves room for the one column that last guarantees.
    const auto first = std::clamp ((std::ptrdiff_t) std::floor (window->start * (double) n + 1.0e-9), (std::ptrdiff_t) 0, n - 1);
    const auto last = std::clamp ((std::ptrdiff_t) std::ceil ((double) n * window->end - 1.0e-9), first + 1, n);
    return { points.begin() + first, points.begin() + last };
}

SharedWavePicture picture (const SharedWavePicture& whole, const std::optional<WaveWindow>& window)
{
    if (! window.has_value() || whole == nullptr)
        return whole;

    auto cut = std::make_shared<WavePicture>();
    cut->points = picture (whole->points, window);
    for (const auto& p : cut->points)
        cut->peak = std::max ({ cut->peak, std::abs (p.min), std::abs (p.max) });
    cut->seconds = (window->end - window->start) * whole->seconds;
    return cut;
}

std::optional<double> inPicture (double x, const std::optional<WaveWindow>& window)
{
    if (! window.has_value())
        return x;
    if (x < window->start || x > window->end)
        return std::nullopt;
    // The divisor relies on end being greater than start. In a window of 0.25 to 0.5, file
    // position 0.375 lies at 0.5.
    return (x - window->start) / (window->end - window->start);
}

double inFile (double x, const std::optional<WaveWindow>& window)
{
    if (! window.has_value())
        return x;
    return window->start + x * (window->end - window->start);
}
} // namespace WaveWindows
