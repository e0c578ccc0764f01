#pragma once

#include "UI/FilterStudio/StudioViewRecords.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <utility>
#include <vector>

/** The Type section of the studio's filter panel: group headings over flowing rows of
    pill-shaped chips, a "No type" chip under a separator and a grey note. Not a component: the
    panel lays it out, paints it and asks it which chip lies under a point. Chip groups: 0
    instrument, 1 role, 2 contains, 3 the "No type" chip, 4 one-shot or loop. Message thread. */
class StudioTypeChips
{
public:
    /** One laid-out chip; index is its place in its group (0 for "No type"). */
    struct Chip
    {
        int group = 0;
        int index = 0;
        juce::Rectangle<int> bounds;
    };

    static constexpr int noTypeGroup = 3;

    /** Replaces the chips; the layout is redone by the next layout call. */
    void setMenu (StudioTypeMenu menu);
    const StudioTypeMenu& getMenu() const noexcept { return menu; }

    /** The chip data of a laid-out chip; a group other than 0, 1, 2 and 4 means "No type".
        The index must be valid. */
    const StudioTypeChip& chip (int group, int index) const;

    /** Selected chips of all groups, "No type" included. */
    int selectedCount() const;

    /** Lays the section out from y = top for the width; returns the y just below it. */
    int layout (int top, int width);

    /** The first chip containing the point, or none. */
    std::optional<Chip> chipAt (juce::Point<int> point) const;
    /** The chip's bounds, or an empty rectangle when it is not laid out. */
    juce::Rectangle<int> chipBounds (int group, int index) const;

    /** Headings, separator, chips (the one under `pointer` hovered) and note. */
    void paint (juce::Graphics&, juce::Point<int> pointer) const;

    const std::vector<Chip>& laidOutChips() const noexcept { return chips; }
    const std::vector<std::pair<juce::String, juce::Rectangle<int>>>& headings() const noexcept { return headers; }
    juce::Rectangle<int> separatorArea() const noexcept { return separator; }
    juce::Rectangle<int> noteBounds() const noexcept { return noteArea; }

private:
    int layoutGroup (int group, const std::vector<StudioTypeChip>& groupChips, int y, int width);

    StudioTypeMenu menu;
    std::vector<Chip> chips;
    std::vector<std::pair<juce::String, juce::Rectangle<int>>> headers;
    juce::Rectangle<int> separator;
    juce::Rectangle<int> noteArea;
};
