#pragma once

#include <juce_core/juce_core.h>

/** Web addresses shown as links. */
namespace WebAddress
{
/** The address without its "scheme://" part, as a link shows it. */
juce::String withoutScheme (const juce::String& address);

/** True for an "http://" or "https://" address with a host. */
bool isWebAddress (const juce::String& address);

/** Opens a web address with the desktop's default browser ("xdg-open"), the address passed as
    an argument and never through a shell; the browser lives on by itself. False when the
    address is no web address or the opener could not be started. */
bool open (const juce::String& address);
} // namespace WebAddress
