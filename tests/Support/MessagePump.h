#pragma once

#include <functional>

namespace tonvik::test
{
/** Runs the message loop until the condition holds or the time is up; true when it held. */
bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMs = 5000);

/** Runs the message loop for the given time. */
void pumpMessagesFor (int milliseconds);
} // namespace tonvik::test
