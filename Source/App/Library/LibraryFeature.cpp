#include "App/Library/LibraryFeature.h"

LibraryFeature::LibraryFeature (TonvikLibrary& libraryToUse, AppConfig& settingsToUse, LibraryView& view,
                                FilterStudioView& studio, TonvikTabBar& tabBar, ProjectListModel& list,
                                ProjectIdsByUid& projectIds, Hooks hooksToUse)
    : library (libraryToUse), settings (settingsToUse), libraryView (view), studioView (studio), tabs (tabBar),
      projectList (list), projectIdByUid (projectIds), hooks (std::move (hooksToUse))
{
}

LibraryFeature::~LibraryFeature() = default;

void LibraryFeature::stop()
{
    versionPool.removeAllJobs (true, 5000);
    midiCountPool.removeAllJobs (true, 5000);
}

void LibraryFeature::setTableSort (int column, bool ascending) noexcept
{
    tableSortColumn = column;
    tableSortAscending = ascending;
}
