// The Filter studio tab of tonvik-viewshot: fixed records read from a JSON file, shown in the
// real view, and what the view shows described as JSON.
#pragma once

#include "UI/FilterStudio/FilterStudioView.h"

#include "tonvik-viewshot-bounds.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace viewshotstudio
{
/** Everything the controller would hand the view, read from the fixture file. */
struct StudioFixture
{
    std::vector<StudioTileView> tiles;
    // `sections` holds JSON text, not a parsed value, because fill() passes it to
    // restoreSectionState() as a string.
    juce::String countText, note, sections;
    std::vector<StudioSearchPart> searchParts;
    std::vector<StudioMenuValue> lengths, pitches;
    StudioMoreMenus more;
    StudioTypeMenu types;
    std::vector<PluginFilterChoice> plugins;
    // Key, role and missing flag describe one selection and are passed to setSelection() together.
    juce::String pluginKey;
    int pluginRole = 0;
    bool pluginMissing = false;
    StudioDockData dock;
    long long selected = 0;
    bool libraryEmpty = false;
};

// A property that is absent, or an `object` that is no object at all, yields an empty text, so a
// fixture can leave out what it does not need. A number comes back as its digits.
inline juce::String text (const juce::var& object, const char* name)
{
    return object[name].toString();
}

inline bool flag (const juce::var& object, const char* name)
{
    return (bool) object[name];
}

// Returns a reference so that callers can loop without copying. It points either into the JSON
// tree, which must outlive its use, or to the static empty array, which stands in when the
// property is absent or no array.
inline const juce::Array<juce::var>& list (const juce::var& object, const char* name)
{
    static const juce::Array<juce::var> none;
    const auto* found = object[name].getArray();
    return found != nullptr ? *found : none;
}

// Builds the note picture from `notes`, arrays of at least four numbers with an optional fifth.
// [0, 0.25, 3, 1] is stored with an empty fifth value, [0, 0.25, 3, 1, 0.5] with 0.5, and an entry
// of three numbers is skipped.
inline NotePictureView pictureOf (const juce::var& object)
{
    NotePictureView picture;
    for (const auto& note : list (object, "notes"))
        if (note.size() >= 4)
            picture.notes.push_back ({ (double) note[0], (double) note[1], (double) note[2], (double) note[3],
                                       note.size() > 4 ? std::optional<float> ((float) (double) note[4]) : std::nullopt });
    picture.pitchRows = (int) object["pitchRows"];
    // The fractions are set only when the fixture names them, so that the picture's own defaults
    // survive; a plain read would put 0 in their place. `pitchRows` above has no such guard and
    // becomes 0 when absent.
    if (object.hasProperty ("barFraction"))
        picture.barFraction = (double) object["barFraction"];
    if (object.hasProperty ("beatFraction"))
        picture.beatFraction = (double) object["beatFraction"];
    return picture;
}

// Takes the first five numbers of each `waves` entry; shorter entries are dropped and further
// numbers ignored.
inline std::vector<WavePoint> wavesOf (const juce::var& object)
{
    std::vector<WavePoint> points;
    for (const auto& point : list (object, "waves"))
        if (point.size() >= 5)
            points.push_back ({ (float) (double) point[0], (float) (double) point[1], (float) (double) point[2],
                                (float) (double) point[3], (float) (double) point[4] });
    return points;
}

// The values are matched to the struct's fields by position, so this order has to follow the
// declaration of StudioMenuValue. A void `object` makes an unselected entry with empty texts.
inline StudioMenuValue menuValue (const juce::var& object)
{
    return { text (object, "text"), text (object, "count"), flag (object, "selected"), text (object, "tooltip"), text (object, "key") };
}

inline std::vector<StudioMenuValue> menuValues (const juce::var& object, const char* name)
{
    std::vector<StudioMenuValue> values;
    for (const auto& value : list (object, name))
        values.push_back (menuValue (value));
    return values;
}

inline StudioTypeChip typeChip (const juce::var& object)
{
    return { text (object, "text"), text (object, "count"), flag (object, "selected"), flag (object, "empty"), text (object, "icon") };
}

inline std::vector<StudioTypeChip> typeChips (const juce::var& object, const char* name)
{
    std::vector<StudioTypeChip> chips;
    for (const auto& chip : list (object, name))
        chips.push_back (typeChip (chip));
    return chips;
}

// An absent `dock` leaves the id at 0, which describe() reports as no clip selected.
inline StudioDockData dockOf (const juce::var& object)
{
    StudioDockData dock;
    dock.id = (juce::int64) object["id"];
    dock.canDrag = flag (object, "canDrag");
    dock.isAudio = flag (object, "isAudio");
    dock.canReveal = flag (object, "canReveal");
    dock.title = text (object, "title");
    dock.subtitle = text (object, "subtitle");
    dock.lengthText = text (object, "length");
    dock.notesText = text (object, "notes");
    dock.keyText = text (object, "key");
    dock.tempoText = text (object, "tempo");
    dock.hasType = flag (object, "hasType");
    dock.containsText = text (object, "contains");
    dock.roleText = text (object, "role");
    for (const auto& tag : list (object, "instrumentTags"))
        dock.instrumentTags.emplace_back (tag[0].toString(), tag[1].toString());
    // The dock keeps its picture in an object of its own, since `notes` at this level is already
    // the text for `notesText`. The waves are read from the dock object directly.
    dock.picture = pictureOf (object["picture"]);
    dock.waves = wavesOf (object);
    for (const auto& p : list (object, "projects"))
    {
        StudioProjectView project;
        project.projectId = (juce::int64) p["id"];
        project.name = text (p, "name");
        project.countText = text (p, "count");
        project.daw = text (p, "daw");
        project.expanded = flag (p, "expanded");
        // A place is a plain string in the fixture, so any other fields of StudioPlaceView keep
        // their defaults.
        for (const auto& place : list (p, "places"))
        {
            StudioPlaceView shown;
            shown.text = place.toString();
            project.places.push_back (shown);
        }
        dock.projects.push_back (project);
    }
    for (const auto& s : list (object, "similar"))
    {
        StudioSimilarClip clip;
        clip.id = (juce::int64) s["id"];
        clip.sampleKey = text (s, "sampleKey");
        clip.name = text (s, "name");
        clip.detail = text (s, "detail");
        clip.daw = text (s, "daw");
        clip.score = (int) s["score"];
        clip.rhythm = flag (s, "rhythm");
        for (const auto& label : list (s, "labels"))
            clip.labels.add (label.toString());
        // Unlike the dock, a similar clip carries `notes`, `pitchRows` and the fractions directly,
        // next to its name.
        clip.picture = pictureOf (s);
        clip.waves = wavesOf (s);
        dock.similar.push_back (clip);
    }
    return dock;
}

/** Reads the fixture; an error text when the file is not a JSON object. */
inline juce::String readFixture (const juce::File& file, StudioFixture& fixture)
{
    // A file that cannot be read loads as empty text, and text that is no JSON parses to a void
    // value, so both end in the error below with `fixture` untouched.
    const auto root = juce::JSON::parse (file.loadFileAsString());
    if (! root.isObject())
        return "the fixture is no JSON object: " + file.getFullPathName();

    for (const auto& t : list (root, "tiles"))
    {
        StudioTileView tile;
        tile.id = (juce::int64) t["id"];
        tile.title = text (t, "title");
        tile.trackName = text (t, "track");
        tile.projectText = text (t, "projects");
        tile.lengthText = text (t, "length");
        tile.pitchText = text (t, "pitch");
        tile.countText = text (t, "count");
        tile.pictureNote = text (t, "pictureNote");
        tile.mutedHint = text (t, "muted");
        tile.dateText = text (t, "date");
        tile.dateHeading = text (t, "heading");
        tile.dateByHand = flag (t, "byHand");
        // The sign of the id tells the two kinds apart: -7 is an audio file, 7 a MIDI clip. The
        // dock, in contrast, has its own `isAudio` property.
        tile.isAudio = tile.id < 0;
        tile.similarText = text (t, "similar");
        tile.similarSource = flag (t, "source");
        tile.picture = pictureOf (t);
        tile.waves = wavesOf (t);
        fixture.tiles.push_back (tile);
    }
    fixture.countText = text (root, "countText");
    fixture.note = text (root, "note");
    // Written back to text on a single line, as the panel takes its state as a string. An absent
    // property becomes the text `null`.
    fixture.sections = juce::JSON::toString (root["sections"], true);
    for (const auto& part : list (root, "searchParts"))
        fixture.searchParts.push_back ({ text (part, "label"), text (part, "word") });
    fixture.lengths = menuValues (root, "lengths");
    fixture.pitches = menuValues (root, "pitches");

    // This copies a reference to the same object, not its contents. When `more` is absent, each
    // read from it falls back to empty.
    const auto more = root["more"];
    for (const auto& band : list (more, "tempo"))
    {
        StudioTempoMenu row;
        row.text = text (band, "text");
        row.count = text (band, "count");
        row.selected = flag (band, "selected");
        row.options = menuValues (band, "options");
        fixture.more.tempo.push_back (row);
    }
    fixture.more.keys = menuValues (more, "keys");
    fixture.more.daws = menuValues (more, "daws");
    // These two are single entries, so each is one object rather than a list.
    fixture.more.severalProjects = menuValue (more["severalProjects"]);
    fixture.more.hideUnnamed = menuValue (more["hideUnnamed"]);
    fixture.more.tempoNote = text (more, "tempoNote");
    fixture.more.keyNote = text (more, "keyNote");

    const auto types = root["types"];
    fixture.types.instrumentChips = typeChips (types, "instrument");
    fixture.types.roleChips = typeChips (types, "role");
    fixture.types.containsChips = typeChips (types, "contains");
    fixture.types.formChips = typeChips (types, "form");
    fixture.types.noTypeChip = typeChip (types["noType"]);
    fixture.types.knownText = text (types, "knownText");

    // The count is read twice: as the text to show and as a number taken from its leading digits.
    // "12 clips" gives 12, and a text that does not start with a number gives 0.
    for (const auto& p : list (root, "plugins"))
        fixture.plugins.push_back ({ text (p, "key"), text (p, "name"), text (p, "detail"), text (p, "count"), flag (p, "active"),
                                     flag (p, "dimmed"), text (p, "tooltip"),
                                     text (p, "count").getLargeIntValue() });
    const auto chosen = root["pluginSelection"];
    fixture.pluginKey = text (chosen, "key");
    fixture.pluginRole = (int) chosen["role"];
    fixture.pluginMissing = flag (chosen, "missing");
    fixture.dock = dockOf (root["dock"]);
    fixture.selected = (juce::int64) root["selected"];
    fixture.libraryEmpty = flag (root, "libraryEmpty");
    return {};
}

/** Hands the records to the view as the controller would, in its order. */
inline void fill (FilterStudioView& view, const StudioFixture& fixture, StudioMode mode)
{
    view.setStudioMode (mode);
    view.filterPanel().restoreSectionState (fixture.sections);
    view.setLibraryEmpty (fixture.libraryEmpty);
    view.setMenus (fixture.lengths, fixture.pitches);
    view.setMoreMenus (fixture.more);
    view.setTypeMenu (fixture.types);
    view.setPluginChoices (fixture.plugins);
    // The selection names a plugin by the same kind of key as the choices handed over just before.
    view.filterPanel().pluginSection().setSelection (fixture.pluginKey, fixture.pluginRole, fixture.pluginMissing);
    view.setSearchParts (fixture.searchParts);
    view.setResults (fixture.tiles, fixture.countText, fixture.note);
    // The selection names one of the tiles set just before by its id. Nothing here derives the
    // dock from the selected tile, so a fixture has to keep `selected` and the dock's id in step.
    view.tileGrid().setSelected (fixture.selected);
    view.setDock (fixture.dock);
}

// `area` is in the component's own coordinates and comes out in the screen's. With the component
// at (100, 50) in the screen, an area at (20, 10) is reported at (120, 60).
inline juce::var boundsIn (juce::Component& screen, juce::Component& component, juce::Rectangle<int> area)
{
    return boundsOf (screen.getLocalArea (&component, area));
}

inline juce::var boundsIn (juce::Component& screen, juce::Component& component)
{
    return boundsIn (screen, component, component.getLocalBounds());
}

// Turns name and value pairs into a JSON object. The returned value holds the reference-counted
// object, so no caller has to delete it. A name given twice keeps the later value.
inline juce::var entry (std::initializer_list<std::pair<const char*, juce::var>> properties)
{
    auto* object = new juce::DynamicObject();
    for (const auto& [name, value] : properties)
        object->setProperty (name, value);
    return juce::var (object);
}

/** What the tab shows, in the screen's coordinates. */
inline juce::var describe (juce::Component& screen, FilterStudioView& view, const StudioFixture& fixture)
{
    auto* result = new juce::DynamicObject();
    auto& search = view.searchField();
    result->setProperty ("search", entry ({ { "placeholder", search.getEditor().getTextToShowWhenEmpty() },
                                            { "bounds", boundsIn (screen, search) } }));
    juce::Array<juce::var> sortItems;
    for (const auto& item : view.sortMenu().getItems())
        sortItems.add (item);
    // The label is the translated word looked up here, not a text read from the view.
    result->setProperty ("sort", entry ({ { "label", TRANS ("Sort") }, { "items", sortItems },
                                          { "selected", view.sortMenu().selectedText() },
                                          { "bounds", boundsIn (screen, view.sortMenu()) } }));
    // With the switch hidden the label is empty, but the entry and its bounds are still written.
    const bool groupShown = view.groupSwitch().isVisible();
    result->setProperty ("group", entry ({ { "label", groupShown ? TRANS ("Group same notes") : juce::String() },
                                           { "switchVisible", groupShown },
                                           { "bounds", boundsIn (screen, view, view.groupLabelBounds()) } }));
    result->setProperty ("panelToggle", entry ({ { "text", view.panelToggle().getButtonText() },
                                                 { "bounds", boundsIn (screen, view.panelToggle()) } }));

    auto& panel = view.filterPanel();
    // A hidden panel leaves out the whole `panel` property, so a reader of the JSON must treat it
    // as optional.
    if (view.panelView().isVisible())
    {
        juce::Array<juce::var> modes, headers, badges, chips, roles, plugins;
        // The position in this array is compared with the mode's numeric value, so the order has
        // to match StudioMode: 0 MIDI, 1 audio, 2 both.
        const juce::String modeNames[] = { TRANS ("MIDI"), TRANS ("Audio"), TRANS ("Both") };
        for (int i = 0; i < 3; ++i)
            modes.add (entry ({ { "text", modeNames[i] }, { "current", static_cast<int> (panel.studioMode()) == i },
                                { "bounds", boundsIn (screen, panel, panel.modeBounds (i)) } }));
        // A negative row marks a section's header, rows of section 4 are DAW badges, and rows of
        // other sections are passed over. Headers carry a choice text for sections 0 to 4 and 7,
        // and an empty one otherwise. A badge's box is computed here as 22 x 14 at x 20, centred
        // in its row: a row at y 100 and 30 high puts it at 100 + (30 - 14) / 2 = 108. Its DAW key
        // comes from the fixture by row number, and is empty beyond the fixture's list.
        for (const auto& hit : panel.hitsForTest())
        {
            if (hit.row < 0)
                headers.add (entry ({ { "id", hit.section }, { "title", StudioFilterPanel::sectionTitle (hit.section) },
                                      { "choice", hit.section < 5 || hit.section == 7 ? panel.selected (hit.section) : juce::String() },
                                      { "bounds", boundsIn (screen, panel, hit.bounds()) } }));
            else if (hit.section == 4)
                badges.add (entry ({ { "text", panel.text (4, hit.row, -1) },
                                     { "daw", juce::isPositiveAndBelow (hit.row, (int) fixture.more.daws.size())
                                                  ? fixture.more.daws[(size_t) hit.row].key : juce::String() },
                                     { "bounds", boundsIn (screen, panel, { 20, hit.y + (hit.height - 14) / 2, 22, 14 }) } }));
        }
        // Type chips are listed when section 7 is open and the mode is not "both"; otherwise the
        // array is written empty.
        if (panel.studioMode() != StudioMode::both && panel.isExpanded (7))
            for (const auto& laid : panel.typeChips().laidOutChips())
            {
                const auto& c = panel.typeChips().chip (laid.group, laid.index);
                chips.add (entry ({ { "text", c.text }, { "count", c.countText }, { "selected", c.selected }, { "empty", c.empty },
                                    { "bounds", boundsIn (screen, panel, laid.bounds) } }));
            }
        auto& section = panel.pluginSection();
        for (int i = 0; i < 4; ++i)
        {
            // Whether a role is lit is read from the button's fill colour, compared exactly. If
            // the section's highlight colour changes, this constant has to change with it, or
            // `lit` stays false.
            auto& button = section.roleButton (i);
            if (button.isVisible())
                roles.add (entry ({ { "text", button.getButtonText() },
                                    { "lit", button.findColour (juce::TextButton::buttonColourId) == juce::Colour (0xFF2A1F10) },
                                    { "bounds", boundsIn (screen, button) } }));
        }
        for (const auto& choice : section.choiceList().shownChoices())
            plugins.add (choice.name);
        juce::Array<juce::var> names;
        for (const auto& name : panel.sectionNames())
            names.add (name);
        result->setProperty ("panel", entry ({ { "bounds", boundsIn (screen, view.panelView()) },
                                               { "title", TRANS ("Filters").toUpperCase() }, { "clear", TRANS ("Clear") },
                                               { "clearBounds", boundsIn (screen, panel, panel.clearBounds()) },
                                               { "modes", modes }, { "sections", names }, { "headers", headers },
                                               { "dawBadges", badges }, { "typeChips", chips }, { "pluginRoles", roles },
                                               { "plugins", plugins } }));
    }

    juce::Array<juce::var> parts;
    // These areas are in the view's coordinates, which is why the conversion below starts from
    // `view`.
    const auto& placed = view.searchPartBounds();
    for (size_t i = 0; i < placed.size(); ++i)
        parts.add (entry ({ { "chip", boundsIn (screen, view, placed[i].chip) } }));
    result->setProperty ("header", entry ({ { "count", view.headerCount() }, { "bounds", boundsIn (screen, view, view.headerBounds()) },
                                            { "searchParts", parts } }));
    // Without a note line the property is absent, not empty.
    if (view.noteLine().isNotEmpty())
        result->setProperty ("note", entry ({ { "text", view.noteLine() }, { "bounds", boundsIn (screen, view, view.noteBounds()) },
                                              { "show", boundsIn (screen, view.showHiddenButton()) } }));

    auto& grid = view.tileGrid();
    juce::Array<juce::var> tiles;
    const auto visible = grid.visibleIds();
    // tileBounds() takes the index in the full list, so the loop runs over all tiles and filters
    // by id. With ids 5, 6, 7 and only 6 and 7 visible, it asks for indexes 1 and 2.
    for (size_t i = 0; i < grid.getTiles().size(); ++i)
    {
        const auto& tile = grid.getTiles()[i];
        if (std::find (visible.begin(), visible.end(), tile.id) != visible.end())
            tiles.add (entry ({ { "id", (juce::int64) tile.id }, { "title", tile.title },
                                { "bounds", boundsIn (screen, grid, grid.tileBounds ((int) i)) } }));
    }
    result->setProperty ("tiles", tiles);
    result->setProperty ("empty", view.emptyText());

    auto& dock = view.detailDock();
    // As with the panel, a hidden dock leaves out its property altogether.
    if (dock.isVisible())
    {
        juce::Array<juce::var> facts;
        for (const auto& fact : dock.factsForTest())
            facts.add (entry ({ { "label", fact.label }, { "bounds", boundsIn (screen, dock, fact.labelRect) } }));
        // Read back from the dock rather than from the fixture. With id 0, `empty` carries the
        // message and the titles of the two lists are blank; with another id `empty` is blank and
        // the dock supplies the titles.
        const auto& data = dock.getData();
        result->setProperty ("dock", entry ({ { "bounds", boundsIn (screen, dock) }, { "title", data.title },
                                              { "empty", data.id == 0 ? TRANS ("No clip selected") : juce::String() },
                                              { "facts", facts },
                                              { "usedIn", data.id != 0 ? dock.titleOfUsedIn() : juce::String() },
                                              { "similarTitle", data.id != 0 ? dock.titleOfSimilar() : juce::String() },
                                              { "similarRows", (int) data.similar.size() },
                                              { "grid", dock.gridControl().isVisible() ? dock.gridControl().getButtonText() : juce::String() } }));
    }
    return juce::var (result);
}
} // namespace viewshotstudio
