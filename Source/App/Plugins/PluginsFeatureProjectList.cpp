/*
 * Collects the projects that use one plugin and shows them in a card that opens at once and is
 * filled when the background read lands. The job gets copies of the plugin's row and device ids,
 * so a new count can replace the originals while it runs. A generation number and a safe pointer
 * to the box discard a result whose card was closed or followed by another. The rows and text that
 * land are kept in pluginState, where the save and web page actions find them.
 */
#include "App/Plugins/PluginsFeature.h"

#include "App/FileOpening.h"
#include "Core/Bytes/SafeFileName.h"
#include "FilterStudio/StudioDates.h"
#include "Library/Database/JobStop.h"
#include "Library/Queries/Plugins/QueriesPluginProjectList.h"
#include "Library/Places/ReportsFolder.h"
#include "Library/Places/TonvikLibrary.h"
#include "UI/Plugins/PluginProjectList.h"
#include "UI/Plugins/PluginProjectListBox.h"
#include "UI/Widgets/TonvikDialog.h"

#include <algorithm>

// The part of the plugin sheet's "Export project list...": the projects that use one plugin,
// read on the sheet's pool, shown in a card and saved as text or opened as a web page.

namespace
{
/** Where a device sits, as the list names it. */
juce::String placeOf (const TonvikPluginProjectListQueries::Device& device)
{
    // The track id decides, not the name: a device on a track without a name is still listed by
    // track, and only one without a track id is listed by its channel.
    if (device.trackId)
        return device.trackName.empty() ? TRANS ("Unnamed track") : juce::String::fromUTF8 (device.trackName.c_str());
    return device.channel.empty() ? TRANS ("On a channel")
                                  : TRANS ("On channel: NAME").replace ("NAME", juce::String::fromUTF8 (device.channel.c_str()));
}

/** The rows of the list: a project once with its places, dated ones first and newest first,
    the rest by name. Nothing when a read failed (logged). */
std::optional<std::vector<PluginProjectListRow>> readProjectList (const juce::File& databaseFile,
                                                                  const std::vector<std::int64_t>& deviceIds, std::size_t& deviceRows)
{
    TonvikDatabase reader;
    reader.stopWhen (thisJobAskedToStop);
    if (! reader.open (databaseFile, TonvikDatabase::Role::Reader))
    {
        if (! reader.stopAsked())
            juce::Logger::writeToLog ("Library | plugin project list | could not open database | " + reader.lastError);
        return std::nullopt;
    }
    std::vector<TonvikPluginProjectListQueries::Device> devices;
    std::vector<TonvikStudioQueries::ProjectName> names;
    juce::String failure;
    // Both reads share one transaction, so the names belong to the same state of the library as
    // the devices. Names are loaded only for the projects those devices sit in.
    const bool read = reader.inTransaction ([&]
    {
        failure = TonvikPluginProjectListQueries::loadDevices (reader, deviceIds, devices);
        if (failure.isEmpty())
        {
            std::set<std::int64_t> projectIds;
            for (const auto& device : devices)
                projectIds.insert (device.projectId);
            failure = TonvikStudioQueries::loadProjectNamesOf (reader, projectIds, names);
        }
        return failure.isEmpty();
    });
    // Checked before the read's result, since a stop can make the read fail and should leave no
    // error in the log.
    if (reader.stopAsked())
        return std::nullopt;
    if (! read)
    {
        juce::Logger::writeToLog ("Library | plugin project list | read failed | " + failure);
        return std::nullopt;
    }
    // Counts devices, not projects, and is used for the log line alone.
    deviceRows = devices.size();

    struct Project
    {
        PluginProjectListRow row;
        // A set, so a place is listed once: three devices on a track "Drums" and one on "Bass"
        // give "Bass" and "Drums", in sorted order.
        std::set<juce::String> places;
    };
    std::map<std::int64_t, Project> projects;
    for (const auto& device : devices)
    {
        auto& project = projects[device.projectId];
        project.row.dawKey = juce::String::fromUTF8 (device.sourceFormat.c_str());
        project.row.path = juce::String::fromUTF8 (device.path.c_str());
        project.places.insert (placeOf (device));
    }

    std::vector<PluginProjectListRow> rows;
    for (auto& [id, project] : projects)
    {
        // The binary search relies on names being in ascending order of project id. It finds the
        // first id that is not smaller, so the match has to be tested afterwards: looking for 5
        // among 3 and 9 lands on 9.
        const auto name = std::lower_bound (names.begin(), names.end(), id,
                                            [] (const TonvikStudioQueries::ProjectName& n, std::int64_t wanted) { return n.projectId < wanted; });
        if (name != names.end() && name->projectId == id)
        {
            project.row.projectName = name->name;
            if (const auto date = studioDateForProjects (std::set<std::int64_t> { id }, names, true); date.hasDate)
                project.row.year = date.year;
            for (const auto& place : project.places)
                project.row.trackNames.add (place);
        }
        rows.push_back (std::move (project.row));
    }
    // For example B 2023, A without a year, C 2024 and a 2023 become C, a, B, A. The rows arrive
    // in order of project id, and the stable sort keeps that order where year and name are equal.
    std::stable_sort (rows.begin(), rows.end(), [] (const PluginProjectListRow& a, const PluginProjectListRow& b)
    {
        if (a.year.has_value() != b.year.has_value())
            return a.year.has_value();
        if (a.year && *a.year != *b.year)
            return *a.year > *b.year;
        return a.projectName.compareIgnoreCase (b.projectName) < 0;
    });
    return rows;
}
} // namespace

void PluginsFeature::showPluginProjectList (const juce::String& key)
{
    const auto devices = pluginState.rowDevices.find (key.toStdString());
    const auto row = std::find_if (pluginState.rows.begin(), pluginState.rows.end(),
                                   [&key] (const PluginOverviewRow& r) { return r.key == key; });
    // The key comes from the view and may no longer be among the rows of the latest count; no card
    // opens then.
    if (devices == pluginState.rowDevices.end() || row == pluginState.rows.end())
        return;

    auto box = std::make_shared<PluginProjectListBox>();
    box->setOptions ({ TRANS ("Open as web page"), TRANS ("Save as text file..."),
                       TRANS ("Paths point to where the project was when Tonvik read it."), {}, {} });
    box->onFirstAction = [this] { openPluginProjectListPage(); };
    box->onSecondAction = [this] { savePluginProjectList(); };

    // Name and row are set and the old rows and text emptied before the card shows, so its buttons
    // cannot hand out the previous plugin's list while the read is running.
    pluginState.projectListName = row->name;
    pluginState.projectListRow = *row;
    pluginState.projectListRows.clear();
    pluginState.projectListText.clear();

    TonvikDialog::Options options;
    options.title = PluginProjectListBox::heading (row->name);
    options.message = PluginProjectListBox::subtitle (row->projectCount, row->trackCount);
    options.acceptText = TRANS ("Close");
    options.dismissable = true;
    options.extra = box;
    // The two cases meet without a jump: a parent of 979 gives 899, and from 980 on the width is
    // 900.
    options.width = dialogParent.getWidth() < 980 ? dialogParent.getWidth() - 80 : 900;
    // Raised for each card, which makes the results of earlier reads outdated.
    const auto generation = ++pluginState.projectListGeneration;
    TonvikDialog::show (&dialogParent, options, [] (bool) {});

    // Everything is captured by value, because applyPluginCounts may replace the rows and device
    // ids these iterators point to before the job runs. The weak and safe pointers are tested only
    // back on the message thread.
    pluginSheetPool.addJob ([self = juce::WeakReference<PluginsFeature> (this),
                             list = juce::Component::SafePointer<PluginProjectListBox> (box.get()), generation, plugin = *row,
                             ids = devices->second, file = library.databaseFile()]
    {
        const auto started = juce::Time::getMillisecondCounter();
        std::size_t deviceRows = 0;
        auto rows = readProjectList (file, ids, deviceRows);
        // A list cut short is no list that could not be read.
        if (thisJobAskedToStop())
            return;
        juce::String text;
        if (rows)
        {
            // The text is put together here on the pool thread, so a long list does not hold up
            // the message thread.
            text = pluginProjectListText (plugin, *rows);
            juce::Logger::writeToLog ("Library | plugin project list | rows " + juce::String (deviceRows) + " | ms "
                                      + juce::String ((juce::int64) (juce::Time::getMillisecondCounter() - started)));
        }
        juce::MessageManager::callAsync ([self, list, generation, name = plugin.name, rows = std::move (rows), text]() mutable
        {
            // pluginState has room for one list only. If plugin A's card got generation 1 and B's
            // got 2, A's late result stops here and cannot overwrite B's. self is tested first
            // because the last test reads through it.
            if (self == nullptr || list == nullptr || self->pluginState.projectListGeneration != generation)
                return;
            if (! rows)
            {
                // The stored rows and text stay empty as the opening of the card left them.
                list->setError (TRANS ("The project list could not be read. Details are in the log."));
                return;
            }
            // Stored before the box shows the text, so that its buttons act on the list the user
            // sees.
            self->pluginState.projectListName = name;
            self->pluginState.projectListRows = std::move (*rows);
            self->pluginState.projectListText = text;
            list->setText (text);
        });
    });
}

void PluginsFeature::savePluginProjectList()
{
    const auto title = TRANS ("Projects with NAME").replace ("NAME", pluginState.projectListName);
    choosePluginReportFile (TRANS ("Save as text file..."), title + ".txt", "*.txt",
                            [self = juce::WeakReference<PluginsFeature> (this)] (const juce::File& file)
    {
        // The save chooser can answer long after the click, so the feature is tested again before
        // its text is read. The file is written as UTF-8 with Windows line ends.
        if (self != nullptr)
            file.replaceWithText (self->pluginState.projectListText, false, false, "\r\n");
    });
}

void PluginsFeature::openPluginProjectListPage()
{
    const auto folder = ReportsFolder::ensure (TonvikPaths (library.dataFolder()));
    // Without a reports folder there is nowhere to write the page, so nothing is opened.
    if (folder == juce::File())
        return;
    // A plugin's name can hold characters that a file name cannot, so it goes through safeFileName
    // first.
    const auto base = juce::String::fromUTF8 (
        tonvik::safeFileName ((pluginState.projectListName + " projects").toStdString(), "Plugin projects").c_str());
    // The page is made from the stored row and rows, not from the text in the card. An empty File
    // in return means there is no page to open.
    const auto page = ReportsFolder::writeNewFile (folder, base, ".html",
                                                   pluginProjectListHtml (pluginState.projectListRow, pluginState.projectListRows), "\r\n");
    if (page != juce::File())
        FileOpening::open (page, "Plugin project list | browser could not open | ", pluginReportOpener);
}
