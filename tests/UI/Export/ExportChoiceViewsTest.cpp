/*
 * Checks the parts of the export page that explain and offer choices: the feature band, the
 * instrument card with its sort order, and the option card. Layout is compared with numbers built
 * from the line height, and wording is read back from what a component paints. That painted text
 * has no spaces, which is why the expected strings are written together. Mouse handlers are called
 * directly with made-up events.
 */
#include "UI/Export/ExportFeatureBand.h"
#include "UI/Theme/EmbeddedTranslations.h"
#include "UI/Export/ExportInstrumentCard.h"
#include "UI/Export/ExportOptionCard.h"

#include "../PaintedText.h"
#include "../UiTestSupport.h"

#include <gtest/gtest.h>

using Mode = ExportInstrumentSort::SortMode;

TEST (ExportFeatureBand, EmptyBandAndRowLabels)
{
    ExportFeatureBand band;
    band.setSize (900, 100);
    const auto L = ExportFeatureBand::lineHeight();
    // All three rows keep a line each even without items, with 2 pixels between them and 6 above
    // and below. The required height adds another 20.
    EXPECT_EQ (band.layoutFor (900).height, 6 + 3 * L + 2 * 2 + 6);
    EXPECT_EQ (band.requiredHeight (900), 6 + 3 * L + 2 * 2 + 6 + 20);
    const auto text = tonvik::test::paintedText (band).all();
    for (auto* label : { "COMPLETE", "PARTLY", "NOTINCLUDED" })
        EXPECT_TRUE (text.contains (label)) << label;
}

TEST (ExportFeatureBand, RowsCommasWrappingAndTooltips)
{
    ExportFeatureBand band;
    band.setSize (300, 200);
    // The number in front is the row. Items 0, 2 and 3 share row 0 although "Plugins" stands
    // between them, and "Plugins" is alone in row 2, which makes it the last of its row.
    band.setItems ({ { 0, "MIDI notes", "Every note" }, { 2, "Plugins", "" }, { 0, "Audio as WAV", "" },
                     { 0, "An item much too wide to share a line with anything else", "" } });
    EXPECT_FALSE (band.isLastOfRow (0));
    EXPECT_TRUE (band.isLastOfRow (1));
    const auto layout = band.layoutFor (300);
    EXPECT_GT (layout.rows[0].getHeight(), ExportFeatureBand::lineHeight());
    // The wide item does not fit behind the others, so it starts a new line at the same left edge
    // as the first item.
    EXPECT_EQ (layout.items[3].getX(), layout.items[0].getX());

    band.mouseMove (tonvik::test::mouseAt (band, layout.items[0].getCentre().toFloat()));
    EXPECT_EQ (band.getTooltip(), "Every note");
    // One pixel past the item's right edge is already outside, so the old tooltip must be cleared
    // and not linger.
    band.mouseMove (tonvik::test::mouseAt (band, { (float) layout.items[0].getRight() + 1.0f, (float) layout.items[0].getCentreY() }));
    EXPECT_EQ (band.getTooltip(), "");
}

TEST (ExportFeatureBand, ItemsStandApartByTheListMarkOfTheLanguage)
{
    const struct
    {
        const char* language;
        // The Japanese mark is one character of three UTF-8 bytes. Its literal is split before
        // "AudioasWAV" because the A would otherwise be read as another hex digit of the escape.
        const char* drawn;
    } cases[] = { { "en", "MIDInotes,AudioasWAV" }, { "de", "MIDInotes,AudioasWAV" }, { "ja", "MIDInotes\xe3\x80\x81" "AudioasWAV" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.language);
        // JUCE takes ownership of the new mappings and deletes the previous ones, so nothing is
        // freed here.
        juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (EmbeddedTranslations::text (c.language), false));
        ExportFeatureBand band;
        band.setSize (600, 200);
        band.setItems ({ { 0, "MIDI notes", "" }, { 0, "Audio as WAV", "" } });
        EXPECT_TRUE (tonvik::test::paintedText (band).all().contains (juce::String::fromUTF8 (c.drawn)));
    }
    // The mappings are global to the process; resetting them keeps the last language from leaking
    // into other tests.
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

TEST (ExportInstrumentCard, TitleStates)
{
    ExportInstrumentCard card;
    card.setSize (600, 56);
    EXPECT_EQ (card.titleText(), "3x Osc (default)");
    card.setDefaultIsOsc (false);
    EXPECT_EQ (card.titleText(), "No instrument (default)");
    // The file ending is cut from the shown name whatever its case, as ".VST3" here and ".vst3"
    // further down show.
    card.setChoice ("vst3:abc", "Pads.VST3", "Maker", false);
    EXPECT_EQ (card.titleText(), "Pads");
    // While the choice is checked, it is neither shown as found nor warned of.
    card.setChoice ("clap:org.pads", "Pads", "Maker", false, true);
    EXPECT_EQ (card.titleText(), "Checking whether Pads is installed");
    EXPECT_FALSE (card.titleIsWarning());
    // Leaving out the last argument ends the check, and the fourth now marks the instrument as
    // missing.
    card.setChoice ("vst3:abc", "Pads.vst3", "Maker", true);
    EXPECT_FALSE (card.isChecking());
    card.setPresetShown (true);
    EXPECT_EQ (card.titleText(), "Pads not found");
    EXPECT_TRUE (card.titleIsWarning());
    EXPECT_EQ (card.detailText(), "Preset: Default preset");
    card.setSource ("Song A");
    EXPECT_EQ (card.detailText(), "Preset: Song A");
    // The instrument is still marked as missing, yet reading takes over the title and silences the
    // warning. The second flag shows only once reading has ended.
    card.setReading (true, true);
    EXPECT_EQ (card.titleText(), "Reading settings");
    EXPECT_FALSE (card.titleIsWarning());
    card.setReading (false, true);
    EXPECT_TRUE (card.titleText().startsWith ("Settings not available"));

    card.setItems ({ ExportInstrumentItem {}, ExportInstrumentItem {} });
    // One count for two items does not match, so the whole list is ignored and even the first item
    // keeps its -1.
    card.setProjectCounts ({ 4 });
    EXPECT_EQ (card.getItems()[0].projectCount, -1);
    card.setProjectCounts ({ 4, 7 });
    EXPECT_EQ (card.getItems()[1].projectCount, 7);
}

TEST (ExportInstrumentSort, OrderTable)
{
    // Stock items lead in both modes and keep their given order, so "Stock B" stays before "Stock
    // A" in spite of its count of 9. Equal names are split by case, with "Alpha" before "alpha".
    // By use, 5 and 2 come first; -1 and 0 count the same, so items 2, 6 and 0 fall back to the
    // alphabet.
    auto item = [] (const char* name, const char* format, int count) {
        ExportInstrumentItem i;
        i.name = name;
        i.format = format;
        i.projectCount = count;
        return i;
    };
    const std::vector<ExportInstrumentItem> items { item ("zeta", "vst3", 0), item ("Stock B", "stock", -1),
                                                    item ("Alpha", "vst3", -1), item ("alpha", "vst3", 5),
                                                    item ("Stock A", "stock", 9), item ("beta", "clap", 2),
                                                    item ("Alpha", "au", 0) };
    struct Case
    {
        Mode mode;
        std::vector<int> order;
    };
    for (const auto& c : { Case { Mode::alphabetic, { 1, 4, 2, 6, 3, 5, 0 } }, Case { Mode::mostUsed, { 1, 4, 3, 5, 2, 6, 0 } } })
        EXPECT_EQ (ExportInstrumentSort::sortedIndices (items, c.mode), c.order) << (int) c.mode;
}

TEST (ExportOptionCard, ClicksAndLowCards)
{
    ExportOptionCard card;
    card.setSize (300, 62);
    // No callback is set yet, so this click must pass without effect.
    card.mouseUp (tonvik::test::mouseAt (card, { 10, 10 }));
    int clicks = 0;
    card.onClick = [&] { ++clicks; };
    // The release is inside the card, but the pointer was pressed 90 pixels away and dragged, so
    // it is not a click.
    card.mouseUp (tonvik::test::mouseAt (card, { 10, 10 }, { 100, 10 }, true));
    EXPECT_EQ (clicks, 0);
    card.mouseUp (tonvik::test::mouseAt (card, { 10, 10 }, { 10, 10 }));
    EXPECT_EQ (clicks, 1);

    card.setText ("One folder per project", "Shown only on tall cards");
    EXPECT_TRUE (tonvik::test::paintedText (card).all().contains ("Shownonly"));
    // The text is still set; at a height of 33 the card just leaves the second line out.
    card.setSize (300, 33);
    EXPECT_FALSE (tonvik::test::paintedText (card).all().contains ("Shownonly"));
}
