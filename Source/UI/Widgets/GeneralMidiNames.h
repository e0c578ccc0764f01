#pragma once

#include <juce_core/juce_core.h>

/** General MIDI Level 1 program and family names; shown untranslated. */
namespace tonvikGm
{
/** The 128 program names by program number 0 to 127. */
extern const char* const instrumentNames[128];

/** The sixteen families; family f holds programs 8 f to 8 f + 7. */
extern const char* const groupNames[16];

/** "001 - Acoustic Grand Piano" ... "128 - Gunshot"; empty outside 0 to 127. */
juce::String instrumentLabel (int program);
} // namespace tonvikGm
