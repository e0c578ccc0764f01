#pragma once

#include <string>

namespace tonvik
{
/** The longest thread name the system keeps, in bytes. It refuses a longer name outright, and
    the framework then leaves the thread unnamed in every thread list. */
constexpr int maxThreadNameBytes = 15;

/** `name` cut to at most `maxThreadNameBytes` bytes of UTF-8, never inside a character. */
std::string shortThreadName (std::string name);

/** Names the calling thread with `shortThreadName (name)`; a thread calls it first in its run. */
void nameThisThread (const std::string& name);
} // namespace tonvik
