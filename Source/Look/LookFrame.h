#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

namespace tonvik
{
/** One capture of the editor window. A pixel value is red, green, blue and alpha (8 bits
    each) read as one little-endian 32-bit number: red in the lowest byte. */
struct LookFrame
{
    /** The window picture; null when the capture failed. */
    juce::Image image;
    /** Every 4th pixel of every 4th row, row by row. */
    std::vector<std::uint32_t> samples;
    /** Distinct values among the samples, alpha included. */
    std::int32_t colours = 0;
    /** Of the image; 0 without one. */
    std::int32_t width = 0;
    std::int32_t height = 0;
};

/** A full pixel buffer to sample: rows of `rowBytes` bytes, each pixel as the bytes blue,
    green, red, alpha (the order of the framework's ARGB images and of the X server's 32-bit
    pixels). */
struct LookPixels
{
    const std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int rowBytes = 0;
};

/** A reference size in logical points (the editor component's size). */
struct LookSize
{
    int width = 0;
    int height = 0;
};

/** Only every lookSampleStep-th column of every lookSampleStep-th row is looked at. */
inline constexpr int lookSampleStep = 4;
/** A frame with this many distinct sampled values or fewer is blank (or one flat colour). */
inline constexpr int lookBlankColours = 64;
/** A sample whose red, green and blue differences add up to this or less has not changed. */
inline constexpr int lookUnchangedSum = 24;

/** Fills `samples` and `colours` of the frame from its pixels; 0 colours without rows or
    columns. */
void sampleLookFrame (LookFrame& frame, const LookPixels& pixels);

/** The share (0 to 1) of samples that changed from `b` to `a`; 1 when `a` has no samples or the
    sample counts differ. Alpha is ignored. */
double lookFrameDifference (const LookFrame& a, const LookFrame& b);

/** More than lookBlankColours distinct sampled values. */
bool hasLookColours (const LookFrame& frame) noexcept;

/** The whole scale of a frame `frameWidth` wide against a reference `referenceWidth` points
    wide: the quotient rounded to the nearest whole number, halves to even, at least 1. */
int lookScale (int frameWidth, int referenceWidth) noexcept;

/** The frame is the reference size at its scale s, to within s pixels each way. False for a
    reference width of 0 or less. */
bool fitsLookSize (const LookFrame& frame, LookSize reference) noexcept;

/** Whether the frame may be written: enough colours and a positive reference size; off screen
    it must also fit the reference size. */
bool usable (const LookFrame& frame, LookSize reference, bool onScreen) noexcept;

/** Writes the frame's image as PNG, not atomically. False without an image, when the encoder
    gives no data or the file cannot be written. */
bool writeLookPng (const LookFrame& frame, const juce::File& file);

/** Writes the picture as `output` + ".neu" and moves it over `output`; the temporary file is
    deleted when either step fails. */
bool writeLookPicture (const LookFrame& frame, const juce::File& output);
} // namespace tonvik
