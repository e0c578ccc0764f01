// The capture's pure rules on frames made in the test: sampling, difference, scale fit, usability
// and writing the picture.
#include "Look/LookFrame.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace tonvik
{
namespace
{
/** A pixel buffer in the framework's byte order (blue, green, red, alpha). */
struct Pixels
{
    int width, height, rowBytes;
    std::vector<std::uint8_t> bytes;

    // Members are initialised in the order of their declaration, so `rowBytes` has to stay
    // declared before `bytes`, whose size is computed from it. Pixels that are never set stay 0 in
    // all four channels.
    Pixels (int w, int h, int padding = 0) : width (w), height (h), rowBytes (w * 4 + padding), bytes ((std::size_t) rowBytes * (std::size_t) h) {}

    void set (int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
    {
        auto* p = bytes.data() + (std::size_t) y * (std::size_t) rowBytes + (std::size_t) x * 4;
        // Colours are passed as red, green, blue but stored as blue, green, red.
        p[0] = b;
        p[1] = g;
        p[2] = r;
        p[3] = a;
    }
    // Points into `bytes`, so the buffer must outlive the view.
    LookPixels view() const { return { bytes.data(), width, height, rowBytes }; }
};

LookFrame sampled (const Pixels& pixels)
{
    LookFrame frame;
    frame.width = pixels.width;
    frame.height = pixels.height;
    sampleLookFrame (frame, pixels.view());
    return frame;
}

LookFrame withSamples (std::vector<std::uint32_t> samples)
{
    LookFrame frame;
    frame.samples = std::move (samples);
    return frame;
}

/** A frame of the given size and number of distinct sampled colours. */
LookFrame frameOf (int width, int height, int colours)
{
    // No samples are filled in: fit and usability are decided by the size and the colour count.
    LookFrame frame;
    frame.width = width;
    frame.height = height;
    frame.colours = colours;
    return frame;
}

TEST (LookFrame, SamplesEveryFourthColumnOfEveryFourthRowAsRedInTheLowestByte)
{
    // A row takes 9 * 4 + 12 = 48 bytes, so row 4 starts at byte 192. Code that stepped by 36
    // would start at byte 144, which is row 3.
    Pixels pixels (9, 6, 12); // padded rows: the row length is honoured
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x)
            pixels.set (x, y, (std::uint8_t) x, (std::uint8_t) y, 200, 255);
    // Red and green are both 4 at this spot, so four different bytes replace the pixel: red 0x11
    // must come out lowest and alpha 0x44 highest, giving 0x44332211.
    pixels.set (4, 4, 0x11, 0x22, 0x33, 0x44);

    const auto frame = sampled (pixels);
    // Columns 0, 4, 8 of rows 0 and 4.
    const std::vector<std::uint32_t> expected { 0xFFC80000u, 0xFFC80004u, 0xFFC80008u,
                                                0xFFC80400u, 0x44332211u, 0xFFC80408u };
    EXPECT_EQ (frame.samples, expected);
    EXPECT_EQ (frame.colours, 6);
}

TEST (LookFrame, CountsDistinctValuesWithAlphaAndNoneWithoutPixels)
{
    Pixels pixels (8, 4);
    pixels.set (0, 0, 10, 10, 10, 255);
    pixels.set (4, 0, 10, 10, 10, 254); // only alpha differs: still another colour
    EXPECT_EQ (sampled (pixels).colours, 2);

    // Many values, repeated: each is counted once however the table's slots collide.
    Pixels large (512, 512);
    // There are 128 x 128 = 16384 samples. Columns 0 and 4 share red 0, 8 and 12 share red 1 and
    // so on, for 64 reds; rows 0, 4, 8 have greens 0, 2, 4, for 128 greens. The 8192 colours
    // therefore occur twice each.
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            large.set (x, y, (std::uint8_t) (x / 8), (std::uint8_t) (y / 2), 0, 255);
    EXPECT_EQ (sampled (large).colours, 64 * 128);

    for (const auto& [w, h] : { std::pair { 0, 4 }, std::pair { 8, 0 } })
    {
        Pixels empty (8, 4);
        auto view = empty.view();
        view.width = w;
        view.height = h;
        LookFrame frame;
        // Leftovers from an earlier use: sampling a view without pixels has to clear them, not
        // just add nothing.
        frame.samples = { 1, 2 };
        frame.colours = 2;
        sampleLookFrame (frame, view);
        EXPECT_TRUE (frame.samples.empty());
        EXPECT_EQ (frame.colours, 0);
    }
}

TEST (LookFrame, DifferenceCountsSamplesWhoseColourSumExceeds24)
{
    struct Case
    {
        const char* name;
        // Packed samples with red in the lowest byte. 0x18 is 24 and does not count as a change,
        // 0x19 is 25 and does. In the downwards case `b` is the larger by 12 + 12 + 1 = 25, so
        // channel differences must be taken without their sign.
        std::uint32_t a, b;
        double share;
    };
    // Two samples; the second never changes.
    const Case cases[] = {
        { "same", 0xFF102030u, 0xFF102030u, 0.0 },
        { "24 in red", 0xFF000018u, 0xFF000000u, 0.0 },
        { "25 in red", 0xFF000019u, 0xFF000000u, 0.5 },
        { "8 + 8 + 8", 0xFF080808u, 0xFF000000u, 0.0 },
        { "8 + 8 + 9", 0xFF090808u, 0xFF000000u, 0.5 },
        { "downwards", 0xFF000000u, 0xFF0C0C01u, 0.5 },
        { "alpha alone is ignored", 0x00102030u, 0xFF102030u, 0.0 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (lookFrameDifference (withSamples ({ c.a, 7 }), withSamples ({ c.b, 7 })), c.share) << c.name;

    // Frames that cannot be compared count as wholly different, so missing samples can never look
    // like a stable picture.
    EXPECT_DOUBLE_EQ (lookFrameDifference (withSamples ({}), withSamples ({})), 1.0) << "no samples";
    EXPECT_DOUBLE_EQ (lookFrameDifference (withSamples ({ 1, 2 }), withSamples ({ 1 })), 1.0) << "other lengths";
    EXPECT_DOUBLE_EQ (lookFrameDifference (withSamples ({ 1 }), withSamples ({})), 1.0) << "other lengths";
}

TEST (LookFrame, ScaleIsTheWidthQuotientRoundedHalfToEvenAndAtLeastOne)
{
    struct Case
    {
        int frameWidth, referenceWidth, scale;
    };
    // The widths 99 and 101 lie on either side of the tie at 100: 2.475 gives 2 and 2.525 gives 3,
    // while 2.5 goes to the even 2 and 3.5 to the even 4.
    const Case cases[] = {
        { 320, 320, 1 }, { 640, 320, 2 }, { 100, 40, 2 } /* 2.5 */, { 140, 40, 4 } /* 3.5 */,
        { 60, 40, 2 } /* 1.5 */, { 101, 40, 3 }, { 99, 40, 2 }, { 10, 320, 1 }, { 0, 320, 1 },
        { 20, 40, 1 } /* 0.5 rounds to 0, then at least 1 */,
    };
    for (const auto& c : cases)
        EXPECT_EQ (lookScale (c.frameWidth, c.referenceWidth), c.scale) << c.frameWidth << " / " << c.referenceWidth;
}

TEST (LookFrame, FitAllowsScaleTimesTheReferenceWithinScalePixels)
{
    struct Case
    {
        int width, height;
        LookSize reference;
        bool fits;
    };
    // The width alone sets the scale, which is also the tolerance for both sides. 642 / 320 rounds
    // to 2, so 640 x 480 give or take 2 is wanted: 642 x 478 fits, 640 x 483 is 3 too high.
    const Case cases[] = {
        { 320, 240, { 320, 240 }, true },  { 321, 239, { 320, 240 }, true },  { 322, 240, { 320, 240 }, false },
        { 320, 242, { 320, 240 }, false }, { 640, 480, { 320, 240 }, true },  { 642, 478, { 320, 240 }, true },
        { 640, 483, { 320, 240 }, false }, { 400, 300, { 320, 240 }, false }, { 320, 240, { 0, 240 }, false },
        { 0, 0, { 320, 240 }, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (fitsLookSize (frameOf (c.width, c.height, 100), c.reference), c.fits)
            << c.width << "x" << c.height << " against " << c.reference.width << "x" << c.reference.height;
}

TEST (LookFrame, UsableNeedsColoursAReferenceSizeAndOffScreenTheFit)
{
    struct Case
    {
        const char* name;
        LookFrame frame;
        LookSize reference;
        bool onScreen, usable;
    };
    // 65 colours is the least that passes. The two rows with the wrong size differ in `onScreen`
    // alone, and the rows failing for colours or reference are on screen, so the fit cannot be
    // what fails them.
    const Case cases[] = {
        { "fits off screen", frameOf (320, 240, 65), { 320, 240 }, false, true },
        { "64 colours", frameOf (320, 240, 64), { 320, 240 }, true, false },
        { "no reference width", frameOf (320, 240, 500), { 0, 240 }, true, false },
        { "no reference height", frameOf (320, 240, 500), { 320, 0 }, true, false },
        { "wrong size off screen", frameOf (400, 300, 500), { 320, 240 }, false, false },
        { "wrong size on screen", frameOf (400, 300, 500), { 320, 240 }, true, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (usable (c.frame, c.reference, c.onScreen), c.usable) << c.name;
}

TEST (LookFrame, PictureIsWrittenThroughItsSiblingAndTheSiblingNeverStays)
{
    const juce::File folder (test::freshFolder ("look-png").string());
    const auto output = folder.getChildFile ("out.png");
    output.replaceWithText ("an older picture");

    LookFrame frame;
    frame.image = juce::Image (juce::Image::ARGB, 30, 20, true);
    frame.image.setPixelAt (3, 4, juce::Colours::orange);
    ASSERT_TRUE (writeLookPicture (frame, output));
    EXPECT_FALSE (folder.getChildFile ("out.png.neu").exists());
    const auto back = juce::ImageFileFormat::loadFrom (output);
    ASSERT_TRUE (back.isValid());
    EXPECT_EQ (back.getWidth(), 30);
    EXPECT_EQ (back.getHeight(), 20);
    // PNG keeps pixels without loss, so the colour must match exactly.
    EXPECT_EQ (back.getPixelAt (3, 4).getARGB(), juce::Colours::orange.getARGB());

    // No image, or a folder that cannot be written: false, and nothing left behind.
    const auto before = output.getSize();
    EXPECT_FALSE (writeLookPicture (LookFrame {}, output));
    EXPECT_EQ (output.getSize(), before);
    EXPECT_FALSE (folder.getChildFile ("out.png.neu").exists());

    const auto blocked = folder.getChildFile ("taken.png");
    // A folder of that name that holds a file cannot be replaced by the picture.
    ASSERT_TRUE (blocked.getChildFile ("inside").create());
    // Here the sibling can be written but the last move fails, so this is the case that shows its
    // clean-up.
    EXPECT_FALSE (writeLookPicture (frame, blocked));
    EXPECT_FALSE (folder.getChildFile ("taken.png.neu").exists());
    EXPECT_FALSE (writeLookPicture (frame, folder.getChildFile ("missing/out.png")));
}
} // namespace
} // namespace tonvik
