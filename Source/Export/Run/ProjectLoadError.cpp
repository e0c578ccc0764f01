/*
 * Chooses the message for a library or project that could not be read.
 */
#include "Export/Run/ProjectLoadError.h"

#include "Library/Places/LibraryOpenText.h"
#include "Library/Queries/Arrangement/ArrangementExportQuery.h"

namespace tonvikExportRun
{
juce::String projectLoadError (const juce::String& loadError, const juce::File& library)
{
    if (TonvikDatabase::isDamageError (loadError))
        return libraryOpenText (TonvikDatabase::OpenFailure::damaged, library);
    // Compared as whole text: a loader error with anything added gets the general message below.
    if (loadError == TonvikQueries::projectNotFound)
        return TRANS ("Project no longer in library");
    // The path goes in after translation, so the lookup text is the same for every library.
    return TRANS ("The project data could not be read from the library FILE: try again, and look in the log if it keeps failing.")
        .replace ("FILE", library.getFullPathName());
}

juce::String libraryReadError (const TonvikDatabase& reader, const juce::File& library)
{
    using Failure = TonvikDatabase::OpenFailure;
    // A reader that recorded no reason is reported as `other`.
    return libraryOpenText (reader.openFailure != Failure::none ? reader.openFailure : Failure::other, library);
}
} // namespace tonvikExportRun
