/*
 * Keeps a list of songs, sorts and filters it, and paints it as a table in which a year can be
 * typed, removed or requested for a selection. Row numbers go through a list of indices into the
 * sorted songs, and those indices are rebuilt after each change of songs, filter, search or order.
 * Selection and the edited row are held by song uid instead, so they survive reordering. Year
 * edits do not touch the stored songs: they leave through the onYears callback, and new values
 * show once the owner hands in a new list.
 */
#include "UI/MusicDna/MusicDnaUndatedList.h"

#include "UI/Theme/TonvikLookAndFeel.h"
#include "ViewModel/NaturalOrder.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{
// The hover colour is white at alpha 9 of 255, so it only tints what lies below, while the
// selected-row colour is opaque.
const juce::Colour lines (0xFF333840), primary (0xFFE6E8EA), yearText (0xFFB4B9C0), secondary (0xFF8B9099),
    muted (0xFF6A7078), accent (0xFFFF8C00), lightAccent (0xFFFFA12E), onAccent (0xFF1C1206), handOutline (0xFFA85C00),
    chipOutline (0xFF454B56), selectedRow (0xFF1A1D21), hoveredRow (0x09FFFFFF), error (0xFFE04040);

juce::Font font (float size)
{
    return TonvikLookAndFeel::font (size, false);
}

// Folds a kind outside 0 to 2 into 3, the unsure origin, so -1 and 7 are filtered, counted, sorted
// and painted like an ordinary unsure song.
std::int32_t originOf (const MusicDnaUndated& song)
{
    return song.kind >= 0 && song.kind <= 2 ? song.kind : 3;
}

// Gives the song column 58 percent of the width left after 30 px for the check box and 224 px for
// the fixed right-hand columns, since 14732 is 58 * 254. At width 720 it returns 270. Below about
// 254 it turns negative, and columnRange has to clamp for that.
int spanStart (int width)
{
    return (58 * width - 14732) / 100;
}

/** Hands each song its place in the order of `compare` (three-way, on two songs), equal songs
    sharing one, so that a sort compares the places instead of the texts again. */
template <typename Compare, typename Give>
void rankUnder (const std::vector<MusicDnaUndated>& songs, Compare compare, Give give)
{
    // Sorts indices rather than songs, because the caller's vector must keep its order while ranks
    // are written by position.
    std::vector<int> order (songs.size());
    std::iota (order.begin(), order.end(), 0);
    std::sort (order.begin(), order.end(), [&] (int a, int b) { return compare (songs[(size_t) a], songs[(size_t) b]) < 0; });
    int rank = 0;
    for (size_t i = 0; i < order.size(); ++i)
    {
        // The rank rises only where neighbours in sorted order differ: names "a", "B", "b" get 0,
        // 1, 1 when case is ignored.
        if (i > 0 && compare (songs[(size_t) order[i - 1]], songs[(size_t) order[i]]) != 0)
            ++rank;
        give ((size_t) order[i], rank);
    }
}
} // namespace

MusicDnaUndatedList::MusicDnaUndatedList()
{
    addChildComponent (editor);
    editor.setInputRestrictions (4, "0123456789");
    // Text that is still being typed counts as an error too, so "19" shows the error outline until
    // four digits make a valid year. An empty field is no error, as it means no change.
    editor.onTextChange = [this] { setRowError (editor.getText().isNotEmpty() && ! validYear (editor.getText())); };
    editor.onReturnKey = [this] { commitRow(); };
    // Leaving the field commits just as Return does. commitRow and cancelEditing therefore clear
    // editKey before they hide the editor, so that the focus loss caused by hiding finds nothing
    // to commit.
    editor.onFocusLost = [this] { commitRow(); };
    editor.onEscapeKey = [this] { cancelEditing(); };
    setSize (720, rowHeight);
}

MusicDnaUndatedList::~MusicDnaUndatedList() = default;

bool MusicDnaUndatedList::validYear (const juce::String& text)
{
    // The character test comes before the number is read, because getIntValue would accept leading
    // digits and ignore the rest, turning "199x" into 199.
    if (text.length() != 4 || ! text.containsOnly ("0123456789"))
        return false;
    const auto year = text.getIntValue();
    return year >= 1950 && year <= juce::Time::getCurrentTime().getYear() + 1;
}

// Returns the left edge and the exclusive right edge. At width 720 the columns are song 30 to 300,
// folder 300 to 496, DAW 496 to 540, year 540 to 636 and origin 636 to 720. The max calls make
// song and folder empty instead of reversed when the list is too narrow. clickAt, tooltipAt and
// paintRow repeat the offsets 180, 84 and 224-based positions as numbers, so a change here has to
// be made there too.
std::pair<int, int> MusicDnaUndatedList::columnRange (Column column, int width)
{
    const int c = spanStart (width);
    switch (column)
    {
        case Column::song: return { 30, std::max (30, c + 30) };
        case Column::folder: return { c + 30, std::max (width - 224, c + 30) };
        case Column::daw: return { width - 224, width - 180 };
        case Column::year: return { width - 180, width - 84 };
        case Column::origin: break;
    }
    return { width - 84, width };
}

juce::String MusicDnaUndatedList::originText (std::int32_t origin)
{
    switch (origin)
    {
        case byHandOrigin: return TRANS ("By hand");
        case projectOrigin: return TRANS ("Project");
        case fileOrigin: return TRANS ("File");
        default: return TRANS ("Unsure");
    }
}

juce::String MusicDnaUndatedList::originTooltip (std::int32_t origin)
{
    switch (origin)
    {
        case byHandOrigin: return TRANS ("Set by you. It applies to every version of the song.");
        case projectOrigin: return TRANS ("Date saved inside the project file");
        case fileOrigin: return TRANS ("File date, reliable: the song has several versions older than your first import");
        default: return TRANS ("Only a file date, which copying can change");
    }
}

// The tick's offsets suit the 14 px box that paintRow passes: it runs from (3.5, 7) through (6,
// 10) to (11, 4) inside that box.
void MusicDnaUndatedList::paintCheck (juce::Graphics& g, juce::Rectangle<float> area, bool checked)
{
    if (! checked)
    {
        g.setColour (chipOutline);
        g.drawRoundedRectangle (area, 3.0f, 1.0f);
        return;
    }
    g.setColour (accent);
    g.fillRoundedRectangle (area, 3.0f);
    juce::Path tick;
    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    tick.startNewSubPath (x + 3.5f, y + h / 2);
    tick.lineTo (x + 6.0f, y + h - 4);
    tick.lineTo (x + w - 3, y + 4);
    g.setColour (onAccent);
    g.strokePath (tick, juce::PathStrokeType (1.6f));
}

// Sets both outline colours because the text editor uses a different one with and without keyboard
// focus; the error has to show in either state.
void MusicDnaUndatedList::setRowError (bool on)
{
    editor.setColour (juce::TextEditor::outlineColourId, on ? error : lines);
    editor.setColour (juce::TextEditor::focusedOutlineColourId, on ? error : accent);
    editor.repaint();
}

void MusicDnaUndatedList::resetOutline()
{
    setRowError (false);
}

// The order matters: ranks belong to the new songs, sorting needs the ranks, and the visible rows
// are indices into the sorted result. Afterwards the selection is cut down to songs that are still
// visible, so a selected song that vanished or no longer passes the filter is not counted.
void MusicDnaUndatedList::setSongs (std::vector<MusicDnaUndated> list)
{
    songs = std::move (list);
    rankSongs();
    sortSongs();
    rebuildVisible();
    std::set<juce::String> kept;
    for (int index : visible)
        if (selection.count (songs[(size_t) index].firstUid) > 0)
            kept.insert (songs[(size_t) index].firstUid);
    selection = std::move (kept);
    if (onSelectionChange)
        onSelectionChange();
}

// Name ranks are made at once because each sort uses them to break ties. Folder and DAW ranks wait
// for the first sort by that column, and clearing their flags here keeps ranks of the previous
// list from being reused. Years need no ranking, as their number is the key; an empty year becomes
// 0 and sorts first when ascending.
void MusicDnaUndatedList::rankSongs()
{
    ranks.assign (songs.size(), {});
    folderRanked = dawRanked = false;
    rankUnder (songs, [] (const MusicDnaUndated& a, const MusicDnaUndated& b) { return compareNaturalIgnoringCase (a.name, b.name); },
               [this] (size_t i, int rank) { ranks[i].name = rank; });
    for (size_t i = 0; i < songs.size(); ++i)
        ranks[i].year = songs[i].year.getIntValue();
}

void MusicDnaUndatedList::sortSongs()
{
    // Once made, these ranks stay valid across later sorts, because the rank entries are moved
    // together with their songs below.
    if (sortKey == Column::folder && ! folderRanked)
    {
        rankUnder (songs, [] (const MusicDnaUndated& a, const MusicDnaUndated& b) { return compareNaturalIgnoringCase (a.folder, b.folder); },
                   [this] (size_t i, int rank) { ranks[i].folder = rank; });
        folderRanked = true;
    }
    if (sortKey == Column::daw && ! dawRanked)
    {
        rankUnder (songs, [] (const MusicDnaUndated& a, const MusicDnaUndated& b) { return a.daw.compareIgnoreCase (b.daw); },
                   [this] (size_t i, int rank) { ranks[i].daw = rank; });
        dawRanked = true;
    }

    std::vector<int> keys (songs.size());
    for (size_t i = 0; i < songs.size(); ++i)
    {
        switch (sortKey)
        {
            case Column::song: keys[i] = ranks[i].name; break;
            case Column::folder: keys[i] = ranks[i].folder; break;
            case Column::daw: keys[i] = ranks[i].daw; break;
            case Column::year: keys[i] = ranks[i].year; break;
            case Column::origin: keys[i] = originOf (songs[i]); break;
        }
    }
    std::vector<int> order (songs.size());
    std::iota (order.begin(), order.end(), 0);
    // Sorting years in descending order puts 2021 "A", 2021 "B", 2019 "C" in that sequence: the
    // year is reversed, the names are not. Songs equal in both key and name keep their present
    // order because the sort is stable.
    std::stable_sort (order.begin(), order.end(),
                      [&] (int a, int b)
                      {
                          const int ka = keys[(size_t) a], kb = keys[(size_t) b];
                          if (ka != kb)
                              return ascending ? ka < kb : ka > kb;
                          // Ties go by name ascending in both directions.
                          return ranks[(size_t) a].name < ranks[(size_t) b].name;
                      });

    std::vector<MusicDnaUndated> sorted;
    std::vector<SortRanks> sortedRanks;
    sorted.reserve (songs.size());
    sortedRanks.reserve (songs.size());
    // Each index occurs once in the order, so no song is moved from twice. The songs now sit at
    // new positions and the indices in visible are stale, which is why both callers run
    // rebuildVisible next.
    for (const int i : order)
    {
        sorted.push_back (std::move (songs[(size_t) i]));
        sortedRanks.push_back (ranks[(size_t) i]);
    }
    songs = std::move (sorted);
    ranks = std::move (sortedRanks);
}

// A song must pass the origin filter and the search together; the search is satisfied by a match
// in either the name or the folder, ignoring case.
bool MusicDnaUndatedList::passes (const MusicDnaUndated& song) const
{
    const auto origin = originOf (song);
    if (shownFilter == Filter::noReliableYear && origin != unsureOrigin)
        return false;
    if (shownFilter == Filter::byHand && origin != byHandOrigin)
        return false;
    return search.isEmpty() || song.name.containsIgnoreCase (search) || song.folder.containsIgnoreCase (search);
}

void MusicDnaUndatedList::rebuildVisible()
{
    visible.clear();
    for (int i = 0; i < (int) songs.size(); ++i)
        if (passes (songs[(size_t) i]))
            visible.push_back (i);
    const bool editedShown = std::any_of (visible.begin(), visible.end(),
                                          [this] (int i) { return songs[(size_t) i].firstUid == editKey; });
    // When the edited song drops out of view its editing ends and the typed text is discarded.
    // Clearing the key before hiding the editor keeps the focus loss from committing it.
    if (songs.empty() || ! editedShown)
    {
        editKey.clear();
        editor.setVisible (false);
    }
    // The old hover row number may now stand for another song, so nothing is highlighted until the
    // mouse moves.
    hoverRow = -1;
    // An empty result still gets the height of one row, which is where paint writes its message.
    setSize (getWidth(), rowHeight * std::max (1, (int) visible.size()));
    // Called directly because setSize does not trigger it when the size is unchanged, yet sorting
    // can move the edited song to another row and the editor has to follow.
    resized();
    repaint();
}

// Counts over all songs, ignoring the search and the filter in force, so the result can differ
// from the number of rows shown.
int MusicDnaUndatedList::countFor (Filter which) const
{
    return (int) std::count_if (songs.begin(), songs.end(),
                                [which] (const MusicDnaUndated& song)
                                {
                                    const auto origin = originOf (song);
                                    return which == Filter::all || (which == Filter::noReliableYear && origin == unsureOrigin)
                                           || (which == Filter::byHand && origin == byHandOrigin);
                                });
}

void MusicDnaUndatedList::setFilter (Filter which)
{
    shownFilter = which;
    // Clearing the selection here, and in setSearch, keeps it limited to visible songs;
    // selectedCount would otherwise include rows that requestsFor skips.
    selection.clear();
    rebuildVisible();
    if (onSelectionChange)
        onSelectionChange();
}

void MusicDnaUndatedList::setSearch (const juce::String& text)
{
    search = text.trim();
    selection.clear();
    rebuildVisible();
    if (onSelectionChange)
        onSelectionChange();
}

// The same column again flips the direction, a different one starts ascending. The selection stays
// as it is, since it holds uids and the same songs remain visible.
void MusicDnaUndatedList::sortBy (Column column)
{
    ascending = column == sortKey ? ! ascending : true;
    sortKey = column;
    sortSongs();
    rebuildVisible();
}

bool MusicDnaUndatedList::allVisibleSelected() const
{
    // Needed because all_of is true for an empty range, and an empty table must not count as fully
    // selected.
    if (visible.empty() || selection.empty())
        return false;
    return std::all_of (visible.begin(), visible.end(), [this] (int i) { return selection.count (songs[(size_t) i].firstUid) > 0; });
}

void MusicDnaUndatedList::toggleAllVisible()
{
    // Read before the selection is cleared, or the answer would be false each time. With 3 of 5
    // rows selected all 5 become selected; with 5 of 5 none do.
    const bool clear = allVisibleSelected();
    selection.clear();
    if (! clear)
        for (int i : visible)
            selection.insert (songs[(size_t) i].firstUid);
    if (onSelectionChange)
        onSelectionChange();
    repaint();
}

// Builds one request per selected visible song, in row order, carrying the uids of all its
// versions. With useFileYear the year argument is ignored and songs lacking a file year are left
// out: file years "2014" and "" give a single request for 2014. Otherwise each request takes the
// given year, where no value means removal.
std::vector<YearRequest> MusicDnaUndatedList::requestsFor (bool useFileYear, std::optional<std::int32_t> year) const
{
    std::vector<YearRequest> requests;
    for (int i : visible)
    {
        const auto& song = songs[(size_t) i];
        if (selection.count (song.firstUid) == 0)
            continue;
        if (useFileYear)
        {
            if (song.fileYear.isEmpty())
                continue;
            requests.push_back ({ song.versionUids, song.fileYear.getIntValue() });
        }
        else
            requests.push_back ({ song.versionUids, year });
    }
    return requests;
}

void MusicDnaUndatedList::toggleRow (int row)
{
    if (row < 0 || row >= (int) visible.size())
        return;
    const auto& key = visibleSong (row).firstUid;
    // erase returns the number of entries removed, so 0 means the song was not selected and has to
    // be added.
    if (selection.erase (key) == 0)
        selection.insert (key);
    if (onSelectionChange)
        onSelectionChange();
    repaint();
}

// Lies inside the year column and ends 2 px before the cross starts. At width 720, row 2 gives x
// 544 to 600 and y 59 to 81.
juce::Rectangle<int> MusicDnaUndatedList::yearField (int row) const
{
    return { getWidth() - 176, rowHeight * row + 3, 56, 22 };
}

juce::Rectangle<int> MusicDnaUndatedList::crossArea (int row) const
{
    return { getWidth() - 118, rowHeight * row + 3, 20, 22 };
}

void MusicDnaUndatedList::startEditing (int row)
{
    if (row < 0 || row >= (int) visible.size())
        return;
    // Held as a copy, because the commit below can lead to setSongs, which replaces the songs a
    // reference would point into.
    const auto key = visibleSong (row).firstUid;
    if (editKey.isNotEmpty() && editKey != key)
        commitRow();
    // The commit may have brought new rows; find the row again.
    int now = -1;
    for (int i = 0; i < (int) visible.size(); ++i)
        if (visibleSong (i).firstUid == key)
            now = i;
    if (now < 0)
        return;
    editKey = key;
    // The field starts empty with the present year as placeholder, so leaving without typing
    // changes nothing. Setting the text silently skips onTextChange, hence the explicit reset of
    // the outline.
    editor.setText ({}, juce::dontSendNotification);
    editor.setTextToShowWhenEmpty (visibleSong (now).year, muted);
    resetOutline();
    editor.setBounds (yearField (now));
    editor.setVisible (true);
    editor.grabKeyboardFocus();
    repaint();
}

// Return, focus loss and the start of another row's editing all end here. Invalid text keeps the
// row in editing with the error outline; empty text closes the editor and sends no request.
void MusicDnaUndatedList::commitRow()
{
    if (editKey.isEmpty())
        return;
    const auto text = editor.getText();
    if (text.isNotEmpty() && ! validYear (text))
    {
        setRowError (true);
        return;
    }
    // The uids are copied while editKey still names the song and before onYears runs, since its
    // handler may replace the list. Calling onYears last also means that no editing state is
    // changed after the handler returns.
    const auto found = std::find_if (songs.begin(), songs.end(), [this] (const auto& song) { return song.firstUid == editKey; });
    std::optional<juce::StringArray> uids;
    if (found != songs.end())
        uids = found->versionUids;
    editKey.clear();
    editor.setVisible (false);
    repaint();
    if (text.isNotEmpty() && uids && onYears)
        onYears ({ { *uids, text.getIntValue() } });
}

void MusicDnaUndatedList::cancelEditing()
{
    // Cleared first so that the focus loss from hiding the editor does not commit the cancelled
    // text.
    editKey.clear();
    resetOutline();
    editor.setVisible (false);
    repaint();
}

// Sends a request without a year, which stands for removal. The origin is not checked here;
// clickAt does that before calling.
void MusicDnaUndatedList::removeHandYear (int row)
{
    if (row >= 0 && row < (int) visible.size() && onYears)
        onYears ({ { visibleSong (row).versionUids, std::nullopt } });
}

void MusicDnaUndatedList::resized()
{
    if (editKey.isEmpty())
        return;
    for (int i = 0; i < (int) visible.size(); ++i)
        if (visibleSong (i).firstUid == editKey)
            editor.setBounds (yearField (i));
}

void MusicDnaUndatedList::mouseUp (const juce::MouseEvent& event)
{
    clickAt (event.getPosition());
}

void MusicDnaUndatedList::clickAt (juce::Point<int> p)
{
    // Integer division rounds towards zero, so without this test y = -5 would give row 0.
    if (p.y < 0)
        return;
    const int row = p.y / rowHeight;
    if (row >= (int) visible.size())
        return;
    const int w = getWidth();
    // The cross lies within the year column, so it must be tested first or a click on it would
    // open the editor. At width 720 it covers x 602 to 622 of the column's 540 to 636. Rows whose
    // year was not set by hand have no cross, and there the same spot starts editing.
    if (originOf (visibleSong (row)) == byHandOrigin && crossArea (row).contains (p))
    {
        removeHandYear (row);
        return;
    }
    if (p.x >= w - 180 && p.x < w - 84)
        startEditing (row);
    else
        toggleRow (row);
}

void MusicDnaUndatedList::mouseMove (const juce::MouseEvent& event)
{
    const int row = event.y >= 0 ? event.y / rowHeight : -1;
    // Repaints only when the pointer enters another row, not for each movement inside one.
    if (row != hoverRow)
    {
        hoverRow = row;
        repaint();
    }
}

void MusicDnaUndatedList::mouseExit (const juce::MouseEvent&)
{
    hoverRow = -1;
    repaint();
}

juce::String MusicDnaUndatedList::tooltipAt (juce::Point<int> p) const
{
    if (p.y < 0)
        return {};
    const int row = p.y / rowHeight;
    if (row >= (int) visible.size())
        return {};
    const auto origin = originOf (visibleSong (row));
    if (origin == byHandOrigin && crossArea (row).contains (p))
        return TRANS ("Remove the year set by hand");
    if (p.x >= getWidth() - 84 && p.x < getWidth())
        return originTooltip (origin);
    return {};
}

juce::String MusicDnaUndatedList::getTooltip()
{
    return tooltipAt (getMouseXYRelative());
}

void MusicDnaUndatedList::paint (juce::Graphics& g)
{
    if (visible.empty())
    {
        g.setFont (font (12.0f));
        g.setColour (secondary);
        g.drawText (TRANS ("No songs match"), getLocalBounds(), juce::Justification::centred, true);
        return;
    }
    const auto clip = g.getClipBounds();
    // Draws only rows that touch the clip area: for a clip from y 60 to 120 it starts at row 2,
    // whose top is 56, and ends with row 4, whose top is 112.
    for (int row = std::max (0, clip.getY() / rowHeight); row < (int) visible.size() && row * rowHeight < clip.getBottom(); ++row)
        paintRow (g, row);
}

void MusicDnaUndatedList::paintRow (juce::Graphics& g, int row) const
{
    const auto& song = visibleSong (row);
    const int y = row * rowHeight, w = getWidth(), c = spanStart (w);
    const bool chosen = selection.count (song.firstUid) > 0;
    const auto origin = originOf (song);
    if (chosen || row == hoverRow)
    {
        g.setColour (chosen ? selectedRow : hoveredRow);
        g.fillRect (0, y, w, rowHeight);
    }
    g.setColour (lines);
    g.fillRect (0, y + 27, w, 1);
    paintCheck (g, { 8.0f, (float) y + 7, 14.0f, 14.0f }, chosen);

    g.setFont (font (12.0f));
    g.setColour (primary);
    // The text starts 4 px inside its column and stops 4 px before the end: at width 720 it spans
    // 34 to 296 of a column that ends at 300.
    g.drawFittedText (song.name, { 34, y, columnRange (Column::song, w).second - 38, rowHeight }, juce::Justification::centredLeft, 1);
    g.setFont (font (11.0f));
    g.setColour (muted);
    g.drawFittedText (song.folder, { c + 34, y, columnRange (Column::folder, w).second - c - 38, rowHeight },
                      juce::Justification::centredLeft, 1);
    TonvikLookAndFeel::drawDawBadge (g, { (float) w - 218, (float) y + 7, 22.0f, 14.0f }, song.daw, 10.0f);

    const bool hand = origin == byHandOrigin;
    // The edited row gets no box, because the editor component sits in that place. The half-pixel
    // offsets put the 1 px outline on whole pixels just inside yearField.
    if (song.firstUid != editKey)
    {
        const juce::Rectangle<float> box ((float) w - 175.5f, (float) y + 3.5f, 55.0f, 21.0f);
        g.setColour (hand ? handOutline : lines);
        g.drawRoundedRectangle (box, 4.0f, 1.0f);
        g.setFont (font (12.0f));
        g.setColour (hand ? primary : yearText);
        g.drawText (song.year, box, juce::Justification::centred, false);
    }
    if (hand)
    {
        // The two strokes cross at (w - 108, y + 14), the centre of crossArea, so a change of
        // either has to keep them together.
        g.setColour (muted);
        g.drawLine ((float) w - 112, (float) y + 10, (float) w - 104, (float) y + 18, 1.4f);
        g.drawLine ((float) w - 112, (float) y + 18, (float) w - 104, (float) y + 10, 1.4f);
    }

    const auto text = originText (origin);
    g.setFont (font (10.0f));
    // Rounded up so that the chip is not a fraction too narrow. The chip adds 10 px to the text
    // and stops at 76, which leaves 4 px to the list's right edge: a text of 50 px gets 60, one of
    // 90 px gets 76.
    const int tw = (int) std::ceil (g.getCurrentFont().getStringWidthFloat (text));
    const float chipWidth = tw < 66 ? (float) tw + 10 : 76.0f;
    const juce::Rectangle<float> chip ((float) w - 80, (float) y + 6.5f, chipWidth, 15.0f);
    const auto outline = hand ? handOutline : origin == unsureOrigin ? lines : chipOutline;
    const auto colour = hand ? lightAccent : origin == unsureOrigin ? muted : yearText;
    g.setColour (outline);
    g.drawRoundedRectangle (chip, 3.0f, 1.0f);
    g.setColour (colour);
    g.drawText (text, chip, juce::Justification::centred, false);
}
