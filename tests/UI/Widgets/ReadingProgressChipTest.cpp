/*
 * Feeds a progress chip reads and update notes through its setters, then checks the text, ring
 * fraction, visibility and clicks that come out. No message loop is pumped here, so each expected
 * effect must be in place when the setter returns. A running read takes precedence over a note, in
 * the text as well as in the symbol shown on a narrow chip. Colour checks render the chip and
 * search the resulting image.
 */
#include "UI/Theme/Palette.h"
#include "UI/Widgets/ReadingProgressChip.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;
using Chip = ReadingProgressChip;

namespace
{
TEST (ReadingProgressChip, TextsForEveryState)
{
    // The counts go to whichever setter a row calls: 4 and 9 reach the Paused note, 3 and 10 the
    // read. A total of 0 means there is no count to show, so the text falls back to words alone.
    const struct { Chip::ReadingKind kind; bool reading; int done, total; Chip::UpdateNote note; const char* text; } cases[] = {
        { Chip::ReadingKind::LibraryUpdate, true, 3, 10, Chip::UpdateNote::None, "Updating 3 / 10" },
        { Chip::ReadingKind::Folders, true, 3, 10, Chip::UpdateNote::None, "3 / 10" },
        { Chip::ReadingKind::LibraryUpdate, true, 0, 0, Chip::UpdateNote::None, "Updating..." },
        { Chip::ReadingKind::Folders, true, 0, 0, Chip::UpdateNote::None, "Reading..." },
        { Chip::ReadingKind::Folders, false, 4, 9, Chip::UpdateNote::Paused, "Update paused 4 / 9" },
        { Chip::ReadingKind::Folders, false, 0, 0, Chip::UpdateNote::Finished, "Library updated" },
        { Chip::ReadingKind::Folders, false, 0, 0, Chip::UpdateNote::Failed, "Update failed" },
        { Chip::ReadingKind::Folders, false, 0, 0, Chip::UpdateNote::None, "" },
        // A running read speaks over a note.
        { Chip::ReadingKind::Folders, true, 1, 2, Chip::UpdateNote::Failed, "1 / 2" },
    };
    for (const auto& c : cases)
    {
        // A new chip for each row keeps a note or read of one case from leaking into the next.
        Chip chip;
        chip.setReadingKind (c.kind);
        if (c.note != Chip::UpdateNote::None)
            chip.setUpdateNote (c.note, c.done, c.total);
        if (c.reading)
            chip.setReadingProgress (c.done, c.total);
        EXPECT_EQ (chip.progressTextForTest(), c.text);
        EXPECT_EQ (chip.isVisible(), c.reading || c.note != Chip::UpdateNote::None) << c.text;
    }
}

TEST (ReadingProgressChip, RingFractionIsLimited)
{
    Chip chip;
    // 150 of 100 is held at 1 and -5 of 100 at 0, while 25 of 100 passes through as 0.25. A total
    // of 0 must give 0 rather than a division by zero.
    const struct { int done, total; float fraction; } cases[] = {
        { 150, 100, 1.0f }, { -5, 100, 0.0f }, { 25, 100, 0.25f }, { 5, 0, 0.0f } };
    for (const auto& c : cases)
    {
        chip.setReadingProgress (c.done, c.total);
        EXPECT_FLOAT_EQ (chip.ringFraction(), c.fraction) << c.done << "/" << c.total;
    }
}

TEST (ReadingProgressChip, VisibilityIsReportedOnlyOnChange)
{
    Chip chip;
    int changes = 0;
    chip.onVisibilityChanged = [&] { ++changes; };
    EXPECT_FALSE (chip.isVisible());
    chip.setReadingProgress (1, 10);
    chip.setReadingProgress (2, 10);
    chip.setReadingProgress (3, 10);
    EXPECT_EQ (changes, 1);
    chip.setReading (false);
    EXPECT_FALSE (chip.isVisible());
    EXPECT_EQ (changes, 2);

    // A finished note keeps the chip up after the read stops.
    chip.setUpdateNote (Chip::UpdateNote::Finished, 0, 0);
    chip.setReading (false);
    EXPECT_TRUE (chip.isVisible());
    EXPECT_EQ (chip.progressText(), "Library updated");
    // The three changes are shown by the read, hidden by its end and shown by the note; stopping a
    // read that is not running adds none.
    EXPECT_EQ (changes, 3);
}

TEST (ReadingProgressChip, FormsAndNarrowChips)
{
    Chip chip;
    chip.setSize (200, 28);
    chip.setReadingKind (Chip::ReadingKind::LibraryUpdate);
    chip.setReadingProgress (3, 10);
    chip.setForm (Chip::Form::NumbersOnly);
    EXPECT_EQ (chip.shownText(), "3 / 10");
    chip.setForm (Chip::Form::RingOnly);
    EXPECT_EQ (chip.shownText(), "");

    // Too narrow: a note turns into its symbol, a running read keeps its (cut) text.
    chip.setSize (30, 28);
    chip.setForm (Chip::Form::Full);
    // The read of 3 / 10 from above is still running, which is why 30 pixels do not bring up the
    // symbol yet.
    EXPECT_FALSE (chip.showsNoteSymbol());
    chip.setReading (false);
    chip.setUpdateNote (Chip::UpdateNote::Failed, 0, 0);
    EXPECT_TRUE (chip.showsNoteSymbol());
    const auto image = render (chip);
    EXPECT_TRUE (contains (image, Palette::danger, 2)) << "red exclamation mark";

    chip.setSize (200, 28);
    EXPECT_FALSE (chip.showsNoteSymbol());
    chip.setUpdateNote (Chip::UpdateNote::Finished, 0, 0);
    EXPECT_TRUE (contains (render (chip), Palette::success, 40)) << "green text";
}

TEST (ReadingProgressChip, ClicksOnlyWhileShowingSomething)
{
    Chip chip;
    chip.setSize (100, 28);
    int clicks = 0;
    chip.onClick = [&] { ++clicks; };
    chip.mouseUp (mouseAt (chip, { 10, 10 }));
    EXPECT_EQ (clicks, 0);
    // Even 0 of 0 counts as a running read, so the chip appears and takes the click it dropped
    // before.
    chip.setReadingProgress (0, 0);
    chip.mouseUp (mouseAt (chip, { 10, 10 }));
    EXPECT_EQ (clicks, 1);
}
} // namespace
