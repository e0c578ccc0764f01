/*
 * Turns menu actions on projects and folders into write jobs for the library's queue. Each job
 * returns an empty string on success or the error text that ends it early. Most actions pass
 * through postLibraryChange, which adds a completion that logs a failure or reloads the lists, and
 * then through postUserData, which does the posting. Deleting for good and renaming first wait for
 * an answer in a window, so their callbacks hold a weak reference and copies of the uids. Reading
 * again writes nothing here and goes straight to the scan hook.
 */
#include "App/Project/ProjectMenusFeature.h"

#include "App/Project/ProjectPlaces.h"
#include "Library/Places/TonvikLibrary.h"
#include "Library/Places/ImportFolders.h"
#include "Library/Queries/ProjectListQuery.h"
#include "Library/Writing/ProjectUserData.h"
#include "Scan/Walk/FoldersToRead.h"
#include "UI/Widgets/TonvikDialog.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/ProjectListModel.h"
#include "ViewModel/ShownNumber.h"

// Removing projects from the library and putting them back, deleting removed ones for
// good, renaming, removing a folder with its projects and reading projects again. Each
// change is one job, so a failure half way leaves the library as it was.

void ProjectMenusFeature::postLibraryChange (WriteQueue::Job job, const juce::String& failureLine, bool refreshStatistics)
{
    // The completion can run after this feature is gone, so it holds a weak reference and its own
    // copy of failureLine instead of using members directly.
    const juce::WeakReference<ProjectMenusFeature> self (this);
    const auto completion = [self, failureLine] (bool ok, const juce::String& error)
    {
        // A failure is logged before self is looked at, since the log needs no member. The return
        // skips both hooks, so a failed change causes no reload.
        if (! ok)
        {
            juce::Logger::writeToLog (failureLine + error);
            return;
        }
        if (self == nullptr)
            return;
        // Reached only after a successful write, so the reload reads the changed library and not
        // the state before it.
        self->hooks.markStudioStale();
        self->hooks.loadProjects();
    };

    postUserData (std::move (job), completion, refreshStatistics);
}

void ProjectMenusFeature::postUserData (WriteQueue::Job job, WriteQueue::Completion completion, bool refreshStatistics)
{
    auto* queue = library.writeQueue();
    if (queue == nullptr)
    {
        // Without a queue the job never runs, and the completion is called right here, before this
        // method returns. Callers thus get the same failure path as for a failed write and must be
        // ready for a call that comes at once.
        completion (false, "abgebrochen");
        return;
    }
    // Job and completion are moved away and must not be used after this line. Statistics are
    // refreshed for deleting for good and for removing a folder; the other changes here pass
    // false.
    queue->post (std::move (job), std::move (completion), WriteQueue::Safety::UserData, refreshStatistics);
}

void ProjectMenusFeature::removeProjects (const std::vector<juce::String>& uids)
{
    // An empty list would otherwise post a job that does nothing, succeeds and reloads the lists
    // for no change.
    if (uids.empty())
        return;
    postLibraryChange (
        [uids] (TonvikDatabase& writer)
        {
            // Taken once, so that all projects of one removal are given the same time.
            const auto now = juce::Time::currentTimeMillis();
            for (const auto& uid : uids)
                if (auto error = ProjectUserData::remove (writer, uid, now); error.isNotEmpty())
                    return error;
            return juce::String();
        },
        "Project | could not be removed | ", false);
}

void ProjectMenusFeature::restoreProjects (const std::vector<juce::String>& uids)
{
    if (uids.empty())
        return;
    // Runs parallel to uids: files[i] belongs to uids[i]. The paths are looked up before posting,
    // so the job works on copies and does not read the member map.
    std::vector<juce::File> files;
    for (const auto& uid : uids)
    {
        const auto path = projectPathByUid.find (uid);
        // A uid without a usable path still gets an entry, an empty File, or the indexes would
        // shift. With uids a and b and no path for b, files holds the file of a and an empty File;
        // b is then restored without a folder being added.
        files.push_back (path != projectPathByUid.end() && juce::File::isAbsolutePath (path->second) ? juce::File (path->second)
                                                                                                   : juce::File());
    }
    postLibraryChange (
        [uids, files] (TonvikDatabase& writer)
        {
            const auto now = juce::Time::currentTimeMillis();
            for (size_t i = 0; i < uids.size(); ++i)
            {
                // The project is restored before its folder is looked at, and an error in either
                // step ends the whole job.
                if (auto error = ProjectUserData::restore (writer, uids[i], now); error.isNotEmpty())
                    return error;
                // A project whose folder was removed brings that folder back, so that the
                // next reading of the library finds it again.
                if (files[i] != juce::File())
                    if (auto error = ImportFolders::addParentUnlessCovered (writer, files[i], now); error.isNotEmpty())
                        return error;
            }
            return juce::String();
        },
        "Project | could not be restored | ", false);
}

void ProjectMenusFeature::purgeProjects (const std::vector<juce::String>& uids)
{
    if (uids.empty())
        return;

    TonvikDialog::Options options;
    if (uids.size() == 1)
    {
        // A single project is named in the question. Its row is read from the removed projects in
        // the database, and without that row neither the dialog nor the deletion happens.
        std::vector<TonvikQueries::ProjectRow> removed;
        if (const auto error = TonvikQueries::loadRemovedProjects (library.reader(), removed); error.isNotEmpty())
        {
            juce::Logger::writeToLog ("Project | removed list not readable | " + error);
            return;
        }
        // A uid that is not among the removed projects ends here, so this path asks only about a
        // project that has been removed.
        const auto row = std::find_if (removed.begin(), removed.end(), [&] (const auto& r) { return r.uid == uids.front(); });
        if (row == removed.end())
            return;
        // The first filled name wins: display name, then title, then file name. With both names
        // empty and the path /m/Demo/Take.x, the dialog says "Take".
        const auto name = row->displayName.isNotEmpty() ? row->displayName
                          : row->title.isNotEmpty()     ? row->title
                                                        : juce::File (row->path).getFileNameWithoutExtension();
        options.title = TRANS ("Delete project from database?");
        // The placeholder is replaced after the translation, because the lookup goes by the fixed
        // English text; with the name already in it, no entry would match.
        options.message = TRANS ("PROJECT and what Tonvik has stored about it will be deleted from the database: clips, notes, "
                                 "clip tags, favorite. The project file on disk is not touched. Reading its folder again "
                                 "imports it as a new project.")
                              .replace ("PROJECT", name);
    }
    else
    {
        const auto count = ShownNumber::count ((std::int64_t) uids.size());
        options.title = TRANS ("Delete COUNT projects from database?").replace ("COUNT", count);
        options.message = TRANS ("COUNT projects and what Tonvik has stored about them will be deleted from the database. "
                                 "Project files on disk are not touched. Reading their folders again imports them as new "
                                 "projects.")
                              .replace ("COUNT", count);
    }
    options.acceptText = TRANS ("Delete");
    options.cancelText = TRANS ("Cancel");
    options.isWarning = true;

    const juce::WeakReference<ProjectMenusFeature> self (this);
    // The answer comes through a callback, which may run after this method has returned. The uids
    // are therefore captured by value and not through the reference parameter.
    TonvikDialog::show (&dialogParent, options,
                        [self, uids] (bool accepted)
                        {
                            // Nothing has been posted up to here, so cancelling leaves the library
                            // untouched.
                            if (! accepted || self == nullptr)
                                return;
                            self->postLibraryChange (
                                [uids] (TonvikDatabase& writer)
                                {
                                    for (const auto& uid : uids)
                                        if (auto error = ProjectUserData::purge (writer, uid); error.isNotEmpty())
                                            return error;
                                    return juce::String();
                                },
                                "Project | could not be deleted | ", true);
                        });
}

void ProjectMenusFeature::purgeAllRemoved (int removedCount)
{
    // removedCount only shapes the question. The job is given neither uids nor a count and leaves
    // the choice of rows to ProjectUserData::purgeAllRemoved.
    TonvikDialog::Options options;
    options.title = TRANS ("Delete all removed projects?");
    options.message = countedText (removedCount,
                                   "1 removed project and what Tonvik has stored about it will be deleted from the database. "
                                   "The project file on disk is not touched. Reading its folder again imports it as a new project.",
                                   "COUNT removed projects and what Tonvik has stored about them will be deleted from the database. "
                                   "Project files on disk are not touched. Reading their folders again imports them as new "
                                   "projects.");
    options.acceptText = TRANS ("Delete");
    options.cancelText = TRANS ("Cancel");
    options.isWarning = true;

    const juce::WeakReference<ProjectMenusFeature> self (this);
    TonvikDialog::show (&dialogParent, options,
                        [self] (bool accepted)
                        {
                            if (accepted && self != nullptr)
                                self->postLibraryChange ([] (TonvikDatabase& writer) { return ProjectUserData::purgeAllRemoved (writer); },
                                                         "Project | removed projects could not be deleted | ", true);
                        });
}

void ProjectMenusFeature::renameProject (const juce::String& uid)
{
    if (uid.isEmpty())
        return;
    // Starts from the name the list shows at the moment and stays empty when the uid is not among
    // the displayed rows.
    juce::String prefill;
    for (const auto& row : hooks.displayedRows())
        if (row.uid == uid)
            prefill = row.nameText;

    // Created with new and not deleted here: the last argument of enterModalState below makes JUCE
    // delete the window once it is dismissed.
    auto* window = new juce::AlertWindow (TRANS ("Rename project"), TRANS ("Leave empty to use the file name."),
                                          juce::MessageBoxIconType::NoIcon, &dialogParent);
    // "name" is the key by which the field is found again, for reading the text and for setting
    // the focus. It must be the same in all three places.
    window->addTextEditor ("name", prefill);
    // The name field passes Return and Escape on to the window, whose two buttons take them.
    window->addButton (TRANS ("Rename"), 1, juce::KeyPress (juce::KeyPress::returnKey));
    // The numbers are the modal results: 1 renames, and the callback treats every other result as
    // a cancel.
    window->addButton (TRANS ("Cancel"), 0, juce::KeyPress (juce::KeyPress::escapeKey));

    const juce::WeakReference<ProjectMenusFeature> self (this);
    // Becomes null when the window is deleted, so the callback can tell whether the text field can
    // still be read.
    const juce::Component::SafePointer<juce::AlertWindow> shown (window);
    window->enterModalState (true,
                             juce::ModalCallbackFunction::create (
                                 [self, shown, uid] (int result)
                                 {
                                     if (result != 1 || self == nullptr || shown == nullptr)
                                         return;
                                     // Copied out of the window now, since the job may run after
                                     // the window is gone. An empty text is passed on as it is, as
                                     // the window offers that choice.
                                     const auto name = shown->getTextEditorContents ("name");
                                     self->postLibraryChange (
                                         [uid, name] (TonvikDatabase& writer)
                                         { return ProjectUserData::rename (writer, uid, name, juce::Time::currentTimeMillis()); },
                                         "Project | could not be renamed | ", false);
                                 }),
                             true);
    // The name is what the user came to type; the card itself would take the keys otherwise.
    if (auto* field = window->getTextEditor ("name"))
        field->grabKeyboardFocus();
}

void ProjectMenusFeature::removeFolder (const juce::String& folder)
{
    // The folder rows are needed to tell which projects belong to this folder. If they cannot be
    // loaded, nothing is posted.
    std::vector<ImportFolders::Row> folders;
    if (ImportFolders::load (library.reader(), folders).isNotEmpty())
        return;
    // The capture is worked out here, when the lambda is made, and not inside the job. It uses the
    // unfiltered rows, so projects hidden by a filter in the list are removed along with their
    // folder.
    postLibraryChange (
        [uids = ProjectPlaces::ownedBy (folder, folders, projectList.unfilteredRows()), folder] (TonvikDatabase& writer)
        {
            const auto now = juce::Time::currentTimeMillis();
            // Projects go first and the folder last; an error on a project returns before the
            // folder is touched.
            for (const auto& uid : uids)
                if (auto error = ProjectUserData::remove (writer, uid, now); error.isNotEmpty())
                    return error;
            return ImportFolders::remove (writer, folder);
        },
        "Folder | could not be removed | ", true);
}

void ProjectMenusFeature::readProjectAgain (const juce::String& uid)
{
    // An unknown uid or a path that is not absolute starts no scan, since juce::File needs an
    // absolute path.
    const auto path = projectPathByUid.find (uid);
    if (path == projectPathByUid.end() || ! juce::File::isAbsolutePath (path->second))
        return;
    hooks.startScan (juce::File (path->second), true);
}

bool ProjectMenusFeature::canReadAllProjectsAndFolders() const
{
    return canChangeLocation();
}

int ProjectMenusFeature::readAllProjectsAndFoldersAgain()
{
    // -1 says that nothing was started. From 0 upwards the result is the number of folders counted
    // as gone, so 0 is a success and must not be read as a failure.
    if (! canReadAllProjectsAndFolders())
        return -1;
    std::vector<ImportFolders::Row> folders;
    if (ImportFolders::load (library.reader(), folders).isNotEmpty())
        return -1;
    // Splits the stored folders into those to scan and a count of the gone ones. Only the count is
    // logged and returned.
    const auto selected = FoldersToRead::select (folders);
    for (const auto& folder : selected.folders)
        hooks.startScan (folder, true);
    juce::Logger::writeToLog ("Scan | read all again | skipped " + juce::String (selected.gone));
    return selected.gone;
}
