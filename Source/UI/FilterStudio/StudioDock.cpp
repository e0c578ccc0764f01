/*
 * Shows one clip or sample in detail: title, preview, facts, the projects that use it and similar
 * items. setData replaces the record and then runs resized, which turns it into rectangles that
 * paint, the tooltips and the mouse methods read later; a change that affects heights must
 * therefore go through resized before it is painted. Picture, wave and playback updates leave the
 * layout alone and repaint just the preview. The nested project list keeps no rows of its own but
 * walks the dock's filtered projects, for drawing and for clicks alike. An id of 0 means that
 * nothing is selected.
 */
#include "UI/FilterStudio/StudioDock.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Pictures/ClipPreview.h"
#include "UI/FilterStudio/StudioTypeIcons.h"
#include "ViewModel/CountedText.h"

#include <tuple>

namespace
{
constexpr int factRowHeight = 22;

juce::Font factFont() { return TonvikLookAndFeel::font (11.0f, false); }

// Must measure exactly what paintTags draws, because resized decides by this width whether a fact
// needs its own row. Two texts of 30 and 40 pixels with a comma of 5 give 30 + 17 + 5 + 40 + 17 =
// 109.
int tagsWidth (const std::vector<std::pair<juce::String, juce::String>>& tags, const juce::String& fallback)
{
    if (tags.empty())
        return TextMeasure::width (fallback, factFont());
    // As paintTags draws them: each text with its 17-pixel icon, ", " between them.
    int width = 0;
    for (size_t i = 0; i < tags.size(); ++i)
        width += (i > 0 ? TextMeasure::width (", ", factFont()) : 0) + TextMeasure::width (tags[i].second, factFont()) + 17;
    return width;
}

// The text a fact without tags shows, by its label.
const juce::String& factText (const StudioDockData& data, const juce::String& label)
{
    // Labels are compared in their translated form, the same form resized puts into the facts. A
    // label that matches none of these gets the text of "Contains".
    return label == TRANS ("Length") ? data.lengthText
         : label == TRANS ("Notes")  ? data.notesText
         : label == TRANS ("Key")    ? data.keyText
         : label == TRANS ("Tempo")  ? data.tempoText
         : label == TRANS ("Form")   ? data.formText
                                     : data.containsText;
}

// Instrument and Role are measured as tags with icons, the other facts as plain text, just as
// paint draws them.
int factValueWidth (const StudioDockData& data, const juce::String& label)
{
    if (label == TRANS ("Instrument"))
        return tagsWidth (data.instrumentTags, data.instrumentText);
    if (label == TRANS ("Role"))
        return tagsWidth (data.roleTags, data.roleText);
    return TextMeasure::width (factText (data, label), factFont());
}
} // namespace

StudioDock::StudioDock() : gridButton (TRANS ("Show in grid"), TonvikButton::Tier::Secondary)
{
    addAndMakeVisible (closeButton);
    closeButton.onClick = [this]
    {
        if (onClose)
            onClose();
    };
    addAndMakeVisible (revealButton);
    revealButton.setTooltip (TRANS ("Show in folder"));
    revealButton.onClick = [this]
    {
        if (onReveal)
            onReveal();
    };

    gridButton.setNarrow (true);
    gridButton.setTitle (gridButton.getButtonText());
    gridButton.onClick = [this]
    {
        if (onShowInGrid)
            onShowInGrid();
    };
    // Added hidden, like the filter and the viewports below, because an empty dock shows none of
    // them.
    addChildComponent (gridButton);

    projectFilter.setTextToShowWhenEmpty (TRANS ("Filter projects"), Palette::textFaint);
    projectFilter.onTextChange = [this]
    {
        // A new filter text changes the number of rows and with it the height of the project box,
        // so a repaint alone would not do.
        resized();
        repaint();
    };
    addChildComponent (projectFilter);

    // The lists are members of the dock, so the viewports must not delete them; false keeps the
    // ownership here.
    projectViewport.setViewedComponent (&projectList, false);
    projectViewport.setScrollBarsShown (true, false);
    similarViewport.setViewedComponent (&similarList, false);
    similarViewport.setScrollBarsShown (true, false);
    addChildComponent (projectViewport);
    addChildComponent (similarViewport);
}

StudioDock::~StudioDock() = default;

//==============================================================================
void StudioDock::setData (StudioDockData d)
{
    // A new record for the same item keeps the similar results already shown, so a refresh does
    // not empty that list. An id of 0 never counts as the same item. With another item the tooltip
    // of the reveal button goes back to its normal text, which drops a problem set by
    // setRevealProblem.
    if (d.id != 0 && d.id == data.id)
    {
        d.similar = data.similar;
        d.similarSearching = data.similarSearching;
        d.similarNote = data.similarNote;
    }
    else
    {
        revealButton.setTooltip (TRANS ("Show in folder"));
    }
    // Compared before data is overwritten, since the old id is gone after the move. A new item
    // must not inherit the bar motion of the one before.
    if (d.id != data.id)
        motion = BarMotion();
    data = std::move (d);
    // Sends no change message, because the layout is run below in any case.
    projectFilter.setText ({}, false);
    // resized returns early for an id of 0, before its own refresh, so the project list is brought
    // up to date here as well.
    refreshList();
    refreshSimilarList();
    resized();
    repaint();
}

void StudioDock::setRevealProblem (const juce::String& text)
{
    // An empty text restores the normal tooltip.
    revealButton.setTooltip (text.isNotEmpty() ? text : TRANS ("Show in folder"));
}

void StudioDock::setReason (const juce::String& text)
{
    data.reason = text;
    // The reason takes 36 pixels and a gap of 10 only when it has text, so the boxes below it move
    // when it appears or goes.
    resized();
    repaint();
}

void StudioDock::setPicture (const NotePictureView& picture, const juce::String& note)
{
    data.picture = picture;
    // The note is shared with setWave, so the later of the two calls decides which text the
    // preview shows.
    data.pictureNote = note;
    repaint (previewRect);
}

void StudioDock::setWave (const std::vector<WavePoint>& points, const juce::String& note)
{
    data.waves = points;
    data.pictureNote = note;
    repaint (previewRect);
}

void StudioDock::setPlayback (bool nowPlaying, std::optional<double> position, std::optional<double> seconds)
{
    playing = nowPlaying;
    playhead = position;
    const double now = BarMotion::now();
    // Bar motion needs a playing item, motion switched on and both times known; if one of them is
    // lacking it is stopped. The playhead is stored either way, so the preview can show a position
    // without motion.
    if (playing && motionOn() && position.has_value() && seconds.has_value())
        motion.play (data.id, *position, *seconds, now);
    else
        motion.stop (now);
    repaint (previewRect);
}

void StudioDock::setMotion (bool waves, bool notes)
{
    waveMotion = waves;
    noteMotion = notes;
    // With both kinds of motion switched off for this item, the state is replaced at once instead
    // of being stopped at a given time.
    if (! motionOn())
    {
        motion = BarMotion();
        repaint (previewRect);
    }
}

//==============================================================================
std::vector<int> StudioDock::visibleProjects() const
{
    const auto filter = projectFilter.getText();
    std::vector<int> shown;
    for (size_t i = 0; i < data.projects.size(); ++i)
        if (filter.isEmpty() || data.projects[i].name.containsIgnoreCase (filter))
            shown.push_back ((int) i);
    return shown;
}

int StudioDock::projectRowCount() const
{
    // Each visible project has one row and, when open, one more for each place. Three projects,
    // one of them open with 2 places, make 5 rows.
    int rows = 0;
    for (const int i : visibleProjects())
    {
        const auto& project = data.projects[(size_t) i];
        rows += 1 + (project.expanded ? (int) project.places.size() : 0);
    }
    return rows;
}

void StudioDock::refreshList()
{
    // The width of the scroll bar is kept free whether or not it shows, so texts do not shift when
    // it appears. The width is at least 1 while the viewport has no size yet.
    projectList.setSize (juce::jmax (1, projectViewport.getWidth() - projectViewport.getScrollBarThickness()),
                         projectRowHeight * projectRowCount());
    projectList.repaint();
}

//==============================================================================
void StudioDock::resized()
{
    const auto bounds = getLocalBounds();
    const int x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    // Margins are 12 pixels at the sides and 8 above and below; the limits keep widths and heights
    // from going negative in a tiny dock.
    const int x0 = x + 12, cw = juce::jmax (w - 24, 0), ih = juce::jmax (h - 16, 0), rh = juce::jmin (ih, 32);

    const int closeWidth = juce::jmin (cw, 24);
    closeButton.setBounds (x0 + cw - closeWidth, y + 8, closeWidth, rh);
    // r is the width left for the title after the buttons. A dock 300 wide has cw = 276, so r is
    // 252, and 228 once the reveal button has taken its 24.
    int r = cw - closeWidth;
    facts.clear();
    // Cleared on each pass, since paint treats an empty rectangle as a block that is not there; an
    // old one would still be drawn or hit.
    subtitleRect = factsRect = previewRect = reasonRect = usedTitleRect = similarTitleRect = similarListRect = {};
    similarBoxRect = usedBoxRect = {};

    if (data.id == 0)
    {
        for (juce::Component* c : { (juce::Component*) &projectViewport, (juce::Component*) &similarViewport,
                                    (juce::Component*) &revealButton, (juce::Component*) &projectFilter,
                                    (juce::Component*) &gridButton })
            c->setVisible (false);
        titleRect = { x0, y + 8, r, rh };
        return;
    }

    projectViewport.setVisible (true);
    similarViewport.setVisible (true);
    revealButton.setVisible (data.canReveal);
    if (data.canReveal)
    {
        const int revealWidth = juce::jmin (r, 24);
        revealButton.setBounds (x0 + r - revealWidth, y + 8, revealWidth, rh);
        r -= revealWidth;
    }
    titleRect = { x0, y + 8, r, rh };

    int top = y + 8 + rh;
    int left = ih - rh;
    // Every block takes at most what is left, so no height goes negative.
    const auto take = [&left, &top] (int wanted)
    {
        // With 30 pixels left and 96 wanted, the block gets 30, and those that follow get a height
        // of 0.
        const int got = juce::jlimit (0, juce::jmax (left, 0), wanted);
        left -= got;
        const int at = top;
        top += got;
        return std::pair<int, int> { at, got };
    };

    if (data.subtitle.isNotEmpty())
    {
        const auto [at, got] = take (18);
        subtitleRect = { x0, at, cw, got };
    }
    take (data.subtitle.isNotEmpty() ? 4 : 8);
    {
        const auto [at, got] = take (96);
        previewRect = { x0, at, cw, got };
    }
    take (10);

    juce::StringArray labels { TRANS ("Length") };
    if (! data.isAudio)
        labels.add (TRANS ("Notes"));
    labels.add (TRANS ("Key"));
    labels.add (TRANS ("Tempo"));
    if (data.hasForm)
        labels.add (TRANS ("Form"));
    if (data.hasType)
        labels.addArray ({ TRANS ("Instrument"), TRANS ("Role"), TRANS ("Contains") });
    int labelWidth = 0;
    // Notes is measured even for audio, which has no such row, so the value column does not shift
    // because of that label alone.
    for (const auto& measured : { TRANS ("Length"), TRANS ("Notes"), TRANS ("Key"), TRANS ("Tempo") })
        labelWidth = juce::jmax (labelWidth, TextMeasure::width (measured, factFont()));
    for (const auto& label : labels)
        labelWidth = juce::jmax (labelWidth, TextMeasure::width (label, factFont()));
    const int fw = cw, half = (fw - 16) / 2;
    // Facts pair up in two columns; a value too wide for its half takes a row of its own, so
    // no value is cut short or runs into the label beside it.
    const int halfValueWidth = half + 8 - (labelWidth + 10);
    struct Placed
    {
        int row;
        bool right, wholeRow;
    };
    std::vector<Placed> placed;
    // Goes through the labels in order and adds one entry for each, so placed[k] belongs to
    // labels[k]. With five labels of which only the third is wide, the rows are 0, 0, 1, 2, 2 and
    // the block is 3 rows or 66 pixels high.
    int row = 0;
    bool rightFree = false;
    for (const auto& label : labels)
    {
        const bool wide = factValueWidth (data, label) > halfValueWidth;
        if (! wide && rightFree)
        {
            placed.push_back ({ row - 1, true, false });
            rightFree = false;
            continue;
        }
        // row is raised here, so a fact that later joins on the right finds its partner in row -
        // 1. A wide value leaves no free half, and one left open before it is not filled later,
        // which keeps the reading order.
        placed.push_back ({ row++, false, wide });
        rightFree = ! wide;
    }
    {
        const auto [at, got] = take (row * factRowHeight);
        factsRect = { x0, at, cw, got };
    }
    const int fx = factsRect.getX();
    for (int k = 0; k < labels.size(); ++k)
    {
        const auto& p = placed[(size_t) k];
        const int rowY = factsRect.getY() + p.row * factRowHeight;
        const int labelX = p.right ? fx + half + 16 : fx;
        const int valueX = labelX + labelWidth + 10;
        // A left value stops at the middle only if the next fact sits beside it; otherwise it may
        // use the full width, even when it is not marked as wide.
        const bool sharesRow = ! p.right && k + 1 < labels.size() && placed[(size_t) k + 1].right;
        const int valueRight = sharesRow ? fx + half + 8 : fx + fw;
        facts.push_back ({ labels[k], { labelX, rowY, labelWidth, factRowHeight },
                           { valueX, rowY, juce::jmax (0, valueRight - valueX), factRowHeight } });
    }

    if (data.reason.isNotEmpty())
    {
        const auto [at, got] = take (36);
        reasonRect = { x0, at, cw, got };
        take (10);
    }

    // Counts all projects and not the filtered ones, so the field does not vanish while the user
    // types in it.
    const bool filterShown = data.projects.size() > 7;
    projectFilter.setVisible (filterShown);
    {
        // The box grows with the list up to 4 rows and scrolls beyond that. One row stays reserved
        // when the filter matches nothing. The 48 pixels are the 32 of the title and the inner
        // margins of 8 above and below.
        const int listRows = juce::jlimit (1, 4, projectRowCount());
        const auto [at, got] = take (48 + projectRowHeight * listRows + (filterShown ? 28 : 0));
        usedBoxRect = { x0, at, cw, got };
        auto inside = usedBoxRect.reduced (8);
        usedTitleRect = inside.removeFromTop (32);
        if (filterShown)
            projectFilter.setBounds (inside.removeFromTop (28));
        projectViewport.setBounds (inside);
    }

    take (10);
    // Takes all the height that is left, but not less than 88, so the list inside keeps at least
    // 44 pixels even where the dock is too short.
    similarBoxRect = { x0, top, cw, juce::jmax (left, 88) };
    similarTitleRect = { x0 + 8, top + 8, cw - 16, 28 };
    similarListRect = { x0 + 8, top + 36, cw - 16, similarBoxRect.getHeight() - 44 };
    similarViewport.setBounds (similarListRect);
    layoutGridButton();

    // Comes after the viewports have their bounds, because the width of the project list is taken
    // from its viewport.
    refreshList();
    refreshSimilarList();
}

// The label must be the translated text used in resized. A fact that is not laid out gives an
// empty rectangle, which contains no point, so tooltipAt needs no extra check for it.
juce::Rectangle<int> StudioDock::factRow (const juce::String& label) const
{
    for (const auto& fact : facts)
        if (fact.label == label)
            return fact.labelRect.getUnion (fact.valueRect);
    return {};
}

juce::Rectangle<int> StudioDock::factValue (const juce::String& label) const
{
    for (const auto& fact : facts)
        if (fact.label == label)
            return fact.valueRect;
    return {};
}

//==============================================================================
juce::String StudioDock::titleOfUsedIn() const
{
    const auto n = (int) data.projects.size();
    return countedText (n, "Used in 1 project", "Used in COUNT projects");
}

juce::String StudioDock::titleOfSimilar() const
{
    return data.isAudio ? TRANS ("Similar samples") : TRANS ("Similar clips");
}

void StudioDock::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const int cw = juce::jmax (w - 24, 0), ih = juce::jmax (h - 16, 0);
    g.fillAll (Palette::raised);

    if (data.id == 0)
    {
        g.setFont (TonvikLookAndFeel::font (11.0f, false));
        g.setColour (Palette::textMuted);
        g.drawText (TRANS ("No clip selected"), 12, 40, cw, juce::jmax (ih, 32) - 32, juce::Justification::centredTop, true);
        return;
    }

    g.setFont (TonvikLookAndFeel::font (15.0f, true));
    g.setColour (Palette::text);
    g.drawFittedText (data.title, titleRect, juce::Justification::centredLeft, 1);
    if (! subtitleRect.isEmpty())
    {
        g.setFont (TonvikLookAndFeel::font (11.0f, false));
        g.setColour (Palette::textMuted);
        g.drawFittedText (data.subtitle, subtitleRect, juce::Justification::centredLeft, 1);
    }

    if (! previewRect.isEmpty())
    {
        ClipPreview::State state;
        // notes and wave point into data and are used only during this call. motion is null while
        // motion is off.
        state.notes = &data.picture;
        state.wave = &data.waves;
        state.message = data.pictureNote;
        state.isAudio = data.isAudio;
        state.hovered = previewHovered;
        state.playing = playing;
        state.playhead = playhead;
        state.motion = motionOn() ? &motion : nullptr;
        state.now = BarMotion::now();
        ClipPreview::paint (g, previewRect, previewRect.getHeight(), state);
    }

    {
        juce::Graphics::ScopedSaveState saved (g);
        // In a short dock factsRect may be lower than its rows, and the clip keeps the surplus
        // rows out of the blocks below.
        g.reduceClipRegion (factsRect);
        g.setFont (factFont());
        for (const auto& fact : facts)
        {
            g.setColour (Palette::textMuted);
            g.drawFittedText (fact.label, fact.labelRect, juce::Justification::centredLeft, 1);
            g.setColour (Palette::text);
            if (fact.label == TRANS ("Instrument"))
                paintTags (g, data.instrumentTags, data.instrumentText, fact.valueRect);
            else if (fact.label == TRANS ("Role"))
                paintTags (g, data.roleTags, data.roleText, fact.valueRect);
            else
            {
                g.drawFittedText (factText (data, fact.label), fact.valueRect, juce::Justification::centredLeft, 1);
            }
        }
    }

    if (! reasonRect.isEmpty())
    {
        g.setFont (factFont());
        g.setColour (Palette::textMuted);
        g.drawFittedText (data.reason, reasonRect, juce::Justification::centredLeft, 2);
    }

    // Both boxes share one look. A box without an area is skipped, title included.
    for (const auto& [box, titleArea, title] :
         { std::tuple { similarBoxRect, similarTitleRect, titleOfSimilar() }, std::tuple { usedBoxRect, usedTitleRect, titleOfUsedIn() } })
    {
        if (box.isEmpty())
            continue;
        g.setColour (Palette::inset);
        g.fillRoundedRectangle (box.toFloat(), 6.0f);
        g.setColour (Palette::outline);
        g.drawRoundedRectangle (box.toFloat().reduced (0.5f), 6.0f, 1.0f);
        g.setColour (Palette::text);
        g.setFont (TonvikLookAndFeel::font (13.0f, true));
        g.drawText (title, titleArea, juce::Justification::centredLeft, true);
    }
}

// Draws the tags from left to right at full width and clips them to the area instead of squeezing
// them. Without tags the fallback is fitted in as plain text. The steps must stay equal to those
// in tagsWidth.
void StudioDock::paintTags (juce::Graphics& g, const std::vector<std::pair<juce::String, juce::String>>& tags,
                            const juce::String& fallback, juce::Rectangle<int> area) const
{
    g.setFont (factFont());
    g.setColour (Palette::text);
    if (tags.empty())
    {
        g.drawFittedText (fallback, area, juce::Justification::centredLeft, 1);
        return;
    }
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (area);
    int x = area.getX();
    const auto comma = juce::String (", ");
    for (size_t i = 0; i < tags.size(); ++i)
    {
        if (i > 0)
        {
            const int cw = TextMeasure::width (comma, factFont());
            g.setColour (Palette::text);
            g.drawText (comma, x, area.getY(), cw, area.getHeight(), juce::Justification::centredLeft, false);
            x += cw;
        }
        const auto& [label, text] = tags[i];
        const int tw = TextMeasure::width (text, factFont());
        g.setColour (Palette::text);
        g.drawText (text, x, area.getY(), tw, area.getHeight(), juce::Justification::centredLeft, false);
        // The first text of a pair selects the icon, the second is the one drawn. The icon is 13
        // pixels wide after a gap of 4, which makes the step of 17 below.
        drawStudioTypeIcon (g, label, { (float) (x + tw + 4), (float) area.getCentreY() - 6.5f, 13.0f, 13.0f }, Palette::textMuted);
        x += tw + 17;
    }
}

//==============================================================================
juce::String StudioDock::tooltipAt (juce::Point<int> point) const
{
    if (data.id == 0)
        return {};
    if (data.canDrag && ClipPreview::hit (previewRect, previewRect.getHeight(), point, false, 1.0).part == ClipPreview::HitPart::grip)
        return data.isAudio ? TRANS ("Drag sample") : TRANS ("Drag as .mid");
    if (data.keyHint.isNotEmpty() && factValue (TRANS ("Key")).contains (point))
        return data.keyHint;
    if (data.hasType && data.typeHint.isNotEmpty())
        for (const auto& label : { TRANS ("Instrument"), TRANS ("Role"), TRANS ("Contains") })
            if (factRow (label).contains (point))
                return data.typeHint;
    if (data.hasForm && data.formHint.isNotEmpty() && factRow (TRANS ("Form")).contains (point))
        return data.formHint;
    if (data.tempoHint.isNotEmpty() && factValue (TRANS ("Tempo")).contains (point))
        return data.tempoHint;
    return {};
}

juce::String StudioDock::getTooltip()
{
    // The tooltip window passes no position, so the current one of the mouse is read.
    return tooltipAt (getMouseXYRelative());
}

void StudioDock::mouseMove (const juce::MouseEvent& e)
{
    const bool over = previewRect.contains (e.getPosition());
    // Repaints only when the pointer crosses the edge of the preview, not on every move.
    if (over != previewHovered)
    {
        previewHovered = over;
        repaint (previewRect);
    }
}

void StudioDock::mouseExit (const juce::MouseEvent&)
{
    previewHovered = false;
    repaint (previewRect);
}

void StudioDock::mouseDown (const juce::MouseEvent& e)
{
    // Reset on each press, before the early return, so a press on an empty dock cannot continue an
    // earlier drag.
    dragStarted = false;
    dragArmed = false;
    if (data.id == 0 || previewRect.isEmpty())
        return;
    const auto hit = ClipPreview::hit (previewRect, previewRect.getHeight(), e.getPosition(), previewHovered || playing,
                                       ClipPreview::shownOf (data.isAudio, &data.waves));
    // Only a press on the grip may become a drag; the other parts act at once, on the press.
    dragArmed = hit.part == ClipPreview::HitPart::grip && data.canDrag;
    if (hit.part == ClipPreview::HitPart::picture)
    {
        // While playing, the bar motion jumps to the pressed position right away and does not wait
        // for the next setPlayback.
        if (playing)
            motion.jumpTo (hit.position, BarMotion::now());
        if (onPlayAt)
            onPlayAt (hit.position);
    }
    else if (hit.part == ClipPreview::HitPart::playButton && onPlay)
    {
        onPlay();
    }
}

void StudioDock::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragArmed || ! data.canDrag || dragStarted || e.getDistanceFromDragStart() < dragDistance || ! onDrag)
        return;
    // Set before the call, so that further drag events, even those arriving during it, do not
    // start a second drag for the same press.
    dragStarted = true;
    onDrag (data.id, *this);
}

void StudioDock::mouseUp (const juce::MouseEvent&)
{
    dragArmed = false;
    dragStarted = false;
}

//==============================================================================
void StudioDock::ProjectList::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const auto bold = TonvikLookAndFeel::font (12.0f, true);
    g.setFont (bold);
    int y = 0;
    // Reads y by reference, so it must be called before the texts of a row are drawn and before y
    // moves on. Rows are numbered across projects and places, as in mouseMove.
    const auto rowStart = [&] (int row)
    {
        if (row == dock.projectHoverRow)
        {
            g.setColour (Palette::hoverWash);
            g.fillRect (0, y, w, projectRowHeight);
        }
    };
    int row = 0;
    // The same walk as in mouseDown and projectRowCount. All three must agree on the order and
    // number of rows, or clicks would hit another row than the one drawn.
    for (const int index : dock.visibleProjects())
    {
        const auto& project = dock.data.projects[(size_t) index];
        rowStart (row++);
        g.setColour (Palette::text);
        g.drawFittedText (juce::String::fromUTF8 (project.expanded ? "\xe2\x96\xbc" : "\xe2\x96\xb6"), 8, y, 16, projectRowHeight,
                          juce::Justification::centredLeft, 1);
        // The name starts at 24, or at 52 when a badge 22 pixels wide comes first, which leaves 6
        // pixels between them.
        int start = 24;
        if (TonvikLookAndFeel::dawBadgeCode (project.daw).isNotEmpty())
        {
            TonvikLookAndFeel::drawDawBadge (g, { 24.0f, (float) y + 8.0f, 22.0f, 14.0f }, project.daw, 9.0f);
            start = 52;
        }
        // Set again for the name, since the badge is drawn with a font size of its own.
        g.setFont (bold);
        g.setColour (Palette::text);
        g.drawFittedText (project.name, start, y, w - start - 56, projectRowHeight, juce::Justification::centredLeft, 1);
        g.setColour (Palette::textMuted);
        g.drawText (project.countText, w - 70, y, 60, projectRowHeight, juce::Justification::centredRight, true);
        y += projectRowHeight;
        if (! project.expanded)
            continue;
        for (const auto& place : project.places)
        {
            rowStart (row++);
            g.setColour (Palette::textMuted);
            g.drawFittedText (place.text, 34, y, w - 68, projectRowHeight, juce::Justification::centredLeft, 1);
            g.setColour (Palette::text);
            g.drawText (juce::String::fromUTF8 ("\xe2\x86\x92"), w - 30, y, 22, projectRowHeight, juce::Justification::centred, false);
            y += projectRowHeight;
        }
    }
}

void StudioDock::ProjectList::mouseMove (const juce::MouseEvent& e)
{
    const int row = e.y / projectRowHeight;
    if (row != dock.projectHoverRow)
    {
        dock.projectHoverRow = row;
        repaint();
    }
}

void StudioDock::ProjectList::mouseExit (const juce::MouseEvent&)
{
    // No row has the number -1, so the highlight goes away.
    dock.projectHoverRow = -1;
    repaint();
}

void StudioDock::ProjectList::mouseDown (const juce::MouseEvent& e)
{
    // Integer division rounds toward zero, so a small negative y would otherwise count as row 0.
    if (e.y < 0)
        return;
    int row = e.y / projectRowHeight;
    // Counts row down until it falls on a project or one of its places. With a first project open
    // with 2 places and a second one closed, row 3 becomes 2, then 0, and toggles the second; row
    // 2 becomes 1 and opens the second place of the first.
    for (const int index : dock.visibleProjects())
    {
        auto& project = dock.data.projects[(size_t) index];
        if (row == 0)
        {
            // The open state lives in the dock's record, so resized must follow to fit the box and
            // the list to the new number of rows.
            project.expanded = ! project.expanded;
            dock.resized();
            dock.repaint();
            return;
        }
        --row;
        if (! project.expanded)
            continue;
        if (row < (int) project.places.size())
        {
            // A copy: the callback may hand the dock a new record.
            const auto place = project.places[(size_t) row];
            if (dock.onOpenPlace)
                dock.onOpenPlace (place);
            return;
        }
        row -= (int) project.places.size();
    }
}
