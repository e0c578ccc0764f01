/*
 * Puts a file into a folder so that it appears under its final name only when complete.
 * publishFile cleans the name, lets the given writer fill a uniquely named temporary file in the
 * same folder and then renames it; copyOf supplies a writer that copies an existing file.
 */
#include "Export/Bulk/BulkPublish.h"

#include "Export/Bulk/BulkExport.h"
#include "Export/Run/ExportFolderError.h"
#include "Export/Run/PartialFolder.h"
#include "Export/Run/PlainChild.h"

#include "Core/Bytes/SafeFileName.h"
#include "Library/Places/ExportFile.h"

namespace tonvik
{
juce::String publishFile (const juce::File& folder, const juce::String& fileName, const BulkFileWriter& write,
                          juce::File* published)
{
    const auto plainName = juce::String::fromUTF8 (safeFileName (fileName.toStdString(), "file").c_str());
    const auto temporary = folder.getChildFile (plainName + "." + juce::Uuid().toDashedString() + ".teil");
    // Checked before the folder is made, so a refused name leaves nothing on disk.
    if (! liesInside (folder, temporary))
        return "The file name leaves the target folder";
    if (const auto failure = tonvikExportRun::makeFolder (folder); failure != 0)
        return tonvikExportRun::folderError (folder, failure);

    if (auto error = write (temporary); error.isNotEmpty())
    {
        temporary.deleteFile();
        return error;
    }

    // Numbers go before the last dot: report.txt becomes report(2).txt. A name with no dot, or
    // with its only dot in front, is all base.
    const int dot = plainName.lastIndexOfChar ('.');
    const auto base = dot <= 0 ? plainName : plainName.substring (0, dot);
    const auto extension = dot <= 0 ? juce::String() : plainName.substring (dot);
    for (int attempt = 0; attempt < tonvikExportRun::freeNameAttempts; ++attempt)
    {
        const auto target = folder.getNonexistentChildFile (base, extension, true);
        if (! liesInside (folder, target))
            break;
        // moveFileTo replaces a file that is already there, so the name is tested again right
        // before the move.
        if (! target.exists() && temporary.moveFileTo (target))
        {
            if (published != nullptr)
                *published = target;
            return {};
        }
        // Taken meanwhile by another writer: look again. Not taken and still not moved: give up.
        if (! target.exists())
            break;
    }
    temporary.deleteFile();
    return "The file could not be renamed";
}

BulkFileWriter copyOf (const juce::File& source)
{
    return [source] (const juce::File& temporary) -> juce::String
    {
        const auto failure = copyToExportFile (source, temporary);
        // The message uses the source's file name, since the temporary one would tell the reader
        // nothing.
        if (failure == ExportFile::Failure::diskFull)
            return exportWriteError (temporary.getSiblingFile (source.getFileName()), temporary.getParentDirectory(), failure);
        return failure == ExportFile::Failure::none ? juce::String() : juce::String ("The file could not be copied");
    };
}
} // namespace tonvik
