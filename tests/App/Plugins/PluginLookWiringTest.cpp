/*
 * Drives the sound list's plugin pictures from a click to the screen: onLookRequested starts a job
 * that runs the look.sh script, and the outcome returns as a tile state, a row message or a
 * picture window. One fixture holds the list, the look state, the config and the cache folder that
 * these steps share. A test that runs a job writes the script first, choosing whether the job
 * hangs, fails or yields an image. Completions arrive through the message loop, so messages must
 * be pumped before results are read. Marking cached pictures and the window's copy and save
 * actions are called directly on the same state.
 */
#include "App/AppTestSupport.h"
#include "Core/ArchiveFixtures.h"
#include "Core/PluginStates/PluginStateFixtures.h"
#include "Core/Bytes/Sha256.h"
#include "Support/MessagePump.h"
#include "Support/TestSupport.h"
#include "UI/Plugins/SoundProjectsForTest.h"

#include "App/Plugins/PluginLookState.h"
#include "App/Plugins/MainContentPluginOverviewState.h"
#include "Plugins/Hosting/PluginLook.h"
#include "UI/Plugins/PluginSoundList.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
using namespace tonvik::test;
using State = PluginLookTile::State;

// The same id goes into the preset, the project's deviceID and the tracks' plugin ids, so all
// three refer to one plugin.
constexpr const char* classId = "0123456789ABCDEF0123456789ABCDEF";

/** A sound list of projects whose tracks 11, 12 and 21 play the synth of one DAWproject file
    (only 11 and 21 where its track holds it), a stock track 22, an installed bundle for the
    synth and a cache folder with the picture program's script. */
struct Wiring : ::testing::Test
{
    Wiring()
    {
        list.setSize (600, 700);
        list.setProjects (soundProjects());

        Vst3File preset;
        preset.classId = classId;
        preset.component = bytesOf ("settings");
        ZipFixture zip;
        zip.entries.push_back ({ "project.xml", bytesOf (std::string (R"(<Project version="1.0"><Application name="Bitwig Studio" version="5"/>)")
                                                         + R"(<Structure><Track id="t1"><Channel><Devices><Vst3Plugin deviceID=")" + classId
                                                         + R"(" deviceName="Synth" deviceRole="instrument"><State path="p.vstpreset"/>)"
                                                           "</Vst3Plugin></Devices></Channel></Track></Structure></Project>") });
        zip.entries.push_back ({ "p.vstpreset", preset.build() });
        const auto bytes = buildZip (zip);
        const auto source = freshFolder ("songs") / "Song.dawproject";
        writeBytes (source, bytes);

        // Ids follow from the project: project 1 gets tracks 11 and 12, project 2 gets 21 and 22.
        // Both point at the same file on disk.
        for (const std::int64_t projectId : { 1, 2 })
        {
            tonvik::SoundSourceProject project;
            project.id = projectId;
            project.name = "Song";
            project.path = source.string();
            project.format = "dawproject";
            // Hashed from the very bytes written to source, so the record and the file agree.
            project.checksum = tonvik::sha256Hex (bytes.data(), bytes.size());
            for (const std::int64_t trackId : { projectId * 10 + 1, projectId * 10 + 2 })
            {
                tonvik::SoundSourceTrack track;
                track.id = trackId;
                track.dawId = "t1";
                // 11 % 10 - 1 = 0 and 12 % 10 - 1 = 1. The archive's track t1 has a single device,
                // so slot 1 points past it.
                track.slot = static_cast<std::int32_t> (trackId % 10 - 1);
                track.name = trackId == 11 ? "Bass" : "Other";
                track.instrument.format = trackId == 22 ? "stock" : "vst3";
                track.instrument.pluginId = trackId == 22 ? "stock:reaper:reasynth" : std::string ("vst3:") + classId;
                // Track 21 keeps the synth's plugin id; only its name makes pluginFileFor() treat
                // it as not installed.
                track.instrument.name = trackId == 21 ? "Gone" : "Synth";
                project.tracks.push_back (track);
            }
            overview.soundProjects.push_back (project);
        }

        bundle = juce::File (freshFolder ("plugins").string()).getChildFile ("Synth.vst3");
        // An empty folder is enough, since the scripts written by these tests never open the
        // bundle.
        bundle.createDirectory();
        lookFolder = tonvik::pluginLookCacheDirectory (dataFolder);
        lookFolder.createDirectory();
        juce::Image image (juce::Image::RGB, 400, 300, true);
        // The stream flushes when it is destroyed at the end of the constructor, so made.png is
        // complete before a test body runs.
        juce::FileOutputStream png (lookFolder.getChildFile ("made.png"));
        juce::PNGImageFormat().writeImageToStream (image, png);
        // Must come after bundle is set: pluginFileFor() copies it at the call, and an earlier
        // call would hand out an empty file for the synth.
        wirePluginLook (list, overview, library.config, dataFolder, pluginFileFor());
    }

    /** The inventory's answer: "Gone" is not installed. */
    PluginFileFor pluginFileFor() const
    {
        return [bundle = bundle] (const tonvik::ExportInstrumentChoice& choice) { return choice.name == "Gone" ? juce::File() : bundle; };
    }

    // Replaces the whole script, so it has to be called before the click whose job should run it.
    // The line ends are forced to LF, as a shell would take a carriage return for part of the
    // command.
    void script (const juce::String& body)
    {
        lookFolder.getChildFile ("look.sh").replaceWithText (body + "\n", false, false, "\n");
    }

    // Only for tracks the list shows, because the row is used without a null check.
    State tile (std::int64_t track) const
    {
        return list.rowFor (track)->lookTile()->getState();
    }

    OpenLibrary library;
    juce::File dataFolder { freshFolder ("data").string() };
    juce::File lookFolder, bundle;
    PluginSoundList list;
    // Declared after list and library and so destroyed before them, which ends its window and job
    // handle while both still exist.
    MainContentPluginOverviewState overview;
};

TEST_F (Wiring, ACopyWithoutADisplayIsReportedInTheWindow)
{
    // No job runs in this test, so the window is made by hand for wirePictureMenu to fill in its
    // onCopy.
    overview.look.window = std::make_unique<PluginLookWindow>();
    wirePictureMenu (overview.look, library.config, lookFolder.getChildFile ("made.png"), "Synth - Bass");
    // Copied into a string because the pointer from getenv may not survive the unsetenv that
    // follows.
    const std::string display = std::getenv ("DISPLAY") != nullptr ? std::getenv ("DISPLAY") : "";
    ::unsetenv ("DISPLAY");
    overview.look.window->onCopy();
    ::setenv ("DISPLAY", display.c_str(), 1);
    EXPECT_EQ (overview.look.window->content.problem, "The picture could not be copied.");
}

TEST_F (Wiring, ASecondClickStopsThePictureAndAnotherTileStartsOver)
{
    // Far longer than the test runs, so each job is still working when the next click arrives.
    script ("sleep 30");
    list.onLookRequested (1, 11);
    EXPECT_EQ (tile (11), State::making);
    ASSERT_NE (overview.look.job, nullptr);
    // A second handle to the job's stop flag, which keeps it readable after look.job has been
    // cleared.
    const auto first = overview.look.job;
    EXPECT_EQ (overview.look.runningTrack, 11);

    list.onLookRequested (1, 11);
    EXPECT_TRUE (first->load()) << "the working tile's click stops its job";
    EXPECT_EQ (tile (11), State::idle);
    EXPECT_EQ (overview.look.job, nullptr);
    EXPECT_EQ (overview.look.runningTrack, 0);

    list.onLookRequested (1, 11);
    const auto second = overview.look.job;
    // Unlike a second click on the same tile, this one click does two things: it stops track 11's
    // job and starts one for track 12.
    list.onLookRequested (1, 12);
    EXPECT_TRUE (second->load());
    EXPECT_EQ (tile (11), State::idle);
    EXPECT_EQ (tile (12), State::making);
    EXPECT_EQ (overview.look.runningTrack, 12);

    const auto third = overview.look.job;
    cancelPluginLook (overview.look, list);
    EXPECT_TRUE (third->load());
    EXPECT_EQ (tile (12), State::idle);
    // Gives late completions of the three stopped jobs time to arrive; one that was still obeyed
    // would change a tile or open a window.
    pumpMessagesFor (400);
    EXPECT_EQ (tile (11), State::idle) << "the stopped jobs' completions change nothing";
    EXPECT_EQ (tile (12), State::idle);
    EXPECT_EQ (overview.look.window, nullptr);
}

TEST_F (Wiring, TracksThatCannotHaveAPictureSayWhy)
{
    list.onLookRequested (2, 21);
    EXPECT_EQ (list.rowFor (21)->message(), "Plugin not installed");
    EXPECT_EQ (overview.look.job, nullptr);

    // Both ids have to match: track 11 exists but not under project 9, and project 1 has no track
    // 99.
    list.onLookRequested (9, 11);
    list.onLookRequested (1, 99);
    EXPECT_EQ (overview.look.job, nullptr) << "unknown projects and tracks start nothing";

    // Here a job does start, so the reason appears only after the script has ended with a failure
    // and its completion was pumped.
    script ("exit 1");
    list.onLookRequested (1, 11);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return overview.look.job == nullptr; }, 10000));
    EXPECT_EQ (tile (11), State::idle);
    EXPECT_EQ (list.rowFor (11)->message(), "The plugin could not be loaded");
}

TEST_F (Wiring, AFinishedPictureShowsInItsWindowWhichRemembersWhereItWasLeft)
{
    TONVIK_REQUIRE_DISPLAY();
    // The script's third argument is the path the picture is to be written to. Taking dirname
    // twice climbs from there to the look folder, where made.png lies.
    script ("cp \"$(dirname \"$(dirname \"$3\")\")/made.png\" \"$3\"");
    list.onLookRequested (1, 11);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return tile (11) == State::ready; }, 10000));
    EXPECT_TRUE (list.rowFor (11)->lookTile()->getThumbnail().isValid());
    ASSERT_NE (overview.look.window, nullptr);
    auto& window = *overview.look.window;
    EXPECT_TRUE (window.isVisible());
    // The title joins the instrument's name and the track's name.
    EXPECT_EQ (window.getName(), "Synth - Bass");
    EXPECT_EQ (window.content.picture.getWidth(), 400);

    pumpMessagesFor (700); // the window reports where it opened
    // Stands in for the user moving the window. The negative x checks that a position left of the
    // main screen's origin is kept and stored with its sign.
    window.onPositionChanged ({ -20, 40 });
    EXPECT_TRUE (overview.look.windowPositionKnown);
    EXPECT_EQ (overview.look.windowPosition, juce::Point<int> (-20, 40));
    // Settings are written in the background, so reading the text back has to wait for the write.
    ASSERT_TRUE (waitUntilWritten (library.library));
    EXPECT_EQ (library.config.readText ("plugin_look_window_pos"), "-20,40");

    // A second list of the same tracks marks the cached picture and loads its thumbnail.
    PluginSoundList again;
    again.setSize (600, 700);
    again.setProjects (soundProjects());
    markPluginLookReady (overview.look, again, overview.soundProjects, dataFolder, pluginFileFor());
    EXPECT_EQ (again.rowFor (11)->lookTile()->getState(), State::ready);
    // Track 12 shares the plugin and the file with track 11 but sits in slot 1, so the picture
    // made for 11 must not count for it.
    EXPECT_NE (again.rowFor (12)->lookTile()->getState(), State::ready) << "another track has its own picture";
    ASSERT_NE (overview.look.check, nullptr);
    // The ready state is set at once, while the thumbnail is loaded later; look.check is the
    // handle of that load.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return again.rowFor (11)->lookTile()->getThumbnail().isValid(); }));
}

TEST_F (Wiring, OnlyInstalledPluginsWithACachedPictureAreMarkedReady)
{
    // Every track's picture is in the cache; the stock and the missing plugin still get none.
    for (const auto& project : overview.soundProjects)
        for (const auto& track : project.tracks)
        {
            // The bundle is passed for 21 and 22 too, so a picture exists for them and only the
            // check of their instrument can keep them from being ready.
            const tonvik::PluginLookInput input { lookFolder, bundle, project, track };
            lookFolder.getChildFile ("made.png").copyFileTo (tonvik::pluginLookPicture (input));
        }
    markPluginLookReady (overview.look, list, overview.soundProjects, dataFolder, pluginFileFor());
    EXPECT_EQ (tile (11), State::ready);
    EXPECT_EQ (tile (12), State::ready);
    EXPECT_NE (tile (21), State::ready) << "not installed";
    EXPECT_NE (tile (22), State::ready) << "a stock instrument";

    const auto first = overview.look.check;
    // An empty list has nothing to load, so the old check is stopped and none takes its place.
    markPluginLookReady (overview.look, list, {}, dataFolder, pluginFileFor());
    EXPECT_TRUE (first->load()) << "a new list stops the thumbnails of the last";
    EXPECT_EQ (overview.look.check, nullptr);
}

TEST_F (Wiring, SaveAsOffersTheLastFolderAndGivesThePictureItsExtension)
{
    const auto downloads = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Downloads");
    // With no folder stored yet the suggestion falls back to Downloads. The colon and the slash
    // each become "_", and an empty name becomes "Plugin".
    EXPECT_EQ (pictureSaveSuggestion (library.config, "Synth: Bass/1"), downloads.getChildFile ("Synth_ Bass_1.png"));
    EXPECT_EQ (pictureSaveSuggestion (library.config, ""), downloads.getChildFile ("Plugin.png"));

    overview.look.window = std::make_unique<PluginLookWindow>();
    const auto picture = lookFolder.getChildFile ("made.png");
    const auto folder = juce::File (freshFolder ("saved").string());
    // Covers a name without an extension, one with a foreign extension, which must not be left on
    // disk as a .jpg, and an upper-case .PNG, which counts as the right extension and stays as
    // typed.
    for (const auto* name : { "Shot", "Shot.jpg", "Other.PNG" })
    {
        savePictureAs (overview.look, library.config, picture, folder.getChildFile (name));
        EXPECT_EQ (overview.look.window->content.problem, "");
    }
    EXPECT_TRUE (folder.getChildFile ("Shot.png").existsAsFile());
    EXPECT_FALSE (folder.getChildFile ("Shot.jpg").exists());
    EXPECT_TRUE (folder.getChildFile ("Other.PNG").existsAsFile());
    ASSERT_TRUE (waitUntilWritten (library.library));
    EXPECT_EQ (pictureSaveSuggestion (library.config, "Synth"), folder.getChildFile ("Synth.png")) << "the last folder comes first";

    // The subfolder does not exist, so the write fails and the reason is put in the window.
    savePictureAs (overview.look, library.config, picture, folder.getChildFile ("missing/Shot"));
    EXPECT_EQ (overview.look.window->content.problem, "The picture could not be saved.");
    folder.deleteRecursively();
    ASSERT_TRUE (waitUntilWritten (library.library));
    EXPECT_EQ (pictureSaveSuggestion (library.config, "Synth").getParentDirectory(), downloads) << "a folder that is gone is not offered";
}
} // namespace
