// What tonvik-export says about a library it cannot export from.
#pragma once

#include "Library/Database/TonvikDatabase.h"
#include "Library/Places/LibraryOpenText.h"

#include <juce_core/juce_core.h>

namespace
{
/** Why no export can be made from `database`, in the user's language, naming the file, in the
    words the scan tool and the window use; empty when it opens as a library of this version. */
juce::String libraryProblem (const juce::File& database)
{
    using Failure = TonvikDatabase::OpenFailure;
    TonvikDatabase reader;
    if (reader.open (database, TonvikDatabase::Role::Reader))
        return {};
    return libraryOpenText (reader.openFailure != Failure::none ? reader.openFailure : Failure::other, database);
}
} // namespace
