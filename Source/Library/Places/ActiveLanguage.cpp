/*
 * Holds one language code for the whole process behind a spin lock; a reader gets its own copy,
 * taken while no writer can change it.
 */
#include "Library/Places/ActiveLanguage.h"

namespace TonvikLocalisation
{
namespace
{
juce::SpinLock codeLock;
juce::String current { "en" };
} // namespace

juce::String activeLanguage()
{
    const juce::SpinLock::ScopedLockType sl (codeLock);
    return current;
}

void setActiveLanguage (const juce::String& code)
{
    const juce::SpinLock::ScopedLockType sl (codeLock);
    current = code;
}
} // namespace TonvikLocalisation
