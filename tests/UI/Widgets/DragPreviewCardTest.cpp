/*
 * Paints clip drag cards from small made-up data and checks pixels and cropped areas of the
 * resulting image. A builder fills the card data with notes, a wave, both or neither, and the
 * tests hand it to paintDragPreviewCard and look at what was drawn. The image has a scale of 2, so
 * coordinates here are image pixels: a width of 368 stands for 184 units. Expected colours come
 * mostly from the palette, while positions are written out, so a moved layout has to be followed
 * here by hand.
 */
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Widgets/DragPreviewCard.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
NotePictureView twoNotes()
{
    NotePictureView p;
    p.notes = { { 0.1, 0.2, 0.3, 0.2, 0.8f }, { 0.5, 0.6, 0.4, 0.2, std::nullopt } };
    p.pitchRows = 12;
    return p;
}

std::vector<WavePoint> steadyWave (size_t count)
{
    std::vector<WavePoint> points (count);
    for (auto& p : points)
        p = { -0.5f, 0.5f, 0.3f, 0.4f, 0.3f };
    return points;
}

// Halfway between the two colours, roughly 0xFF985717. It marks the wave picture as
// Palette::accent marks the notes, which lets a test tell which of the two was painted.
const juce::Colour barColour = juce::Colour (0xFF78440E).interpolatedWith (juce::Colour (0xFFB86A20), 0.5f);

// Notes and wave are set independently, so a card can be given both at once, which the precedence
// test needs. An empty detail leaves the area beside the badge blank.
DragPreviewData data (bool notes, bool wave, const char* detail = "4 bars, 120 BPM")
{
    DragPreviewData d;
    d.title = "Bassline.mid";
    d.badge = "MIDI";
    d.detail = detail;
    if (notes)
        d.notes = twoNotes();
    if (wave)
        d.wave = steadyWave (200);
    return d;
}

juce::Image picturePart (const juce::ScaledImage& card)
{
    return card.getImage().getClippedImage ({ 10, 12, 348, 82 });
}
} // namespace

TEST (DragPreviewCard, SizeFollowsThePicture)
{
    const struct { bool notes, wave; int height; } cases[] = { { true, false, 184 }, { false, true, 184 }, { true, true, 184 }, { false, false, 80 } };
    for (const auto& c : cases)
    {
        const auto card = paintDragPreviewCard (data (c.notes, c.wave));
        EXPECT_EQ (card.getImage().getWidth(), 368);
        EXPECT_EQ (card.getImage().getHeight(), c.height);
        EXPECT_EQ (card.getScale(), 2.0);
        EXPECT_TRUE (card.getImage().getPixelAt (0, 0).isTransparent()) << "rounded corners";
        // Mid-width and five pixels above the bottom edge is bare card: y = 179 with a picture, 75
        // without.
        EXPECT_TRUE (near (card.getImage().getPixelAt (184, c.height - 5), Palette::raised));
    }
}

TEST (DragPreviewCard, NotesWinOverTheWave)
{
    const auto notes = picturePart (paintDragPreviewCard (data (true, false)));
    const auto wave = picturePart (paintDragPreviewCard (data (false, true)));
    const auto both = picturePart (paintDragPreviewCard (data (true, true)));
    EXPECT_TRUE (contains (notes, Palette::accent));
    EXPECT_FALSE (contains (notes, barColour, 6));
    EXPECT_TRUE (contains (wave, barColour, 6));
    EXPECT_FALSE (contains (wave, Palette::accent));
    EXPECT_TRUE (contains (both, Palette::accent));
    EXPECT_FALSE (contains (both, barColour, 6));

    const auto card = paintDragPreviewCard (data (false, true)).getImage();
    EXPECT_EQ (card.getPixelAt (100, 103), Palette::outline) << "the rule under the picture";
}

TEST (DragPreviewCard, TextBlockBadgeAndDetail)
{
    const auto card = paintDragPreviewCard (data (false, false)).getImage();
    const int badge = TextMeasure::width ("MIDI", TonvikLookAndFeel::font (19.0f, true));
    EXPECT_TRUE (contains (card.getClippedImage ({ 17, 49, badge + 22, 22 }), Palette::accent, 10)) << "badge text";
    EXPECT_TRUE (near (card.getPixelAt (16, 60), Palette::accentDeep, 60)) << "pill outline";
    // This strip ends at x = 356 however wide the badge is, since (badge + 52) + (368 - badge -
    // 64) = 356.
    EXPECT_TRUE (contains (card.getClippedImage ({ badge + 52, 48, 368 - badge - 64, 24 }), Palette::textMuted, 12));

    const auto noDetail = paintDragPreviewCard (data (false, false, "")).getImage();
    for (int x = badge + 52; x < 350; ++x)
        for (int y = 48; y < 72; ++y)
            ASSERT_EQ (noDetail.getPixelAt (x, y), Palette::raised) << x << "," << y;
}

TEST (DragPreviewCard, ALongTitleStaysOnOneLine)
{
    auto d = data (false, false);
    d.title = juce::String::repeatedString ("Very long clip name ", 12);
    const auto card = paintDragPreviewCard (d).getImage();
    int rowsInTitle = 0, rowsOutside = 0;
    for (int y = 0; y < 80; ++y)
    {
        bool text = false;
        // A row counts once, as the scan stops at its first title-coloured pixel. Rows 10 to 37
        // are the title's; the badge and detail further down must not match its colour.
        for (int x = 16; x < 352 && ! text; ++x)
            if (const auto p = card.getPixelAt (x, y); p.getAlpha() > 60 && near (p.withAlpha (1.0f), Palette::text, 12))
                text = true;
        if (text)
            ++(y >= 10 && y < 38 ? rowsInTitle : rowsOutside);
    }
    EXPECT_GT (rowsInTitle, 8);
    EXPECT_EQ (rowsOutside, 0) << "one line only";
    // The line stops at the title area's right edge.
    EXPECT_TRUE (card.getPixelAt (355, 24) == Palette::raised);
}
