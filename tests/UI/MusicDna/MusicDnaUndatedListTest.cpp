/*
 * Covers the list of songs whose year is missing or can be corrected, and the box around it with
 * filter chips, search and batch buttons. The list sorts, selects and edits, but it never changes
 * a song's year itself: it hands year requests to a callback, and the tests record these to see
 * what would be stored. The box passes its search, filter and header clicks on to the list and
 * sends requests for the whole selection at once. The last test places the box in a dialog to
 * follow the Escape key.
 */
#include "UI/MusicDna/MusicDnaUndatedList.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST (MusicDnaUndatedList, AValidYearHasFourDigitsFrom1950ToNextYear)
{
    // The upper limit moves with the clock, so the cases around it are computed instead of written
    // down.
    const auto next = juce::Time::getCurrentTime().getYear() + 1;
    struct Case
    {
        juce::String text;
        bool valid;
    };
    const Case cases[] {
        { "1950", true },  { "1949", false }, { juce::String (next), true }, { juce::String (next + 1), false },
        { "999", false },  { "20240", false }, { "19a0", false },            { "", false },
        { " 1990", false }, { "-199", false }, { "2000", true },
    };
    // The text is taken as typed: " 1990" fails since blanks are not trimmed, and "-199" has four
    // characters but only three digits.
    for (const auto& c : cases)
        EXPECT_EQ (MusicDnaUndatedList::validYear (c.text), c.valid) << c.text;
}

#include "UI/PaintedText.h"
#include "UI/UiTestSupport.h"
#include "UI/MusicDna/MusicDnaUndatedBox.h"
#include "UI/Widgets/TonvikDialog.h"

namespace tonvik::test
{
namespace
{
using Filter = MusicDnaUndatedList::Filter;
using Column = MusicDnaUndatedList::Column;

// Gives each song two versions, the first of which is also its key in the list. The year is the
// one shown, the file year the one a batch can fall back on, and the kind tells where the shown
// year comes from.
MusicDnaUndated song (const juce::String& name, const juce::String& year, int kind, const juce::String& fileYear = "2015")
{
    MusicDnaUndated made;
    made.name = name;
    made.folder = "Folder of " + name;
    made.daw = "ableton";
    made.firstUid = "uid-" + name;
    made.versionUids = { made.firstUid, made.firstUid + "-v2" };
    made.year = year;
    made.fileYear = fileYear;
    made.kind = kind;
    return made;
}

// Mixed case and unsorted on purpose, so that the order seen in a test comes from the list. Kind 0
// is a year set by hand and kind 3 an unreliable one. Echo shows that the kind decides and not the
// text: it has a year and still counts as unreliable.
std::vector<MusicDnaUndated> fiveSongs()
{
    return { song ("Echo", "2019", 3, {}), song ("alpha", "2019", 1), song ("Bravo", {}, 3),
             song ("delta", "2001", 0), song ("Charlie", "2010", 2, {}) };
}

void type (juce::TextEditor& field, const juce::String& text)
{
    field.setText (text, juce::sendNotification);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

juce::StringArray names (const MusicDnaUndatedList& list)
{
    juce::StringArray shown;
    for (int i = 0; i < list.visibleCount(); ++i)
        shown.add (list.visibleSong (i).name);
    return shown;
}

TEST (MusicDnaUndatedList, ColumnsSizesAndSorting)
{
    const std::pair<Column, std::pair<int, int>> spans[] { { Column::song, { 30, 300 } }, { Column::folder, { 300, 496 } },
                                                           { Column::daw, { 496, 540 } },  { Column::year, { 540, 636 } },
                                                           { Column::origin, { 636, 720 } } };
    // The ranges join without gaps, each ending where the next begins. The 30 px before the song
    // column belong to no column and hold the selection marks.
    for (const auto& [column, span] : spans)
        EXPECT_EQ (MusicDnaUndatedList::columnRange (column, 720), span) << (int) column;

    MusicDnaUndatedList list;
    list.setSongs ({});
    // An empty list keeps the height of one row, which leaves room for its message.
    EXPECT_EQ (list.getHeight(), 28);
    EXPECT_TRUE (paintedText (list).has ("No songs match"));

    list.setSongs (fiveSongs());
    EXPECT_EQ (names (list), juce::StringArray ({ "alpha", "Bravo", "Charlie", "delta", "Echo" }));
    // A new list is already sorted by song, so asking for the same column turns the order around.
    // Another column starts ascending.
    list.sortBy (Column::song);
    EXPECT_EQ (names (list)[0], "Echo");
    list.sortBy (Column::year);
    EXPECT_EQ (names (list), juce::StringArray ({ "Bravo", "delta", "Charlie", "alpha", "Echo" }))
        << "empty year first; equal years by name";
    list.sortBy (Column::year);
    EXPECT_EQ (names (list), juce::StringArray ({ "alpha", "Echo", "Charlie", "delta", "Bravo" }))
        << "descending, equal years still by name ascending";
    // Echo and Bravo have no reliable year; only delta was set by hand.
    EXPECT_EQ (list.countFor (Filter::noReliableYear), 2);
    EXPECT_EQ (list.countFor (Filter::byHand), 1);
}

/** The order every column is defined by, compared text by text. */
juce::StringArray expectedOrder (std::vector<MusicDnaUndated> songs, Column column, bool ascending)
{
    auto compare = [column] (const MusicDnaUndated& a, const MusicDnaUndated& b)
    {
        switch (column)
        {
            case Column::song: return a.name.compareNatural (b.name, false);
            case Column::folder: return a.folder.compareNatural (b.folder, false);
            case Column::daw: return a.daw.compareIgnoreCase (b.daw);
            // An empty year reads as 0 and therefore comes before every real year when ascending.
            case Column::year: return a.year.getIntValue() - b.year.getIntValue();
            case Column::origin: break;
        }
        // Kinds outside 0 to 3 count as the nearest end, so a song of kind 4 ties with one of kind
        // 3.
        return std::clamp (a.kind, 0, 3) - std::clamp (b.kind, 0, 3);
    };
    // Descending turns only the column's comparison around, while ties still go by name ascending.
    // Songs equal in both keep the order they came in, which needs a stable sort.
    std::stable_sort (songs.begin(), songs.end(), [&] (const MusicDnaUndated& a, const MusicDnaUndated& b)
    {
        const int order = compare (a, b);
        return order != 0 ? (ascending ? order < 0 : order > 0) : a.name.compareNatural (b.name, false) < 0;
    });
    juce::StringArray uids;
    for (const auto& s : songs)
        uids.add (s.firstUid);
    return uids;
}

TEST (MusicDnaUndatedList, EveryColumnSortsAsItsTextsCompare)
{
    // Names that compare equal (case, runs of blanks) keep their earlier order; numbers go by value.
    const char* names[] = { "Song 10", "song 9", "Song  9", "Song 09", "", "  Song 9", "Song 9 ", "Äpfel", "apfel", "Song 10b", "Song 1" };
    const char* folders[] = { "B 2", "b 10", "A", "" };
    const char* daws[] = { "Reaper", "ableton", "reaper", "ABLETON" };
    const char* years[] = { "2019", "", "2001", "2019", "1999" };
    // 22 songs over 11 names use each name twice, so full ties do occur. The shift pairs names and
    // folders with other years and kinds, and i % 5 also yields kind 4, one past the valid range.
    const auto makeSongs = [&] (int shift)
    {
        std::vector<MusicDnaUndated> made;
        for (int i = 0; i < 22; ++i)
        {
            auto next = song (names[(i + shift) % 11], years[i % 5], i % 5);
            // Names repeat, so the uid built from the name could not tell two songs apart; the
            // index can.
            next.firstUid = "uid-" + juce::String (i);
            next.folder = folders[(i + shift) % 4];
            next.daw = daws[i % 4];
            made.push_back (next);
        }
        return made;
    };
    const auto uids = [] (const MusicDnaUndatedList& list)
    {
        juce::StringArray shown;
        for (int i = 0; i < list.visibleCount(); ++i)
            shown.add (list.visibleSong (i).firstUid);
        return shown;
    };

    MusicDnaUndatedList list;
    for (const int shift : { 0, 3 }) // the second list proves no order is kept from the first
    {
        list.setSongs (makeSongs (shift));
        for (const auto column : { Column::folder, Column::daw, Column::year, Column::origin, Column::song })
            for (int round = 0; round < 2; ++round)
            {
                // The order before the sort is part of the expected result, because full ties keep
                // it. It has to be copied before the list sorts again.
                std::vector<MusicDnaUndated> before;
                for (int i = 0; i < list.visibleCount(); ++i)
                    before.push_back (list.visibleSong (i));
                list.sortBy (column);
                // The direction is read from the list after sorting. The second round asks for the
                // same column again and so covers the opposite direction.
                EXPECT_EQ (uids (list), expectedOrder (before, column, list.sortAscending()))
                    << "column " << (int) column << ", list " << shift << ", round " << round;
            }
    }
}

TEST (MusicDnaUndatedList, SelectionEditingAndBatchRequests)
{
    MusicDnaUndatedList list;
    list.setSize (720, 28);
    list.setSongs (fiveSongs());
    EXPECT_EQ (list.getHeight(), 5 * 28);
    std::vector<std::vector<YearRequest>> sent;
    list.onYears = [&] (std::vector<YearRequest> requests) { sent.push_back (std::move (requests)); };

    // Rows are 28 px high, so + 14 hits the middle of each. A click in the song column selects the
    // row.
    for (int row = 0; row < 5; ++row)
        list.clickAt ({ 100, row * 28 + 14 });
    EXPECT_TRUE (list.allVisibleSelected());
    // Asks for the years saved in the files. Echo and Charlie have none and are left out, and each
    // request covers all versions of its song.
    const auto fromFiles = list.requestsFor (true, std::nullopt);
    EXPECT_EQ (fromFiles.size(), 3u) << "two songs have no file year";
    EXPECT_EQ (fromFiles[0].projectUids, juce::StringArray ({ "uid-alpha", "uid-alpha-v2" }));
    EXPECT_EQ (fromFiles[0].year, 2015);
    list.toggleAllVisible();
    EXPECT_EQ (list.selectedCount(), 0);
    list.toggleRow (1);
    list.toggleAllVisible();
    EXPECT_EQ (list.selectedCount(), 5) << "some selected: all become selected";
    // Charlie matches and was selected, yet the count drops to 0: a changed search clears the
    // whole selection, not just the hidden rows.
    list.setSearch ("char");
    EXPECT_EQ (list.selectedCount(), 0);
    list.setSearch ({});

    // delta is set by hand: its cross removes the year; alpha's cross area is part of the year column.
    const int delta = names (list).indexOf ("delta");
    list.clickAt (list.crossArea (delta).getCentre());
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_FALSE (sent[0][0].year.has_value());
    list.clickAt (list.crossArea (0).getCentre());
    EXPECT_EQ (list.editedKey(), "uid-alpha");

    type (list.rowEditor(), "20");
    EXPECT_EQ (list.rowEditor().findColour (juce::TextEditor::outlineColourId), juce::Colour (0xFFE04040));
    list.commitRow();
    EXPECT_EQ (list.editedKey(), "uid-alpha") << "an invalid year keeps the editor open";
    // Set without a notification, so nothing but the commit caused by the next click can pick up
    // the new year.
    list.rowEditor().setText ("2011", juce::dontSendNotification);
    // x = 570 lies in the year column (540 to 636) and y = 42 in the second row, Bravo.
    list.clickAt ({ 720 - 150, 1 * 28 + 14 });
    ASSERT_EQ (sent.size(), 2u) << "opening another row commits the first";
    EXPECT_EQ (sent[1][0].year, 2011);
    EXPECT_EQ (list.editedKey(), "uid-Bravo");
    list.cancelEditing();
    EXPECT_FALSE (list.rowEditor().isVisible());
    EXPECT_EQ (sent.size(), 2u);

    EXPECT_EQ (list.tooltipAt ({ 700, 14 }), "Date saved inside the project file");
    // The request to remove delta's year was only reported. The song in the list is unchanged, so
    // its cross is still there.
    EXPECT_EQ (list.tooltipAt (list.crossArea (delta).getCentre()), "Remove the year set by hand");
}

TEST (MusicDnaUndatedBox, ChipsHeaderAndBatchActions)
{
    MusicDnaUndatedBox box (fiveSongs());
    EXPECT_EQ (box.getWidth(), 720);
    EXPECT_EQ (box.list().filter(), Filter::noReliableYear) << "opens on the unsure songs";
    EXPECT_EQ (box.chip (Filter::noReliableYear).getButtonText(), "No reliable year (2)");
    EXPECT_EQ (box.chip (Filter::all).getButtonText(), "All (5)");
    EXPECT_TRUE (box.chip (Filter::noReliableYear).isSelected());

    // Its only song has a reliable year, so the box opens on all songs instead of an empty filter.
    MusicDnaUndatedBox dated ({ song ("a", "2019", 1) });
    EXPECT_EQ (dated.list().filter(), Filter::all);

    type (box.searchField(), "zzz");
    EXPECT_EQ (box.chip (Filter::all).getButtonText(), "All (5)") << "counts ignore the search";
    type (box.searchField(), {});

    std::vector<std::vector<YearRequest>> sent;
    box.onYears = [&] (std::vector<YearRequest> requests) { sent.push_back (std::move (requests)); };
    box.pickFilter (Filter::all);
    EXPECT_FALSE (box.useFileDateButton().isEnabled());
    // x = 10 is left of the song column, where the header selects or clears all visible rows.
    box.clickHeader (10);
    EXPECT_EQ (box.list().selectedCount(), 5);
    EXPECT_TRUE (box.useFileDateButton().isEnabled());
    type (box.yearField(), "2");
    EXPECT_FALSE (box.setForSelectionButton().isEnabled());
    EXPECT_EQ (box.yearField().findColour (juce::TextEditor::outlineColourId), juce::Colour (0xFFE04040));
    type (box.yearField(), "2012");
    EXPECT_TRUE (box.setForSelectionButton().isEnabled());

    // The click is delivered as a message, so the loop must run before the callback can be
    // checked.
    box.useFileDateButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].size(), 3u) << "one list of three requests";
    box.setForSelectionButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    ASSERT_EQ (sent.size(), 2u);
    // A typed year also reaches the two songs without a file year. The selection outlives the
    // first batch, hence five requests.
    EXPECT_EQ (sent[1].size(), 5u);
    EXPECT_EQ (sent[1][0].year, 2012);
    box.clickHeader (10);
    EXPECT_EQ (box.list().selectedCount(), 0);

    const int yearX = MusicDnaUndatedList::columnRange (Column::year, box.list().getWidth()).first + 5;
    box.clickHeader (yearX);
    EXPECT_EQ (box.headerTitle (Column::year), juce::String::fromUTF8 ("Year \xe2\x96\xb2"));
    box.clickHeader (yearX);
    EXPECT_EQ (box.headerTitle (Column::year), juce::String::fromUTF8 ("Year \xe2\x96\xbc"));
    // Only the column sorted by carries a direction mark in its title.
    EXPECT_EQ (box.headerTitle (Column::song), "Song");

    box.pickFilter (Filter::byHand);
    box.searchField().setText ("nothing here", juce::dontSendNotification);
    box.list().setSearch ("nothing here");
    box.list().setSize (box.list().getWidth(), box.list().getHeight());
    EXPECT_EQ (box.list().getHeight(), 28);
    EXPECT_TRUE (paintedText (box.list()).has ("No songs match"));
}
TEST (MusicDnaUndatedBox, EscapeInAnEmptySearchClosesTheDialogAndOtherwiseClearsIt)
{
    auto box = std::make_shared<MusicDnaUndatedBox> (fiveSongs());
    TonvikDialog::Options options;
    options.title = "Years of your songs";
    options.acceptText = "Close";
    options.dismissable = true;
    options.extra = box;
    juce::Component host;
    host.setSize (900, 700);
    TonvikDialog card (options);
    std::vector<bool> answers;
    card.onAnswer = [&] (bool answer) { answers.push_back (answer); };
    host.addAndMakeVisible (card);
    card.setBounds (host.getLocalBounds());

    type (box->searchField(), "Echo");
    EXPECT_EQ (box->list().visibleCount(), 1);
    // The first Escape empties the field, and the list follows once the change message arrives.
    // With the field already empty, the second one goes to the dialog, which answers false at
    // once.
    box->searchField().onEscapeKey();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (box->searchField().isEmpty());
    EXPECT_EQ (box->list().visibleCount(), 2) << "the search is cleared, the chip stays";
    EXPECT_TRUE (answers.empty());
    box->searchField().onEscapeKey();
    EXPECT_EQ (answers, std::vector<bool> { false });
}
} // namespace
} // namespace tonvik::test
