/*
 * Draws one frame of a looping animation purely from the elapsed seconds the caller passes in.
 * Nothing is remembered between calls, so the picture moves only if the owner keeps repainting
 * with a growing time. alphaAt gates the frame, and its result scales every colour in paint, which
 * lets the whole panel fade in as one.
 */
#include "UI/LoadingRoll.h"

#include "UI/Theme/Palette.h"

namespace LoadingRoll
{
namespace
{
constexpr int panelWidth = 300;
constexpr int panelHeight = 96;
constexpr double cycleSeconds = 3.2;
constexpr double glowSeconds = 0.4;
constexpr int sweepPixels = 298; // the playhead is 2 px wide and ends at the panel's edge

// The roll has its own darker greys; only the accents come from the palette.
const juce::Colour panelColour (0xff161616);
const juce::Colour rowLineColour (0xff242424);
const juce::Colour barLineColour (0xff3a3a3a);
const juce::Colour noteSettled (0xffb86a20);

struct Note
{
    int x, y, width;
};
// Offsets from the panel's top-left corner. Each y is a multiple of 12, the spacing of the row
// lines, so a 10 px high note starts on a line and ends before the next.
const Note notes[] = { { 6, 72, 34 },   { 46, 60, 22 },  { 80, 48, 50 },  { 112, 24, 30 },
                       { 154, 36, 36 }, { 196, 60, 24 }, { 228, 12, 56 }, { 240, 72, 44 } };
} // namespace

float alphaAt (double seconds)
{
    return (float) juce::jlimit (0.0, 1.0, (seconds - 0.4) * 4.0);
}

bool paint (juce::Graphics& g, juce::Rectangle<int> area, double seconds)
{
    const float alpha = alphaAt (seconds);
    if (alpha <= 0.0f)
        return false;

    // Restores the caller's clip region on every return below, since two clips are added here.
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (area);

    const auto centre = area.getCentre();
    const juce::Rectangle<int> panel (centre.x - panelWidth / 2, centre.y - panelHeight / 2, panelWidth, panelHeight);
    g.setColour (panelColour.withMultipliedAlpha (alpha));
    g.fillRoundedRectangle (panel.toFloat(), 4.0f);
    g.reduceClipRegion (panel);

    g.setColour (rowLineColour.withMultipliedAlpha (alpha));
    for (int row = -3; row <= 3; ++row)
        g.fillRect (panel.getX(), centre.y + row * 12, panelWidth, 1);

    g.setColour (barLineColour.withMultipliedAlpha (alpha));
    for (const int x : { panel.getX(), centre.x - 75, centre.x, centre.x + 75 })
        g.fillRect (x, panel.getY(), 1, panelHeight);

    // The sweep counts from the start of the wait, not from the first visible frame: at 0.4 s the
    // phase is already 0.125 and the playhead stands at pixel 37.
    const double phase = std::fmod (seconds, cycleSeconds) / cycleSeconds;
    const int playhead = (int) (phase * sweepPixels);
    // The lit notes fade out in the last tenth of a sweep, before the next one begins.
    const float cycleFade = phase < 0.9 ? 1.0f : (float) ((1.0 - phase) / 0.1);

    for (const auto& note : notes)
    {
        if (playhead < note.x)
            continue;
        // Turns the pixel distance back into seconds. With the playhead at 74 and a note at 46, 28
        // / 298 * 3.2 gives about 0.3 s, three quarters of the way to the settled colour.
        const double sincePassed = (playhead - note.x) / (double) sweepPixels * cycleSeconds;
        const auto colour = Palette::accentBright.interpolatedWith (noteSettled, (float) juce::jmin (1.0, sincePassed / glowSeconds));
        g.setColour (colour.withMultipliedAlpha (alpha * cycleFade));
        g.fillRoundedRectangle (juce::Rectangle<int> (panel.getX() + note.x, panel.getY() + note.y, note.width, 10).toFloat(), 2.0f);
    }

    g.setColour (Palette::accent.withMultipliedAlpha (alpha));
    g.fillRect (panel.getX() + playhead, panel.getY(), 2, panelHeight);
    return true;
}
} // namespace LoadingRoll
