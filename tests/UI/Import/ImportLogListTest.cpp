/*
 * Checks the list of files that an import shows: the words for each state, row heights, the reveal
 * button, scrolling and the reuse of measured heights. A list takes a shared constant vector of
 * files, positions that choose and order its rows, and a Follow mode that sets the scroll
 * position. Heights depend on the width, so each test that builds a list sizes it before feeding
 * it. Expected pixels come from 24 px for a plain row or from a text layout made here.
 */
#include "UI/Import/ImportLogList.h"

#include "UI/Theme/TonvikLookAndFeel.h"

#include "UI/PaintedText.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace
{
using Follow = ImportLogList::Follow;

// The state is a bare number: 0 shows as being read, 1 as read, 2 as skipped or unchanged, 3 as
// failed. Without `reveal` the entry has no file, and a failed row then gets no button.
ImportFileView file (const juce::String& name, int state, const juce::String& text = {}, juce::File reveal = {})
{
    return { .name = name, .text = text, .rawText = {}, .file = reveal, .state = state };
}

ImportLogList::Files filesOf (std::vector<ImportFileView> files)
{
    return std::make_shared<const std::vector<ImportFileView>> (std::move (files));
}

// The values are indices into the file vector, not row numbers: positions (3, 10) gives 10, 11,
// 12, so row 0 shows file 10.
std::vector<std::int32_t> positions (int count, int first = 0)
{
    std::vector<std::int32_t> out ((size_t) count);
    std::iota (out.begin(), out.end(), first);
    return out;
}

// Every file of a new list, in order, as each poll brings one.
void showAll (ImportLogList& log, std::vector<ImportFileView> files, Follow follow)
{
    // Taken before the call below, because the vector is moved from there and arguments are
    // evaluated in no fixed order.
    const auto count = (int) files.size();
    log.setRows (filesOf (std::move (files)), positions (count), follow);
}

std::vector<ImportFileView> plainFiles (int count)
{
    std::vector<ImportFileView> files;
    for (int i = 0; i < count; ++i)
        files.push_back (file ("Song " + juce::String (i) + ".als", 1));
    return files;
}

// Works out a failed row's height apart from the list: the reason wrapped by word at size 11 and
// rounded up, plus 28 px, plus 16 px if the name at size 12 is wider than `avail`. When fonts or
// spacing change in the list, these numbers have to follow.
int expectedFailedHeight (const juce::String& name, const juce::String& detail, int avail)
{
    juce::AttributedString text;
    text.setWordWrap (juce::AttributedString::byWord);
    text.append (detail, TonvikLookAndFeel::font (11.0f, false));
    juce::TextLayout layout;
    layout.createLayout (text, (float) avail);
    const bool wraps = TonvikLookAndFeel::font (12.0f, false).getStringWidthFloat (name) > (float) avail;
    return (int) std::ceil (layout.getHeight()) + 28 + (wraps ? 16 : 0);
}

const juce::String longReason = "The file ends in the middle of a chunk, so the arrangement, the mixer and every track after it "
                                "could not be read; open it in its DAW, save it again and add the folder once more";
} // namespace

// State 0 ignores its text and state 3 its time. State 2 says "unchanged" only when it has no text
// of its own. State 1 adds seconds with one decimal if `slow` is set: 1234 ms gives 1.2 s, and 61
// ms rounds up to 0.1 s.
TEST (ImportLogList, DetailTexts)
{
    struct Case
    {
        int state;
        const char* detail;
        bool timed;
        int ms;
        const char* shown;
    };
    const Case cases[] = {
        { 0, "anything", false, 0, "reading" },
        { 1, "Live 11.3", true, 1234, "Live 11.3 1.2 s" },
        { 1, "", true, 1234, "1.2 s" },
        { 1, "", true, 61, "0.1 s" },
        { 1, "Live 11.3", false, 1234, "Live 11.3" },
        { 1, "put back in library", false, 0, "put back in library" },
        { 2, "", false, 0, "unchanged" },
        { 2, "removed, skipped", false, 0, "removed, skipped" },
        { 2, "put back in library", false, 0, "put back in library" },
        { 2, "a note", false, 0, "a note" },
        { 3, "The file is damaged", true, 10, "The file is damaged" },
    };
    for (const auto& c : cases)
    {
        auto shown = file ({}, c.state, c.detail);
        shown.slow = c.timed;
        shown.milliseconds = c.ms;
        EXPECT_EQ (ImportLogList::detailText (shown), c.shown) << c.state << " " << c.detail;
    }

    // JUCE takes ownership of this object and uses it for the whole process. SECONDS stands for
    // the number and is replaced after translation, so "SECONDS Sek." ends up as "1.2 Sek.".
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (juce::String::fromUTF8 (
        "\"removed, skipped\" = \"entfernt, übersprungen\"\n\"unchanged\" = \"unverändert\"\n\"SECONDS s\" = \"SECONDS Sek.\"\n"), false));
    ImportFileView skipped;
    skipped.state = 2;
    skipped.text = "removed, skipped";
    EXPECT_EQ (ImportLogList::detailText (skipped), juce::String::fromUTF8 ("entfernt, übersprungen"));
    skipped.text = {};
    EXPECT_EQ (ImportLogList::detailText (skipped), juce::String::fromUTF8 ("unverändert"));
    skipped.state = 1;
    skipped.slow = true;
    skipped.milliseconds = 1234;
    EXPECT_EQ (ImportLogList::detailText (skipped), "1.2 Sek.");
    // Removes the German mapping, which later tests in the same process would otherwise still see.
    // The checks since it was set are EXPECTs, which don't leave the test, so this line is reached
    // even when one fails.
    juce::LocalisedStrings::setCurrentMappings (nullptr);

    EXPECT_EQ (ImportLogList::revealCaption(), "Show in folder") << "English names the folder on Linux";
}

TEST (ImportLogList, FailedRowsWithAReasonGrowAndGetARevealButton)
{
    ImportLogList log;
    log.setSize (400, 300);
    const juce::File broken ("/music/Broken.als");
    const auto longName = juce::String ("Sessions/2019/Very long folder names go on and on/") + juce::String::repeatedString ("x", 60) + ".als";
    showAll (log,
             { file ("Fine.als", 1), file ("Broken.als", 3, longReason, broken), file ("NoFile.als", 3, longReason),
               file (longName, 3, longReason), file ("Bare.als", 3, {}, broken) },
             Follow::Top);

    // The rows get 8 px less than the list, and the button below is placed from this width.
    EXPECT_EQ (log.rowWidth(), 392);
    EXPECT_EQ (log.rowBounds (0).getHeight(), 24);
    // The button takes room from the text: 400 - 152 = 248 px remain beside it, 400 - 34 = 366 px
    // in a row without a file.
    EXPECT_EQ (log.rowBounds (1).getHeight(), expectedFailedHeight ("Broken.als", longReason, 400 - 152));
    EXPECT_EQ (log.rowBounds (2).getHeight(), expectedFailedHeight ("NoFile.als", longReason, 400 - 34));
    EXPECT_GT (log.rowBounds (1).getHeight(), log.rowBounds (2).getHeight()) << "the button's room makes it wrap more";
    EXPECT_EQ (log.rowBounds (3).getHeight(), expectedFailedHeight (longName, longReason, 400 - 34));
    EXPECT_EQ (log.rowBounds (3).getHeight() - 16, expectedFailedHeight ("x", longReason, 400 - 34)) << "a name too wide takes a second line";
    EXPECT_EQ (log.rowBounds (4).getHeight(), 24) << "no reason, one line";

    // The button ends at the row's right edge and starts at x 282, 3 px below the row's top.
    EXPECT_EQ (log.revealBounds (1), juce::Rectangle<int> (392 - 110, log.rowBounds (1).getY() + 3, 110, 18));
    EXPECT_TRUE (log.revealBounds (0).isEmpty());
    EXPECT_TRUE (log.revealBounds (2).isEmpty()) << "no file, no button";
    // A failed row needs a file for its button, not a reason. With 3 + 18 = 21 px the button still
    // fits into the single line of 24.
    EXPECT_FALSE (log.revealBounds (4).isEmpty());

    juce::File revealed;
    int reveals = 0;
    log.onReveal = [&] (const juce::File& f)
    {
        revealed = f;
        ++reveals;
    };
    log.revealAt (log.revealBounds (1).getCentre());
    EXPECT_EQ (revealed, broken);
    // The button's centre is at x 337, so this point is at 217, left of its start at 282. The next
    // point, x 342, lies in the button's column but in a row without a file.
    log.revealAt (log.revealBounds (1).getCentre().translated (-120, 0));
    log.revealAt ({ 392 - 50, log.rowBounds (2).getY() + 10 });
    EXPECT_EQ (reveals, 1) << "only the button of a row with a file reveals";

    const auto text = tonvik::test::paintedText (log);
    EXPECT_TRUE (text.has ("Show in folder"));
    EXPECT_EQ (text.colourOf ("Fine.als"), juce::Colour (0xFFE6E8EA));
    EXPECT_EQ (text.colourOf ("Broken.als"), juce::Colour (0xFF8B9099));
    EXPECT_EQ (text.colourOf ("The file ends"), juce::Colour (0xFFB4B9C0));
}

TEST (ImportLogList, HeaderRowsAndNarrowListsStayOneLine)
{
    ImportLogList log;
    auto header = file ("Album", 0);
    header.header = true;
    // A width of 8 leaves 0 px for the rows. The failed row then has to fall back to one line
    // without a button, although it has both a reason and a file.
    log.setSize (8, 300);
    showAll (log, { header, file ("Broken.als", 3, longReason, juce::File ("/a/Broken.als")) }, Follow::Top);
    EXPECT_EQ (log.rowWidth(), 0);
    EXPECT_EQ (log.rowBounds (1).getHeight(), 24);
    EXPECT_TRUE (log.revealBounds (1).isEmpty());

    log.setSize (300, 300);
    EXPECT_EQ (log.rowBounds (0).getHeight(), 24);
    EXPECT_GT (log.rowBounds (1).getHeight(), 24) << "a resize lays the rows out again";
    EXPECT_EQ (tonvik::test::paintedText (log).colourOf ("Album"), juce::Colour (0xFF6A7078));
}

TEST (ImportLogList, FollowModesPlaceTheScrollPosition)
{
    ImportLogList log;
    log.setSize (300, 250);
    // One list serves all calls in this test, so a position means the same file throughout and
    // Keep can find a row again after its row number has changed.
    const auto songs = filesOf (plainFiles (700));
    log.setRows (songs, positions (5), Follow::End);
    EXPECT_EQ (log.scrollPosition(), 0) << "content shorter than the view";
    EXPECT_FALSE (log.showsScrollBar());

    // Positions 10 to 109, which leaves 0 to 6 free to be put above them later.
    const auto shown = positions (100, 10);
    log.setRows (songs, shown, Follow::End);
    EXPECT_EQ (log.scrollPosition(), 100 * 24 - 250);
    EXPECT_TRUE (log.showsScrollBar());
    log.setRows (songs, shown, Follow::Top);
    EXPECT_EQ (log.scrollPosition(), 0);
    log.setRows (songs, shown, Follow::End);

    // The top row (position 99) sits 14 px above the view's top; seven rows come in above it.
    const int before = log.scrollPosition();
    // The view starts at 2400 - 250 = 2150. Row 89 begins at 89 * 24 = 2136 and holds position 89
    // + 10 = 99.
    ASSERT_EQ (shown[(size_t) log.rowAt (before)], 99);
    auto grown = positions (7);
    grown.insert (grown.end(), shown.begin(), shown.end());
    log.setRows (songs, grown, Follow::Keep);
    // Row 89 has become row 96, so the view moves by 7 * 24 = 168 to 2318 and the 14 px offset is
    // kept.
    EXPECT_EQ (log.scrollPosition(), before + 7 * 24);
    EXPECT_EQ (grown[(size_t) log.rowAt (log.scrollPosition())], 99);

    // Without its anchor row the position stays.
    log.setRows (songs, positions (200, 500), Follow::Keep);
    // Positions 500 to 699 don't include 99. Their 200 rows are 4800 px high, so 2318 can still be
    // reached and isn't clamped.
    EXPECT_EQ (log.scrollPosition(), before + 7 * 24);
}

TEST (ImportLogList, WheelScrollsOnlyWhileTheScrollBarShows)
{
    ImportLogList log;
    log.setSize (300, 240);
    // Five rows take 120 of the 240 px, so there is no bar and the wheel has to do nothing.
    showAll (log, plainFiles (5), Follow::Top);
    juce::MouseWheelDetails down { 0.0f, -0.5f, false, false, false };
    log.mouseWheelMove (tonvik::test::mouseAt (log, { 10, 10 }), down);
    EXPECT_EQ (log.scrollPosition(), 0);

    showAll (log, plainFiles (100), Follow::Top);
    log.mouseWheelMove (tonvik::test::mouseAt (log, { 10, 10 }), down);
    EXPECT_EQ (log.scrollPosition(), 112);
    // At the rate of the step before, 112 px for half a unit, this would move 22400 px; the last
    // valid position is 2160.
    juce::MouseWheelDetails far { 0.0f, -100.0f, false, false, false };
    log.mouseWheelMove (tonvik::test::mouseAt (log, { 10, 10 }), far);
    EXPECT_EQ (log.scrollPosition(), 100 * 24 - 240) << "clamped at the end";
}

TEST (ImportLogList, FeedingTheSameRowsAgainLaysOutNoText)
{
    ImportLogList log;
    log.setSize (400, 300);
    std::vector<ImportFileView> files;
    // Every fourth row fails with a reason, so 50 of the 200 need a text layout; the others have a
    // fixed height. The 50 names all differ, so none can borrow another's measurement.
    for (int i = 0; i < 200; ++i)
        files.push_back (i % 4 == 0 ? file ("Bad " + juce::String (i) + ".flp", 3, longReason, juce::File ("/x/Bad.flp"))
                                    : file ("Good " + juce::String (i) + ".flp", 1));
    showAll (log, files, Follow::End);
    const int made = log.heightLayoutsMade();
    EXPECT_EQ (made, 50);
    // Each call copies the files into a new shared vector, so reuse has to go by what a row
    // contains and not by where the list is stored.
    for (int again = 0; again < 3; ++again)
        showAll (log, files, Follow::End);
    EXPECT_EQ (log.heightLayoutsMade(), made);

    // The counter goes on from its old value: 50 + 50 = 100.
    log.setSize (500, 300);
    EXPECT_EQ (log.heightLayoutsMade(), 2 * made) << "a new width measures again";
}

// "ab" with "c" and "a" with "bc" both join to "abc", so a key of plainly joined texts would mix
// up their heights. The file belongs to the key because its button narrows the text. The six rows
// are three different ones, each given twice.
TEST (ImportLogList, RowsMeasureApartUnlessNameReasonAndFileAllMatch)
{
    ImportLogList log;
    log.setSize (400, 300);
    const juce::File bad ("/x/Bad.flp");
    showAll (log,
             { file ("ab", 3, "c"), file ("a", 3, "bc"), file ("ab", 3, "c", bad), file ("ab", 3, "c"), file ("a", 3, "bc"),
               file ("ab", 3, "c", bad) },
             Follow::Top);
    EXPECT_EQ (log.heightLayoutsMade(), 3) << "the same texts split apart differently, or with a file, are other rows";
    EXPECT_EQ (log.rowBounds (3).getHeight(), log.rowBounds (0).getHeight());
}

TEST (ImportLogList, EmptyTextShowsWithoutRows)
{
    // This list never gets rows; it stays without the message until setEmptyText() supplies one.
    ImportLogList log;
    log.setSize (300, 100);
    EXPECT_FALSE (tonvik::test::paintedText (log).has ("No files"));
    log.setEmptyText ("No files in this view.");
    const auto text = tonvik::test::paintedText (log);
    EXPECT_EQ (text.colourOf ("No files in this view."), juce::Colour (0xFF8B9099));
}
