#pragma once

#include <juce_graphics/juce_graphics.h>

/** The white gear on a transparent ground (128 x 127), decoded anew on every call. */
juce::Image gearImage();

/** The 64 x 64 application icon, decoded anew on every call. */
juce::Image appIconImage();
