#pragma once

#include <juce_core/juce_core.h>

namespace tonvik
{
/** Puts a PNG file on the desktop's clipboard (the X11 CLIPBOARD selection, offered as
    "image/png" with the file's bytes unchanged) and keeps serving it to other programs until
    another one takes the clipboard. True when the clipboard was taken; false when the file
    cannot be read or there is no display. The window handle is not needed here. Blocks at most
    a few seconds; message thread. */
bool copyPngFileToClipboard (const juce::File& file, void* windowHandle);
} // namespace tonvik
