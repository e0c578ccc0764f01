#pragma once

#include <juce_core/juce_core.h>

/** What every play button says when no audio output device opened, with where to choose one. */
juce::String noAudioDeviceSentence();
