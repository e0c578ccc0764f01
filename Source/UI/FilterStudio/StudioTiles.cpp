/*
 * Holds a list of result tiles and derives what drawing and input need from it: section starts,
 * tile rectangles, heading positions and an index from id to position. setTiles refreshes these
 * from new results, and resized lays the tiles out again for a new width. Painting, hit-testing
 * and visibleIds share candidates, a binary search over the tile tops, and then test the exact
 * rectangles. Mouse and key input changes marks and hover here, while selecting, playing, dragging
 * out and saving are passed on through callbacks. Positions in the list change with each result
 * list, so state that must last is kept by id and looked up through indexOf.
 */
#include "UI/FilterStudio/StudioTiles.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Pictures/ClipPreview.h"
#include "ViewModel/CountedText.h"

#include <algorithm>
#include <cmath>

namespace
{
const juce::String separator = juce::String::fromUTF8 ("  \xc2\xb7  ");

/** The texts joined by the separator, empty ones left out. */
juce::String joined (std::initializer_list<juce::String> parts)
{
    // The separator goes in front of a part once some text is there, so "A", "" and "B" give A and
    // B with a single separator between them.
    juce::String text;
    for (const auto& part : parts)
        if (part.isNotEmpty())
            text << (text.isEmpty() ? juce::String() : separator) << part;
    return text;
}
} // namespace

StudioTiles::StudioTiles()
{
    // The grid takes the keyboard focus so that Ctrl-A reaches it; other keys go on upwards.
    setWantsKeyboardFocus (true);
    indexById.max_load_factor (1.0f);
}

StudioTiles::~StudioTiles() = default;

int StudioTiles::columnsFor (int width)
{
    // A column is a tile plus the margin on its right; the first margin is taken off beforehand. A
    // width of 700 gives 688 / 226 = 3 columns, and a width of 100 gives 0, raised to 1 so that
    // later divisions by the column count are valid.
    return juce::jmax (1, (width - margin) / columnWidth);
}

int StudioTiles::heightFor (int width) const
{
    // Must add up the same steps as rebuildLayout, or the grid's height and its tiles would
    // disagree. The row count is rounded up: 5 tiles in 3 columns make (5 + 2) / 3 = 2 rows. With
    // a date heading that is 12 + 36 + 280 = 328, and the last tile ends at 316, one margin above
    // the bottom. An empty list needs just the margin.
    const int cols = columnsFor (width);
    int height = margin;
    for (size_t s = 0; s < sectionStarts.size(); ++s)
    {
        const int first = sectionStarts[s];
        const int end = s + 1 < sectionStarts.size() ? sectionStarts[s + 1] : (int) tiles.size();
        if (tiles[(size_t) first].dateHeading.isNotEmpty())
            height += headingBlock;
        height += rowStep * ((end - first + cols - 1) / cols);
    }
    return height;
}

void StudioTiles::rebuildLayout()
{
    const int width = getWidth();
    const int cols = columnsFor (width);
    // The columns share what the margins leave. At width 700 with 3 columns a tile gets (700 - 36
    // - 12) / 3 = 217, and the left edges are 12, 241 and 470. Where nothing is left the width
    // becomes 0, and such an empty rectangle contains no point, so indexAt never finds it.
    int tileWidth = (width - margin * cols - margin) / cols;
    if (tileWidth < 1)
        tileWidth = 0;

    // tileTops and tileRects run parallel to tiles, index by index. They are filled from top to
    // bottom, so tileTops never decreases; the binary searches in candidates and
    // verticalNeighborIndex depend on that.
    tileTops.clear();
    tileRects.clear();
    headings.clear();
    tileTops.reserve (tiles.size());
    tileRects.reserve (tiles.size());
    int y = margin;
    for (size_t s = 0; s < sectionStarts.size(); ++s)
    {
        const int first = sectionStarts[s];
        const int end = s + 1 < sectionStarts.size() ? sectionStarts[s + 1] : (int) tiles.size();
        if (const auto& heading = tiles[(size_t) first].dateHeading; heading.isNotEmpty())
        {
            headings.emplace_back (y, heading);
            y += headingBlock;
        }
        for (int j = 0; j < end - first; ++j)
        {
            const int top = y + (j / cols) * rowStep;
            tileTops.push_back (top);
            tileRects.emplace_back (margin + (j % cols) * (tileWidth + margin), top, tileWidth, tileHeight);
        }
        y += rowStep * ((end - first + cols - 1) / cols);
    }
}

void StudioTiles::resized()
{
    rebuildLayout();
}

// The order matters: the section starts must exist before rebuildLayout reads them, and indexById
// must hold the new ids before pruneMarks tests the marks against it. The first tile opens a
// section even without a date heading, so tiles ahead of the first heading are laid out too.
void StudioTiles::setTiles (std::vector<StudioTileView> newTiles)
{
    tiles = std::move (newTiles);
    sectionStarts.clear();
    for (size_t i = 0; i < tiles.size(); ++i)
        if (i == 0 || tiles[i].dateHeading.isNotEmpty())
            sectionStarts.push_back ((int) i);
    rebuildLayout();
    // The old index may now mean a different tile, so it is dropped without a repaint of its own
    // and looked up again at the pointer. Clearing dragId ends a pending drag of a tile that may
    // be gone.
    hoverIndex = -1;
    refreshHover();
    dragId = 0;

    indexById.clear();
    indexById.reserve (tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i)
        indexById[tiles[i].id] = (int) i;
    pruneMarks();
    resized();
    repaint();
}

int StudioTiles::indexOf (long long id) const
{
    const auto found = indexById.find (id);
    return found != indexById.end() ? found->second : -1;
}

void StudioTiles::setPicture (long long id, const NotePictureView& picture, const juce::String& note)
{
    // An id that is no longer in the results is ignored, so a picture that arrives late does no
    // harm.
    if (const int index = indexOf (id); index >= 0)
    {
        tiles[(size_t) index].picture = picture;
        tiles[(size_t) index].pictureNote = note;
        repaint (tileRects[(size_t) index]);
    }
}

void StudioTiles::setWave (long long id, const std::vector<WavePoint>& points, const juce::String& note)
{
    if (const int index = indexOf (id); index >= 0)
    {
        tiles[(size_t) index].waves = points;
        tiles[(size_t) index].pictureNote = note;
        repaint (tileRects[(size_t) index]);
    }
}

bool StudioTiles::hasWave (long long id) const
{
    const int index = indexOf (id);
    return index >= 0 && ! tiles[(size_t) index].waves.empty();
}

void StudioTiles::setSelected (long long id)
{
    if (id == selected)
        return;
    repaintTile (selected);
    selected = id;
    repaintTile (selected);
}

int StudioTiles::selectedIndex() const
{
    return indexOf (selected);
}

void StudioTiles::repaintTile (long long id)
{
    if (const int index = indexOf (id); index >= 0)
        repaint (tileRects[(size_t) index]);
}

void StudioTiles::repaintMotion()
{
    repaintTile (motion.item);
}

std::pair<int, int> StudioTiles::candidates (int top, int bottom) const
{
    // A tile is as tall as rowReach, so one whose top lies more than that above the range cannot
    // touch it. With tops 12, 152 and 292 and a point at y 200, the range 72 to 200 leaves just
    // the row at 152. Both bounds are inclusive and the x position is not looked at, so callers
    // still test the rectangles.
    const auto first = std::lower_bound (tileTops.begin(), tileTops.end(), top - rowReach);
    const auto last = std::upper_bound (first, tileTops.end(), bottom);
    return { (int) (first - tileTops.begin()), (int) (last - tileTops.begin()) };
}

int StudioTiles::indexAt (juce::Point<int> point) const
{
    const auto [first, last] = candidates (point.y, point.y);
    for (int i = first; i < last; ++i)
        if (tileRects[(size_t) i].contains (point))
            return i;
    return -1;
}

int StudioTiles::verticalNeighborIndex (int index, int direction) const
{
    if (index < 0 || direction == 0 || index >= (int) tiles.size())
        return -1;
    const int top = tileTops[(size_t) index];
    const auto centre = tileRects[(size_t) index].getCentreX();
    int targetTop = 0;
    if (direction > 0)
    {
        // Tiles of one row share the same top, so the next larger top is the next row, even across
        // a date heading.
        const auto next = std::upper_bound (tileTops.begin(), tileTops.end(), top);
        if (next == tileTops.end())
            return -1;
        targetTop = *next;
    }
    else
    {
        const auto same = std::lower_bound (tileTops.begin(), tileTops.end(), top);
        if (same == tileTops.begin())
            return -1;
        targetTop = *(same - 1);
    }
    const auto [rowBegin, rowEnd] = std::equal_range (tileTops.begin(), tileTops.end(), targetTop);
    int best = -1, bestDistance = 0;
    for (auto it = rowBegin; it != rowEnd; ++it)
    {
        const int i = (int) (it - tileTops.begin());
        const int distance = std::abs (tileRects[(size_t) i].getCentreX() - centre);
        // A shorter row may have no tile in the same column. From the third column at width 700, a
        // row of two gives its second tile, 229 pixels away, rather than the first at 458. On a
        // tie the left tile wins.
        if (best < 0 || distance < bestDistance)
        {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

std::vector<long long> StudioTiles::visibleIds() const
{
    std::vector<long long> ids;
    const auto* viewport = findParentComponentOfClass<juce::Viewport>();
    if (viewport == nullptr || viewport->getViewedComponent() == nullptr)
        return ids;
    // The view area is in the viewed component's coordinates. Converting it keeps the result right
    // when the grid sits deeper inside that component.
    const auto view = getLocalArea (viewport->getViewedComponent(), viewport->getViewArea());
    const auto [first, last] = candidates (view.getY(), view.getBottom());
    for (int i = first; i < last; ++i)
        if (tileRects[(size_t) i].intersects (view))
            ids.push_back (tiles[(size_t) i].id);
    return ids;
}

void StudioTiles::setPlayback (long long id, std::optional<double> position, std::optional<double> seconds)
{
    const double now = BarMotion::now();
    repaintTile (playingId);
    if (id != 0)
    {
        // A motion belongs to one tile. When another tile starts, the former one is repainted
        // while motion.item still names it, and then the motion starts afresh. Without a position
        // or a length, or with motion switched off for this kind, it is stopped instead.
        if (id != motion.item)
        {
            repaintTile (motion.item);
            motion = BarMotion();
        }
        playingId = id;
        playhead = position;
        if (motionOn (id) && position.has_value() && seconds.has_value())
            motion.play (id, *position, *seconds, now);
        else
            motion.stop (now);
    }
    else
    {
        playingId = 0;
        playhead = position;
        motion.stop (now);
    }
    repaintTile (id);
}

void StudioTiles::setMotion (bool waves, bool notes)
{
    waveMotion = waves;
    noteMotion = notes;
    if (motion.item != 0 && ! motionOn (motion.item))
    {
        repaintTile (motion.item);
        motion = BarMotion();
    }
}

void StudioTiles::setHover (int index)
{
    if (index == hoverIndex)
        return;
    if (juce::isPositiveAndBelow (hoverIndex, (int) tileRects.size()))
        repaint (tileRects[(size_t) hoverIndex]);
    hoverIndex = index;
    if (juce::isPositiveAndBelow (hoverIndex, (int) tileRects.size()))
        repaint (tileRects[(size_t) hoverIndex]);
}

void StudioTiles::refreshHover()
{
    // A pointer at rest sends no mouseMove when the tiles change beneath it, so its position is
    // asked for here.
    if (isMouseOver())
        setHover (indexAt (getMouseXYRelative()));
}

void StudioTiles::pruneMarks()
{
    for (auto it = marked.begin(); it != marked.end();)
        it = indexById.count (*it) != 0 ? std::next (it) : marked.erase (it);
}

//==============================================================================
juce::PopupMenu StudioTiles::saveMenuFor (int index)
{
    juce::PopupMenu menu;
    if (! juce::isPositiveAndBelow (index, (int) tiles.size()))
        return menu;
    // A tile outside the marking replaces it, while a marked tile keeps the whole set. With three
    // tiles marked, the menu on one of them counts 3 files, but on a fourth tile it counts 1.
    if (const auto id = tiles[(size_t) index].id; marked.count (id) == 0)
    {
        marked = { id };
        repaint();
    }
    menu.addItem (1, countedText ((std::int64_t) marked.size(), "Save as...", "Save COUNT files as..."));
    return menu;
}

void StudioTiles::showSaveMenu (int index)
{
    // The menu returns at once and answers later, when this component may already be deleted; the
    // safe pointer is then null.
    juce::Component::SafePointer<StudioTiles> self (this);
    saveMenuFor (index).showMenuAsync (juce::PopupMenu::Options().withMousePosition(), [self] (int result)
    {
        if (self != nullptr)
            self->saveMenuChosen (result);
    });
}

// The marks are read when the choice arrives, not when the menu opened, so ids pruned by setTiles
// in between are left out. Closing the menu without a choice gives 0 and does nothing.
void StudioTiles::saveMenuChosen (int result)
{
    // A set keeps the ids ascending: audio files, being negative, come first.
    if (result == 1 && onSaveAs)
        onSaveAs ({ marked.begin(), marked.end() });
}

//==============================================================================
void StudioTiles::mouseMove (const juce::MouseEvent& e)
{
    const int index = indexAt (e.getPosition());
    setHover (index);
    // 108 is the offset at which paintTile draws the line with the date, so the hint covers the
    // lowest 20 pixels of the tile across its full width.
    const bool overDate = index >= 0 && e.y >= tileTops[(size_t) index] + 108;
    setTooltip (overDate ? tiles[(size_t) index].dateHint : juce::String());
}

void StudioTiles::mouseExit (const juce::MouseEvent&)
{
    setHover (-1);
}

void StudioTiles::mouseDown (const juce::MouseEvent& e)
{
    grabKeyboardFocus();
    dragId = 0;
    dragStarted = false;
    const int index = indexAt (e.getPosition());
    if (index < 0)
        return;
    const auto& tile = tiles[(size_t) index];
    // The id is a copy and stays valid if a callback below replaces the tiles; the reference to
    // the tile would not.
    const auto id = tile.id;

    // Linux has no Control-click menu: only the right button opens it, so Ctrl marks.
    if (e.mods.isPopupMenu())
    {
        showSaveMenu (index);
        return;
    }
    if (e.mods.isCommandDown())
    {
        if (marked.erase (id) == 0)
            marked.insert (id);
        anchorId = id;
        repaintTile (id);
        return;
    }
    if (e.mods.isShiftDown())
    {
        // The range is added to the existing marks and the anchor stays. With the anchor at 2, a
        // press on 5 marks 2 to 5, and a further one on 0 adds 0 and 1. If the anchor's tile is
        // not in the results, just the pressed tile is added.
        if (const int anchorIndex = indexOf (anchorId); anchorIndex >= 0)
            for (int i = juce::jmin (anchorIndex, index); i <= juce::jmax (anchorIndex, index); ++i)
                marked.insert (tiles[(size_t) i].id);
        else
            marked.insert (id);
        repaint();
        return;
    }

    marked = { id };
    anchorId = id;
    repaint();
    const bool playing = playingId != 0 && id == playingId;
    // The rectangle and picture height must be the ones paintTile hands to ClipPreview, so that a
    // press meets what is drawn there.
    const auto hit = ClipPreview::hit (tileRects[(size_t) index], pictureHeight, e.getPosition(), index == hoverIndex || playing,
                                       ClipPreview::shownOf (tile.isAudio, &tile.waves));
    switch (hit.part)
    {
        case ClipPreview::HitPart::picture:
            if (playing)
                motion.jumpTo (hit.position, BarMotion::now());
            if (onPlayAt)
                onPlayAt (id, hit.position);
            break;
        case ClipPreview::HitPart::playButton:
            if (onPlay)
                onPlay (id);
            break;
        case ClipPreview::HitPart::grip:
            dragId = id;
            break;
        case ClipPreview::HitPart::none:
            if (onSelect)
                onSelect (id);
            break;
    }
}

void StudioTiles::mouseDrag (const juce::MouseEvent& e)
{
    if (dragId == 0 || dragStarted || e.getDistanceFromDragStart() < dragDistance || ! onDragOut)
        return;
    // Set before the callback, so that a drag event arriving while it runs cannot start a second
    // drag for the same press.
    dragStarted = true;
    onDragOut (dragId, *this);
}

void StudioTiles::mouseUp (const juce::MouseEvent&)
{
    dragId = 0;
    dragStarted = false;
}

bool StudioTiles::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Some keyboards report a control chord as a control character, so the key code counts too.
    const bool letterA = key.getTextCharacter() == 'a' || (key.getKeyCode() == 'A' && ! mods.isShiftDown());
    if (! letterA || ! (mods.isCommandDown() || mods.isCtrlDown()))
        return false;
    for (const auto& tile : tiles)
        marked.insert (tile.id);
    repaint();
    return true;
}

//==============================================================================
void StudioTiles::paint (juce::Graphics& g)
{
    const auto area = g.getClipBounds().getIntersection (getLocalBounds());
    const double now = BarMotion::now();

    const auto headingFont = TonvikLookAndFeel::font (15.0f, true);
    for (const auto& [y, text] : headings)
    {
        if (y < area.getY() - 24 || y > area.getBottom())
            continue;
        const int w = TextMeasure::width (text, headingFont);
        g.setFont (headingFont);
        g.setColour (Palette::accent);
        g.drawText (text, margin, y, w + 8, 24, juce::Justification::centredLeft, true);
        g.setColour (Palette::outlineStrong);
        // The line begins 8 pixels after the text box, which ends at 12 + w + 8, and stops one
        // margin before the right edge. At width 700 with a text of 100 it runs from 128 to 688.
        g.fillRect (w + 28, y + 12, juce::jmax (0, getWidth() - margin - (w + 28)), 1);
    }

    const auto [first, last] = candidates (area.getY(), area.getBottom());
    for (int i = first; i < last; ++i)
        if (tileRects[(size_t) i].intersects (area))
            paintTile (g, i, now);
}

void StudioTiles::paintTile (juce::Graphics& g, int index, double now) const
{
    const auto& tile = tiles[(size_t) index];
    const auto r = tileRects[(size_t) index];
    const int x = r.getX(), y = r.getY(), w = r.getWidth();
    const bool emphasised = marked.count (tile.id) != 0 || (selected != 0 && tile.id == selected);
    const bool playing = playingId != 0 && tile.id == playingId;

    g.setColour (emphasised ? Palette::accentTint : Palette::raised);
    g.fillRoundedRectangle (r.toFloat(), 5.0f);

    {
        // The rounded clip keeps the preview inside the tile's corners. It ends with this block;
        // otherwise it would also cut the outline and the texts below.
        juce::Graphics::ScopedSaveState saved (g);
        juce::Path shape;
        shape.addRoundedRectangle (r.toFloat(), 5.0f);
        g.reduceClipRegion (shape);
        ClipPreview::State state;
        state.notes = &tile.picture;
        state.wave = &tile.waves;
        state.message = tile.pictureNote;
        state.isAudio = tile.isAudio;
        state.hovered = index == hoverIndex;
        state.playing = playing;
        state.playhead = playing ? playhead : std::nullopt;
        // The one motion object goes to the tile it belongs to, and just while motion is on for
        // that kind; other tiles get null.
        state.motion = motionOn (tile.id) && motion.item == tile.id ? &motion : nullptr;
        state.now = now;
        ClipPreview::paint (g, r, pictureHeight, state);
    }

    const auto outline = r.toFloat().reduced (0.5f);
    g.setColour (emphasised || playing ? Palette::accent : Palette::outline);
    g.drawRoundedRectangle (outline.withSize (juce::jmax (0.0f, outline.getWidth()), juce::jmax (0.0f, outline.getHeight())), 5.0f,
                            playing ? 2.0f : 1.0f);

    g.setFont (TonvikLookAndFeel::font (12.0f, true));
    g.setColour (Palette::text);
    g.drawFittedText (tile.title, x + 30, y + 69, w - 96, 18, juce::Justification::centredLeft, 1);

    const auto cornerFont = TonvikLookAndFeel::font (11.0f, true);
    g.setFont (cornerFont);
    if (tile.similarSource)
    {
        // The badge ends 10 pixels before the tile's right edge. With the text capped at 44 it
        // starts at w - 64 at the earliest, past the title, which ends at w - 66.
        const int b = juce::jmin (TextMeasure::width (tile.similarText, cornerFont), 44);
        const juce::Rectangle<int> badge (x + w - b - 20, y + 70, b + 10, 16);
        g.setColour (Palette::accent);
        g.fillRoundedRectangle (badge.toFloat(), 3.0f);
        g.setColour (Palette::onAccent);
        g.drawFittedText (tile.similarText, badge, juce::Justification::centred, 1);
    }
    else
    {
        const bool similar = tile.similarText.isNotEmpty();
        g.setColour (similar ? Palette::accentBright : Palette::textMuted);
        g.drawText (similar ? tile.similarText : tile.countText, x + w - 64, y + 69, 54, 18, juce::Justification::centredRight, true);
    }

    const auto lineFont = TonvikLookAndFeel::font (11.0f, false);
    g.setFont (lineFont);
    g.setColour (Palette::textMuted);
    const auto places = ! tile.isAudio && tile.trackName.isNotEmpty() ? joined ({ tile.trackName, tile.projectText }) : tile.projectText;
    g.drawFittedText (places, x + 30, y + 90, w - 40, 16, juce::Justification::centredLeft, 1);

    int d = 0;
    if (tile.dateText.isNotEmpty())
    {
        const auto dateFont = TonvikLookAndFeel::font (10.0f, false);
        // The date badge is set against the right end of the text line and takes its width from
        // the details. In a tile 217 wide, a date of 60 gives d = 72: the badge covers 135 to 207
        // and the details get 30 to 135. Below a width of 40 d goes negative, which the jmax calls
        // catch.
        d = juce::jmin (TextMeasure::width (tile.dateText, dateFont) + 12, w - 40);
        const juce::Rectangle<int> badge (x + 30 + (w - 40) - d, y + 109, juce::jmax (d, 0), 14);
        g.setColour (tile.dateByHand ? Palette::accentDeep : Palette::outlineStrong);
        g.drawRoundedRectangle (badge.toFloat(), 3.0f, 1.0f);
        g.setColour (tile.dateByHand ? Palette::accentBright : Palette::textSecondary);
        g.setFont (dateFont);
        g.drawText (tile.dateText, badge.getX() + 4, badge.getY(), juce::jmax (d, 8) - 8, 14, juce::Justification::centred, true);
        g.setFont (lineFont);
    }

    auto details = tile.isAudio ? tile.lengthText : joined ({ tile.lengthText, tile.pitchText });
    details = joined ({ details, tile.mutedHint });
    // The corner shows the similarity text in this case, so the count moves down to the end of the
    // details.
    if (tile.similarText.isNotEmpty())
        details = joined ({ details, tile.countText });
    g.setColour (Palette::textMuted);
    g.drawFittedText (details, x + 30, y + 108, w - 40 - d, 16, juce::Justification::centredLeft, 1);
}
