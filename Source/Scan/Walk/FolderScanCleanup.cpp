/*
 * Removes leftover sound features first and then key fits; the first error text ends the job.
 */
#include "Scan/Walk/FolderScanCleanup.h"

#include "Library/Samples/SampleFeatureIndex.h"

namespace FolderScanCleanup
{
juce::String deleteOrphaned (TonvikDatabase& database)
{
    if (auto error = SoundFeatureIndex::deleteOrphaned (database); error.isNotEmpty())
        return error;
    return KeyFitsIndex::deleteOrphaned (database);
}
} // namespace FolderScanCleanup
