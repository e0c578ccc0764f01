/*
 * Shows a column's filter options as a scrolling checklist, with an optional search field and an
 * optional range of years. Clicks travel from Rows through toggleRow to onToggle with the option's
 * key. The box does not tick a row itself; the owner answers with setOptionSelected, and with
 * recount when the numbers change. Rows on screen are positions in the list from visibleOptions,
 * which is built anew for each use because searching and recounting change it. Year edits take
 * their own path through applyYearRule to onYearRange.
 */
#include "UI/Plugins/PluginColumnFilterBox.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "ViewModel/ShownNumber.h"

#include <algorithm>

namespace
{
constexpr int inset = 14, titleBand = 30, fieldHeight = 30, yearFieldWidth = 72, yearDigits = 4, shownRowsAtMost = 10;
constexpr int footerHeight = 42, buttonTop = 35, earliestShownYear = 1000;
constexpr const char* unknownMakerKey = "maker-unknown";

juce::Font labelFont()
{
    return TonvikLookAndFeel::font (13.0f, false);
}

int currentYear()
{
    return juce::Time::getCurrentTime().getYear();
}

// Text that is not exactly four characters long gives no year, so an empty field means an open end
// of the range.
std::optional<int> yearOf (const juce::String& text)
{
    return text.length() == yearDigits ? std::optional<int> (text.getIntValue()) : std::nullopt;
}

// A year below 1000 is shown as an empty field. Written as "999", it would look half-typed to
// applyYearRule and block the reporting of the range.
juce::String yearText (std::optional<int> year)
{
    return year && *year >= earliestShownYear ? juce::String (*year) : juce::String();
}
} // namespace

PluginColumnFilterBox::Rows::Rows (PluginColumnFilterBox& owner) : box (owner) {}

void PluginColumnFilterBox::Rows::mouseUp (const juce::MouseEvent& e)
{
    // Integer division rounds towards zero, so without the check a y of -1 would count as row 0.
    if (e.mouseWasClicked() && e.y >= 0)
        box.toggleRow (e.y / rowHeight);
}

void PluginColumnFilterBox::Rows::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.setFont (labelFont());
    const auto visible = box.visibleOptions();
    // The position sets where a row is drawn, while the value stored there is the index into
    // options. The two differ as soon as a search hides something.
    for (size_t position = 0; position < visible.size(); ++position)
    {
        const auto& option = box.options[(size_t) visible[position]];
        const int y = (int) position * rowHeight;
        g.setColour (option.selected ? Palette::accentTint : Palette::raised);
        g.fillRoundedRectangle (juce::Rectangle<int> (0, y, w, rowHeight).toFloat(), 3.0f);

        g.setColour (option.selected ? Palette::accent : Palette::outlineStrong);
        g.drawRoundedRectangle (juce::Rectangle<int> (5, y + 6, 14, 14).toFloat(), 2.0f, 1.0f);
        if (option.selected)
        {
            juce::Path tick;
            tick.startNewSubPath (8.0f, (float) y + 13.0f);
            tick.lineTo (11.0f, (float) y + 17.0f);
            tick.lineTo (17.0f, (float) y + 9.0f);
            g.strokePath (tick, juce::PathStrokeType (1.5f));
        }

        g.setColour (Palette::text);
        // The label ends at w - 50, 2 px before the count's column, which runs from w - 48 to w -
        // 5.
        g.drawText (option.label, 27, y, juce::jmax (0, w - 77), rowHeight, juce::Justification::centredLeft, true);
        g.setColour (Palette::textMuted);
        g.drawText (ShownNumber::count (option.count), w - 48, y, 43, rowHeight, juce::Justification::centredRight, false);
    }
}

//==============================================================================
PluginColumnFilterBox::PluginColumnFilterBox (juce::String boxTitle, std::vector<Option> boxOptions, bool searchable, bool years)
    : titleText (std::move (boxTitle)),
      options (std::move (boxOptions)),
      withSearch (searchable),
      withYears (years),
      clear (TRANS ("Clear"), TonvikButton::Tier::Quiet),
      done (TRANS ("Done"), TonvikButton::Tier::Secondary),
      rows (*this)
{
    setTitle (titleText);
    setWantsKeyboardFocus (true);

    if (withSearch)
    {
        search.setTextToShowWhenEmpty (TRANS ("Search maker"), Palette::textMuted);
        search.onTextChange = [this] { updateRows(); };
        addAndMakeVisible (search);
    }
    if (withYears)
    {
        const int year = currentYear();
        for (auto* field : { &fromField, &toField })
        {
            field->setInputRestrictions (yearDigits, "0123456789");
            field->onTextChange = [this] { applyYearRule(); };
            addAndMakeVisible (field);
        }
        // These are hints in faint text, not values: in 2025 they read 2020 and 2025, yet empty
        // fields still limit nothing.
        fromField.setTextToShowWhenEmpty (juce::String (year - 5), Palette::textFaint);
        toField.setTextToShowWhenEmpty (juce::String (year), Palette::textFaint);
    }

    for (auto* button : { &clear, &done })
    {
        button->setNarrow (true);
        addAndMakeVisible (button);
    }
    // The box empties itself first and then reports clearKey once. setYearRange sends no change
    // message, so onYearRange stays silent and the owner has to drop its year range on clearKey
    // too.
    clear.onClick = [this]
    {
        clearOptionSelections();
        setYearRange (std::nullopt, std::nullopt);
        if (onToggle)
            onToggle (clearKey);
    };
    done.onClick = [this]
    {
        // Done has an effect just inside a call-out; the filters have already been reported as
        // they were changed, so there is nothing to submit.
        if (auto* callOut = findParentComponentOfClass<juce::CallOutBox>())
            callOut->dismiss();
    };

    viewport.setScrollBarsShown (true, false);
    // Passing false leaves ownership with the box, since rows is its own member and must not be
    // deleted by the viewport.
    viewport.setViewedComponent (&rows, false);
    addAndMakeVisible (viewport);

    // The 194 px are the fixed heights that resized hands out: 14 inset, 30 title, 38 search with
    // gap, 70 for the years and 42 footer. Parts left out are subtracted, so the viewport fits
    // exactly the shown rows and scrolls beyond ten. Setting the size comes last because it lays
    // out the children prepared above.
    const int shown = juce::jmin ((int) options.size(), shownRowsAtMost);
    setSize (width, shown * rowHeight + 194 - (withYears ? 0 : 70) - (withSearch ? 0 : 38));
}

PluginColumnFilterBox::~PluginColumnFilterBox()
{
    // Detaches rows before the members are destroyed, so the viewport does not refer to it while
    // both go away.
    viewport.setViewedComponent (nullptr, false);
}

// Returns indices into options in their present order, keeping labels that contain the query in
// any case. They go stale when recount sorts, so don't store them.
std::vector<int> PluginColumnFilterBox::visibleOptions() const
{
    const auto query = withSearch ? search.getText() : juce::String();
    std::vector<int> visible;
    for (size_t i = 0; i < options.size(); ++i)
        if (query.isEmpty() || options[i].label.containsIgnoreCase (query))
            visible.push_back ((int) i);
    return visible;
}

void PluginColumnFilterBox::toggleRow (int visibleIndex)
{
    const auto visible = visibleOptions();
    // A click below the last row gives an index past the end and is ignored.
    if (juce::isPositiveAndBelow (visibleIndex, (int) visible.size()) && onToggle)
        onToggle (options[(size_t) visible[(size_t) visibleIndex]].key);
}

juce::String PluginColumnFilterBox::labelAt (int visibleIndex) const
{
    const auto visible = visibleOptions();
    return juce::isPositiveAndBelow (visibleIndex, (int) visible.size()) ? options[(size_t) visible[(size_t) visibleIndex]].label
                                                                         : juce::String();
}

void PluginColumnFilterBox::updateRows()
{
    // The height sets how far the viewport can scroll. The repaint is still needed because a new
    // search may leave as many rows as before with other contents, and then the size does not
    // change.
    rows.setSize (viewport.getMaximumVisibleWidth(), (int) visibleOptions().size() * rowHeight);
    rows.repaint();
}

void PluginColumnFilterBox::setYearRange (std::optional<int> from, std::optional<int> to)
{
    if (! withYears)
        return;
    // Passing false suppresses the change message, so a range set by the owner is not reported
    // back to it.
    fromField.setText (yearText (from), false);
    toField.setText (yearText (to), false);
}

void PluginColumnFilterBox::setOptionSelected (const juce::String& key, bool selected)
{
    for (auto& option : options)
        if (option.key == key)
            option.selected = selected;
    rows.repaint();
}

void PluginColumnFilterBox::clearOptionSelections()
{
    for (auto& option : options)
        option.selected = false;
    rows.repaint();
}

void PluginColumnFilterBox::recount (std::function<int (const juce::String&)> countFor)
{
    if (! countFor)
        return;
    for (auto& option : options)
        option.count = countFor (option.key);
    // Just the searchable list is sorted; others keep the order they were given. Higher counts
    // come first and ties go by label without regard to case, but the entry for unknown makers
    // stays last even with the highest count. With Beta 5, alpha 5 and unknown 9, the order is
    // alpha, Beta, unknown.
    if (withSearch)
        std::stable_sort (options.begin(), options.end(), [] (const Option& a, const Option& b)
        {
            const bool aUnknown = a.key == unknownMakerKey, bUnknown = b.key == unknownMakerKey;
            if (aUnknown != bUnknown)
                return bUnknown;
            if (a.count != b.count)
                return a.count > b.count;
            return a.label.compareIgnoreCase (b.label) < 0;
        });
    rows.repaint();
}

// Runs at each edit of either field. While one holds one to three digits nothing is reported, so
// the owner keeps the previous range until the year is complete or the field is empty.
void PluginColumnFilterBox::applyYearRule()
{
    const auto fromText = fromField.getText(), toText = toField.getText();
    const auto complete = [] (const juce::String& text) { return text.isEmpty() || text.length() == yearDigits; };
    if (! complete (fromText) || ! complete (toText))
        return;
    auto from = yearOf (fromText), to = yearOf (toText);
    // Typing 2024 and 2020 swaps the fields to 2020 and 2024 and reports them in that order. The
    // silent setText keeps the swap from calling this method again halfway through.
    if (from && to && *from > *to)
    {
        fromField.setText (toText, false);
        toField.setText (fromText, false);
        std::swap (from, to);
    }
    if (onYearRange)
        onYearRange (from, to);
}

void PluginColumnFilterBox::resized()
{
    const int w = getWidth(), h = getHeight();
    const int innerWidth = juce::jmax (0, w - 2 * inset);
    // Counts the height still free between the insets. Each part takes at most what is left, so in
    // a box that is too short the lower parts shrink to zero instead of getting negative heights.
    int left = juce::jmax (0, h - 2 * inset);
    int y = inset;
    const auto take = [&left] (int wanted)
    {
        const int taken = juce::jlimit (0, left, wanted);
        left -= taken;
        return taken;
    };

    y += take (titleBand);
    if (withSearch)
    {
        const int height = take (fieldHeight);
        search.setBounds (inset, y, innerWidth, height);
        y += height + take (8);
    }
    fromArea = toArea = hintArea = {};
    if (withYears)
    {
        juce::Rectangle<int> line (inset, y, innerWidth, take (fieldHeight));
        const auto font = labelFont();
        fromArea = line.removeFromLeft (TextMeasure::width (TRANS ("from"), font) + 10);
        fromField.setBounds (line.removeFromLeft (yearFieldWidth));
        line.removeFromLeft (14);
        toArea = line.removeFromLeft (TextMeasure::width (TRANS ("to"), font) + 10);
        toField.setBounds (line.removeFromLeft (yearFieldWidth));
        y = line.getBottom() + take (6);
        hintArea = { inset, y, innerWidth, take (18) };
        y = hintArea.getBottom() + take (16);
    }
    // The list gets what remains above the footer. updateRows has to follow, as it reads the
    // viewport's new width.
    viewport.setBounds (inset, y, innerWidth, juce::jmax (0, h - footerHeight - y));
    updateRows();

    const int buttonHeight = TonvikButton::height (true);
    clear.setBounds (inset, h - buttonTop, clear.preferredWidth(), buttonHeight);
    done.setBounds (w - done.preferredWidth() - inset, h - buttonTop, done.preferredWidth(), buttonHeight);
}

void PluginColumnFilterBox::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.fillAll (Palette::raised);
    g.setColour (Palette::text);
    g.setFont (TonvikLookAndFeel::font (14.0f, true));
    g.drawText (titleText, inset, inset, w - 2 * inset, 22, juce::Justification::centredLeft, true);
    if (withYears)
    {
        g.setColour (Palette::textSecondary);
        g.setFont (labelFont());
        g.drawText (TRANS ("from"), fromArea, juce::Justification::centredLeft, false);
        g.drawText (TRANS ("to"), toArea, juce::Justification::centredLeft, false);
        g.setColour (Palette::textMuted);
        g.setFont (TonvikLookAndFeel::font (11.0f, false));
        g.drawFittedText (TRANS ("Years, for example 2020"), hintArea, juce::Justification::centredLeft, 1);
    }
    g.setColour (Palette::outline);
    // The line lies on the lower edge of the list, 7 px above the buttons.
    g.fillRect (0, h - footerHeight, w, 1);
}
