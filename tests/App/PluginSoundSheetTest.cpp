/*
 * Checks what the Plugins tab's sheet lists for a chosen plugin, and when it reads, renders ahead
 * and remembers its open groups. The tests start a controller over a small library and select rows
 * in the overview table. A selection starts a read on a background pool, and its result lands on
 * the message thread, so the tests pump messages until the "Reading tracks..." text is gone. They
 * then compare the visible list with the state behind it. Where order matters, a blocking job
 * holds up the pool or a timer callback is called by hand, so that the outcome does not hang on
 * timing.
 */
#include "ControllerFixture.h"
#include "App/FilterStudio/StudioFeature.h"
#include "App/Plugins/PluginsFeature.h"
#include "FakeRenderer.h"
#include "Library/ProjectBuilder.h"
#include "PluginLibraryProjects.h"
#include "Plugins/PluginRows.h"

#include "Core/PluginIds/PluginNameKey.h"
#include "Core/Bytes/Sha256.h"
#include "Plugins/Preview/PreviewCache.h"
#include "Plugins/SourceProjects.h"
#include "Plugins/Catalogue/InstalledPlugins.h"

#include <sqlite3.h>

#include <atomic>
#include <deque>

namespace tonvik::test
{
namespace
{
// Shared by the stored devices and the installed scan, so that they match by identifier. Beta's
// device lacks it and can only be matched by name.
const std::string synthId = "vst3:00112233445566778899AABBCCDDEEFF";

/** A track's instrument as the library's projects here name it: no slot, vendor "Maker". */
ProjectDevice madeBy (std::string track, std::string format, std::string name, std::string pluginId)
{
    return instrumentOn (std::move (track), std::move (format), std::move (name), std::move (pluginId), std::nullopt, "Maker");
}

/** Three notes on the track. */
Clip leadClip (const std::string& track)
{
    std::vector<Note> notes;
    for (const char* time : { "0", "1", "2" })
    {
        notes.push_back (note (time, "0.5", "60"));
        notes.back().vel = "0.8";
    }
    return notesClip (track, "c1", notes);
}

/** A library where "Alpha" plays Synth on "Lead" and "Pad", "Beta" plays Synth on "Lead"
    stored without an identifier, and "Gamma" plays the VST2-only "Oldie"; the installed scan holds
    Synth unless a test says otherwise. */
struct PluginSoundSheet : ControllerFixture
{
    void SetUp() override
    {
        ControllerFixture::SetUp();
        if (IsSkipped())
            return;
        folder = juce::File (freshFolder ("projects").string());
        store ("Alpha.als", { madeBy ("t1", "vst3", "Synth", synthId), madeBy ("t2", "vst3", "Synth", synthId) }, true);
        // The empty last argument is the missing identifier; name, format and vendor are the same
        // as in Alpha, which puts both projects on one row.
        store ("Beta.als", { madeBy ("t1", "vst3", "Synth", {}) });
        store ("Gamma.als", { madeBy ("t1", "vst2", "Oldie", "vst2:1234") });
        // An empty directory is enough here, because the scan entry only needs a path. A test that
        // needs a finished render brings its own plugin and program.
        bundle = folder.getChildFile ("Synth.vst3");
        bundle.createDirectory();
    }

    /** With `leadNotes`, the track "Lead" has a clip of notes; no other track has any. */
    void store (const juce::String& name, std::vector<ProjectDevice> devices, bool leadNotes = false)
    {
        auto project = liveSetOf (folder.getChildFile (name), std::move (devices));
        if (leadNotes)
            project.clips.push_back (leadClip ("t1"));
        lib.storeProject (std::move (project));
    }

    /** The controller on the Plugins tab once its scan, its count and the first row's sheet
        have landed. */
    MainContent& started (bool synthInstalled = true)
    {
        auto& made = make();
        made.setSize (1400, 900);
        made.tabBar().setSelectedTab (3);
        // Waits for four things: the scan has ended, no count is running, the latest count is the
        // one shown, and the sheet chosen by that count has finished reading.
        EXPECT_TRUE (pumpMessagesUntil ([&]
        {
            const auto& state = made.pluginsForTest().pluginStateForTest();
            return ! made.pluginsForTest().pluginScanRunningForTest() && ! state.busy && state.shownGeneration == made.pluginsForTest().pluginCountGenerationForTest()
                   && list().shownMessage() != "Reading tracks...";
        }, 20000));

        // Put in place only after the wait, since the controller's own scan would otherwise land
        // later and replace it. Selections made from here on are judged by this scan; with
        // synthInstalled false it is a completed scan that found nothing.
        InstalledPluginScan scan;
        scan.pluginsChecked = scan.audioUnitsChecked = true;
        if (synthInstalled)
        {
            InstalledPlugin plugin;
            plugin.format = "vst3";
            plugin.id = synthId;
            plugin.name = "Synth.vst3";
            plugin.nameKey = pluginNameKey ("Synth");
            plugin.vendor = "Maker";
            plugin.path = bundle.getFullPathName().toStdString();
            plugin.kind = PluginKind::instrument;
            scan.plugins.push_back (plugin);
        }
        made.pluginsForTest().pluginScanForTest() = scan;
        return made;
    }

    // Goes through content, so it can be used only once started() has made the controller. The
    // same holds for keyOf, show and shown.
    PluginSoundList& list() { return content->pluginViewForTest().pluginSheet().soundList; }

    // A missing row is recorded as a failure and gives an empty key, which the table takes as no
    // plugin chosen.
    juce::String keyOf (const juce::String& name)
    {
        for (const auto& row : content->pluginsForTest().pluginStateForTest().rows)
            if (row.name == name)
                return row.key;
        ADD_FAILURE() << "no row " << name;
        return {};
    }

    /** Shows the plugin on the sheet as selecting its row does, and waits for its list. */
    void show (const juce::String& key)
    {
        // Drops the choice first, so that the list is read anew even if this plugin is already
        // shown. Tests rely on this when they change the state and show the same key twice.
        content->pluginViewForTest().overviewTable().onSelect ({});
        content->pluginViewForTest().overviewTable().onSelect (key);
        // Selecting sets the reading text at once, before any message is pumped, so this wait
        // cannot end early on the text of the previous list.
        EXPECT_TRUE (pumpMessagesUntil ([&] { return list().shownMessage() != "Reading tracks..."; }, 20000));
    }

    // The pointer leads into the list's own projects and holds only until the next list is set;
    // null means the name is not listed.
    const ExportSoundProject* shown (const juce::String& name)
    {
        for (const auto& project : list().shownProjects())
            if (project.name == name)
                return &project;
        return nullptr;
    }

    juce::File folder, bundle;
};
} // namespace

TEST_F (PluginSoundSheet, APluginListsEveryProjectOfItsRowWithTheTracksFoundUnderEachIdentifier)
{
    auto& made = started();
    const auto key = keyOf ("Synth");
    content->pluginViewForTest().overviewTable().onSelect ({});
    EXPECT_EQ (list().shownMessage(), "");
    // The sheet has already read a list during the start, so the log is compared with this count
    // rather than with zero.
    const auto before = log.count ("Plugin sound list | read | projects ");
    content->pluginViewForTest().overviewTable().onSelect (key);
    // Checked before any message is pumped: the old rows must be gone as soon as the plugin is
    // chosen, not only when the read ends.
    EXPECT_EQ (list().shownMessage(), "Reading tracks...");
    EXPECT_TRUE (list().shownProjects().empty());
    ASSERT_TRUE (pumpMessagesUntil ([&] { return list().shownMessage() != "Reading tracks..."; }, 20000));

    EXPECT_EQ (list().shownMessage(), "");
    ASSERT_EQ (list().shownProjects().size(), 2u);
    const auto* alpha = shown ("Alpha");
    const auto* beta = shown ("Beta");
    ASSERT_NE (alpha, nullptr);
    ASSERT_NE (beta, nullptr);
    EXPECT_EQ (alpha->summary, "Ableton Live, 2 tracks with this plugin");
    EXPECT_EQ (beta->summary, "Ableton Live, 1 track with this plugin");
    ASSERT_EQ (alpha->tracks.size(), 2u);
    EXPECT_EQ (alpha->tracks[0].name, "Lead");
    EXPECT_EQ (alpha->tracks[0].formatLabel, "VST3");
    EXPECT_TRUE (alpha->tracks[0].runsHere);
    ASSERT_EQ (beta->tracks.size(), 1u);
    EXPECT_TRUE (beta->tracks[0].playable) << "the device without identifier is found by its name";
    EXPECT_EQ (made.pluginsForTest().pluginStateForTest().soundProjects.size(), 2u);

    // One selection may cause one read and no more.
    EXPECT_EQ (log.count ("Plugin sound list | read | projects 2 | ms "), before + 1) << log.lines().joinIntoString ("\n");
}

// An absent plugin changes what a track says, not whether it is listed: both projects stay, and
// their tracks carry the reason in place of a preview.
TEST_F (PluginSoundSheet, WithoutTheInstalledPluginEveryTrackAsksToInstallIt)
{
    started (false);
    show (keyOf ("Synth"));
    ASSERT_EQ (list().shownProjects().size(), 2u);
    for (const auto& project : list().shownProjects())
        for (const auto& track : project.tracks)
        {
            EXPECT_FALSE (track.playable);
            EXPECT_FALSE (track.runsHere);
            EXPECT_EQ (track.previewKind, ExportPreviewKind::none);
            EXPECT_EQ (track.reason, "Install this plugin to hear it.");
        }
}

TEST_F (PluginSoundSheet, TheTestSynthFoundByAPluginScanCanBeHeard)
{
    // Stored before the controller starts, so that the count at the start already gives this
    // plugin a row.
    store ("Delta.als", { madeBy ("t1", "vst3", "TonvikTestSynth", "vst3:0123456789ABCDEF0123456789ABCDEF") });
    // Starting with an empty scan matters for the wait below: a plugin in the scan can then only
    // have come from the requested one.
    auto& made = started (false);
    const auto folder = juce::File (TONVIK_TEST_SYNTH_VST3).getParentDirectory().getFullPathName().toStdString();
    // Runs the real scanner, but over the test synth's folder alone, so plugins installed on the
    // machine have no part in the result. The job has to be replaced before the scan is requested.
    made.pluginsForTest().pluginScanForJob = [folder] { return scanInstalledPlugins ({ { folder } }); };
    made.requestPluginScan (true);
    ASSERT_TRUE (pumpMessagesUntil ([&]
    {
        // A landed scan is not enough, as the rows may still be in the middle of a count; keyOf
        // needs them settled.
        return made.pluginsForTest().pluginScanForTest() && ! made.pluginsForTest().pluginScanForTest()->plugins.empty() && ! made.pluginsForTest().pluginScanRunningForTest()
               && ! made.pluginsForTest().pluginStateForTest().busy;
    }, 20000));

    show (keyOf ("TonvikTestSynth"));
    ASSERT_EQ (list().shownProjects().size(), 1u);
    const auto& track = list().shownProjects()[0].tracks.at (0);
    EXPECT_TRUE (track.playable) << track.reason;
    EXPECT_TRUE (track.runsHere);
    EXPECT_EQ (track.formatLabel, "VST3");
}

TEST_F (PluginSoundSheet, TheWarmUpRendersATrackIntoThePreviewCacheThroughTheSheetsOwnRequests)
{
    const auto bytes = dawProjectWithSynth();
    const auto source = folder.getChildFile ("Song.dawproject");
    source.replaceWithData (bytes.data(), bytes.size());
    // The checksum is that of the bytes just written, so the project refers to the file as it is
    // on disk.
    auto song = project (source.getFullPathName().toStdString(), sha256Hex (bytes.data(), bytes.size()));
    song.sourceFormat = "dawproject";
    song.clips.push_back (leadClip ("t1"));
    song.clipAnalyses.push_back (knownAnalysis());
    auto piano = madeBy ("t1", "vst3", "Piano", std::string ("vst3:") + synthClassId);
    // madeBy leaves the slot empty. This track is really rendered, so its device has to say which
    // place in the source file it came from.
    piano.slot = 0;
    song.devices.push_back (piano);
    song.calcs = calcsInCode();
    lib.storeProject (song);

    auto& made = started();
    auto& state = made.pluginsForTest().pluginStateForTest();
    FakeRenderer renderer;
    InstalledPlugin installed;
    installed.format = "vst3";
    installed.id = piano.pluginId;
    installed.name = "Piano.vst3";
    installed.nameKey = pluginNameKey ("Piano");
    installed.path = renderer.plugin.getFullPathName().toStdString();
    installed.kind = PluginKind::instrument;
    // Added to the scan that started() put in place, and before the row is shown, because the read
    // decides with this scan whether the track can be played.
    made.pluginsForTest().pluginScanForTest()->plugins.push_back (installed);
    // Replaces the real render program with the fake one, which counts its runs; this has to
    // happen before the warm-up starts a render.
    state.preview->renderProgram = renderer.program.getFullPathName().toStdString();

    show (keyOf ("Piano"));
    ASSERT_EQ (state.soundProjects.size(), 1u);
    const auto track = state.soundProjects[0].tracks.at (0).id;
    auto& warmup = *state.warmup;
    ASSERT_EQ (warmup.queuedForTest().size(), 1u);
    // Puts the last activity 10 seconds back, well past the 2 seconds of quiet the warm-up asks
    // for, and then runs the tick by hand instead of waiting for the timer.
    warmup.lastActivity = juce::Time::getMillisecondCounter() - 10000;
    warmup.timerCallback();
    ASSERT_TRUE (warmup.renderingForTest());
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! state.preview->runningForTest(); }, 20000));

    EXPECT_EQ (renderer.runs(), 1);
    // A single file shows that the render went to the preview cache once; readyFile below shows
    // that the sheet finds it there by track id.
    const auto cached = previewCacheDirectory (lib.library.dataFolder()).findChildFiles (juce::File::findFiles, false, "*.wav");
    EXPECT_EQ (cached.size(), 1);
    EXPECT_TRUE (state.preview->readyFile (track).existsAsFile());
    EXPECT_EQ (made.samplePlayerForTest().playingKey(), "") << "a warm-up render is not played";
    EXPECT_EQ (list().rowFor (track)->message(), "") << "nor does it say anything in the row";

    // With its one track rendered, the next tick leaves the queue empty and the timer stopped, so
    // an idle list costs no further ticks.
    warmup.timerCallback();
    EXPECT_TRUE (warmup.queuedForTest().empty());
    EXPECT_FALSE (warmup.isTimerRunning());
}

TEST_F (PluginSoundSheet, WhatCannotBeListenedToSaysSo)
{
    auto& made = started();

    // A VST2-only instrument has no track to listen to: the sheet says why above the projects
    // that use it, which stay listed; the next plugin's sheet no longer says it.
    show (keyOf ("Oldie"));
    EXPECT_EQ (list().shownNotice(), "VST2 instruments are not played. Tonvik plays VST3, CLAP and Audio Unit instruments.");
    EXPECT_EQ (list().shownMessage(), "");
    ASSERT_FALSE (list().shownProjects().empty());
    EXPECT_FALSE (list().shownProjects().front().hasTracks);
    EXPECT_GE (list().boxBounds().getY(), list().noticeBounds().getBottom()) << "the notice stands above the list";

    // The row is emptied in the state alone, while the library keeps its projects. The plugin's
    // devices are still known, so the sheet speaks of projects without a playable track rather
    // than of the format.
    auto& state = made.pluginsForTest().pluginStateForTest();
    const auto synth = keyOf ("Synth");
    for (auto& row : state.rows)
        if (row.key == synth)
            row.projects.clear();
    show (synth);
    EXPECT_EQ (list().shownNotice(), "");
    EXPECT_EQ (list().shownMessage(), "None of these projects has a track Tonvik can play.");
    EXPECT_TRUE (list().shownProjects().empty());

    // Without known devices there is no format left that could be played, so the message changes
    // to the one about formats and no project is listed.
    state.rowDevices.erase (synth.toStdString());
    show (synth);
    EXPECT_EQ (list().shownMessage(), "Listening works with VST3, CLAP and Audio Unit instruments only.");
    EXPECT_TRUE (state.soundProjects.empty());
}

TEST_F (PluginSoundSheet, AFailedReadShowsTheLogAndListsNothing)
{
    auto& made = started();
    // A second connection removes the table behind the controller's back. It does so after the
    // start, so the counts have succeeded and the read for the sheet is what fails.
    sqlite3* db = nullptr;
    ASSERT_EQ (sqlite3_open (lib.library.databaseFile().getFullPathName().toRawUTF8(), &db), SQLITE_OK);
    // A failure here is recorded without leaving the test, so that the connection is still closed.
    EXPECT_EQ (sqlite3_exec (db, "DROP TABLE project_devices", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg (db);
    sqlite3_close (db);

    show (keyOf ("Synth"));
    EXPECT_EQ (list().shownMessage(), "The track list could not be read. Details are in the log.");
    EXPECT_TRUE (list().shownProjects().empty());
    EXPECT_TRUE (made.pluginsForTest().pluginStateForTest().soundProjects.empty());
    EXPECT_TRUE (log.contains ("Plugin sound list | read failed | ")) << log.lines().joinIntoString ("\n");
}

TEST_F (PluginSoundSheet, OnlyTheNewestSelectionLands)
{
    auto& made = started();
    const auto oldie = keyOf ("Oldie"), synth = keyOf ("Synth");
    auto& table = made.pluginViewForTest().overviewTable();
    table.onSelect ({});

    // The pool is held up so that both reads are still to come when the second plugin is chosen.
    std::atomic<bool> release { false };
    // Holds both reads back only as long as the pool runs one job at a time. The job refers to the
    // local flag, so the flag has to be set before the test can return.
    made.pluginsForTest().pluginSheetPoolForTest().addJob ([&release]
    {
        while (! release)
            juce::Thread::sleep (5);
    });
    table.onSelect (synth);
    table.onSelect (oldie);
    // Neither read has run yet, so a count two higher later means that both have ended, the
    // outdated one included.
    const auto reads = log.count ("Plugin sound list | read | ");
    release = true;
    ASSERT_TRUE (pumpMessagesUntil ([&] { return log.count ("Plugin sound list | read | ") == reads + 2; }, 20000));
    // The log line can come before the result is delivered. Pumping a little longer gives a late
    // Synth result its chance to overwrite the list, which is what must not happen.
    pumpMessagesFor (50);
    EXPECT_TRUE (list().shownNotice().startsWith ("VST2 instruments")) << "the Oldie read landed";
    EXPECT_TRUE (made.pluginsForTest().pluginStateForTest().soundProjects.empty()) << "the Synth read was dropped";

    // Choosing no plugin while a read runs leaves the list empty when it ends.
    release = false;
    made.pluginsForTest().pluginSheetPoolForTest().addJob ([&release]
    {
        while (! release)
            juce::Thread::sleep (5);
    });
    table.onSelect (synth);
    table.onSelect ({});
    EXPECT_EQ (list().shownMessage(), "");
    release = true;
    ASSERT_TRUE (pumpMessagesUntil ([&] { return log.count ("Plugin sound list | read | ") == reads + 3; }, 20000));
    pumpMessagesFor (50);
    EXPECT_TRUE (list().shownProjects().empty());
    EXPECT_EQ (list().shownMessage(), "");
}

TEST_F (PluginSoundSheet, AFinishedWholeTrackIsMarkedReadyAgainWhileItsFileExists)
{
    auto& made = started();
    const auto synth = keyOf ("Synth");
    show (synth);
    const auto& alpha = made.pluginsForTest().pluginStateForTest().soundProjects;
    ASSERT_FALSE (alpha.empty());
    // The ids are copied, as the next selection replaces the projects that alpha refers to.
    const auto lead = alpha[0].tracks[0].id, pad = alpha[0].tracks[1].id;
    const auto kept = folder.getChildFile ("Lead.wav"), gone = folder.getChildFile ("Pad.wav");
    kept.replaceWithText ("wave");
    // Entered by hand as a finished render would be, under track and plugin together. Only the
    // file's existence counts, so a few letters of text will do; "Pad.wav" is never written.
    made.pluginsForTest().pluginStateForTest().wholeTrackFiles[{ lead, synthId }] = kept;
    made.pluginsForTest().pluginStateForTest().wholeTrackFiles[{ pad, synthId }] = gone;

    // Going to another plugin and back builds the rows anew, so the ready mark can only come from
    // the remembered files and not from an old row.
    show (keyOf ("Oldie"));
    show (synth);
    ASSERT_NE (list().rowFor (lead), nullptr);
    EXPECT_TRUE (list().rowFor (lead)->isWholeTrackReady());
    EXPECT_FALSE (list().rowFor (pad)->isWholeTrackReady());
}

TEST_F (PluginSoundSheet, OpeningAllGroupsIsRememberedButNotWhileRestoring)
{
    // Spelled otherwise than the program writes it: rewriting it while restoring would show.
    lib.store ("plugin_overview_sheet_open", "no");
    started();
    show (keyOf ("Synth"));
    ASSERT_FALSE (list().shownProjects().empty());
    EXPECT_TRUE (list().allOpen()) << "anything but 0 opens the groups";
    // Restoring opens the groups through the list, and had that been saved like a click, the value
    // would now read "1".
    EXPECT_EQ (stored ("plugin_overview_sheet_open"), "no");

    list().setAllOpen (false);
    EXPECT_EQ (stored ("plugin_overview_sheet_open"), "0");
    list().setAllOpen (true);
    EXPECT_EQ (stored ("plugin_overview_sheet_open"), "1");
}
TEST_F (PluginSoundSheet, TheListIsWarmedOnlyWhileThePluginsTabShowsAndNothingElsePlays)
{
    auto& made = started();
    auto& state = made.pluginsForTest().pluginStateForTest();
    show (keyOf ("Synth"));
    ASSERT_NE (state.warmup, nullptr);
    auto& warmup = *state.warmup;
    const auto& alpha = state.soundProjects.at (0);
    ASSERT_EQ (alpha.name, "Alpha");
    // The queue holds pairs of project id and track id. "Pad" and Beta's "Lead" can be played too,
    // but have no notes, so they are not in it.
    const std::deque<std::pair<std::int64_t, std::int64_t>> lead { { alpha.id, alpha.tracks[0].id } };
    EXPECT_EQ (warmup.queuedForTest(), lead) << "only the track with notes of its own is warmed";
    EXPECT_TRUE (warmup.isTimerRunning());

    /** One tick long after any activity; true when it started a render. */
    const auto tick = [&]
    {
        warmup.lastActivity = juce::Time::getMillisecondCounter() - 10000;
        warmup.timerCallback();
        // Both have to agree: the warm-up believes it is rendering, and the preview really has a
        // render running.
        return warmup.renderingForTest() && state.preview->runningForTest();
    };
    // Marks the activity as happening now. The callback is then called directly, since tick()
    // would move that time back again.
    list().onUserActivity();
    warmup.timerCallback();
    EXPECT_FALSE (warmup.renderingForTest()) << "within 2 seconds of scrolling the list";

    EXPECT_TRUE (tick());
    // Stops the render just started, so that the next tick begins from rest and a false result can
    // only come from what is playing.
    warmup.pause();
    EXPECT_FALSE (state.preview->runningForTest());

    made.studioForTest().studioStateForTest().playing = true;
    EXPECT_FALSE (tick()) << "the Filter studio plays";
    made.studioForTest().studioStateForTest().playing = false;

    std::atomic<bool> release { false };
    // The loader blocks until released, which keeps the player in its loading state for the check.
    // It then returns a stream with an error, so no sound ever starts.
    made.samplePlayerForTest().toggle ("sample", [&release]
    {
        while (! release)
            juce::Thread::sleep (5);
        SampleStream none;
        none.error = "none";
        return none;
    }, 0.0, false);
    EXPECT_FALSE (tick()) << "the sample player loads";
    // Comes before the stop, so that the loader leaves its loop and no longer needs the local flag
    // it refers to.
    release = true;
    made.samplePlayerForTest().stop();

    // Shows that the warm-up starts again once nothing plays, and gives the tab change below a
    // running render to stop.
    EXPECT_TRUE (tick());
    made.tabBar().setSelectedTab (0);
    EXPECT_FALSE (warmup.renderingForTest()) << "leaving the tab pauses the warm-up";
    EXPECT_FALSE (state.preview->runningForTest());
    EXPECT_FALSE (tick()) << "the Plugins tab is hidden";
    // Pausing keeps the track queued, so the warm-up can take it up again when the tab comes back.
    EXPECT_EQ (warmup.queuedForTest(), lead);

    made.tabBar().setSelectedTab (3);
    show (keyOf ("Oldie"));
    EXPECT_TRUE (warmup.queuedForTest().empty()) << "another plugin's list has nothing to warm";
    EXPECT_FALSE (warmup.isTimerRunning());
}
} // namespace tonvik::test
