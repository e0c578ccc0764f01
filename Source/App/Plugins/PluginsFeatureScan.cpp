#include "App/Plugins/PluginsFeature.h"

#include "App/ReportOpening.h"
#include "Library/Database/JobStop.h"
#include "Plugins/Catalogue/LoadedPluginFacts.h"
#include "Plugins/Hosting/PluginArchitecture.h"
#include "UI/Library/LibraryView.h"
#include "UI/Plugins/PluginListReport.h"
#include "ViewModel/Project/ProjectPageModel.h"

// The part that decides when the plugin folders are scanned, scans them on the plugin pool
// and spreads a finished scan over everything that compares library plugins with installed
// ones.

void PluginsFeature::requestPluginScan (bool force)
{
    auto& tab = libraryView.projectDetail().pluginsView();
    const auto opener = [] (bool asPage, const char* failureLine)
    {
        return [asPage, failureLine] (const PluginListExport& list)
        {
            const auto file = writePluginListReport (list, asPage);
            if (file == juce::File())
                juce::Logger::writeToLog (failureLine);
            else
                openPluginListReport (file);
        };
    };
    tab.onOpenWebPage = opener (true, "Plugins | web page could not be written");
    tab.onOpenTextFile = opener (false, "Plugins | text file could not be written");

    if (! force && pluginScan.has_value())
    {
        showPluginScanOnPage();
        return;
    }
    // A request while a scan runs is served by that scan's result.
    if (pluginScanRunning)
        return;

    pluginScanRunning = true;
    tab.setScanning (true, 0);
    const auto data = library.dataFolder();
    const tonvik::LoadedPluginFactFiles facts { data.getChildFile ("vst3_vendors.tsv"), data.getChildFile ("clap_descriptors.tsv"),
                                                scanChildProgram };
    pluginPool.addJob ([self = juce::WeakReference<PluginsFeature> (this), facts, scanner = pluginScanForJob]
    {
        auto scan = scanner ? scanner() : tonvik::scanInstalledPlugins();
        // Asked so that the answers are cached before a render needs them.
        for (const auto& plugin : scan.plugins)
            tonvik::pluginRunsOnThisMac (juce::File (juce::String::fromUTF8 (plugin.path.c_str())));
        // Closing the program stops the pool's jobs; a plugin being asked then is not waited for.
        tonvik::addLoadedPluginFacts (scan, facts, thisJobAskedToStop);
        juce::MessageManager::callAsync ([self, scan = std::move (scan)]() mutable
        {
            if (self != nullptr)
                self->takePluginScan (std::move (scan));
        });
    });
}

void PluginsFeature::takePluginScan (tonvik::InstalledPluginScan scan)
{
    pluginScanRunning = false;
    const auto found = (int) scan.plugins.size();
    pluginScan = std::move (scan);
    hooks.exportScanChanged();
    showPluginScanOnPage();
    libraryView.projectDetail().pluginsView().setScanning (false, found);
    refreshProjectPluginCounts();
    hooks.studioScanChanged();
}

void PluginsFeature::showPluginScanOnPage()
{
    auto& page = libraryView.projectDetail();
    pageModel.setPluginScan (*pluginScan);
    if (libraryView.isDetailVisibleForTest())
        page.clipsView().setRows (pageModel.clips());
    const auto& head = pageModel.head();
    page.pluginsView().setProjectInfo (head.title, head.applicationName);
    page.pluginsView().setData (pageModel.plugins());
}
