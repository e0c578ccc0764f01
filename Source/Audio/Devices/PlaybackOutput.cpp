/*
 * Picks an output kind; for the midi target, audio availability plays no part.
 */
#include "Audio/Devices/PlaybackOutput.h"

OutputKind chooseOutputKind (tonvikMidi::Target target, bool audioAvailable)
{
    if (target == tonvikMidi::Target::midi)
        return OutputKind::midiDevice;
    return audioAvailable ? OutputKind::soundGenerator : OutputKind::none;
}
