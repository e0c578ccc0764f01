#include "App/MainContent.h"

#include "App/LibraryDawFilter.h"
#include "Library/Writing/ProjectUserData.h"

bool MainContent::passesDawFilter (const ProjectRowView& row) const
{
    return ::passesDawFilter (navigation.dawFilter, row);
}

void MainContent::wireDawFilter()
{
    auto& chips = libraryView.dawFilterBar();
    chips.onDawChipClicked = [this] (const juce::String& key)
    {
        if (! navigation.dawFilter.erase (key))
            navigation.dawFilter.insert (key);
        applyDawFilter();
    };
    chips.onAllChipClicked = [this]
    {
        navigation.dawFilter.clear();
        applyDawFilter();
    };
}

void MainContent::applyDawFilter()
{
    settings.writeText ("library_daw_filter", dawFilterText (navigation.dawFilter));
    if (! showingRemoved)
        refreshFilteredTable();
    rebuildProjectTree();
}

void MainContent::pruneDawFilter()
{
    auto pruned = prunedDawFilter (projectList.unfilteredRows(), navigation.dawFilter);
    if (pruned == navigation.dawFilter)
        return;
    navigation.dawFilter = std::move (pruned);
    settings.writeText ("library_daw_filter", dawFilterText (navigation.dawFilter));
}

void MainContent::toggleFavorite (const juce::String& uid, bool favorite)
{
    const juce::Component::SafePointer<MainContent> self (this);
    const auto completion = [self, uid, favorite] (bool ok, const juce::String& error)
    {
        if (! ok)
        {
            juce::Logger::writeToLog ("Favourite | could not be saved | " + error);
            return;
        }
        if (self == nullptr)
            return;
        self->projectList.setFavoriteForUid (uid, favorite);
        self->rebuildProjectTree();
        self->refreshFilteredTable();
    };

    const auto now = juce::Time::currentTimeMillis();
    postUserData ([uid, favorite, now] (TonvikDatabase& writer) { return ProjectUserData::setFavorite (writer, uid, favorite, now); },
                  completion, false);
}
