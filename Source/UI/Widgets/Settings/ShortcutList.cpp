/*
 * Builds and lays out the rows of the shortcuts list from a set of records and passes the rows'
 * requests on. setRows replaces all rows, measures their caps to find one shared column width, and
 * then lays everything out, so that caps and names line up from row to row. A key press or button
 * click in a row travels through Row::post to the list's callbacks as a later message, carrying
 * the row's index and not a pointer to it. Rows do not change their own records: a new state is
 * shown by calling setRows again. `records` and `rows` run in parallel, and resized relies on
 * equal indices.
 */
#include "UI/Widgets/Settings/ShortcutList.h"

#include "Library/Places/UpperCase.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"

namespace
{
constexpr int sideInset = 16, gap = 6, capHeight = 22;
constexpr int headingHeight = 30, pendingHeight = 46, commandHeight = 32;

TonvikButton& narrow (TonvikButton& button)
{
    button.setNarrow (true);
    return button;
}
} // namespace

// A heading row returns early and has no caps or child buttons. For a command, the number of keys
// and the pending column decide the caps: no keys gives an add slot in column 0 alone, one key
// gives the key and an add slot, two keys give both. While a key is pending no add slot appears
// beside it.
ShortcutList::Row::Row (ShortcutList& list, int rowIndex, ShortcutRowView record)
    : owner (list),
      index (rowIndex),
      data (std::move (record)),
      reset (TRANS ("Reset"), TonvikButton::Tier::Quiet),
      replace (TRANS ("Replace"), TonvikButton::Tier::Secondary),
      cancel (TRANS ("Cancel"), TonvikButton::Tier::Quiet)
{
    if (isHeading())
        return;

    using Look = ShortcutKeyCap::Look;
    const int keys = data.keys.size(), pending = data.pendingColumn;
    const auto keyLook = [this] (int key)
    {
        // `changed` may be shorter than `keys`; a key without an entry counts as a default one.
        const bool changed = key < (int) data.changed.size() && data.changed[(size_t) key];
        return changed ? Look::UserSet : Look::Default;
    };

    // With a pending key in column 1 and no assigned key, column 0 stays empty.
    if (! (pending == 1 && keys == 0))
    {
        if (pending == 0)
            makeCap (0, data.pendingKeyText, Look::Pending);
        else if (keys == 0)
            makeCap (0, {}, Look::AddSlot);
        else
            makeCap (0, data.keys[0], keyLook (0));
    }
    if (keys > 1 || pending == 1 || (pending < 0 && keys > 0))
    {
        if (pending == 1)
            makeCap (1, data.pendingKeyText, Look::Pending);
        else if (keys < 2)
            makeCap (1, {}, Look::AddSlot);
        else
            makeCap (1, data.keys[1], keyLook (1));
    }

    const bool isPending = pending >= 0;
    reset.setTooltip (TRANS ("Back to the default keys"));
    // All three are made narrow even when hidden, because resized reserves space from the widths
    // of Replace and Cancel in rows that do not show them.
    for (auto* button : { &reset, &replace, &cancel })
        addChildComponent (narrow (*button));
    reset.setVisible (data.differsFromDefaults && ! isPending);
    replace.setVisible (isPending);
    cancel.setVisible (isPending);

    reset.onClick = [this] { post ([i = index] (ShortcutList& l) { if (l.onReset) l.onReset (i); }); };
    replace.onClick = [this] { post ([i = index] (ShortcutList& l) { if (l.onReplace) l.onReplace (i); }); };
    cancel.onClick = [this] { post ([i = index] (ShortcutList& l) { if (l.onCancel) l.onCancel (i); }); };
}

// The callbacks may hold `this` because the row owns the cap. What they post holds copies of the
// index, column and key instead, since the row may be gone when the message is delivered.
void ShortcutList::Row::makeCap (int column, const juce::String& text, ShortcutKeyCap::Look look)
{
    auto cap = std::make_unique<ShortcutKeyCap>();
    cap->setKey (text, look);
    cap->onKey = [this, column] (const juce::KeyPress& key)
    {
        post ([i = index, column, key] (ShortcutList& l) { if (l.onRecord) l.onRecord (i, column, key); });
    };
    cap->onRemove = [this, column]
    {
        post ([i = index, column] (ShortcutList& l) { if (l.onRemove) l.onRemove (i, column); });
    };
    addAndMakeVisible (*cap);
    caps[column] = std::move (cap);
}

// Delivered after the event that caused it, so the handler may delete this row and its caps.
void ShortcutList::Row::post (std::function<void (ShortcutList&)> request)
{
    // The list itself may be deleted before the message arrives; the pointer is then null and the
    // request is dropped.
    juce::Component::SafePointer<ShortcutList> list (&owner);
    juce::MessageManager::callAsync ([list, request = std::move (request)]
    {
        if (auto* l = list.getComponent())
            request (*l);
    });
}

ShortcutKeyCap* ShortcutList::Row::cap (int column) const
{
    return column == 0 || column == 1 ? caps[column].get() : nullptr;
}

// Works from the right edge to the left: button area, cap column 1, cap column 0, and the name in
// what remains. With a width of 600, a button area of 136 and cap columns of 100, the buttons
// start at 448, the columns at 342 and 236, and the name gets 214 px from x = 16.
void ShortcutList::Row::resized()
{
    const int w = getWidth(), h = getHeight();
    const int content = juce::jmax (0, w - 2 * sideInset);
    const int buttonHeight = TonvikButton::height (true);
    const int buttonY = (h - buttonHeight) / 2;

    // Reserved for Replace and Cancel whether they show or not, so that the caps do not shift when
    // a key becomes pending. Reset uses the left end of the same area.
    const int area = juce::jmin (content, replace.preferredWidth() + cancel.preferredWidth() + gap);
    const int areaX = sideInset + content - area;
    int remaining = area;
    if (cancel.isVisible())
    {
        const int replaceWidth = juce::jmin (area, replace.preferredWidth());
        replace.setBounds (areaX, buttonY, replaceWidth, buttonHeight);
        // In a tight row Replace takes its width first and Cancel gets the rest.
        const int cancelWidth = juce::jmin (area - replaceWidth, cancel.preferredWidth());
        cancel.setBounds (areaX + area - cancelWidth, buttonY, cancelWidth, buttonHeight);
        remaining = 0;
    }
    reset.setBounds (areaX, buttonY, juce::jmin (remaining, reset.preferredWidth()), buttonHeight);

    // The cap columns keep their places whatever the caps show, so rows line up.
    int right = areaX - gap;
    for (int column = 1; column >= 0; --column)
    {
        const int columnWidth = juce::jmax (0, juce::jmin (right - sideInset, owner.keyCapColumnWidth()));
        const int columnX = right - columnWidth;
        if (auto* c = caps[column].get())
            c->setBounds (columnX, (h - capHeight) / 2, c->preferredWidth(), capHeight);
        right = columnX - gap;
    }
    nameBounds = { sideInset, 0, juce::jmax (0, right - sideInset), h };
}

void ShortcutList::Row::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    if (isHeading())
    {
        g.setColour (Palette::textMuted);
        g.setFont (TonvikLookAndFeel::font (11.0f, true));
        g.drawText (TonvikLocalisation::upperCase (data.heading), sideInset, 8, juce::jmax (0, w - 2 * sideInset), juce::jmax (0, h - 8),
                    juce::Justification::centredLeft, false);
        return;
    }

    const bool pending = data.pendingColumn >= 0;
    if (pending)
        g.fillAll (Palette::warning.withAlpha (0.06f));
    g.setColour (Palette::outline.withMultipliedAlpha (0.5f));
    g.fillRect (0, h - 1, w, 1);

    g.setColour (data.differsFromDefaults ? Palette::text : Palette::textSecondary);
    g.setFont (TonvikLookAndFeel::font (13.0f, false));
    const auto name = nameBounds;
    if (pending)
    {
        // A pending row has two lines: at a height of 46 the name fills 4 to 23, set against the
        // bottom, and the message 23 to 42, set against the top.
        g.drawText (data.name, name.getX(), name.getY() + 4, name.getWidth(), h - h / 2 - 4,
                    juce::Justification::bottomLeft, true);
        g.setColour (Palette::warning);
        g.setFont (TonvikLookAndFeel::font (11.0f, false));
        g.drawText (data.conflictMessage, name.getX(), h - h / 2, name.getWidth(), h / 2 - 4,
                    juce::Justification::topLeft, true);
    }
    else
    {
        g.drawText (data.name, name, juce::Justification::centredLeft, true);
    }
}

//==============================================================================
ShortcutList::ShortcutList()
{
    view.setScrollBarsShown (true, false);
    // The list keeps ownership of `content`, which is a member; the viewport must not delete it.
    view.setViewedComponent (&content, false);
    addAndMakeVisible (view);
}

ShortcutList::~ShortcutList()
{
    // The rows are declared before `content` and would outlive it; clearing them here removes them
    // while their parent still exists.
    rows.clear();
}

int ShortcutList::rowHeight (const ShortcutRowView& record)
{
    if (record.heading.isNotEmpty())
        return headingHeight;
    return record.pendingColumn >= 0 ? pendingHeight : commandHeight;
}

ShortcutList::Row* ShortcutList::row (int index) const
{
    return juce::isPositiveAndBelow (index, rowCount()) ? rows[(size_t) index].get() : nullptr;
}

void ShortcutList::setRows (std::vector<ShortcutRowView> newRecords)
{
    rows.clear();
    records = std::move (newRecords);
    // Starts again from the message width, so the column can shrink after a long key is gone and
    // still has room for an add slot that starts recording.
    capColumnWidth = ShortcutKeyCap::messageWidth();
    for (size_t i = 0; i < records.size(); ++i)
    {
        auto row = std::make_unique<Row> (*this, (int) i, records[i]);
        for (int column = 0; column < 2; ++column)
            if (auto* c = row->cap (column))
                capColumnWidth = juce::jmax (capColumnWidth, c->preferredWidth());
        content.addAndMakeVisible (*row);
        rows.push_back (std::move (row));
    }
    // Must follow the loop: each row reads the shared column width when it is laid out, and that
    // is final only after the last cap is measured.
    resized();
}

// Must match Row::resized and the name font in Row::paint. The two local buttons exist only to be
// measured, with the same captions and narrow size as those in the rows.
int ShortcutList::preferredWidth() const
{
    const auto font = TonvikLookAndFeel::font (13.0f, false);
    int name = 0;
    for (const auto& record : records)
        if (record.heading.isEmpty())
            name = juce::jmax (name, TextMeasure::width (record.name, font));
    // As Row::resized lays a row out: the buttons' area, two cap columns and three gaps.
    TonvikButton replace (TRANS ("Replace"), TonvikButton::Tier::Secondary), cancel (TRANS ("Cancel"), TonvikButton::Tier::Quiet);
    const int buttons = narrow (replace).preferredWidth() + narrow (cancel).preferredWidth() + gap;
    return 2 * sideInset + name + 3 * gap + 2 * capColumnWidth + buttons + view.getScrollBarThickness();
}

void ShortcutList::showUnavailable (int rowIndex, int column)
{
    if (auto* r = row (rowIndex))
        if (auto* c = r->cap (column))
            c->showUnavailable();
}

void ShortcutList::paint (juce::Graphics& g)
{
    g.fillAll (Palette::surface);
}

void ShortcutList::resized()
{
    view.setBounds (getLocalBounds());
    // The scroll bar's thickness is taken off even when no bar shows, so rows keep their width
    // when one appears.
    const int width = juce::jmax (0, getWidth() - view.getScrollBarThickness());
    int y = 0;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const int h = rowHeight (records[i]);
        rows[i]->setBounds (0, y, width, h);
        y += h;
    }
    // At least as high as the list. A heading, two commands and a pending row need 30 + 32 + 32 +
    // 46 = 140 px; a lower list scrolls.
    content.setSize (width, juce::jmax (getHeight(), y));
}
