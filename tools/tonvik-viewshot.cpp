// Takes a picture of a view filled from a library file, for looking at the views and for the
// screenshot tests. Not part of the product.
//   tonvik-viewshot --table DB --out FILE.png
//   tonvik-viewshot --library DB [--popup] --out FILE.png
//   tonvik-viewshot --arr DB UID --out FILE.png
//   tonvik-viewshot --page DB UID [--tab N|sessions|instruments] [--by-plugin] [--installed NAMES] --out FILE.png
//   tonvik-viewshot --plugin-sheet FILE.json --out FILE.png
//   tonvik-viewshot --studio FIXTURE.json [--mode 0|1|2] --out FILE.png
//   tonvik-viewshot --plugins FILE.json --out FILE.png
//   tonvik-viewshot --export STATE [--size WIDTHxHEIGHT] --out FILE.png
//   tonvik-viewshot --dna DB [--card N] [--width W] --out FILE.png
//   tonvik-viewshot --dna-undated DB --out FILE.png
//   tonvik-viewshot --settings DB [--page N] --out FILE.png
//   tonvik-viewshot --shortcuts DB --out FILE.png
//   tonvik-viewshot --tour DB --step N --out FILE.png
// --table opens a window 800 high with the project table, as wide as its columns start (1280 at
// least), fills it from the library DB
// through the project list model (Name ascending, no plugin or MIDI counts, no master look-up,
// the first row selected), writes the window's picture to FILE.png and prints on stdout one
// JSON object with what the table shows: its columns (id, title, x, width) in display order,
// each row's cell texts by column id, and the empty message when there are no rows.
// --library shows the whole library screen instead: the bar, one DAW chip per source format
// with its count, the tree with "All projects" (every live project) and "Favorites" open, the
// removed projects, and the same table. --popup also opens the plugin filter popup (no
// plugins, the installed-plugin check still running). The JSON object then holds "table" as
// above, "tree" (each row's text, value, y and height), "chips" (key, count, bounds) and the
// bounds of the bar, chips, tree, resizer and table, and with --popup "popup" (its bounds on
// the screen, footer and missing status). A library without projects shows the start screen
// instead, and "start" holds its card bounds, its two sentences and the button's caption.
// --arr shows the arrangement view with its zoom control, filled with the project of UID
// through the project page model, and prints what it shows: its areas, the lanes, the
// labelled ruler marks, the sections, the clip boxes, the skipped clips' lines, the detail
// heads and the zoom label.
// --page shows one tab of the project page, filled with the project of UID through the project
// page model: "sessions" the session grid (JSON: its areas, tracks, scenes with their play
// flags, the rest row text and every clip box), "instruments" the Instruments tab (JSON: the
// groups with their texts and header bounds, each pad with its texts and bounds). Without a
// tab, or with a tab number N (0 to 6), it shows the whole page on its tab N (0 without one),
// with the master strip saying that no master was found and no sample folders set (JSON: the
// top bar's parts, the head's parts, chips and warnings, the master strip, the tabs with their
// names and bounds, and the shown tab: the Samples, MIDI or import notes tab's columns, rows
// and texts; the Plugins tab's mode, count text, switch labels, header columns (x from the
// content's left edge, in "By plugin"), the shown rows' words and the drawn tiles).
// --by-plugin shows the Plugins tab "By plugin". --installed applies a finished check of the
// installed plugins that found the comma-separated VST3 plugin NAMES, so that the other
// plugins read as missing; without it no check is applied.
// --plugin-sheet shows the Plugins main tab's plugin sheet at the right of the window, filled
// from FILE.json: {"row": {...}, "projects": [...], "search": "..."}, the row's fields and the
// sound list's projects and tracks named as in the code. The JSON printed holds the sheet's
// texts (name, facts, status, type, hint, tab, fold button, footer, "Use in new project",
// empty search) and the bounds of its parts.
// --studio shows the Filter studio tab in mode 0 (MIDI, the default), 1 (audio files) or 2 (both),
// filled from the fixed records of FIXTURE.json as the controller would hand them over (tiles,
// filter menus, type chips, plugin choices, dock), and prints its parts: the search field's
// placeholder, the sort menu, the grouping switch, the panel's title, mode buttons, sections,
// headers, DAW badges, type chips and plugin role buttons, the header, the tiles in view, the empty
// text and the dock, each with its bounds in the window.
// --export shows the export window over an area of the given size (1400 x 900 without --size) in
// the named state, filled as the export controller would: "choice" (MIDI and audio, one
// project), "tempo" (REAPER for a project with unknown tempo changes), "scopes" (five scopes),
// "running" (one REAPER export at its second station), "batch" (five projects, the third one
// exporting), "finished" (the report of one export) or "finished-batch" (the report of five).
// The JSON printed holds the area, the scale factor, the card's bounds in the area and in the
// window, the title, the steps of the choice, whether Export is enabled or held by the tempo,
// and the tree of visible children with their kind, bounds in the area and texts.
// --dna shows the Music DNA tab in a window 800 high and 1280 (or W) wide, filled with the figures
// of the whole library as the Music DNA loader reads them, with card N (0 without --card)
// selected. The JSON holds the title, intro, button captions and bounds, the filter panel's
// sections, DAW rows, folder chips, year bars and count lines with their bounds, every card
// (label, value, state, tone colour, bounds), the shown detail (the history's axis ticks, year
// labels, periods and rows, or the bar chart's rows and sections) and the summary box's height.
// --dna-undated shows the "Years of your songs" box (720 x 432) of the same figures and prints
// its chips, columns and rows.
// --settings, --shortcuts and --tour run the main window's controller on the library DB (the
// file "tonvik.db" of a data folder, which it may bring up to date) with the offline audio
// device. --settings shows the Settings window on page N (0 General to 5 Shortcuts; the stored
// page without --page) and prints its title and size, the sidebar's entries (text, value,
// selected, bounds), the shown page's rows (label, explanation, control caption, enabled,
// bounds) and whether the body scrolls. --shortcuts shows the shortcut editor and prints its
// title, size, sidebar entries, search field and rows (heading, name, keys, changed, bounds).
// --tour shows the main window (1280 x 800) on tour step N (1 to the tour's last) and prints
// the step card's texts, points and buttons, its bounds and the highlight's rectangle (empty
// when the step highlights nothing). Bounds are in the picture's coordinates.
// Exit code 0 when the picture was written, 1 when the library or the picture failed, 2 for
// wrong arguments. Texts use "DejaVu Sans", so pictures do not depend on the installed fonts.

#include "Core/PluginIds/PluginNameKey.h"
#include "Library/Queries/ProjectListQuery.h"
#include "Library/Queries/Project/ProjectViewQuery.h"
#include "Library/Queries/Project/ProjectViewQueryPresence.h"
#include "Library/Database/TonvikDatabase.h"
#include "UI/Arrangement/ArrangementGeometry.h"
#include "UI/Arrangement/ArrangementView.h"
#include "UI/Arrangement/ArrangementZoomControl.h"
#include "UI/Library/LibraryView.h"
#include "UI/Library/LibraryWidths.h"
#include "UI/Library/ProjectRowPainter.h"
#include "UI/Library/ProjectTable.h"
#include "UI/Theme/InterfaceFont.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/QuietXErrors.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Plugins/PluginSheetView.h"
#include "UI/Plugins/PluginStatusLook.h"
#include "UI/Project/InstrumentsView.h"
#include "UI/Project/ProjectDetailView.h"
#include "UI/Project/SessionView.h"
#include "UI/FilterStudio/FilterStudioView.h"
#include "UI/X11AtomGuard.h"
#include "ViewModel/ProjectListModel.h"
#include "ViewModel/Project/ProjectPageModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <iostream>
#include <sqlite3.h>

#include "tonvik-viewshot-dna.h"
#include "tonvik-viewshot-export.h"
#include "tonvik-viewshot-plugins.h"
#include "tonvik-viewshot-settings.h"
#include "tonvik-viewshot-studio.h"

namespace
{
constexpr int exitWritten = 0, exitFailed = 1, exitUsage = 2;
constexpr int screenWidth = 1280, screenHeight = 800;

struct Arguments
{
    /** The library file; `library` picks the whole library screen over the table alone. */
    juce::String database, out;
    bool library = false, popup = false;
    /** The arrangement of the project `uid` instead of the library. */
    bool arrangement = false;
    /** One tab of the project `uid`'s page: "sessions" or "instruments", or a tab number of
        the whole page; empty for none. */
    juce::String pageTab;
    juce::String uid;
    /** The Plugins tab "By plugin", and the VST3 plugins a check found (empty: no check). */
    bool byPlugin = false;
    juce::StringArray installed;
    /** The plugin sheet filled from this JSON file instead of a library. */
    juce::String sheet;
    /** The Filter studio filled from this fixture file, in `studioMode`. */
    juce::String studio;
    /** The Plugins main tab filled from this state file. */
    juce::String plugins;
    StudioMode studioMode = StudioMode::midiClips;
    /** The export window in this named state over an area of `exportArea`'s size. */
    juce::String exportState;
    juce::Rectangle<int> exportArea { 1400, 900 };
    bool hasSize = false;
    /** The Music DNA tab of `database` with this card selected, in a window this wide; or the
        years dialog of it. */
    bool dna = false, dnaUndated = false;
    int dnaCard = 0, dnaWidth = 1280;
    bool hasCard = false, hasWidth = false;
    /** "settings", "shortcuts" or "tour" of `database`; a settings page (-1: the stored one)
        or a tour step (from 1). */
    juce::String window;
    int windowPage = -1, tourStep = 0;
};

std::optional<Arguments> parse (int argc, char** argv)
{
    Arguments parsed;
    int views = 0;
    bool hasMode = false;
    juce::String tab;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String argument (juce::CharPointer_UTF8 (argv[i]));
        if (argument == "--popup" || argument == "--by-plugin")
        {
            (argument == "--popup" ? parsed.popup : parsed.byPlugin) = true;
            continue;
        }
        if (i + 1 >= argc)
            return std::nullopt;
        const juce::String value (juce::CharPointer_UTF8 (argv[++i]));
        if (argument == "--table" || argument == "--library")
        {
            parsed.database = value;
            parsed.library = argument == "--library";
            ++views;
        }
        else if (argument == "--arr" && i + 1 < argc)
        {
            parsed.database = value;
            parsed.arrangement = true;
            parsed.uid = juce::String (juce::CharPointer_UTF8 (argv[++i]));
            ++views;
        }
        else if (argument == "--settings" || argument == "--shortcuts" || argument == "--tour")
        {
            parsed.window = argument.substring (2);
            parsed.database = value;
            ++views;
        }
        else if ((argument == "--page" && parsed.window == "settings") || (argument == "--step" && parsed.window == "tour"))
        {
            if (! value.containsOnly ("0123456789") || value.isEmpty() || value.length() > 2)
                return std::nullopt;
            (argument == "--page" ? parsed.windowPage : parsed.tourStep) = value.getIntValue();
        }
        else if (argument == "--page" && i + 1 < argc)
        {
            parsed.database = value;
            parsed.pageTab = "0";
            parsed.uid = juce::String (juce::CharPointer_UTF8 (argv[++i]));
            ++views;
        }
        else if (argument == "--studio")
        {
            parsed.studio = value;
            ++views;
        }
        else if (argument == "--mode")
        {
            if (value != "0" && value != "1" && value != "2")
                return std::nullopt;
            parsed.studioMode = static_cast<StudioMode> (value.getIntValue());
            hasMode = true;
        }
        else if (argument == "--tab")
        {
            const bool number = value.length() == 1 && value[0] >= '0' && value[0] <= '6';
            if (value != "sessions" && value != "instruments" && ! number)
                return std::nullopt;
            tab = value;
        }
        else if (argument == "--installed")
        {
            parsed.installed.addTokens (value, ",", "");
            parsed.installed.trim();
            parsed.installed.removeEmptyStrings();
        }
        else if (argument == "--plugin-sheet")
        {
            parsed.sheet = value;
            ++views;
        }
        else if (argument == "--plugins")
        {
            parsed.plugins = value;
            ++views;
        }
        else if (argument == "--export")
        {
            if (! viewshotexport::stateNames().contains (value))
                return std::nullopt;
            parsed.exportState = value;
            ++views;
        }
        else if (argument == "--size")
        {
            const auto size = viewshotexport::sizeOf (value);
            if (! size)
                return std::nullopt;
            parsed.exportArea = *size;
            parsed.hasSize = true;
        }
        else if (argument == "--dna" || argument == "--dna-undated")
        {
            (argument == "--dna" ? parsed.dna : parsed.dnaUndated) = true;
            parsed.database = value;
            ++views;
        }
        else if (argument == "--card" || argument == "--width")
        {
            if (! value.containsOnly ("0123456789") || value.isEmpty() || value.length() > 5)
                return std::nullopt;
            if (argument == "--card")
                parsed.dnaCard = value.getIntValue(), parsed.hasCard = true;
            else
                parsed.dnaWidth = value.getIntValue(), parsed.hasWidth = true;
        }
        else if (argument == "--out")
        {
            parsed.out = value;
        }
        else
        {
            return std::nullopt;
        }
    }
    if (views != 1
        || (parsed.database.isEmpty() && parsed.sheet.isEmpty() && parsed.studio.isEmpty() && parsed.plugins.isEmpty()
            && parsed.exportState.isEmpty())
        || parsed.out.isEmpty() || (parsed.popup && ! parsed.library) || (hasMode && parsed.studio.isEmpty())
        || (parsed.hasSize && parsed.exportState.isEmpty()) || ((parsed.hasCard || parsed.hasWidth) && ! parsed.dna)
        || (parsed.hasWidth && (parsed.dnaWidth < 1 || parsed.dnaWidth > 8000)))
        return std::nullopt;
    if (parsed.windowPage >= SettingsWindow::pageCount || (parsed.window == "tour") != (parsed.tourStep >= 1))
        return std::nullopt;
    // The Plugins tab's options belong to --page.
    if ((parsed.byPlugin || ! parsed.installed.isEmpty()) && parsed.pageTab.isEmpty())
        return std::nullopt;
    // A tab belongs to --page.
    if (tab.isNotEmpty() && parsed.pageTab.isEmpty())
        return std::nullopt;
    if (tab.isNotEmpty())
        parsed.pageTab = tab;
    return parsed;
}

juce::File fileOf (const juce::String& argument)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (argument);
}

/** The window's content: the palette's background under the view. */
struct Screen : juce::Component
{
    explicit Screen (juce::Component& shownView) : view (shownView)
    {
        setOpaque (true);
        addAndMakeVisible (view);
        setSize (screenWidth, screenHeight);
    }
    void resized() override { view.setBounds (getLocalBounds()); }
    void paint (juce::Graphics& g) override { g.fillAll (Palette::background); }

    juce::Component& view;
};

/** Each shown column in display order: id, title, x and width. */
juce::var describeColumns (const juce::TableHeaderComponent& header)
{
    juce::Array<juce::var> columns;
    for (int i = 0; i < header.getNumColumns (true); ++i)
    {
        const int id = header.getColumnIdOfIndex (i, true);
        auto* column = new juce::DynamicObject();
        column->setProperty ("id", id);
        column->setProperty ("title", header.getColumnName (id));
        column->setProperty ("x", header.getColumnPosition (i).getX());
        column->setProperty ("width", header.getColumnWidth (id));
        columns.add (juce::var (column));
    }
    return columns;
}

juce::var describe (ProjectTable& table)
{
    auto* result = new juce::DynamicObject();
    result->setProperty ("columns", describeColumns (table.header()));

    juce::Array<juce::var> rows;
    for (const auto& row : table.shownRows())
    {
        auto* cells = new juce::DynamicObject();
        cells->setProperty ("uid", row.uid);
        cells->setProperty (juce::String ((int) ProjectListModel::Name), ProjectRowPainter::nameCellText (row));
        for (int id = ProjectListModel::Key; id <= ProjectListModel::Midi; ++id)
            cells->setProperty (juce::String (id), ProjectRowPainter::cellText (id, row));
        rows.add (juce::var (cells));
    }
    result->setProperty ("rows", rows);
    result->setProperty ("selected", table.selectedUid());
    if (table.shownRows().empty())
        result->setProperty ("empty", TRANS ("No projects in this folder yet."));
    return juce::var (result);
}

juce::var describe (LibraryView& view)
{
    auto* result = new juce::DynamicObject();
    result->setProperty ("table", describe (view.projectTable()));

    auto& tree = view.projectTree();
    juce::Array<juce::var> rows;
    for (int i = 0; i < tree.rowCountForTest(); ++i)
    {
        const auto& entry = tree.entryForTest (i);
        auto* row = new juce::DynamicObject();
        row->setProperty ("text", entry.text);
        row->setProperty ("value", entry.value);
        row->setProperty ("y", tree.rowBoundsForTest (i).getY());
        row->setProperty ("height", entry.height);
        row->setProperty ("header", entry.header);
        row->setProperty ("hint", entry.hint);
        rows.add (juce::var (row));
    }
    result->setProperty ("tree", rows);

    auto& chips = view.dawFilterBar();
    juce::Array<juce::var> chipList;
    for (int i = 0; i < (int) chips.entriesForTest().size() + 1; ++i)
    {
        auto* chip = new juce::DynamicObject();
        chip->setProperty ("key", i == 0 ? juce::String ("all") : chips.entriesForTest()[(size_t) i - 1].key);
        chip->setProperty ("count", i == 0 ? (int) view.projectTable().shownRows().size() : chips.entriesForTest()[(size_t) i - 1].count);
        chip->setProperty ("bounds", boundsOf (chips.chipBoundsForTest (i)));
        chipList.add (juce::var (chip));
    }
    result->setProperty ("chips", chipList);

    result->setProperty ("barBounds", boundsOf (view.libraryBar().getBounds()));
    result->setProperty ("chipsBounds", boundsOf (chips.isVisible() ? chips.getBounds() : juce::Rectangle<int>()));
    result->setProperty ("treeBounds", boundsOf (tree.isVisible() ? tree.getBounds() : juce::Rectangle<int>()));
    result->setProperty ("resizerBounds", boundsOf (view.treeResizerForTest().getBounds()));
    result->setProperty ("tableBounds", boundsOf (view.projectTable().getBounds()));
    if (auto& start = view.startView(); start.isVisible())
    {
        auto* shown = new juce::DynamicObject();
        shown->setProperty ("card", boundsOf (start.cardBounds()));
        shown->setProperty ("button", start.chooseButton().getButtonText());
        shown->setProperty ("buttonBounds", boundsOf (start.chooseButton().getBounds()));
        result->setProperty ("start", juce::var (shown));
    }

    if (view.isPluginPopupShowing())
    {
        auto& content = view.pluginPopupContent();
        auto* popup = new juce::DynamicObject();
        popup->setProperty ("bounds", boundsOf (content.getScreenBounds()));
        popup->setProperty ("footer", content.footerTextForTest());
        popup->setProperty ("missingStatus", content.missingStatusForTest());
        result->setProperty ("popup", juce::var (popup));
    }
    return juce::var (result);
}

/** The view in a 1280 x 800 window: filled, settled, pictured into `out`, described and
    taken down. */
bool takePicture (juce::Component& view, const juce::File& out, const std::function<void()>& fill,
                  const std::function<void()>& describeShown, juce::Point<int> size = { screenWidth, screenHeight })
{
    Screen screen (view);
    screen.setSize (size.x, size.y);
    screen.setTopLeftPosition (0, 0);
    screen.addToDesktop (0);
    screen.setVisible (true);
    // Nothing may hover: the pointer goes to the far corner of the screen.
    juce::Desktop::setMousePosition ({ screenWidth - 1, screenHeight - 1 });
    fill();

    auto* messages = juce::MessageManager::getInstance();
    messages->runDispatchLoopUntil (400);
    screen.repaint();
    messages->runDispatchLoopUntil (200);

    const auto picture = screen.createComponentSnapshot (screen.getLocalBounds(), true, 1.0f);
    out.deleteFile();
    bool written = false;
    {
        juce::FileOutputStream stream (out);
        written = stream.openedOk() && juce::PNGImageFormat().writeImageToStream (picture, stream);
    }
    describeShown();
    screen.removeFromDesktop();
    return written;
}

/** Fills the library screen as the controller would for a library without a search. */
void fillLibrary (LibraryView& view, const ProjectListModel& model, bool popup)
{
    std::vector<ProjectRowView> live, favorites, removed;
    std::set<juce::String> uids;
    for (const auto& row : model.orderedRows())
    {
        (row.removed ? removed : live).push_back (row);
        if (row.favorite && ! row.removed)
            favorites.push_back (row);
        if (! row.removed)
            uids.insert (row.uid);
    }

    std::vector<DawFilterBar::Entry> chips;
    for (const auto& [key, count] : model.sourceFormatCounts (uids))
        chips.push_back ({ key, count, false });
    std::stable_sort (chips.begin(), chips.end(), [] (const auto& a, const auto& b) { return a.count > b.count; });

    // A library without a project, removed ones included, greets with the start screen.
    view.showTable (model.size() > 0);
    view.libraryBar().setExportAvailable (! live.empty());
    view.setDawFilterEntries (std::move (chips), (int) live.size());
    view.projectTree().setSections (live, {}, favorites, {}, {}, removed, "all", 0, { "all", "favorites" }, -1);
    auto& table = view.projectTable();
    table.setRows (live);
    if (! live.empty())
        table.selectRow (0);
    if (popup)
    {
        view.libraryBar().setPluginsOpen (true);
        view.showPluginPopup();
    }
}

/** The arrangement view with its zoom control where the project page puts it. */
struct ArrangementPage : juce::Component
{
    ArrangementPage()
    {
        addAndMakeVisible (view);
        addAndMakeVisible (zoomControl);
        zoomControl.onZoomOut = [this] { view.zoomOutStep(); };
        zoomControl.onZoomIn = [this] { view.zoomInStep(); };
        zoomControl.onFit = [this] { view.zoomToFit(); };
        zoomControl.onZoomTo = [this] (double zoom) { view.zoomAroundCentre (zoom); };
        view.onZoomChanged = [this] (double zoom) { zoomControl.setZoom (zoom); };
        setSize (screenWidth, screenHeight);
    }
    void resized() override
    {
        view.setBounds (getLocalBounds());
        zoomControl.setBounds (view.zoomControlBounds());
    }

    ArrangementView view;
    ArrangementZoomControl zoomControl;
};

juce::var describe (ArrangementPage& screen)
{
    auto& view = screen.view;
    const auto& data = view.dataForTest();
    auto* result = new juce::DynamicObject();

    auto* areas = new juce::DynamicObject();
    areas->setProperty ("track", boundsOf (view.trackAreaForTest()));
    areas->setProperty ("ruler", boundsOf (view.rulerAreaForTest()));
    areas->setProperty ("sections", boundsOf (view.sectionAreaForTest()));
    areas->setProperty ("timeline", boundsOf (view.timelineAreaForTest()));
    areas->setProperty ("skipped", boundsOf (view.skippedAreaForTest()));
    areas->setProperty ("detail", boundsOf (view.detailAreaForTest()));
    areas->setProperty ("zoomControl", boundsOf (screen.zoomControl.getBounds()));
    result->setProperty ("areas", juce::var (areas));

    juce::Array<juce::var> lanes;
    for (int i = 0; i < (int) data.lanes.size(); ++i)
    {
        const auto& lane = data.lanes[(size_t) i];
        auto* shown = new juce::DynamicObject();
        shown->setProperty ("name", lane.name);
        shown->setProperty ("kind", (int) lane.kind);
        shown->setProperty ("row", boundsOf (view.laneRow (i)));
        shown->setProperty ("glyphX", view.trackAreaForTest().getX() + ArrangementGeometry::indentX (lane.depth));
        lanes.add (juce::var (shown));
    }
    result->setProperty ("lanes", lanes);

    const auto ruler = view.rulerAreaForTest();
    const auto timeline = view.timelineAreaForTest();
    const auto xOf = [&] (long long tick)
    { return timeline.getX() + (int) std::llround ((double) tick * view.currentPixelsPerTick()) - view.scrollPosition().x; };
    juce::Array<juce::var> marks;
    for (const auto& mark : view.rulerForTest())
        if (mark.labelled && xOf (mark.ticks) < ruler.getRight())
        {
            auto* shown = new juce::DynamicObject();
            shown->setProperty ("label", mark.label);
            shown->setProperty ("tooltip", mark.tooltip);
            shown->setProperty ("x", xOf (mark.ticks));
            marks.add (juce::var (shown));
        }
    result->setProperty ("ruler", marks);

    juce::Array<juce::var> sections;
    for (const auto& section : data.sections)
    {
        auto* shown = new juce::DynamicObject();
        shown->setProperty ("name", section.name);
        shown->setProperty ("x", xOf (section.startTicks));
        shown->setProperty ("width", xOf (section.endTicks) - xOf (section.startTicks));
        sections.add (juce::var (shown));
    }
    result->setProperty ("sections", sections);

    juce::Array<juce::var> clips;
    for (const auto& bar : data.bars)
    {
        auto* shown = new juce::DynamicObject();
        shown->setProperty ("id", (juce::int64) bar.clipId);
        shown->setProperty ("name", bar.name);
        shown->setProperty ("lane", bar.lane);
        shown->setProperty ("box", boundsOf (view.clipBounds (bar)));
        shown->setProperty ("missing", bar.sampleMissing);
        shown->setProperty ("notes", (int) bar.notes.notes.size());
        clips.add (juce::var (shown));
    }
    result->setProperty ("clips", clips);

    result->setProperty ("skipped", view.skippedLines());
    result->setProperty ("detailHeads", ArrangementView::detailHeads());
    result->setProperty ("zoom", ArrangementGeometry::zoomLabel (screen.zoomControl.shownZoom()));
    return juce::var (result);
}

long long projectIdOf (TonvikDatabase& database, const juce::String& uid)
{
    TonvikDatabase::Statement query (database, "SELECT id FROM projects WHERE uid = ?1");
    if (query.stmt == nullptr)
        return 0;
    sqlite3_bind_text (query.stmt, 1, uid.toRawUTF8(), -1, SQLITE_TRANSIENT);
    return sqlite3_step (query.stmt) == SQLITE_ROW ? sqlite3_column_int64 (query.stmt, 0) : 0;
}

/** Fills the page model with the project of the arguments' uid; false after a message. */
bool loadPageModel (const Arguments& arguments, ProjectViewModel& model)
{
    TonvikDatabase database;
    if (! database.open (fileOf (arguments.database), TonvikDatabase::Role::Reader))
    {
        std::cerr << "tonvik-viewshot: the library cannot be opened: " << database.lastError << "\n";
        return false;
    }
    const auto id = projectIdOf (database, arguments.uid);
    if (id == 0)
    {
        std::cerr << "tonvik-viewshot: no project has the uid " << arguments.uid << "\n";
        return false;
    }
    TonvikQueries::ProjectViewRows rows;
    if (const auto error = TonvikQueries::loadProjectView (database, id, rows, clipNotePictureNoteLimit()); error.isNotEmpty())
    {
        std::cerr << "tonvik-viewshot: the project cannot be read: " << error << "\n";
        return false;
    }
    TonvikQueries::markVanishedSamples (rows);
    model.setRows (rows);
    if (! arguments.installed.isEmpty())
    {
        tonvik::InstalledPluginScan scan;
        scan.pluginsChecked = true;
        for (const auto& name : arguments.installed)
        {
            tonvik::InstalledPlugin plugin;
            plugin.format = "vst3";
            plugin.name = (name + ".vst3").toStdString();
            plugin.nameKey = tonvik::pluginNameKey (name.toStdString());
            plugin.path = "/plugins/" + plugin.name;
            scan.plugins.push_back (std::move (plugin));
        }
        model.setPluginScan (scan);
    }
    return true;
}

int showArrangement (const Arguments& arguments)
{
    ProjectViewModel model;
    if (! loadPageModel (arguments, model))
        return exitFailed;

    ArrangementPage page;
    const auto out = fileOf (arguments.out);
    juce::var shown;
    const bool written = takePicture (page, out, [&]
    {
        page.view.setData (model.arrangement());
        // The skipped clips' list moves the scroll strip and with it the zoom control.
        page.resized();
    }, [&] { shown = describe (page); });
    std::cout << juce::JSON::toString (shown, true) << std::endl;
    if (! written)
    {
        std::cerr << "tonvik-viewshot: the picture cannot be written: " << out.getFullPathName() << "\n";
        return exitFailed;
    }
    return exitWritten;
}

juce::var describe (SessionView& view)
{
    const auto& data = view.data();
    auto* result = new juce::DynamicObject();
    auto* areas = new juce::DynamicObject();
    areas->setProperty ("header", boundsOf (view.headerBounds()));
    areas->setProperty ("scenes", boundsOf (view.sceneBounds()));
    areas->setProperty ("grid", boundsOf (view.gridBounds()));
    result->setProperty ("areas", juce::var (areas));
    result->setProperty ("message", data.message);

    juce::Array<juce::var> tracks;
    for (const auto& track : data.tracks)
        tracks.add (track.name);
    result->setProperty ("tracks", tracks);

    juce::Array<juce::var> scenes;
    for (int i = 0; i < view.visibleSceneCount(); ++i)
    {
        auto* scene = new juce::DynamicObject();
        scene->setProperty ("name", data.sceneNames[(size_t) i]);
        scene->setProperty ("playButton", view.scenePlayRowAt ({ view.sceneBounds().getX() + 15,
                                                                 view.sceneBounds().getY() + SessionView::rowHeight * i + 29 }) == i);
        scenes.add (juce::var (scene));
    }
    result->setProperty ("scenes", scenes);
    result->setProperty ("foldedScenes", (int) data.trailingEmptyScenes);

    juce::Array<juce::var> cells;
    for (size_t i = 0; i < data.cells.size(); ++i)
    {
        const auto& cell = data.cells[i];
        auto* shown = new juce::DynamicObject();
        shown->setProperty ("id", (juce::int64) cell.clipId);
        shown->setProperty ("name", cell.clip.text);
        shown->setProperty ("track", cell.trackIndex);
        shown->setProperty ("scene", cell.sceneIndex);
        shown->setProperty ("box", boundsOf (view.clipBoxBounds (i)));
        shown->setProperty ("playable", cell.canPlay);
        shown->setProperty ("hint", cell.playTooltip);
        shown->setProperty ("notes", (int) cell.notes.notes.size());
        cells.add (juce::var (shown));
    }
    result->setProperty ("cells", cells);
    return juce::var (result);
}

juce::var describe (InstrumentsView& view)
{
    auto* result = new juce::DynamicObject();
    juce::Array<juce::var> groups;
    const auto& data = view.data();
    for (int g = 0; g < (int) data.groups.size(); ++g)
    {
        const auto& group = data.groups[(size_t) g];
        auto* shown = new juce::DynamicObject();
        shown->setProperty ("title", group.trackText);
        shown->setProperty ("device", group.deviceText);
        shown->setProperty ("count", group.countText);
        shown->setProperty ("header", boundsOf (view.headerBounds (g)));
        juce::Array<juce::var> pads;
        for (int p = 0; p < (int) group.pads.size(); ++p)
        {
            const auto& pad = group.pads[(size_t) p];
            auto* padShown = new juce::DynamicObject();
            padShown->setProperty ("name", pad.name);
            padShown->setProperty ("keys", pad.keys);
            padShown->setProperty ("uses", pad.useCount);
            padShown->setProperty ("missing", pad.missing);
            padShown->setProperty ("bounds", boundsOf (view.padBounds ({ g, p })));
            pads.add (juce::var (padShown));
        }
        shown->setProperty ("pads", pads);
        groups.add (juce::var (shown));
    }
    result->setProperty ("groups", groups);
    return juce::var (result);
}

juce::var describe (PluginsTabView& view)
{
    auto* shown = new juce::DynamicObject();
    const auto origin = view.getScreenPosition() - view.getTopLevelComponent()->getScreenPosition();
    const auto onScreen = [&] (juce::Rectangle<int> r) { return boundsOf (r + origin); };
    shown->setProperty ("bounds", onScreen (view.getLocalBounds()));
    shown->setProperty ("mode", view.isByPlugin() ? "By plugin" : "By track");
    shown->setProperty ("count", view.countText());
    shown->setProperty ("countBounds", onScreen (view.countTextArea()));
    auto* labels = new juce::DynamicObject();
    labels->setProperty ("onlyMissing", view.onlyMissingSwitch().getTitle());
    labels->setProperty ("onlyMissingBounds", onScreen (view.onlyMissingLabelArea()));
    labels->setProperty ("dawDevices", view.dawDevicesSwitch().getTitle());
    labels->setProperty ("dawDevicesBounds", onScreen (view.dawDevicesLabelArea()));
    shown->setProperty ("labels", juce::var (labels));
    shown->setProperty ("content", onScreen (view.contentBounds()));
    shown->setProperty ("list", onScreen (view.listBounds()));

    juce::Array<juce::var> headers;
    if (view.isByPlugin())
    {
        const auto band = PluginsTabTable::headerBand (view.contentBounds());
        for (int c = 0; c < 6; ++c)
        {
            auto* header = new juce::DynamicObject();
            header->setProperty ("title", pluginsTabHeader ((PluginsTabColumn) c));
            header->setProperty ("x", PluginsTabTable::columnBounds (band, c).getX() - band.getX());
            header->setProperty ("bounds", onScreen (PluginsTabTable::columnBounds (band, c)));
            header->setProperty ("sorted", (int) view.sortColumn() == c ? (int) view.sortDirection() : 0);
            headers.add (juce::var (header));
        }
    }
    shown->setProperty ("headers", headers);

    juce::Array<juce::var> rows;
    for (const auto& row : view.visibleRows())
    {
        auto* shownRow = new juce::DynamicObject();
        shownRow->setProperty ("name", row.name);
        shownRow->setProperty ("maker", row.vendor);
        shownRow->setProperty ("format", pluginsTabFormat (row));
        shownRow->setProperty ("status", pluginsTabStatus (row));
        shownRow->setProperty ("role", row.kind);
        shownRow->setProperty ("track", row.track);
        rows.add (juce::var (shownRow));
    }
    shown->setProperty ("rows", rows);

    juce::Array<juce::var> tiles;
    for (int i = 0; i < (int) view.drawnTiles().size(); ++i)
    {
        const auto& row = view.drawnTiles()[(size_t) i].row;
        auto* tile = new juce::DynamicObject();
        tile->setProperty ("name", row.name);
        tile->setProperty ("track", row.track);
        tile->setProperty ("onTrack", row.onTrack);
        tile->setProperty ("bounds", onScreen (view.tileBounds (i)));
        tile->setProperty ("tag", view.tileTagBounds (i).isEmpty() ? juce::var() : onScreen (view.tileTagBounds (i)));
        tiles.add (juce::var (tile));
    }
    shown->setProperty ("tiles", tiles);
    return juce::var (shown);
}

juce::var describe (ProjectDetailView& page)
{
    auto* result = new juce::DynamicObject();
    auto* top = new juce::DynamicObject();
    top->setProperty ("back", boundsOf (page.backButton().getBounds()));
    top->setProperty ("actions", boundsOf (page.actionsButton().getBounds()));
    top->setProperty ("actionsText", page.actionsButton().getButtonText());
    top->setProperty ("folderLink", boundsOf (page.folderLinkArea()));
    top->setProperty ("folderTooltip", page.tooltipAt (page.folderLinkArea().getCentre()));
    result->setProperty ("topBar", juce::var (top));

    auto& head = page.headInfo();
    auto* headShown = new juce::DynamicObject();
    headShown->setProperty ("bounds", boundsOf (head.getBounds()));
    headShown->setProperty ("title", page.shownHead().title);
    juce::Array<juce::var> parts;
    for (const auto& part : page.headParts())
    {
        auto* shownPart = new juce::DynamicObject();
        shownPart->setProperty ("kind", (int) part.kind);
        shownPart->setProperty ("text", part.text);
        parts.add (juce::var (shownPart));
    }
    headShown->setProperty ("parts", parts);
    juce::Array<juce::var> chips, warnings;
    for (const auto& chip : head.chipAreas())
        chips.add (boundsOf (chip + head.getPosition()));
    for (const auto& warning : head.warningAreas())
        warnings.add (boundsOf (warning + head.getPosition()));
    headShown->setProperty ("chips", chips);
    headShown->setProperty ("warnings", warnings);
    headShown->setProperty ("link", boundsOf (head.linkArea().isEmpty() ? juce::Rectangle<int>() : head.linkArea() + head.getPosition()));
    headShown->setProperty ("height", page.headerHeight());
    result->setProperty ("head", juce::var (headShown));

    auto& master = page.masterStrip();
    auto* masterShown = new juce::DynamicObject();
    masterShown->setProperty ("visible", master.isVisible());
    masterShown->setProperty ("bounds", boundsOf (master.getBounds()));
    masterShown->setProperty ("choose", master.chooseButton().getButtonText());
    masterShown->setProperty ("chooseBounds", boundsOf (master.chooseButton().getBounds() + master.getPosition()));
    result->setProperty ("master", juce::var (masterShown));

    auto& tabs = page.tabBar();
    juce::Array<juce::var> tabList;
    for (int i = 0; i < tabs.tabCount(); ++i)
    {
        auto* tab = new juce::DynamicObject();
        tab->setProperty ("name", tabs.getTabComponent (i)->getName());
        tab->setProperty ("kind", (int) page.kindAt (i));
        tab->setProperty ("bounds", boundsOf (tabs.getTabComponent (i)->getBounds() + tabs.getPosition()));
        tabList.add (juce::var (tab));
    }
    result->setProperty ("tabs", tabList);
    result->setProperty ("selectedTab", tabs.selectedTab());

    const auto kind = page.kindAt (tabs.selectedTab());
    if (kind == ProjectTabKind::Midi)
    {
        auto& clips = page.clipsView();
        auto* shownTab = new juce::DynamicObject();
        shownTab->setProperty ("bounds", boundsOf (clips.getBounds()));
        shownTab->setProperty ("columns", describeColumns (clips.header()));
        shownTab->setProperty ("rowHeight", clips.listBox().getRowHeight());
        juce::Array<juce::var> rows;
        for (const auto& row : clips.rowsShown())
        {
            auto* cells = new juce::DynamicObject();
            cells->setProperty ("id", (juce::int64) row.clipId);
            cells->setProperty ("notes", (int) row.notes.notes.size());
            for (int id = ClipsView::nameColumn; id <= ClipsView::usedColumn; ++id)
                cells->setProperty (juce::String (id), row.cells[(size_t) (id - ClipsView::pictureColumn)].text);
            rows.add (juce::var (cells));
        }
        shownTab->setProperty ("rows", rows);
        result->setProperty ("midi", juce::var (shownTab));
    }
    else if (kind == ProjectTabKind::Samples)
    {
        auto& samples = page.samplesView();
        auto* shownTab = new juce::DynamicObject();
        shownTab->setProperty ("bounds", boundsOf (page.getLocalArea (&samples, samples.getLocalBounds())));
        shownTab->setProperty ("columns", describeColumns (samples.header()));
        shownTab->setProperty ("rowHeight", samples.table().getRowHeight());
        juce::Array<juce::var> rows;
        for (const auto& row : samples.shownRows())
        {
            auto* cells = new juce::DynamicObject();
            cells->setProperty ("uid", row.uid);
            cells->setProperty ("missing", row.missing);
            cells->setProperty ("badge", row.originLabel);
            cells->setProperty ("2", row.cells[0].text);
            cells->setProperty ("3", row.waveCell.text);
            for (int id = SamplesView::length; id <= SamplesView::used; ++id)
                cells->setProperty (juce::String (id), row.cells[(size_t) (id - SamplesView::length + 1)].text);
            rows.add (juce::var (cells));
        }
        shownTab->setProperty ("rows", rows);
        if (samples.shownRows().empty())
            shownTab->setProperty ("empty", SamplesView::emptyText());
        result->setProperty ("samples", juce::var (shownTab));
    }
    else if (kind == ProjectTabKind::Plugins)
    {
        result->setProperty ("plugins", describe (page.pluginsView()));
    }
    else if (kind == ProjectTabKind::ImportNotes)
    {
        auto& findings = page.findingsView();
        auto* shownTab = new juce::DynamicObject();
        shownTab->setProperty ("bounds", boundsOf (findings.getBounds()));
        shownTab->setProperty ("columns", describeColumns (findings.header()));
        juce::Array<juce::var> rows;
        for (const auto& row : findings.rowsShown())
        {
            auto* shownRow = new juce::DynamicObject();
            shownRow->setProperty ("text", row.text);
            shownRow->setProperty ("detail", row.detail);
            shownRow->setProperty ("loss", row.loss);
            rows.add (juce::var (shownRow));
        }
        shownTab->setProperty ("rows", rows);
        shownTab->setProperty ("footer", findings.footerText());
        if (findings.rowsShown().empty())
            shownTab->setProperty ("empty", FindingsView::emptyText());
        result->setProperty ("importNotes", juce::var (shownTab));
    }
    return juce::var (result);
}

int showPage (const Arguments& arguments)
{
    ProjectViewModel model;
    if (! loadPageModel (arguments, model))
        return exitFailed;

    const auto out = fileOf (arguments.out);
    juce::var shown;
    bool written = false;
    if (arguments.pageTab.containsOnly ("0123456789"))
    {
        ProjectDetailView page;
        written = takePicture (page, out, [&]
        {
            page.setSampleFoldersSet (false);
            ProjectMasterView master;
            master.state = ProjectMasterView::NoneFound;
            master.label = "master: none found. Choose one with a right click.";
            page.masterStrip().setMaster (master);
            page.setData (model.head(), model.tabs(), model.arrangement(), model.samples(), model.clips(), model.session(),
                          model.findings(), model.plugins(), model.instruments());
            page.tabBar().setSelectedTab (arguments.pageTab.getIntValue());
            page.pluginsView().setByPlugin (arguments.byPlugin);
        }, [&] { shown = describe (page); });
    }
    else if (arguments.pageTab == "sessions")
    {
        SessionView view;
        written = takePicture (view, out, [&] { view.setData (model.session()); }, [&] { shown = describe (view); });
    }
    else
    {
        InstrumentsView view;
        written = takePicture (view, out, [&] { view.setData (model.instruments()); }, [&] { shown = describe (view); });
    }
    std::cout << juce::JSON::toString (shown, true) << std::endl;
    if (! written)
    {
        std::cerr << "tonvik-viewshot: the picture cannot be written: " << out.getFullPathName() << "\n";
        return exitFailed;
    }
    return exitWritten;
}

std::vector<ExportSoundProject> sheetProjectsOf (const juce::var& list)
{
    std::vector<ExportSoundProject> projects;
    if (const auto* items = list.getArray())
        for (const auto& item : *items)
        {
            ExportSoundProject project;
            project.id = (juce::int64) item["id"];
            project.name = item["name"].toString();
            project.dawText = item["dawText"].toString();
            project.format = item["format"].toString();
            project.tempoApproximate = (bool) item["tempoApproximate"];
            if (const auto* tracks = item["tracks"].getArray())
                for (const auto& shownTrack : *tracks)
                {
                    ExportSoundTrack track;
                    track.id = (juce::int64) shownTrack["id"];
                    track.name = shownTrack["name"].toString();
                    track.playable = (bool) shownTrack["playable"];
                    track.reason = shownTrack["reason"].toString();
                    track.pictureLabel = shownTrack["pictureLabel"].toString();
                    track.previewKind = (ExportPreviewKind) (int) shownTrack["previewKind"];
                    track.formatLabel = shownTrack["formatLabel"].toString();
                    track.runsHere = (bool) shownTrack["runsHere"];
                    track.sessionNote = shownTrack["sessionNote"].toString();
                    project.tracks.push_back (std::move (track));
                }
            projects.push_back (std::move (project));
        }
    return projects;
}

/** The plugin sheet at the right of the window, as the Plugins main tab places it. */
struct SheetScreen : juce::Component
{
    explicit SheetScreen (int width) : sheetWidth (width)
    {
        addAndMakeVisible (sheet);
        setSize (screenWidth, screenHeight);
    }
    void resized() override { sheet.setBounds (getLocalBounds().removeFromRight (sheetWidth)); }

    int sheetWidth;
    PluginSheetView sheet;
};

juce::var describe (PluginSheetView& sheet)
{
    const auto origin = sheet.getPosition();
    const auto onScreen = [&] (juce::Rectangle<int> r) { return boundsOf (r + origin); };
    auto* result = new juce::DynamicObject();
    result->setProperty ("bounds", boundsOf (sheet.getBounds()));
    if (const auto& row = sheet.shownRow())
    {
        result->setProperty ("name", row->name);
        result->setProperty ("nameFont", 19);
        result->setProperty ("status", PluginStatusLook::text (*row));
        result->setProperty ("type", sheet.typeText());
        result->setProperty ("hint", PluginSheetView::hintText (*row));
    }
    result->setProperty ("facts", sheet.factsText());
    result->setProperty ("title", onScreen (sheet.titleBounds()));
    result->setProperty ("factsBounds", onScreen (sheet.factsBounds()));
    result->setProperty ("hintBounds", onScreen (sheet.hintBounds()));
    result->setProperty ("listBounds", onScreen (sheet.listBounds()));
    result->setProperty ("tab", sheet.tabs().tabCount() > 0 ? sheet.tabs().getTabComponent (0)->getName() : juce::String());
    result->setProperty ("tabBounds", onScreen (sheet.tabs().getBounds()));
    result->setProperty ("fold", sheet.foldAllButton().isVisible() ? sheet.foldAllButton().getButtonText() : juce::String());
    result->setProperty ("foldBounds", onScreen (sheet.foldAllButton().getBounds()));
    juce::Array<juce::var> actions;
    for (auto* button : { &sheet.findClipsAction(), &sheet.exportListAction(), &sheet.showFileAction() })
    {
        auto* action = new juce::DynamicObject();
        action->setProperty ("caption", button->getButtonText());
        action->setProperty ("enabled", button->isEnabled());
        action->setProperty ("bounds", onScreen (button->getBounds()));
        actions.add (juce::var (action));
    }
    result->setProperty ("actions", actions);

    auto& list = sheet.soundList;
    const auto listOrigin = list.getPosition() + origin;
    auto* sounds = new juce::DynamicObject();
    sounds->setProperty ("footer", list.noteBounds().isEmpty() ? juce::String() : PluginSoundList::footerNote());
    sounds->setProperty ("footerBounds", boundsOf (list.noteBounds() + listOrigin));
    sounds->setProperty ("use", list.useInNewProjectButton().isVisible() ? list.useInNewProjectButton().getButtonText() : juce::String());
    sounds->setProperty ("useBounds", boundsOf (list.useInNewProjectButton().getBounds() + listOrigin));
    sounds->setProperty ("box", boundsOf (list.boxBounds() + listOrigin));
    if (const auto title = list.emptySearchTitle(); title.isNotEmpty())
    {
        sounds->setProperty ("emptyTitle", title);
        sounds->setProperty ("emptyHint", PluginSoundList::emptySearchHint());
    }
    juce::Array<juce::var> heads;
    for (const auto& head : list.headsView().heads)
    {
        auto* shownHead = new juce::DynamicObject();
        shownHead->setProperty ("project", (juce::int64) head.projectId);
        shownHead->setProperty ("open", list.shownOpen (head.projectId));
        heads.add (juce::var (shownHead));
    }
    sounds->setProperty ("heads", heads);
    juce::Array<juce::var> rows;
    for (const auto& [id, row] : list.shownRows())
        rows.add ((juce::int64) id);
    sounds->setProperty ("rows", rows);
    result->setProperty ("sounds", juce::var (sounds));
    return juce::var (result);
}

int showSheet (const Arguments& arguments)
{
    const auto input = juce::JSON::parse (fileOf (arguments.sheet));
    if (! input.isObject())
    {
        std::cerr << "tonvik-viewshot: the sheet file is no JSON object: " << arguments.sheet << "\n";
        return exitFailed;
    }
    SheetScreen screen (input.hasProperty ("width") ? juce::jlimit (280, screenWidth, (int) input["width"]) : 440);
    auto& sheet = screen.sheet;
    const auto out = fileOf (arguments.out);
    juce::var shown;
    const auto row = viewshotplugins::rowOf (input["row"]);
    const bool written = takePicture (screen, out, [&]
    {
        sheet.setRow (&row, false);
        sheet.soundList.setProjects (sheetProjectsOf (input["projects"]));
        if (const auto search = input["search"].toString(); search.isNotEmpty())
        {
            sheet.soundList.searchField().setTextSilently (search);
            sheet.soundList.searchChanged();
        }
    }, [&] { shown = describe (sheet); });
    std::cout << juce::JSON::toString (shown, true) << std::endl;
    if (! written)
    {
        std::cerr << "tonvik-viewshot: the picture cannot be written: " << out.getFullPathName() << "\n";
        return exitFailed;
    }
    return exitWritten;
}

int showStudio (const Arguments& arguments)
{
    viewshotstudio::StudioFixture fixture;
    if (const auto error = viewshotstudio::readFixture (fileOf (arguments.studio), fixture); error.isNotEmpty())
    {
        std::cerr << "tonvik-viewshot: " << error << "\n";
        return exitFailed;
    }
    const auto out = fileOf (arguments.out);
    FilterStudioView view;
    juce::var shown;
    const bool written = takePicture (view, out, [&] { viewshotstudio::fill (view, fixture, arguments.studioMode); },
                                      [&] { shown = viewshotstudio::describe (*view.getParentComponent(), view, fixture); });
    std::cout << juce::JSON::toString (shown, true) << std::endl;
    if (! written)
    {
        std::cerr << "tonvik-viewshot: the picture cannot be written: " << out.getFullPathName() << "\n";
        return exitFailed;
    }
    return exitWritten;
}

int showPlugins (const Arguments& arguments)
{
    viewshotplugins::PluginsFixture fixture;
    if (const auto error = viewshotplugins::readFixture (fileOf (arguments.plugins), fixture); error.isNotEmpty())
    {
        std::cerr << "tonvik-viewshot: " << error << "\n";
        return exitFailed;
    }
    const auto out = fileOf (arguments.out);
    PluginOverviewView view;
    juce::var shown;
    const bool written = takePicture (view, out, [&] { viewshotplugins::fill (view, fixture); },
                                      [&] { shown = viewshotplugins::describe (view); });
    std::cout << juce::JSON::toString (shown, true) << std::endl;
    if (! written)
    {
        std::cerr << "tonvik-viewshot: the picture cannot be written: " << out.getFullPathName() << "\n";
        return exitFailed;
    }
    return exitWritten;
}

int showExport (const Arguments& arguments)
{
    const auto out = fileOf (arguments.out);
    viewshotexport::Area area;
    area.setSize (arguments.exportArea.getWidth(), arguments.exportArea.getHeight());
    area.setTopLeftPosition (0, 0);
    area.addToDesktop (0);
    area.setVisible (true);
    juce::Desktop::setMousePosition ({ area.getWidth() + 200, area.getHeight() + 200 });
    viewshotexport::fill (area, arguments.exportState);

    auto* messages = juce::MessageManager::getInstance();
    messages->runDispatchLoopUntil (300);
    area.repaint();
    messages->runDispatchLoopUntil (100);
    const auto picture = area.createComponentSnapshot (area.getLocalBounds(), true, 1.0f);
    out.deleteFile();
    bool written = false;
    {
        juce::FileOutputStream stream (out);
        written = stream.openedOk() && juce::PNGImageFormat().writeImageToStream (picture, stream);
    }
    const auto shown = viewshotexport::describe (area, arguments.exportState);
    area.removeFromDesktop();
    std::cout << juce::JSON::toString (shown, true) << std::endl;
    if (! written)
    {
        std::cerr << "tonvik-viewshot: the picture cannot be written: " << out.getFullPathName() << "\n";
        return exitFailed;
    }
    return exitWritten;
}

int showDna (const Arguments& arguments)
{
    std::shared_ptr<const DnaFigures> figures;
    if (const auto error = viewshotdna::readFigures (fileOf (arguments.database), figures); error.isNotEmpty())
    {
        std::cerr << "tonvik-viewshot: the Music DNA cannot be read: " << error << "\n";
        return exitFailed;
    }
    const auto out = fileOf (arguments.out);
    juce::var shown;
    bool written = false;
    if (arguments.dnaUndated)
    {
        MusicDnaUndatedBox box (dnaYearRows (*figures));
        written = takePicture (box, out, [] {}, [&] { shown = viewshotdna::describe (box); }, { 720, 432 });
    }
    else
    {
        MusicDnaView view;
        written = takePicture (view, out, [&]
        {
            view.setData (musicDnaViewData (*figures));
            view.showDetail (arguments.dnaCard);
        }, [&] { shown = viewshotdna::describe (view); }, { arguments.dnaWidth, screenHeight });
    }
    std::cout << juce::JSON::toString (shown, true) << std::endl;
    if (! written)
    {
        std::cerr << "tonvik-viewshot: the picture cannot be written: " << out.getFullPathName() << "\n";
        return exitFailed;
    }
    return exitWritten;
}

/** Writes the picture of a window of its own, once it has painted. */
bool pictureOfWindow (juce::Component& window, const juce::File& out)
{
    juce::Desktop::setMousePosition ({ screenWidth - 1, screenHeight - 1 });
    auto* messages = juce::MessageManager::getInstance();
    messages->runDispatchLoopUntil (400);
    window.repaint();
    messages->runDispatchLoopUntil (200);
    const auto picture = window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
    out.deleteFile();
    juce::FileOutputStream stream (out);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (picture, stream);
}

int showProgramWindow (const Arguments& arguments)
{
    viewshotsettings::Program program (fileOf (arguments.database));
    if (const auto error = program.open(); error.isNotEmpty())
    {
        std::cerr << "tonvik-viewshot: the library cannot be opened: " << error << "\n";
        return exitFailed;
    }
    auto& content = *program.content;
    const auto out = fileOf (arguments.out);
    juce::var shown;
    bool written = false;
    if (arguments.window == "tour")
    {
        written = takePicture (content, out, [&]
        {
            content.startTour();
            if (arguments.tourStep <= content.tourForTest().overlay.stepCount())
                content.tourForTest().overlay.goTo (arguments.tourStep - 1);
        }, [&] { shown = viewshotsettings::describe (content.tourForTest().overlay); });
        if (arguments.tourStep > content.tourForTest().overlay.stepCount())
        {
            std::cerr << "tonvik-viewshot: the tour has no step " << arguments.tourStep << "\n";
            return exitFailed;
        }
    }
    else if (arguments.window == "settings")
    {
        content.showSettings();
        auto& window = *content.settingsForTest().window();
        if (arguments.windowPage >= 0)
        {
            window.body().showPage (arguments.windowPage);
            window.body().sidebar.setSelected (arguments.windowPage);
        }
        window.setTopLeftPosition (0, 0);
        written = pictureOfWindow (window, out);
        shown = viewshotsettings::describe (window);
    }
    else
    {
        content.commandsForTest()->showShortcutsWindow();
        auto& window = *content.commandsForTest()->shortcutsWindowForTest();
        window.setTopLeftPosition (0, 0);
        written = pictureOfWindow (window, out);
        shown = viewshotsettings::describe (window);
    }
    std::cout << juce::JSON::toString (shown, true) << std::endl;
    if (! written)
    {
        std::cerr << "tonvik-viewshot: the picture cannot be written: " << out.getFullPathName() << "\n";
        return exitFailed;
    }
    return exitWritten;
}

int showView (const Arguments& arguments)
{
    TonvikDatabase database;
    if (! database.open (fileOf (arguments.database), TonvikDatabase::Role::Reader))
    {
        std::cerr << "tonvik-viewshot: the library cannot be opened: " << database.lastError << "\n";
        return exitFailed;
    }
    std::vector<TonvikQueries::ProjectRow> stored;
    if (const auto error = TonvikQueries::loadAllProjects (database, stored); error.isNotEmpty())
    {
        std::cerr << "tonvik-viewshot: the projects cannot be read: " << error << "\n";
        return exitFailed;
    }

    ProjectListModel model;
    model.setRows (stored);
    model.sortBy (ProjectListModel::Name, true);

    const auto out = fileOf (arguments.out);
    bool written = false;
    juce::var shown;
    if (arguments.library)
    {
        LibraryView view;
        written = takePicture (view, out, [&] { fillLibrary (view, model, arguments.popup); }, [&]
        {
            shown = describe (view);
            view.dismissPluginPopup();
        });
    }
    else
    {
        ProjectTable table;
        written = takePicture (
            table, out,
            [&]
            {
                table.setRows (model.orderedRows());
                if (model.size() > 0)
                    table.selectRow (0);
            },
            [&] { shown = describe (table); }, { std::max (screenWidth, LibraryWidths::fullTable()), screenHeight });
    }
    std::cout << juce::JSON::toString (shown, true) << std::endl;
    if (! written)
    {
        std::cerr << "tonvik-viewshot: the picture cannot be written: " << out.getFullPathName() << "\n";
        return exitFailed;
    }
    return exitWritten;
}
} // namespace

int main (int argc, char** argv)
{
    const auto arguments = parse (argc, argv);
    if (! arguments)
    {
        std::cerr << "usage: tonvik-viewshot --table DB --out FILE.png\n"
                     "       tonvik-viewshot --library DB [--popup] --out FILE.png\n"
                     "       tonvik-viewshot --arr DB UID --out FILE.png\n"
                     "       tonvik-viewshot --page DB UID [--tab N|sessions|instruments] [--by-plugin] [--installed NAMES]"
                     " --out FILE.png\n"
                     "       tonvik-viewshot --plugin-sheet FILE.json --out FILE.png\n"
                     "       tonvik-viewshot --studio FIXTURE.json [--mode 0|1|2] --out FILE.png\n"
                     "       tonvik-viewshot --plugins FILE.json --out FILE.png\n"
                     "       tonvik-viewshot --export choice|tempo|scopes|running|batch|finished|finished-batch"
                     " [--size WIDTHxHEIGHT] --out FILE.png\n"
                     "       tonvik-viewshot --dna DB [--card N] [--width W] --out FILE.png\n"
                     "       tonvik-viewshot --dna-undated DB --out FILE.png\n"
                     "       tonvik-viewshot --settings DB [--page N] --out FILE.png\n"
                     "       tonvik-viewshot --shortcuts DB --out FILE.png\n"
                     "       tonvik-viewshot --tour DB --step N --out FILE.png\n";
        return exitUsage;
    }

    ensureWindowManagerAtoms();
    juce::ScopedJuceInitialiser_GUI framework;
    ignoreXErrorsLikeTheApplication();
    int result = exitFailed;
    {
        TonvikLookAndFeel lookAndFeel;
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        InterfaceFont::pinFamily ("DejaVu Sans");
        result = arguments->window.isNotEmpty()          ? showProgramWindow (*arguments)
               : arguments->dna || arguments->dnaUndated ? showDna (*arguments)
               : arguments->exportState.isNotEmpty() ? showExport (*arguments)
               : arguments->sheet.isNotEmpty()    ? showSheet (*arguments)
               : arguments->plugins.isNotEmpty() ? showPlugins (*arguments)
               : arguments->studio.isNotEmpty()  ? showStudio (*arguments)
               : arguments->arrangement          ? showArrangement (*arguments)
               : arguments->pageTab.isNotEmpty() ? showPage (*arguments)
                                                 : showView (*arguments);
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }
    return result;
}
