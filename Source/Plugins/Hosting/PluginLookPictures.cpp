/*
 * Loads a picture file and scales it down for display. Both public loaders hand the decoded image
 * to fitted, which lets invalid images through, so a file that can't be decoded ends as an invalid
 * image and not as an error.
 */
#include "Plugins/Hosting/PluginLookPictures.h"

#include <algorithm>
#include <cmath>

namespace tonvik
{
juce::Image fitted (const juce::Image& picture, int maxWidth, int maxHeight)
{
    if (! picture.isValid())
        return {};
    // The 1.0 keeps a small picture from being enlarged. A 400 x 200 picture in an 80 x 88 box
    // gives min (0.2, 0.44, 1.0) = 0.2, so 80 x 40.
    const auto factor = std::min ({ static_cast<double> (maxWidth) / picture.getWidth(), static_cast<double> (maxHeight) / picture.getHeight(), 1.0 });
    if (factor >= 1.0)
        return picture;
    // A very flat picture could round to nothing: 1000 x 2 at factor 0.08 has a height of 0.16,
    // which rounds to 0 and is raised to 1.
    const auto width = std::max (1, static_cast<int> (std::lround (picture.getWidth() * factor)));
    const auto height = std::max (1, static_cast<int> (std::lround (picture.getHeight() * factor)));
    return picture.rescaled (width, height, juce::Graphics::highResamplingQuality);
}

PluginLookPictures preparePluginLookPictures (const juce::File& file, juce::Rectangle<int> size, float scale)
{
    const auto picture = juce::ImageFileFormat::loadFrom (file);
    if (! picture.isValid())
        return {};
    const auto window = fitted (picture, static_cast<int> (std::lround (size.getWidth() * scale)),
                                static_cast<int> (std::lround (size.getHeight() * scale)));
    // The thumbnail is scaled from the window picture, so it is never larger than that one.
    return { window, fitted (window, lookThumbnailWidth, lookThumbnailHeight) };
}

juce::Image preparePluginLookThumbnail (const juce::File& file)
{
    return fitted (juce::ImageFileFormat::loadFrom (file), lookThumbnailWidth, lookThumbnailHeight);
}
} // namespace tonvik
