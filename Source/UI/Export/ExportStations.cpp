/*
 * Draws the five steps of an export as rows or as cells, measures how long each step took and
 * animates the one at work. setState() is the way in: it clamps the fractions, adds the measured
 * times, stores the state and then starts or stops the timer. Each timer step moves three phases,
 * which the icon, the swinging bar and the shimmer of the total bar read when painting.
 */
#include "UI/Export/ExportStations.h"

#include "UI/Theme/TonvikLookAndFeel.h"
#include "ViewModel/ShownNumber.h"

#include <cmath>

namespace
{
using Status = ExportStationState::Status;

// Subtracts a single turn, so the step must stay below 1: 0.99 + 0.0275 wraps to 0.0175.
void advance (float& phase, float step)
{
    phase += step;
    if (phase >= 1.0f)
        phase -= 1.0f;
}
} // namespace

// NaN passes a plain clamp.
double clampExportFraction (double value)
{
    if (std::isnan (value))
        return 1.0;
    return juce::jlimit (0.0, 1.0, value);
}

ExportStations::ExportStations (Layout l) : layout (l)
{
    setOpaque (false);
}

ExportStations::~ExportStations()
{
    stopTimer();
}

void ExportStations::setState (ExportStationState next)
{
    for (auto& s : next.stations)
        s.fraction = clampExportFraction (s.fraction);
    // Has to come before the move, because it writes times into next. The timer is updated after
    // it, since updateTimer() reads the stored state.
    noteStationTimes (next);
    state = std::move (next);
    updateTimer();
    repaint();
}

// Times run from one change of current to the next, as seen by these calls. If current goes from 0
// to 1 after 2500 ms, station 0 is booked with 2.5 seconds; a station that is jumped over gets no
// time. A step backwards means a new run and clears the old times. The details are filled on each
// call, because each new state arrives without them.
void ExportStations::noteStationTimes (ExportStationState& next)
{
    const auto now = juce::Time::getMillisecondCounter();
    if (next.current < lastStation)
        for (auto& t : stationTimes)
            t.clear();
    if (next.current != lastStation)
    {
        if (lastStation >= 0 && lastStation <= 4 && lastStation < next.current)
        {
            // Unsigned subtraction gives the right span even when the millisecond counter wraps
            // round to zero in between.
            const auto elapsed = (std::uint32_t) (now - stationStartMs);
            stationTimes[(size_t) lastStation] = TRANS ("SECONDS s").replace ("SECONDS", ShownNumber::decimal (juce::String ((double) elapsed / 1000.0, 1)));
        }
        stationStartMs = now;
        lastStation = next.current;
    }
    for (size_t i = 0; i < next.stations.size(); ++i)
        if (next.stations[i].status == Status::done && next.stations[i].detail.isEmpty())
            next.stations[i].detail = stationTimes[i];
}

// Checks the visible flags up through the parents. A hidden parent does not trigger
// visibilityChanged() here, so timerCallback() asks again on each step.
bool ExportStations::isShown() const
{
    for (auto* c = static_cast<const juce::Component*> (this); c != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return false;
    return true;
}

void ExportStations::updateTimer()
{
    const auto runs = isShown() && state.current >= 0 && state.current <= 4
                      && state.stations[(size_t) state.current].status == Status::running;
    if (runs)
    {
        // Starting a running timer would reset its countdown, so frequent setState() calls could
        // keep putting off the next step.
        if (! isTimerRunning())
            startTimer (33);
    }
    else
        stopTimer();
}

void ExportStations::visibilityChanged()
{
    updateTimer();
}

void ExportStations::resized()
{
    updateTimer();
}

void ExportStations::timerCallback()
{
    updateTimer();
    if (! isTimerRunning())
        return;
    // The steps are tied to the 33 ms interval: a full turn takes about 2.6 s for the sweep, 1.2 s
    // for the spin and 2.4 s for the shimmer. Changing the interval changes these speeds too.
    advance (sweepPhase, 0.012692308f);
    advance (spinPhase, 0.0275f);
    advance (shimmerPhase, 0.01375f);
    repaint();
    if (onAnimationStep)
        onAnimationStep();
}

// spin counts in turns, so 0.25 rotates the arc by 90 degrees. Skipped stations get the same tick
// as done ones.
void ExportStations::drawStationIcon (juce::Graphics& g, juce::Rectangle<float> r, Status status, float spin)
{
    const auto cx = r.getCentreX(), cy = r.getCentreY();
    const auto radius = r.getWidth() * 0.5f - 1.0f;
    if (status == Status::done || status == Status::skipped)
    {
        g.setColour (juce::Colour (0xff4caf50));
        g.fillEllipse (r);
        juce::Path check;
        check.startNewSubPath (cx - 0.45f * radius, cy);
        check.lineTo (cx - 0.08f * radius, cy + 0.35f * radius);
        check.lineTo (cx + 0.48f * radius, cy - 0.4f * radius);
        g.setColour (juce::Colour (0xff121417));
        g.strokePath (check, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    else if (status == Status::running)
    {
        g.setColour (juce::Colour (0xffa85c00));
        g.drawEllipse (cx - radius, cy - radius, radius * 2.0f, radius * 2.0f, 2.0f);
        juce::Path arc;
        arc.addCentredArc (cx, cy, radius, radius, spin * juce::MathConstants<float>::twoPi, 0.0f, 4.55531f, true);
        g.setColour (juce::Colour (0xffffa12e));
        g.strokePath (arc, juce::PathStrokeType (2.0f));
    }
    else
    {
        g.setColour (juce::Colour (0xff454b56));
        g.drawEllipse (cx - radius, cy - radius, radius * 2.0f, radius * 2.0f, 1.0f);
    }
}

void ExportStations::drawStationBar (juce::Graphics& g, juce::Rectangle<float> area,
                                     const ExportStationState::Station& station) const
{
    const auto corner = area.getHeight() * 0.5f;
    g.setColour (juce::Colour (0xff121417));
    g.fillRoundedRectangle (area, corner);
    g.setColour (juce::Colour (0xffff8c00));
    if (station.determinate)
    {
        const auto w = juce::jmax (0.0f, (float) station.fraction * area.getWidth());
        g.fillRoundedRectangle (area.withWidth (w), corner);
        return;
    }
    const auto block = juce::jmin (0.35f * area.getWidth(), 60.0f);
    // The cosine takes swing from 0 to 1 and back within one phase, so the block slows at both
    // ends and does not jump when the phase wraps. In a bar 110 wide the block is 38.5, and at
    // phase 0.25 it starts 35.75 from the left.
    const auto swing = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::twoPi * sweepPhase);
    const auto left = area.getX() + (area.getWidth() - block) * swing;
    g.fillRoundedRectangle ({ left, area.getY(), juce::jmax (0.0f, block), area.getHeight() }, corner);
}

void ExportStations::drawTotalProgress (juce::Graphics& g, juce::Rectangle<int> area, double fraction) const
{
    const auto r = area.toFloat();
    const auto corner = r.getHeight() * 0.5f;
    g.setColour (juce::Colour (0xff333840));
    g.fillRoundedRectangle (r, corner);
    const auto fillWidth = (float) clampExportFraction (fraction) * r.getWidth();
    const auto fill = r.withWidth (fillWidth);
    g.setColour (juce::Colour (0xffff8c00));
    g.fillRoundedRectangle (fill, corner);

    const auto running = state.current >= 0 && state.current <= 4
                         && state.stations[(size_t) state.current].status == Status::running;
    if (fillWidth <= 0.0f || ! running)
        return;
    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (fill.getSmallestIntegerContainer());
    // The shine is 60 wide and travels from just before the bar to the end of the fill. With a
    // fill of 240 it starts at -60, stands at 90 at phase 0.5 and leaves at 240; the clip hides
    // what sticks out.
    const auto left = (r.getX() - 60.0f) + (fillWidth + 60.0f) * shimmerPhase;
    const juce::Colour shine (0xffe6e8ea);
    juce::ColourGradient gradient (shine.withAlpha (0.0f), left, 0.0f, shine.withAlpha (0.0f), left + 60.0f, 0.0f, false);
    gradient.addColour (0.5, shine.withAlpha (0.38f));
    g.setGradientFill (gradient);
    g.fillRect (fill);
}

void ExportStations::paint (juce::Graphics& g)
{
    if (layout == Layout::strip)
        paintStrip (g);
    else
        paintList (g);
}

void ExportStations::paintList (juce::Graphics& g)
{
    const auto w = getWidth();
    for (int i = 0; i < 5; ++i)
    {
        const auto& s = state.stations[(size_t) i];
        const auto y = 35 * i;
        const auto running = s.status == Status::running;
        if (running)
        {
            g.setColour (juce::Colour (0xff2a1f10));
            g.fillRect (0, y, w, 35);
            g.setColour (juce::Colour (0xffff8c00));
            g.fillRect (0, y, 2, 35);
        }
        drawStationIcon (g, { 8.0f, (float) y + 17.5f - 8.0f, 16.0f, 16.0f }, s.status, spinPhase);

        g.setFont (TonvikLookAndFeel::font (11.0f, running));
        g.setColour (juce::Colour (s.status == Status::waiting ? 0xff6a7078 : 0xffe6e8ea));
        // Ends the title 12 before whatever follows. At w = 600 a running title ends at 316 with
        // the bar at 328, and any other ends at 438 with the detail at 450. The 33 keeps the width
        // at 1 or more.
        const auto titleWidth = juce::jmax (w - (running ? 284 : 162), 33) - 32;
        g.drawText (s.title, 32, y, titleWidth, 35, juce::Justification::centredLeft, true);

        if (running)
            drawStationBar (g, { (float) (w - 272), (float) (y + 15), 110.0f, 5.0f }, s);

        g.setFont (TonvikLookAndFeel::font (11.0f, false));
        g.setColour (juce::Colour (0xff8b9099));
        g.drawText (s.detail, w - 150, y, 150, 35, juce::Justification::centredRight, true);

        if (i < 4)
        {
            g.setColour (juce::Colour (0xff333840));
            g.fillRect (0, y + 34, w, 1);
        }
    }
}

void ExportStations::paintStrip (juce::Graphics& g)
{
    const auto cell = (float) getWidth() / 5.0f;
    const auto cellWhole = (int) cell;
    for (int i = 0; i < 5; ++i)
    {
        const auto& s = state.stations[(size_t) i];
        const auto x = (float) i * cell;
        const auto running = s.status == Status::running;
        drawStationIcon (g, { x + 2.0f, 1.0f, 14.0f, 14.0f }, s.status, spinPhase);
        g.setFont (TonvikLookAndFeel::font (10.0f, running));
        g.setColour (juce::Colour (s.status == Status::waiting ? 0xff6a7078 : 0xffb4b9c0));
        const auto label = running && s.progressText.isNotEmpty() ? s.shortTitle + "  " + s.progressText : s.shortTitle;
        g.drawText (label, (int) (x + 19.0f), 0, juce::jmax (1, cellWhole - 21), 18, juce::Justification::centredLeft, true);
        if (running)
            drawStationBar (g, { x, 20.0f, cell - 4.0f, 4.0f }, s);
    }
}
