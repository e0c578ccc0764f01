/*
 * Creates export folders and turns errno values into translated sentences. makeFolder and
 * notAFolderError return 0 or an error number; exportFolderError and folderError take such a
 * number and get its wording from folderFailureReason.
 */
#include "Export/Run/ExportFolderError.h"

#include "ViewModel/PlaceholderText.h"

#include <cerrno>

#include <sys/stat.h>

namespace tonvikExportRun
{
// Numbers with the same meaning for the user share a text; one without a case is shown as it is,
// so 5 ends in "(error 5)".
juce::String folderFailureReason (int error)
{
    switch (error)
    {
        case EROFS: return TRANS ("the drive is read-only");
        case EACCES:
        case EPERM: return TRANS ("you are not allowed to write there");
        case ENOSPC:
        case EDQUOT: return TRANS ("the disk is full");
        case ENOENT: return TRANS ("the folder does not exist");
        case ENOTDIR:
        case EEXIST: return TRANS ("a file stands where the folder belongs");
        case ENAMETOOLONG: return TRANS ("the name is too long");
        default: return TRANS ("the system refused it (error NUMBER)").replace ("NUMBER", juce::String (error));
    }
}

juce::String exportFolderError (ExportFolderKind kind, const juce::File& target, int error)
{
    const auto text = kind == ExportFolderKind::temporary ? TRANS ("The temporary folder could not be created in FOLDER: REASON")
                                                          : TRANS ("The export folder could not be created in FOLDER: REASON");
    return withPlaceholders (text, { { "FOLDER", target.getFullPathName() }, { "REASON", folderFailureReason (error) } });
}

// Works from the top down by recursion: if only /a exists, a call for /a/b/c makes /a/b first,
// then /a/b/c. Parents already made stay when a later step fails.
int makeFolder (const juce::File& folder)
{
    if (folder.isDirectory())
        return 0;
    const auto parent = folder.getParentDirectory();
    // The root is its own parent in JUCE, so this comparison ends the recursion there.
    if (parent != folder && ! parent.isDirectory())
        if (const auto failure = makeFolder (parent); failure != 0)
            return failure;
    if (::mkdir (folder.getFullPathName().toRawUTF8(), 0777) == 0)
        return 0;
    // Saved at once, because the isDirectory() call below may change errno. If a file holds the
    // name, EEXIST is returned.
    const auto failure = errno;
    // Made by another writer meanwhile.
    return failure == EEXIST && folder.isDirectory() ? 0 : failure;
}

juce::String folderError (const juce::File& folder, int error)
{
    return withPlaceholders (TRANS ("The folder NAME could not be created in FOLDER: REASON"),
                             { { "NAME", folder.getFileName() },
                               { "FOLDER", folder.getParentDirectory().getFullPathName() },
                               { "REASON", folderFailureReason (error) } });
}

int notAFolderError (const juce::File& target)
{
    if (target.isDirectory())
        return 0;
    return target.exists() ? ENOTDIR : ENOENT;
}
} // namespace tonvikExportRun
