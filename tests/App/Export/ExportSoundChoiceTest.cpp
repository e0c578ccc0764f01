// The export sound choice: the library tracks that play the card's instrument, their pictures,
// the preset read from one of them and where an export carries it.
#include "App/AppTestSupport.h"
#include "App/Export/ExportFeature.h"
#include "App/NavigationFixture.h"
#include "Support/LogCapture.h"
#include "Support/MessagePump.h"

#include "App/Export/ExportSoundChoice.h"
#include "App/Plugins/PreviewPlayback.h"
#include "App/Plugins/PluginsFeature.h"
#include "Export/Run/DawExportRun.h"
#include "Library/ProjectBuilder.h"
#include "Plugins/PluginRows.h"
#include "Plugins/SourceProjects.h"
#include "UI/ExportSounds/ExportSoundTrackPictures.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>

namespace tonvik::test
{
namespace
{
// Devices, choices and scan entries carry the id with its format in front, while the preset files
// built in these tests take the bare class id.
const std::string synthId = std::string ("vst3:") + synthClassId;

// Times, lengths and keys are text, as the project model holds them. The defaults give a note of
// one beat on key 60.
Note played (std::string time, std::string duration = "1", std::string key = "60")
{
    auto n = note (std::move (time), std::move (duration), std::move (key));
    n.vel = "0.8";
    return n;
}

// Passing std::nullopt leaves the device without a position in its chain; the picture test uses
// this for two devices that cannot be told apart.
ProjectDevice synth (std::string track, std::optional<std::int32_t> slot = 0)
{
    return instrumentOn (std::move (track), "vst3", "Synth.vst3", synthId, slot, "Maker");
}

// Names the same id, file name and vendor as the device from synth() and the scan entry of the
// flow tests. Change them together, since the searches compare these values.
ExportInstrumentChoice synthChoice()
{
    ExportInstrumentChoice c;
    c.format = "vst3";
    c.pluginId = synthId;
    c.name = "Synth.vst3";
    c.vendor = "Maker";
    return c;
}

// Id, vendor and kind are known from the start, so nothing about such a plugin is left for a
// background reader to learn.
InstalledPlugin installed (const char* format, const std::string& id, const char* name, const juce::File& path)
{
    InstalledPlugin p;
    p.format = format;
    p.id = id;
    p.name = name;
    p.nameKey = juce::String (name).toLowerCase().toStdString();
    p.vendor = "Maker";
    p.path = path.getFullPathName().toStdString();
    p.kind = PluginKind::instrument;
    return p;
}

/** A library with "Song", a DAWproject whose track "Lead" plays the synth with its settings in
    the file, and "Target", a REAPER project of two note tracks, one without an instrument. */
struct SoundLibrary
{
    explicit SoundLibrary (OpenLibrary& library)
    {
        const auto bytes = dawProjectWithSynth();
        // The file is really written, because the preset read takes the synth's settings out of it
        // and not out of the database.
        const auto file = sourceFile ("Song.dawproject", bytes);
        auto song = storedProject (file, "dawproject", bytes);
        song.tempo = "120";
        song.timeSigNum = "4";
        song.timeSigDen = "4";
        song.tracks = { track ("t1", "Lead") };
        song.devices = { synth ("t1") };
        song.clips = { notesClip ("t1", std::nullopt, { played ("0"), played ("1", "1", "64") }) };
        songUid = library.storeProject (song);

        Project target = project ((freshFolder ("target") / "Target.rpp").string(), std::string (64, 'b'));
        target.sourceFormat = "reaper";
        target.tracks = { track ("t1", "Bass"), track ("t2", "Keys") };
        target.clips = { notesClip ("t1", std::nullopt, { played ("0") }), notesClip ("t2", std::nullopt, { played ("0") }) };
        // The device sits on "Keys" alone, which leaves "Bass" as the one note track without an
        // instrument. The MIDI track counts of 1 in the tests come from here.
        target.devices = { synth ("t2") };
        targetUid = library.storeProject (target);

        TonvikDatabase db;
        // A constructor cannot hold a fatal assertion, so a failed open is reported here and the
        // ids below then turn out as -1.
        EXPECT_TRUE (db.open (library.library.databaseFile(), TonvikDatabase::Role::Reader));
        songId = idOf (db, "SELECT id FROM projects WHERE source_format = 'dawproject'");
        targetId = idOf (db, "SELECT id FROM projects WHERE source_format = 'reaper'");
    }

    // Gives the first column of the first row, or -1 when the statement fails or finds nothing. As
    // -1 is no valid project id, a failed lookup shows up in the checks that use it.
    static std::int64_t idOf (TonvikDatabase& db, const juce::String& sql)
    {
        TonvikDatabase::Statement q (db, sql);
        return q.stmt != nullptr && sqlite3_step (q.stmt) == SQLITE_ROW ? sqlite3_column_int64 (q.stmt, 0) : -1;
    }

    juce::String songUid, targetUid;
    std::int64_t songId = 0, targetId = 0;
};

/** Waits until every job thread of the state has ended and what they posted has arrived. */
void settle (ExportSoundState& state)
{
    EXPECT_TRUE (pumpMessagesUntil ([&]
    {
        return std::none_of (state.jobs.begin(), state.jobs.end(), [] (const auto& j) { return j->isThreadRunning(); });
    }, 10000));
    // A thread can end while the result it posted still waits in the message queue, so messages
    // are pumped a little longer after the last thread has stopped.
    pumpMessagesFor (100);
}

//==============================================================================
TEST (ExportSoundJobs, TheMidiTrackCountTakesNoteTracksWithoutAnInstrumentAndNeedsValidIds)
{
    OpenLibrary library;
    const SoundLibrary sounds (library);

    // A clip whose notes sit only in an inner clip still counts for its track.
    Project nested = project ((freshFolder ("nested") / "Nested.rpp").string(), std::string (64, 'c'));
    nested.sourceFormat = "reaper";
    nested.tracks = { track ("t1"), track ("t2") };
    Clip outer;
    outer.trackDawId = "t1";
    outer.time.emplace ("0");
    outer.duration.emplace ("4");
    // These notes are reachable just through outer.innerClips. The outer clip has none of its own,
    // so a count that looked at top-level clips alone would give 0.
    auto inner = notesClip ("t1", std::nullopt, { played ("0") });
    inner.placement = Placement::inner;
    outer.innerClips.push_back (inner);
    // Track t2 has a clip but no notes, so this project adds 1 to a count and not 2.
    nested.clips = { outer, audioClip ("t2", std::nullopt, "drums.wav") };
    library.storeProject (nested);

    TonvikDatabase db;
    ASSERT_TRUE (db.open (library.library.databaseFile(), TonvikDatabase::Role::Reader));
    const auto nestedId = SoundLibrary::idOf (db, "SELECT id FROM projects WHERE path LIKE '%Nested.rpp'");
    struct Case
    {
        const char* name;
        std::vector<std::int64_t> ids;
        int count;
    };
    // -1 stands for an unknown count. One id of 0 or below spoils the whole answer and is not
    // skipped: the target with a 0 gives -1, not 1. For the three valid projects the sum is 1 + 1
    // + 0 = 2.
    const std::vector<Case> cases {
        { "one of two note tracks has an instrument", { sounds.targetId }, 1 },
        { "the song's track plays the synth", { sounds.songId }, 0 },
        { "inner notes count, audio does not", { nestedId }, 1 },
        { "several projects", { sounds.targetId, nestedId, sounds.songId }, 2 },
        { "no projects", {}, -1 },
        { "an id of 0", { sounds.targetId, 0 }, -1 },
        { "a negative id", { -4 }, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (countExportMidiTracks (db, c.ids), c.count) << c.name;
}

TEST (ExportSoundJobs, TheProjectListFindsThePluginsTracksOnlyForVst3AndClap)
{
    OpenLibrary library;
    const SoundLibrary sounds (library);
    const auto database = library.library.databaseFile();

    auto list = readSoundProjectList (database, synthChoice(), { sounds.targetId, 0 });
    EXPECT_EQ (list.error, "");
    EXPECT_EQ (list.midiTrackCount, -1) << "an id of 0 leaves the count unknown";
    ASSERT_EQ (list.projects.size(), 2u) << "the projects load all the same";

    list = readSoundProjectList (database, synthChoice(), { sounds.targetId });
    EXPECT_EQ (list.midiTrackCount, 1);

    // A stock instrument has no tracks to look for, so the project list stays empty without an
    // error. The MIDI track count does not depend on the plugin and is still made.
    auto stock = synthChoice();
    stock.format = "stock";
    stock.pluginId = "stock:reaper:reasynth";
    list = readSoundProjectList (database, stock, { sounds.targetId });
    EXPECT_EQ (list.error, "");
    EXPECT_TRUE (list.projects.empty());
    EXPECT_EQ (list.midiTrackCount, 1);

    // This folder holds no database file, so opening it as a reader has to fail.
    list = readSoundProjectList (juce::File (freshFolder ("none").string()).getChildFile ("tonvik.db"), synthChoice(), {});
    EXPECT_NE (list.error, "") << "a library that cannot be opened says why";
    EXPECT_TRUE (list.projects.empty());

    // The preset read: the track's own settings, nothing for a plugin of another format.
    list = readSoundProjectList (database, synthChoice(), {});
    // Looked up by id, so the check does not depend on the order in which the projects are listed.
    const auto song = std::find_if (list.projects.begin(), list.projects.end(), [&] (const auto& p) { return p.id == sounds.songId; });
    ASSERT_NE (song, list.projects.end());
    ASSERT_EQ (song->tracks.size(), 1u);
    const auto read = readSoundPreset (*song, song->tracks[0], synthChoice(), nullptr);
    EXPECT_EQ (read.error, "");
    // The state is a complete VST3 preset file with the class id and the component's bytes inside,
    // not the bare bytes, so the expected value is built the same way.
    EXPECT_EQ (read.state, (Vst3File { synthClassId, bytesOf ("component") }.build()));
    EXPECT_EQ (read.trackName, "Lead");
    EXPECT_EQ (read.projectName, "Song");
    // The track plays a VST3 and the choice is a stock instrument. Such a mismatch counts as
    // nothing to carry over and not as a failure.
    const auto none = readSoundPreset (*song, song->tracks[0], stock, nullptr);
    EXPECT_EQ (none.error, "");
    EXPECT_TRUE (none.state.empty());
}

TEST (ExportSoundJobs, TrackPicturesShowTheTracksNotesOrTheDemoPhrase)
{
    OpenLibrary library;
    auto song = project ((freshFolder ("pictures") / "Song.dawproject").string(), std::string (64, 'd'));
    song.sourceFormat = "dawproject";
    song.tempo = "100";
    song.timeSigNum = "3";
    song.timeSigDen = "4";
    song.tracks = { track ("short", "Short"), track ("long", "Long"), track ("empty", "Empty"), track ("twice", "Twice") };
    std::vector<Note> many;
    // One note on each of 60 beats. In 3/4 eight bars are 24 beats, so this track runs past the
    // pictured part and gets the label "First 8 bars". The short track ends at beat 3, inside the
    // first bar, and gets no label.
    for (int beat = 0; beat < 60; ++beat)
        many.push_back (played (std::to_string (beat)));
    song.clips = { notesClip ("short", std::nullopt, { played ("0"), played ("2") }), notesClip ("long", std::nullopt, many),
                   notesClip ("twice", std::nullopt, { played ("0") }) };
    // The track "empty" has a device but no clip, so its picture falls back to the demo phrase.
    // The two devices on "twice" are identical and have no slot.
    song.devices = { synth ("short"), synth ("long"), synth ("empty"), synth ("twice", std::nullopt), synth ("twice", std::nullopt) };
    song.devices[4].slot = std::nullopt;
    library.storeProject (song);

    const auto database = library.library.databaseFile();
    const auto list = readSoundProjectList (database, synthChoice(), {});
    ASSERT_EQ (list.projects.size(), 1u) << list.error;
    const auto& found = list.projects.front();
    ASSERT_EQ (found.tracks.size(), 5u) << "one entry for each of the two devices";
    EXPECT_FALSE (found.tracks[3].matched || found.tracks[4].matched) << "two alike devices without a slot cannot be told apart";

    const auto pictures = exportSoundTrackPictures (database, found);
    // Five entries were found, and the two from "twice" are unmatched, which leaves three pictures
    // in the order of the tracks.
    ASSERT_EQ (pictures.size(), 3u) << "the unmatched track gets no picture";
    struct Expected
    {
        std::int64_t trackId;
        juce::String label;
        ExportPreviewKind kind;
    };
    const Expected expected[] = { { found.tracks[0].id, "", ExportPreviewKind::trackNotes },
                                  { found.tracks[1].id, "First 8 bars", ExportPreviewKind::trackNotes },
                                  { found.tracks[2].id, "Demo notes", ExportPreviewKind::demoNotes } };
    for (size_t i = 0; i < pictures.size(); ++i)
    {
        EXPECT_EQ (pictures[i].trackId, expected[i].trackId) << i;
        EXPECT_EQ (pictures[i].label, expected[i].label) << i;
        EXPECT_EQ (pictures[i].previewKind, expected[i].kind) << i;
        EXPECT_FALSE (pictures[i].picture.notes.empty()) << i;
    }

    // A database that cannot be opened and a project that is not in it end the same way, with an
    // empty list.
    EXPECT_TRUE (exportSoundTrackPictures (juce::File (freshFolder ("none").string()).getChildFile ("tonvik.db"), found).empty());
    auto gone = found;
    gone.id = 999999;
    EXPECT_TRUE (exportSoundTrackPictures (database, gone).empty()) << "no timing, no pictures";
}

//==============================================================================
/** A bare export window with a sound choice and no owner: the rules that need no library. */
class ExportSoundRules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TONVIK_REQUIRE_DISPLAY();
        prepareExportSoundPicker (window, juce::File(), -1, true, [this] { ++changes; }, nullptr, juce::File(), nullptr, nullptr);
        // The state is looked up by its window. The test's own share keeps it alive after
        // forgetExportSound(), so what was cleared can still be checked.
        state = exportSoundStateOf (window);
        ASSERT_NE (state, nullptr);
    }

    ExportWindow window;
    std::shared_ptr<ExportSoundState> state;
    int changes = 0;
};

TEST_F (ExportSoundRules, ThePresetLineShowsOnlyForAnInstalledPluginOfAFormatThatTakesPresets)
{
    struct Case
    {
        ExportFormat format;
        const char* pluginId;
        bool notInstalled, scanned, shown;
    };
    // Three things must hold together for the line to show: the format takes presets, the plugin
    // is an installed VST3 or CLAP, and a scan has been made. The rows that expect false each
    // break one of them.
    const Case cases[] = {
        { ExportFormat::abletonLive, "vst3:AA", false, true, true },   { ExportFormat::reaper, "clap:com.x", false, true, true },
        { ExportFormat::flStudio, "vst3:AA", false, true, true },      { ExportFormat::dawProject, "vst3:AA", false, true, true },
        { ExportFormat::logicPro, "vst3:AA", false, true, false },     { ExportFormat::midiAndAudio, "vst3:AA", false, true, false },
        { ExportFormat::reaper, "stock:reaper:reasynth", false, true, false },
        { ExportFormat::reaper, "vst3:AA", true, true, false },        { ExportFormat::reaper, "", false, true, false },
        { ExportFormat::reaper, "vst3:AA", false, false, false },
    };
    auto& card = window.instrumentCard();
    state->selection.pluginId = "vst3:AA";
    state->selection.stateBytes = std::make_shared<const std::vector<std::uint8_t>> (std::vector<std::uint8_t> { 1 });
    state->selection.sourceText = "Lead (Song)";
    for (const auto& c : cases)
    {
        card.setChoice (c.pluginId, "Synth", "Maker", c.notInstalled);
        // Planted so that the three outcomes differ. A hidden line has its source emptied, the
        // plugin the selection belongs to gets "Lead (Song)", and another plugin such as
        // clap:com.x keeps the text it had.
        card.setSource ("stale");
        updateExportSoundAvailability (window, c.format, c.scanned);
        EXPECT_EQ (card.isPresetShown(), c.shown) << (int) c.format << " " << c.pluginId;
        const juce::String source = ! c.shown ? "" : juce::String (c.pluginId) == "vst3:AA" ? "Lead (Song)" : "stale";
        EXPECT_EQ (card.sourceText(), source) << (int) c.format << " " << c.pluginId;
    }
}

TEST_F (ExportSoundRules, ARunsInstrumentCarriesThePresetWhereTheFormatTakesIt)
{
    const auto bytes = std::make_shared<const std::vector<std::uint8_t>> (std::vector<std::uint8_t> { 7, 8 });
    struct Case
    {
        const char* format;
        ExportFormat target;
        bool attached;
    };
    // A VST3 preset goes to Live, REAPER, FL Studio and DAWproject, a CLAP preset to the same
    // targets without Live. Logic Pro takes neither.
    const Case cases[] = {
        { "vst3", ExportFormat::abletonLive, true }, { "vst3", ExportFormat::reaper, true },  { "vst3", ExportFormat::flStudio, true },
        { "vst3", ExportFormat::dawProject, true },  { "vst3", ExportFormat::logicPro, false }, { "clap", ExportFormat::abletonLive, false },
        { "clap", ExportFormat::reaper, true },      { "clap", ExportFormat::flStudio, true }, { "clap", ExportFormat::dawProject, true },
        { "clap", ExportFormat::logicPro, false },
    };
    for (const auto& c : cases)
    {
        ExportInstrumentChoice choice;
        choice.format = c.format;
        choice.pluginId = std::string (c.format) + ":X";
        // The selection is set to the same plugin in each case, so the format and the target alone
        // decide whether the preset is attached.
        state->selection.pluginId = choice.pluginId;
        state->selection.stateBytes = bytes;
        state->selection.presetName = "Lead from Song";
        attachExportSoundChoice (window, c.target, choice);
        // This compares pointers and not contents: the choice must share the selection's bytes,
        // and without a preset it holds null.
        EXPECT_EQ (choice.presetState == bytes, c.attached) << c.format << " " << (int) c.target;
        EXPECT_EQ (choice.presetSource, c.attached ? "Lead from Song" : "") << c.format << " " << (int) c.target;
    }

    ExportInstrumentChoice other;
    other.format = "vst3";
    other.pluginId = "vst3:Y";
    // The selection still holds clap:X from the last case, so its bytes must not reach vst3:Y,
    // although REAPER takes presets of both formats.
    attachExportSoundChoice (window, ExportFormat::reaper, other);
    EXPECT_EQ (other.presetState, nullptr) << "a preset of another plugin";
}

TEST_F (ExportSoundRules, AScopeChangeMakesTheCountUnknownAndTheWindowsEndForgetsTheChoice)
{
    // The count is held by the state and by the picker. Both must become unknown together, or the
    // picker would go on showing a number for the old projects.
    state->midiTrackCount = 3;
    state->picker->midiTrackCount = 3;
    setExportSoundTargetProjects (window, { 4, 5 });
    EXPECT_EQ (state->midiTrackCount, -1);
    EXPECT_EQ (state->picker->midiTrackCount, -1);
    EXPECT_EQ (state->targetProjectIds, (std::vector<std::int64_t> { 4, 5 }));

    // Closing hides the picker and still runs what the closing slot held before; a second
    // preparation wraps only that.
    int before = 0;
    // Set after SetUp prepared the window, so it replaces the handler made there. The next
    // preparation has to keep this one and call it.
    window.onClosing = [&before] { ++before; };
    prepareExportSoundPicker (window, juce::File(), -1, true, {}, nullptr, juce::File(), nullptr, nullptr);
    prepareExportSoundPicker (window, juce::File(), -1, true, {}, nullptr, juce::File(), nullptr, nullptr);
    EXPECT_EQ (exportSoundStateOf (window), state) << "one state per window";
    state->picker->setVisible (true);
    window.close();
    EXPECT_EQ (before, 1);
    EXPECT_FALSE (state->picker->isVisible());

    {
        // A second window gets its own state, and its end at the closing brace must leave the
        // first window's state alone.
        ExportWindow other;
        prepareExportSoundPicker (other, juce::File(), -1, true, {}, nullptr, juce::File(), nullptr, nullptr);
        EXPECT_NE (exportSoundStateOf (other), nullptr);
        EXPECT_NE (exportSoundStateOf (other), state);
    }
    forgetExportSound (window);
    EXPECT_EQ (exportSoundStateOf (window), nullptr);
    // The state may outlive its window while someone still holds it, so a cleared picker pointer
    // is the sign that the window is gone.
    EXPECT_EQ (state->picker, nullptr);
}

//==============================================================================
class ExportSoundChoiceFlow : public NavigationFixture
{
protected:
    // The library and its settings are filled here, before openExport() starts the program over
    // them.
    void SetUp() override
    {
        TONVIK_REQUIRE_DISPLAY();
        NavigationFixture::SetUp();
        sounds = std::make_unique<SoundLibrary> (*opened);
        // Runs get prepared during these tests, so the export folder is set to a fresh one of
        // their own.
        AppConfig (*library).writeText ("bulk_export_target", juce::File (freshFolder ("export-target").string()).getFullPathName());
        const auto bundles = juce::File (freshFolder ("bundles").string());
        // Plain files are enough in place of bundles, because the scan entries already carry the
        // identity and no plugin is loaded from them here.
        bundles.getChildFile ("Synth.vst3").replaceWithText ("vst3");
        bundles.getChildFile ("Bass.clap").replaceWithText ("clap");
        scan.pluginsChecked = scan.audioUnitsChecked = true;
        scan.plugins = { installed ("vst3", synthId, "Synth.vst3", bundles.getChildFile ("Synth.vst3")),
                         installed ("clap", "clap:com.x.bass", "Bass", bundles.getChildFile ("Bass.clap")) };
    }

    void TearDown() override
    {
        sounds.reset();
        NavigationFixture::TearDown();
    }

    // Call it before openExport(), which reads the setting as it opens. The values go into the
    // JSON without escaping, so they must hold no quotes or backslashes.
    void remember (const std::string& format, const std::string& id, const std::string& name)
    {
        AppConfig (*library).writeText ("export_instrument_choice", juce::String (R"({"format":")") + format + R"(","pluginId":")" + id
                                                                        + R"(","name":")" + name + R"(","vendor":"Maker"})");
        waitUntilWritten (*library);
    }

    void openExport (ExportFormat format)
    {
        open();
        // The studio asks for a scan when it has loaded; every scan gives the fake one.
        content->pluginsForTest().pluginScanForJob = [fake = scan] { return fake; };
        // A scan that is still running would deliver its result over the fake one, so it has to
        // end before the result is set by hand.
        ASSERT_TRUE (pumpMessagesUntil ([this] { return ! content->pluginsForTest().pluginScanRunningForTest(); }));
        content->pluginsForTest().pluginScanForTest() = scan;
        content->showExport (sounds->targetUid, {}, {});
        // Goes through the tiles, as a user's click would, so that the card, the preset line and
        // the prepared run follow the change.
        window().formatTiles().setFormat (format);
        state = exportSoundStateOf (window());
        ASSERT_NE (state, nullptr);
        // Renders run in the program's render child, not in this test program.
        ASSERT_NE (state->preview, nullptr);
        state->preview->renderProgram = TONVIK_EXECUTABLE;
        EXPECT_TRUE (picker().onPlayPreview && picker().onPreparePreview && picker().onStopPreview && picker().onPreviewTick);
    }

    /** Opens the picker and waits for its projects. */
    void openPicker()
    {
        window().instrumentCard().onChange();
        ASSERT_TRUE (picker().isVisible());
        // The projects come from a job thread, so the picker is visible before it is filled. It is
        // ready with two projects in the state and three rows: the default row and one for each
        // project.
        ASSERT_TRUE (pumpMessagesUntil ([this] { return projectsShown(); }, 10000)) << picker().statusText();
    }

    /** The picker shows the loaded projects: Song and Target, whose second track plays the synth. */
    bool projectsShown() { return state->projects.size() == 2 && picker().projectRows().size() == 3; }

    /** Chooses the card item of that name in the picker's own list. */
    bool chooseInPicker (const juce::String& name)
    {
        const auto& items = card().getItems();
        auto* list = picker().instrumentList();
        if (list == nullptr)
            return false;
        for (int row = 0; row < list->visibleCount(); ++row)
        {
            // A row holds a code, not an item position. Codes from 0 up index the card's items;
            // others, such as the default row, stand for no item and are passed over.
            const auto code = list->shownRows()[(size_t) row];
            if (code >= 0 && code < (int) items.size() && items[(size_t) code].name == name)
                return list->choose (row);
        }
        return false;
    }

    ExportWindow& window() { return content->exportForTest().window; }
    ExportSoundPicker& picker() { return *state->picker; }
    ExportInstrumentCard& card() { return window().instrumentCard(); }

    const tonvik::ExportInstrumentChoice& preparedInstrument()
    {
        // The method returns a reference, so the case without a run needs an object that outlives
        // the call. Its empty id and null preset read as "no instrument". Ask again after each
        // change, because a run may be replaced.
        static const tonvik::ExportInstrumentChoice none;
        return content->exportForTest().dawRunForTest() != nullptr ? content->exportForTest().dawRunForTest()->request().instrument : none;
    }

    std::unique_ptr<SoundLibrary> sounds;
    InstalledPluginScan scan;
    // Shared with the program. A test that ends the program drops this share first, since holding
    // it would keep the state alive.
    std::shared_ptr<ExportSoundState> state;
};

TEST_F (ExportSoundChoiceFlow, ATracksPresetIsCommittedShownAndCarriedUntilTheDefaultRowClearsIt)
{
    remember ("vst3", synthId, "Synth.vst3");
    openExport (ExportFormat::reaper);
    EXPECT_EQ (card().shownPluginId(), juce::String (synthId));
    EXPECT_TRUE (card().isPresetShown());
    EXPECT_EQ (card().detailText(), "Preset: Default preset");

    openPicker();
    EXPECT_EQ (picker().midiTrackCount, 1) << "Target has one note track without an instrument";
    picker().chooseProject (0);
    ASSERT_TRUE (pumpMessagesUntil ([this] { return picker().trackRows().size() == 1 && picker().selectedTrack() == 0; }));
    // The track is named by the ids of its project and itself, not by rows, so the order shown in
    // the picker does not matter here.
    picker().onUseTrack (sounds->songId, state->projects.front().tracks.front().id);
    EXPECT_TRUE (picker().isReading());
    // The settings are read in the background. The source text appears on the card when the preset
    // is committed, which makes it the thing to wait for.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return card().sourceText().isNotEmpty(); }, 10000)) << picker().statusText();
    EXPECT_EQ (card().sourceText(), "Lead (Song)");
    EXPECT_EQ (card().detailText(), "Preset: Lead (Song)");
    EXPECT_FALSE (picker().isVisible());
    EXPECT_EQ (state->selection.pluginId, synthId);
    ASSERT_NE (preparedInstrument().presetState, nullptr) << "the prepared run takes the preset";
    EXPECT_EQ (*preparedInstrument().presetState, (Vst3File { synthClassId, bytesOf ("component") }.build()));
    // The same track is worded twice: "Lead (Song)" for the card and "Lead from Song" for the
    // preset that the run carries.
    EXPECT_EQ (preparedInstrument().presetSource, "Lead from Song");

    // Logic Pro hides the line and takes no preset; back on REAPER the source shows again.
    window().formatTiles().setFormat (ExportFormat::logicPro);
    EXPECT_FALSE (card().isPresetShown());
    // The run loses the preset but the selection keeps it, so the switch back to REAPER needs no
    // second read.
    EXPECT_EQ (preparedInstrument().presetState, nullptr);
    window().formatTiles().setFormat (ExportFormat::reaper);
    EXPECT_EQ (card().sourceText(), "Lead (Song)");
    ASSERT_NE (preparedInstrument().presetState, nullptr);

    // The default row commits the instrument without a preset.
    openPicker();
    picker().onUseDefault();
    EXPECT_EQ (card().sourceText(), "");
    // The bytes leave the selection too, so a later change of format cannot bring the old preset
    // back.
    EXPECT_EQ (state->selection.stateBytes, nullptr);
    EXPECT_EQ (preparedInstrument().presetState, nullptr);
    EXPECT_EQ (card().shownPluginId(), juce::String (synthId));

    // "No instrument" in the picker's list, confirmed with the default row, leaves the window none.
    openPicker();
    auto* list = picker().instrumentList();
    ASSERT_NE (list, nullptr);
    const auto& rows = list->shownRows();
    // The code is searched for because its row is not fixed; the distance from the start then
    // gives the row that choose() expects.
    const auto none = std::find (rows.begin(), rows.end(), (int) ExportInstrumentList::defaultRow);
    ASSERT_NE (none, rows.end());
    // Choosing in the list does not commit by itself. The window takes the empty instrument when
    // onUseDefault() confirms it.
    ASSERT_TRUE (list->choose ((int) (none - rows.begin())));
    picker().onUseDefault();
    EXPECT_EQ (card().shownPluginId(), "");
    EXPECT_EQ (preparedInstrument().pluginId, "");
}

TEST_F (ExportSoundChoiceFlow, ThePickerWindowExistsOnlyOnceTheUserAsksForIt)
{
    remember ("vst3", synthId, "Synth.vst3");
    openExport (ExportFormat::reaper);
    // Being on the desktop is checked apart from being visible, since a hidden window can still
    // exist as a native one.
    EXPECT_FALSE (picker().isOnDesktop()) << "opening the export window makes no window of the picker";
    EXPECT_FALSE (picker().isVisible());

    openPicker();
    EXPECT_TRUE (picker().isOnDesktop());
    picker().closeButtonPressed();
    // Work started by the opening may still be running when the picker closes, so it is allowed to
    // end before the fixture is torn down.
    settle (*state);
    EXPECT_FALSE (picker().isVisible());
}

TEST_F (ExportSoundChoiceFlow, ALateLoadIsDroppedAndClosingThePickerCancelsARead)
{
    remember ("vst3", synthId, "Synth.vst3");
    openExport (ExportFormat::reaper);
    openPicker();

    // The user picks the synth and, while its projects load, the CLAP bass: only the newer load counts.
    ASSERT_TRUE (chooseInPicker ("Synth.vst3"));
    EXPECT_EQ (picker().statusText(), "Loading projects");
    // No messages are pumped between the two picks, so the result for the synth cannot have been
    // handled yet. It can arrive only during settle(), after the newer load was asked for.
    ASSERT_TRUE (chooseInPicker ("Bass"));
    settle (*state);
    // state->choice is what the picker is working on, while the card shows what was committed. The
    // two differ until the user confirms.
    EXPECT_EQ (state->choice.pluginId, "clap:com.x.bass");
    EXPECT_TRUE (state->projects.empty());
    EXPECT_EQ (picker().projectRows().size(), 1u) << "only the default row";
    EXPECT_EQ (card().shownPluginId(), juce::String (synthId)) << "nothing is committed before confirming";

    // A read whose picker closes never commits.
    state->choice = synthChoice();
    state->pickedItem.reset();
    loadExportSoundProjects (state);
    ASSERT_TRUE (pumpMessagesUntil ([this] { return projectsShown(); }, 10000));
    const auto trackId = state->projects.front().tracks.front().id;
    useExportSoundTrack (state, sounds->songId, trackId);
    // Closed right after the read was asked for, with no messages pumped in between, so the preset
    // cannot have been committed before.
    picker().closeButtonPressed();
    settle (*state);
    EXPECT_EQ (card().sourceText(), "");
    EXPECT_EQ (state->selection.stateBytes, nullptr);
    EXPECT_FALSE (picker().isReading());

    // A read still running when everything goes finds its state gone.
    useExportSoundTrack (state, sounds->songId, trackId);
    const std::weak_ptr<ExportSoundState> weak = state;
    state.reset();
    content.reset();
    // A job that is still running may hold the state for a moment. That is fine as long as its
    // picker is cleared, because the job then has nothing to deliver to.
    EXPECT_TRUE (weak.expired() || weak.lock()->picker == nullptr);
    // Gives a late result the chance to arrive after everything is gone; it must do nothing.
    pumpMessagesFor (300);
}

TEST_F (ExportSoundChoiceFlow, QuittingWhileAPreviewRendersEndsItsChild)
{
    remember ("vst3", synthId, "Synth.vst3");
    openExport (ExportFormat::reaper);

    // Render children that note their processes and then wait until something ends them. The
    // play joins the picker's own prepare render, if that came first, or replaces it, so more
    // than one child may have started.
    const auto scripts = juce::File (freshFolder ("render-child").string());
    const auto pidFile = scripts.getChildFile ("pids");
    const auto program = scripts.getChildFile ("render.sh");
    // $$ is the shell's process id, and exec lets sleep take over that same process. The number in
    // the file therefore belongs to the child that has to be ended.
    program.replaceWithText ("#!/bin/sh\necho $$ >> \"" + pidFile.getFullPathName() + "\"\nexec sleep 60\n", false, false, "\n");
    ASSERT_TRUE (program.setExecutePermission (true));
    state->preview->renderProgram = program.getFullPathName().toStdString();

    const auto children = [&]
    {
        // Read afresh on each call, since children may still be added. A missing file loads as
        // empty text and gives no ids, so nothing counts as running before the first child has
        // started.
        juce::StringArray lines;
        lines.addLines (pidFile.loadFileAsString());
        lines.removeEmptyStrings();
        std::vector<int> pids;
        for (const auto& line : lines)
            pids.push_back (line.trim().getIntValue());
        return pids;
    };
    const auto anyRunning = [&]
    {
        const auto pids = children();
        return std::any_of (pids.begin(), pids.end(), [] (int pid) { return ! processGone (pid); });
    };

    openPicker();
    picker().onPlayPreview (-1, -1);
    ASSERT_TRUE (pumpMessagesUntil (anyRunning, 10000)) << picker().statusText();

    // The test's own share goes first, so that the end of the program can release the state and
    // its preview.
    state.reset();
    content.reset();
    // The limit of 2 seconds lies far below the 60 the children sleep, so a pass means that they
    // were ended and did not finish by themselves.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! anyRunning(); }, 2000)) << "every render child was ended";
    pumpMessagesFor (300);
}

TEST_F (ExportSoundChoiceFlow, UseInNewProjectFindsThePluginByNameAndWaitsForAFormatThatTakesClap)
{
    openExport (ExportFormat::reaper);
    // Opened once to put the fake scan and the state in place, then closed, so that the requests
    // below start from a closed window.
    window().close();

    PendingPluginSoundUse use;
    use.instrument = synthChoice();
    use.projectId = sounds->songId;
    {
        TonvikDatabase db;
        ASSERT_TRUE (db.open (library->databaseFile(), TonvikDatabase::Role::Reader));
        // Song has a single track, so the first row of this query is "Lead".
        use.trackId = SoundLibrary::idOf (db, "SELECT id FROM tracks WHERE project_id = " + juce::String (sounds->songId));
    }
    use.trackName = "Lead";
    use.projectName = "Song";

    // Known by name and vendor only, the request still finds the card's item.
    auto byName = use;
    byName.instrument.pluginId.clear();
    content->useTrackSoundInNewExport (byName);
    EXPECT_EQ (window().format, ExportFormat::abletonLive) << "Live is preselected";
    EXPECT_EQ (card().shownPluginId(), juce::String (synthId));
    // Applied means that the instrument was put on the card. The request itself stays until the
    // project list has loaded, which is why it is checked as gone after settle().
    EXPECT_TRUE (state->pendingUseApplied);
    settle (*state);
    EXPECT_FALSE (state->pendingUse.has_value()) << "consumed once its projects arrived";

    // With its identity the track's sound is read and committed.
    window().close();
    content->useTrackSoundInNewExport (use);
    ASSERT_TRUE (pumpMessagesUntil ([this] { return card().sourceText().isNotEmpty(); }, 10000)) << picker().statusText();
    EXPECT_EQ (card().sourceText(), "Lead (Song)");
    ASSERT_NE (preparedInstrument().presetState, nullptr);

    // A CLAP request waits while Live is the format and is carried out on REAPER.
    window().close();
    PendingPluginSoundUse bass;
    bass.instrument.format = "clap";
    bass.instrument.pluginId = "clap:com.x.bass";
    bass.instrument.name = "Bass";
    bass.projectId = sounds->songId;
    content->useTrackSoundInNewExport (bass);
    EXPECT_EQ (window().format, ExportFormat::abletonLive);
    // Live takes no CLAP, so the request is neither applied nor dropped. Changing the format to
    // REAPER is what carries it out.
    ASSERT_TRUE (state->pendingUse.has_value());
    EXPECT_FALSE (state->pendingUseApplied);
    window().formatTiles().setFormat (ExportFormat::reaper);
    EXPECT_EQ (card().shownPluginId(), "clap:com.x.bass");
    EXPECT_TRUE (state->pendingUseApplied);
    settle (*state);

    // A plugin the card does not offer drops the request with a line in the log.
    LogCapture log;
    // The copy has no id, and no item is called "Nobody", so neither way of finding the plugin can
    // succeed.
    PendingPluginSoundUse stranger = byName;
    stranger.instrument.name = "Nobody";
    setPluginSoundUseRequest (window(), stranger);
    // REAPER takes VST3, so the format is not what stands in the way here and the request is
    // dropped at once instead of waiting as the CLAP one did.
    EXPECT_FALSE (state->pendingUse.has_value());
    EXPECT_TRUE (log.contains ("Plugin sound | use in new project | plugin not in the instrument list"));
}
} // namespace
} // namespace tonvik::test
