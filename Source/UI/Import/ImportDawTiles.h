#pragma once

#include "UI/Import/ImportDawCatalog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <map>
#include <optional>

/** The supported DAWs as a grid of small tiles, five a row: badge, name and, when known, the
    number of library projects. The choose form puts the DAWs with projects first (most
    first) above an "Also supported" separator; the reading form keeps catalogue order and
    counts every tile. Pointing at a tile shows its extensions, versions and limits.
    Message thread only. The owner calls arrange() once after construction. */
class ImportDawTiles : public juce::Component,
                       public juce::TooltipClient
{
public:
    enum class Form { Choose = 0, Reading = 1 };

    /** Projects per DAW key. */
    using Counts = std::map<juce::String, int>;

    ImportDawTiles();

    /** Absent until the library has been read. The same counts again change nothing (no
        repaint, the hover stays); other counts re-arrange and repaint. */
    void setCounts (std::optional<Counts>);
    void setForm (Form);
    Form getForm() const noexcept { return form; }

    /** Off turns tooltips and the hover highlight off. */
    void setVersionTooltips (bool);

    /** Recomputes display order and split from counts and form; clears the hover. */
    void arrange();

    /** The count of catalogue entry `index`; 0 without counts or without a count for its key. */
    int countOf (int index) const;

    /** The count as a tile shows it: empty without counts, and for 0 in the choose form. */
    juce::String countText (int index) const;

    /** Some DAW has projects in the choose form (the list is headed "In your library"). */
    bool sortedByLibrary() const noexcept { return split > 0; }

    /** In the choose form, the number of DAWs with projects; 0 in the reading form. */
    int splitCount() const noexcept { return split; }

    /** Display place (0..25) of catalogue entry `index`. */
    int placeOf (int index) const { return position[(size_t) index]; }

    int separatorHeight (int rowHeight) const;
    int tightRowHeight() const;
    int chooseHeight (int rowHeight) const;

    /** The row height the current size and form give. */
    int rowHeight() const;

    /** Tile of catalogue entry `index` in local coordinates. */
    juce::Rectangle<int> tileBounds (int index) const;

    /** The first catalogue index whose tile holds the point, else -1. */
    int tileAt (juce::Point<int>) const;

    /** Catalogue index of the tile under the mouse, or -1. */
    int hoveredTile() const noexcept { return hovered; }

    /** Name and extensions, one line per version row, then the limits; empty with tooltips
        off or away from the tiles. */
    juce::String tooltipAt (juce::Point<int>) const;

    juce::String getTooltip() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    int rowCount() const;
    bool dims (int index) const;

    std::optional<Counts> counts;
    std::array<int, ImportDawCatalog::size> position {};
    int split = 0;
    Form form = Form::Choose;
    bool versionTooltips = true;
    int hovered = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImportDawTiles)
};
