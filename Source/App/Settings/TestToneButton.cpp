/*
 * Plays the test tone through the ordinary clip player and recognises it by its clip identifier,
 * so no state is kept here and the button's text follows from the player.
 */
#include "App/Settings/TestToneButton.h"

#include "App/Playback/NoAudioDeviceSentence.h"
#include "Audio/Players/TestTone.h"

namespace TestTone
{
bool sounding (const ClipPlayer& player)
{
    return player.playingClipId() == clipId;
}

juce::String toggle (ClipPlayer& player)
{
    // Asked before stop(), since the answer decides whether this press only stops or also starts
    // the tone.
    const bool wasSounding = sounding (player);
    player.stop();
    if (wasSounding)
        return {};
    player.play (tonvikAudio::buildTestTone(), clipId, 0.0, false);
    // The output keeps the audio setup's own words for a device that did not open.
    const auto reason = player.unavailableReason();
    if (! sounding (player) && (reason == "No audio output device is available" || reason.startsWith ("No audio output: ")))
        return noAudioDeviceSentence();
    return {};
}

void showState (TonvikButton& button, const ClipPlayer& player)
{
    const bool on = sounding (player);
    button.setButtonText (on ? TRANS ("Stop") : TRANS ("Play"));
    button.setDescription (on ? TRANS ("Stop the test tone") : TRANS ("Play a test tone"));
}
} // namespace TestTone
