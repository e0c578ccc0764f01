#pragma once

#include "Library/Places/ActiveLanguage.h"

#include <juce_core/juce_core.h>

namespace tonvik
{
/** A moment as the reports write it, with seconds, in the form the language's readers use:
    English keeps "11 Dec 2026 3:04:05pm", the other languages write the date in their own
    order with a 24-hour clock ("11.12.2026 15:04:05", "2026/12/11 15:04:05"). A code without
    a form of its own gets the English one. Pure; any thread. */
juce::String reportDateTime (juce::Time time, const juce::String& language = TonvikLocalisation::activeLanguage());
} // namespace tonvik
