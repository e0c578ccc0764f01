/*
 * Edits the list of sample folders and offers a new search for missing samples. folderList is the
 * working copy: it is read from AppConfig once in the constructor, and addFolder() and
 * removeFolder() change it, save it, rebuild the rows and then notify the owner, in that order.
 * The rows are thrown away and rebuilt on refresh, so a row's Remove click and the closing of the
 * folder dialog are both finished on a later message loop turn. The search count comes from
 * outside through setSearchState().
 */
#include "App/Settings/SamplesPage.h"

#include "App/Settings/SettingsLayout.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "ViewModel/ShownNumber.h"

SamplesPage::FolderRow::FolderRow (juce::File folder)
    : path (std::move (folder)), remove (TRANS ("Remove"), TonvikButton::Tier::Quiet)
{
    // Checked once per row. The hint is brought up to date by refresh(), which builds new rows,
    // for example when the page is shown again.
    if (! path.isDirectory())
        hintText = TRANS ("Not reachable right now. Kept in the list.");
    remove.onClick = [this]
    {
        if (onRemove)
            onRemove();
    };
    addAndMakeVisible (remove);
}

void SamplesPage::FolderRow::paint (juce::Graphics& g)
{
    const auto box = getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (Palette::surface);
    g.fillRoundedRectangle (box, 5.0f);
    g.setColour (Palette::outline);
    g.drawRoundedRectangle (box, 5.0f, 1.0f);

    // Leaves 12 pixels at the left, between text and button, and at the right. In a row 400 wide
    // with a button of 70 the text gets 400 - 24 - 70 - 12 = 294 and ends at 306, while the button
    // starts at 318.
    juce::Rectangle<int> column (12, 6, juce::jmax (0, getWidth() - 24 - remove.preferredWidth() - 12), juce::jmax (0, getHeight() - 12));
    g.setFont (TonvikLookAndFeel::font (13.0f, false));
    g.setColour (Palette::text);
    if (hintText.isEmpty())
    {
        g.drawText (path.getFullPathName(), column, juce::Justification::centredLeft, true);
        return;
    }
    // removeFromTop() also shrinks the column, so the hint below is drawn in the remaining lower
    // half. A row 40 high gives 28 pixels of text, 14 for each line.
    g.drawText (path.getFullPathName(), column.removeFromTop (column.getHeight() / 2), juce::Justification::centredLeft, true);
    g.setColour (Palette::warning);
    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    g.drawText (hintText, column, juce::Justification::centredLeft, true);
}

void SamplesPage::FolderRow::resized()
{
    const int width = remove.preferredWidth();
    const int height = TonvikButton::height (false);
    remove.setBounds (getWidth() - 12 - width, (getHeight() - height) / 2, width, height);
}

SamplesPage::SamplesPage (AppConfig& settings)
    : config (settings), add (TRANS ("Add folder..."), TonvikButton::Tier::Secondary),
      search (TRANS ("Search now"), TonvikButton::Tier::Primary)
{
    // The default chooser opens the system dialog. It is a public member, so it can be replaced
    // before chooseFolder() is called.
    chooser = [this] (const juce::File& start, std::function<void (juce::Array<juce::File>)> chosen)
    {
        // Kept in a member because launchAsync() returns at once and the FileChooser has to
        // outlive the open dialog.
        nativeChooser = std::make_unique<juce::FileChooser> (TRANS ("Choose a sample folder"), start, juce::String(), true);
        const auto flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories
                           | juce::FileBrowserComponent::canSelectMultipleItems;
        nativeChooser->launchAsync (flags, [chosen] (const juce::FileChooser& fc) { chosen (fc.getResults()); });
    };

    // The false keeps ownership here: listContent is a member, and the viewport must not delete
    // it.
    viewport.setViewedComponent (&listContent, false);
    viewport.setScrollBarsShown (true, false);
    addAndMakeVisible (viewport);
    addAndMakeVisible (add);

    search.setTooltip (TRANS ("Reads again only the projects with missing samples or with samples found in a sample folder."));
    searchAgain.setLabel (TRANS ("Search again"));
    searchAgain.setBottomBorder (false);
    addAndMakeVisible (searchAgain);

    add.onClick = [this] { chooseFolder(); };
    search.onClick = [this]
    {
        if (onSearchSampleFolders)
            onSearchSampleFolders();
    };
    // Until the owner reports a count it is unknown, which leaves the search button enabled.
    setSearchState (std::nullopt, true);
    folderList = config.sampleFolders();
    refresh();
}

SamplesPage::~SamplesPage() = default;

void SamplesPage::setSearchState (std::optional<int> count, bool allowed)
{
    // COUNT is replaced after translation, so every translation of this text has to keep that word
    // unchanged.
    stateText = TRANS ("Projects to read again: COUNT")
                    .replace ("COUNT", count.has_value() ? ShownNumber::count (*count) : TRANS ("unknown"));
    searchAgain.setExplanation (stateText);
    // An unknown count still allows a search; a known count of 0 does not.
    search.setEnabled (allowed && (! count.has_value() || *count >= 1));
    searchAgain.setControl (&search, juce::jmin (SettingsLayout::controlWidth, search.preferredWidth()), SettingsLayout::controlHeight);
}

void SamplesPage::refresh()
{
    // Destroys the old rows, so a reference obtained from folderRow() is invalid after any
    // refresh.
    rows.clear();
    for (const auto& folder : folderList)
    {
        auto row = std::make_unique<FolderRow> (folder);
        // The folder is captured by value because the row may be gone when the posted call runs.
        // The weak reference turns that call into nothing if the page has been deleted meanwhile.
        row->onRemove = [page = juce::WeakReference<SamplesPage> (this), folder]
        {
            // The clicked row is destroyed by the refresh after removing, never inside its click.
            juce::MessageManager::callAsync ([page, folder]
                                             {
                                                 if (auto* self = page.get())
                                                     self->removeFolder (folder);
                                             });
        };
        listContent.addAndMakeVisible (*row);
        rows.push_back (std::move (row));
    }
    // The page keeps its size when the number of rows changes, so no resize would arrive by
    // itself. Without this call the new rows would have no bounds.
    resized();
    repaint();
}

void SamplesPage::addFolder (const juce::File& folder)
{
    // Paths compare as this system's file names do: case matters here.
    if (folderList.contains (folder))
        return;
    // Reached only for a folder not yet in the list; a duplicate is neither saved nor announced.
    // The list is saved before the callback, so the owner can read the new folders from AppConfig
    // there.
    folderList.add (folder);
    config.saveSampleFolders (folderList);
    refresh();
    if (onSampleFoldersChanged)
        onSampleFoldersChanged();
}

void SamplesPage::removeFolder (const juce::File& folder)
{
    // Two quick clicks can post two removals of the same folder. The second finds nothing and
    // returns without saving or notifying.
    const int at = folderList.indexOf (folder);
    if (at < 0)
        return;
    folderList.remove (at);
    config.saveSampleFolders (folderList);
    refresh();
    if (onSampleFoldersChanged)
        onSampleFoldersChanged();
}

void SamplesPage::chooseFolder()
{
    // While a dialog is open a second request is ignored, because launching again would replace
    // the FileChooser in use.
    if (choosing || ! chooser)
        return;
    choosing = true;
    // Starts at the folder added last, or at the user's music directory when the list is empty.
    const auto start = folderList.isEmpty() ? juce::File::getSpecialLocation (juce::File::userMusicDirectory) : folderList.getLast();
    chooser (start, [page = juce::WeakReference<SamplesPage> (this)] (juce::Array<juce::File> items)
             {
                 auto* self = page.get();
                 if (self == nullptr)
                     return;
                 // A cancelled dialog gives an empty array, so nothing is added but the flag below
                 // is still cleared. Each folder goes through addFolder(), so three new ones are
                 // saved and announced three times.
                 for (const auto& item : items)
                     if (item.isDirectory())
                         self->addFolder (item);
                 self->choosing = false;
                 // The chooser is still running this callback: it goes on the next turn.
                 juce::MessageManager::callAsync ([page]
                                                  {
                                                      // If another dialog was opened before this turn,
                                                      // choosing is true again and nativeChooser belongs
                                                      // to that dialog, so it must stay.
                                                      if (auto* later = page.get(); later != nullptr && ! later->choosing)
                                                          later->nativeChooser.reset();
                                                  });
             });
}

void SamplesPage::visibilityChanged()
{
    // Showing the page rebuilds the rows from folderList, which checks again whether the folders
    // can be reached. AppConfig is not read again.
    if (isVisible())
        refresh();
}

void SamplesPage::paint (juce::Graphics& g)
{
    g.fillAll (Palette::raised);
    SettingsLayout::drawTitle (g, SettingsLayout::contentArea (getLocalBounds()), TRANS ("Samples"),
                               TRANS ("Where Tonvik looks for samples a project cannot find."));
    SettingsLayout::drawSectionHeader (g, foldersBand, TRANS ("Sample folders"));
    SettingsLayout::drawSectionHeader (g, afterBand, TRANS ("After a change"));

    const auto box = infoBox.toFloat();
    g.setColour (Palette::accentTint);
    g.fillRoundedRectangle (box, 5.0f);
    g.setColour (Palette::outline);
    g.drawRoundedRectangle (box.reduced (0.5f), 5.0f, 1.0f);
    g.setColour (Palette::textSecondary);
    g.setFont (TonvikLookAndFeel::font (12.0f, false));
    g.drawFittedText (TRANS ("A sample counts as found only if exactly one file in these folders has its name (and its size, if the "
                             "project stores it). If several match, the folder from the old path decides. Otherwise it stays missing."),
                      infoBox.reduced (12), juce::Justification::topLeft, 6, 1.0f);
}

void SamplesPage::resized()
{
    using namespace SettingsLayout;
    auto area = contentArea (getLocalBounds());
    take (area, titleBlock);
    foldersBand = take (area, headerBand);
    take (area, headerGap);

    const int count = (int) rows.size();
    // The list grows with its rows up to six and scrolls beyond that. Three folders take 138
    // pixels; nine show 276 of 414. What follows moves down accordingly, and with no folders the
    // list has no height.
    viewport.setBounds (take (area, rowPitch * juce::jmin (count, visibleRows)));
    const int contentWidth = viewport.getWidth() - (count > visibleRows ? viewport.getScrollBarThickness() : 0);
    listContent.setSize (juce::jmax (0, contentWidth), rowPitch * count);
    // Rows are 40 high at a pitch of 46, which leaves a gap of 6 between them.
    for (int i = 0; i < count; ++i)
        rows[(size_t) i]->setBounds (0, rowPitch * i, listContent.getWidth(), 40);

    const auto addArea = take (area, TonvikButton::height (false));
    add.setBounds (addArea.withWidth (juce::jmin (add.preferredWidth(), addArea.getWidth())));
    take (area, sectionGap);
    infoBox = take (area, 92);
    take (area, sectionGap);
    afterBand = take (area, headerBand);
    take (area, headerGap);
    searchAgain.setBounds (take (area, rowHeight));
}
