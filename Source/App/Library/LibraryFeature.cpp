/*
 * Sets up the library feature, ends its background jobs and stores the table's sort. It keeps
 * references to the library, settings, views and list it is given, so these must outlive it.
 */
#include "App/Library/LibraryFeature.h"

LibraryFeature::LibraryFeature (TonvikLibrary& libraryToUse, AppConfig& settingsToUse, LibraryView& view,
                                FilterStudioView& studio, TonvikTabBar& tabBar, ProjectListModel& list,
                                ProjectIdsByUid& projectIds, Hooks hooksToUse)
    : library (libraryToUse), settings (settingsToUse), libraryView (view), studioView (studio), tabs (tabBar),
      projectList (list), projectIdByUid (projectIds), hooks (std::move (hooksToUse))
{
}

LibraryFeature::~LibraryFeature() = default;

void LibraryFeature::stop (int waitMs)
{
    // The pools are emptied one after the other, so the default of 5000 ms can add up to 10
    // seconds.
    versionPool.removeAllJobs (true, waitMs);
    midiCountPool.removeAllJobs (true, waitMs);
}

void LibraryFeature::setTableSort (int column, bool ascending) noexcept
{
    tableSortColumn = column;
    tableSortAscending = ascending;
}
