/*
 * A list load replaces the rows in the model, applies the filters, sort and search again, and then
 * starts the slower plugin, MIDI and version counts. MIDI counts are read on a pool thread with a
 * database connection of their own and come back through the message thread, where a generation
 * number decides whether they still belong to the current list. Rows for display pass the plugin
 * filter last, and the popup's numbers are worked out from the rows just before that step.
 */
#include "App/Library/LibraryFeature.h"

#include "App/Playback/PlaybackFeature.h"
#include "App/Plugins/PluginsFeature.h"
#include "Library/Database/JobStop.h"
#include "Library/Places/TonvikLibrary.h"
#include "Plugins/Catalogue/InstalledPlugins.h"
#include "UI/Library/LibraryView.h"
#include "ViewModel/ProjectListModel.h"
#include "Library/Queries/ProjectListQuery.h"
#include "Library/Queries/QueriesMidiCounts.h"
#include "Library/Queries/FilterStudio/QueriesStudioSearch.h"
#include "Plugins/Catalogue/ProjectPluginCounts.h"

#include <algorithm>

// Keeping the library's project list current: the list load, the MIDI clip counts on their
// pool, the plugin filter over the other filters, and the search tables.

bool LibraryFeature::loadProjects()
{
    hooks.dropPluginCounts();
    // A count job still running for the old rows now holds an outdated number, so its result is
    // dropped when it arrives. Raising it here also covers the failure return below, which never
    // reaches refreshProjectMidiCounts.
    ++midiCountsGeneration;
    projectList.setMidiCounts (std::nullopt);
    // The last grouping folds the rows until the new one comes: rows that unfold and fold again
    // a moment later move under the pointer of a user about to click one.
    ++versionsGeneration;

    if (hooks.tourRunning())
        hooks.skipTour();
    showingRemoved = false;
    // Makes the next ensureProjectSearch prepare the search again from the database as it is now.
    projectSearchReady = false;
    hooks.listLoading();

    auto& table = libraryView.projectTable();
    std::vector<TonvikQueries::ProjectRow> rows;
    if (const auto error = TonvikQueries::loadAllProjects (library.reader(), rows); error.isNotEmpty())
    {
        juce::Logger::writeToLog ("Project list | could not be read | " + error);
        table.setRows ({});
        libraryView.projectTree().setSections ({}, {}, {}, {}, {}, {}, {}, 0, {}, 0);
        table.setEmptyMessage (TRANS ("The project list could not be read. Details are in the log."));
        // After a failed read no uid may resolve to an id from the old list, so listedProjectId
        // gives -1 for each of them.
        projectIdByUid.clear();
        showProjectTable();
        return false;
    }

    projectIdByUid.clear();
    projectIdByUid.reserve (rows.size());
    for (const auto& row : rows)
        projectIdByUid[row.uid] = row.id;
    hooks.projectsRead (rows, false);
    projectList.setRows (rows);
    libraryView.libraryBar().setExportAvailable (projectList.size() > 0);
    // Must come after setRows, because the pruning compares the filter with the model's unfiltered
    // rows.
    pruneDawFilter();
    projectList.sortBy ((ProjectListModel::Column) tableSortColumn, tableSortAscending);
    // The text still standing in the search field is applied to the new rows, so a reload does not
    // drop the user's search.
    searchLibraryProjects (libraryView.libraryBar().searchText());
    table.setEmptyMessage (TRANS ("No projects in this folder yet."));

    std::vector<TonvikQueries::ProjectRow> removed;
    TonvikQueries::loadRemovedProjects (library.reader(), removed);
    hooks.projectsRead (removed, true);

    rebuildProjectTree();
    showTableRows ({});
    hooks.refreshPluginCounts();
    refreshProjectMidiCounts();
    refreshProjectVersions();
    // A library that holds nothing yet shows the start view with its folder button.
    libraryView.showTable (! rows.empty() || ! removed.empty());
    updateNavigationChrome();

    if (hooks.refreshOpenMaster())
        libraryView.projectDetail().startMasterRefresh();
    return true;
}

bool LibraryFeature::ensureProjectSearch()
{
    // Only a success is remembered. After a failure the flag stays false and the next call tries
    // the load again.
    if (projectSearchReady)
        return true;
    const auto error = TonvikStudioQueries::loadProjectSearch (library.reader());
    projectSearchReady = error.isEmpty();
    if (! projectSearchReady)
        juce::Logger::writeToLog ("Project list | could not prepare search | " + error);
    return projectSearchReady;
}

std::int64_t LibraryFeature::listedProjectId (const juce::String& uid) const
{
    const auto found = projectIdByUid.find (uid);
    // Project ids are looked up by uid, and -1 stands for a uid that is not in the loaded list.
    return found != projectIdByUid.end() ? found->second : -1;
}

juce::String LibraryFeature::listedProjectUid (std::int64_t projectId) const
{
    // The map is keyed by uid, so this direction walks the entries one by one. An id that is not
    // listed gives an empty string.
    const auto found = std::find_if (projectIdByUid.begin(), projectIdByUid.end(),
                                     [projectId] (const auto& entry) { return entry.second == projectId; });
    return found != projectIdByUid.end() ? found->first : juce::String();
}

std::vector<ProjectRowView> LibraryFeature::displayedRows()
{
    auto rows = displayedRowsWithoutPluginFilter();
    // The popup gets the rows before the plugin filter is applied, so its numbers tell what each
    // choice would show. With 10 rows of which the active filter keeps 3, the popup counts over
    // all 10 while the bar below is given 3.
    refreshPluginFilterSection (rows);
    std::vector<ProjectRowView> kept;
    kept.reserve (rows.size());
    for (auto& row : rows)
        if (passesPluginFilter (listedProjectId (row.uid)))
            kept.push_back (std::move (row));

    using Kind = tonvik::ProjectPluginFilterState::Kind;
    using Button = PluginFilterButton::Kind;
    const auto button = pluginFilter.kind == Kind::OnePlugin        ? Button::Plugin
                        : pluginFilter.kind == Kind::WithPluginList ? Button::AnyPlugins
                        : pluginFilter.kind == Kind::MissingPlugins ? Button::MissingPlugins
                                                                    : Button::None;
    // The last argument is true when the missing-plugins filter is active but installations cannot
    // be checked.
    libraryView.libraryBar().setPluginFilter (pluginFilter.label, (int) kept.size(), button,
                                              pluginFilter.kind == Kind::MissingPlugins && ! pluginFilter.canCheckInstalled);
    return kept;
}

bool LibraryFeature::passesPluginFilter (std::int64_t projectId) const
{
    const auto& counts = hooks.pluginCounts();
    return tonvik::projectMatchesPluginFilter (pluginFilter, projectId, counts.counts, counts.projectsByKey);
}

int LibraryFeature::pluginPopupMissingState() const
{
    const auto& pluginScan = hooks.pluginScan();
    const bool scanHeld = pluginScan.has_value();
    // scanHeld is tested first because the optional scan may be empty, and dereferencing an empty
    // one is undefined.
    return tonvik::missingPluginFilterState (pluginFilter.canCheckInstalled, scanHeld,
                                             scanHeld && tonvik::pluginScanCanCheckInstallations (*pluginScan));
}

void LibraryFeature::refreshPluginFilterSection (const std::vector<ProjectRowView>& rows)
{
    auto& popup = libraryView.pluginPopupContent();
    const auto missingState = pluginPopupMissingState();
    const auto& pluginCounts = hooks.pluginCounts();

    // Every key's projects are counted against one set of the listed ids; each row's id is
    // looked up once.
    std::vector<std::int64_t> ids;
    ids.reserve (rows.size());
    for (const auto& row : rows)
        ids.push_back (listedProjectId (row.uid));
    const std::set<std::int64_t> listed (ids.begin(), ids.end());

    using Kind = tonvik::ProjectPluginFilterState::Kind;
    const auto countMatching = [&] (Kind kind)
    {
        // A copy of the current filter with another kind gives the number for a choice that is not
        // active, and leaves the real filter untouched.
        auto filter = pluginFilter;
        filter.kind = kind;
        int n = 0;
        for (const auto id : ids)
            n += tonvik::projectMatchesPluginFilter (filter, id, pluginCounts.counts, pluginCounts.projectsByKey) ? 1 : 0;
        return n;
    };
    popup.setCounts (countMatching (Kind::WithPluginList), countMatching (Kind::MissingPlugins), pluginFilter.canCheckInstalled);
    popup.setMissingState (missingState);

    std::vector<PluginFilterPopup::Group> groups;
    for (const auto& [key, projects] : pluginCounts.projectsByKey)
    {
        // A key without a name has nothing to show in the popup and is left out.
        const auto name = pluginCounts.names.find (key);
        if (name == pluginCounts.names.end())
            continue;
        PluginFilterPopup::Group group;
        group.key = juce::String::fromUTF8 (key.c_str());
        group.name = juce::String::fromUTF8 (name->second.c_str());
        if (const auto label = pluginCounts.labels.find (key); label != pluginCounts.labels.end() && ! label->second.empty())
            group.name << " - " << juce::String::fromUTF8 (label->second.c_str());
        // Counts the projects that are also among the given rows. A plugin used in projects 3, 5
        // and 9 gets 2 when only 5 and 9 are listed. A plugin with 0 stays in the popup.
        for (const auto id : projects)
            group.count += listed.count (id) != 0 ? 1 : 0;
        const auto formats = pluginCounts.formats.find (key);
        group.tooltip = tonvik::pluginTooltipFormats (formats != pluginCounts.formats.end() ? formats->second : std::set<std::string>());
        groups.push_back (std::move (group));
    }
    // Highest count first, then by name without regard to case: Zeta with 4, alpha with 4 and Mid
    // with 7 become Mid, alpha, Zeta. Groups equal in both keep the order they were collected in.
    std::stable_sort (groups.begin(), groups.end(), [] (const auto& a, const auto& b)
    {
        if (a.count != b.count)
            return a.count > b.count;
        return a.name.compareIgnoreCase (b.name) < 0;
    });
    popup.setGroups (std::move (groups));

    switch (pluginFilter.kind)
    {
        // A plugin key shares one argument with the fixed words "missing" and "all" used below.
        case Kind::OnePlugin: popup.setActiveFilter (juce::String::fromUTF8 (pluginFilter.pluginKey.c_str())); break;
        case Kind::MissingPlugins: popup.setActiveFilter ("missing"); break;
        case Kind::WithPluginList: popup.setActiveFilter ("all"); break;
        case Kind::None: popup.clearActiveFilter(); break;
    }
}

void LibraryFeature::refreshProjectMidiCounts()
{
    if (! library.isOpen())
        return;
    const auto generation = ++midiCountsGeneration;
    // Jobs still waiting are dropped. One that is already running is neither interrupted nor
    // waited for, and its result fails the generation check instead.
    midiCountPool.removeAllJobs (false, 0);
    // The job takes copies of the file and the generation and does not touch the feature on the
    // pool thread. The weak reference is first tested back on the message thread.
    midiCountPool.addJob ([self = juce::WeakReference<LibraryFeature> (this), file = library.databaseFile(), generation]
    {
        const auto started = juce::Time::getMillisecondCounter();
        TonvikDatabase reader;
        // Set before open, so that an open cut short by a stop can be told from a real failure and
        // is not logged as one.
        reader.stopWhen (thisJobAskedToStop);
        if (! reader.open (file, TonvikDatabase::Role::Reader))
        {
            if (! reader.stopAsked())
                juce::Logger::writeToLog ("Library | midi counts | could not open database | " + reader.lastError);
            return;
        }
        std::map<std::int64_t, std::int32_t> read;
        const auto error = TonvikMidiCountQueries::loadMidiClipCounts (reader, read);
        // Counts cut short are neither shown nor taken for a library without MIDI.
        if (reader.stopAsked())
            return;
        if (error.isNotEmpty())
        {
            juce::Logger::writeToLog ("Library | midi counts | read failed | " + error);
            return;
        }
        juce::Logger::writeToLog ("Library | midi counts | projects " + juce::String (read.size()) + " | ms "
                                  + juce::String (juce::Time::getMillisecondCounter() - started));
        // The query reads 32-bit counts while the model is given plain int, so the map is copied
        // into one of the other type.
        std::map<std::int64_t, int> counts (read.begin(), read.end());
        // mutable lets the captured map be moved into the model instead of copied.
        juce::MessageManager::callAsync ([self, generation, counts = std::move (counts)]() mutable
        {
            // The null test has to come first. The generation differs when a reload or a newer
            // count started meanwhile: a job started as 5 is ignored once the counter stands at 6.
            if (self == nullptr || self->midiCountsGeneration != generation)
                return;
            self->projectList.setMidiCounts (std::move (counts));
            // Rows sorted by this column were ordered without these counts and need sorting again.
            // Other columns do not depend on them.
            if (self->tableSortColumn == ProjectListModel::Midi)
                self->projectList.sortBy (ProjectListModel::Midi, self->tableSortAscending);
            self->refreshFilteredTable();
        });
    });
}

void LibraryFeature::wirePluginFilter()
{
    auto& bar = libraryView.libraryBar();
    auto& popup = libraryView.pluginPopupContent();
    using Kind = tonvik::ProjectPluginFilterState::Kind;

    // Shared by choosing and clearing. The callbacks below capture it by copy, since this local is
    // gone when wirePluginFilter returns.
    const auto filterChanged = [this]
    {
        refreshFilteredTable();
        showProjectTable();
        rebuildProjectTree();
        updateNavigationChrome();
    };

    bar.onPluginsClicked = [this]
    {
        // A second click on the button closes the popup again.
        if (libraryView.isPluginPopupShowing())
        {
            libraryView.dismissPluginPopup();
            return;
        }
        // A scan is requested when none is held. The missing state is read after the request, so
        // the popup opens with the state as it is then.
        if (! hooks.pluginScan().has_value())
            hooks.requestPluginScan (false);
        libraryView.libraryBar().setPluginsOpen (true);
        libraryView.pluginPopupContent().setMissingState (pluginPopupMissingState());
        libraryView.showPluginPopup();
    };

    popup.onChoose = [this, filterChanged] (const juce::String& kind, const juce::String& key, const juce::String& label)
    {
        // Without a way to check installations this choice does nothing, and the popup stays open.
        if (kind == "missing" && ! pluginFilter.canCheckInstalled)
            return;
        // Choosing what is already active turns the filter off. For a plugin the key must match
        // too, so picking another plugin switches to it. An empty key counts as the active plugin
        // and clears the filter.
        const bool again = (kind == "all" && pluginFilter.kind == Kind::WithPluginList)
                           || (kind == "missing" && pluginFilter.kind == Kind::MissingPlugins)
                           || (kind == "group" && pluginFilter.kind == Kind::OnePlugin
                               && (key.isEmpty() || key.toStdString() == pluginFilter.pluginKey));
        if (again)
        {
            pluginFilter.kind = Kind::None;
            pluginFilter.pluginKey.clear();
            pluginFilter.label.clear();
        }
        else
        {
            // Usage is counted when a filter is set, not when it is turned off. Choosing missing
            // plugins raises both counters.
            hooks.countUsage ("plugins.filter_library", 1);
            if (kind == "missing")
                hooks.countUsage ("plugins.filter_missing", 1);
            // Any kind other than "all" and "missing" is taken as a single plugin.
            pluginFilter.kind = kind == "all" ? Kind::WithPluginList : kind == "missing" ? Kind::MissingPlugins : Kind::OnePlugin;
            pluginFilter.pluginKey = key.toStdString();
            pluginFilter.label = label;
        }
        filterChanged();
        libraryView.dismissPluginPopup();
    };

    bar.onPluginFilterCleared = [this, filterChanged]
    {
        pluginFilter.kind = Kind::None;
        pluginFilter.pluginKey.clear();
        pluginFilter.label.clear();
        filterChanged();
    };
}
