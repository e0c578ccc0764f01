#pragma once

#include "Core/Music/NotePictureView.h"
#include "UI/Motion/BarMotion.h"
#include "ViewModel/Pictures/WavePoint.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

/** One clip tile: drag grip on the left, the clip's note picture or waveform, a round play
    button in the picture's lower right corner and an optional message instead of the picture.
    Stateless; message thread. */
namespace ClipPreview
{
/** What one tile shows; filled by its owner for every paint. Pointers may be null. */
struct State
{
    const NotePictureView* notes = nullptr;
    const std::vector<WavePoint>* wave = nullptr;
    /** When not empty, shown instead of any picture. */
    juce::String message;
    /** Draw `wave` as bars. */
    bool isAudio = false;
    bool hovered = false;
    bool playing = false;
    /** Play position as a fraction of the clip. */
    std::optional<double> playhead;
    const BarMotion* motion = nullptr;
    /** Clock in seconds. */
    double now = 0.0;
};

struct Layout
{
    juce::Rectangle<int> grip, picture, playButton;
};

enum class HitPart
{
    none = 0,
    grip = 1,
    playButton = 2,
    picture = 3
};

struct Hit
{
    HitPart part = HitPart::none;
    /** For the picture: the fraction of the whole file (or clip) under the point. */
    double position = 0.0;
};

/** The tile's rectangles inside a 1-px border: a grip up to 22 px wide, the picture at most
    `maxPictureHeight` high beside it, the 24-px play button 6 px in from its lower right. */
Layout layout (juce::Rectangle<int> area, int maxPictureHeight);

/** The share of the file an audio tile shows (what SoundFocus keeps); 1 for a MIDI tile. */
double shownOf (bool isAudio, const std::vector<WavePoint>* points);

/** What lies under the point, the grip before the play button before the picture.
    `shownFraction` (shownOf of the tile) makes a picture position a fraction of the file. */
Hit hit (juce::Rectangle<int> area, int maxPictureHeight, juce::Point<int> point, bool showsPlayButton,
         double shownFraction);

void paint (juce::Graphics&, juce::Rectangle<int> area, int maxPictureHeight, const State& state);
} // namespace ClipPreview
