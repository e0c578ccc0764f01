/*
 * Lays out and paints the plugin list in two forms: a six-column table through draw and device
 * chains per track through drawByTrack. Both start at a given first row, paint their tiles with
 * drawPluginTile and report the tile and hint rectangles they used, so the caller can answer the
 * mouse from what was painted. Those lists are appended to and not cleared here. placeChain serves
 * drawing and line counting alike, so the two agree. Measuring and painting share one static set
 * of fonts without a lock, so they belong on one thread.
 */
#include "UI/Project/PluginsTabTable.h"

#include "UI/Theme/IconPaths.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"

#include "UI/Theme/InterfaceFont.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace PluginsTabTable
{
namespace
{
// A column starts where the one before it ends, for example 250 + 130 = 380. The last has no width
// of its own because it takes the rest, so change both arrays together, and also the fixed offsets
// in draw.
constexpr int columnX[] = { 0, 250, 380, 480, 620, 730 };
constexpr int columnWidth[] = { 250, 130, 100, 140, 110 };
constexpr int chainNameWidth = 150, chainArrowWidth = 18, tileMinimum = 150, tileMaximum = 220;

bool endsOff (const PluginRowView& row)
{
    return row.status.endsWith (TRANS ("Off"));
}

// Reads the row's own status, so it covers less than the table word "Not installed", which
// pluginsTabStatus also gives for other statuses.
bool isMissing (const PluginRowView& row)
{
    return row.status.startsWith (TRANS ("Missing"));
}

/** The few fonts of the list, made again only when the interface family changes: a paint
    draws hundreds of texts. */
struct ListFonts
{
    // These two are the cache key: the family decides the fonts, and the translated word decides
    // presetWidth.
    juce::String family, preset;
    juce::Font small, label, value, valueBold, name, nameBold, track;
    int presetWidth = 0;
};

// Hands out a reference to one static set that is rebuilt in place, so a caller holding the
// reference sees the new fonts after a change.
const ListFonts& fonts()
{
    static ListFonts made;
    const auto family = InterfaceFont::family();
    const auto preset = TRANS ("Preset");
    // The zero width forces the first build, even if the family and word happened to match the
    // empty strings.
    if (made.family != family || made.preset != preset || made.presetWidth == 0)
    {
        made.family = family;
        made.preset = preset;
        made.small = TonvikLookAndFeel::font (9.0f, false);
        made.label = TonvikLookAndFeel::font (10.0f, true);
        made.value = TonvikLookAndFeel::font (11.0f, false);
        made.valueBold = TonvikLookAndFeel::font (11.0f, true);
        made.name = TonvikLookAndFeel::font (12.0f, false);
        made.nameBold = TonvikLookAndFeel::font (12.0f, true);
        made.track = TonvikLookAndFeel::font (13.0f, true);
        // Measured last, since it needs the small font assigned above.
        made.presetWidth = TextMeasure::width (preset, made.small);
    }
    return made;
}

int presetTextWidth()
{
    return fonts().presetWidth;
}

/** The plug glyph at the tiles' size, stroked once. */
const juce::Path& strokedGlyph()
{
    static const juce::Path stroked = []
    {
        auto glyph = pluginGlyph();
        // Scaled before stroking, so the line stays 1.2 px thick; scaling the finished stroke by
        // 0.7 would thin it to 0.84 px.
        glyph.applyTransform (juce::AffineTransform::scale (0.7f));
        juce::Path outline;
        juce::PathStrokeType (1.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (outline, glyph);
        return outline;
    }();
    return stroked;
}

// Takes the path by value because it transforms it. The scale applies before the move, so the
// target point is in unscaled pixels, and the stroke comes last to keep its thickness.
void strokeGlyph (juce::Graphics& g, juce::Path path, float scale, juce::Point<float> at, juce::Colour colour)
{
    path.applyTransform (juce::AffineTransform::scale (scale).translated (at));
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (1.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// Draws in the colour the caller has set. The 2 is the number of entries in the pattern, one dash
// and one gap.
void strokeDashed (juce::Graphics& g, const juce::Path& outline, float dash, float gap)
{
    const float pattern[] = { dash, gap };
    juce::Path dashed;
    juce::PathStrokeType (1.0f).createDashedStroke (dashed, outline, pattern, 2);
    g.fillPath (dashed);
}

juce::String secondLine (const PluginRowView& row)
{
    if (row.builtIn)
    {
        // A built-in device shows no status on its tile, so being off is added to the format here;
        // other rows carry it in their status.
        auto text = pluginsTabFormat (row);
        if (endsOff (row))
            text << " " << TRANS ("Off").toLowerCase();
        return text;
    }
    // The status as the table and the copy list word it: "Installed as VST3", not "installed as vst3".
    return row.format + juce::String::fromUTF8 (" · ") + row.status;
}

// Compares with the translated words of pluginsTabStatus. "Built in" and "Installed as FORMAT"
// match none of them and get the faint colour.
juce::Colour statusColour (const juce::String& word)
{
    if (word == TRANS ("Installed"))
        return Palette::success;
    if (word == TRANS ("Not installed"))
        return Palette::danger;
    if (word == TRANS ("Unknown"))
        return Palette::warning;
    return Palette::textFaint;
}

/** The span left for the tile's texts: the width less the folder icon and the preset tag. */
juce::Rectangle<int> textSpan (juce::Rectangle<int> area, const PluginRowView& row, bool hovered)
{
    const int textWidth = hovered ? area.getWidth() - juce::jmin (22, area.getWidth()) : area.getWidth();
    int right = area.getX() + textWidth;
    const auto tag = presetTagArea (area, row);
    // The icon and the tag sit above each other at the right edge, so the larger reservation
    // counts and not their sum. In a hovered 200 px tile at 0 with a 30 px preset word, the icon
    // leaves 178 and the tag 151, so the texts end at 151.
    if (! tag.isEmpty())
        right = juce::jmin (right, tag.getX() - 6);
    // In a tile too narrow for its tag the right end falls left of the tile; moving the left end
    // with it gives width 0 instead of a negative one.
    const int left = juce::jmin (area.getX(), right);
    return { left, area.getY(), right - left, area.getHeight() };
}

// 22 px leaves room for the plug glyph, which drawPluginTile leaves out for built-in devices.
int indentOf (const PluginRowView& row)
{
    return row.builtIn ? 7 : 22;
}

// Without the second line the name is bold throughout; with it, bold marks the instruments of a
// chain. Measuring must use the same choice as drawing, or names get cut.
const juce::Font& nameFont (const PluginRowView& row, bool withRole)
{
    return ! withRole || row.kind == TRANS ("Instrument") ? fonts().nameBold : fonts().name;
}

/** The narrowest chain tile that shows the row's name and second line whole, beside its preset
    tag and, while hovered, its folder icon. */
int wholeTextsWidth (const PluginRowView& row)
{
    // Reserves the folder icon whenever the row has files, hovered or not, so a tile does not
    // change its width under the mouse.
    int right = row.files.isEmpty() ? 0 : 22;
    // 19 is what the tag takes beside its word: 5 px to the edge, 8 px of padding and 6 px before
    // the texts.
    if (row.presetState != 0)
        right = juce::jmax (right, presetTextWidth() + 19);
    // The margins repeat those of nameArea and of the second line in drawPluginTile, so change
    // them together. A 60 px name on a third-party tile needs 104 px, and 153 px with a 30 px
    // preset word.
    const int name = TextMeasure::width (row.name, nameFont (row, true)) + 2 * indentOf (row);
    const int second = TextMeasure::width (secondLine (row), fonts().small) + 14;
    return juce::jmax (name, second) + right;
}
} // namespace

juce::Rectangle<int> headerBand (juce::Rectangle<int> contentArea)
{
    return { contentArea.getX(), contentArea.getY() + headerTop, contentArea.getWidth(), headerHeight };
}

// The area supplies the origin, top and height, so the same columns serve the header band or a
// row.
juce::Rectangle<int> columnBounds (juce::Rectangle<int> area, int index)
{
    // Keeps an index outside 0 to 5 away from the arrays; the result is then an empty rectangle.
    if (! juce::isPositiveAndBelow (index, 6))
        return {};
    // The track column takes what is left after 730 px, 170 px in an area of 900, and nothing in a
    // narrower one.
    const int width = index == 5 ? juce::jmax (0, area.getWidth() - columnX[5]) : columnWidth[index];
    return { area.getX() + columnX[index], area.getY(), width, area.getHeight() };
}

// Estimates the width from the character count, raises it to what the measured texts need, then
// applies the limits.
int chainTileWidth (const PluginRowView& row, int remaining)
{
    int width = 8 * row.name.length() + 30;
    if (row.presetState != 0)
        width = 8 * row.name.length() + presetTextWidth() + 44;
    // Wide letters ("ZynAddSubFX") take more than the 8 px a character gives them.
    width = juce::jmax (width, wholeTextsWidth (row));
    // The space left beats the minimum, and the maximum beats the texts. A ten-letter name
    // estimated at 110 px gets 150, or 90 when 90 px remain; a name needing 300 px gets 220 and is
    // drawn with an ellipsis.
    return juce::jmin (juce::jmin (juce::jmax (width, tileMinimum), remaining), tileMaximum);
}

// State 0 means no tag, and the empty rectangle tells textSpan, drawPluginTile and notePresetHint
// so.
juce::Rectangle<int> presetTagArea (juce::Rectangle<int> tile, const PluginRowView& row)
{
    if (row.presetState == 0)
        return {};
    const int t = presetTextWidth();
    // The word gets 4 px on both sides, and the tag ends 5 px before the tile's right edge.
    return { tile.getRight() - 5 - (t + 8), tile.getY() + 3, t + 8, 16 };
}

juce::Rectangle<int> folderIconArea (juce::Rectangle<int> tile)
{
    // In a tile of 150 by 34 at the origin this covers x 131 to 144 and y 21 to 31.
    return { tile.getRight() - 19, tile.getBottom() - 13, 13, 10 };
}

// Gives the rectangle drawPluginTile writes the name in, so a caller can find the name without
// drawing. With the second line the name keeps to the upper 17 px; without it, it is centred over
// the full height.
juce::Rectangle<int> nameArea (juce::Rectangle<int> tile, const PluginRowView& row, bool hovered, bool withRole)
{
    const auto span = textSpan (tile, row, hovered);
    const int indent = indentOf (row);
    const int width = juce::jmax (0, span.getWidth() - 2 * indent);
    if (withRole)
        return { span.getX() + indent, tile.getY() + 1, width, 17 };
    return { span.getX() + indent, tile.getY(), width, tile.getHeight() };
}

void drawPluginTile (juce::Graphics& g, juce::Rectangle<int> area, const PluginRowView& row, bool hovered,
                     bool withRole, juce::Rectangle<int>* tagArea)
{
    // A device that is off is drawn at half strength: the factor goes into the fill, border, tag
    // and text colours below.
    const float alpha = endsOff (row) ? 0.5f : 1.0f;
    const bool missing = isMissing (row);
    const auto accent = (missing ? Palette::warning : row.builtIn ? Palette::textSecondary : Palette::text).withMultipliedAlpha (alpha);
    const auto border = (missing ? Palette::warning : Palette::outlineStrong).withMultipliedAlpha (alpha);
    const auto fill = (row.builtIn ? Palette::surface : Palette::raised).withMultipliedAlpha (alpha);
    const auto bounds = area.toFloat();

    g.setColour (fill);
    g.fillRoundedRectangle (bounds, 4.0f);

    if (! row.builtIn)
    {
        g.setColour (border);
        // A dashed border marks a plugin that is installed in another format than the project
        // uses.
        if (isInstalledAsOther (row.status))
        {
            juce::Path outline;
            outline.addRoundedRectangle (bounds.reduced (0.5f), 4.0f);
            strokeDashed (g, outline, 4.0f, 3.0f);
        }
        else
        {
            g.drawRoundedRectangle (bounds.reduced (0.5f), 4.0f, 1.0f);
        }
        g.setColour (accent);
        g.fillPath (strokedGlyph(), juce::AffineTransform::translation ((float) area.getX() + 6.0f, (float) area.getY() + 3.0f));
    }

    const auto tag = presetTagArea (area, row);
    // Written even when empty, so the caller does not keep the tag of an earlier tile.
    if (tagArea != nullptr)
        *tagArea = tag;
    if (! tag.isEmpty())
    {
        // State 1 is the readable one; another non-zero state gets the faint tag with a line
        // through it.
        const bool readable = row.presetState == 1;
        const int t = presetTextWidth();
        g.setColour ((readable ? Palette::success : Palette::outlineStrong).withMultipliedAlpha (alpha));
        g.drawRoundedRectangle (tag.toFloat().reduced (0.5f), 3.0f, 1.0f);
        g.setColour ((readable ? Palette::success : Palette::textFaint).withMultipliedAlpha (alpha));
        g.setFont (fonts().small);
        g.drawText (TRANS ("Preset"), tag.getX() + 4, area.getY() + 3, t, 16, juce::Justification::centred, false);
        if (! readable)
        {
            g.setColour (Palette::textFaint.withMultipliedAlpha (alpha));
            // The tag starts 3 px down and is 16 px high, so 11 px down is its middle; the line is
            // as wide as the word.
            g.fillRect ((float) tag.getX() + 4.0f, (float) area.getY() + 11.0f, (float) juce::jmax (0, tag.getWidth() - 8), 1.0f);
        }
    }

    // The space for this icon comes from textSpan, which must get the same hovered flag as the
    // name and second line below.
    if (hovered)
        strokeGlyph (g, folderIconPath (false), 1.0f,
                     { (float) area.getRight() - 20.0f, (float) area.getBottom() - 16.0f }, accent);

    g.setColour (accent);
    g.setFont (nameFont (row, withRole));
    g.drawText (row.name, nameArea (area, row, hovered, withRole), juce::Justification::centredLeft, true);

    if (withRole)
    {
        const auto span = textSpan (area, row, hovered);
        g.setColour ((missing ? Palette::warning : Palette::textMuted).withMultipliedAlpha (alpha));
        g.setFont (fonts().small);
        // Starts at 18 px, right where the 17 px name line that begins at 1 ends.
        g.drawText (secondLine (row), span.getX() + 7, area.getY() + 18, juce::jmax (0, span.getWidth() - 14), 13,
                    juce::Justification::centredLeft, true);
    }
}

void notePresetHint (Hints& presetHints, juce::Rectangle<int> tagArea, int presetState)
{
    // An empty rectangle means the tile has no tag, so there is nothing to explain.
    if (tagArea.getWidth() < 1 || tagArea.getHeight() < 1)
        return;
    presetHints.push_back ({ tagArea, presetState == 1
                                          ? TRANS ("The sound settings of this plugin are in the project file and Tonvik can read them.")
                                          : TRANS ("This project file does not keep sound settings Tonvik can read.") });
}

void drawTileWithHints (juce::Graphics& g, juce::Rectangle<int> area, const PluginRowView& row, juce::Point<int> mouse,
                        Hints& presetHints)
{
    // Rows without files do not count as hovered, since there is no folder to offer.
    const bool hovered = ! row.files.isEmpty() && area.contains (mouse);
    juce::Rectangle<int> tag;
    drawPluginTile (g, area, row, hovered, true, &tag);
    notePresetHint (presetHints, tag, row.presetState);
}

// Paints the header first, so it also stands above an empty list. Header cells are placed from
// contentArea and rows from listArea, so the two need the same left edge for the columns to line
// up.
void draw (juce::Graphics& g, juce::Rectangle<int> contentArea, juce::Rectangle<int> listArea,
           const std::vector<PluginRowView>& rows, int firstRow, juce::Point<int> mouse, int hoveredColumn,
           PluginsTabColumn sortColumn, PluginsTabSortDirection direction, Tiles& tiles, Hints& presetHints,
           Hints& makerHints)
{
    const auto band = headerBand (contentArea);
    g.setColour (Palette::outline);
    g.fillRect (band);

    const auto& labelFont = fonts().label;
    for (int c = 0; c < 6; ++c)
    {
        const auto cell = columnBounds (band, c);
        // A column index outside 0 to 5, such as -1, highlights nothing.
        if (c == hoveredColumn)
        {
            g.setColour (Palette::hoverWash);
            g.fillRect (cell);
        }
        const bool active = direction != PluginsTabSortDirection::none && c == (int) sortColumn;
        const auto label = pluginsTabHeader ((PluginsTabColumn) c);
        g.setColour (active ? Palette::text : Palette::textMuted);
        g.setFont (labelFont);
        g.drawText (label, cell.getX() + 8, band.getY(), juce::jmax (0, cell.getWidth() - 16), headerHeight,
                    juce::Justification::centredLeft, true);
        const int w = TextMeasure::width (label, labelFont);
        // The mark needs 6 px of gap and 13 px of its own after the label; where they do not fit
        // it is left out, so it does not run into the next column.
        if (cell.getX() + 8 + w + 19 <= cell.getRight())
        {
            const auto mark = ! active ? TonvikLookAndFeel::SortMark::None
                            : direction == PluginsTabSortDirection::ascending ? TonvikLookAndFeel::SortMark::Ascending
                                                                              : TonvikLookAndFeel::SortMark::Descending;
            TonvikLookAndFeel::drawSortMark (g, { cell.getX() + 8 + w + 6, band.getY(), 13, headerHeight }, mark);
        }
    }

    if (rows.empty() || listArea.getHeight() < tableRowHeight)
        return;

    juce::Graphics::ScopedSaveState clipped (g);
    g.reduceClipRegion (listArea);
    const auto& valueFont = fonts().value;
    const int x = listArea.getX(), width = listArea.getWidth();
    // The row numbered firstRow lies at the top of the list, and the ones before it are skipped.
    for (int i = juce::jmax (0, firstRow); i < (int) rows.size(); ++i)
    {
        const int y = listArea.getY() + (i - firstRow) * tableRowHeight;
        // Stops at the first row that would not fit whole, so no half rows or their tiles are
        // reported.
        if (y + tableRowHeight > listArea.getBottom())
            break;
        const auto& row = rows[(size_t) i];
        const auto word = pluginsTabStatus (row);
        // The tint goes down first, because what follows is painted over it.
        if (word == TRANS ("Not installed"))
        {
            g.setColour (Palette::danger.withAlpha (0.06f));
            g.fillRect (x, y, width, tableRowHeight);
        }
        g.setColour (Palette::outline);
        g.fillRect (x, y + tableRowHeight, width, 1);

        // Leaves 2 px free at both sides of the 250 px plugin column.
        const juce::Rectangle<int> tile (x + 2, y + 3, 246, 34);
        tiles.push_back ({ tile, row });
        juce::Rectangle<int> tag;
        drawPluginTile (g, tile, row, ! row.files.isEmpty() && tile.contains (mouse), false, &tag);
        notePresetHint (presetHints, tag, row.presetState);
        // Covers the maker column from 250 to 380, so the hint answers over the whole cell and not
        // just over the text.
        makerHints.push_back ({ { x + 250, y, 130, tableRowHeight }, row.vendorSource });

        g.setFont (valueFont);
        g.setColour (Palette::textSecondary);
        g.drawText (row.vendor, x + 258, y, 114, tableRowHeight, juce::Justification::centredLeft, true);

        // Sits 6 px inside the format column, from 386 to 474 of 380 to 480.
        const juce::Rectangle<float> pill ((float) x + 386.0f, (float) y + 10.0f, 88.0f, 20.0f);
        g.setColour (Palette::outlineStrong);
        if (row.builtIn)
        {
            juce::Path outline;
            outline.addRoundedRectangle (pill.reduced (0.5f), 4.0f);
            strokeDashed (g, outline, 3.0f, 2.0f);
        }
        else
        {
            g.drawRoundedRectangle (pill.reduced (0.5f), 4.0f, 1.0f);
        }
        g.setColour (row.builtIn ? Palette::textMuted : Palette::textSecondary);
        g.setFont (row.builtIn ? TonvikLookAndFeel::font (10.0f, false) : fonts().label);
        g.drawFittedText (pluginsTabFormat (row), x + 391, y + 10, 78, 20, juce::Justification::centred, 1);

        const bool notInstalled = word == TRANS ("Not installed");
        g.setColour (statusColour (word));
        g.setFont (notInstalled ? fonts().valueBold : fonts().value);
        g.drawText (word, x + 488, y, 124, tableRowHeight, juce::Justification::centredLeft, true);

        // The status text has changed the font and colour, so they are set again for the last two
        // columns.
        g.setFont (valueFont);
        g.setColour (Palette::textSecondary);
        g.drawText (row.kind, x + 628, y, 94, tableRowHeight, juce::Justification::centredLeft, true);
        // The text starts 8 px into the column at 730 and ends 8 px before the edge, hence 746; a
        // narrow list gives width 0.
        g.drawText (row.track, x + 738, y, juce::jmax (0, width - 746), tableRowHeight, juce::Justification::centredLeft, true);
    }
}

// Groups the rows on tracks into chains, in the order the tracks first appear. The chains point
// into the given rows, so that vector must outlive them and must not change meanwhile.
std::vector<Chain> chainsOf (const std::vector<PluginRowView>& rows)
{
    std::vector<Chain> chains;
    std::unordered_map<juce::String, size_t> byKey;
    for (const auto& row : rows)
    {
        if (! row.onTrack)
            continue;
        // Grouped by key and not by name, so two tracks with the same name but different keys stay
        // separate chains.
        const auto [found, added] = byKey.emplace (row.trackKey, chains.size());
        if (added)
            chains.push_back ({ row.trackName.isNotEmpty() ? row.trackName : row.track, {} });
        chains[found->second].rows.push_back (&row);
    }

    const auto instrument = TRANS ("Instrument");
    for (auto& chain : chains)
        std::stable_sort (chain.rows.begin(), chain.rows.end(), [&] (const auto* a, const auto* b)
        {
            const bool aFirst = a->kind == instrument, bFirst = b->kind == instrument;
            // Instruments come before the other devices whatever their slot; within both halves
            // the slot decides, and equal slots keep the order of the rows.
            if (aFirst != bFirst)
                return aFirst;
            return a->slot < b->slot;
        });
    return chains;
}

// Gives one place per device in the order of chain.rows, or none at all if the strip is too
// narrow. The x positions count from the left edge of the strip.
std::vector<ChainPlace> placeChain (const Chain& chain, int width)
{
    std::vector<ChainPlace> places;
    const int nameColumn = juce::jmin (chainNameWidth, width);
    // Past this test the name column has its full 150 px and the width is at least 231 px, so a
    // fresh line has 63 px or more left after its arrow.
    if (width - nameColumn < 81)
        return places;
    int line = 0, cursor = nameColumn;
    for (size_t i = 0; i < chain.rows.size(); ++i)
    {
        const auto& row = *chain.rows[i];
        int arrow = i == 0 ? 0 : juce::jmin (chainArrowWidth, width - cursor);
        // A tile that does not fit whole beside the ones before it starts a line of its own,
        // so a long chain shows every device.
        if (i > 0 && cursor > nameColumn && cursor + arrow + chainTileWidth (row, width) > width)
        {
            ++line;
            cursor = nameColumn;
            arrow = chainArrowWidth;
        }
        // Measured again with the space really left, which can narrow a tile that has a line to
        // itself.
        const int tileWidth = chainTileWidth (row, width - cursor - arrow);
        places.push_back ({ line, cursor + arrow, tileWidth, arrow });
        cursor += arrow + tileWidth;
    }
    return places;
}

/** The lines placed tiles take; a chain without tiles still takes its one line. */
int linesOf (const std::vector<ChainPlace>& places)
{
    return places.empty() ? 1 : places.back().line + 1;
}

// Uses the same placement as drawTrackChain, so the count matches the painted lines as long as
// both get the same width.
int chainLineCount (const Chain& chain, int width)
{
    return linesOf (placeChain (chain, width));
}

// firstRow counts lines and not tracks, because a chain may take several. Rows without a track
// follow after the last chain.
void drawByTrack (juce::Graphics& g, const std::vector<PluginRowView>& rows, juce::Rectangle<int> listArea, int firstRow,
                  juce::Point<int> mouse, Tiles& tiles, Hints& presetHints)
{
    juce::Graphics::ScopedSaveState clipped (g);
    g.reduceClipRegion (listArea);

    std::vector<PluginRowView> untracked;
    for (const auto& row : rows)
        if (! row.onTrack)
            untracked.push_back (row);

    // Starts above the list by the scrolled lines; chains and rows up there still move y along, so
    // what follows lands in its place.
    int y = listArea.getY() - firstRow * trackRowHeight;
    for (const auto& chain : chainsOf (rows))
    {
        // Too little space for another line means none for the rows without a track either, so
        // this ends the drawing.
        if (listArea.getBottom() - y < trackRowMinimum)
            return;
        y = drawTrackChain (g, { listArea.getX(), y, listArea.getWidth(), listArea.getBottom() - y }, chain,
                            listArea.getY(), mouse, tiles, presetHints);
    }
    drawUntrackedRows (g, { listArea.getX(), y, listArea.getWidth(), listArea.getBottom() - y }, untracked, mouse, tiles,
                       presetHints);
}

// Draws the lines of one chain that fall in the list and returns the y below its last line,
// counting the lines it did not draw.
int drawTrackChain (juce::Graphics& g, juce::Rectangle<int> area, const Chain& chain, int listTop, juce::Point<int> mouse,
                    Tiles& tiles, Hints& presetHints)
{
    const int x = area.getX(), y = area.getY(), w = area.getWidth();
    const auto places = placeChain (chain, w);
    const int lines = linesOf (places);
    const auto lineTop = [&] (int line) { return y + line * trackRowHeight; };
    // A line shows if some of it lies below the top of the list and at least trackRowMinimum is
    // left above the bottom.
    const auto lineShown = [&] (int line)
    { return lineTop (line) + trackRowHeight > listTop && area.getBottom() - lineTop (line) >= trackRowMinimum; };

    // The name belongs to the first line, so a chain scrolled past it shows its remaining tiles
    // without a name.
    if (lineShown (0))
    {
        g.setColour (Palette::text);
        g.setFont (fonts().track);
        g.drawText (chain.name, x + 5, y, juce::jmax (0, juce::jmin (chainNameWidth, w) - 10),
                    juce::jmin (trackRowHeight, area.getHeight()), juce::Justification::centredLeft, true);
    }

    // places is either empty or as long as chain.rows, so one index serves both.
    for (size_t i = 0; i < places.size(); ++i)
    {
        const auto& place = places[i];
        if (! lineShown (place.line))
            continue;
        const int top = lineTop (place.line);
        // The last line may be cut by the bottom of the list; its arrow is then centred in the
        // part that shows.
        const int h = juce::jmin (trackRowHeight, area.getBottom() - top);
        if (place.arrow > 0)
        {
            g.setColour (Palette::textFaint);
            g.setFont (fonts().name);
            g.drawText (">", x + place.x - place.arrow, top, place.arrow, h, juce::Justification::centred, false);
        }
        const auto& row = *chain.rows[i];
        const juce::Rectangle<int> tile (x + place.x, top + 3, place.width, 34);
        tiles.push_back ({ tile, row });
        drawTileWithHints (g, tile, row, mouse, presetHints);
    }
    return y + lines * trackRowHeight;
}

// Gives every row a line of its own, with its track text in the name column and no arrows. It
// relies on the clip region set by drawByTrack to tell which rows are in view.
void drawUntrackedRows (juce::Graphics& g, juce::Rectangle<int> area, const std::vector<PluginRowView>& rows,
                        juce::Point<int> mouse, Tiles& tiles, Hints& presetHints)
{
    if (rows.empty() || area.getHeight() < trackRowMinimum)
        return;
    const int x = area.getX(), w = area.getWidth();
    const int nameColumn = juce::jmin (chainNameWidth, w);
    // There is nothing beside the tile to share the line with, so it takes the full 220 px where
    // they fit.
    const int tileX = x + nameColumn, tileWidth = juce::jmin (tileMaximum, w - nameColumn);
    const auto notKnown = TRANS ("Track not known");
    bool previousNotKnown = false;
    int y = area.getY();
    for (const auto& row : rows)
    {
        const int left = area.getBottom() - y;
        if (left < trackRowMinimum)
            break;
        const int height = juce::jmin (left, trackRowHeight);
        const bool thisNotKnown = row.track == notKnown;
        // Of several rows in succession whose track is not known, the first carries the label and
        // the others leave it blank.
        const bool labelled = ! (thisNotKnown && previousNotKnown);
        previousNotKnown = thisNotKnown;
        // Rows scrolled above the list still count for the labels, but are not drawn.
        if (! g.clipRegionIntersects ({ x, y, w, height }))
        {
            y += height;
            continue;
        }
        g.setColour (Palette::text);
        g.setFont (fonts().track);
        g.drawText (labelled ? row.track : juce::String(), x + 5, y, juce::jmax (0, nameColumn - 10), height,
                    juce::Justification::centredLeft, true);

        const juce::Rectangle<int> tile (tileX, y + 3, tileWidth, 34);
        tiles.push_back ({ tile, row });
        drawTileWithHints (g, tile, row, mouse, presetHints);
        y += height;
    }
}
} // namespace PluginsTabTable
