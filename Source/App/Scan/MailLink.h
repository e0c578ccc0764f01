#pragma once

#include <juce_core/juce_core.h>

/** Hands a mailto link to the desktop's mail program. */
namespace MailLink
{
/** Starts `opener` (the desktop's "xdg-open" unless a test names another) with the link as
    its one argument, never through a shell, and returns at once; a thread of its own waits
    for the opener and logs "Import mail | could not open the mail program" when it could not
    start or ended with an error. */
void open (const juce::String& link, const juce::String& opener = "xdg-open");
} // namespace MailLink
