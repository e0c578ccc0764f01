#pragma once

#include <cstdlib>
#include <string>

namespace tonvik::test
{
/** The small General MIDI font the tests play; the choice is read once per process, so call
    this before the first sound generator is made. */
inline void useTestSoundFont (const char* path = "/usr/share/sounds/sf2/TimGM6mb.sf2")
{
    setenv ("TONVIK_GM_SOUNDFONT", path, 1);
}
} // namespace tonvik::test
