#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** How tall the framework takes a face to be, in ems: its ascender down to its descender. The
    framework scales every typeface so that this height is the font's height, so faces of
    different families drawn at one font height differ in size; a face with a height of 1.45
    ems (Noto Sans CJK) draws its letters at 69 % of one with 1.0 (IPAGothic). */
namespace FaceHeight
{
/** The height of the family's face nearest the weight, read once from its file; nothing when
    fontconfig knows no such face or its file gives no usable metrics. Any thread. */
std::optional<float> inEms (const juce::String& familyName, bool bold);

/** What a font height for `from` becomes for `to` so that both draw letters of one size: the
    ratio of their heights; 1 when either is not known. */
float scaleBetween (const juce::String& from, const juce::String& to, bool bold);
} // namespace FaceHeight
