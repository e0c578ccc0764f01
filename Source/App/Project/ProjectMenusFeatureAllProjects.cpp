/*
 * Builds, shows and runs the menu that covers all projects at once. Exporting goes straight on to
 * exportFromMenu, while reading everything again asks for confirmation first. Menu and dialog both
 * answer later, so their callbacks test a weak reference before they touch the feature.
 */
#include "App/Project/ProjectMenusFeature.h"

#include "UI/Widgets/TonvikDialog.h"
#include "ViewModel/ProjectListModel.h"

ProjectMenus::Items ProjectMenusFeature::allProjectsMenuItems() const
{
    return { { 2, TRANS ("Read all projects and folders again"), canReadAllProjectsAndFolders() },
             { 3, TRANS ("Export"), exportIdle() && projectList.unfilteredSize() > 0 } };
}

void ProjectMenusFeature::showAllProjectsMenu (juce::Point<int> screenPoint)
{
    const juce::WeakReference<ProjectMenusFeature> self (this);
    ProjectMenus::toPopupMenu (allProjectsMenuItems())
        .showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ screenPoint.x, screenPoint.y, 1, 1 }),
                        [self] (int chosen)
                        {
                            if (self != nullptr)
                                self->runAllProjectsMenuItem (chosen);
                        });
}

void ProjectMenusFeature::runAllProjectsMenuItem (int itemId)
{
    if (itemId == 3)
    {
        // The uids come from the unfiltered list, so a filter set in the table does not narrow the
        // export. An empty list ends in exportFromMenu without opening anything.
        std::vector<juce::String> uids;
        for (int i = 0; i < projectList.unfilteredSize(); ++i)
            uids.push_back (projectList.unfilteredRow (i).uid);
        exportFromMenu (uids);
    }
    else if (itemId == 2)
    {
        TonvikDialog::Options options;
        options.title = TRANS ("Read all projects and folders again?");
        options.message = TRANS ("This can take a long time.");
        options.acceptText = TRANS ("OK");
        options.cancelText = TRANS ("Cancel");
        const juce::WeakReference<ProjectMenusFeature> self (this);
        // Passed as a callback so that the dialog can ask for the present state; what held when
        // the menu was built may have changed since, for instance through a new scan.
        options.canAccept = [self] { return self != nullptr && self->canReadAllProjectsAndFolders(); };
        TonvikDialog::show (&dialogParent, options, [self] (bool accepted)
        {
            if (accepted && self != nullptr)
                self->readAllProjectsAndFoldersAgain();
        });
    }
}
