#pragma once

#include "Library/Database/TonvikDatabase.h"

/** The last write job of every scan. */
namespace FolderScanCleanup
{
/** Deletes the sound features and key fits of samples no stored project uses any more. The
    body of a write job (writer connection, the job's transaction); an error text, empty on
    success. */
juce::String deleteOrphaned (TonvikDatabase& database);
} // namespace FolderScanCleanup
