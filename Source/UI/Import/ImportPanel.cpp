/*
 * Turns an import status into counts, areas and log rows, and paints the panel from them. A new
 * status goes through setStatus, which counts the files, lays out the areas and then hands the log
 * its rows, in that order, because both the layout and the rows depend on the failure count. The
 * log and the clipboard text are built from the same list of positions, so both follow the filter
 * in force. While an import runs and the panel is visible, a timer advances one tick counter that
 * drives the animations and keeps the shown times moving.
 */
#include "UI/Import/ImportPanel.h"

#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/ShownNumber.h"

#include <cmath>

namespace
{
constexpr int chipCount = 3;
constexpr int chipHeight = 24;

// Headers are left out whatever their state, so a run's header neither adds to the failure count
// nor passes the error filter.
bool isFailedFile (const ImportFileView& file)
{
    return ! file.header && file.state == ImportFileState::failed;
}

// Skipped files count as good. A file that is not failed, read or skipped adds to the All count
// alone, so the other two chip counts need not add up to it.
bool isGoodFile (const ImportFileView& file)
{
    return ! file.header && (file.state == ImportFileState::read || file.state == ImportFileState::skipped);
}

// A one-pixel stroke is centred on its path, so the half-pixel shift puts it on whole pixels: 100
// x 24 at (0, 0) becomes 99 x 23 at (0.5, 0.5). An empty rectangle keeps size zero instead of
// going negative.
juce::Rectangle<float> halfPixelInset (juce::Rectangle<int> r)
{
    return { (float) r.getX() + 0.5f, (float) r.getY() + 0.5f, (float) juce::jmax (0, r.getWidth() - 1),
             (float) juce::jmax (0, r.getHeight() - 1) };
}
} // namespace

// The clock must hold a callable, as it is called later without a test.
ImportPanel::ImportPanel (Clock c) : clock (std::move (c))
{
    log.setWantsKeyboardFocus (false);
    log.onReveal = [this] (const juce::File& file)
    {
        // The callback is looked up at the click, so it can be set or replaced after construction.
        if (onReveal != nullptr)
            onReveal (file);
    };
    addAndMakeVisible (log);
}

int ImportPanel::minimumHeight() const
{
    return listOnly ? minimumListOnlyHeight() : minimumContentHeight();
}

// The 32 px are the chip strip itself, so the chips never push the log below its minimum: the full
// form needs 122 + 32 = 154 px, the list-only form 64. The answer changes with the failure count,
// the height and the form.
bool ImportPanel::showsFilterBar() const
{
    return failed > 0 && getHeight() >= minimumHeight() + 32;
}

// The chosen filter is kept while the chips are hidden and takes force again once they show, so
// the log is not filtered without chips to undo it.
ImportPanel::Filter ImportPanel::effectiveFilter() const
{
    return showsFilterBar() ? filter : Filter::All;
}

// Must run after either input changes: setStatus calls it for the running flag, visibilityChanged
// for the visibility.
void ImportPanel::decideTimer()
{
    if (status.running && isVisible())
        startTimerHz (30);
    else
        stopTimer();
}

void ImportPanel::setStatus (ImportStatusView newStatus)
{
    // Polls that repeat the current file leave its start time alone, so the seconds keep counting
    // from one poll to the next.
    if (newStatus.currentFile != lastFile)
    {
        lastFile = newStatus.currentFile;
        fileStartMs = clock();
    }

    // Read before statusFiles is replaced, as it decides below whether the list grew.
    const auto oldFiles = statusFiles->size();
    // The log shows these files without copying them: a poll brings tens of thousands.
    statusFiles = std::make_shared<const std::vector<ImportFileView>> (std::move (newStatus.files));
    // The files were moved out first; the clear makes sure that status holds none, so statusFiles
    // is the one place to read them from.
    status = std::move (newStatus);
    status.files.clear();
    failed = good = all = 0;
    for (const auto& file : *statusFiles)
    {
        if (file.header)
            continue;
        ++all;
        failed += isFailedFile (file) ? 1 : 0;
        good += isGoodFile (file) ? 1 : 0;
    }

    decideTimer();
    // Has to follow the count, because the first failure can make the chip strip take room from
    // the log.
    layoutChildren();

    // A poll that adds nothing must not move the log: going from 40 files to 40 keeps its place,
    // from 40 to 41 follows the end if no filter is in force.
    if (statusFiles->size() <= oldFiles)
        showRows (ImportLogList::Follow::Keep);
    else if (showsFilterBar() && filter != Filter::All)
        showRows (ImportLogList::Follow::Keep);
    else
        showRows (ImportLogList::Follow::End);

    // The baseline waits for a counted status because etaText measures progress as the distance
    // from this fraction.
    if (timingPending && status.counted)
    {
        timingStartMs = clock();
        timingStartFraction = status.fraction;
        timingPending = false;
        timingStarted = true;
    }
    repaint();
}

void ImportPanel::setListOnly (bool on)
{
    listOnly = on;
    // The size has not changed, so the layout and the rows are redone by a direct call.
    resized();
}

void ImportPanel::startNewFolderTiming()
{
    timingPending = true;
    // Hides the old estimate at once instead of at the next status.
    timingStarted = false;
}

void ImportPanel::setFilter (Filter f)
{
    filter = f;
    showRows (ImportLogList::Follow::Top);
    repaint();
}

// The 98 is the sum of the fixed strips in layoutChildren (6 + 14 + 54 + 16 + 8) and must change
// with them. Three files give 72 + 98 = 170; ten would need 240 for their rows, are held at 220
// and give 318. An empty list counts as one row, which yields the minimum heights 122 and 32.
int ImportPanel::preferredHeight() const
{
    const int rows = juce::jmax (1, (int) statusFiles->size());
    const int h = juce::jmin (rows * 24, 220);
    return listOnly ? h + 8 : h + 98;
}

void ImportPanel::resized()
{
    layoutChildren();
    // The rows are set again because a new height can show or hide the chips, and with them change
    // the filter in force.
    showRows (ImportLogList::Follow::Keep);
}

void ImportPanel::visibilityChanged()
{
    decideTimer();
}

void ImportPanel::timerCallback()
{
    tick += 1.0f;
    // Only the areas with moving or timed content are repainted; in the list-only form both are
    // empty.
    repaint (progressArea);
    repaint (statusArea);
}

void ImportPanel::layoutChildren()
{
    auto area = getLocalBounds();
    const bool chips = showsFilterBar();
    if (listOnly)
    {
        progressArea = statusArea = countersArea = {};
        chipsArea = chips ? area.removeFromTop (32) : juce::Rectangle<int>();
    }
    else
    {
        progressArea = area.removeFromTop (6);
        statusArea = area.removeFromTop (14);
        countersArea = area.removeFromTop (54);
        area.removeFromTop (16);
        chipsArea = chips ? area.removeFromTop (32) : juce::Rectangle<int>();
        // Leaves the strip above the log in which paint draws the dividing line.
        area.removeFromTop (8);
    }
    log.setBounds (area);
}

std::vector<std::int32_t> ImportPanel::visiblePositions() const
{
    const auto& files = *statusFiles;
    std::vector<std::int32_t> positions;
    const auto shown = effectiveFilter();
    if (shown == Filter::All)
    {
        positions.resize (files.size());
        for (size_t i = 0; i < files.size(); ++i)
            positions[i] = (std::int32_t) i;
        return positions;
    }

    // A run's header shows only above a file of that run that passes the filter.
    int pendingHeader = -1;
    // With header, read, failed, header, read and the error filter the result is 0, 1 less the
    // read file, that is 0 and 2: the second header is never followed by a match and stays out.
    for (size_t i = 0; i < files.size(); ++i)
    {
        const auto& file = files[i];
        if (file.header)
        {
            pendingHeader = (int) i;
            continue;
        }
        if (! (shown == Filter::WithErrors ? isFailedFile (file) : isGoodFile (file)))
            continue;
        if (pendingHeader >= 0)
            positions.push_back (pendingHeader);
        // Cleared so that a header goes in once, above the first match of its run.
        pendingHeader = -1;
        positions.push_back ((std::int32_t) i);
    }
    return positions;
}

void ImportPanel::showRows (ImportLogList::Follow follow)
{
    // The text puts the emptiness down to the filter, so it is set only while a filter is in
    // force; an unfiltered empty log gets no text.
    const bool explainEmpty = failed > 0 && getHeight() >= minimumHeight() + 32 && filter != Filter::All;
    log.setEmptyText (explainEmpty ? TRANS ("No files in this view.") : juce::String());
    log.setRows (statusFiles, visiblePositions(), follow);
}

juce::String ImportPanel::logTextForClipboard() const
{
    juce::StringArray lines;
    for (const auto position : visiblePositions())
    {
        const auto& file = (*statusFiles)[(size_t) position];
        lines.add (file.header ? file.name : file.name + " - " + ImportLogList::detailText (file));
    }
    return lines.joinIntoString ("\n");
}

juce::String ImportPanel::chipText (int chip) const
{
    // Keeps the array reads in bounds: -1 gives the text of the first chip, 7 that of the last.
    chip = juce::jlimit (0, chipCount - 1, chip);
    // Both arrays follow the numeric values of Filter, since mouseUp and paintChips convert
    // between chip and filter by number.
    const juce::String words[] = { TRANS ("All"), TRANS ("With errors"), TRANS ("Without errors") };
    const int counts[] = { all, failed, good };
    return words[chip] + " " + ShownNumber::count (counts[chip]);
}

// Walks from the left, because a chip's place depends on the text widths before it. With texts 40
// and 80 px wide, chip 0 is 62 px wide and chip 1 starts 68 px in. The counts are part of the
// texts, so the bounds are worked out anew on each call.
juce::Rectangle<int> ImportPanel::chipBounds (int chip) const
{
    if (chip < 0 || chip >= chipCount)
        return {};
    const auto font = TonvikLookAndFeel::font (11.0f, false);
    int x = chipsArea.getX();
    // Needs no end condition, as the check above guarantees that the index is reached.
    for (int i = 0;; ++i)
    {
        const int width = TextMeasure::width (chipText (i), font) + 22;
        if (i == chip)
            return { x, chipsArea.getY(), width, chipHeight };
        x += width + 6;
    }
}

void ImportPanel::mouseUp (const juce::MouseEvent& event)
{
    // chipBounds returns rectangles with a size even while the chips are hidden, so without this
    // test hidden chips would take clicks.
    if (chipsArea.isEmpty())
        return;
    for (int chip = 0; chip < chipCount; ++chip)
        if (chipBounds (chip).contains (event.getPosition()))
        {
            filter = (Filter) chip;
            showRows (ImportLogList::Follow::Top);
            repaint();
        }
}

juce::String ImportPanel::searchCountText() const
{
    if (status.folders < 1)
        return {};
    return countedText (status.folders, "COUNT folder", "COUNT folders") + "   " + countedText (status.total, "COUNT project", "COUNT projects");
}

juce::String ImportPanel::currentProjectText() const
{
    if (status.currentFile.isEmpty())
        return {};
    // Unsigned subtraction stays right when the clock wraps around. Part seconds are dropped: 2999
    // ms shows as 2.
    const auto seconds = (clock() - fileStartMs) / 1000;
    return status.currentFile + "  " + TRANS ("SECONDS s").replace ("SECONDS", juce::String (seconds));
}

juce::String ImportPanel::stageText() const
{
    if (status.currentFile.isEmpty())
        return status.running ? TRANS ("Searching...") : juce::String();
    switch (status.stage)
    {
        case 1: return TRANS ("Reading project file");
        case 2: return TRANS ("Saving to library");
        case 3:
            return TRANS ("Checking samples DONE of TOTAL")
                .replace ("DONE", ShownNumber::count (status.stageDone))
                .replace ("TOTAL", ShownNumber::count (status.stageTotal));
        case 4: return TRANS ("Finishing project");
        default: return {};
    }
}

// Assumes the pace since the baseline goes on: from 0.2 to 0.4 in 10 s leaves 0.6 * 10 / 0.2 = 30
// s.
juce::String ImportPanel::etaText() const
{
    if (! timingStarted || ! status.counted)
        return {};
    const juce::uint32 elapsed = clock() - timingStartMs;
    const double fraction = status.fraction;
    // Early values would give wild estimates, and a fraction at or below the baseline would make
    // the divisor zero or negative.
    if (elapsed < 3000 || fraction < 0.02 || fraction >= 1.0 || fraction <= timingStartFraction)
        return {};
    const auto left = (juce::int64) std::llround ((1.0 - fraction) * (double) elapsed / (fraction - timingStartFraction) / 1000.0);
    if (left <= 59)
    {
        // A remainder that rounds to 0 still shows as 1 second.
        const auto seconds = juce::jmax ((juce::int64) 1, left);
        return CountedText::form (seconds, "About 1 second left", "About SECONDS seconds left").replace ("SECONDS", juce::String (seconds));
    }
    // Rounds to the nearest minute: 89 s gives 1, 90 s gives 2. At least 60 s are left here, so
    // the result is never 0.
    const auto minutes = (left + 30) / 60;
    return CountedText::form (minutes, "About 1 minute left", "About MINUTES minutes left").replace ("MINUTES", ShownNumber::count (minutes));
}

// Finds by binary search the largest number of characters that can stay at both ends. For 20
// characters of which 6 a side fit, it tries 5, 8, 6 and 7 and settles on 6.
juce::String ImportPanel::shortenedPath (const juce::String& path, const juce::Font& font, int width)
{
    if (font.getStringWidthFloat (path) <= (float) width)
        return path;
    const int length = path.length();
    if (length < 2)
        return juce::String::fromUTF8 ("\xe2\x80\xa6");

    const auto shortened = [&path, length] (int k)
    { return path.substring (0, k) + juce::String::fromUTF8 ("\xe2\x80\xa6") + path.substring (length - k); };
    // Half the length is the limit, so that head and tail never overlap.
    int lo = 0, hi = length / 2;
    while (lo < hi)
    {
        // Rounding up ends the loop: with lo 6 and hi 7, a middle rounded down would be 6 again
        // and lo would not move.
        const int mid = (lo + hi + 1) / 2;
        if (font.getStringWidthFloat (shortened (mid)) <= (float) width)
            lo = mid;
        else
            hi = mid - 1;
    }
    // With lo still 0 this is the ellipsis alone, even if that is wider than the given width.
    return shortened (lo);
}

// Stays 0 until the status is counted, which lets paintProgressBar show its pulse instead.
// Fractions above 1 are held at the full width.
int ImportPanel::filledWidth() const
{
    if (! status.counted || status.fraction <= 0.0)
        return 0;
    return juce::jmax (0, juce::roundToInt (juce::jmin (1.0, status.fraction) * progressArea.getWidth()));
}

void ImportPanel::paint (juce::Graphics& g)
{
    paintChips (g);
    if (listOnly)
        return;
    paintProgressBar (g);
    paintStatusLine (g);
    paintCounters (g);
    g.setColour (juce::Colour (0xFF333840));
    // Drawn at the top of the 8 px strip that layoutChildren leaves above the log.
    g.fillRect (log.getX(), log.getY() - 8, log.getWidth(), 1);
}

void ImportPanel::paintChips (juce::Graphics& g) const
{
    if (chipsArea.isEmpty())
        return;
    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    for (int chip = 0; chip < chipCount; ++chip)
    {
        const auto bounds = chipBounds (chip);
        const float radius = (float) bounds.getHeight() / 2.0f;
        juce::Colour textColour (0xFFB4B9C0);
        if ((int) filter == chip)
        {
            const bool errors = filter == Filter::WithErrors;
            g.setColour (juce::Colour (errors ? 0xFFE04040 : 0xFFFF8C00));
            g.fillRoundedRectangle (bounds.toFloat(), radius);
            textColour = juce::Colour (errors ? 0xFFF6ECEC : 0xFF1C1206);
        }
        else
        {
            g.setColour (juce::Colour (0xFF1A1D21));
            g.fillRoundedRectangle (bounds.toFloat(), radius);
            g.setColour (juce::Colour (0xFF333840));
            g.drawRoundedRectangle (halfPixelInset (bounds), radius, 1.0f);
        }
        g.setColour (textColour);
        g.drawText (chipText (chip), bounds, juce::Justification::centred, false);
    }
}

void ImportPanel::paintProgressBar (juce::Graphics& g) const
{
    const auto area = progressArea.toFloat();
    g.setColour (juce::Colour (0xFF121417));
    g.fillRoundedRectangle (area, 3.0f);

    const int filled = filledWidth();
    if (filled > 0)
    {
        const auto part = progressArea.withWidth (filled).toFloat();
        g.setColour (juce::Colour (0xFFFF8C00));
        g.fillRoundedRectangle (part, 3.0f);

        if (status.running)
        {
            // One sweep takes 66 ticks, about 2.2 s at 30 Hz. The band starts 60 px left of the
            // bar, out of sight, and moves towards the end of the filled part: with 270 px filled,
            // phase 33 puts it at 330 * 33 / 66 - 60 = 105.
            const int phase = (int) tick % 66;
            const int start = progressArea.getX() + phase * (filled + 60) / 66 - 60;
            const float middle = area.getCentreY();
            juce::ColourGradient shine (juce::Colours::white.withAlpha ((juce::uint8) 0), (float) start, middle,
                                        juce::Colours::white.withAlpha ((juce::uint8) 0x61), (float) (start + 30), middle, false);
            // A clear stop at the end makes the band end sharply at its leading edge.
            shine.addColour (1.0, juce::Colours::white.withAlpha ((juce::uint8) 0));
            juce::Path clip;
            clip.addRoundedRectangle (part, 3.0f);
            juce::Graphics::ScopedSaveState saved (g);
            // Keeps the band inside the rounded filled part; the saved state lifts the clip again
            // at the end of the block.
            g.reduceClipRegion (clip);
            g.setGradientFill (shine);
            g.fillRect (part);
        }
    }
    else if (status.running && ! status.counted)
    {
        // The opacity swings between 0.08 and 0.30 once every 72 ticks, about 2.4 s.
        const float alpha = 0.19f + 0.11f * std::sin (tick * juce::MathConstants<float>::pi / 36.0f);
        g.setColour (juce::Colour (0xFFFF8C00).withAlpha (alpha));
        g.fillRoundedRectangle (area, 3.0f);
    }
}

void ImportPanel::paintStatusLine (juce::Graphics& g) const
{
    auto area = statusArea;
    if (status.running)
    {
        const juce::Rectangle<float> square ((float) area.getX(), (float) area.getCentreY() - 5.5f, 11.0f, 11.0f);
        const auto centre = square.getCentre();
        g.setColour (juce::Colour (0xFF333840));
        g.drawEllipse (square.withSizeKeepingCentre (9.0f, 9.0f), 2.0f);
        // One turn takes 27 ticks, about 0.9 s.
        const float a = tick * juce::MathConstants<float>::twoPi / 27.0f;
        juce::Path arc;
        arc.addCentredArc (centre.x, centre.y, 4.5f, 4.5f, 0.0f, a, a + 4.35f, true);
        g.setColour (juce::Colour (0xFFFF8C00));
        g.strokePath (arc, juce::PathStrokeType (2.0f));
        // The 11 px spinner and an 8 px gap; without a run the text starts at the left edge.
        area.removeFromLeft (juce::jmin (area.getWidth(), 19));
    }

    if (status.running && status.currentFile.isEmpty())
    {
        const auto font = TonvikLookAndFeel::font (9.0f, false);
        g.setFont (font);
        // The count takes its room from the right first, so the path is shortened to what is
        // really left.
        const auto count = searchCountText();
        if (count.isNotEmpty())
        {
            g.setColour (juce::Colour (0xFF6A7078));
            g.drawText (count, area.removeFromRight (juce::jmin (area.getWidth(), TextMeasure::width (count, font) + 4)),
                        juce::Justification::centredRight, true);
        }
        const auto searching = TRANS ("Searching...");
        const int boxWidth = juce::jmin (area.getWidth(), TextMeasure::width (searching, font) + 8);
        g.setColour (juce::Colour (0xFF8B9099));
        g.drawText (searching, area.withWidth (boxWidth), juce::Justification::centredLeft, true);
        const int pathWidth = juce::jmax (0, area.getWidth() - boxWidth - 4);
        g.setColour (juce::Colour (0xFFB4B9C0));
        g.drawText (shortenedPath (status.walkFolder, font, pathWidth), area.getX() + boxWidth + 2, area.getY(),
                    pathWidth, area.getHeight(), juce::Justification::centredLeft, true);
        return;
    }

    // Project and stage share the left two thirds, the stage getting what the project text leaves;
    // the last third is for the time left.
    const int twoThirds = juce::jmax (0, 2 * area.getWidth() / 3);
    auto left = area.removeFromLeft (twoThirds);
    const auto project = currentProjectText();
    if (project.isNotEmpty())
    {
        const auto font = TonvikLookAndFeel::font (11.0f, false);
        g.setColour (juce::Colour (0xFFE6E8EA));
        g.setFont (font);
        g.drawText (project, left.removeFromLeft (juce::jmin (left.getWidth(), TextMeasure::width (project, font) + 12)),
                    juce::Justification::centredLeft, true);
    }
    g.setFont (TonvikLookAndFeel::font (9.0f, false));
    // This colour and the small font also apply to the time left below.
    g.setColour (juce::Colour (0xFF6A7078));
    g.drawText (stageText(), left, juce::Justification::centredLeft, true);
    const auto eta = etaText();
    if (eta.isNotEmpty())
        g.drawText (eta, area, juce::Justification::centredRight, true);
}

void ImportPanel::paintCounters (juce::Graphics& g) const
{
    const int x = countersArea.getX(), y = countersArea.getY();
    const int w = countersArea.getWidth(), h = countersArea.getHeight();
    // The 32 px are the four gaps of 8 px between the five cards.
    const int spread = w - 32;
    const juce::String labels[] = { TRANS ("Projects"), TRANS ("Tracks"), TRANS ("Scenes"), TRANS ("Notes"), TRANS ("Samples") };
    const juce::int64 values[] = { status.read, status.tracks, status.scenes, status.notes, status.audioFiles };
    // Room inside the 8 px padding above and below; two thirds go to the value, the rest to the
    // label. A height of 54 gives 38, split into 25 and 13.
    const int e = juce::jmax (0, h - 16);
    const int valueHeight = 2 * e / 3;

    for (int i = 0; i < 5; ++i)
    {
        const int left = x + 8 * i + i * spread / 5;
        // Taking the difference of two rounded-down edges spreads the remainder, so the cards fill
        // the width exactly: a width of 500 leaves 468, split into 93, 94, 93, 94 and 94.
        const int width = (i + 1) * spread / 5 - i * spread / 5;
        const juce::Rectangle<int> card (left, y, width, h);
        g.setColour (juce::Colour (0xFF121417));
        g.fillRoundedRectangle (card.toFloat(), 6.0f);
        g.setColour (juce::Colour (0xFF333840));
        g.drawRoundedRectangle (halfPixelInset (card), 6.0f, 1.0f);

        const juce::Rectangle<int> valueBox (left + 10, y + 8, juce::jmax (0, width - 20), valueHeight);
        g.setColour (juce::Colour (0xFFE6E8EA));
        g.setFont (TonvikLookAndFeel::font (17.0f, true));
        g.drawText (ShownNumber::count (values[i]), valueBox, juce::Justification::centred, true);
        g.setColour (juce::Colour (0xFF6A7078));
        g.setFont (TonvikLookAndFeel::font (9.0f, false));
        g.drawText (labels[i], valueBox.getX(), valueBox.getBottom(), valueBox.getWidth(), e - valueHeight,
                    juce::Justification::centred, true);
    }
}
