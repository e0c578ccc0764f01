#pragma once

#include "FilterStudio/StudioMode.h"
#include "UI/FilterStudio/PluginFilterSection.h"
#include "UI/FilterStudio/StudioTypeChips.h"
#include "UI/FilterStudio/StudioViewRecords.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

/** The left panel of the Filter studio: a title row with "Clear", the MIDI / Audio / Both mode
    buttons and a column of collapsible sections (Length, Pitch, Tempo, Key, DAW, Type, Plugins)
    over two switch rows. Headers show the current choice, clear it with a cross, open and close
    their section and can be dragged to another place; order and expansion travel as a short JSON
    text. It decides nothing about filtering: choices go out as small integer codes and new rows
    come back through the setters. It sets its own height. Message thread only.

    Section ids: 0 Length, 1 Pitch, 2 Tempo, 3 Key, 4 DAW, 5 "Only in 2+ projects", 6 "Hide
    unnamed clips", 7 Type, 8 Plugins. 5 and 6 are always the last rows and cannot be moved. */
class StudioFilterPanel : public juce::Component,
                          public juce::TooltipClient
{
public:
    /** A laid-out row: section, row (-1 for a header or switch row), option of an open Tempo
        row (else -1) and its rectangle. */
    struct Hit
    {
        int section = -1, row = -1, option = -1;
        int x = 0, y = 0, width = 0, height = 0;
        juce::Rectangle<int> bounds() const noexcept { return { x, y, width, height }; }
    };

    StudioFilterPanel();
    ~StudioFilterPanel() override;

    /** Length (kind 0) and Pitch (kind 1) rows, index -1 clearing; the mode buttons (kind 3, 0 to 2). */
    std::function<void (int kind, int index)> onChoose;
    /** Tempo rows (0), Tempo options by flat index (1), Key (2), DAW (3), "Only in 2+ projects"
        (4) and "Hide unnamed clips" (5); -1 clears, and a switch sends 0 to turn on. */
    std::function<void (int kind, int index)> onChooseMore;
    std::function<void()> onClear;
    /** A type chip (group, index), or (-1, -1) to clear the type choice. */
    std::function<void (int group, int index)> onChooseType;
    /** Expansion, order, the open Tempo row or the Plugins expansion changed. */
    std::function<void()> onSectionsChanged;

    void setMenus (std::vector<StudioMenuValue> lengths, std::vector<StudioMenuValue> pitches);
    void setMoreMenus (StudioMoreMenus menus);
    void setTypeMenu (StudioTypeMenu menu);
    const std::vector<StudioMenuValue>& shownLengths() const noexcept { return lengths; }
    const std::vector<StudioMenuValue>& shownPitches() const noexcept { return pitches; }
    const StudioMoreMenus& shownMoreMenus() const noexcept { return more; }
    const StudioTypeMenu& shownTypeMenu() const noexcept { return chips.getMenu(); }
    void setPluginChoices (std::vector<PluginFilterChoice> choices);
    void setStudioMode (StudioMode mode);
    void setAudioMode (bool audio) { setStudioMode (audio ? StudioMode::audioFiles : StudioMode::midiClips); }
    void setExpanded (int id, bool on);

    using juce::Component::isVisible;
    /** Whether a section is shown in the current mode. */
    bool isVisible (int id) const;

    /** The text and count of a row; see the section ids. */
    juce::String text (int section, int row, int option) const;
    juce::String count (int section, int row, int option) const;
    /** The header's current choice of sections 0 to 7 as shown (a key in the user's language), or empty. */
    juce::String selected (int section) const;
    /** The value behind an onChooseMore code: a Tempo option (kind 1), a key (2) or a DAW (3). */
    juce::String moreChoice (int kind, int index) const;
    /** The titles of the shown sections in their order, the switch rows last. */
    juce::StringArray sectionNames() const;

    /** Expansion, Plugins expansion, open Tempo row and order as one line of JSON. */
    juce::String sectionState() const;
    /** Takes a text of sectionState back; a wrong "expanded" restores nothing, a wrong "order"
        or "openTempo" keeps the order and closes the Tempo rows. */
    void restoreSectionState (const juce::String& text);

    /** Lays everything out for the width and sets the panel's height. */
    void layout();
    /** Ends a header press or drag without moving anything. */
    void cancelDrag();

    /** A section header's rectangle (the Plugins section's top 34 px), or empty. */
    juce::Rectangle<int> headerBoundsForTest (int section) const;

    void pluginHeaderDown (const juce::MouseEvent&);
    void pluginHeaderDrag (const juce::MouseEvent&);
    void pluginHeaderUp (const juce::MouseEvent&);

    StudioTypeChips& typeChips() noexcept { return chips; }
    PluginFilterSection& pluginSection() noexcept { return plugins; }
    const std::vector<Hit>& hitsForTest() const noexcept { return hits; }
    juce::Rectangle<int> modeBounds (int index) const { return modeRects[(size_t) juce::jlimit (0, 2, index)]; }
    juce::Rectangle<int> clearBounds() const noexcept { return clearRect; }
    const std::array<int, 7>& sectionOrder() const noexcept { return order; }
    bool isExpanded (int id) const { return juce::isPositiveAndBelow (id, 8) && expanded[(size_t) id]; }
    int openTempoRow() const noexcept { return openTempo; }
    StudioMode studioMode() const noexcept { return mode; }
    bool isDragging() const noexcept { return dragging; }
    int dropTargetBefore() const noexcept { return dropBefore; }
    int dropTargetAfter() const noexcept { return dropAfter; }

    /** The tooltip at a point of the panel. */
    juce::String tooltipAt (juce::Point<int>) const;
    juce::String getTooltip() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    static juce::String sectionTitle (int id);

    static constexpr int headerHeight = 34, rowHeight = 28, optionHeight = 26, noteHeight = 30;
    /** A header press moves this far before it becomes a drag. */
    static constexpr int dragStartDistance = 4;

private:
    int rowCount (int section) const;
    const StudioMenuValue* rowValue (int section, int row, int option) const;
    bool switchOn (int section) const;
    bool tempoRowSelected() const;
    int flatOptionIndex (int row, int option) const;
    void click (juce::Point<int>);
    void choose (const Hit&, int x);
    void toggleSection (int id);
    bool draggableHeaderAt (juce::Point<int>, int& section) const;
    void updateDrop (juce::Point<int>);
    void finishDrag();
    void resetDrag();
    int hoverKey (juce::Point<int>) const;

    void paintHeader (juce::Graphics&, const Hit&) const;
    void paintSwitch (juce::Graphics&, const Hit&) const;
    void paintRow (juce::Graphics&, const Hit&) const;
    void paintModes (juce::Graphics&) const;
    void paintDragOverlay (juce::Graphics&) const;

    StudioTypeChips chips;
    PluginFilterSection plugins;
    juce::Point<int> hoverPos { -1, -1 };
    std::vector<StudioMenuValue> lengths, pitches;
    StudioMoreMenus more;
    std::vector<Hit> hits;
    std::array<juce::Rectangle<int>, 3> modeRects;
    juce::Rectangle<int> clearRect, tempoNoteRect, keyNoteRect, severalSwitchRect, unnamedSwitchRect, iconRect, titleRect,
        separatorRect;
    int headerClearX = 0, rowArrowX = 0;
    StudioMode mode = StudioMode::midiClips;
    std::array<int, 7> order { 7, 0, 1, 2, 3, 4, 8 };
    int pressedSection = -1, draggedSection = -1, dropBefore = -1, dropAfter = -1;
    juce::Point<int> pressPos, dragPos;
    bool dragging = false, suppressClick = false;
    std::array<bool, 8> expanded { true, true, true, false, true, true, true, true };
    int openTempo = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StudioFilterPanel)
};
