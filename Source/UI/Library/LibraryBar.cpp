/*
 * Wires the controls of the strip to the owner's callbacks and shares out the strip's width among
 * them. A click or a search leaves through a std::function and the resulting state comes back
 * through the setters: a click on the folders button, for one, changes nothing here until
 * setFoldersVisible is called. resized() holds the layout and also runs when the plugin filter
 * changes. As the bar narrows, the search and the plugin button give way first, then Export loses
 * its caption, then Export disappears.
 */
#include "UI/Library/LibraryBar.h"

#include "UI/Theme/Palette.h"
#include "UI/Widgets/TonvikTextField.h"

namespace
{
// From 600 px on the wide margins and gaps apply; 599 px still takes the narrow ones. The search
// never exceeds 320 px, while 180 is what the other controls try to leave it and not a hard
// minimum.
constexpr int wideFrom = 600, foldersWidth = 26, searchMaximum = 320, searchKept = 180;
} // namespace

LibraryBar::LibraryBar()
    : foldersButton ({}, TonvikButton::Tier::Secondary),
      search (TRANS ("Search projects")),
      addButton (TRANS ("Add projects"), TonvikButton::Tier::Primary),
      exportButton (TRANS ("Export"), TonvikButton::Tier::Primary)
{
    setTitle (TRANS ("Search projects"));

    foldersButton.setNarrow (true);
    foldersButton.onClick = [this] { clickFoldersForTest(); };
    updateFoldersTitle();

    search.setHelpText (searchHelpText());
    search.onSearch = [this] (const juce::String& text)
    {
        // Calling an empty std::function throws, so an action the owner has not wired is dropped
        // here and in the handlers below.
        if (onSearch)
            onSearch (text);
    };
    search.onCommit = [this] (const juce::String& text)
    {
        if (onSearchCommitted)
            onSearchCommitted (text);
    };
    search.onClearRecent = [this]
    {
        if (onClearRecentSearches)
            onClearRecentSearches();
    };

    addButton.setGlyph (TonvikButton::Glyph::Add);
    addButton.onClick = [this]
    {
        if (onAddProjects)
            onAddProjects();
    };
    exportButton.setGlyph (TonvikButton::Glyph::Export);
    // The title keeps a name for accessibility when resized() empties the caption.
    exportButton.setTitle (TRANS ("Export"));
    exportButton.setEnabled (false);
    exportButton.onClick = [this]
    {
        if (onExport)
            onExport();
    };
    // Measured while the caption is still set; once resized() has removed it, preferredWidth() no
    // longer tells what the captioned button needs.
    exportLabelWidth = exportButton.preferredWidth();

    pluginButton.onClick = [this]
    {
        if (onPluginsClicked)
            onPluginsClicked();
    };
    pluginButton.onClear = [this]
    {
        if (onPluginFilterCleared)
            onPluginFilterCleared();
    };

    addAndMakeVisible (foldersButton);
    addAndMakeVisible (search);
    addAndMakeVisible (pluginButton);
    addAndMakeVisible (addButton);
    addAndMakeVisible (exportButton);
    // setSize runs resized() at once, so it has to come after exportLabelWidth is known.
    setSize (800, height());
}

LibraryBar::~LibraryBar() = default;

juce::String LibraryBar::searchHelpText()
{
    return TRANS ("Search project names, artist, genre and comment\n"
                  "dub techno  -  either word\n"
                  "+dub +template  -  both words must appear\n"
                  "dub AND template  -  the same\n"
                  "\"dub techno\"  -  these words in this order\n"
                  "dub -template  -  dub, but not template\n"
                  "Words may be incomplete: ware finds \"Warehouse\".");
}

void LibraryBar::setExportAvailable (bool available)
{
    // Enabled and visible are separate: this greys the button, whereas resized() alone decides
    // whether it has room to show.
    exportButton.setEnabled (available);
}

void LibraryBar::setFoldersVisible (bool visible)
{
    foldersVisible = visible;
    updateFoldersTitle();
}

void LibraryBar::updateFoldersTitle()
{
    const auto caption = foldersVisible ? TRANS ("Hide folders") : TRANS ("Show folders");
    foldersButton.setButtonText (caption);
    foldersButton.setTitle (caption);
    foldersButton.setTooltip (caption);
    foldersButton.setSidebar (foldersVisible ? TonvikButton::Sidebar::Open : TonvikButton::Sidebar::Closed);
}

void LibraryBar::setPluginFilter (const juce::String& name, int count, PluginFilterButton::Kind kind, bool waiting)
{
    pluginButton.setFilter (name, count, kind, waiting);
    // The filter's text changes the widths the plugin button asks for while the bar's own size
    // stays the same, so the layout has to be started by hand.
    resized();
}

void LibraryBar::setPluginsOpen (bool open)
{
    pluginButton.setOpen (open);
}

void LibraryBar::setRecentSearches (const juce::StringArray& list)
{
    search.setRecentSearches (list);
}

void LibraryBar::setSearchTextSilently (const juce::String& text)
{
    search.setTextSilently (text);
}

juce::String LibraryBar::searchText() const
{
    return search.getText();
}

void LibraryBar::focusSearch()
{
    auto& editor = search.getEditor();
    editor.grabKeyboardFocus();
    // With the old text selected, the next key typed replaces it.
    editor.selectAll();
}

void LibraryBar::setSearchWhileTyping (bool on)
{
    search.setSearchWhileTyping (on);
}

// The button's own onClick runs through here too, so a test takes the same path as a real click.
void LibraryBar::clickFoldersForTest()
{
    if (onFoldersClicked)
        onFoldersClicked();
}

void LibraryBar::chooseRecentForTest (int index)
{
    search.chooseRecent (index);
}

void LibraryBar::clearRecentForTest()
{
    search.clearRecent();
}

void LibraryBar::paint (juce::Graphics& g)
{
    g.fillAll (Palette::outline);
}

void LibraryBar::resized()
{
    const bool wide = getWidth() >= wideFrom;
    const int margin = wide ? 16 : 8;
    const int h = getHeight();
    // Centres a control vertically: one of 28 px in a bar of 46 px starts at y = 9.
    auto centred = [h] (int x, int w, int controlHeight) { return juce::Rectangle<int> (x, (h - controlHeight) / 2, w, controlHeight); };

    int left = margin;
    foldersButton.setBounds (centred (left, foldersWidth, TonvikButton::height (true)));
    left += foldersWidth + (wide ? 12 : 4);
    int right = getWidth() - margin;

    // The search keeps 180 px, the plugin button its minimum, before Export gives up its caption.
    const int room = right - left;
    const int addWidth = addButton.preferredWidth();
    // The plugin button's minimum plus the search's 180 px and 16 or 8 px for gaps.
    const int kept = pluginButton.minimumWidth() + (wide ? 196 : 188);
    // Tests against the stored captioned width, not the current one, or a button without its
    // caption would seem to fit and the caption would flip at each layout. If Export needs 90 px,
    // Add 120 and the plugin button at least 60, a narrow bar keeps the caption from 60 + 188 + 8
    // + 90 + 120 = 466 px of room, which is a bar 512 px wide.
    const bool caption = room - exportLabelWidth - addWidth - (wide ? 24 : 8) >= kept;
    if (caption != exportButton.getButtonText().isNotEmpty())
        exportButton.setButtonText (caption ? TRANS ("Export") : juce::String());
    // Read after the caption is settled, since the preferred width depends on it.
    const int exportWidth = exportButton.preferredWidth();
    const bool exportShown = room - addWidth - exportWidth - (wide ? 20 : 8) >= kept;
    exportButton.setVisible (exportShown);
    if (exportShown)
    {
        exportButton.setBounds (centred (right - exportWidth, exportWidth, TonvikButton::height (false)));
        right -= exportWidth + (wide ? 8 : 4);
    }
    else
    {
        exportButton.setBounds ({});
    }

    addButton.setBounds (centred (right - addWidth, addWidth, TonvikButton::height (false)));
    right -= addWidth + (wide ? 12 : 4);

    const int rest = right - left;
    const int spare = wide ? 20 : 8;
    // The plugin button gets its preferred width as long as the search keeps 180 px, but never
    // less than its minimum. With 400 px left in a wide bar it may take up to 200; if it prefers
    // 150, the search gets 400 - 20 - 150 = 230.
    const int pluginWidth = juce::jmax (pluginButton.minimumWidth(), juce::jmin (pluginButton.preferredWidth(), rest - spare - searchKept));
    // In a very tight bar this ends at 0 rather than below. Width beyond the 320 px limit stays
    // empty between the plugin button and Add.
    const int searchWidth = juce::jlimit (0, searchMaximum, rest - spare - pluginWidth);
    search.setBounds (centred (left, searchWidth, TonvikTextField::height()));
    pluginButton.setBounds (centred (left + searchWidth + (wide ? 8 : 4), pluginWidth, 28));
}
