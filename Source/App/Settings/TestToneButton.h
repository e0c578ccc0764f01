#pragma once

#include "Audio/Players/ClipPlayer.h"
#include "UI/Widgets/TonvikButton.h"

/** The test tone of the Audio and MIDI pages: a short chord that goes the way a clip goes,
    under a clip identifier of its own. */
namespace TestTone
{
/** The clip identifier the tone plays under. */
inline constexpr juce::int64 clipId = -1;

bool sounding (const ClipPlayer&);
/** Stops whatever plays; starts the tone unless it was the tone that played. Gives what every
    play button says when the tone could not start for want of an audio device, else empty. */
juce::String toggle (ClipPlayer&);
/** "Stop" while the tone sounds, else "Play". */
void showState (TonvikButton&, const ClipPlayer&);
} // namespace TestTone
