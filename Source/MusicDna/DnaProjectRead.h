#pragma once

#include "Library/TonvikDatabase.h"

#include <functional>

/** Runs `work` inside one read transaction, so that every statement of a Music DNA read sees
    one state of the library whatever the writer commits meanwhile. When BEGIN fails, the
    connection's error text and `work` does not run. Otherwise `work`'s text; COMMIT is tried
    twice, and only when both fail after a successful `work` is the result the connection's
    error text. */
juce::String readInOneState (TonvikDatabase& database, const std::function<juce::String()>& work);
