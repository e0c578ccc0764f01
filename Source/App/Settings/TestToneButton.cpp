#include "App/Settings/TestToneButton.h"

#include "Audio/Players/TestTone.h"

namespace TestTone
{
bool sounding (const ClipPlayer& player)
{
    return player.playingClipId() == clipId;
}

void toggle (ClipPlayer& player)
{
    const bool wasSounding = sounding (player);
    player.stop();
    if (! wasSounding)
        player.play (tonvikAudio::buildTestTone(), clipId, 0.0, false);
}

void showState (TonvikButton& button, const ClipPlayer& player)
{
    const bool on = sounding (player);
    button.setButtonText (on ? TRANS ("Stop") : TRANS ("Play"));
    button.setDescription (on ? TRANS ("Stop the test tone") : TRANS ("Play a test tone"));
}
} // namespace TestTone
