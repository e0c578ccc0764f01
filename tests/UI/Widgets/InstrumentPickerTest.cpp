/*
 * Checks the General MIDI name tables, the instrument picker built on them and the gear button.
 * The picker is driven without opening a menu: a test passes an item ID to applyMenuResult, as if
 * the user had picked it, then reads the kind, program, texts and number of change calls.
 * buildMenu is walked separately to see which items it offers and ticks. The gear button is
 * painted straight into an image and judged by its colours.
 */
#include "UI/Theme/EmbeddedImages.h"
#include "UI/Theme/Palette.h"
#include "UI/Widgets/GearButton.h"
#include "UI/Widgets/GeneralMidiNames.h"
#include "UI/Widgets/InstrumentPicker.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;
using Kind = InstrumentPicker::Kind;

namespace
{
TEST (GeneralMidi, InstrumentLabels)
{
    // Programs count from 0 and labels from 1, so program 40 reads "041". Numbers outside 0 to 127
    // give an empty label.
    const struct { int program; const char* label; } cases[] = {
        { 0, "001 - Acoustic Grand Piano" }, { 9, "010 - Glockenspiel" }, { 40, "041 - Violin" },
        { 99, "100 - FX 4 (atmosphere)" },   { 127, "128 - Gunshot" },     { 128, "" }, { -1, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tonvikGm::instrumentLabel (c.program), c.label) << c.program;
    EXPECT_STREQ (tonvikGm::groupNames[0], "Piano");
    EXPECT_STREQ (tonvikGm::groupNames[15], "Sound FX");
    EXPECT_STREQ (tonvikGm::instrumentNames[87], "Lead 8 (bass + lead)");
}

TEST (InstrumentPicker, ChoicesThroughTheMenu)
{
    InstrumentPicker picker;
    int changes = 0;
    picker.onChange = [&] { ++changes; };
    EXPECT_EQ (picker.getButtonText(), "Auto");
    EXPECT_EQ (picker.getTooltip(),
               "Auto: Guessed from the clip or track name, otherwise drums on the drum channel and piano elsewhere");
    EXPECT_EQ (picker.getTitle(), "Instrument");

    // A program's item ID is 100 plus its number, so 140 picks program 40. ID 2 is Drums, and 0 is
    // what a menu returns when it closes without a choice.
    picker.applyMenuResult (140);
    EXPECT_EQ (picker.kind(), Kind::Program);
    EXPECT_EQ (picker.program(), 40);
    EXPECT_EQ (picker.getButtonText(), "041 - Violin");
    EXPECT_EQ (picker.getTooltip(), "041 - Violin");

    picker.applyMenuResult (2);
    EXPECT_EQ (picker.kind(), Kind::Drums);
    EXPECT_EQ (picker.program(), 40) << "the program is kept";
    EXPECT_EQ (changes, 2);

    // Reopened: Drums is ticked and no program is.
    int ticked = 0;
    bool drumsTicked = false;
    const auto reopened = picker.buildMenu();
    // Passing true makes the iterator enter the submenus too, where a program left ticked by
    // mistake would be found.
    for (juce::PopupMenu::MenuItemIterator it (reopened, true); it.next();)
        if (it.getItem().isTicked)
        {
            ++ticked;
            drumsTicked = it.getItem().itemID == 2;
        }
    EXPECT_EQ (ticked, 1);
    EXPECT_TRUE (drumsTicked);

    picker.applyMenuResult (2); // already chosen
    picker.applyMenuResult (0); // dismissed
    EXPECT_EQ (changes, 2);

    picker.apply (Kind::Program, 40); // from Drums back to the same program is a change
    EXPECT_EQ (changes, 3);
    // Kind and program both match the current choice here, so no change is reported; the call
    // before differed in kind alone and did count.
    picker.chooseForTest (Kind::Program, 40);
    EXPECT_EQ (changes, 3);
}

TEST (InstrumentPicker, MenuHoldsSixteenFamiliesOfEight)
{
    InstrumentPicker picker;
    const auto menu = picker.buildMenu();
    int subMenus = 0, programs = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (auto* sub = it.getItem().subMenu.get())
        {
            EXPECT_STREQ (it.getItem().text.toRawUTF8(), tonvikGm::groupNames[subMenus]);
            // The count runs on across families, so the IDs must go from 100 to 227 without a gap:
            // the sixth family, for example, starts at 140.
            for (juce::PopupMenu::MenuItemIterator inner (*sub); inner.next(); ++programs)
                EXPECT_EQ (inner.getItem().itemID, 100 + programs);
            ++subMenus;
        }
    EXPECT_EQ (subMenus, 16);
    EXPECT_EQ (programs, 128);
}

TEST (GearButton, TintsThePictureAndIsSquare)
{
    GearButton gear;
    EXPECT_EQ (GearButton::fixedWidth(), 32);
    EXPECT_EQ (gear.getTooltip(), "Settings");
    gear.setSize (32, 32);
    gear.setImage (gearImage());
    // The two flags are highlighted and pressed, so calling paintButton directly shows the hover
    // look without a mouse.
    const auto rest = renderWith (32, 32, [&] (juce::Graphics& g) { gear.paintButton (g, false, false); });
    const auto hover = renderWith (32, 32, [&] (juce::Graphics& g) { gear.paintButton (g, true, false); });
    EXPECT_TRUE (contains (rest, Palette::textMuted, 2));
    EXPECT_FALSE (contains (rest, juce::Colours::white, 2));
    EXPECT_TRUE (contains (hover, Palette::text, 2));
    EXPECT_EQ (rest.getPixelAt (2, 16).getAlpha(), 0) << "no face, 5 px inset";
}
} // namespace
