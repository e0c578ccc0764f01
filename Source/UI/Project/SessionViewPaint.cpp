/*
 * Draws the grid from the kept data and the current scroll, or only a centred message when there
 * is one. The header, scene column and grid area are each clipped to their own rectangle, so
 * scrolled content cannot spill into a neighbour. The header, scene and line loops visit just the
 * rows or columns in view, while cells are tested against the clip. boxState merges selection,
 * hover, flash and playback into the state each clip box is painted from.
 */
#include "UI/Project/SessionView.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "ViewModel/CountedText.h"

namespace
{
const juce::Colour unknownColour { (juce::uint32) 0xFF7A8494 };
// Names may be squeezed to 85% of their width before they are cut short.
constexpr float nameSqueeze = 0.85f;
} // namespace

void SessionView::paint (juce::Graphics& g)
{
    g.fillAll (Palette::background);
    if (shown.message.isNotEmpty())
    {
        g.setColour (Palette::textMuted);
        g.setFont (TonvikLookAndFeel::font (12.0f, false));
        g.drawFittedText (shown.message, getLocalBounds(), juce::Justification::centred, 2);
        return;
    }
    paintHeader (g);
    paintSceneColumn (g);

    // Restores the clip region when paint returns.
    const juce::Graphics::ScopedSaveState saved (g);
    if (! g.reduceClipRegion (gridArea))
        return;
    paintGridLines (g);
    paintCells (g);
    paintRestRow (g);
}

void SessionView::paintHeader (juce::Graphics& g) const
{
    const juce::Graphics::ScopedSaveState saved (g);
    if (! g.reduceClipRegion (headerArea))
        return;
    g.setFont (TonvikLookAndFeel::font (10.0f, false));
    const int first = juce::jmax (0, scroll.x / columnWidth);
    // One past the last column in view: scroll 130 and width 300 give first = 1 and end = 430 /
    // 120 + 1 = 4, so columns 1 to 3 are drawn.
    const int end = juce::jmin ((int) shown.tracks.size(), (scroll.x + headerArea.getWidth()) / columnWidth + 1);
    for (int i = first; i < end; ++i)
    {
        const auto& track = shown.tracks[(size_t) i];
        const int left = headerArea.getX() + columnWidth * i - scroll.x;
        g.setColour (track.colour);
        g.fillRect (left, headerArea.getY() + 2, 4, juce::jmax (0, headerArea.getHeight() - 4));
        g.setColour (Palette::textMuted);
        // The name starts 2 px after the 4 px colour strip and ends 2 px before the next column: 6
        // + 112 = 118 of 120.
        g.drawFittedText (track.name, left + 6, headerArea.getY(), 112, headerArea.getHeight(),
                          juce::Justification::centredLeft, 1, nameSqueeze);
    }
}

void SessionView::paintSceneColumn (juce::Graphics& g) const
{
    const juce::Graphics::ScopedSaveState saved (g);
    if (! g.reduceClipRegion (sceneArea))
        return;
    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    const int first = juce::jmax (0, scroll.y / rowHeight);
    const int end = juce::jmin (visibleSceneCount(), (scroll.y + sceneArea.getHeight()) / rowHeight + 1);
    for (int i = first; i < end; ++i)
    {
        g.setColour (Palette::textMuted);
        // Indexed without a check of its own, so sceneNames must hold a name for every visible
        // scene.
        g.drawFittedText (shown.sceneNames[(size_t) i], sceneArea.getX() + 27, sceneArea.getY() + rowHeight * i - scroll.y,
                          juce::jmax (0, sceneArea.getWidth() - 31), rowHeight, juce::Justification::centredLeft, 1, nameSqueeze);
        paintSceneControls (g, i);
    }
}

void SessionView::paintSceneControls (juce::Graphics& g, int scene) const
{
    if (! scenePlayable (scene))
        return;
    // The symbol sits in a 16 px square centred in the row (21 + 16 + 21 = 58). scenePlayRowAt
    // accepts 2 px more on every side, so a shift here needs the same shift there.
    const float x = (float) sceneArea.getX() + 7.0f;
    const float y = (float) (sceneArea.getY() + rowHeight * scene - scroll.y + 21);
    if (scene == soundingScene)
    {
        g.setColour (Palette::accent);
        g.fillRoundedRectangle (x + 2.5f, y + 2.5f, 11.0f, 11.0f, 1.5f);
        return;
    }
    juce::Path triangle;
    triangle.addTriangle (x + 3.0f, y + 1.0f, x + 3.0f, y + 15.0f, x + 15.0f, y + 8.0f);
    g.setColour (Palette::textMuted);
    g.fillPath (triangle);
}

void SessionView::paintGridLines (juce::Graphics& g) const
{
    g.setColour (Palette::outline);
    const int visible = visibleSceneCount();
    const int firstRow = juce::jmax (0, scroll.y / rowHeight);
    // One more than the visible scenes, so the last row gets its bottom line too; the columns
    // below do the same for the right edge.
    const int endRow = juce::jmin (visible + 1, (scroll.y + gridArea.getHeight()) / rowHeight + 1);
    for (int r = firstRow; r < endRow; ++r)
        g.fillRect (gridArea.getX(), gridArea.getY() + rowHeight * r - scroll.y, gridArea.getWidth(), 1);

    const int firstColumn = juce::jmax (0, scroll.x / columnWidth);
    const int endColumn = juce::jmin ((int) shown.tracks.size() + 1, (scroll.x + gridArea.getWidth()) / columnWidth + 1);
    for (int c = firstColumn; c < endColumn; ++c)
        g.fillRect (gridArea.getX() + columnWidth * c - scroll.x, gridArea.getY(), 1, gridArea.getHeight());
}

ClipBox::State SessionView::boxState (const SessionCellView& cell) const
{
    ClipBox::State state;
    state.colour = cell.sampleMissing ? unknownColour : cell.colour;
    state.title = cell.clip.text;
    state.selected = cell.clipId == selectedClipId;
    state.hovered = cell.clipId == hoveredClip;
    state.canPlay = cell.canPlay;
    state.canDrag = cell.canDrag;
    state.missing = cell.sampleMissing;
    state.flash = flash.strength (cell.clipId);
    state.mouse = mousePoint;

    // A playing sample marks only the cell it was started from. Other cells of that sample fall
    // through to the last branch and show as playing only with their scene.
    if (cell.sampleId != 0 && cell.sampleId == playingSample && cell.clipId == clickedClipForSample)
    {
        state.playing = true;
        // The position is a fraction of the whole file, so it is converted to the part this cell's
        // picture shows.
        if (samplePosition && cell.wave != nullptr)
            state.playhead = WaveWindows::inPicture (*samplePosition, cell.window);
    }
    else if (cell.sampleId == 0 && cell.clipId == playingClip && playingClip != 0)
    {
        state.playing = true;
        // Already a fraction of the picture, so it is used as it is, but only when there are notes
        // to draw it over.
        if (clipPosition && ! cell.notes.notes.empty())
            state.playhead = clipPosition;
    }
    else
        state.playing = cell.sceneIndex == soundingScene;

    // Runs last, so a scene playhead replaces one set above. A cell with a missing sample gets
    // none from here.
    if (cell.sceneIndex == soundingScene && ! cell.sampleMissing)
        if (const auto found = scenePlayheads.find (cell.clipId); found != scenePlayheads.end())
            state.playhead = found->second;

    return state;
}

void SessionView::paintCells (juce::Graphics& g) const
{
    // Only what this paint can reach: a repaint of one cell draws one box.
    const auto reach = g.getClipBounds().getIntersection (gridArea);
    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    for (const auto& cell : shown.cells)
    {
        const auto box = cellRect (cell).reduced (2);
        // A cell of a folded scene has an empty rectangle and is dropped here.
        if (box.isEmpty() || ! box.intersects (reach))
            continue;

        const auto state = boxState (cell);
        ClipBox::paint (g, box, state, cell.notes, cell.wave.get(), nullptr);
        // Drawn after the box so that the warning frame stays on top of it.
        if (cell.sharesSlot)
        {
            g.setColour (Palette::warning);
            g.drawRect (box, 1);
        }
    }
}

void SessionView::paintRestRow (juce::Graphics& g) const
{
    const int folded = shown.trailingEmptyScenes;
    if (folded <= 0 || gridArea.getWidth() <= 0)
        return;
    // Follows directly below the visible scenes: with 3 of them and a scroll of 58, its top is 174
    // - 58 = 116 px below the grid's top.
    const juce::Rectangle<int> row (gridArea.getX(), gridArea.getY() + rowHeight * visibleSceneCount() - scroll.y,
                                    gridArea.getWidth(), restRowHeight);
    if (! row.intersects (gridArea))
        return;
    g.setColour (Palette::inset);
    g.fillRect (row);
    const auto text = countedText (folded, "COUNT more scene is empty", "COUNT more scenes are empty");
    g.setColour (Palette::textMuted);
    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    g.drawFittedText (text, gridArea.getX() + 4, row.getY(),
                      juce::jmax (0, gridArea.getWidth() - 8), restRowHeight, juce::Justification::centredLeft, 1);
}
