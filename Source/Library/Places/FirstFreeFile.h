#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** A file this call made, open for writing. `descriptor` is -1 when none could be made; `file`
    then names the name that failed (the first one when every name was taken). */
struct NewFile
{
    juce::File file;
    int descriptor = -1;
};

/** Makes the first free file of a numbered series in `folder`: `nameFor (1)`, `nameFor (2)` ...
    up to `tries` names, each created exclusively with `mode`, so that an existing file or link
    is never written through and two writers at once never share a name. The caller closes
    the descriptor. */
NewFile createFirstFreeFile (const juce::File& folder, const std::function<juce::String (int number)>& nameFor, int tries, int mode);
