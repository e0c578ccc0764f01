/*
 * Paints one clip box in layers: title strip and picture ground first, then waveform, notes or the
 * missing text, then flash, playhead, hover controls and borders. The area functions split the box
 * by the same size constants that painting uses, so drawn parts and the areas handed to callers
 * agree. Titles go through one shared cache of rendered pictures that outlives a single paint. The
 * cache has no lock, so painting must stay on one thread.
 */
#include "UI/Arrangement/ClipBox.h"

#include "UI/Theme/InterfaceFont.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Pictures/ClipPicture.h"
#include "UI/Pictures/ClipRowPainter.h"

#include <cmath>
#include <cstring>
#include <unordered_map>

namespace ClipBox
{
namespace
{
constexpr int titleHeight = 14;
// Boxes lower than this have no room for a title strip above their picture.
constexpr int titledHeight = 22;
constexpr int lowPlayWidth = 20;
constexpr int gripWidth = 20;

const juce::Colour pictureGround { (juce::uint32) 0xFF161616 };

// A box 22 px high splits into a 14 px strip and 8 px of picture; at 21 px the strip is 0 and the
// picture gets all 21.
int titleStripHeight (juce::Rectangle<int> box)
{
    return box.getHeight() >= titledHeight ? titleHeight : 0;
}

bool contains (juce::Rectangle<int> area, const std::optional<juce::Point<int>>& mouse)
{
    return mouse.has_value() && area.contains (*mouse);
}

/** Titles drawn once into small pictures. A large arrangement shows hundreds of boxes, and
    laying out and drawing every title's glyphs anew would take most of a paint. A picture is
    never wider than its title, however wide the box. */
class TitlePictures
{
public:
    void draw (juce::Graphics& g, const juce::String& title, juce::Rectangle<int> area, juce::Colour ink)
    {
        const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const auto family = InterfaceFont::family();
        // The family is not part of either key, so a change of interface font must empty both
        // maps, or old glyphs and old widths would stay in use.
        if (family != pictureFamily)
        {
            pictures.clear();
            widths.clear();
            pictureFamily = family;
        }
        // A title that fits is drawn the same into any area at least as wide as itself.
        const int width = juce::jmin (area.getWidth(), naturalWidth (title) + 2);
        // Scale is kept in hundredths, so 1.25 becomes 125 and keys compare as integers instead of
        // floats.
        const Key key { title, width, area.getHeight(), ink.getARGB(), juce::roundToInt (scale * 100.0f) };
        auto found = pictures.find (key);
        if (found == pictures.end())
        {
            // A full cache is dropped as a whole, which bounds memory without tracking use. The
            // iterator from the lookup is invalid after that, and the insertion below replaces it.
            if (pictures.size() >= limit)
                pictures.clear();
            found = pictures.emplace (key, make (title, width, area.getHeight(), ink, scale)).first;
        }
        const auto& picture = found->second;
        // At other scales the picture has one pixel per physical pixel and is shrunk back when
        // drawn: at scale 2 a picture 40 units wide has 80 pixels and is drawn at 0.5.
        if (scale == 1.0f)
        {
            if (picture.image.isValid())
                g.drawImageAt (picture.image, area.getX() + picture.offset.x, area.getY() + picture.offset.y);
        }
        else
            g.drawImageTransformed (picture.image, juce::AffineTransform::scale (1.0f / scale).translated (area.getPosition().toFloat()));
    }

private:
    struct Key
    {
        juce::String title;
        int width, height;
        juce::uint32 ink;
        int scale;

        bool operator== (const Key& other) const
        {
            return width == other.width && height == other.height && ink == other.ink && scale == other.scale
                && title == other.title;
        }
    };

    struct KeyHash
    {
        size_t operator() (const Key& key) const noexcept
        {
            auto h = (size_t) key.title.hash();
            for (const auto part : { (size_t) key.width, (size_t) key.height, (size_t) key.ink, (size_t) key.scale })
                h = h * 1000003u ^ part;
            return h;
        }
    };

    /** At a scale of 1 only the part with ink is kept: blending the clear rest changes no pixel. */
    struct Picture
    {
        juce::Image image;
        juce::Point<int> offset;
    };

    // Measured once per string. The width lets boxes of different sizes share one picture: a title
    // 50 px wide gets a 52 px picture in areas of 200 and 300 px alike.
    int naturalWidth (const juce::String& title)
    {
        auto found = widths.find (title);
        if (found == widths.end())
        {
            if (widths.size() >= limit)
                widths.clear();
            found = widths.emplace (title, TextMeasure::width (title, font())).first;
        }
        return found->second;
    }

    static juce::Font font()
    {
        return TonvikLookAndFeel::font (9.0f, false);
    }

    static Picture make (const juce::String& title, int width, int height, juce::Colour ink, float scale)
    {
        // Rounded up so a fractional scale cuts nothing off: 41 units at 1.25 are 51.25, so 52
        // pixels. The minimum of 1 keeps the image valid for an empty size. It starts cleared, as
        // only the glyphs are drawn on it.
        juce::Image picture (juce::Image::ARGB, juce::jmax (1, (int) std::ceil ((float) width * scale)),
                             juce::jmax (1, (int) std::ceil ((float) height * scale)), true);
        {
            // The inner scope ends the graphics context before the pixels are read below.
            juce::Graphics g (picture);
            g.addTransform (juce::AffineTransform::scale (scale));
            g.setColour (ink);
            g.setFont (font());
            g.drawFittedText (title, { 0, 0, width, height }, juce::Justification::centredLeft, 1, 0.8f);
        }
        // The scaled branch of draw ignores the offset, so a scaled picture must stay untrimmed.
        if (scale != 1.0f)
            return { picture, {} };
        const auto inked = inkedBounds (picture);
        if (inked.isEmpty())
            return {};
        // Not cleared, because the loop overwrites each row in full. Rows are copied one by one
        // since the two images can have different line strides.
        juce::Image part (juce::Image::ARGB, inked.getWidth(), inked.getHeight(), false);
        const juce::Image::BitmapData from (picture, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData to (part, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < inked.getHeight(); ++y)
            std::memcpy (to.getLinePointer (y), from.getPixelPointer (inked.getX(), inked.getY() + y),
                         (size_t) inked.getWidth() * (size_t) from.pixelStride);
        return { part, inked.getPosition() };
    }

    static juce::Rectangle<int> inkedBounds (const juce::Image& picture)
    {
        const juce::Image::BitmapData bits (picture, juce::Image::BitmapData::readOnly);
        // The bounds start inside out, so a picture without ink leaves right at 0 and gives an
        // empty rectangle. Right and bottom are exclusive: ink in columns 3 to 10 gives left 3,
        // right 11 and width 8.
        int left = picture.getWidth(), right = 0, top = picture.getHeight(), bottom = 0;
        for (int y = 0; y < picture.getHeight(); ++y)
        {
            const auto* row = reinterpret_cast<const juce::PixelARGB*> (bits.getLinePointer (y));
            for (int x = 0; x < picture.getWidth(); ++x)
                if (row[x].getAlpha() != 0)
                {
                    left = juce::jmin (left, x);
                    right = juce::jmax (right, x + 1);
                    top = juce::jmin (top, y);
                    bottom = juce::jmax (bottom, y + 1);
                }
        }
        return right > left ? juce::Rectangle<int> (left, top, right - left, bottom - top) : juce::Rectangle<int>();
    }

    static constexpr size_t limit = 4096;
    std::unordered_map<Key, Picture, KeyHash> pictures;
    std::unordered_map<juce::String, int> widths;
    juce::String pictureFamily;
};

/** A frame of whole pixels, filled side by side rather than stroked. */
void frame (juce::Graphics& g, juce::Rectangle<int> r, int thickness)
{
    // Edges that would meet or overlap become one solid fill: a thickness of 2 needs more than 4
    // px each way.
    if (r.getWidth() <= 2 * thickness || r.getHeight() <= 2 * thickness)
    {
        g.fillRect (r);
        return;
    }
    g.fillRect (r.withHeight (thickness));
    g.fillRect (r.withTop (r.getBottom() - thickness));
    // The sides leave out the corners already filled, as a translucent colour painted twice there
    // would look denser.
    g.fillRect (r.getX(), r.getY() + thickness, thickness, r.getHeight() - 2 * thickness);
    g.fillRect (r.getRight() - thickness, r.getY() + thickness, thickness, r.getHeight() - 2 * thickness);
}

TitlePictures& titlePictures()
{
    static TitlePictures shared;
    return shared;
}
} // namespace

juce::Rectangle<int> titleArea (juce::Rectangle<int> box)
{
    if (box.getHeight() < titledHeight)
        return {};
    return box.withHeight (titleHeight);
}

juce::Rectangle<int> pictureArea (juce::Rectangle<int> box)
{
    const int t = juce::jmin (titleStripHeight (box), box.getHeight());
    return { box.getX(), box.getY() + t, box.getWidth(), box.getHeight() - t };
}

juce::Rectangle<int> playArea (juce::Rectangle<int> box, bool canPlay)
{
    if (! canPlay)
        return {};
    if (box.getHeight() >= titledHeight && box.getWidth() > 0)
        return box.getWidth() < titleHeight ? juce::Rectangle<int>() : box.withSize (titleHeight, titleHeight);
    return box.getWidth() < lowPlayWidth ? juce::Rectangle<int>() : box.withWidth (lowPlayWidth);
}

juce::Rectangle<int> dragArea (juce::Rectangle<int> box, bool canPlay, bool canDrag)
{
    const int w = box.getWidth(), h = box.getHeight();
    // In a low box the 20 px button and the 20 px grip share one row. At 45 px wide or less the
    // button wins; at 46 px both fit with 6 px between them.
    if (! canDrag || w < gripWidth || (w <= 45 && h < titledHeight && canPlay))
        return {};
    const int t = titleStripHeight (box);
    return { box.getRight() - gripWidth, box.getY() + t, gripWidth, h - t };
}

bool coversBox (juce::Rectangle<int> box, juce::Colour colour, bool selected)
{
    if (box.isEmpty())
        return false;
    // A low box starts with an opaque ground over all of it; a titled one with its strip and
    // the picture's ground side by side.
    return titleStripHeight (box) == 0 || (selected ? Palette::accent : colour).isOpaque();
}

void paint (juce::Graphics& g, juce::Rectangle<int> r, const State& state, const NotePictureView& notes,
            const WavePicture* picture, const std::vector<WaveSlice>* slices)
{
    const int x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
    const int t = titleStripHeight (r);
    const auto pictureBox = pictureArea (r);

    // A titled box is covered by its strip and its picture's ground below.
    if (t == 0)
    {
        g.setColour (Palette::inset);
        g.fillRect (r);
    }

    if (h >= titledHeight && w > 0)
    {
        const auto strip = state.selected ? Palette::accent : state.colour;
        g.setColour (strip);
        g.fillRect (x, y, w, titleHeight);
        // The title makes way for the hovered play button. A 40 px wide box keeps 26 px, enough
        // for a 20 px title area; at 39 px only 25 remain and the title is left out while hovered.
        const int start = state.hovered && w >= titleHeight && state.canPlay ? x + juce::jmin (w, titleHeight) : x;
        const int left = x + w - start;
        if (left >= 26)
        {
            titlePictures().draw (g, state.title, { start + 3, y, left - 6, titleHeight },
                                  strip.getBrightness() > 0.62f ? Palette::onAccent : Palette::text);
        }
    }

    g.setColour (pictureGround);
    g.fillRect (pictureBox);
    // Dark clip colours are lifted to a brightness of 0.5 so that the picture stands out from its
    // near-black ground; the border keeps the true colour.
    const auto tint = state.colour.getBrightness() < 0.5f ? state.colour.withBrightness (0.5f) : state.colour;
    // A missing file wins over any picture, and a waveform without points falls through to the
    // notes.
    if (state.missing)
    {
        g.setColour (Palette::warning);
        g.setFont (TonvikLookAndFeel::font (9.0f, false));
        g.drawFittedText (TRANS ("missing"), { x + 3, y + t, juce::jmax (0, w - 6), juce::jmax (0, h - t) },
                          juce::Justification::centred, 1, 0.8f);
    }
    else if (picture != nullptr && ! picture->points.empty())
        ClipPicture::paintLoudness (g, pictureBox, *picture, slices, tint);
    else
        ClipPicture::paintNotes (g, pictureBox, notes.notes, tint, nullptr, 0.0);

    const float f = juce::jlimit (0.0f, 1.0f, state.flash);
    if (f > 0.0f)
    {
        // At strength 0.5 the wash has an alpha of 0.175 and the frame 0.5. The frame sits 1 px
        // in, so the 1 px border drawn later does not cover it.
        g.setColour (Palette::accent.withAlpha (0.35f * f));
        g.fillRect (pictureBox);
        g.setColour (Palette::accentBright.withAlpha (f));
        frame (g, { x + 1, y + t + 1, juce::jmax (0, w - 2), juce::jmax (0, h - t - 2) }, 2);
    }

    if (state.playhead.has_value())
        ClipPicture::paintPlayhead (g, pictureBox, *state.playhead);

    if (state.hovered)
    {
        if (state.canPlay)
        {
            // Repeats the geometry of playArea, so the two must change together or the drawn
            // button no longer matches that area.
            const bool low = h < titledHeight || w <= 0;
            const auto button = low ? (w >= lowPlayWidth && h > 0 ? r.withWidth (lowPlayWidth) : juce::Rectangle<int>())
                                    : (w >= titleHeight ? r.withSize (titleHeight, titleHeight) : juce::Rectangle<int>());
            if (! button.isEmpty())
            {
                const bool hot = contains (button, state.mouse);
                g.setColour (hot ? Palette::accent : Palette::scrim);
                g.fillRect (button);
                ClipRowPainter::paintPlayGlyph (g, button, true, state.playing, low ? 4 : 3,
                                                hot ? Palette::onAccent : Palette::accent);
            }
        }
        const auto grip = dragArea (r, state.canPlay, state.canDrag);
        if (! grip.isEmpty() && pictureBox.getHeight() > 0)
        {
            const bool hot = contains (grip, state.mouse);
            g.setColour (hot ? Palette::accent : Palette::scrim);
            g.fillRect (grip);
            ClipRowPainter::paintDragGrip (g, grip, false, hot ? Palette::onAccent : Palette::accent, 1.0f);
        }
    }

    if (state.missing)
    {
        juce::Path outline;
        // Half a pixel in, so the 1 px stroke runs along pixel centres and stays inside the box.
        outline.addRectangle ((float) x + 0.5f, (float) y + 0.5f, (float) juce::jmax (0, w - 1), (float) juce::jmax (0, h - 1));
        juce::Path dashed;
        const float dashes[] = { 3.0f, 3.0f };
        juce::PathStrokeType (1.0f).createDashedStroke (dashed, outline, dashes, 2);
        g.setColour (Palette::outlineStrong);
        g.fillPath (dashed);
    }
    else
    {
        g.setColour (state.colour.withAlpha (0.55f));
        frame (g, r, 1);
    }

    // Comes last, so the accent covers the clip's own border and the outer edge of the hover
    // controls.
    if (state.selected)
    {
        g.setColour (Palette::accent);
        frame (g, r, 2);
    }
}
} // namespace ClipBox
