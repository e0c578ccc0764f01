/*
 * Checks the table that shows rows of label, text and note, or a single message in their place.
 * Heights are asked for by width before anything is drawn, and the painting tests size the table
 * with that same height, so measuring and drawing have to agree.
 */
#include "UI/PaintedText.h"
#include "UI/UiTestSupport.h"

#include "UI/MusicDna/MusicDnaSendTable.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
// The empty label is what sets a heading apart from a row; a row may lack a note as well.
MusicDnaSendRow heading (const juce::String& text)
{
    return { {}, text, {} };
}

MusicDnaSendRow row (const juce::String& label, const juce::String& text, const juce::String& note = {})
{
    return { label, text, note };
}

TEST (MusicDnaSendTable, HeightsOfMessagesHeadingsAndWrappedRows)
{
    MusicDnaSendTable table;
    EXPECT_EQ (table.heightForWidth (400), 16) << "no rows and no message";

    table.setMessage ("Preparing ...");
    EXPECT_EQ (table.heightForWidth (200), 40);
    EXPECT_EQ (table.heightForWidth (900), 40);

    table.setRows ({ heading ("Your sound"), row ("Tempo", "118 BPM", "Stable"), row ("Keys", "72 % minor") });
    EXPECT_TRUE (table.shownMessage().isEmpty()) << "rows clear the message";
    // 16 px for the table itself, 24 for the heading and 22 for each row of one line: 84 in all.
    EXPECT_EQ (table.heightForWidth (560), 16 + 24 + 22 + 22);

    const auto longText = juce::String ("word ").repeatedString ("word ", 40);
    const int lines = MusicDnaSendTable::linesFor (longText, 560 - 244);
    // Makes sure the text really wraps, or the height formula would only be tried on one line.
    // Three lines would give 16 * 3 + 6 = 54.
    ASSERT_GE (lines, 3);
    EXPECT_EQ (table.rowHeight (row ("Long", longText), 560), 16 * lines + 6);

    // Narrow tables measure at 40 px, from 285 on at the text column's width.
    EXPECT_EQ (table.rowHeight (row ("L", longText), 280), 16 * MusicDnaSendTable::linesFor (longText, 40) + 6);
    // The text column is the width less 244: 285 leaves 41 px, while 280 would leave 36 and is
    // raised to 40.
    EXPECT_EQ (table.rowHeight (row ("L", longText), 285), 16 * MusicDnaSendTable::linesFor (longText, 41) + 6);
    // Empty text still counts as one line, so its row keeps the full 22 px.
    EXPECT_EQ (MusicDnaSendTable::linesFor ({}, 100), 1);

    table.setMessage ("Your library changed. Please open this again.");
    EXPECT_TRUE (table.shownRows().empty()) << "a message removes the rows";
}

TEST (MusicDnaSendTable, PaintsHeadingsInUpperCaseAndEveryRowsText)
{
    MusicDnaSendTable table;
    table.setRows ({ heading ("Your sound"), row ("Tempo", "118 BPM, most songs", "Stable"), row ("Keys", "72 % minor") });
    table.setSize (560, table.heightForWidth (560));
    const auto painted = paintedText (table);
    EXPECT_TRUE (painted.has ("YOUR SOUND"));
    // Painted text can be looked up without its blanks, as here and with "118BPM".
    EXPECT_EQ (painted.colourOf ("YOURSOUND"), juce::Colour (0xFF6A7078));
    EXPECT_EQ (painted.colourOf ("Tempo"), juce::Colour (0xFF8B9099));
    EXPECT_EQ (painted.colourOf ("118BPM"), juce::Colour (0xFFE6E8EA));
    EXPECT_EQ (painted.colourOf ("Stable"), juce::Colour (0xFF6A7078));
    const auto* note = painted.find ("Stable");
    ASSERT_NE (note, nullptr);
    EXPECT_NEAR (note->bounds.getRight(), 552.0f, 3.0f) << "notes end 8 px before the right edge";

    table.setMessage ("Preparing ...");
    table.setSize (560, table.heightForWidth (560));
    const auto message = paintedText (table);
    EXPECT_TRUE (message.has ("Preparing ..."));
    EXPECT_FALSE (message.has ("Tempo"));
}
} // namespace
} // namespace tonvik::test
