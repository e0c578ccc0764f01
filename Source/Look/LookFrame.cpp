/*
 * Reduces a captured window to a coarse grid of samples, judges from them whether it shows a real
 * picture, and writes it as PNG. Blankness is judged by the number of distinct samples, change by
 * comparing two grids, and size by a whole-number scale against the reference. sampleLookFrame
 * must run before the colour and difference checks, which read only what it stored.
 */
#include "Look/LookFrame.h"

#include <algorithm>
#include <cstdlib>

namespace tonvik
{
namespace
{
int channel (std::uint32_t value, int shift)
{
    return (int) ((value >> shift) & 0xFFu);
}

/** Distinct values through an open-addressing table at most half full: a node-based set costs
    an allocation per value, which for a large editor took most of a round's wait. */
std::int32_t distinctCount (const std::vector<std::uint32_t>& values)
{
    // A power of two, so that the mask below works as a modulo: 1000 values give 2048 slots.
    std::size_t size = 16;
    while (size < values.size() * 2)
        size *= 2;
    // Wider than a sample, so no value can equal the marker, not even 0xFFFFFFFF.
    constexpr std::uint64_t empty = ~std::uint64_t { 0 };
    std::vector<std::uint64_t> table (size, empty);
    const auto mask = size - 1;
    std::int32_t count = 0;
    for (const auto value : values)
    {
        // The upper half of the 64-bit product spreads similar colours over the table. Probing
        // ends because at least half of the slots stay free.
        auto slot = (std::size_t) ((value * 0x9E3779B97F4A7C15ull) >> 32) & mask;
        while (table[slot] != empty && table[slot] != value)
            slot = (slot + 1) & mask;
        if (table[slot] == empty)
        {
            table[slot] = value;
            ++count;
        }
    }
    return count;
}
} // namespace

void sampleLookFrame (LookFrame& frame, const LookPixels& pixels)
{
    frame.samples.clear();
    frame.colours = 0;
    if (pixels.data == nullptr || pixels.width <= 0 || pixels.height <= 0)
        return;

    // Rounded up, as the first column always counts: a width of 10 gives 3 columns, at 0, 4 and 8.
    const auto columns = (pixels.width + lookSampleStep - 1) / lookSampleStep;
    const auto rows = (pixels.height + lookSampleStep - 1) / lookSampleStep;
    frame.samples.reserve ((std::size_t) columns * (std::size_t) rows);
    for (int y = 0; y < pixels.height; y += lookSampleStep)
    {
        const auto* row = pixels.data + (std::size_t) y * (std::size_t) pixels.rowBytes;
        for (int x = 0; x < pixels.width; x += lookSampleStep)
        {
            const auto* p = row + (std::size_t) x * 4;
            // The bytes 10, 20, 30, 255 (blue, green, red, alpha) become 0xFF0A141E.
            frame.samples.push_back ((std::uint32_t) p[2] | ((std::uint32_t) p[1] << 8) | ((std::uint32_t) p[0] << 16)
                                     | ((std::uint32_t) p[3] << 24));
        }
    }
    frame.colours = distinctCount (frame.samples);
}

double lookFrameDifference (const LookFrame& a, const LookFrame& b)
{
    if (a.samples.empty() || a.samples.size() != b.samples.size())
        return 1.0;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < a.samples.size(); ++i)
    {
        const auto x = a.samples[i];
        const auto y = b.samples[i];
        const auto sum = std::abs (channel (x, 0) - channel (y, 0)) + std::abs (channel (x, 8) - channel (y, 8))
                         + std::abs (channel (x, 16) - channel (y, 16));
        // Differences of 8 in each channel add up to 24 and count as unchanged; 25 is a change.
        if (sum > lookUnchangedSum)
            ++changed;
    }
    return (double) changed / (double) a.samples.size();
}

bool hasLookColours (const LookFrame& frame) noexcept
{
    return frame.colours > lookBlankColours;
}

int lookScale (int frameWidth, int referenceWidth) noexcept
{
    if (referenceWidth <= 0)
        return 1;
    auto quotient = frameWidth / referenceWidth;
    const auto twiceRest = 2 * (long long) (frameWidth % referenceWidth);
    // Against a reference of 500, a width of 750 is 1.5 and goes up to 2, while 1250 is 2.5 and
    // stays at 2.
    if (twiceRest > referenceWidth || (twiceRest == referenceWidth && quotient % 2 == 1))
        ++quotient;
    return std::max (1, quotient);
}

bool fitsLookSize (const LookFrame& frame, LookSize reference) noexcept
{
    if (reference.width <= 0)
        return false;
    // The scale comes from the width alone and also applies to the height. For 400 x 300, a frame
    // of 801 x 599 has scale 2 and fits, but 803 x 600 is 3 pixels off and does not.
    const long long s = lookScale (frame.width, reference.width);
    return std::llabs ((long long) frame.width - s * reference.width) <= s
           && std::llabs ((long long) frame.height - s * reference.height) <= s;
}

bool usable (const LookFrame& frame, LookSize reference, bool onScreen) noexcept
{
    if (! hasLookColours (frame) || reference.width <= 0 || reference.height <= 0)
        return false;
    return onScreen || fitsLookSize (frame, reference);
}

bool writeLookPng (const LookFrame& frame, const juce::File& file)
{
    if (! frame.image.isValid())
        return false;
    // Encoded in memory first, so a failed encoding never touches the file.
    juce::MemoryOutputStream encoded;
    juce::PNGImageFormat png;
    if (! png.writeImageToStream (frame.image, encoded) || encoded.getDataSize() == 0)
        return false;
    // The stream opens an existing file at its end, so it must be rewound and truncated to replace
    // the old content.
    juce::FileOutputStream out (file);
    if (! out.openedOk() || ! out.setPosition (0) || out.truncate().failed())
        return false;
    // Writes are buffered, so an error may show only after the flush.
    return out.write (encoded.getData(), encoded.getDataSize()) && (out.flush(), out.getStatus().wasOk());
}

bool writeLookPicture (const LookFrame& frame, const juce::File& output)
{
    // Any failure while writing hits only this sibling and leaves an existing output as it was.
    const auto temporary = output.getSiblingFile (output.getFileName() + ".neu");
    if (writeLookPng (frame, temporary) && temporary.moveFileTo (output))
        return true;
    temporary.deleteFile();
    return false;
}
} // namespace tonvik
