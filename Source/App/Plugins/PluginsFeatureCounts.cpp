/*
 * Counts on a pool thread which plugins each project uses and hands the result to the message
 * thread. A run reads the library through its own reader connection, builds the counts and the
 * tab's rows there, and comes back as one moved value. Each request raises a generation number and
 * its run carries that number, so success and failure alike are ignored once a later request has
 * been made. The scan held at the request is copied into the job, so a scan taken meanwhile does
 * not change what a run counts with.
 */
#include "App/Plugins/PluginsFeature.h"

#include "App/Library/LibraryFeature.h"

#include "FilterStudio/StudioDates.h"
#include "Library/Database/JobStop.h"
#include "Library/Queries/Plugins/QueriesPluginProjectList.h"
#include "Library/Places/TonvikLibrary.h"
#include "Plugins/Catalogue/PluginTooltip.h"
#include "UI/Plugins/PluginOverviewView.h"
#include "ViewModel/ProjectListModel.h"

// The part that recounts the plugins of every library project in the background and hands
// the counts to the Plugins main tab, the project table's plugin cells, the library's plugin
// filter and the open project's head.

namespace
{
/** Everything one count run produced, moved to the message thread in one piece. */
struct PluginCountRun
{
    tonvik::ProjectPluginCounts counts;
    std::vector<TonvikPluginCountQueries::ProjectFormat> projects;
    PluginOverviewModelResult overview;
};

juce::String msSince (juce::uint32 started)
{
    // The subtraction is done in unsigned 32 bits and widened afterwards, so a span across the
    // counter's wrap still comes out right: started at 4294967290 and read at 4, it gives 10.
    return juce::String ((juce::int64) (juce::Time::getMillisecondCounter() - started));
}

/** The count run itself, on the pool thread: nothing when a read failed (logged). */
std::optional<PluginCountRun> countPlugins (const juce::File& databaseFile, const tonvik::InstalledPluginScan* scan)
{
    const auto started = juce::Time::getMillisecondCounter();
    TonvikDatabase reader;
    // Set before open, so that a failed open can be told from a requested stop, which returns
    // without a log line.
    reader.stopWhen (thisJobAskedToStop);
    if (! reader.open (databaseFile, TonvikDatabase::Role::Reader))
    {
        if (! reader.stopAsked())
            juce::Logger::writeToLog ("Library | plugin counts | could not open database | " + reader.lastError);
        return std::nullopt;
    }

    PluginCountRun run;
    std::vector<TonvikPluginCountQueries::DeviceRow> devices;
    std::set<std::int64_t> current;
    std::vector<TonvikStudioQueries::ProjectName> names;
    std::map<std::int64_t, std::string> uids;
    juce::String failure;
    // The five reads in one transaction, so that they see one state of the library.
    const bool failed = ! reader.inTransaction ([&]
    {
        // Each later read runs only while failure is empty, so the first error text is the one
        // that gets logged. The lambda's result tells the transaction whether all reads succeeded.
        failure = TonvikPluginCountQueries::loadProjectFormats (reader, run.projects);
        if (failure.isEmpty())
            failure = TonvikPluginCountQueries::loadDevices (reader, devices);
        if (failure.isEmpty())
            failure = TonvikPluginCountQueries::loadCurrentProjectDeviceCalcs (reader, current);
        if (failure.isEmpty())
            failure = TonvikStudioQueries::loadProjectNames (reader, names, false);
        if (failure.isEmpty())
            failure = TonvikPluginProjectListQueries::loadProjectUids (reader, uids);
        return failure.isEmpty();
    });
    // Asked before failed is looked at, because a stop can make a read fail and that is no error
    // to log. A stop that comes after five good reads drops the run too.
    if (reader.stopAsked())
        return std::nullopt;
    if (failed)
    {
        juce::Logger::writeToLog ("Library | plugin counts | read failed | " + failure);
        return std::nullopt;
    }

    std::vector<tonvik::PluginCountProject> counted;
    counted.reserve (run.projects.size());
    for (const auto& project : run.projects)
        counted.push_back ({ project.projectId, project.sourceFormat });
    std::vector<tonvik::DeviceInstallState> states;
    std::vector<tonvik::InstalledFiles> files;
    // Fills states and files besides the counts. The overview model below needs all three, so the
    // counting comes first. A null scan is passed on as it is.
    run.counts = tonvik::countProjectPlugins (counted, devices, current, scan, &states, &files);

    const auto modelStarted = juce::Time::getMillisecondCounter();
    run.overview = makePluginOverviewModel (devices, run.counts.deviceGroupKeys, run.counts.groupNames, states, names, scan,
                                            (std::int32_t) run.projects.size(), files, uids,
                                            [&names] (std::int64_t id) -> std::optional<std::int32_t>
                                            {
                                                // Dates one project at a time, as a set with a
                                                // single id. A project without a date gives no year
                                                // instead of a zero.
                                                const auto date = studioDateForProjects (std::set<std::int64_t> { id }, names, true);
                                                return date.hasDate ? std::optional<std::int32_t> (date.year) : std::nullopt;
                                            });
    juce::Logger::writeToLog ("Library | plugin overview model | groups " + juce::String (run.overview.state.rows.size()) + " | ms "
                              + msSince (modelStarted));
    juce::Logger::writeToLog ("Library | plugin counts | rows " + juce::String (devices.size()) + " | projects "
                              + juce::String (run.projects.size()) + " | ms " + msSince (started));
    return run;
}
} // namespace

void PluginsFeature::refreshProjectPluginCounts()
{
    if (! library.isOpen())
        return;
    // Stays true until this run reports back: pluginCountFailed clears it and applyPluginCounts
    // takes the value from the run's result. While it is set, the list export and the way to the
    // Filter studio do nothing.
    pluginState.busy = true;
    pluginState.message.clear();
    if (! hooks.tourRunning())
        pluginView.setState (pluginState.viewState());
    hooks.countsStarting();

    // With runs 4 and 5 queued, run 4 comes back while the member is already 5 and is ignored; run
    // 5 is applied.
    const auto generation = ++pluginCountsGeneration;
    // Older runs still waiting are not taken off the queue: they run, and their result is
    // dropped for its generation.
    pluginPool.addJob ([self = juce::WeakReference<PluginsFeature> (this), file = library.databaseFile(), scan = pluginScan,
                        generation]() mutable
    {
        // Points into the job's own copy of the scan, or is null when none was held at the
        // request. The copy is moved onwards only after the count has finished with it.
        auto run = countPlugins (file, scan ? &*scan : nullptr);
        // A count cut short is no failed count: nothing is said.
        if (thisJobAskedToStop())
            return;
        if (! run)
        {
            juce::MessageManager::callAsync ([self, generation]
            {
                // The feature may be gone when the message is delivered; the weak reference is
                // then null and the result is dropped.
                if (self != nullptr)
                    self->pluginCountFailed (generation);
            });
            return;
        }
        juce::MessageManager::callAsync ([self, generation, run = std::move (*run), scan = std::move (scan)]() mutable
        {
            if (self != nullptr)
                self->applyPluginCounts (generation, std::move (run.counts), std::move (run.projects), std::move (run.overview),
                                         std::move (scan));
        });
    });
}

void PluginsFeature::applyPluginCounts (int generation, tonvik::ProjectPluginCounts counts,
                                     std::vector<TonvikPluginCountQueries::ProjectFormat> projects,
                                     PluginOverviewModelResult overview, std::optional<tonvik::InstalledPluginScan> scan)
{
    if (generation != pluginCountsGeneration)
        return;

    // These moves empty the run's result, so everything below reads the counts from pluginCounts.
    pluginCounts.counts = std::move (counts.counts);
    pluginCounts.projectsByKey = std::move (counts.projectsByGroup);
    pluginCounts.names = std::move (counts.groupNames);
    pluginCounts.formats = std::move (counts.groupFormats);
    pluginCounts.labels = std::move (counts.groupVendors);

    // The scan this run counted with, not the member pluginScan, which may be newer by now. The
    // cells and tooltips then fit the numbers they stand beside.
    const auto* held = scan ? &*scan : nullptr;
    // A project with a device that cannot be told still shows what was found missing, as its
    // page does.
    const bool checked = held != nullptr && tonvik::pluginScanCanCheckInstallations (*held);
    std::map<std::int64_t, ProjectPluginCountView> cells;
    for (const auto& project : projects)
    {
        const auto count = pluginCounts.counts.find (project.projectId);
        // A project without a count gets no cell at all, rather than one that claims zero plugins.
        if (count == pluginCounts.counts.end())
            continue;
        const auto& c = count->second;
        cells[project.projectId] = { c.known, checked, c.pluginCount, c.missingCount,
                                     tonvik::projectPluginTooltip (c, project.sourceFormat, held) };
    }
    projectList.setPluginCounts (std::move (cells));

    pluginState.busy = overview.state.counting;
    pluginState.message = overview.state.message;
    pluginState.projectCount = overview.state.libraryProjectCount;
    pluginState.rows = std::move (overview.state.rows);
    // Replaced in the same call as the rows, since showPluginProjectList looks up a row and its
    // device ids by the same key and needs both.
    pluginState.rowDevices.clear();
    for (auto& [key, ids] : overview.rowDevices)
        pluginState.rowDevices[key.toStdString()] = std::move (ids);
    pluginState.shownGeneration = generation;
    // The tour shows its own plugins; it hands the tab these rows when it ends.
    if (! hooks.tourRunning())
        pluginView.setState (pluginState.viewState());

    // Called last, so that whatever the hook reads through counts() or overviewState() already
    // comes from this run.
    hooks.countsApplied (checked);
}

// Changes only the busy state and the message, so the rows and tables already held stay in place
// after a failure.
void PluginsFeature::pluginCountFailed (int generation)
{
    if (generation != pluginCountsGeneration)
        return;
    pluginState.busy = false;
    pluginState.message = TRANS ("Could not count plugins. Details are in the log.");
    if (! hooks.tourRunning())
        pluginView.setState (pluginState.viewState());
}
