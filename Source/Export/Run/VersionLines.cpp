/*
 * Joins JUCE's operating-system name with the bit width found at run time and an architecture
 * fixed at compile time, giving the lines that reports share.
 */
#include "Export/Run/VersionLines.h"

#include "Library/Database/TonvikVersion.h"

namespace tonvik
{
namespace
{
constexpr const char* buildArchitecture()
{
#if defined(__x86_64__) || defined(_M_X64)
    return "x64";
#elif defined(__aarch64__) || defined(_M_ARM64)
    return "arm64";
#elif defined(__i386__) || defined(_M_IX86)
    return "x86";
#else
    return "unknown";
#endif
}
} // namespace

juce::String tonvikVersionLine()
{
    return juce::String::fromUTF8 (TonvikVersion::full().c_str());
}

juce::String systemNameForReport (const juce::String& name)
{
    // The prefix is seven characters long, so substring (7) keeps whatever follows it, a space and
    // version included.
    if (name.startsWith ("Mac OSX"))
        return "macOS" + name.substring (7);
    return name;
}

juce::String systemLine()
{
    return systemNameForReport (juce::SystemStats::getOperatingSystemName())
         + (juce::SystemStats::isOperatingSystem64Bit() ? ", 64 bit" : ", 32 bit") + ", " + buildArchitecture();
}

juce::String shownSystemLine()
{
    // Only the word for the bits goes through TRANS; name and architecture come out as in
    // systemLine.
    return systemNameForReport (juce::SystemStats::getOperatingSystemName()) + ", "
         + (juce::SystemStats::isOperatingSystem64Bit() ? TRANS ("64 bit") : TRANS ("32 bit")) + ", " + buildArchitecture();
}
} // namespace tonvik
