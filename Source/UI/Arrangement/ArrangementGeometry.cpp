/*
 * Stateless arithmetic that turns zoom, width and visible range into scale, label text and ruler
 * spacing. The helper functions divide a label step, as the tick functions return it, into smaller
 * ticks.
 */
#include "UI/Arrangement/ArrangementGeometry.h"

#include "ViewModel/ShownNumber.h"

#include <cmath>

namespace ArrangementGeometry
{
double pixelsPerTick (long long totalTicks, int width, double zoom)
{
    return juce::jlimit (minimumZoom, maximumZoom, zoom) * (double) width / (double) totalTicks;
}

double zoomIn (double zoom)
{
    return juce::jlimit (minimumZoom, maximumZoom, zoom * 2.0);
}

double zoomOut (double zoom)
{
    return juce::jlimit (minimumZoom, maximumZoom, zoom * 0.5);
}

juce::String zoomLabel (double zoom)
{
    if (zoom == 1.0)
        return TRANS ("Fit");
    // Rounding comes before the choice of format, so 9.96 reads "10x" and not "10.0x".
    const double tenths = std::round (zoom * 10.0) / 10.0;
    if (tenths < 10.0)
        return ShownNumber::decimal (juce::String (tenths, 1)) + "x";
    // Ties go to the even number here (12.5 reads 12x), as the default rounding mode does.
    return juce::String ((long long) std::nearbyint (tenths)) + "x";
}

int barTickStep (int visibleBars, int width)
{
    int step = visibleBars <= 32 ? 4 : (visibleBars <= 64 ? 8 : 16);
    if (visibleBars <= 0 || width <= 0 || step > visibleBars / 2)
        return step;
    // For 100 bars on 200 px, step 16 gives 32 px and is doubled to 32, which gives 64 px.
    while ((double) step / visibleBars * width < 50.0)
    {
        step *= 2;
        if (step > visibleBars / 2)
            break;
    }
    return step;
}

int barHelperStep (int step)
{
    const int helper = step / 4;
    return helper < 2 ? 1 : helper;
}

int secondTickStep (double markPixels)
{
    // At 4 px per second, 10 s spans 40 px and 15 s spans 60, so 15 is returned.
    for (const int step : { 1, 5, 10, 15, 30, 60, 120 })
        if (step * markPixels >= 50.0)
            return step;
    return 300;
}

int secondHelperStep (int step)
{
    if (step >= 300)
        return 60;
    if (step >= 60)
        return step / 4;
    if (step == 30)
        return 5;
    // A step of 1 divides to 0 and is raised to 1.
    const int helper = step / 5;
    return helper < 2 ? 1 : helper;
}

int indentX (int depth)
{
    return 8 + 12 * depth;
}
} // namespace ArrangementGeometry
