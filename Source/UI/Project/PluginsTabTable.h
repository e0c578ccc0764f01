#pragma once

#include "UI/Project/PluginsTabList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** The drawing behind the Plugins tab's list: the "By plugin" table, the "By track" chains
    and loose rows, and the plugin tile both use. Each function appends what it drew to the
    view's hit lists, which mouse handling and tooltips read until the next paint. Message
    thread, inside the view's paint. */
namespace PluginsTabTable
{
/** A tile as drawn, with a copy of its row. */
struct Tile
{
    juce::Rectangle<int> area;
    PluginRowView row;
};

/** A rectangle with the tooltip it gives. */
struct Hint
{
    juce::Rectangle<int> area;
    juce::String text;
};

using Tiles = std::vector<Tile>;
using Hints = std::vector<Hint>;

constexpr int tableRowHeight = 40, trackRowHeight = 44;
/** A "By track" row is drawn while this much is left above the list's bottom. */
constexpr int trackRowMinimum = 43;
constexpr int headerTop = 22, headerHeight = 28;

/** The header band of the table: 22 px below the content's top, 28 high, full width. */
juce::Rectangle<int> headerBand (juce::Rectangle<int> contentArea);

/** Column 0 to 5 of an area (its left edge and height), at 0/250/380/480/620/730; the Track
    column takes the rest, never less than 0. */
juce::Rectangle<int> columnBounds (juce::Rectangle<int> area, int index);

/** The width of a chain tile for a row: 8 px a character plus 30 (plus room for the preset
    tag), more where the name or its second line needs it to show whole, at least 150, at most
    the room left, at most 220. */
int chainTileWidth (const PluginRowView&, int remaining);

/** The preset tag of a tile, empty when the row has none. */
juce::Rectangle<int> presetTagArea (juce::Rectangle<int> tile, const PluginRowView&);

/** Where a tile draws the folder icon while hovered: 13 x 10 at right - 19, bottom - 13. */
juce::Rectangle<int> folderIconArea (juce::Rectangle<int> tile);

/** Where a tile draws its name. */
juce::Rectangle<int> nameArea (juce::Rectangle<int> tile, const PluginRowView&, bool hovered, bool withRole);

void draw (juce::Graphics&, juce::Rectangle<int> contentArea, juce::Rectangle<int> listArea,
           const std::vector<PluginRowView>& rows, int firstRow, juce::Point<int> mouse, int hoveredColumn,
           PluginsTabColumn sortColumn, PluginsTabSortDirection direction, Tiles& tiles, Hints& presetHints,
           Hints& makerHints);

/** One track's devices "By track": the track's name and its rows, the instrument first, then
    by slot. The rows point into the list the chain was made from. */
struct Chain
{
    juce::String name;
    std::vector<const PluginRowView*> rows;
};

/** The chains of the rows on a known track, one per track key, in order of first appearance. */
std::vector<Chain> chainsOf (const std::vector<PluginRowView>& rows);

/** Where one tile of a chain goes in a row of the list's width: its line (0 beside the track's
    name, each further one a row lower), its left edge and width, and the ">" before it (0 for
    the chain's first tile). */
struct ChainPlace
{
    int line = 0;
    int x = 0;
    int width = 0;
    int arrow = 0;
};

/** The chain's tiles in order, as many to a line as fit whole; none when the width leaves no
    room beside the name column. */
std::vector<ChainPlace> placeChain (const Chain&, int width);

/** The rows of the list the chain takes at that width, at least 1. */
int chainLineCount (const Chain&, int width);

void drawByTrack (juce::Graphics&, const std::vector<PluginRowView>& rows, juce::Rectangle<int> listArea, int firstRow,
                  juce::Point<int> mouse, Tiles& tiles, Hints& presetHints);

/** Draws the chain from the top of `area` (which reaches to the list's bottom), skipping the
    lines above `listTop`; returns the top of what follows it. */
int drawTrackChain (juce::Graphics&, juce::Rectangle<int> area, const Chain&, int listTop, juce::Point<int> mouse,
                    Tiles& tiles, Hints& presetHints);

void drawUntrackedRows (juce::Graphics&, juce::Rectangle<int> area, const std::vector<PluginRowView>& rows,
                        juce::Point<int> mouse, Tiles& tiles, Hints& presetHints);

/** One tile; reports its preset tag (empty without one) through tagArea when given. */
void drawPluginTile (juce::Graphics&, juce::Rectangle<int> area, const PluginRowView&, bool hovered, bool withRole,
                     juce::Rectangle<int>* tagArea);

/** A chain-style tile, hovered when the row has installed files and the mouse is on it, and
    its preset hint. */
void drawTileWithHints (juce::Graphics&, juce::Rectangle<int> area, const PluginRowView&, juce::Point<int> mouse,
                        Hints& presetHints);

/** Records a preset tag of at least 1 x 1 px with the sentence for its state. */
void notePresetHint (Hints& presetHints, juce::Rectangle<int> tagArea, int presetState);
} // namespace PluginsTabTable
