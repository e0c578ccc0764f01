/*
 * Turns SVG fragments into drawables, keeps them by fragment and colour, and paints them scaled
 * into a rectangle. drawLineIcon asks the cache first and goes to parseIcon only for a new pair;
 * magnifierCursor builds its picture through the same call, so its two colours take cache entries
 * too. The cache has no lock and never drops an entry, so all callers must share one thread.
 */
#include "UI/Theme/LineIcon.h"

#include "UI/Theme/Palette.h"

#include <map>
#include <memory>
#include <utility>

namespace
{
using IconKey = std::pair<juce::String, juce::uint32>;

std::map<IconKey, std::unique_ptr<juce::Drawable>>& iconCache()
{
    static std::map<IconKey, std::unique_ptr<juce::Drawable>> cache;
    return cache;
}

std::unique_ptr<juce::Drawable> parseIcon (const juce::String& fragment, juce::Colour colour)
{
    // Alpha is not written: it is applied as opacity when drawing.
    const auto colourText = "#" + colour.toDisplayString (false).toUpperCase();
    // The group sets the defaults, which a fragment's own attributes override, as the magnifier
    // handle does with its stroke width of 2.2. The replacement is case-sensitive: "#FFFFFF" in a
    // fragment would stay white.
    const auto svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">"
                     "<g fill=\"none\" stroke=\"" + colourText + "\" stroke-width=\"1.8\""
                     " stroke-linecap=\"round\" stroke-linejoin=\"round\">"
                   + fragment.replace ("#ffffff", colourText, false) + "</g></svg>";
    auto xml = juce::parseXML (svg);
    if (xml == nullptr)
        return {};
    return juce::Drawable::createFromSVG (*xml);
}

constexpr const char* magnifierFragment =
    "<circle cx=\"10.5\" cy=\"10.5\" r=\"6\"/><path d=\"M14.9 14.9L18 18\" stroke-width=\"2.2\"/>";
} // namespace

void drawLineIcon (juce::Graphics& g, const juce::String& fragment, juce::Rectangle<float> area,
                   juce::Colour colour)
{
    auto& cache = iconCache();
    // The key includes alpha although the parsed drawing does not, so one icon at two opacities
    // takes two entries.
    IconKey key { fragment, colour.getARGB() };
    auto found = cache.find (key);
    if (found == cache.end())
        found = cache.emplace (key, parseIcon (fragment, colour)).first;

    if (found->second == nullptr)
        return;
    // Scaling comes before moving, so the position is not scaled: in an area 48 wide at x 10, grid
    // x 12 lands at 12 * 2 + 10 = 34. An area that is not square stretches the icon.
    const auto transform = juce::AffineTransform::scale (area.getWidth() / 24.0f, area.getHeight() / 24.0f)
                               .translated (area.getX(), area.getY());
    found->second->draw (g, colour.getFloatAlpha(), transform);
}

size_t lineIconCacheSize()
{
    return iconCache().size();
}

juce::MouseCursor magnifierCursor()
{
    static const juce::MouseCursor cursor = []
    {
        juce::Image image (juce::Image::ARGB, 48, 48, true);
        {
            // The inner block destroys the Graphics before the image is handed to the cursor.
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (2.0f));
            const juce::Rectangle<float> area (0.0f, 0.0f, 24.0f, 24.0f);
            // Four dark copies, each shifted by one grid unit (two image pixels), form the rim;
            // the light one must come last to lie on top.
            for (const auto shift : { juce::Point<float> (-1, 0), juce::Point<float> (1, 0),
                                      juce::Point<float> (0, -1), juce::Point<float> (0, 1) })
                drawLineIcon (g, magnifierFragment, area + shift, Palette::inset);
            drawLineIcon (g, magnifierFragment, area, Palette::text);
        }
        return juce::MouseCursor (juce::ScaledImage (image, 2.0), { 10, 10 });
    }();
    return cursor;
}
