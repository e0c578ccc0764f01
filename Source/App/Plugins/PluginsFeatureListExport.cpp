/*
 * Copies the tab's rows when the export card opens and serves the text, the page and the table
 * from that copy, so a later count or filter change does not alter an open card. The card's
 * callbacks share the copy and reach the feature through a weak reference, as the card or a file
 * chooser can answer late. The page is written to the reports folder and opened, while the table
 * goes through a save step that the project list uses too and that remembers the last folder.
 */
#include "App/Plugins/PluginsFeature.h"

#include "App/Settings/DiagnosticReport.h"
#include "App/FileOpening.h"
#include "Core/Bytes/SafeFileName.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"
#include "Library/Places/ReportsFolder.h"
#include "UI/Plugins/PluginOverviewList.h"
#include "UI/Plugins/PluginOverviewView.h"
#include "UI/Plugins/PluginProjectListBox.h"
#include "UI/Widgets/TonvikDialog.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/ShownNumber.h"

// The part of the Plugins main tab's "Export list...": the plugin list as text in a card,
// as a web page in the browser, and as a table saved where the user chooses.

namespace
{
/** What the card's callbacks share: the two row lists, and the content they act for. */
struct ListExport
{
    std::vector<PluginOverviewRow> shown, all;
    bool filtered = false;
    // Weak because the box holds callbacks that hold this struct; a strong pointer back would
    // close a cycle and neither would be freed.
    std::weak_ptr<PluginProjectListBox> box;

    const std::vector<PluginOverviewRow>& rowsUsed (const PluginProjectListBox& content) const
    {
        // The second choice counts only when rows are hidden. Otherwise the card offers no choice
        // and shown already has as many rows as all.
        return filtered && content.secondChosen() ? all : shown;
    }
};

// A stored folder is used only while it is an existing directory. An empty setting, or a folder
// removed since, leads to the downloads folder.
juce::File pluginReportStartFolder (AppConfig& settings)
{
    const auto text = settings.readText ("plugin_report_folder");
    const juce::File stored (text);
    return text.isNotEmpty() && juce::File::isAbsolutePath (stored.getFullPathName())
                   && stored.isDirectory()
               ? stored
               : DiagnosticReport::downloadsFolder();
}
} // namespace

void PluginsFeature::choosePluginReportFile (const juce::String& title, const juce::String& fileName, const juce::String& pattern,
                                          std::function<void (const juce::File&)> chosen)
{
    const auto suggested = pluginReportStartFolder (settings).getChildFile (fileName);
    // Both the test's answer and the chooser's end here. A cancelled chooser gives an empty File,
    // which leaves the stored folder alone and never reaches chosen. The folder is stored before
    // chosen runs, so it is remembered whatever becomes of the write.
    const auto take = [self = juce::WeakReference<PluginsFeature> (this), chosen] (const juce::File& file)
    {
        if (self == nullptr || file == juce::File())
            return;
        self->settings.writeText ("plugin_report_folder", file.getParentDirectory().getFullPathName());
        chosen (file);
    };
    if (pluginReportSaveAnswer)
    {
        take (pluginReportSaveAnswer (title, suggested));
        return;
    }
    // Kept in pluginState because launchAsync returns at once and the chooser has to live until
    // its callback has run.
    pluginState.reportChooser = std::make_unique<juce::FileChooser> (title, suggested, pattern, true);
    pluginState.reportChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                                            [take] (const juce::FileChooser& chooser) { take (chooser.getResult()); });
}

void PluginsFeature::showPluginListExport()
{
    // During a count the rows are about to be replaced, and without rows there is nothing to list.
    if (pluginState.busy || pluginState.rows.empty())
        return;

    auto shared = std::make_shared<ListExport>();
    shared->shown = pluginView.overviewTable().shownRows();
    shared->all = pluginView.allRowsForExport();
    const auto shownCount = (int) shared->shown.size(), total = (int) shared->all.size();
    // Decided by size alone: 12 shown of 340 gives the card its two choices, 340 of 340 leaves
    // both labels empty and sets no choice handler.
    shared->filtered = shownCount != total;

    auto box = std::make_shared<PluginProjectListBox>();
    shared->box = box;
    box->setOptions ({ TRANS ("Open in browser"), TRANS ("Save as table (CSV)..."),
                       TRANS ("The list follows the filters and the search of the Plugins tab."),
                       shared->filtered ? TRANS ("Shown plugins (COUNT)").replace ("COUNT", ShownNumber::count (shownCount)) : juce::String(),
                       shared->filtered ? TRANS ("All plugins (COUNT)").replace ("COUNT", ShownNumber::count (total)) : juce::String() });
    box->setText (pluginOverviewListText (shared->shown, shownCount, total));
    box->setChoice (false);
    if (shared->filtered)
        box->onChoice = [shared] (bool second)
        {
            // With 12 of 340 shown, the first choice is headed by the numbers 12 and 340, the
            // second by 340 and 340.
            if (auto content = shared->box.lock())
                content->setText (second ? pluginOverviewListText (shared->all, (int) shared->all.size(), (int) shared->all.size())
                                         : pluginOverviewListText (shared->shown, (int) shared->shown.size(), (int) shared->all.size()));
        };

    box->onFirstAction = [self = juce::WeakReference<PluginsFeature> (this), shared]
    {
        // The locked pointer keeps the box alive to the end of the callback, where rowsUsed still
        // asks it for the choice.
        auto content = shared->box.lock();
        if (self == nullptr || content == nullptr)
            return;
        const auto folder = ReportsFolder::ensure (TonvikPaths (self->library.dataFolder()));
        if (folder == juce::File())
        {
            juce::Logger::writeToLog ("Plugin list export | could not create reports folder");
            return;
        }
        const auto& rows = shared->rowsUsed (*content);
        const auto base = juce::String::fromUTF8 (tonvik::safeFileName ("Tonvik plugin list", "Plugin list").c_str());
        const auto page = ReportsFolder::writeNewFile (folder, base, ".html",
                                                       pluginOverviewListHtml (rows, (int) rows.size(), (int) shared->all.size()), "\r\n");
        if (page != juce::File())
            FileOpening::open (page, "Plugin list export | browser could not open | ", self->pluginReportOpener);
    };
    box->onSecondAction = [self = juce::WeakReference<PluginsFeature> (this), shared]
    {
        auto content = shared->box.lock();
        if (self == nullptr || content == nullptr)
            return;
        // Built at the click and captured by value, so the file holds the choice as it stood then
        // and the write needs neither the card nor its rows.
        const auto csv = pluginOverviewListCsv (shared->rowsUsed (*content));
        self->choosePluginReportFile (TRANS ("Save as table (CSV)..."), "Tonvik plugin list.csv", "*.csv", [csv] (const juce::File& file)
        {
            // The two false flags make JUCE write UTF-8 without a byte order mark.
            file.replaceWithText (csv, false, false, "\r\n");
        });
    };

    TonvikDialog::Options options;
    options.title = TRANS ("Plugin list");
    options.message = shownCount == total ? countedText (shownCount, "1 plugin", "COUNT plugins")
                                          : withPlaceholders (TRANS ("SHOWN of TOTAL plugins shown"),
                                                              { { "SHOWN", ShownNumber::count (shownCount) }, { "TOTAL", ShownNumber::count (total) } });
    options.acceptText = TRANS ("Close");
    options.dismissable = true;
    options.extra = box;
    // Leaves 80 pixels of the parent free and stops growing at 1100: a parent of 900 gives 820,
    // one of 1400 gives 1180 - 80 = 1100.
    options.width = std::min (dialogParent.getWidth(), 1180) - 80;
    TonvikDialog::show (&dialogParent, options, [] (bool) {});
}
