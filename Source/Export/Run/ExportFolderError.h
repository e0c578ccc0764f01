#pragma once

#include <juce_core/juce_core.h>

namespace tonvikExportRun
{
/** The folder an export makes first, inside the target folder the user chose. */
enum class ExportFolderKind
{
    /** "Tonvik Export.partial.<process>", where one export is written before it is published. */
    temporary,
    /** The dated folder of a batch. */
    batch
};

/** Why a folder could not be made, in the user's language, from the system's error number
    (errno): "the drive is read-only", "you are not allowed to write there", ... An unknown
    number is named as such. */
juce::String folderFailureReason (int error);

/** The error of an export whose first folder could not be made inside `target`: which folder,
    the target's full path and folderFailureReason, in the user's language. */
juce::String exportFolderError (ExportFolderKind kind, const juce::File& target, int error);

/** Makes the folder and the parents it lacks; 0 when it stands afterwards, else the system's
    error number (errno) of the first that could not be made. */
int makeFolder (const juce::File& folder);

/** The error of a folder that could not be made: its name, the folder it belongs in and
    folderFailureReason, in the user's language. */
juce::String folderError (const juce::File& folder, int error);

/** The error number of a target that cannot take a new folder because it is none: ENOTDIR for
    a file, ENOENT when nothing is there, 0 for a folder. */
int notAFolderError (const juce::File& target);
} // namespace tonvikExportRun
