#pragma once

#include <juce_core/juce_core.h>

namespace tonvik
{
/** The "--clap-describe" child: writes one line per plugin of the CLAP file that has an id and a
    name, in factory order: id, TAB, name, TAB, vendor or "-", TAB, "1" for an instrument else
    "0", CR LF. TAB, CR and LF inside the first three fields become blanks. The file is replaced
    as a whole. Returns the exit code: 0, or 1 when the file does not load, lists no plugin, or
    cannot be written. */
int writeClapDescriptions (const juce::File& clapFile, const juce::File& descriptionFile);
} // namespace tonvik
