/*
 * Lays out the top bar by cutting strips from a shrinking content rectangle: the filter button
 * from the left, the grouping and sort controls from the right, and the search field in what
 * remains. The order of the cuts is therefore the order on screen. The bar is also cut from the
 * caller's area, so later layout starts below it.
 */
#include "UI/FilterStudio/FilterStudioView.h"

#include "UI/Library/LibraryBar.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Widgets/TonvikTextField.h"

void FilterStudioView::layoutSearchBar (juce::Rectangle<int>& area)
{
    barRect = area.removeFromTop (juce::jmin (LibraryBar::height(), area.getHeight()));
    barLineRect = { barRect.getX(), barRect.getBottom() - 1, barRect.getWidth(), 1 };
    const int barY = barRect.getY(), barHeight = barRect.getHeight();

    juce::Rectangle<int> content (barRect.getX() + 16, barY, juce::jmax (barRect.getWidth() - 32, 0), barHeight);
    // Both give at most what is left, so a narrow bar yields empty strips instead of overlapping
    // ones.
    const auto takeLeft = [&content] (int width) { return content.removeFromLeft (juce::jmin (width, content.getWidth())); };
    const auto takeRight = [&content] (int width) { return content.removeFromRight (juce::jmin (width, content.getWidth())); };

    const int toggleHeight = TonvikButton::height (true);
    const auto toggle = takeLeft (26);
    filterButton.setBounds (toggle.getX(), barY + (barHeight - toggleHeight) / 2, toggle.getWidth(), toggleHeight);
    takeLeft (12);

    const auto label = TonvikLookAndFeel::font (11.0f, false);
    const bool grouping = mode != StudioMode::audioFiles;
    const auto switchArea = takeRight (grouping ? 34 : 0);
    groupToggle.setBounds (switchArea.getX(), barY + (barHeight - 20) / 2 + 1, switchArea.getWidth(), 20);
    // Room between the label and the switch's track, which fills its bounds.
    takeRight (grouping ? 8 : 0);
    groupLabelRect = grouping ? takeRight (TextMeasure::width (TRANS ("Group same notes"), label) + 2) : juce::Rectangle<int>();
    takeRight (12);
    const auto sortArea = takeRight (128);
    sortChoice.setBounds (sortArea.getX(), barY + (barHeight - 26) / 2, sortArea.getWidth(), 26);
    takeRight (12);
    sortLabelRect = takeRight (TextMeasure::width (TRANS ("Sort"), label) + 2);
    takeRight (12);

    // The field is never narrower than 180. With 100 px left, x moves 40 px to the left, so the
    // excess is shared by both sides; with 400 left it stops at 320.
    const int width = juce::jlimit (180, 320, content.getWidth());
    const int x = content.getWidth() < 180 ? content.getX() + (content.getWidth() - width) / 2 : content.getX();
    const int height = TonvikTextField::height();
    search.setBounds (x, barY + (barHeight - height) / 2, width, height);
}
