/*
 * Turns a list of folders into clickable chips and, while a search text is entered, into a list of
 * matching rows. Every change follows one path: updateSearch filters and sorts indices into the
 * folder list, rebuildChips makes the chips from them, and resized gives the chips their bounds.
 * Painting, clicks and tooltips then read those bounds. A click flips the flag in the picker's own
 * list first and reports the chosen paths afterwards. The order matters because new chips have no
 * bounds until resized has run.
 */
#include "UI/MusicDna/MusicDnaFolderPicker.h"

#include "UI/Theme/TonvikLookAndFeel.h"
#include "ViewModel/ShownNumber.h"

#include <algorithm>

namespace
{
const juce::Colour primary (0xFFE6E8EA), secondary (0xFF8B9099), lines (0xFF333840), chipFill (0xFF212429),
    chosenFill (0xFF2A1F10), accent (0xFFFF8C00);

juce::Font font (float size)
{
    return TonvikLookAndFeel::font (size, false);
}

// Drops the fraction of a pixel, which the padding added by calculateLayout absorbs. The size 11
// has to match the font paint uses for chips.
int cutWidth (const juce::String& text)
{
    return (int) font (11.0f).getStringWidthFloat (text);
}

// Shared by measuring and painting, so that a chip is as wide as the text drawn in it.
juce::String offeredText (const MusicDnaFolderPicker::Chip& chip)
{
    return chip.label + "  " + ShownNumber::count (chip.count);
}
} // namespace

MusicDnaFolderPicker::MusicDnaFolderPicker()
{
    addAndMakeVisible (search);
    search.setTextToShowWhenEmpty (TRANS ("Search folders"), secondary);
    search.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xFF121417));
    search.setColour (juce::TextEditor::outlineColourId, lines);
    search.setColour (juce::TextEditor::textColourId, primary);
    search.setFont (font (11.0f));
    // The match count changes the height, so the parent is told last, once contentHeight already
    // gives the new value.
    search.onTextChange = [this]
    {
        updateSearch();
        resized();
        repaint();
        if (onLayoutChanged)
            onLayoutChanged();
    };
}

MusicDnaFolderPicker::~MusicDnaFolderPicker() = default;

void MusicDnaFolderPicker::setFolders (std::vector<MusicDnaFilterView::Folder> list)
{
    folders = std::move (list);
    const bool withSearch = availableCount() >= searchFrom;
    search.setVisible (withSearch);
    // updateSearch filters by the text even when the field is hidden, so a leftover query would
    // silently hold folders back. No notification is needed, as the same steps follow below.
    if (! withSearch)
        search.setText ({}, juce::dontSendNotification);
    updateSearch();
    resized();
    repaint();
    if (onLayoutChanged)
        onLayoutChanged();
}

juce::String MusicDnaFolderPicker::labelFor (const MusicDnaFilterView::Folder& folder) const
{
    if (folder.name.isNotEmpty())
        return folder.name;
    // Cuts at the last slash of either kind: "C:\Music\Live" gives "Live". A path ending in a
    // slash leaves nothing, so the whole path is shown instead.
    const auto last = folder.path.fromLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("\\", false, false);
    return last.isNotEmpty() ? last : folder.path;
}

int MusicDnaFolderPicker::selectedCount() const
{
    return (int) std::count_if (folders.begin(), folders.end(), [] (const auto& f) { return f.selected; });
}

juce::String MusicDnaFolderPicker::selectedLabel() const
{
    for (const auto& folder : folders)
        if (folder.selected)
            return labelFor (folder);
    return {};
}

// Counts named folders whether chosen or not, so choosing one never makes the search field
// disappear.
int MusicDnaFolderPicker::availableCount() const
{
    return (int) std::count_if (folders.begin(), folders.end(), [] (const auto& f) { return f.name.isNotEmpty(); });
}

bool MusicDnaFolderPicker::searching() const
{
    return availableCount() >= searchFrom && search.getText().trim().isNotEmpty();
}

// matches holds positions in folders, not copies, so this must run after the list is replaced or a
// selection flips. Chosen folders are left out because they already have a chip, and folders
// without a name are not offered.
void MusicDnaFolderPicker::updateSearch()
{
    matches.clear();
    const auto query = search.getText().trim().toLowerCase();
    for (int i = 0; i < (int) folders.size(); ++i)
    {
        const auto& folder = folders[(size_t) i];
        if (folder.selected || folder.name.isEmpty())
            continue;
        if (query.isNotEmpty() && ! labelFor (folder).toLowerCase().contains (query) && ! folder.path.toLowerCase().contains (query))
            continue;
        matches.push_back (i);
    }
    // Most songs first; the stable sort keeps folders with equal counts in the order they were
    // delivered.
    std::stable_sort (matches.begin(), matches.end(),
                      [this] (int a, int b) { return folders[(size_t) a].songs > folders[(size_t) b].songs; });
    // Cutting after the sort keeps the eight with the most songs. Without a query the list stays
    // whole, and rebuildChips applies its own limit.
    if (query.isNotEmpty() && matches.size() > (size_t) searchRows)
        matches.resize ((size_t) searchRows);
    rebuildChips();
}

// Chosen chips must come first, since calculateLayout returns its rectangles in that order and
// resized pairs the two lists by index.
void MusicDnaFolderPicker::rebuildChips()
{
    chips.clear();
    for (const auto& folder : folders)
        if (folder.selected)
            chips.push_back ({ folder.path, labelFor (folder), folder.songs, true, {} });
    if (searching())
        return;
    const bool many = availableCount() >= searchFrom;
    int made = 0;
    for (int index : matches)
    {
        // With nine named folders and two of them chosen, seven matches remain and five become
        // chips. Below six named folders all matches are offered.
        if (many && made == mostUsedChips)
            break;
        const auto& folder = folders[(size_t) index];
        chips.push_back ({ folder.path, labelFor (folder), folder.songs, false, {} });
        ++made;
    }
}

MusicDnaFolderPicker::Layout MusicDnaFolderPicker::calculateLayout (int width) const
{
    Layout made;
    // At width 200 the right limit is 188 and a chip may be 168 wide, which fills a row starting
    // at 20 exactly. The floor of 33 keeps the limit at 1 or more.
    const int rightLimit = width - 12, chipLimit = std::max (width, 33) - 32;
    int x = 20, y = 4;
    bool anyChosen = false;
    for (const auto& chip : chips)
    {
        if (! chip.selected)
            continue;
        const int w = std::min (cutWidth (chip.label) + 30, chipLimit);
        // A chip of 70 at x 126 would end at 196, past 188, and wraps. The test for 20 stops the
        // first chip of a row from leaving an empty row behind.
        if (x != 20 && x + w > rightLimit)
            y += 30, x = 20;
        made.chips.push_back ({ x, y, w, 24 });
        x += w + 6;
        anyChosen = true;
    }
    const int top = anyChosen ? y + 30 : 4;
    int start = top;
    if (availableCount() >= searchFrom)
    {
        made.search = { 20, top, chipLimit, 26 };
        if (search.getText().trim().isEmpty())
        {
            made.mostUsed = { 20, top + 30, chipLimit, 16 };
            start = top + 48;
        }
        else
        {
            // Field of 26 plus a gap of 4, then 28 per match and 4 below: three matches under a
            // top of 4 give 122. listRowAt and paint use the same 4 and 28.
            made.height = top + 30 + 28 * (int) matches.size() + 4;
            return made;
        }
    }
    x = 20, y = start;
    bool anyOffered = false;
    for (const auto& chip : chips)
    {
        if (chip.selected)
            continue;
        const int w = std::min (cutWidth (offeredText (chip)) + 18, chipLimit);
        if (x != 20 && x + w > rightLimit)
            y += 30, x = 20;
        made.chips.push_back ({ x, y, w, 24 });
        x += w + 6;
        anyOffered = true;
    }
    made.height = anyOffered ? y + 24 + 4 : start + 4;
    return made;
}

int MusicDnaFolderPicker::contentHeight (int width) const
{
    return calculateLayout (width).height;
}

void MusicDnaFolderPicker::resized()
{
    const auto made = calculateLayout (getWidth());
    searchArea = made.search;
    mostUsedArea = made.mostUsed;
    if (availableCount() >= searchFrom)
        search.setBounds (made.search);
    // A chip left without a rectangle gets an empty one, which paint skips and no click can hit.
    for (size_t i = 0; i < chips.size(); ++i)
        chips[i].bounds = i < made.chips.size() ? made.chips[i] : juce::Rectangle<int>();
    repaint();
}

void MusicDnaFolderPicker::toggleFolder (const juce::String& path)
{
    for (auto& folder : folders)
        if (folder.path == path)
        {
            folder.selected = ! folder.selected;
            break;
        }
    // The path may refer into chips, which this call rebuilds, so it must not be read afterwards.
    // An unknown path flips nothing, yet the selection is still reported.
    changedByUser();
}

void MusicDnaFolderPicker::changedByUser()
{
    updateSearch();
    resized();
    repaint();
    emitSelection();
    if (onLayoutChanged)
        onLayoutChanged();
}

// Reports the full choice in list order, with an empty array when nothing is chosen.
void MusicDnaFolderPicker::emitSelection()
{
    juce::StringArray paths;
    for (const auto& folder : folders)
        if (folder.selected)
            paths.add (folder.path);
    if (onSelectionChanged)
        onSelectionChanged (paths);
}

int MusicDnaFolderPicker::listRowAt (int y) const
{
    if (! searching())
        return -1;
    const int d = y - searchArea.getBottom();
    if (d < 4)
        return -1;
    // With the field ending at 30, y 65 gives (35 - 4) / 28 = row 1. The 4 pixel gap and points
    // below the last match give -1.
    const int row = (d - 4) / 28;
    return row < (int) matches.size() ? row : -1;
}

void MusicDnaFolderPicker::mouseUp (const juce::MouseEvent& event)
{
    const auto p = event.getPosition();
    for (const auto& chip : chips)
        if (chip.bounds.contains (p))
        {
            // Toggling rebuilds chips and ends the validity of this loop's iterators, so the
            // return has to follow at once.
            toggleFolder (chip.path);
            return;
        }
    const int row = listRowAt (p.y);
    if (row >= 0)
        toggleFolder (folders[(size_t) matches[(size_t) row]].path);
}

void MusicDnaFolderPicker::mouseMove (const juce::MouseEvent& event)
{
    const auto p = event.getPosition();
    tooltipText.clear();
    for (const auto& chip : chips)
        if (chip.bounds.contains (p))
        {
            tooltipText = chip.path;
            return;
        }
    const int row = listRowAt (p.y);
    if (row >= 0)
        tooltipText = folders[(size_t) matches[(size_t) row]].path;
}

void MusicDnaFolderPicker::paint (juce::Graphics& g)
{
    g.setFont (font (11.0f));
    for (const auto& chip : chips)
    {
        if (chip.bounds.isEmpty())
            continue;
        const auto b = chip.bounds.toFloat();
        g.setColour (chip.selected ? chosenFill : chipFill);
        g.fillRoundedRectangle (b, 4.0f);
        g.setColour (chip.selected ? chosenFill : lines);
        g.drawRoundedRectangle (b.getX() + 0.5f, b.getY() + 0.5f, std::max (0.0f, b.getWidth() - 1), std::max (0.0f, b.getHeight() - 1),
                                4.0f, 1.0f);
        g.setColour (chip.selected ? accent : primary);
        g.drawFittedText (chip.selected ? chip.label + "  x" : offeredText (chip),
                          { chip.bounds.getX() + 7, chip.bounds.getY(), std::max (chip.bounds.getWidth() - 14, 0), chip.bounds.getHeight() },
                          juce::Justification::centred, 1);
    }
    if (searching())
    {
        int top = searchArea.getBottom() + 4;
        for (int index : matches)
        {
            const auto& folder = folders[(size_t) index];
            const juce::Rectangle<int> row (26, top, std::max (getWidth() - 44, 0), 28);
            g.setColour (primary);
            g.drawFittedText (labelFor (folder), row, juce::Justification::centredLeft, 1);
            g.setColour (secondary);
            g.drawText (ShownNumber::count (folder.songs), row, juce::Justification::centredRight, false);
            top += 28;
        }
    }
    // The area is empty during a search and below six named folders, which is what hides this
    // caption.
    if (! mostUsedArea.isEmpty())
    {
        g.setFont (font (10.0f));
        g.setColour (secondary);
        g.drawText (TRANS ("Most used"), mostUsedArea, juce::Justification::centredLeft, true);
    }
}
