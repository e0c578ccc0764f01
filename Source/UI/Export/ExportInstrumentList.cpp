/*
 * A searchable, sortable list of instruments that reports a pick to its owner through onChoose.
 * refreshRows is the centre: it turns the items, the filter, the sort mode and the state into
 * rowCodes, sizes the row component, finds the chosen item and sets the scroll position and
 * footer. Painting, clicks and the bounds queries then read rowCodes, where a code of zero or more
 * is an index into items and a negative one stands for a special row. A change to the state,
 * filter, mode or size therefore has to pass through refreshRows before the rows are right again.
 */
#include "UI/Export/ExportInstrumentList.h"

#include "Library/Places/UpperCase.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/ExportSounds/FormatTag.h"
#include "ViewModel/ShownNumber.h"

#include <cmath>

namespace
{
int textWidth (const juce::String& text, float size, bool bold)
{
    return juce::roundToInt (TonvikLookAndFeel::font (size, bold).getStringWidthFloat (text));
}

void styleSortButton (juce::TextButton& button)
{
    // Toggling together with the radio group keeps one of the two sort buttons lit: clicking the
    // lit one leaves it on.
    button.setClickingTogglesState (true);
    button.setRadioGroupId (ExportInstrumentList::sortRadioGroup, juce::dontSendNotification);
    button.setColour (juce::TextButton::buttonColourId, Palette::inset);
    button.setColour (juce::TextButton::buttonOnColourId, Palette::accentTint);
    button.setColour (juce::TextButton::textColourOffId, Palette::textMuted);
    button.setColour (juce::TextButton::textColourOnId, Palette::accentBright);
}
} // namespace

ExportInstrumentList::ExportInstrumentList (const std::vector<ExportInstrumentItem>& list, State initial,
                                            std::function<bool (int)> choose, std::function<void()> dismissed,
                                            std::function<void()> closed)
    : items (list),
      state (std::move (initial)),
      onChoose (std::move (choose)),
      onDismiss (std::move (dismissed)),
      onClosed (std::move (closed)),
      alphabetic (juce::translate ("A to Z")),
      mostUsed (juce::translate ("Most used"))
{
    search.setTextToShowWhenEmpty (juce::translate ("Search instruments"), Palette::textMuted);
    search.setColour (juce::TextEditor::backgroundColourId, Palette::inset);
    search.setColour (juce::TextEditor::outlineColourId, Palette::outline);
    search.setColour (juce::TextEditor::focusedOutlineColourId, Palette::accent);
    search.setColour (juce::TextEditor::textColourId, Palette::text);
    search.onTextChange = [this] {
        // Stored in lower case because refreshRows compares it with lower-cased names and vendors.
        filter = search.getText().toLowerCase();
        refreshRows (false);
    };
    search.onEscapeKey = [this] { dismiss(); };
    addAndMakeVisible (search);

    styleSortButton (alphabetic);
    styleSortButton (mostUsed);
    // The radio group also "clicks" the button it turns off.
    alphabetic.onClick = [this] {
        if (alphabetic.getToggleState())
            setMode (SortMode::alphabetic);
    };
    mostUsed.onClick = [this] {
        if (mostUsed.getToggleState())
            setMode (SortMode::mostUsed);
    };
    addAndMakeVisible (alphabetic);
    addAndMakeVisible (mostUsed);
    updateSortButtons();

    // The false keeps ownership here: rows is a member, so the viewport must not delete it.
    view.setViewedComponent (&rows, false);
    view.setScrollBarsShown (true, false);
    view.setScrollBarThickness (4);
    addAndMakeVisible (view);

    footer.setColour (juce::Label::textColourId, Palette::textMuted);
    footer.setJustificationType (juce::Justification::centredLeft);
    addChildComponent (footer);

    refreshRows (false);

    // The field can only take the focus once the list is on screen.
    juce::MessageManager::callAsync ([self = juce::Component::SafePointer<ExportInstrumentList> (this)] {
        if (self != nullptr && self->search.isShowing())
            self->search.grabKeyboardFocus();
    });
}

ExportInstrumentList::~ExportInstrumentList()
{
    // Called however the list comes to an end, whether by a pick, a dismissal or the owner
    // removing it.
    if (onClosed)
        onClosed();
    // Detaches the member, so the viewport holds no pointer to it while the parts are being
    // destroyed.
    view.setViewedComponent (nullptr, false);
}

void ExportInstrumentList::setState (State next)
{
    state = std::move (next);
    refreshRows (false);
}

void ExportInstrumentList::setMode (SortMode mode)
{
    // The mode is kept outside this list, and the next two calls read it back, so it has to be
    // stored first. Listeners are told last, when this list already shows the new order.
    ExportInstrumentSort::setMode (mode);
    updateSortButtons();
    refreshRows (true);
    ExportInstrumentSort::notifyChanged();
}

void ExportInstrumentList::updateSortButtons()
{
    const bool most = ExportInstrumentSort::mode() == SortMode::mostUsed;
    // Without notification, as a click from here would run onClick and lead back into setMode.
    mostUsed.setToggleState (most, juce::dontSendNotification);
    alphabetic.setToggleState (! most, juce::dontSendNotification);
}

int ExportInstrumentList::sortWidth (const juce::Button& button)
{
    // Nine pixels of padding on either side of the label.
    return textWidth (button.getButtonText(), 11.0f, false) + 18;
}

// An equal, non-empty id settles it. Otherwise name and vendor may identify an item, but only one
// without an id of its own and only if no other item shares both.
bool ExportInstrumentList::isSelectedPlugin (int index) const
{
    if (index < 0 || index >= (int) items.size())
        return false;
    const auto& item = items[(size_t) index];
    if (state.pluginId.isNotEmpty() && state.pluginId == item.pluginId)
        return true;
    if (state.pluginId.isEmpty() && state.name.isEmpty())
        return false;
    if (item.pluginId.isNotEmpty() || item.name != state.name || item.vendor != state.vendor)
        return false;
    int same = 0;
    for (const auto& other : items)
        if (other.name == state.name && other.vendor == state.vendor)
            ++same;
    return same == 1;
}

// Finds the item to mark, or -1. An id match wins at once; the name match is a fallback for items
// without an id and must be unique. If the state holds just a name and vendor and one id-less item
// has them, same is 1 and its index is returned. If a second item has them too, same is 2 and
// nothing is marked, since the two can't be told apart.
int ExportInstrumentList::findChosenItem() const
{
    if (state.pluginId.isEmpty() && state.name.isEmpty())
        return -1;
    int byName = -1, same = 0;
    for (int i = 0; i < (int) items.size(); ++i)
    {
        const auto& item = items[(size_t) i];
        if (state.pluginId.isNotEmpty() && state.pluginId == item.pluginId)
            return i;
        if (item.name == state.name && item.vendor == state.vendor)
        {
            ++same;
            // Items with an id still count towards same, so they can make a name ambiguous, but
            // they are not picked by name.
            if (item.pluginId.isEmpty() && byName < 0)
                byName = i;
        }
    }
    return same == 1 ? byName : -1;
}

bool ExportInstrumentList::defaultIsChoice() const
{
    // Empty id and name are not enough: a missing or unlisted choice must not look as if the user
    // had picked the default.
    return state.pluginId.isEmpty() && state.name.isEmpty() && ! state.missing && ! state.unlisted;
}

juce::String ExportInstrumentList::tagText (const ExportInstrumentItem& item)
{
    return item.isStock() ? juce::String() : item.format.toUpperCase();
}

// Rebuilds the rows from scratch. With keepPosition the view moves just far enough to show the
// chosen row; without it that row is centred.
void ExportInstrumentList::refreshRows (bool keepPosition)
{
    // Read before the resize below, which can itself move the view.
    const int oldY = view.getViewPositionY();
    rowCodes.clear();
    rowCodes.push_back (defaultRow);
    if (state.missing)
        rowCodes.push_back (missingRow);

    // Looks at the unfiltered items, so the plugins heading stays when a search hides the stock
    // instruments.
    bool anyStock = false;
    for (const auto& item : items)
        anyStock = anyStock || item.isStock();

    int passing = 0;
    bool stockHeadingAdded = false, pluginsHeadingAdded = false;
    for (const int index : ExportInstrumentSort::sortedIndices (items, ExportInstrumentSort::mode()))
    {
        const auto& item = items[(size_t) index];
        if (filter.isNotEmpty() && ! item.name.toLowerCase().contains (filter)
            && ! item.shownVendor().toLowerCase().contains (filter))
            continue;
        // A heading goes in once, before the first passing item of its kind. This relies on
        // sortedIndices keeping stock instruments and plugins in two separate runs.
        if (item.isStock() && ! stockHeadingAdded)
        {
            rowCodes.push_back (stockHeading);
            stockHeadingAdded = true;
        }
        if (! item.isStock() && ! pluginsHeadingAdded && anyStock)
        {
            rowCodes.push_back (pluginsHeading);
            pluginsHeadingAdded = true;
        }
        rowCodes.push_back (index);
        ++passing;
    }
    // A missing choice already fills a row and the footer, so the empty notice is left out then.
    if (passing == 0 && ! state.missing)
        rowCodes.push_back (nothingFoundRow);

    const int viewWidth = view.getWidth(), viewHeight = view.getHeight();
    // Leaves 14 pixels on the right for the scroll bar and never goes below a width of 1, which
    // also covers the first call, before the list has a size. The height is at least that of the
    // view. This must precede setViewPosition, which limits the position to the size of the
    // content.
    rows.setSize (viewWidth < 16 ? 1 : viewWidth - 14, juce::jmax (rowHeight * (int) rowCodes.size(), viewHeight));
    rows.repaint();

    // Also read by the painting and by selectedChoiceIsVisible, so it is renewed together with the
    // rows.
    chosenItem = findChosenItem();
    int shown = -1;
    for (int r = 0; r < (int) rowCodes.size(); ++r)
    {
        const int code = rowCodes[(size_t) r];
        if ((code == missingRow && state.missing) || (code >= 0 && code == chosenItem)
            || (code == defaultRow && defaultIsChoice()))
            shown = r;
    }
    if (shown >= 0)
    {
        const int rowTop = rowHeight * shown;
        int y = oldY;
        if (keepPosition)
        {
            // Above the view, the row goes to the top edge; below it, to the bottom edge. In a
            // view 200 high at position 0, a row at 400 moves the view to 200 plus one rowHeight.
            // A row fully in view leaves it alone.
            if (rowTop < oldY)
                y = rowTop;
            else if (rowTop + rowHeight > oldY + viewHeight)
                y = rowTop + rowHeight - viewHeight;
        }
        else
        {
            y = juce::jmax (0, rowTop - (viewHeight - rowHeight) / 2);
        }
        view.setViewPosition (0, y);
    }
    else
    {
        // The chosen row is filtered out or there is none, so the old position is kept as far as
        // the new height allows.
        view.setViewPosition (0, oldY);
    }

    juce::String text;
    // The notice about the missing choice takes precedence over the match count, even during a
    // search.
    if (state.missing)
        text = juce::translate (state.defaultIsOsc ? "Your last choice is not installed. Export uses 3x Osc."
                                                   : "Your last choice is not installed. Export adds no instrument.");
    else if (filter.isNotEmpty())
        text = juce::translate ("COUNT matches").replace ("COUNT", ShownNumber::count (passing));
    footer.setText (text, juce::dontSendNotification);
    footer.setVisible (state.missing || filter.isNotEmpty());
}

void ExportInstrumentList::repaintRows()
{
    rows.repaint();
}

bool ExportInstrumentList::choose (int r)
{
    // A copy: the owner may replace this list while it answers.
    const auto answer = onChoose;
    // Skips the row lookup and passes -1 on to the owner; rowCodes is not consulted.
    if (r == -1)
        return answer ? answer (-1) : true;
    // Also catches clicks in the empty space below the last row, since the row component can be
    // taller than its rows.
    if (r < 0 || r >= (int) rowCodes.size())
        return false;
    const int code = rowCodes[(size_t) r];
    if (code <= nothingFoundRow)
        return false;
    if (code >= 0 && ! items[(size_t) code].selectable)
        return false;
    // Nothing may touch the list after this call, as the owner may have replaced it. Without a
    // callback the pick counts as accepted.
    return answer ? answer (code) : true;
}

void ExportInstrumentList::dismiss()
{
    if (onDismiss)
        onDismiss();
}

bool ExportInstrumentList::keyPressed (const juce::KeyPress& key)
{
    // Other keys are reported as unhandled, so they can travel on to the parent.
    if (key != juce::KeyPress::escapeKey)
        return false;
    dismiss();
    return true;
}

bool ExportInstrumentList::selectedChoiceIsVisible() const
{
    const auto visible = view.getViewArea();
    for (int r = 0; r < (int) rowCodes.size(); ++r)
    {
        const int code = rowCodes[(size_t) r];
        // The same test as in refreshRows; the two have to agree on which row is the chosen one.
        if ((code == missingRow && state.missing) || (code >= 0 && code == chosenItem)
            || (code == defaultRow && defaultIsChoice()))
            return visible.intersects (juce::Rectangle<int> (0, rowHeight * r, juce::jmax (1, rows.getWidth()), rowHeight));
    }
    return false;
}

// Empty for special rows and for stock instruments, which carry no tag. The numbers match those in
// paintItem and must change together with them.
juce::Rectangle<int> ExportInstrumentList::formatTagBounds (int r) const
{
    if (r < 0 || r >= (int) rowCodes.size() || rowCodes[(size_t) r] < 0)
        return {};
    const auto text = tagText (items[(size_t) rowCodes[(size_t) r]]);
    if (text.isEmpty())
        return {};
    const int width = textWidth (text, 9.0f, false) + 10;
    const int top = juce::roundToInt ((double) (rowHeight * r) + 16.5);
    // With rows 300 wide and a text of 20, the tag is 30 wide and runs from 224 to 254, just
    // before the project count at 258.
    return { rows.getWidth() - width - 46, top, width, 15 };
}

juce::Rectangle<int> ExportInstrumentList::nameBounds (int r) const
{
    const auto tag = formatTagBounds (r);
    // With a tag at 224 the name gets 208 pixels from x 10 and ends 6 before the tag. Without one
    // it ends 48 before the right edge.
    const int width = tag.isEmpty() ? rows.getWidth() - 58 : tag.getX() - 16;
    return { 10, rowHeight * r + 3, juce::jmax (0, width), 23 };
}

void ExportInstrumentList::resized()
{
    const int w = getWidth(), h = getHeight();
    // Laid out from the right, with the widths taken from the translated labels.
    const int most = sortWidth (mostUsed), az = sortWidth (alphabetic);
    mostUsed.setBounds (w - most - 8, 9, most, 22);
    alphabetic.setBounds (mostUsed.getX() - 4 - az, 9, az, 22);
    search.setBounds (12, 48, w - 20, 30);
    // The 114 is the 84 above the view and 30 for the footer. A height of 400 gives a view from 84
    // to 370 and a footer from 372 to 398. A list lower than 115 gets an empty view instead of a
    // negative height.
    view.setBounds (0, 84, w, h < 115 ? 0 : h - 114);
    footer.setBounds (8, view.getBottom() + 2, w - 16, 26);
    // Comes last because the row width and the scroll position depend on the new size of the view.
    refreshRows (false);
}

//==============================================================================
void ExportInstrumentList::Rows::drawCheck (juce::Graphics& g, juce::Rectangle<int> row)
{
    const float right = (float) row.getRight();
    const float cy = (float) (row.getY() + row.getHeight() / 2);
    juce::Path check;
    check.startNewSubPath (right - 20.0f, cy);
    check.lineTo (right - 16.0f, cy + 4.0f);
    check.lineTo (right - 9.0f, cy - 4.0f);
    g.setColour (Palette::accent);
    g.strokePath (check, juce::PathStrokeType (1.8f));
}

void ExportInstrumentList::Rows::paintItem (juce::Graphics& g, int index, juce::Rectangle<int> row) const
{
    const auto& item = owner.items[(size_t) index];
    const int w = row.getWidth(), y = row.getY();
    // Compares with the index refreshRows found, so the match by id or name is not repeated for
    // each painted row.
    const bool chosen = index == owner.chosenItem;
    if (chosen)
    {
        g.setColour (Palette::accentTint);
        g.fillRect (row);
        g.setColour (Palette::accent);
        g.fillRect (row.withWidth (2));
    }

    const auto tag = tagText (item);
    int nameWidth = w - 58;
    if (tag.isNotEmpty())
    {
        const int tagWidth = textWidth (tag, 9.0f, false) + 10;
        const int tagX = w - tagWidth - 46;
        drawFormatTag (g, { tagX, juce::roundToInt ((double) y + 16.5), tagWidth, 15 }, tag);
        nameWidth = tagX - 16;
    }

    g.setFont (TonvikLookAndFeel::font (11.0f, chosen));
    g.setColour (chosen ? Palette::accentBright : Palette::text);
    g.drawText (ExportInstrumentPicker::displayName (item.name), 10, y + 3, juce::jmax (0, nameWidth), 23,
                juce::Justification::centredLeft, true);

    g.setFont (TonvikLookAndFeel::font (10.0f, false));
    g.setColour (Palette::textMuted);
    g.drawText (item.shownVendor(), 10, y + 26, w - 48, 14, juce::Justification::centredLeft, true);
    // A negative count means that there is no number to show; zero is drawn.
    if (item.projectCount >= 0)
        g.drawText (ShownNumber::count (item.projectCount), w - 42, y, 30, rowHeight, juce::Justification::centredRight, false);
}

void ExportInstrumentList::Rows::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const auto clip = g.getClipBounds();
    // Visits just the rows that touch the area to be redrawn, so a long list costs no more than
    // its visible part.
    const int first = juce::jmax (0, clip.getY() / rowHeight);
    const int last = juce::jmin ((int) owner.rowCodes.size() - 1, clip.getBottom() / rowHeight);
    for (int r = first; r <= last; ++r)
    {
        const int code = owner.rowCodes[(size_t) r];
        const juce::Rectangle<int> row (0, rowHeight * r, w, rowHeight);
        const int y = row.getY();
        // A case that ends in continue skips the dividing line drawn after the switch; one that
        // ends in break gets it.
        switch (code)
        {
            case nothingFoundRow:
                g.setFont (TonvikLookAndFeel::font (11.0f, false));
                g.setColour (Palette::textMuted);
                g.drawText (juce::translate ("No instruments found"), 9, y, w - 18, rowHeight, juce::Justification::centredLeft, true);
                continue;
            case missingRow:
            {
                g.setFont (TonvikLookAndFeel::font (11.0f, false));
                g.setColour (Palette::warning);
                // The name comes from the state because a missing choice has no entry in items to
                // read it from.
                g.drawText (owner.state.name + " " + juce::translate ("(not found)"), 14, y, w - 160, rowHeight,
                            juce::Justification::centredLeft, true);
                if (owner.state.vendor.isNotEmpty())
                {
                    g.setFont (TonvikLookAndFeel::font (10.0f, false));
                    g.setColour (Palette::textMuted);
                    g.drawText (owner.state.vendor, w - 137, y, 129, rowHeight, juce::Justification::centredRight, true);
                }
                continue;
            }
            case stockHeading:
            case pluginsHeading:
                g.setColour (Palette::surface);
                g.fillRect (row);
                g.setFont (TonvikLookAndFeel::font (10.0f, true));
                g.setColour (Palette::textFaint);
                g.drawText (TonvikLocalisation::upperCase (juce::translate (code == stockHeading ? "Stock instruments" : "Installed plugins")), 14, y,
                            w - 28, rowHeight, juce::Justification::centredLeft, true);
                break;
            case defaultRow:
            {
                const bool chosen = owner.defaultIsChoice();
                if (chosen)
                {
                    g.setColour (Palette::accentTint);
                    g.fillRect (row);
                    g.setColour (Palette::accent);
                    g.fillRect (row.withWidth (2));
                }
                g.setFont (TonvikLookAndFeel::font (11.0f, chosen));
                g.setColour (chosen ? Palette::accentBright : Palette::textSecondary);
                g.drawText (juce::translate (owner.state.defaultIsOsc ? "3x Osc (default)" : "No instrument (default)"), 14, y,
                            w - 50, rowHeight, juce::Justification::centredLeft, true);
                if (chosen)
                    drawCheck (g, row);
                break;
            }
            default:
                paintItem (g, code, row);
                break;
        }
        g.setColour (Palette::outline);
        g.fillRect (0, y + rowHeight - 1, w, 1);
    }
}

void ExportInstrumentList::Rows::mouseUp (const juce::MouseEvent& e)
{
    const int y = e.getPosition().y;
    // A release above the rows would round towards row 0 and pick the default by accident.
    if (y >= 0)
        owner.choose (y / rowHeight);
}
