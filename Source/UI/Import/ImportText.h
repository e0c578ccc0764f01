#pragma once

#include <juce_core/juce_core.h>

/** Texts of the add-projects dialog that are not plain ASCII literals. */
namespace ImportText
{
/** A middle dot between two spaces, the separator of the dialog's summary lines. */
juce::String separator();

/** The translation of a key that holds characters beyond ASCII, given as UTF-8. */
juce::String translatedUtf8 (const char* key);
} // namespace ImportText
