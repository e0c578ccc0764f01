#pragma once

#include "Core/Music/NotePictureView.h"
#include "ViewModel/Pictures/WavePicture.h"
#include "ViewModel/Pictures/WaveSlice.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

/** The look and hit areas of one clip box, shared by the arrangement and the session grid: a
    title strip (boxes of 22 px and more), a note or loudness picture, the play button and drag
    grip shown on hover, and the selection, flash, missing-file and playhead marks. Stateless;
    message thread, inside a paint. */
namespace ClipBox
{
/** What the caller knows of one box when it paints it. */
struct State
{
    /** Title strip, picture tint and border. */
    juce::Colour colour;
    juce::String title;
    bool selected = false;
    /** Shows the play button and the drag grip. */
    bool hovered = false;
    bool canPlay = false;
    bool canDrag = false;
    /** The play glyph shows its stop form. */
    bool playing = false;
    /** The clip's audio file is missing. */
    bool missing = false;
    /** 0..1; values outside are clamped. */
    float flash = 0.0f;
    /** Fraction of the picture's width. */
    std::optional<double> playhead;
    /** Last mouse position in the caller's coordinates, for the hot play button and grip. */
    std::optional<juce::Point<int>> mouse;
};

/** The title strip: the box's top 14 px when it is at least 22 px high, else empty. */
juce::Rectangle<int> titleArea (juce::Rectangle<int> box);

/** The box below the title strip (the whole box without one). */
juce::Rectangle<int> pictureArea (juce::Rectangle<int> box);

/** The play button: 14 x 14 at the top left of a box with a title strip, the left 20 px over
    the full height of a low box; empty without `canPlay` or when the box is narrower. */
juce::Rectangle<int> playArea (juce::Rectangle<int> box, bool canPlay);

/** The drag grip: the right 20 px below the title strip; empty without `canDrag`, in a box
    under 20 px wide, or in a low box of 45 px or less that keeps only its play button. */
juce::Rectangle<int> dragArea (juce::Rectangle<int> box, bool canPlay, bool canDrag);

/** The box's own fills replace every pixel of it, whatever lay beneath: true unless its title
    strip's colour (the accent when selected) lets the ground show through. */
bool coversBox (juce::Rectangle<int> box, juce::Colour colour, bool selected);

/** Paints one box. `picture` is null without a waveform, `slices` null without slices. */
void paint (juce::Graphics&, juce::Rectangle<int> box, const State&, const NotePictureView& notes,
            const WavePicture* picture, const std::vector<WaveSlice>* slices);
} // namespace ClipBox
