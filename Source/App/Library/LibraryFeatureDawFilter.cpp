/*
 * Clicks on the DAW chips edit the key set in nav.dawFilter, and applyDawFilter then saves the set
 * and redraws what depends on it. A list load calls pruneDawFilter, which saves a changed set but
 * leaves the redrawing to its caller. Favourites are written through a hook and reach the list
 * model once the write has succeeded.
 */
#include "App/Library/LibraryFeature.h"

#include "App/Library/LibraryDawFilter.h"
#include "Library/Places/AppConfig.h"
#include "Library/Writing/ProjectUserData.h"
#include "UI/Library/LibraryView.h"
#include "ViewModel/ProjectListModel.h"

bool LibraryFeature::passesDawFilter (const ProjectRowView& row) const
{
    // The leading :: is needed: inside the class the plain name finds this one-argument member,
    // not the free function.
    return ::passesDawFilter (nav.dawFilter, row);
}

void LibraryFeature::wireDawFilter()
{
    auto& chips = libraryView.dawFilterBar();
    chips.onDawChipClicked = [this] (const juce::String& key)
    {
        // erase returns 0 for a key that was not in the set, so one click adds it and the next
        // removes it.
        if (! nav.dawFilter.erase (key))
            nav.dawFilter.insert (key);
        applyDawFilter();
    };
    chips.onAllChipClicked = [this]
    {
        nav.dawFilter.clear();
        applyDawFilter();
    };
}

void LibraryFeature::applyDawFilter()
{
    settings.writeText ("library_daw_filter", dawFilterText (nav.dawFilter));
    // The tree is rebuilt even while removed projects fill the table.
    if (! showingRemoved)
        refreshFilteredTable();
    rebuildProjectTree();
}

void LibraryFeature::pruneDawFilter()
{
    auto pruned = prunedDawFilter (projectList.unfilteredRows(), nav.dawFilter);
    if (pruned == nav.dawFilter)
        return;
    nav.dawFilter = std::move (pruned);
    settings.writeText ("library_daw_filter", dawFilterText (nav.dawFilter));
}

void LibraryFeature::toggleFavorite (const juce::String& uid, bool favorite)
{
    const juce::WeakReference<LibraryFeature> self (this);
    const auto completion = [self, uid, favorite] (bool ok, const juce::String& error)
    {
        if (! ok)
        {
            juce::Logger::writeToLog ("Favourite | could not be saved | " + error);
            return;
        }
        // The write may finish after this object is gone.
        if (self == nullptr)
            return;
        self->projectList.setFavoriteForUid (uid, favorite);
        self->rebuildProjectTree();
        self->refreshFilteredTable();
    };

    const auto now = juce::Time::currentTimeMillis();
    hooks.postUserData ([uid, favorite, now] (TonvikDatabase& writer) { return ProjectUserData::setFavorite (writer, uid, favorite, now); },
                  completion, false);
}
