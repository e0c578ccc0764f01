/*
 * Builds the fixed example records for the library table, the project page and the Filter studio,
 * each function returning a new value from tables written into its body. Nothing links these
 * tables in code: project names, the tempo of 124 and the clip titles are repeated by hand and
 * have to be changed together. The order of the projects matters beyond this code, because the
 * Music DNA and plugin demos pair their own data with the rows by position.
 */
#include "App/Tour/TourDemo.h"

#include "ViewModel/KeyNameText.h"
#include "ViewModel/ProjectListModel.h"

#include <array>
#include <initializer_list>

namespace
{
// Turns each group of four numbers into one note, in the order given, and leaves the note's fifth
// value unset.
NotePictureView boxes (std::initializer_list<std::array<double, 4>> list)
{
    NotePictureView picture;
    for (const auto& box : list)
        picture.notes.push_back ({ box[0], box[1], box[2], box[3], std::nullopt });
    return picture;
}

// One picture shared by all tiles, the dock and its similar clips.
NotePictureView clipNotes()
{
    return boxes ({ { 0.06, 0.24, 0.20, 0.12 }, { 0.34, 0.48, 0.20, 0.12 }, { 0.62, 0.32, 0.20, 0.12 } });
}
} // namespace

namespace TourDemo
{
// The position of a row gives its uid, and musicDna() and plugins() match their extras to it by
// index. A row added, removed or moved here needs the same change in demoExtras(), or projects get
// the wrong year and plugins.
std::vector<ProjectRowView> projects()
{
    struct Row
    {
        const char *name, *path, *key, *tempo, *signature, *modified, *daw, *version;
        int tracks, samples, scenes, clips;
        const char* dawKey;
    };
    static const Row rows[] = {
        { "Warehouse Dub", "Ableton Projects/Warehouse Dub/Warehouse Dub.als", "F minor", "124", "4/4", "27.09.2026 21:14",
          "Ableton Live", "12.1", 14, 22, 8, 31, "ableton" },
        { "Night Bus Sketch", "Cubase Projects/Night Bus/Night Bus Sketch.cpr", "A minor", "96", "4/4", "25.09.2026 18:02",
          "Cubase", "14.0.5", 9, 6, 0, 12, "cubase" },
        { "Trap Idea 14", "FL Studio/Trap Idea 14.flp", "", "140", "4/4", "24.09.2026 23:40", "FL Studio", "2024", 11, 18, 0, 9,
          "flstudio" },
        { "Deep Chords Template", "Ableton Projects/Templates/Deep Chords.als", "D minor", "122", "4/4", "22.09.2026 10:31",
          "Ableton Live", "12.0", 6, 0, 4, 16, "ableton" },
        { "Film Cue 3", "REAPER/Film/Film Cue 3.rpp", "E minor", "88", "3/4", "19.09.2026 15:55", "REAPER", "7.2", 8, 11, 0, 14, "reaper" },
        { "Sunset Bass Study", "Ableton Projects/Studies/Sunset Bass.als", "F minor", "126", "4/4", "12.09.2026 20:08",
          "Ableton Live", "12.1", 3, 2, 2, 5, "ableton" },
        { "Lofi Keys", "FL Studio/Lofi Keys.flp", "", "82", "4/4", "08.09.2026 09:12", "FL Studio", "2024", 5, 4, 0, 6, "flstudio" },
        { "Choir Test", "Cubase Projects/Choir Test.cpr", "C major", "100", "4/4", "02.09.2026 17:47", "Cubase", "13.0.4", 4, 9, 0, 4,
          "cubase" },
        { "Modular Jam", "Ableton Projects/Jams/Modular Jam.als", "G minor", "118", "4/4", "28.08.2026 22:30", "Ableton Live",
          "11.3", 10, 7, 6, 20, "ableton" },
    };

    std::vector<ProjectRowView> views;
    int number = 0;
    for (const auto& row : rows)
    {
        ProjectRowView view;
        // Counts up before use, so the first row becomes "tour-demo-1".
        view.uid = "tour-demo-" + juce::String (++number);
        view.sourceFormat = row.dawKey;
        view.nameText = row.name;
        view.pathText = view.path = row.path;
        // An empty key in the table means that none is known, as for "Trap Idea 14"; the row then
        // shows the translated word instead of a key name.
        view.keyText = *row.key != 0 ? shownKeyName (row.key) : TRANS ("unknown");
        view.tempoText = row.tempo;
        view.timeSignatureText = row.signature;
        view.dateText = row.modified;
        view.dawText = row.daw;
        view.versionText = row.version;
        // musicDna() reads the track count back from the start of this text, so the number of
        // tracks has to stay in front.
        view.contentText = ProjectListModel::contentText (row.tracks, row.samples);
        view.contentDetail = ProjectListModel::detailText (row.scenes, row.clips);
        views.push_back (std::move (view));
    }
    return views;
}

ProjectHeadView head()
{
    ProjectHeadView view;
    view.title = "Warehouse Dub";
    view.tempo = "124";
    view.timeSignature = "4/4";
    return view;
}

std::vector<TabCountView> tabs()
{
    // The number goes in after the translation, so one translated text serves every count and a
    // language can put the number where it needs it.
    const auto counted = [] (const juce::String& text, int count) { return text.replace ("COUNT", juce::String (count)); };
    return { { TRANS ("Arrangement"), ProjectTabKind::Arrangement },
             { counted (TRANS ("Samples (COUNT)"), 22), ProjectTabKind::Samples },
             { counted (TRANS ("MIDI (COUNT)"), 31), ProjectTabKind::Midi },
             { counted (TRANS ("Sessions (COUNT)"), 24), ProjectTabKind::Sessions },
             { counted (TRANS ("Instruments (COUNT)"), 2), ProjectTabKind::Instruments },
             { counted (TRANS ("Plugins (COUNT)"), 12), ProjectTabKind::Plugins },
             { counted (TRANS ("Import notes (COUNT)"), 3), ProjectTabKind::ImportNotes } };
}

// The lanes are filled before the bars, because each bar copies its name and colour from the lane
// it lies on.
ArrangementData arrangement()
{
    ArrangementData data;
    const std::pair<const char*, juce::uint32> lanes[] = { { "Kick", 0xFFFF8C00 }, { "Dub Chords", 0xFFA85C00 },
                                                           { "Bass", 0xFFB4B9C0 }, { "Hats", 0xFF8B9099 },
                                                           { "Pad", 0xFFFF8C00 },  { "FX", 0xFFB4B9C0 } };
    for (const auto& [name, colour] : lanes)
    {
        TrackLaneView lane;
        lane.name = name;
        lane.colour = juce::Colour (colour);
        lane.instrumentLabel = TRANS ("Auto");
        lane.volume = 1.0f;
        data.lanes.push_back (lane);
    }

    // Read in parallel with startBeats, one entry per bar, so both need ten entries. The values
    // index data.lanes unchecked and must stay within 0 to 5.
    const int laneOf[] = { 0, 4, 1, 2, 3, 5, 1, 2, 0, 1 };
    const int startBeats[] = { 0, 0, 16, 8, 0, 24, 32, 32, 40, 48 };
    const auto notes = boxes ({ { 0.05, 0.30, 0.18, 0.12 }, { 0.28, 0.48, 0.18, 0.12 }, { 0.52, 0.20, 0.18, 0.12 },
                                { 0.75, 0.42, 0.18, 0.12 } });
    for (int i = 0; i < 10; ++i)
    {
        ClipBarView bar;
        bar.lane = laneOf[i];
        // One step of startBeats is 1920 ticks, two of the 960-tick beats that lengthSeconds()
        // counts. Bar 3 starts at 8 steps, which is tick 15360.
        bar.startTicks = 1920LL * startBeats[i];
        // Bars 0, 3, 6 and 9 are twice as long as the others.
        bar.lengthTicks = i % 3 == 0 ? 30720 : 15360;
        bar.name = data.lanes[(size_t) bar.lane].name;
        bar.colour = data.lanes[(size_t) bar.lane].colour;
        bar.notes = notes;
        data.bars.push_back (std::move (bar));
    }
    // The end of the last bar: 48 * 1920 = 92160, plus its length of 30720. It is not computed, so
    // a change to the bars above has to be carried over here.
    data.endTicks = 122880;
    data.endKnown = true;
    return data;
}

// 122880 ticks are 128 beats, which last about 61.9 seconds. The tempo is written out again here
// and has to follow head().
double lengthSeconds()
{
    // 960 ticks a beat, at the head's tempo of 124.
    return (double) arrangement().endTicks / 960.0 * 60.0 / 124.0;
}

// The eight entries match the count of 8 that showTourStudio() writes into its menus and result
// text.
std::vector<StudioTileView> tiles()
{
    const std::pair<const char*, const char*> clips[] = {
        { "Dub Chords 2", "Warehouse Dub" }, { "Stab Loop", "Deep Chords Template" }, { "Chord Pad A", "Modular Jam" },
        { "Dub Chords", "Sunset Bass Study" }, { "Keys Verse", "Lofi Keys" }, { "Minor Stabs", "Warehouse Dub" },
        { "Pluck 7", "Trap Idea 14" }, { "Organ Hit", "Night Bus Sketch" }
    };
    std::vector<StudioTileView> views;
    long long id = 0;
    for (const auto& [clip, project] : clips)
    {
        StudioTileView tile;
        // Ids start at 1, which leaves 0 free for "no tile selected". The first tile is the clip
        // that dock() describes.
        tile.id = ++id;
        tile.title = clip;
        tile.projectText = project;
        tile.lengthText = TRANS ("3-4 bars");
        tile.pitchText = TRANS ("Middle");
        tile.countText = TRANS ("COUNTx").replace ("COUNT", "1");
        tile.picture = clipNotes();
        views.push_back (std::move (tile));
    }
    return views;
}

// Id, title and project repeat the first entry of tiles(), so that the dock and the selected tile
// show the same clip.
StudioDockData dock()
{
    StudioDockData data;
    data.id = 1;
    data.title = "Dub Chords 2";
    data.lengthText = TRANS ("COUNT bars").replace ("COUNT", "4");
    data.notesText = TRANS ("COUNT notes").replace ("COUNT", "12");
    data.keyText = shownKeyName ("F minor");
    data.tempoText = "124";
    data.subtitle = "Warehouse Dub";
    data.picture = clipNotes();
    StudioProjectView project;
    project.name = "Warehouse Dub";
    project.countText = TRANS ("COUNTx").replace ("COUNT", "1");
    data.projects.push_back (std::move (project));

    // Clips like it from the other example projects, as the dock lists them below.
    const struct
    {
        const char *name, *project, *daw;
        int score;
    } similar[] = { { "Dub Chords", "Sunset Bass Study", "ableton", 92 },
                    { "Minor Stabs", "Warehouse Dub", "ableton", 81 },
                    { "Chord Pad A", "Modular Jam", "ableton", 74 } };
    // Starts at the dock's own id and counts up before use, so the similar clips get 2, 3 and 4.
    // They are shown in table order, which already runs from the highest score down.
    long long id = 1;
    for (const auto& clip : similar)
    {
        StudioSimilarClip entry;
        entry.id = ++id;
        entry.labels = { "keys", "chords" };
        entry.name = clip.name;
        entry.detail = clip.project;
        entry.daw = clip.daw;
        entry.score = clip.score;
        entry.picture = clipNotes();
        data.similar.push_back (std::move (entry));
    }
    return data;
}
} // namespace TourDemo
