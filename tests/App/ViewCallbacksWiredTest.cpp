// Every request a main-window view can make reaches the controller: each callback member of
// the views the controller builds is set once it is built. A view tested alone cannot show
// that; a button whose callback nobody assigns does nothing in the program.

#include "ControllerFixture.h"

#include "UI/Arrangement/ArrangementView.h"
#include "UI/Export/ExportWindow.h"
#include "UI/Import/ImportDialog.h"
#include "UI/Library/DawFilterBar.h"
#include "UI/Library/LibraryBar.h"
#include "UI/Library/LibraryView.h"
#include "UI/Library/ProjectTable.h"
#include "UI/Library/ProjectTree.h"
#include "UI/Library/StartView.h"
#include "UI/MusicDna/MusicDnaView.h"
#include "UI/Plugins/PluginOverviewView.h"
#include "UI/Plugins/PluginSheetView.h"
#include "UI/Plugins/PluginSoundList.h"
#include "UI/Project/ClipsView.h"
#include "UI/Project/InstrumentsView.h"
#include "UI/Project/MasterStrip.h"
#include "UI/Project/PluginsTabView.h"
#include "UI/Project/ProjectDetailView.h"
#include "UI/Project/SamplesView.h"
#include "UI/Project/SessionView.h"
#include "UI/FilterStudio/FilterStudioView.h"
#include "UI/FilterStudio/StudioTiles.h"
#include "UI/Widgets/ReadingProgressChip.h"
#include "UI/Widgets/Overlays/TourOverlay.h"

#include <map>
#include <set>
#include <string>

namespace tonvik::test
{
namespace
{
/** The body of the class, with the bodies of the classes nested in it blanked out. */
std::string classBody (const std::string& header, const std::string& className)
{
    // Tries each place where the text "class Name" occurs until one is followed by a body. If a
    // body is never closed, the search also moves on to the next place, and the result is empty
    // when none is left.
    for (auto at = header.find ("class " + className); at != std::string::npos; at = header.find ("class " + className, at + 1))
    {
        // Whichever comes first decides. In `class ImportDialog;` the semicolon comes first, so it
        // is a forward declaration and is skipped. In `class ImportDialog : public juce::Component
        // {` the brace comes first and the body starts there.
        const auto open = header.find_first_of ("{;", at);
        if (open == std::string::npos || header[open] != '{')
            continue;
        std::string body;
        // The opening brace of the class raises this to 1, so depth 1 means directly inside the
        // class. An inline method body or a nested class is at depth 2 or more, and its text
        // becomes blanks. Each character read adds one to the body, so words on either side of a
        // blanked part never run together.
        int depth = 0;
        for (auto i = open; i < header.size(); ++i)
        {
            const char c = header[i];
            // The depth changes before the character is copied. An inner opening brace is
            // therefore already at depth 2 and blanked, while an inner closing brace is back at
            // depth 1 and kept. The class's own closing brace brings the depth to 0 and ends the
            // function.
            if (c == '{')
                ++depth;
            else if (c == '}' && --depth == 0)
                return body;
            // Member function bodies and nested classes hold no member of this class.
            body += depth == 1 && c != '{' ? c : ' ';
        }
    }
    // An empty body yields no names, so a view whose class is not found in its header fails the
    // comparison as soon as the list names a callback for it.
    return {};
}

/** The names of the callback members a class declares: `std::function<...> name[, name];`
    at the top level of a declaration, not a parameter or an alias. */
std::set<std::string> declaredCallbacks (const juce::File& header, const std::string& className)
{
    // Works on the text of the header and not on compiled types, since C++ offers no way to ask a
    // class for its members at run time. A missing file loads as empty text and leads to an empty
    // set.
    const auto text = classBody (header.loadFileAsString().toStdString(), className);
    std::set<std::string> names;
    const std::string opener = "std::function<";
    // Each search resumes one character after the last hit, so the early exits with continue below
    // cannot stall the loop.
    for (auto at = text.find (opener); at != std::string::npos; at = text.find (opener, at + 1))
    {
        // Not `using X = std::function<...>` nor a parameter `(std::function<...>`.
        auto before = text.find_last_not_of (" \t\n", at == 0 ? 0 : at - 1);
        // The last non-blank character before the type tells what it belongs to: `=` means an
        // alias, `(` a first parameter and `,` a later one. When nothing but blanks come before,
        // the type opens the class body and is treated as a member.
        if (before != std::string::npos && (text[before] == '=' || text[before] == '(' || text[before] == ','))
            continue;
        // Finds the bracket that closes the type, since the signature may hold templates of its
        // own. For `std::function<void (std::vector<int>)>` the depth goes 1, 2, 1, 0, and the
        // loop stops at the last bracket.
        int depth = 0;
        // Starts on the opening bracket itself, the last character of the opener, so the first
        // step of the loop raises the depth to 1.
        size_t end = at + opener.size() - 1;
        for (; end < text.size(); ++end)
        {
            if (text[end] == '<')
                ++depth;
            else if (text[end] == '>' && --depth == 0)
                break;
        }
        // The type is never closed, so there is no declarator to read after it.
        if (end >= text.size())
            break;
        const auto semicolon = text.find (';', end);
        // What stands between the type and the semicolon. For `std::function<void()> onA, onB;`
        // this is ` onA, onB`.
        const auto declarators = text.substr (end + 1, semicolon - end - 1);
        // Parentheses or an ampersand mean this is not a plain member. `std::function<void()>
        // make();` declares a function that returns one, and `const std::function<void()>& f);` is
        // the tail of a parameter list, which the look at the character before the type does not
        // catch because `const` stands there.
        if (declarators.find_first_of ("()&") != std::string::npos)
            continue;
        std::string name;
        // The added comma closes the last name, which has no separator of its own. With ` onA,
        // onB` the first comma stores onA and the added one stores onB.
        for (const char c : declarators + ",")
        {
            // Letters, digits and underscores build the name, and blanks are passed over. The cast
            // is needed because std::isalnum is undefined for negative values, which a plain char
            // can have.
            if (std::isalnum ((unsigned char) c) || c == '_')
                name += c;
            else if (c == ',' || c == '=' || c == '{')
            {
                if (! name.empty())
                    names.insert (name);
                name.clear();
                // After `=` or `{` comes an initial value, whose words must not be taken for
                // names. In `onA = nullptr` the name onA is stored and nullptr is never read.
                if (c != ',')
                    break;
            }
        }
    }
    return names;
}

// Lists the component itself and then everything below it, parents before children. Hidden
// components are included, which matters because most views are not on screen when the test looks.
// The pointers are not owned and hold only as long as the tree is left unchanged.
void collect (juce::Component& parent, std::vector<juce::Component*>& all)
{
    all.push_back (&parent);
    for (auto* child : parent.getChildren())
        collect (*child, all);
}

// One view as the test sees it. The names in checks and leftAlone together must equal the
// callbacks its header declares, so a new callback has to be put in one of the two before the test
// passes again.
struct ViewCallbacks
{
    // Relative to the source root. The file name without its extension is also taken as the class
    // name, so the view's class must be called like its header.
    const char* header;
    /** Whether the callback is set on one instance of the view, by name. */
    std::map<std::string, std::function<bool (juce::Component&)>> checks;
    /** Callbacks the controller leaves alone on purpose, with the reason. */
    std::map<std::string, const char*> leftAlone;
    /** How many instances of the view the controller builds were found. */
    std::function<int (const std::vector<juce::Component*>&)> count;
};

// Makes one entry of checks: the member's name as text and a function that tells whether the
// member is set. Taking both from the same word keeps them from drifting apart, and a misspelt
// member does not compile. The static_cast does not look at the real type, so the function may be
// called only on a component already known to be a View, which checkEvery makes sure of with its
// dynamic_cast.
#define TONVIK_CALLBACK(View, member)                                                        \
    {                                                                                          \
        #member, [] (juce::Component& view) { return static_cast<View&> (view).member != nullptr; } \
    }

// Returns a function that counts the View instances in a collected list. The type is fixed here,
// so the table can hold views of different classes in one vector. Objects of classes derived from
// View count too.
template <typename View>
std::function<int (const std::vector<juce::Component*>&)> countOf()
{
    return [] (const std::vector<juce::Component*>& all)
    {
        int found = 0;
        for (auto* component : all)
            found += dynamic_cast<View*> (component) != nullptr ? 1 : 0;
        return found;
    };
}

// Applies the checks to each instance of View in the list, so when a view is built in several
// places, one unwired copy is enough to fail. With no instance it does nothing and passes, which
// is why the test asks for a count of at least one separately.
template <typename View>
void checkEvery (const std::vector<juce::Component*>& all, const ViewCallbacks& view)
{
    // The dynamic_cast passes over components of other types and is what makes the static_cast
    // inside the checks valid.
    for (auto* component : all)
        if (auto* typed = dynamic_cast<View*> (component))
            for (const auto& [name, isSet] : view.checks)
            {
                // An EXPECT and not an ASSERT, so one run reports all the unassigned callbacks
                // with their header and name.
                EXPECT_TRUE (isSet (*typed)) << view.header << ": " << name << " is never assigned";
            }
}

using ViewCallbacksWired = ControllerFixture;

// Compares three things for each view: the callbacks its header declares, the callbacks listed in
// the table, and whether the listed ones are set on the instances the controller built. Any two of
// them could agree while the third is wrong, for example when a new callback is declared but
// neither listed nor assigned.
TEST_F (ViewCallbacksWired, EveryCallbackOfTheMainWindowsViewsIsAssigned)
{
    auto& controller = make();
    // What the window does once it shows the controller.
    controller.onChooseFolder = [] {};
    controller.maybeUpdateLibrary();
    std::vector<juce::Component*> all;
    // Collected after the start-up step above, so views and assignments made by that step are
    // seen. From here on the tree must stay as it is, since the list holds plain pointers into it.
    collect (controller, all);

    // The headers are read from the source tree while the test runs, so the folder this macro
    // names has to exist on the machine that runs it.
    const auto source = juce::File (TONVIK_SOURCE_ROOT);
    // Holds the typed check next to the data it works on. ViewCallbacks itself knows no view type,
    // so the type comes in through the function stored here.
    struct Entry
    {
        ViewCallbacks callbacks;
        std::function<void (const std::vector<juce::Component*>&, const ViewCallbacks&)> check;
    };
    // One entry per view. The class named in the callback entries, in countOf and in checkEvery
    // must be the same: the entries cast without checking, and checkEvery picks the components
    // they are applied to. A callback set later than start-up goes into the second braces with a
    // reason. That reason is a note for the reader, as the test uses nothing but the name. A view
    // may have no entries to check at all, like TourOverlay, and is then still searched for and
    // compared with its header.
    const std::vector<Entry> views = {
        { { "UI/Library/LibraryBar.h",
            { TONVIK_CALLBACK (LibraryBar, onSearch), TONVIK_CALLBACK (LibraryBar, onSearchCommitted),
              TONVIK_CALLBACK (LibraryBar, onClearRecentSearches), TONVIK_CALLBACK (LibraryBar, onFoldersClicked),
              TONVIK_CALLBACK (LibraryBar, onAddProjects), TONVIK_CALLBACK (LibraryBar, onExport),
              TONVIK_CALLBACK (LibraryBar, onPluginsClicked), TONVIK_CALLBACK (LibraryBar, onPluginFilterCleared) },
            {},
            countOf<LibraryBar>() },
          checkEvery<LibraryBar> },
        { { "UI/Library/StartView.h",
            { TONVIK_CALLBACK (StartView, onChooseFolder), TONVIK_CALLBACK (StartView, onCancel) },
            {},
            countOf<StartView>() },
          checkEvery<StartView> },
        { { "UI/Import/ImportDialog.h",
            { TONVIK_CALLBACK (ImportDialog, onChooseFolders), TONVIK_CALLBACK (ImportDialog, onStop),
              TONVIK_CALLBACK (ImportDialog, onClose), TONVIK_CALLBACK (ImportDialog, onRevealFile),
              TONVIK_CALLBACK (ImportDialog, onOpenEmail), TONVIK_CALLBACK (ImportDialog, onShowUpdate) },
            {},
            countOf<ImportDialog>() },
          checkEvery<ImportDialog> },
        { { "UI/Library/ProjectTable.h",
            { TONVIK_CALLBACK (ProjectTable, onSortChanged), TONVIK_CALLBACK (ProjectTable, onLayoutChanged),
              TONVIK_CALLBACK (ProjectTable, prepareMasterRow), TONVIK_CALLBACK (ProjectTable, masterWorkOpen),
              TONVIK_CALLBACK (ProjectTable, onPlayMaster), TONVIK_CALLBACK (ProjectTable, onSeekMaster),
              TONVIK_CALLBACK (ProjectTable, onVersionsToggled), TONVIK_CALLBACK (ProjectTable, onSelectionChanged),
              TONVIK_CALLBACK (ProjectTable, onOpenProject), TONVIK_CALLBACK (ProjectTable, onMenu) },
            {},
            countOf<ProjectTable>() },
          checkEvery<ProjectTable> },
        { { "UI/Library/ProjectTree.h",
            { TONVIK_CALLBACK (ProjectTree, onProjectChosen), TONVIK_CALLBACK (ProjectTree, onAllProjects),
              TONVIK_CALLBACK (ProjectTree, onSectionChosen), TONVIK_CALLBACK (ProjectTree, onSectionToggled),
              TONVIK_CALLBACK (ProjectTree, onSectionOrderChanged), TONVIK_CALLBACK (ProjectTree, onAllProjectsMenu),
              TONVIK_CALLBACK (ProjectTree, onSectionMenu), TONVIK_CALLBACK (ProjectTree, onRemovedChosen),
              TONVIK_CALLBACK (ProjectTree, onRemovedMenu), TONVIK_CALLBACK (ProjectTree, onRemovedProjectChosen),
              TONVIK_CALLBACK (ProjectTree, onProjectMenu), TONVIK_CALLBACK (ProjectTree, onFolderChosen),
              TONVIK_CALLBACK (ProjectTree, onFolderToggled), TONVIK_CALLBACK (ProjectTree, onFolderMenu),
              TONVIK_CALLBACK (ProjectTree, onFavoriteToggled), TONVIK_CALLBACK (ProjectTree, onKeyRowProject) },
            {},
            countOf<ProjectTree>() },
          checkEvery<ProjectTree> },
        { { "UI/Library/LibraryView.h",
            { TONVIK_CALLBACK (LibraryView, onLibraryUpdateBoxClosed), TONVIK_CALLBACK (LibraryView, onTreeWidthChanged) },
            {},
            countOf<LibraryView>() },
          checkEvery<LibraryView> },
        { { "UI/Library/DawFilterBar.h",
            { TONVIK_CALLBACK (DawFilterBar, onDawChipClicked), TONVIK_CALLBACK (DawFilterBar, onAllChipClicked) },
            {},
            countOf<DawFilterBar>() },
          checkEvery<DawFilterBar> },
        { { "UI/Widgets/ReadingProgressChip.h",
            { TONVIK_CALLBACK (ReadingProgressChip, onClick), TONVIK_CALLBACK (ReadingProgressChip, onVisibilityChanged) },
            {},
            countOf<ReadingProgressChip>() },
          checkEvery<ReadingProgressChip> },
        { { "UI/Widgets/Overlays/TourOverlay.h",
            {},
            { { "onFinished", "set each time the tour starts" } },
            countOf<TourOverlay>() },
          checkEvery<TourOverlay> },
        { { "UI/Project/ProjectDetailView.h",
            { TONVIK_CALLBACK (ProjectDetailView, onMasterRefresh), TONVIK_CALLBACK (ProjectDetailView, onBack),
              TONVIK_CALLBACK (ProjectDetailView, onProjectActions), TONVIK_CALLBACK (ProjectDetailView, onRevealProject),
              TONVIK_CALLBACK (ProjectDetailView, onSampleFolders), TONVIK_CALLBACK (ProjectDetailView, onTabChanged),
              TONVIK_CALLBACK (ProjectDetailView, onTabPicked) },
            {},
            countOf<ProjectDetailView>() },
          checkEvery<ProjectDetailView> },
        { { "UI/Project/MasterStrip.h",
            { TONVIK_CALLBACK (MasterStrip, onPlay), TONVIK_CALLBACK (MasterStrip, onChooseMaster),
              TONVIK_CALLBACK (MasterStrip, onSeek) },
            {},
            countOf<MasterStrip>() },
          checkEvery<MasterStrip> },
        { { "UI/Arrangement/ArrangementView.h",
            { TONVIK_CALLBACK (ArrangementView, onClipSelected), TONVIK_CALLBACK (ArrangementView, onEmptyClicked),
              TONVIK_CALLBACK (ArrangementView, onZoomChanged),
              TONVIK_CALLBACK (ArrangementView, onPlayClip), TONVIK_CALLBACK (ArrangementView, onPlayClipFrom),
              TONVIK_CALLBACK (ArrangementView, onDragClip), TONVIK_CALLBACK (ArrangementView, onDetailOpenChanged),
              TONVIK_CALLBACK (ArrangementView, onDragTrack), TONVIK_CALLBACK (ArrangementView, onTrackGripDown),
              TONVIK_CALLBACK (ArrangementView, onTrackMuteChanged), TONVIK_CALLBACK (ArrangementView, onTrackSoloChanged),
              TONVIK_CALLBACK (ArrangementView, onTrackVolumeChanged), TONVIK_CALLBACK (ArrangementView, onTrackVolumeDone),
              TONVIK_CALLBACK (ArrangementView, onTrackInstrumentChanged), TONVIK_CALLBACK (ArrangementView, onPlayToggle),
              TONVIK_CALLBACK (ArrangementView, onAllTracksAuto), TONVIK_CALLBACK (ArrangementView, onPlayFrom) },
            {},
            countOf<ArrangementView>() },
          checkEvery<ArrangementView> },
        { { "UI/Project/ClipsView.h",
            { TONVIK_CALLBACK (ClipsView, onPluginPreviewTick), TONVIK_CALLBACK (ClipsView, onPlayClip),
              TONVIK_CALLBACK (ClipsView, onPlayWithPlugin), TONVIK_CALLBACK (ClipsView, onPlayClipAt),
              TONVIK_CALLBACK (ClipsView, onDragClip), TONVIK_CALLBACK (ClipsView, onSaveClips),
              TONVIK_CALLBACK (ClipsView, onLayoutChanged) },
            {},
            countOf<ClipsView>() },
          checkEvery<ClipsView> },
        { { "UI/Project/SamplesView.h",
            { TONVIK_CALLBACK (SamplesView, onDragSample), TONVIK_CALLBACK (SamplesView, onSaveAs),
              TONVIK_CALLBACK (SamplesView, onPlayFromWave), TONVIK_CALLBACK (SamplesView, onTogglePlayback),
              TONVIK_CALLBACK (SamplesView, onLayoutChanged), TONVIK_CALLBACK (SamplesView, onLocate),
              TONVIK_CALLBACK (SamplesView, onReveal), TONVIK_CALLBACK (SamplesView, onCopyPath),
              TONVIK_CALLBACK (SamplesView, onChooseFile), TONVIK_CALLBACK (SamplesView, onForgetChoice),
              TONVIK_CALLBACK (SamplesView, onFileDropped), TONVIK_CALLBACK (SamplesView, acceptsFile),
              TONVIK_CALLBACK (SamplesView, onUndoChoice), TONVIK_CALLBACK (SamplesView, onChoiceBarClosed) },
            {},
            countOf<SamplesView>() },
          checkEvery<SamplesView> },
        { { "UI/Project/SessionView.h",
            { TONVIK_CALLBACK (SessionView, onPlayCell), TONVIK_CALLBACK (SessionView, onScenePlay),
              TONVIK_CALLBACK (SessionView, onDragCell) },
            {},
            countOf<SessionView>() },
          checkEvery<SessionView> },
        { { "UI/Project/PluginsTabView.h",
            { TONVIK_CALLBACK (PluginsTabView, onRevealFiles),
              TONVIK_CALLBACK (PluginsTabView, onOpenWebPage), TONVIK_CALLBACK (PluginsTabView, onOpenTextFile) },
            { { "onScanRequest", "set each time a project opens, for that project" } },
            countOf<PluginsTabView>() },
          checkEvery<PluginsTabView> },
        { { "UI/Project/InstrumentsView.h",
            { TONVIK_CALLBACK (InstrumentsView, onPlaySample), TONVIK_CALLBACK (InstrumentsView, onDragSample) },
            {},
            countOf<InstrumentsView>() },
          checkEvery<InstrumentsView> },
        { { "UI/Export/ExportWindow.h",
            { TONVIK_CALLBACK (ExportWindow, openReportAsWebPage), TONVIK_CALLBACK (ExportWindow, stopExports) },
            // The walk through the running program exports from this window.
            { { "onFormatChosen", "set each time the window is shown" },
              { "onChooseTarget", "set each time the window is shown" },
              { "onExport", "set each time the window is shown" },
              { "onStop", "set each time the window is shown" },
              { "onClosed", "set each time the window is shown" },
              { "onScopeChosen", "set each time the window is shown" },
              { "onOptionsChanged", "set each time the window is shown" },
              { "onClosing", "set with the instrument choice while the window shows" },
              { "onDestroySound", "set with the instrument choice while the window shows" },
              { "onFormatChanged", "set each time the window is shown, with the instrument choice of that showing" },
              { "onInstrumentChanged", "set with the instrument choice while the window shows" },
              { "onSoundFormatChanged", "set with the instrument choice while the window shows" },
              { "chooseInstrumentSilently", "set with the instrument choice while the window shows" },
              { "onInstrumentCounts", "set with the instrument choice while the window shows" } },
            countOf<ExportWindow>() },
          checkEvery<ExportWindow> },
        { { "UI/MusicDna/MusicDnaView.h",
            { TONVIK_CALLBACK (MusicDnaView, onDawClicked), TONVIK_CALLBACK (MusicDnaView, onDawCleared),
              TONVIK_CALLBACK (MusicDnaView, onClearFilters), TONVIK_CALLBACK (MusicDnaView, onFoldersChosen),
              TONVIK_CALLBACK (MusicDnaView, onYearsChosen), TONVIK_CALLBACK (MusicDnaView, onFavouritesOnly),
              TONVIK_CALLBACK (MusicDnaView, onSetYears), TONVIK_CALLBACK (MusicDnaView, onExportReport),
              TONVIK_CALLBACK (MusicDnaView, onDescribe), TONVIK_CALLBACK (MusicDnaView, onFilterWidthChanged) },
            {},
            countOf<MusicDnaView>() },
          checkEvery<MusicDnaView> },
        { { "UI/Plugins/PluginOverviewView.h",
            { TONVIK_CALLBACK (PluginOverviewView, onShowUpdateDetails), TONVIK_CALLBACK (PluginOverviewView, onFindClips),
              TONVIK_CALLBACK (PluginOverviewView, onExportProjectList), TONVIK_CALLBACK (PluginOverviewView, onExportList),
              TONVIK_CALLBACK (PluginOverviewView, onShowPluginFile), TONVIK_CALLBACK (PluginOverviewView, onRescan),
              TONVIK_CALLBACK (PluginOverviewView, onOpenProject), TONVIK_CALLBACK (PluginOverviewView, onSearchCommitted),
              TONVIK_CALLBACK (PluginOverviewView, onClearRecentSearches),
              TONVIK_CALLBACK (PluginOverviewView, onSheetSearchCommitted),
              TONVIK_CALLBACK (PluginOverviewView, onClearSheetSearches),
              TONVIK_CALLBACK (PluginOverviewView, onSelectionChanged),
              TONVIK_CALLBACK (PluginOverviewView, onSheetWidthChanged), TONVIK_CALLBACK (PluginOverviewView, onFiltersChanged),
              TONVIK_CALLBACK (PluginOverviewView, onTableLayoutChanged) },
            {},
            countOf<PluginOverviewView>() },
          checkEvery<PluginOverviewView> },
        { { "UI/FilterStudio/FilterStudioView.h",
            { TONVIK_CALLBACK (FilterStudioView, onSearch),
              TONVIK_CALLBACK (FilterStudioView, onSearchCommitted), TONVIK_CALLBACK (FilterStudioView, onClearRecentSearches),
              TONVIK_CALLBACK (FilterStudioView, onChoose), TONVIK_CALLBACK (FilterStudioView, onChooseMore),
              TONVIK_CALLBACK (FilterStudioView, onPluginFilter), TONVIK_CALLBACK (FilterStudioView, onChooseType),
              TONVIK_CALLBACK (FilterStudioView, onClearFilters), TONVIK_CALLBACK (FilterStudioView, onShowHidden),
              TONVIK_CALLBACK (FilterStudioView, onAddProjects), TONVIK_CALLBACK (FilterStudioView, onSort),
              TONVIK_CALLBACK (FilterStudioView, onLeaveSimilar), TONVIK_CALLBACK (FilterStudioView, onGrouped),
              TONVIK_CALLBACK (FilterStudioView, onVisibleTilesChanged), TONVIK_CALLBACK (FilterStudioView, onTileSelected),
              TONVIK_CALLBACK (FilterStudioView, onPlayAt), TONVIK_CALLBACK (FilterStudioView, onDragTile),
              TONVIK_CALLBACK (FilterStudioView, onSaveAs), TONVIK_CALLBACK (FilterStudioView, onTogglePlay),
              TONVIK_CALLBACK (FilterStudioView, onDockWidthChanged), TONVIK_CALLBACK (FilterStudioView, onFilterWidthChanged),
              TONVIK_CALLBACK (FilterStudioView, onFilterOpenChanged), TONVIK_CALLBACK (FilterStudioView, onSectionsChanged),
              TONVIK_CALLBACK (FilterStudioView, onDockClosed) },
            {},
            countOf<FilterStudioView>() },
          checkEvery<FilterStudioView> },
        { { "UI/FilterStudio/StudioTiles.h",
            { TONVIK_CALLBACK (StudioTiles, onSelect), TONVIK_CALLBACK (StudioTiles, onPlayAt), TONVIK_CALLBACK (StudioTiles, onPlay),
              TONVIK_CALLBACK (StudioTiles, onDragOut), TONVIK_CALLBACK (StudioTiles, onSaveAs) },
            {},
            countOf<StudioTiles>() },
          checkEvery<StudioTiles> },
        { { "UI/Plugins/PluginSheetView.h",
            { TONVIK_CALLBACK (PluginSheetView, onSearchCommitted), TONVIK_CALLBACK (PluginSheetView, onClearRecentSearches),
              TONVIK_CALLBACK (PluginSheetView, onFindClips), TONVIK_CALLBACK (PluginSheetView, onExportProjectList),
              TONVIK_CALLBACK (PluginSheetView, onShowPluginFile) },
            {},
            countOf<PluginSheetView>() },
          checkEvery<PluginSheetView> },
        { { "UI/Plugins/PluginSoundList.h",
            { TONVIK_CALLBACK (PluginSoundList, onAllOpenChanged),
              TONVIK_CALLBACK (PluginSoundList, onSearchCommitted), TONVIK_CALLBACK (PluginSoundList, onClearRecentSearches),
              TONVIK_CALLBACK (PluginSoundList, onLookRequested), TONVIK_CALLBACK (PluginSoundList, onPlayRequested),
              TONVIK_CALLBACK (PluginSoundList, onTrackClicked), TONVIK_CALLBACK (PluginSoundList, onUseInNewProject),
              TONVIK_CALLBACK (PluginSoundList, onTrackSelected), TONVIK_CALLBACK (PluginSoundList, onSeekRequested),
              TONVIK_CALLBACK (PluginSoundList, onAudioRequested), TONVIK_CALLBACK (PluginSoundList, onMidiDragRequested),
              TONVIK_CALLBACK (PluginSoundList, onStopRequested), TONVIK_CALLBACK (PluginSoundList, onTick),
              TONVIK_CALLBACK (PluginSoundList, onUserActivity), TONVIK_CALLBACK (PluginSoundList, onPicturesNeeded),
              TONVIK_CALLBACK (PluginSoundList, onOpenProject), TONVIK_CALLBACK (PluginSoundList, onContentChanged) },
            {},
            countOf<PluginSoundList>() },
          checkEvery<PluginSoundList> },
    };

    for (const auto& [callbacks, check] : views)
    {
        // Adds the header's path to each failure in this turn of the loop. The comparison and the
        // count below do not name the view themselves.
        SCOPED_TRACE (callbacks.header);
        // The list here names every callback the header declares, so a new one is looked at too.
        std::set<std::string> listed;
        // Checked and left-alone names go into one set, because the header makes no difference
        // between them. The set also puts them in sorted order, as the names read from the header
        // are.
        for (const auto& entry : callbacks.checks)
            listed.insert (entry.first);
        for (const auto& entry : callbacks.leftAlone)
            listed.insert (entry.first);
        const auto file = juce::String (callbacks.header);
        // The class name comes from the path: "UI/Library/LibraryBar.h" becomes "LibraryBar.h"
        // after the last slash and "LibraryBar" before the last dot.
        const auto className = file.fromLastOccurrenceOf ("/", false, false).upToLastOccurrenceOf (".", false, false);
        // Equality works in both directions. A callback declared but not listed fails, and so does
        // a left-alone name that the header no longer declares, which the compiler would not
        // notice because it is plain text.
        EXPECT_EQ (listed, declaredCallbacks (source.getChildFile (file), className.toStdString()));
        // Without this, a view that is no longer built would pass unnoticed, since the check that
        // follows has nothing to look at when no instance is found.
        EXPECT_GE (callbacks.count (all), 1) << "the controller builds no such view";
        // Runs even when the two expectations above have failed, so a single run shows both an
        // incomplete list and an unassigned callback.
        check (all, callbacks);
    }
}
} // namespace
} // namespace tonvik::test
