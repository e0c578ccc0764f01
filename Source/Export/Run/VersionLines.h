#pragma once

#include <juce_core/juce_core.h>

/** The version and operating-system lines every report of the program shares. Stateless;
    any thread. */
namespace tonvik
{
/** TonvikVersion::full() as a framework string. */
juce::String tonvikVersionLine();

/** `name` with a leading "Mac OSX" written "macOS"; any other name unchanged. */
juce::String systemNameForReport (const juce::String& name);

/** The operating system's name, ", 64 bit" or ", 32 bit", then the processor architecture
    the program was built for, for example "Linux, 64 bit, x64". */
juce::String systemLine();

/** That line as a report shows it to the user, its word for the bits in the user's language
    ("Linux, 64 Bit, x64" in German). Logs and mails keep systemLine. */
juce::String shownSystemLine();
} // namespace tonvik
