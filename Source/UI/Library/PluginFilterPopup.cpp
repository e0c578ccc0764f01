/*
 * Runs the plugin filter popup: two count rows painted by hand, a name search and the plugin list.
 * rebuildChoices() derives the list's rows, the found label and the popup's height from the groups
 * and the search text, so it has to run after either changes. Choices from the count rows and the
 * list go out through onChoose. The highlight follows activeKey, which changes when the owner
 * calls setActiveFilter() or clearActiveFilter(), not on the click itself.
 */
#include "UI/Library/PluginFilterPopup.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/ShownNumber.h"

namespace
{
// The tops are counted from the search field's height, and painting, clicks and tooltips must use
// the same ones. rowHeight is for the count rows; the list has its own 24 px rows. fixedHeight is
// the 96 px above the list, a 4 px gap and the 24 px footer.
constexpr int side = 16, allRowTop = 16, missingRowTop = 46, rowHeight = 26, listTop = 96;
constexpr int minimumListHeight = 26, maximumListHeight = 300, fixedHeight = 124;

int fieldHeight() { return TonvikTextField::height(); }
} // namespace

PluginFilterPopup::PluginFilterPopup()
{
    search.setTextToShowWhenEmpty (TRANS ("Find a plugin"), Palette::textMuted);
    // Room on the right for the found label inside the field.
    search.setBorder (juce::BorderSize<int> (1, 8, 1, 72));
    search.onTextChange = [this] { rebuildChoices(); };
    search.onReturnKey = [this]
    {
        // Return chooses when the search has narrowed the list to one plugin. If that one is
        // already chosen, clickRow() reports an empty key, just as a click would.
        if (list.shownChoices().size() == 1)
            list.clickRow (0);
    };
    search.onEscapeKey = [this]
    {
        if (onClose)
            onClose();
    };
    addAndMakeVisible (search);

    found.setJustificationType (juce::Justification::centredRight);
    found.setFont (TonvikLookAndFeel::font (9.0f, false));
    found.setColour (juce::Label::textColourId, Palette::textFaint);
    // The label lies over the search field, so clicks must pass through it to reach the text.
    found.setInterceptsMouseClicks (false, false);
    addChildComponent (found);

    list.onChoose = [this] (const juce::String& key) { chooseKey (key); };
    addAndMakeVisible (list);

    setSize (width, 200);
    // Replaces the provisional height of 200 with the one that fits the empty list.
    rebuildChoices();
}

PluginFilterPopup::~PluginFilterPopup() = default;

void PluginFilterPopup::setGroups (std::vector<Group> newGroups)
{
    groups = std::move (newGroups);
    rebuildChoices();
}

void PluginFilterPopup::setCounts (int all, int missing, bool available)
{
    allCount = all;
    missingCount = missing;
    // setMissingState() writes this flag too, so the later of the two calls decides whether the
    // row can be chosen.
    missingAvailable = available;
    repaint();
}

void PluginFilterPopup::setMissingState (int state)
{
    missingState = state;
    missingAvailable = state == missingKnown;
    repaint();
}

void PluginFilterPopup::setActiveFilter (const juce::String& key)
{
    activeKey = key;
    // The list compares keys while painting, so moving the mark needs no rebuild. "all" and
    // "missing" are matched in paint() instead.
    list.setSelected (key);
    repaint();
}

void PluginFilterPopup::clearActiveFilter()
{
    activeKey.clear();
    list.setSelected ({});
    repaint();
}

void PluginFilterPopup::resetSearch()
{
    // The text is set without a change message, so onTextChange does not run and the rows have to
    // be rebuilt here.
    search.setText ({}, false);
    rebuildChoices();
}

juce::String PluginFilterPopup::query() const
{
    // Blanks alone count as no search. rebuildChoices() lowers the names as well, which makes the
    // match ignore case.
    return search.getText().trim().toLowerCase();
}

void PluginFilterPopup::rebuildChoices()
{
    const auto q = query();
    std::vector<PluginFilterChoice> choices;
    for (const auto& group : groups)
    {
        if (q.isNotEmpty() && ! group.name.toLowerCase().contains (q))
            continue;
        PluginFilterChoice choice;
        choice.key = group.key;
        choice.name = group.name;
        choice.tooltip = group.tooltip;
        choice.count = ShownNumber::count (group.count);
        choice.projects = group.count;
        choice.active = group.key == activeKey;
        choices.push_back (std::move (choice));
    }
    // Read before the choices are moved away.
    const bool any = ! choices.empty();
    // Has to come before the label and the size, since both count the rows the list now holds.
    list.setChoices (std::move (choices));
    // A search without a match hides the list to make room for the message painted in its place.
    // Without a search the list stays visible even when empty.
    list.setVisible (any || q.isEmpty());
    found.setText (foundTextForTest(), juce::dontSendNotification);
    found.setVisible (search.getText().trim().isNotEmpty());
    setSize (width, preferredHeight());
    // setSize() lays out the children when the size changes; this call does it when the height
    // comes out the same.
    resized();
    repaint();
}

int PluginFilterPopup::listHeight() const
{
    // No row or one row gives 26 px, 5 rows give 120, and 13 rows would need 312 but stop at 300
    // and scroll.
    return juce::jlimit (minimumListHeight, maximumListHeight, (int) list.shownChoices().size() * PluginChoiceList::rowHeight);
}

int PluginFilterPopup::preferredHeight() const
{
    return fieldHeight() + listHeight() + fixedHeight;
}

juce::String PluginFilterPopup::foundTextForTest() const
{
    if (query().isEmpty())
        return {};
    return TRANS ("COUNT found").replace ("COUNT", ShownNumber::count ((std::int64_t) list.shownChoices().size()));
}

juce::String PluginFilterPopup::footerTextForTest() const
{
    const int total = (int) groups.size();
    const int shown = (int) list.shownChoices().size();
    const auto plugins = [total]
    { return countedText (total, "1 plugin", "COUNT plugins"); };
    // With 40 plugins the footer reads "40 plugins, most used first" without a search, "40
    // plugins" when nothing matches and "3 of 40 plugins" when three do. The first wording relies
    // on the owner handing the groups over in that order.
    if (query().isEmpty())
        return countedText (total, "1 plugin, most used first", "COUNT plugins, most used first");
    if (shown == 0)
        return plugins();
    return withPlaceholders (TRANS ("COUNT of TOTAL plugins"), { { "COUNT", ShownNumber::count (shown) }, { "TOTAL", ShownNumber::count (total) } });
}

juce::String PluginFilterPopup::emptyTextForTest() const
{
    if (! list.shownChoices().empty() || query().isEmpty())
        return {};
    // Quotes the search as typed, not the lowered form used for matching.
    return TRANS ("No plugin name contains QUERY.").replace ("QUERY", search.getText().trim());
}

juce::String PluginFilterPopup::missingStatusForTest() const
{
    if (missingState == missingChecking)
        return TRANS ("checking installed plugins...");
    if (missingState == missingFailed)
        return TRANS ("installed plugins could not be checked");
    return {};
}

void PluginFilterPopup::chooseForTest (const juce::String& kind, const juce::String& key, const juce::String& name)
{
    // Mouse clicks on the count rows come through here too, so this one test also keeps them from
    // choosing an unavailable row.
    if (kind == "missing" && ! missingAvailable)
        return;
    if (onChoose)
        onChoose (kind, key, name);
}

void PluginFilterPopup::clickCountForTest (const juce::String& kind)
{
    if (kind == "all")
        chooseForTest ("all", {}, TRANS ("Projects with plugin list"));
    else if (kind == "missing")
        chooseForTest ("missing", {}, TRANS ("Projects with missing plugins"));
}

void PluginFilterPopup::chooseKey (const juce::String& reportedKey)
{
    // An empty key is the chosen row clicked again: its name still goes with it.
    const auto& lookedUp = reportedKey.isEmpty() ? activeKey : reportedKey;
    // When the active group "k1" is clicked again, the list reports an empty key; the owner then
    // gets "group", an empty key and the name of k1. A key that matches no group reports nothing.
    for (const auto& group : groups)
        if (group.key == lookedUp)
        {
            if (onChoose)
                onChoose ("group", reportedKey, group.name);
            return;
        }
}

void PluginFilterPopup::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu() || e.x < side || e.x >= getWidth() - side)
        return;
    // Below the field's height the rows cover 16 to 41 and 46 to 71; a click in the 4 px between
    // them does nothing.
    const int y = e.y - fieldHeight();
    if (y >= allRowTop && y < allRowTop + rowHeight)
        clickCountForTest ("all");
    else if (y >= missingRowTop && y < missingRowTop + rowHeight)
        clickCountForTest ("missing");
}

juce::String PluginFilterPopup::getTooltip()
{
    const int y = getMouseXYRelative().y - fieldHeight();
    if (y >= allRowTop && y < allRowTop + rowHeight)
        return TRANS ("Projects whose plugins Tonvik knows");
    if (y >= missingRowTop && y < missingRowTop + rowHeight)
        return TRANS ("Projects with at least one plugin that is not on this computer");
    return {};
}

void PluginFilterPopup::resized()
{
    const int w = getWidth(), h = fieldHeight();
    search.setBounds (side, 8, w - 2 * side, h);
    // At a width of 340 the label covers x from 256 to 316. The field ends at 324 and its right
    // border of 72 stops the typed text at 252, just short of the label.
    found.setBounds (w - 84, 8, 60, h);
    list.setBounds (side, h + listTop, w - 2 * side, listHeight());
}

void PluginFilterPopup::paintCountRow (juce::Graphics& g, int y, const juce::String& title, int count, bool available,
                                       bool active, const juce::String& status)
{
    const int w = getWidth();
    if (active)
    {
        g.setColour (Palette::accentTint);
        g.fillRoundedRectangle ((float) side, (float) y, (float) (w - 2 * side), (float) rowHeight, 3.0f);
    }
    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    g.setColour (active ? Palette::accent : available ? Palette::text : Palette::textFaint);
    g.drawText (title, 24, y, w - 90, rowHeight, juce::Justification::centredLeft, true);
    // An unavailable row shows the state of the check instead of a number, so an outdated or
    // unknown count is not displayed.
    if (available)
    {
        g.setColour (Palette::textMuted);
        g.drawText (ShownNumber::count (count), 23, y, w - 46, rowHeight, juce::Justification::centredRight, false);
    }
    else if (status.isNotEmpty())
    {
        g.setFont (TonvikLookAndFeel::font (9.0f, false));
        g.setColour (Palette::textMuted);
        g.drawText (status, 23, y, w - 46, rowHeight, juce::Justification::centredRight, true);
    }
}

void PluginFilterPopup::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = fieldHeight();
    g.fillAll (Palette::surface);

    paintCountRow (g, h + allRowTop, TRANS ("Projects with plugin list"), allCount, true, activeKey == "all", {});
    paintCountRow (g, h + missingRowTop, TRANS ("Projects with missing plugins"), missingCount, missingAvailable,
                   activeKey == "missing", missingStatusForTest());

    g.setColour (Palette::outline);
    // The line tops the 20 px heading, which ends at listTop, where the list begins.
    g.fillRect (side, h + 76, w - 2 * side, 1);
    g.setFont (TonvikLookAndFeel::font (9.0f, false));
    g.setColour (Palette::textMuted);
    g.drawText (TRANS ("Plugin"), 24, h + 76, w - 122, 20, juce::Justification::centredLeft, true);
    g.drawText (TRANS ("Projects"), w - 86, h + 76, 62, 20, juce::Justification::centredRight, true);

    g.setColour (Palette::outline);
    // The footer is placed from the bottom edge, so it follows the list's height and stays 4 px
    // below it.
    g.fillRect (side, getHeight() - 24, w - 2 * side, 1);
    g.setColour (Palette::textFaint);
    g.drawText (footerTextForTest(), 24, getHeight() - 24, w - 48, 24, juce::Justification::centredLeft, true);

    // The text is non-empty in exactly the case where rebuildChoices() hides the list, so the two
    // do not overlap. The list's minimum height of 26 px leaves room for this one row.
    if (const auto empty = emptyTextForTest(); empty.isNotEmpty())
    {
        g.setFont (TonvikLookAndFeel::font (11.0f, false));
        g.setColour (Palette::textMuted);
        g.drawText (empty, 24, h + listTop, w - 48, rowHeight, juce::Justification::centredLeft, true);
    }
}
