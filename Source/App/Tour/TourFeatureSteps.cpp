/*
 * Lists the eleven steps of the tour and fills the screen that each one talks about. A step
 * carries its texts, a callback that puts the demo data into the views, and a callback that
 * returns the area to highlight in the host's coordinates. Each screen callback sets the main tab
 * and opens or closes the project page itself, so it does not rely on the step before it. The data
 * goes only into the views; finishTour() later clears it or loads the user's own over it.
 */
#include "App/Tour/TourFeature.h"

#include "App/Playback/ArrangementCorner.h"
#include "App/Tour/TourDemo.h"
#include "UI/Library/LibraryView.h"
#include "UI/MusicDna/MusicDnaView.h"
#include "UI/Plugins/PluginOverviewView.h"
#include "UI/Plugins/PluginSoundSheetRows.h"
#include "UI/FilterStudio/FilterStudioView.h"
#include "UI/Widgets/TonvikTabBar.h"

#include <algorithm>

// The tour's steps and the demo screens each of them shows.

std::vector<TourOverlay::Step> TourFeature::tourSteps()
{
    // Each target is asked again at every layout, so the highlight follows a resized window.
    const auto areaOf = [this] (juce::Component& component)
    { return [this, &component] { return host.getLocalArea (&component, component.getLocalBounds()); }; };
    const auto demoList = [this] { showTourProjects(); };
    const auto studioWithoutDock = [this] { showTourStudio (false); };
    // Makes the callback for a tab that needs no more than its data and its selection. The data is
    // set before the tab is shown, so the tab opens on the example.
    const auto mainTab = [this] (int index)
    {
        return [this, index]
        {
            // The project page may still be open from an earlier step and is closed first.
            libraryView.showDetail (false);
            if (index == 2)
                dnaView.setData (TourDemo::musicDna());
            if (index == 3)
            {
                pluginView.setState (TourDemo::plugins());
                // Has to follow setState(), because it reads the shown rows and the selected
                // plugin back from the view.
                showTourPluginProjects();
            }
            tabs.setSelectedTab (index);
            hooks.showTab (index);
        };
    };
    // Looks the tab up at every call instead of keeping a reference to it, and gives an empty area
    // when there is no tab at that index.
    const auto tabArea = [this] (int index)
    {
        return [this, index]
        {
            auto* tab = tabs.getTabComponent (index);
            return tab != nullptr ? host.getLocalArea (tab, tab->getLocalBounds()) : juce::Rectangle<int>();
        };
    };
    auto& bar = libraryView.libraryBar();
    auto& table = libraryView.projectTable();

    // The size is fixed and the steps are assigned by index, so a new step needs both a larger
    // size and a renumbering of those after it.
    std::vector<TourOverlay::Step> steps (11);
    // The empty last entry means that this step highlights no area.
    steps[0] = { TRANS ("Your old projects are full of ideas"),
                 TRANS ("Melodies, chord progressions, beats and samples you made years ago sit buried in project files. "
                        "Tonvik finds them again, so you can reuse them. You never have to open your DAW for it."),
                 {},
                 { { TRANS ("Find"), TRANS ("every MIDI clip and sample across all your projects") },
                   { TRANS ("Listen"), TRANS ("right here, with one click") },
                   { TRANS ("Reuse"), TRANS ("drag it into your new track as MIDI or audio") } },
                 true,
                 demoList,
                 {} };
    steps[1] = { TRANS ("Start here: add your projects"),
                 TRANS ("Choose one or more folders with your projects, or drop them onto the window. Subfolders are searched "
                        "too."),
                 TRANS ("Tonvik only reads. Your project files are never changed or moved."),
                 {},
                 false,
                 demoList,
                 areaOf (bar.addProjectsButton()) };
    // Highlights only the top three rows. Their bounds are relative to the table and are converted
    // to the host's coordinates like the other areas.
    steps[2] = { TRANS ("Your project library"),
                 TRANS ("Every project Tonvik has read lands here, with its key, tempo, DAW and what is inside. Open a project "
                        "to see its clips and samples."),
                 TRANS ("The example projects you see during this tour disappear when it ends."),
                 {},
                 false,
                 demoList,
                 [this, &table] { return host.getLocalArea (&table, table.topRowsBounds (3)); } };
    // The search terms themselves stay outside the translated texts, so they read the same in
    // every language.
    steps[3] = { TRANS ("Find anything"),
                 TRANS ("Search names, artist, genre and comment. Words may be incomplete: ware finds \"Warehouse\"."),
                 "+dub +techno  " + TRANS ("both words must appear") + "\ndub -template  " + TRANS ("dub, but not template"),
                 {},
                 false,
                 demoList,
                 areaOf (bar.searchBox()) };
    steps[4] = { TRANS ("Inside a project"),
                 TRANS ("A project opens on its arrangement. The tabs next to it list its samples, MIDI clips, session clips, "
                        "instruments and plugins, and notes on anything that could not be read."),
                 {},
                 {},
                 false,
                 [this] { showTourProjectPage(); },
                 areaOf (libraryView.projectDetail().tabBar()) };
    // Shows the list again after the project page of the step before, since the export control
    // belongs to the library bar.
    steps[5] = { TRANS ("Take a project to another DAW"),
                 TRANS ("Select one or more projects and click Export. Tonvik writes them as Ableton Live, REAPER, Logic Pro, "
                        "FL Studio or DAWproject, or as plain MIDI and audio files."),
                 TRANS ("DAWproject opens in Bitwig, Studio One and Cubase."),
                 {},
                 false,
                 demoList,
                 areaOf (bar.exportControl()) };
    steps[6] = { TRANS ("Filter studio"),
                 TRANS ("Every clip and sample from all your projects in one place. Narrow it down by length, key, tempo or "
                        "DAW, or show only patterns you used in more than one project."),
                 {},
                 {},
                 false,
                 studioWithoutDock,
                 areaOf (studioView.panelView()) };
    steps[7] = { TRANS ("Listen, then drag it out"),
                 TRANS ("Click a clip to hear it. Drag it into your DAW as a MIDI file, or a sample as audio. Similar clips are "
                        "listed right below."),
                 {},
                 {},
                 false,
                 [this] { showTourStudio (true); },
                 areaOf (studioView.detailDock()) };
    steps[8] = { TRANS ("Your Music DNA"),
                 TRANS ("See what your music is made of: keys, tempo, DAWs and plugins across all your songs, placed in the "
                        "year you made them."),
                 TRANS ("An optional text about your style is the only part that goes online, and only when you ask for it."),
                 {},
                 false,
                 mainTab (2),
                 tabArea (2) };
    // Missing plugins are there to be seen: the demo marks Mono Bass and String Machine that way.
    steps[9] = { TRANS ("Your plugins"),
                 TRANS ("Every plugin your projects use, most used first. See which ones are missing on this computer. Click a "
                        "track to hear its sound, then drag it out as audio."),
                 TRANS ("Plugins that are not installed here are marked as missing."),
                 {},
                 false,
                 mainTab (3),
                 tabArea (3) };
    // The gear is highlighted over the Filter studio, so this step brings back the demo clips and
    // closes the dock again.
    steps[10] = { TRANS ("Settings"),
                  TRANS ("Sound output, MIDI device and language live here."),
                  TRANS ("You can start this tour again any time: Settings, General, Tour."),
                  {},
                  false,
                  studioWithoutDock,
                  areaOf (settingsButton) };
    return steps;
}

// Replaces the rows in the table view only; finishTour() loads the user's list again through
// loadProjects().
void TourFeature::showTourProjects()
{
    libraryView.projectTable().setRows (TourDemo::projects());
    // Set by hand, as the example rows do not come from the library; the step about exporting
    // points at this control.
    libraryView.libraryBar().setExportAvailable (true);
    libraryView.showTable (true);
    libraryView.showDetail (false);
    tabs.setSelectedTab (0);
    hooks.showTab (0);
}

void TourFeature::showTourPluginProjects()
{
    // The made-up plugins have no tracks in the library to read, so the sheet lists their
    // projects straight from the demo.
    const auto& state = pluginView.shownState();
    const auto selected = std::find_if (state.rows.begin(), state.rows.end(), [this] (const PluginOverviewRow& row)
                                        { return row.key == pluginView.selectedPluginKey(); });
    // Without a selected plugin there is no sheet to fill.
    if (selected == state.rows.end())
        return;
    auto& list = pluginView.pluginSheet().soundList;
    // Clears any message first, so that the list shows the projects.
    list.setMessage ({});
    list.setProjects (pluginSoundSheetRows ({}, selected->projects, nullptr));
}

// Opens the page on the example's arrangement. Head, tabs and arrangement all describe "Warehouse
// Dub", the first row of the demo table.
void TourFeature::showTourProjectPage()
{
    auto& page = libraryView.projectDetail();
    // The page holds the example now: nothing of the project it showed before, neither its
    // length nor its master or preview, stays on it.
    hooks.forgetLoadedProject();
    // setData() below gets the example's page records; the strip's master, picture and playback
    // are cleared here one by one.
    auto& strip = page.masterStrip();
    strip.setMaster ({});
    strip.setPreviewPicture (nullptr);
    strip.setPlayback (false, false, std::nullopt, {});
    const auto demo = TourDemo::arrangement();
    // The clock shows the start and the example's length, about 62 seconds, in place of the
    // previous project's times.
    page.arrangementView().setClock (ArrangementCorner::clockText (0.0), ArrangementCorner::clockText (TourDemo::lengthSeconds()));
    page.setData (TourDemo::head(), TourDemo::tabs(), demo, {}, {}, {}, {}, {}, {});
    // Comes after setData(), which brings the tabs to choose from.
    page.selectTab (ProjectTabKind::Arrangement);
    libraryView.showDetail (true);
    tabs.setSelectedTab (0);
    hooks.showTab (0);
}

// Fills the whole Filter studio from fixed values, with the first clip in the dock or with the
// dock closed. The counts in the menus are written by hand and not taken from tiles(), so they
// have to be adjusted when the demo clips change.
void TourFeature::showTourStudio (bool withDock)
{
    libraryView.showDetail (false);
    // Changes the view's mode only. The user's mode stays with the studio, and finishTour() reads
    // it from there to put it back.
    studioView.setStudioMode (StudioMode::midiClips);
    studioView.setLibraryEmpty (false);
    // The step about the filter highlights this panel, so it has to be open even if the user had
    // closed it; finishTour() restores the saved state.
    studioView.setFilterOpen (true);

    const auto value = [] (const juce::String& text, const juce::String& count)
    {
        StudioMenuValue menuValue;
        menuValue.text = text;
        menuValue.count = count;
        return menuValue;
    };
    studioView.setMenus ({ value (TRANS ("3-4 bars"), "8") }, { value (TRANS ("Middle"), "8") });
    StudioMoreMenus more;
    more.keys = { value ("F minor", "3"), value ("D minor", "2"), value ("G minor", "1") };
    more.severalProjects = value (TRANS ("Only in 2+ projects"), "2");
    more.hideUnnamed = value (TRANS ("Hide unnamed clips"), "0");
    studioView.setMoreMenus (std::move (more));
    StudioTypeMenu types;
    // The label is the icon's key and stays untranslated; only the text is translated.
    const auto chip = [] (const char* label, const char* text, const char* count)
    {
        StudioTypeChip made;
        made.text = juce::translate (text);
        made.countText = count;
        made.iconKey = label;
        return made;
    };
    types.instrumentChips = { chip ("keys", "Keys", "5"), chip ("bass", "Bass", "2") };
    types.roleChips = { chip ("chords", "Chords", "4"), chip ("melody", "Melody", "2"), chip ("pad", "Pad", "1") };
    studioView.setTypeMenu (std::move (types));
    // The replacement is case-sensitive, so only the capital placeholders change and the word
    // "patterns" stays.
    studioView.setResults (TourDemo::tiles(),
                           TRANS ("PATTERNS patterns from CLIPS clips").replace ("PATTERNS", "8").replace ("CLIPS", "8"), {});

    // A record with a clip also reopens a dock that an earlier step closed, while the empty record
    // takes the clip away. startTour() notes whether the user had closed the dock, which lets
    // finishTour() tell that apart from the closing below.
    studioView.setDock (withDock ? TourDemo::dock() : StudioDockData());
    // Without a clip the dock would only say so; closing it gives its column to the clips.
    if (! withDock && ! studioView.isDockClosedByUser() && studioView.detailDock().onClose)
        studioView.detailDock().onClose();
    // 1 is the first demo tile, the clip shown in the dock; 0 matches no tile and clears the
    // selection.
    studioView.tileGrid().setSelected (withDock ? 1 : 0);
    tabs.setSelectedTab (1);
    hooks.showTab (1);
}

