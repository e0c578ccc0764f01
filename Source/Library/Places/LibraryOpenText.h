#pragma once

#include "Library/Database/TonvikDatabase.h"

#include <juce_core/juce_core.h>

/** The one sentence a user is given when a library file cannot be used: it names the file and
    says what the user can do, in the user's language. The connection's own text, with the
    SQL and SQLite's words, is for the log. `bytesNeeded` is the room a safety copy needed,
    for noRoomForCopy. Empty for none. */
juce::String libraryOpenText (TonvikDatabase::OpenFailure failure, const juce::File& library, juce::int64 bytesNeeded = 0);
