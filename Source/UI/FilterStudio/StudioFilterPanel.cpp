/*
 * Builds the filter panel's geometry, turns mouse and key input into choice codes, and saves and
 * restores the section arrangement. The setters store new rows and run layout, which rebuilds the
 * hit list that clicks, drags and tooltips search afterwards. A choice only leaves through a
 * callback; its selected mark changes when the owner sends fresh menus back. Header presses share
 * one small drag state, whether they start on the panel itself or are forwarded from the Plugins
 * child, and a press that never becomes a drag is handled as a click on release.
 */
#include "UI/FilterStudio/StudioFilterPanel.h"

#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "ViewModel/KeyNameText.h"
#include "ViewModel/ShownNumber.h"

#include <algorithm>

namespace
{
// The ids that may appear in the order array. Their number must match the array's seven entries,
// because restoreSectionState accepts seven distinct ids from this list as a complete order.
constexpr int movableSections[] = { 0, 1, 2, 3, 4, 7, 8 };
constexpr int pluginsId = 8, typeId = 7, severalId = 5, unnamedId = 6;
} // namespace

// Wires the Plugins child to the panel's own drag handling, since the child receives the mouse
// events of its header itself. Keyboard focus must be allowed so that Escape can reach keyPressed
// during a drag.
StudioFilterPanel::StudioFilterPanel()
{
    setWantsKeyboardFocus (true);
    addAndMakeVisible (plugins);
    plugins.onHeaderDown = [this] (const juce::MouseEvent& e) { pluginHeaderDown (e); };
    plugins.onHeaderDrag = [this] (const juce::MouseEvent& e) { pluginHeaderDrag (e); };
    plugins.onHeaderUp = [this] (const juce::MouseEvent& e) { pluginHeaderUp (e); };
    // Stays true after Escape has ended a drag, because suppressClick is held until the button is
    // released or pressed again.
    plugins.isHeaderBusy = [this] { return dragging || suppressClick; };
    plugins.onHeightChanged = [this]
    {
        // The sections below and the panel's own height depend on the Plugins height, so positions
        // are renewed before listeners hear of the change.
        layout();
        if (onSectionsChanged)
            onSectionsChanged();
    };
}

StudioFilterPanel::~StudioFilterPanel() = default;

juce::String StudioFilterPanel::sectionTitle (int id)
{
    switch (id)
    {
        case 0: return TRANS ("Length");
        case 1: return TRANS ("Pitch");
        case 2: return TRANS ("Tempo");
        case 3: return TRANS ("Key");
        case 4: return TRANS ("DAW");
        case 5: return TRANS ("Only in 2+ projects");
        case 6: return TRANS ("Hide unnamed clips");
        case 7: return TRANS ("Type");
        case 8: return TRANS ("Plugins");
        default: return {};
    }
}

//==============================================================================
void StudioFilterPanel::setMenus (std::vector<StudioMenuValue> newLengths, std::vector<StudioMenuValue> newPitches)
{
    lengths = std::move (newLengths);
    pitches = std::move (newPitches);
    // Must follow every change of the rows: hits holds row numbers, and tooltipAt and choose use
    // some of them as indexes without a further range check.
    layout();
    repaint();
}

void StudioFilterPanel::setMoreMenus (StudioMoreMenus menus)
{
    more = std::move (menus);
    layout();
    repaint();
}

void StudioFilterPanel::setTypeMenu (StudioTypeMenu menu)
{
    chips.setMenu (std::move (menu));
    layout();
    repaint();
}

void StudioFilterPanel::setPluginChoices (std::vector<PluginFilterChoice> choices)
{
    plugins.setChoices (std::move (choices));
    layout();
}

void StudioFilterPanel::setStudioMode (StudioMode newMode)
{
    mode = newMode;
    layout();
    repaint();
}

void StudioFilterPanel::setExpanded (int id, bool on)
{
    // Id 8 is refused because the Plugins section keeps its own expansion and the expanded array
    // ends at 7. Unlike toggleSection, this does not call onSectionsChanged.
    if (! juce::isPositiveAndBelow (id, 8))
        return;
    expanded[(size_t) id] = on;
    layout();
    repaint();
}

bool StudioFilterPanel::isVisible (int id) const
{
    // Length, Pitch and Tempo need the MIDI mode, and Type needs one single kind of clip. Hidden
    // sections keep their place in order and their expansion, so they return unchanged with the
    // mode.
    switch (id)
    {
        case 0:
        case 1:
        case 2: return mode == StudioMode::midiClips;
        case 3:
        case 4:
        case 5:
        case 8: return true;
        case 6: return mode != StudioMode::audioFiles;
        case 7: return mode != StudioMode::both;
        default: return false;
    }
}

//==============================================================================
int StudioFilterPanel::rowCount (int section) const
{
    // Sections without plain rows give 0: Type and Plugins lay out their own content, and the
    // switches are a single row.
    switch (section)
    {
        case 0: return (int) lengths.size();
        case 1: return (int) pitches.size();
        case 2: return (int) more.tempo.size();
        case 3: return (int) more.keys.size();
        case 4: return (int) more.daws.size();
        default: return 0;
    }
}

// Finds the record behind a row, or null when the row or option is out of range. The pointer
// refers into the panel's own menus, so it must not be kept across a setter call.
const StudioMenuValue* StudioFilterPanel::rowValue (int section, int row, int option) const
{
    const auto at = [row] (const std::vector<StudioMenuValue>& list)
    { return juce::isPositiveAndBelow (row, (int) list.size()) ? &list[(size_t) row] : nullptr; };
    switch (section)
    {
        case 0: return at (lengths);
        case 1: return at (pitches);
        case 3: return at (more.keys);
        case 4: return at (more.daws);
        case 5: return &more.severalProjects;
        // A Tempo row has its own record type, so only its options can be returned here; text and
        // count read the row itself when option is negative.
        case 2:
            if (option >= 0 && juce::isPositiveAndBelow (row, (int) more.tempo.size()))
            {
                const auto& options = more.tempo[(size_t) row].options;
                return juce::isPositiveAndBelow (option, (int) options.size()) ? &options[(size_t) option] : nullptr;
            }
            return nullptr;
        // Every section not named above ends here, so callers must pass only ids that have rows or
        // a switch.
        default: return &more.hideUnnamed;
    }
}

juce::String StudioFilterPanel::text (int section, int row, int option) const
{
    if (section == 2 && option < 0)
        return juce::isPositiveAndBelow (row, (int) more.tempo.size()) ? more.tempo[(size_t) row].text : juce::String();
    const auto* value = rowValue (section, row, option);
    return value != nullptr ? value->text : juce::String();
}

juce::String StudioFilterPanel::count (int section, int row, int option) const
{
    if (section == 2 && option < 0)
        return juce::isPositiveAndBelow (row, (int) more.tempo.size()) ? more.tempo[(size_t) row].count : juce::String();
    const auto* value = rowValue (section, row, option);
    return value != nullptr ? value->count : juce::String();
}

bool StudioFilterPanel::switchOn (int section) const
{
    // Any id other than 5 reports the state of the unnamed switch, so this is only meaningful for
    // 5 and 6.
    return section == severalId ? more.severalProjects.selected : more.hideUnnamed.selected;
}

bool StudioFilterPanel::tempoRowSelected() const
{
    return std::any_of (more.tempo.begin(), more.tempo.end(), [] (const auto& row) { return row.selected; });
}

// An empty result also means "nothing to clear": choose offers the clearing area of a header only
// while this text is not empty.
juce::String StudioFilterPanel::selected (int section) const
{
    const auto firstSelected = [] (const std::vector<StudioMenuValue>& list)
    {
        for (const auto& value : list)
            if (value.selected)
                return value.text;
        return juce::String();
    };
    switch (section)
    {
        case 0: return firstSelected (lengths);
        case 1: return firstSelected (pitches);
        case 3: return shownKeyName (firstSelected (more.keys));
        case 4: return firstSelected (more.daws);
        case 2:
            // Rows are searched from the top, and a selected row is preferred to a selected option
            // inside the same row.
            for (const auto& row : more.tempo)
            {
                if (row.selected)
                    return row.text;
                if (const auto option = firstSelected (row.options); option.isNotEmpty())
                    return ShownNumber::decimal (option);
            }
            return {};
        case 5:
        case 6: return switchOn (section) ? sectionTitle (section) : juce::String();
        case 7:
        {
            const int n = chips.selectedCount();
            return n != 0 ? TRANS ("COUNT selected").replace ("COUNT", ShownNumber::count (n)) : juce::String();
        }
        default: return {};
    }
}

// Numbers the options of all Tempo rows in one run, whether the rows are open or not. With 3, 4
// and 2 options, option 1 of row 2 becomes 1 + 3 + 4 = 8. moreChoice reverses this.
int StudioFilterPanel::flatOptionIndex (int row, int option) const
{
    int flat = option;
    for (int r = 0; r < row && r < (int) more.tempo.size(); ++r)
        flat += (int) more.tempo[(size_t) r].options.size();
    return flat;
}

juce::String StudioFilterPanel::moreChoice (int kind, int index) const
{
    if (kind == 1)
    {
        // Walks the ranges of each row. With 3, 4 and 2 options, index 8 misses 0 to 2 and 3 to 6,
        // then falls into the range starting at 7 and gives option 1 of row 2. An index of -1 fits
        // no range and gives empty text.
        int first = 0;
        for (const auto& row : more.tempo)
        {
            if (index >= first && index < first + (int) row.options.size())
                return row.options[(size_t) (index - first)].text;
            first += (int) row.options.size();
        }
        return {};
    }
    if (kind == 2)
        return juce::isPositiveAndBelow (index, (int) more.keys.size()) ? more.keys[(size_t) index].text : juce::String();
    if (kind == 3)
        return juce::isPositiveAndBelow (index, (int) more.daws.size()) ? more.daws[(size_t) index].text : juce::String();
    return {};
}

juce::StringArray StudioFilterPanel::sectionNames() const
{
    juce::StringArray names;
    // The switches are not part of order, so they are added separately after the loop, under the
    // same mode rule as in layout.
    for (const int id : order)
        if (isVisible (id))
            names.add (sectionTitle (id));
    names.add (sectionTitle (severalId));
    if (mode != StudioMode::audioFiles)
        names.add (sectionTitle (unnamedId));
    return names;
}

//==============================================================================
juce::String StudioFilterPanel::sectionState() const
{
    juce::Array<juce::var> open, sections;
    for (const bool on : expanded)
        open.add (on ? 1 : 0);
    for (const int id : order)
        sections.add (id);
    // The var created in the return statement takes a counted reference to this object and frees
    // it afterwards.
    auto* state = new juce::DynamicObject();
    state->setProperty ("expanded", open);
    state->setProperty ("plugins", plugins.isExpanded() ? 1 : 0);
    state->setProperty ("openTempo", openTempo);
    state->setProperty ("order", sections);
    return juce::JSON::toString (juce::var (state), true, 15);
}

void StudioFilterPanel::restoreSectionState (const juce::String& stateText)
{
    const auto state = juce::JSON::parse (stateText);
    const auto* open = state["expanded"].getArray();
    if (! state.isObject() || open == nullptr || open->size() != 8)
        return;
    // All eight entries are checked before the first is taken over, so a bad one cannot leave the
    // expansion half restored. Only integers pass; JSON true and false do not.
    for (const auto& entry : *open)
        if (! entry.isInt() || ((int) entry != 0 && (int) entry != 1))
            return;
    for (size_t i = 0; i < expanded.size(); ++i)
        expanded[i] = (int) (*open)[(int) i] == 1;

    if (const auto* stored = state["order"].getArray(); stored != nullptr && stored->size() == (int) order.size())
    {
        // The stored order is collected here first and replaces the current one only when every
        // entry has passed.
        std::array<int, 7> wanted {};
        bool valid = true;
        for (int i = 0; i < stored->size() && valid; ++i)
        {
            const auto& entry = (*stored)[i];
            const int id = entry.isInt() ? (int) entry : -1;
            // Each id must be movable and not used before. In 7, 0, 0 the third entry is found at
            // position 1 and fails. Only the first i slots are searched, because the unused ones
            // are zero and would look like section 0.
            valid = entry.isInt() && std::find (std::begin (movableSections), std::end (movableSections), id) != std::end (movableSections)
                    && std::find (wanted.begin(), wanted.begin() + i, id) == wanted.begin() + i;
            wanted[(size_t) i] = id;
        }
        if (valid)
            order = wanted;
    }

    const auto pluginsOpen = state["plugins"];
    // Only an integer 0 closes the section; a missing or differently typed value opens it.
    plugins.setExpanded (! (pluginsOpen.isInt() && (int) pluginsOpen == 0));

    const auto tempoRow = state["openTempo"];
    // The limit is fixed and not taken from the current rows, so the value can be restored before
    // the Tempo menu arrives. layout ignores it while no such row exists.
    openTempo = tempoRow.isInt() && (int) tempoRow >= -1 && (int) tempoRow <= 4 ? (int) tempoRow : -1;
    layout();
    repaint();
}

//==============================================================================
void StudioFilterPanel::resized()
{
    layout();
}

// Rebuilds everything from the width, the mode, the order and the menus, moving y down section by
// section. It must run after a change to any of them, or clicks would be matched against old rows.
void StudioFilterPanel::layout()
{
    const int w = getWidth();
    hits.clear();
    tempoNoteRect = keyNoteRect = severalSwitchRect = unnamedSwitchRect = {};

    // These are the right edges of the three buttons, measured from the left margin, so rounding
    // leaves no gaps. At w = 301 they are 92, 184 and 277, giving widths of 92, 92 and 93 that
    // fill the 277 px between the margins.
    const int b = (w - 24) / 3, c = (2 * w - 48) / 3, d = (3 * w - 72) / 3;
    modeRects = { juce::Rectangle<int> (12, 50, b, 30), { b + 12, 50, c - b, 30 }, { c + 12, 50, d - c, 30 } };
    // "Clear" takes the room its word needs in the language (54 px hold the English), the title the rest.
    const int clearWidth = juce::jmax (54, TextMeasure::width (TRANS ("Clear"), TonvikLookAndFeel::font (11.0f, false)) + 8);
    clearRect = { w - 12 - clearWidth, 8, clearWidth, 30 };
    iconRect = { 12, 14, 15, 15 };
    // Ends 6 px before the "Clear" area; the lower limit keeps the width from going negative in a
    // narrow panel.
    titleRect = { 34, 8, juce::jmax (0, w - 52 - clearWidth), 30 };
    separatorRect = { 0, 43, w, 1 };
    // From this x to the right edge a click on a header clears its choice, and from rowArrowX a
    // click on a Tempo row opens or closes it.
    headerClearX = w - 30;
    rowArrowX = w - 32;

    int y = 94;
    for (const int id : order)
    {
        if (! isVisible (id))
            continue;
        // Plugins is a child component and gets bounds instead of an entry in hits. This branch
        // must leave the loop before expanded is read below, as that array has no element 8.
        if (id == pluginsId)
        {
            plugins.setBounds (0, y, w, plugins.contentHeight());
            y += plugins.contentHeight();
            continue;
        }
        hits.push_back ({ id, -1, -1, 0, y, w, headerHeight });
        y += headerHeight;
        if (! expanded[(size_t) id])
            continue;
        if (id == typeId)
        {
            // The chips keep their own rectangles and return the y where the next section starts,
            // so they add nothing to hits.
            y = chips.layout (y, w);
            continue;
        }
        for (int row = 0; row < rowCount (id); ++row)
        {
            hits.push_back ({ id, row, -1, 0, y, w, rowHeight });
            y += rowHeight;
            // Option rows are laid out directly under the open row and push the later rows down.
            if (id == 2 && row == openTempo)
                for (int n = 0; n < (int) more.tempo[(size_t) row].options.size(); ++n)
                {
                    hits.push_back ({ 2, row, n, 0, y, w, optionHeight });
                    y += optionHeight;
                }
        }
        if (id == 2 || id == 3)
        {
            (id == 2 ? tempoNoteRect : keyNoteRect) = { 20, y, w - 32, noteHeight };
            y += noteHeight;
        }
    }

    hits.push_back ({ severalId, -1, -1, 0, y, w, headerHeight });
    severalSwitchRect = { w - 82, y + 9, 30, 16 };
    int end = y + headerHeight;
    if (mode != StudioMode::audioFiles)
    {
        hits.push_back ({ unnamedId, -1, -1, 0, end, w, headerHeight });
        // One header height further down than the first switch: 34 + 9 = 43.
        unnamedSwitchRect = { w - 82, y + 43, 30, 16 };
        end = y + 2 * headerHeight;
    }

    const int height = end + 12;
    // setSize leads back here through resized. The second pass finds the same height and stops, so
    // this check is what ends the recursion.
    if (height != getHeight())
        setSize (w, height);
}

//==============================================================================
void StudioFilterPanel::click (juce::Point<int> point)
{
    if (clearRect.contains (point))
    {
        if (onClear)
            onClear();
        return;
    }
    for (int i = 0; i < 3; ++i)
        if (modeRects[(size_t) i].contains (point))
        {
            if (onChoose)
                onChoose (3, i);
            return;
        }
    // The chips are only laid out while Type is shown and open, so they may be asked only then;
    // otherwise old rectangles could answer. The same condition guards hoverKey and tooltipAt.
    if (mode != StudioMode::both && expanded[typeId])
        if (const auto chip = chips.chipAt (point))
        {
            if (onChooseType)
                onChooseType (chip->group, chip->index);
            return;
        }
    for (const auto& hit : hits)
        if (hit.bounds().contains (point))
        {
            // The loop must end after this call, because choose can run layout, which clears the
            // vector being walked.
            choose (hit, point.x);
            return;
        }
}

// Takes ids 0 to 7 only. The Plugins header never gets here, as it has no entry in hits.
void StudioFilterPanel::toggleSection (int id)
{
    expanded[(size_t) id] = ! expanded[(size_t) id];
    layout();
    repaint();
    if (onSectionsChanged)
        onSectionsChanged();
}

void StudioFilterPanel::choose (const Hit& hit, int x)
{
    const auto sendMore = [this] (int kind, int index)
    {
        if (onChooseMore)
            onChooseMore (kind, index);
    };
    // hit refers into the hits vector, which layout rebuilds. Nothing may be read from it after a
    // layout or a callback, since a callback may set new menus; the section is therefore copied
    // first.
    const int s = hit.section;
    if (hit.row < 0)
    {
        if (s == severalId || s == unnamedId)
        {
            // A switch that is on sends -1 to turn off, otherwise 0.
            sendMore (s == severalId ? 4 : 5, switchOn (s) ? -1 : 0);
            return;
        }
        if (s == typeId)
        {
            // Without a selected chip there is nothing to clear, so the right end of the header
            // then toggles the section like the rest of it.
            if (chips.selectedCount() > 0 && x >= headerClearX)
            {
                if (onChooseType)
                    onChooseType (-1, -1);
            }
            else
            {
                toggleSection (s);
            }
            return;
        }
        if (selected (s).isNotEmpty() && x >= headerClearX)
        {
            // The Tempo choice is either a whole row (kind 0) or an option (kind 1), and the
            // clearing must name the right one. Key and DAW are sections 3 and 4 but kinds 2 and
            // 3, hence s - 1.
            if (s == 2)
                sendMore (tempoRowSelected() ? 0 : 1, -1);
            else if (s == 3 || s == 4)
                sendMore (s - 1, -1);
            else if (onChoose)
                onChoose (s, -1);
            return;
        }
        toggleSection (s);
        return;
    }

    if (s == 2 && hit.option < 0)
    {
        if (x >= rowArrowX)
        {
            // One number holds the open row, so opening another row closes the previous one.
            openTempo = openTempo == hit.row ? -1 : hit.row;
            layout();
            repaint();
            if (onSectionsChanged)
                onSectionsChanged();
            return;
        }
        sendMore (0, more.tempo[(size_t) hit.row].selected ? -1 : hit.row);
        return;
    }

    // Choosing the selected value again clears it. Key row 4 sends (2, 4) the first time and (2,
    // -1) once it is marked as selected.
    const auto* value = rowValue (s, hit.row, hit.option);
    const bool again = value != nullptr && value->selected;
    if (s == 2)
        sendMore (1, again ? -1 : flatOptionIndex (hit.row, hit.option));
    else if (s == 3 || s == 4)
        sendMore (s - 1, again ? -1 : hit.row);
    else if (onChoose)
        onChoose (s, again ? -1 : hit.row);
}

//==============================================================================
juce::Rectangle<int> StudioFilterPanel::headerBoundsForTest (int section) const
{
    // Dragging depends on this too: draggableHeaderAt and updateDrop take their header rectangles
    // from here. Plugins needs its own branch because it is missing from hits.
    if (section == pluginsId)
        return isVisible (pluginsId) ? plugins.getBounds().withHeight (headerHeight) : juce::Rectangle<int>();
    for (const auto& hit : hits)
        if (hit.section == section && hit.row < 0)
            return hit.bounds();
    return {};
}

// Writes section only when it returns true. The switch rows are left out because they have no
// place in order.
bool StudioFilterPanel::draggableHeaderAt (juce::Point<int> point, int& section) const
{
    if (isVisible (pluginsId) && headerBoundsForTest (pluginsId).contains (point))
    {
        section = pluginsId;
        return true;
    }
    for (const auto& hit : hits)
        if (hit.row < 0 && hit.section != severalId && hit.section != unnamedId && hit.bounds().contains (point))
        {
            section = hit.section;
            return true;
        }
    return false;
}

void StudioFilterPanel::resetDrag()
{
    // Leaves suppressClick alone, so that Escape can end the drag and still block the click of the
    // coming release.
    pressedSection = draggedSection = dropBefore = dropAfter = -1;
    dragging = false;
}

void StudioFilterPanel::cancelDrag()
{
    resetDrag();
    repaint();
}

void StudioFilterPanel::mouseDown (const juce::MouseEvent& e)
{
    // A press starts from a clean state, in case the release of an earlier one never arrived.
    resetDrag();
    suppressClick = false;
    // On Linux only the right button is a menu press; Control stays an ordinary modifier.
    if (int section = -1; ! e.mods.isPopupMenu() && draggableHeaderAt (e.getPosition(), section))
        pressedSection = section;
    pressPos = dragPos = e.getPosition();
}

void StudioFilterPanel::mouseDrag (const juce::MouseEvent& e)
{
    dragPos = e.getPosition();
    // Measured from the press point, so small movements of the hand still count as a click. After
    // Escape pressedSection is -1, and moving on with the button held cannot start a new drag.
    if (pressedSection >= 0 && ! dragging && pressPos.getDistanceFrom (dragPos) >= dragStartDistance)
    {
        draggedSection = pressedSection;
        dragging = true;
        // Lets Escape reach keyPressed while the drag lasts.
        grabKeyboardFocus();
    }
    if (dragging)
    {
        updateDrop (dragPos);
        repaint();
    }
}

void StudioFilterPanel::mouseUp (const juce::MouseEvent& e)
{
    // Both flags are copied first, because finishDrag and the lines after it reset them before the
    // click decision is made.
    const bool finished = dragging;
    const bool suppressed = suppressClick;
    if (finished)
        finishDrag();
    resetDrag();
    suppressClick = false;
    if (! finished && ! suppressed)
        click (e.getPosition());
}

void StudioFilterPanel::updateDrop (juce::Point<int> point)
{
    // Compares the pointer with the middle of each shown header except the dragged one. A header
    // at y = 94 has its middle at 111, so a pointer at 100 drops before it. Below every middle,
    // the last shown section stays in dropAfter.
    dropBefore = dropAfter = -1;
    for (const int id : order)
    {
        if (id == draggedSection || ! isVisible (id))
            continue;
        const auto header = headerBoundsForTest (id);
        if (header.isEmpty())
            continue;
        if (header.getY() + header.getHeight() / 2 > point.y)
        {
            dropBefore = id;
            return;
        }
        // Also set while passing sections above the target, so both fields can be filled at once;
        // finishDrag therefore looks at dropBefore first.
        dropAfter = id;
    }
}

void StudioFilterPanel::finishDrag()
{
    // Inserting is only valid for an id taken out of order, as this keeps the result at exactly
    // seven entries.
    if (std::find (order.begin(), order.end(), draggedSection) != order.end())
    {
        std::vector<int> rest;
        for (const int id : order)
            if (id != draggedSection)
                rest.push_back (id);
        // The place is found by neighbouring id rather than by position, since hidden sections
        // also stand in order. Dragging 3 before 0 turns 7, 0, 1, 2, 3, 4, 8 into 7, 3, 0, 1, 2,
        // 4, 8. Without a target the section goes to the end.
        auto at = rest.end();
        if (dropBefore >= 0)
            at = std::find (rest.begin(), rest.end(), dropBefore);
        else if (dropAfter >= 0)
            if (at = std::find (rest.begin(), rest.end(), dropAfter); at != rest.end())
                ++at;
        rest.insert (at, draggedSection);

        std::array<int, 7> moved {};
        std::copy (rest.begin(), rest.end(), moved.begin());
        // Dropping a section back in its old place causes no layout and no notification.
        if (moved != order)
        {
            order = moved;
            layout();
            if (onSectionsChanged)
                onSectionsChanged();
        }
    }
    resetDrag();
    repaint();
}

bool StudioFilterPanel::keyPressed (const juce::KeyPress& key)
{
    // Escape is consumed only during a header press or drag; at other times it is left for other
    // components to handle.
    if (key != juce::KeyPress::escapeKey || (pressedSection < 0 && ! dragging))
        return false;
    // Must be read before resetDrag clears dragging. The button is still down, and without this
    // flag its release would count as a click.
    suppressClick = dragging;
    resetDrag();
    repaint();
    return true;
}

void StudioFilterPanel::pluginHeaderDown (const juce::MouseEvent& e)
{
    // The event carries the child's coordinates and has to be converted, because the drag code
    // compares points with panel rectangles.
    mouseDown (e.getEventRelativeTo (this));
}

void StudioFilterPanel::pluginHeaderDrag (const juce::MouseEvent& e)
{
    mouseDrag (e.getEventRelativeTo (this));
}

void StudioFilterPanel::pluginHeaderUp (const juce::MouseEvent&)
{
    // Does not go through mouseUp, so no click is evaluated for a header that has no entry in
    // hits.
    if (dragging)
        finishDrag();
    else
        resetDrag();
    suppressClick = false;
}

//==============================================================================
int StudioFilterPanel::hoverKey (juce::Point<int> point) const
{
    // Gives each hoverable thing its own number: chips from their group and index, as in 1000 + 2
    // * 100000 + 5 = 201005, headers their section id, and -1 for anything else.
    if (mode != StudioMode::both && expanded[typeId])
        if (const auto chip = chips.chipAt (point))
            return 1000 + chip->group * 100000 + chip->index;
    int section = -1;
    return draggableHeaderAt (point, section) ? section : -1;
}

void StudioFilterPanel::mouseMove (const juce::MouseEvent& e)
{
    // Both keys are computed against the current layout, and a repaint follows only when the
    // pointer has moved on to a different thing.
    const auto before = hoverKey (hoverPos);
    hoverPos = e.getPosition();
    if (hoverKey (hoverPos) != before)
        repaint();
}

void StudioFilterPanel::mouseExit (const juce::MouseEvent&)
{
    // Outside the panel, so no header or row stays highlighted.
    hoverPos = { -1, -1 };
    repaint();
}

juce::String StudioFilterPanel::tooltipAt (juce::Point<int> point) const
{
    // Chips have to be tested first, as they are not in hits and the loop below cannot find them.
    if (mode != StudioMode::both && expanded[typeId])
        if (const auto chip = chips.chipAt (point); chip && chip->group == StudioTypeChips::noTypeGroup)
            return TRANS ("Patterns without instrument and role, including those from projects not read again yet.");
    for (const auto& hit : hits)
    {
        if (! hit.bounds().contains (point))
            continue;
        // The direct index relies on setMenus running layout whenever the pitch rows are replaced.
        if (hit.section == 1 && hit.row >= 0)
            return pitches[(size_t) hit.row].tooltip;
        if (hit.section == severalId)
            return TRANS ("Show only patterns and files that appear in at least two projects.");
        if (hit.section == unnamedId)
            return TRANS ("Hide patterns whose clip has no name. They show their track name with \"(unnamed)\".");
        return {};
    }
    return {};
}

juce::String StudioFilterPanel::getTooltip()
{
    return tooltipAt (getMouseXYRelative());
}
