#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** Documents that ship with the program (the manual, the change log), opened with the
    desktop's default program for them, or their web address when the file is missing.

    Installed, they lie in "share/tonvik" beside the folder of the executable (for
    /usr/bin/Tonvik: /usr/share/tonvik).
*/
namespace ShippedDocument
{
inline constexpr const char* manualName = "Tonvik_Manual.pdf";
inline constexpr const char* changelogName = "changelog.txt";

/** Starts a program from its argument list; true when it started. */
using Launcher = std::function<bool (const juce::StringArray&)>;

/** Where the shipped document of that name lies (it need not exist). */
juce::File find (const juce::String& name);

/** Opens the shipped file with "xdg-open"; when it is missing or cannot be opened, opens
    the web address the same way (none when empty). The path is an argument, never a
    shell's input. False when neither opened. */
bool open (const juce::String& name, const juce::String& webAddress);

/** The same with the given way of starting programs. */
bool open (const juce::String& name, const juce::String& webAddress, const Launcher& launch);
} // namespace ShippedDocument
