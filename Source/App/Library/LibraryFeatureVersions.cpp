/*
 * Groups song versions in a background job and brings the result back to the message thread as a
 * map from uid to group. showTableRows joins that map with the current rows and the set of open
 * groups each time it fills the table. Opening or closing a group changes only that set and fills
 * the table again. A generation number keeps the result of an outdated job from replacing a newer
 * one.
 */
#include "App/Library/LibraryFeature.h"

#include "App/Playback/PlaybackFeature.h"
#include "Core/Music/VersionGroups.h"
#include "Library/Database/JobStop.h"
#include "Library/Places/TonvikLibrary.h"
#include "Library/Queries/QueriesVersions.h"
#include "UI/Library/LibraryView.h"
#include "ViewModel/VersionGroupRows.h"

// Folding versions of one song in the project table: the grouping on its pool, the one way
// rows reach the table, and opening and closing a group.

void LibraryFeature::refreshProjectVersions()
{
    if (! library.isOpen())
        return;
    // Removing jobs with these arguments neither interrupts nor waits for one that is already
    // running. Such a job may still deliver, say, generation 4 after this call has made it 5; the
    // comparison on the message thread then drops its result.
    const auto generation = ++versionsGeneration;
    versionPool.removeAllJobs (false, 0);
    // The job works on its own copy of the file path and its own database connection. The weak
    // reference is only followed on the message thread, where the feature may be gone by then.
    versionPool.addJob ([self = juce::WeakReference<LibraryFeature> (this), file = library.databaseFile(), generation]
    {
        const auto started = juce::Time::getMillisecondCounter();
        TonvikDatabase reader;
        // Set before opening, so that a stop request also reaches the opening; a failure caused by
        // such a request is not logged as an error.
        reader.stopWhen (thisJobAskedToStop);
        if (! reader.open (file, TonvikDatabase::Role::Reader))
        {
            if (! reader.stopAsked())
                juce::Logger::writeToLog ("Versions | could not open database | " + reader.lastError);
            return;
        }
        TonvikVersionQueries::Loaded loaded;
        const auto error = TonvikVersionQueries::loadVersionInputs (reader, loaded);
        // Inputs cut short would fold the versions of only some of the songs.
        if (reader.stopAsked())
            return;
        if (error.isNotEmpty())
        {
            juce::Logger::writeToLog ("Versions | read failed | " + error);
            return;
        }
        // Closed before the grouping, which works on the loaded inputs alone and need not hold the
        // database open.
        reader.close();
        const auto read = juce::Time::getMillisecondCounter();

        const auto result = tonvik::versionGroups (loaded.inputs, { versionFolderLimit, versionPairLimit });
        for (const auto& folder : result.tooLargeFolders)
            juce::Logger::writeToLog ("Versions | folder too large, not grouped | " + juce::String::fromUTF8 (folder.c_str()));

        std::unordered_map<juce::String, std::int64_t> byUid;
        std::set<std::int64_t> groups;
        for (const auto& [projectId, group] : result.groupOf)
            if (const auto uid = loaded.uids.find (projectId); uid != loaded.uids.end())
            {
                byUid[uid->second] = group;
                groups.insert (group);
            }
        juce::Logger::writeToLog ("Versions | groups " + juce::String (groups.size()) + " | projects " + juce::String (byUid.size())
                                  + " | ms " + juce::String (juce::Time::getMillisecondCounter() - started) + " | read ms "
                                  + juce::String (read - started));

        juce::MessageManager::callAsync ([self, generation, byUid = std::move (byUid)]() mutable
        {
            if (self == nullptr || self->versionsGeneration != generation)
                return;
            // Stored even when the table is not redrawn now; the next showTableRows picks it up.
            self->versionGroupByUid = std::move (byUid);
            if (! self->showingRemoved && ! self->hooks.tourRunning())
                self->showTableRows ({});
        });
    });
}

// With an empty uid the table's present selection is kept; with a uid, that project is selected
// and brought into view. Either one goes to withVersionGroups as the row that must stay visible.
// Nothing happens during the tour, which shows rows of its own.
void LibraryFeature::showTableRows (const juce::String& uid)
{
    if (hooks.tourRunning())
        return;
    auto& table = libraryView.projectTable();
    const auto keep = uid.isNotEmpty() ? uid : table.selectedUid();
    auto grouped = withVersionGroups (displayedRows(), versionGroupByUid, openVersionGroups, keep);
    // Told before the table changes, so a preview whose project is about to leave the rows can be
    // stopped.
    hooks.tableRowsChanging (grouped);

    table.setRows (std::move (grouped));
    if (uid.isNotEmpty())
        table.selectAndShowUid (uid);
}

void LibraryFeature::setVersionGroupOpen (std::int64_t groupId, bool open)
{
    if (open)
    {
        openVersionGroups.insert (groupId);
        showTableRows ({});
        return;
    }
    openVersionGroups.erase (groupId);

    auto& table = libraryView.projectTable();
    const auto selected = table.selectedUid();
    juce::String lead;
    bool olderSelected = false;
    // The table still shows the group unfolded at this point, so its older rows can be found. If
    // lead A has the older versions B and C and C is selected, closing moves the selection to A.
    // If a project of another group is selected, an empty uid is passed and that selection stays.
    for (const auto& row : table.shownRows())
    {
        if (row.versionGroupId != groupId)
            continue;
        if (row.olderVersionCount > 0)
            lead = row.uid;
        if (row.isOlderVersion && row.uid == selected)
            olderSelected = true;
    }
    // The kept uid would open the group again, so the selection leaves its older rows.
    showTableRows (olderSelected ? lead : juce::String());
}
