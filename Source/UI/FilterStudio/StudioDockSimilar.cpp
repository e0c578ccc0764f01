/*
 * Fills, paints and handles the mouse for the box of similar results. The rows live in
 * data.similar: setSimilar replaces the whole list, later setters patch one row or the playing
 * state, and the list component reads it all back through its dock reference. While a search runs
 * or a note is set, a message takes the place of the rows, and size, hit tests and the grid button
 * follow that state. Row geometry is written both in layoutSimilarRow and as plain numbers in the
 * hit tests and paint, so a change must reach them all.
 */
#include "UI/FilterStudio/StudioDock.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Pictures/ClipPicture.h"
#include "UI/Pictures/ClipRowPainter.h"
#include "UI/FilterStudio/StudioTypeIcons.h"

namespace
{
constexpr int rowHeight = StudioDock::similarRowHeight;
const juce::Colour waveDark (0xFF78440E), waveBright (0xFFB86A20);

// Tests the 32 px band that the grip and picture fill, with right and bottom edges excluded. Row 2
// starts at y 88, so it accepts y 94 to 125.
bool inBlock (juce::Point<int> point, int row, int left, int right)
{
    const int top = row * rowHeight;
    return point.x >= left && point.x < right && point.y >= top + 6 && point.y < top + 38;
}
} // namespace

StudioDock::SimilarRowLayout StudioDock::layoutSimilarRow (juce::Rectangle<int> row)
{
    // In a 300 px wide row the text runs from x 116 to 238 and the score from 238 to 292. The play
    // button lies inside the picture, so a press on it counts as a press on the picture.
    const int x = row.getX(), y = row.getY(), w = row.getWidth(), h = row.getHeight();
    return { { x + 8, y + 6, 22, 32 }, { x + 30, y + 6, 78, 32 }, { x + 82, y + 12, 20, 20 }, { x + 116, y, w - 178, h },
             { x + w - 62, y, 54, h } };
}

bool StudioDock::similarRowsShown() const
{
    // Also true for an empty list without a note, so callers that need a row must check for that
    // too.
    return ! data.similarSearching && data.similarNote.isEmpty();
}

bool StudioDock::isPlayingRow (const StudioSimilarClip& clip) const
{
    // A row with a sample key is matched by key alone; its id is not consulted.
    if (clip.sampleKey.isNotEmpty())
        return clip.sampleKey == similarPlayingSample;
    return similarPlayingClip != 0 && clip.id == similarPlayingClip;
}

void StudioDock::setSimilar (std::vector<StudioSimilarClip> clips, bool searching, const juce::String& note)
{
    data.similar = std::move (clips);
    data.similarSearching = searching;
    data.similarNote = note;
    // A press made on the old rows must not start a drag from the new ones.
    similarDragId = 0;
    similarDragArmed = similarDragStarted = false;
    refreshSimilarList();
    resized();
    repaint();
}

void StudioDock::refreshSimilarList()
{
    // A message or an empty list still keeps the height of one row.
    const bool oneRow = ! similarRowsShown() || data.similar.empty();
    similarList.setSize (juce::jmax (1, similarViewport.getWidth() - similarViewport.getScrollBarThickness()),
                         oneRow ? rowHeight : rowHeight * (int) data.similar.size());
    similarList.repaint();
}

void StudioDock::setSimilarGridSource (long long id)
{
    gridSource = id;
    resized();
}

void StudioDock::layoutGridButton()
{
    // Needs a freshly computed similarTitleRect on each pass: the button's width is cut from it
    // below, so a second pass on the same rectangle would shift the button left and shorten the
    // title again.
    const bool shown = data.id != 0 && similarRowsShown() && ! data.similar.empty();
    const auto caption = gridSource != 0 && gridSource == data.id ? TRANS ("Close grid") : TRANS ("Show in grid");
    gridButton.setButtonText (caption);
    gridButton.setTitle (caption);
    gridButton.setVisible (shown);
    if (! shown)
    {
        gridButton.setBounds ({});
        return;
    }
    const int width = juce::jmin (gridButton.preferredWidth(), similarTitleRect.getWidth() / 2);
    const int height = TonvikButton::height (true);
    gridButton.setBounds (similarTitleRect.getRight() - width, similarTitleRect.getCentreY() - height / 2, width, height);
    similarTitleRect.removeFromRight (width);
}

void StudioDock::setSimilarPicture (long long id, const NotePictureView& picture)
{
    for (size_t i = 0; i < data.similar.size(); ++i)
        if (data.similar[i].id == id)
        {
            data.similar[i].picture = picture;
            similarList.repaintRow ((int) i);
            return;
        }
}

void StudioDock::setSimilarWave (long long id, const std::vector<WavePoint>& points)
{
    for (size_t i = 0; i < data.similar.size(); ++i)
        if (data.similar[i].id == id)
        {
            data.similar[i].waves = points;
            similarList.repaintRow ((int) i);
            return;
        }
}

void StudioDock::setSimilarPlayingClip (long long id)
{
    if (id == similarPlayingClip)
        return;
    similarPlayingClip = id;
    // Both the row that stops and the one that starts change, so the whole list is repainted.
    similarList.repaint();
}

void StudioDock::setSimilarPlayingSample (const juce::String& key)
{
    if (key == similarPlayingSample)
        return;
    similarPlayingSample = key;
    similarList.repaint();
}

void StudioDock::setSimilarPlayhead (std::optional<double> position)
{
    // Stored even when no row matches, so a row that starts playing later is painted with it.
    similarPlayhead = position;
    for (size_t i = 0; i < data.similar.size(); ++i)
        if (isPlayingRow (data.similar[i]))
        {
            similarList.repaintRow ((int) i);
            return;
        }
}

//==============================================================================
int StudioDock::SimilarList::rowAt (int y) const
{
    // Negative y needs its own test, because integer division would turn -1 / 44 into row 0.
    if (! dock.similarRowsShown() || y < 0)
        return -1;
    const int row = y / rowHeight;
    return row < (int) dock.data.similar.size() ? row : -1;
}

int StudioDock::SimilarList::pictureRowAt (juce::Point<int> point) const
{
    const int row = rowAt (point.y);
    return row >= 0 && inBlock (point, row, 8, 108) ? row : -1;
}

void StudioDock::SimilarList::repaintRow (int row)
{
    if (row >= 0)
        repaint (0, row * rowHeight, getWidth(), rowHeight);
}

void StudioDock::SimilarList::setHoverRow (int row)
{
    if (row == hoverRow)
        return;
    // The old row is repainted to drop its highlight and the new one to gain it; repaintRow
    // ignores -1.
    repaintRow (hoverRow);
    hoverRow = row;
    repaintRow (hoverRow);
}

void StudioDock::SimilarList::mouseMove (const juce::MouseEvent& e)
{
    setHoverRow (pictureRowAt (e.getPosition()));
}

void StudioDock::SimilarList::mouseExit (const juce::MouseEvent&)
{
    setHoverRow (-1);
}

void StudioDock::SimilarList::mouseDown (const juce::MouseEvent& e)
{
    dock.similarDragId = 0;
    dock.similarDragArmed = false;
    const int row = rowAt (e.y);
    if (row < 0)
        return;
    // A copy, so that the key passed by reference stays valid if the callback replaces the list.
    const auto clip = dock.data.similar[(size_t) row];
    // Only the first press of a double click plays; the second falls through and leaves the drag
    // unarmed, since it lies outside the grip.
    if (inBlock (e.getPosition(), row, 30, 108) && e.getNumberOfClicks() == 1)
    {
        if (dock.onPlaySimilar)
            dock.onPlaySimilar (clip.id, clip.sampleKey);
        return;
    }
    dock.similarDragId = clip.id;
    dock.similarDragArmed = inBlock (e.getPosition(), row, 8, 30);
}

void StudioDock::SimilarList::mouseDrag (const juce::MouseEvent& e)
{
    // similarDragStarted limits onDrag to one call per press, however far the pointer moves on.
    if (! dock.similarDragArmed || dock.similarDragStarted || e.getDistanceFromDragStart() < dragDistance || ! dock.onDrag
        || dock.similarDragId == 0)
        return;
    dock.similarDragStarted = true;
    dock.onDrag (dock.similarDragId, *this);
}

void StudioDock::SimilarList::mouseUp (const juce::MouseEvent&)
{
    dock.similarDragArmed = false;
    dock.similarDragStarted = false;
}

void StudioDock::SimilarList::mouseDoubleClick (const juce::MouseEvent& e)
{
    const int row = rowAt (e.y);
    // Double clicks on the grip and picture are ignored, as the picture already acts on a single
    // press.
    if (row < 0 || inBlock (e.getPosition(), row, 8, 108))
        return;
    const auto clip = dock.data.similar[(size_t) row];
    if (dock.onOpenSimilar)
        dock.onOpenSimilar (clip);
}

void StudioDock::SimilarList::paint (juce::Graphics& g)
{
    const auto& data = dock.data;
    const int w = getWidth();
    if (data.similarSearching || data.similarNote.isNotEmpty())
    {
        g.setFont (TonvikLookAndFeel::font (12.0f, false));
        g.setColour (Palette::textMuted);
        if (data.similarSearching)
            g.drawText (data.isAudio ? TRANS ("Searching for similar samples") : TRANS ("Searching for similar clips"),
                        getLocalBounds(), juce::Justification::centredLeft, true);
        else
            g.drawFittedText (data.similarNote, getLocalBounds(), juce::Justification::centredLeft, 2);
        return;
    }

    // Outside the list the pointer becomes (-1, -1), which no row's block contains.
    const auto pointer = isMouseOver() ? getMouseXYRelative() : juce::Point<int> (-1, -1);
    // Icons get only the room left after 60 px of text. At w = 300 that is 62 / 16 = 3 icons;
    // below 254 there are none.
    const int icons = w - 238 < -15 ? 0 : juce::jmax (0, (w - 238) / 16);
    for (size_t i = 0; i < data.similar.size(); ++i)
    {
        const auto& clip = data.similar[i];
        const int row = (int) i;
        const int rowTop = row * rowHeight;
        // Skips rows outside the area being redrawn, which keeps the single-row repaints for hover
        // and playhead cheap.
        if (! g.clipRegionIntersects ({ 0, rowTop, w, rowHeight }))
            continue;
        const bool hovered = inBlock (pointer, row, 8, 108);
        const auto parts = layoutSimilarRow ({ 0, rowTop, w, rowHeight });

        g.setColour (Palette::surface);
        g.fillRect (parts.grip);
        g.setColour (Palette::outline);
        g.fillRect (29, rowTop + 6, 1, 32);
        ClipRowPainter::paintDragGrip (g, parts.grip, hovered, std::nullopt, 1.0f);

        g.setColour (Palette::inset);
        g.fillRect (parts.picture);
        const bool playingRow = dock.isPlayingRow (clip);
        // The sign of the id picks the picture: notes from 0 up, waveform below 0. Without
        // matching data the plain inset box stays.
        if (clip.id >= 0 && ! clip.picture.notes.empty())
            ClipPicture::paintNotePicture (g, parts.picture, clip.picture, Palette::accent,
                                           playingRow ? dock.similarPlayhead : std::nullopt, nullptr, 0.0);
        else if (clip.id < 0 && ! clip.waves.empty())
        {
            ClipPicture::paintWaveform (g, parts.picture, clip.waves, waveDark, waveBright);
            if (playingRow && dock.similarPlayhead.has_value())
                ClipPicture::paintPlayhead (g, parts.picture, *dock.similarPlayhead);
        }
        if (hovered || playingRow)
            ClipRowPainter::paintPlayButton (g, parts.playButton, playingRow, hovered);

        const int n = juce::jmin (clip.labels.size(), icons);
        for (int j = 0; j < n; ++j)
            drawStudioTypeIcon (g, clip.labels[j], { (float) (w - n * 16 - 59 + j * 16), (float) rowTop + 15.5f, 13.0f, 13.0f },
                                Palette::textMuted);

        // Text gives up 16 px per icon: 300 - 178 - 48 = 74, so it ends at x 190, 3 px before the
        // first icon.
        const int tw = juce::jmax (w - 178 - n * 16, 0);
        g.setFont (TonvikLookAndFeel::font (12.0f, true));
        g.setColour (Palette::text);
        g.drawFittedText (clip.name, 116, rowTop + 5, tw, 17, juce::Justification::centredLeft, 1);

        int detailX = 116, detailWidth = tw;
        if (TonvikLookAndFeel::dawBadgeCode (clip.daw).isNotEmpty())
        {
            // The badge takes up to 22 px and the gap up to 6, both out of the text width. With tw
            // = 74 the detail starts at x 144 and is 46 wide.
            const int b = juce::jmin (tw, 22);
            TonvikLookAndFeel::drawDawBadge (g, { 116.0f - (float) (22 - b) / 2.0f, (float) rowTop + 23.0f, 22.0f, 14.0f }, clip.daw, 9.0f);
            const int gap = juce::jmin (tw - b, 6);
            detailX = 116 + b + gap;
            detailWidth = tw - b - gap;
        }
        g.setFont (TonvikLookAndFeel::font (11.0f, false));
        g.setColour (Palette::textMuted);
        g.drawFittedText (clip.detail, detailX, rowTop + 22, detailWidth, 17, juce::Justification::centredLeft, 1);

        const auto score = juce::String (clip.score) + "%";
        g.setFont (TonvikLookAndFeel::font (12.0f, true));
        g.setColour (Palette::accent);
        // A rhythm match splits the score column into two lines, level with name and detail;
        // otherwise the score is centred over the full row height.
        if (clip.rhythm)
        {
            g.drawText (score, w - 62, rowTop + 5, 54, 17, juce::Justification::centredRight, true);
            g.setFont (TonvikLookAndFeel::font (9.0f, false));
            g.setColour (Palette::textMuted);
            g.drawText (TRANS ("Rhythm"), w - 62, rowTop + 22, 54, 17, juce::Justification::centredRight, true);
        }
        else
        {
            g.drawText (score, w - 62, rowTop, 54, rowHeight, juce::Justification::centredRight, true);
        }
    }
}
