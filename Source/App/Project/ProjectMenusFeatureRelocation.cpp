/*
 * Moves the stored paths of one project, or of a folder with its projects, to a place the user
 * picks. changeLocation finds the old place and opens a chooser; relocateTo looks for the projects
 * below the chosen folder, posts the write and, on success, reloads the lists and starts a scan. A
 * filled uid means a single project and an empty one means the folder, and both values travel
 * together through the steps. When nothing is found, the dialog can lead back to changeLocation,
 * so the round may repeat.
 */
#include "App/Project/ProjectMenusFeature.h"

#include "App/Project/ProjectPlaces.h"
#include "Library/Places/TonvikLibrary.h"
#include "Library/Writing/ProjectRelocate.h"
#include "UI/Widgets/TonvikDialog.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/ShownNumber.h"

// Following a project or a folder that the user moved on disk: the stored paths move to
// the new place, so the projects keep their user data, and are then read again there.

namespace
{
// What is to be moved. For a project at /m/Song/Take.x, file is that path and root is /m/Song. For
// a folder, file stays empty and root is the folder itself; the job later receives both.
struct OldPlace
{
    juce::String file;
    juce::String root;
};
} // namespace

// Gives the nearest folder above the old place that still exists, or the user's music folder when
// there is none.
juce::File ProjectMenusFeature::locationChooserStart (const juce::File& oldPlace, bool isProject)
{
    if (oldPlace == juce::File())
        return juce::File::getSpecialLocation (juce::File::userMusicDirectory);
    // Starts beside the folder that moved, not inside it. A project at /m/Song/Take.x and a folder
    // /m/Song both give /m, because the project needs one step more to leave its own folder.
    auto start = isProject ? oldPlace.getParentDirectory().getParentDirectory() : oldPlace.getParentDirectory();
    while (start != juce::File() && ! start.isDirectory())
    {
        const auto parent = start.getParentDirectory();
        // The parent of a file system root is the root itself. Without this check the loop would
        // never end when the whole drive is missing.
        if (parent == start)
            break;
        start = parent;
    }
    // Tested again because the loop can also end at a root that does not exist.
    return start.isDirectory() ? start : juce::File::getSpecialLocation (juce::File::userMusicDirectory);
}

// uid takes precedence: folder is used for the old place only when uid is empty. Without an
// absolute old path no chooser opens.
void ProjectMenusFeature::changeLocation (const juce::String& uid, const juce::String& folder)
{
    juce::File oldPlace;
    if (uid.isNotEmpty())
    {
        const auto path = projectPathByUid.find (uid);
        if (path == projectPathByUid.end() || ! juce::File::isAbsolutePath (path->second))
            return;
        oldPlace = juce::File (path->second);
    }
    else if (juce::File::isAbsolutePath (folder))
    {
        oldPlace = juce::File (folder);
    }
    else
    {
        return;
    }

    // Kept in a member because the chooser must live until its callback has run; a local one would
    // be destroyed when this method returns.
    locationChooser = std::make_unique<juce::FileChooser> (TRANS ("Choose the new location"),
                                                           locationChooserStart (oldPlace, uid.isNotEmpty()), juce::String(),
                                                           true, false, nullptr);
    const juce::WeakReference<ProjectMenusFeature> self (this);
    locationChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                                  [self, uid, folder] (const juce::FileChooser& chooser)
                                  {
                                      // A cancelled chooser gives an empty File, which is not a
                                      // directory, so cancelling ends here without a change.
                                      const auto chosen = chooser.getResult();
                                      if (self != nullptr && chosen.isDirectory())
                                          self->relocateTo (uid, folder, chosen);
                                  });
}

void ProjectMenusFeature::relocateTo (const juce::String& uid, const juce::String& folder, const juce::File& newFolder)
{
    OldPlace old;
    if (uid.isNotEmpty())
    {
        // Looked up anew, since the map can change while the chooser is open. If the uid is gone
        // by now, root stays empty and the check below ends the move.
        if (const auto path = projectPathByUid.find (uid); path != projectPathByUid.end())
            old.file = path->second;
        if (juce::File::isAbsolutePath (old.file))
            old.root = juce::File (old.file).getParentDirectory().getFullPathName();
    }
    else
    {
        old.root = folder;
    }
    const auto newRoot = newFolder.getFullPathName();
    if (old.root.isEmpty() || newRoot == old.root)
        return;

    // Looks at the new place before anything is written. The counts are kept for the final
    // message.
    const auto check = ProjectPlaces::presenceBelow (projectPathByUid, projectIdByUid, uid, old.root, newRoot);
    // Only a complete miss stops the move. With 3 of 5 projects found it goes on, and the final
    // message names both numbers.
    if (check.found == 0)
    {
        TonvikDialog::Options options;
        options.title = uid.isNotEmpty() ? TRANS ("Project not found there") : TRANS ("Projects not found there");
        options.message = (uid.isNotEmpty() ? TRANS ("Tonvik did not find \"NAME\" in the chosen folder. Nothing was changed.")
                                                  .replace ("NAME", juce::File (old.file).getFileName())
                                            : TRANS ("Tonvik did not find any project of this folder in the chosen folder. "
                                                     "Nothing was changed."))
                          + "\n\n" + TRANS ("Chosen: PATH").replace ("PATH", newRoot);
        options.acceptText = TRANS ("Choose another folder...");
        options.cancelText = TRANS ("Cancel");
        const juce::WeakReference<ProjectMenusFeature> self (this);
        TonvikDialog::show (&dialogParent, options,
                            [self, uid, folder] (bool again)
                            {
                                // Goes round again with the same uid and folder, so the next
                                // chooser starts from the same request.
                                if (again && self != nullptr)
                                    self->changeLocation (uid, folder);
                            });
        return;
    }

    // Shared by the job, which fills it, and the completion, which reads it. Both can run after
    // this method has returned, so a local object would not live long enough.
    auto result = std::make_shared<ProjectRelocate::Result>();
    const juce::WeakReference<ProjectMenusFeature> self (this);
    const auto completion = [self, result, check, old, newRoot, uid] (bool ok, const juce::String& error)
    {
        if (! ok)
            juce::Logger::writeToLog ("Location | could not be changed | " + error);
        if (self == nullptr)
            return;
        const auto notChanged = TRANS ("Location not changed");
        if (! ok)
        {
            self->showLocationResult (notChanged, TRANS ("The database could not be written. Nothing was changed."), old.root, newRoot);
            return;
        }
        // A job without an error may still have moved nothing. nested and conflicts must therefore
        // be tested before the success part, or the lists would reload and a scan would start for
        // paths that did not change.
        if (result->nested)
        {
            self->showLocationResult (notChanged,
                                      TRANS ("The new folder lies inside the old one, or the other way round. Nothing was changed."),
                                      old.root, newRoot);
            return;
        }
        if (result->conflicts >= 1)
        {
            self->showLocationResult (notChanged,
                                      countedText (result->conflicts,
                                                   "1 project or folder is already in the library at the new location. Nothing was changed.",
                                                   "COUNT projects or folders are already in the library at the new location. "
                                                   "Nothing was changed."),
                                      old.root, newRoot);
            return;
        }

        // From here on the move has been written. The lists reload first, then the result is shown
        // and the scan is started.
        self->hooks.markStudioStale();
        self->hooks.loadProjects();
        self->showLocationResult (TRANS ("Location changed"),
                                  TRANS ("FOUND of TOTAL projects found at the new location.")
                                          .replace ("FOUND", ShownNumber::count (check.found))
                                          .replace ("TOTAL", ShownNumber::count (check.total))
                                      + "\n" + TRANS ("The projects are being read again from the new location."),
                                  old.root, newRoot);
        // A project is expected under its old file name directly in the new folder: /m/Song/Take.x
        // moved to /n/New gives /n/New/Take.x. For a folder the scan covers the whole new folder.
        const auto target = uid.isNotEmpty() ? juce::File (newRoot).getChildFile (juce::File (old.file).getFileName())
                                              : juce::File (newRoot);
        self->hooks.startScan (target, true);
    };

    // The lambda keeps its own reference to result, so the object filled by the job stays alive
    // whichever of the two lambdas is released first. only is empty when a folder moves.
    postUserData ([from = old.root.toStdString(), to = newRoot.toStdString(), only = old.file.toStdString(), result] (
                      TonvikDatabase& writer) { return ProjectRelocate::run (writer, from, to, only, *result); },
                  completion, false);
}

void ProjectMenusFeature::showLocationResult (const juce::String& title, const juce::String& message, const juce::String& oldRoot,
                                      const juce::String& newRoot)
{
    // Used for failed and successful moves alike. The dialog only informs: it gets no cancel text,
    // and its callback ignores the answer.
    TonvikDialog::Options options;
    options.title = title;
    options.message = message + "\n\n" + TRANS ("Old: PATH").replace ("PATH", oldRoot) + "\n"
                      + TRANS ("New: PATH").replace ("PATH", newRoot);
    options.acceptText = TRANS ("OK");
    TonvikDialog::show (&dialogParent, options, [] (bool) {});
}
