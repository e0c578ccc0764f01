/*
 * Looks the sentence up in the current translation at each call.
 */
#include "App/Playback/NoAudioDeviceSentence.h"

juce::String noAudioDeviceSentence()
{
    return TRANS ("No audio output device is available. Choose one in Settings, Audio.");
}
