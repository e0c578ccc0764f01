#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tonvik
{
/** The box a sound list's picture tile shows its thumbnail in. */
inline constexpr int lookThumbnailWidth = 80;
inline constexpr int lookThumbnailHeight = 88;

/** The picture scaled down, at the highest resampling quality, to fit the box (each side
    rounded, at least 1); one that fits already is given back as it is, and an invalid one
    stays invalid. */
juce::Image fitted (const juce::Image& picture, int maxWidth, int maxHeight);

/** A picture for the picture window and its thumbnail; both invalid when the file is no image. */
struct PluginLookPictures
{
    juce::Image window, thumbnail;
};

/** The file's picture fitted to `size` times the display `scale`, and that fitted to the
    thumbnail box. Any thread. */
PluginLookPictures preparePluginLookPictures (const juce::File& file, juce::Rectangle<int> size, float scale);

/** The file's picture fitted to the thumbnail box; invalid when the file is no image. */
juce::Image preparePluginLookThumbnail (const juce::File& file);
} // namespace tonvik
