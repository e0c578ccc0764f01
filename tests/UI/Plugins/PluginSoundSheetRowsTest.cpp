/*
 * Checks how stored projects and tracks become the rows of a plugin's sound sheet. The path runs
 * from source projects, merged over several lookups, through the plain conversion to rows, and
 * then to the sheet's version, which takes its order from the plugin overview and decides for each
 * track whether it can be heard here. That decision needs the scan of installed plugins and a
 * function that tells whether a plugin file runs on this machine; both are passed in, so tests can
 * replace them. A last step adds a note for VST2 instruments. The helpers at the top build the
 * inputs with defaults that give a playable track.
 */
#include "Plugins/PluginRows.h"
#include "UI/Plugins/PluginSoundSheetRows.h"
#include "UI/ExportSounds/ExportSoundUiProjects.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
using tonvik::SoundSourceProject;
using tonvik::SoundSourceTrack;

// An empty pluginId leaves format and name as the only way to find the installed plugin, which is
// how most tracks here are matched.
tonvik::ExportInstrumentChoice instrumentOf (std::string format, std::string name, std::string pluginId = {})
{
    tonvik::ExportInstrumentChoice choice;
    choice.format = std::move (format);
    choice.name = std::move (name);
    choice.pluginId = std::move (pluginId);
    return choice;
}

// The default instrument of sourceTrack. Each track receives its own copy, so a test can change
// one without touching the others.
const auto serum = instrumentOf ("vst3", "Serum");

// The 16 notes matter: a track with notes previews its own notes, while one with 0 falls back to
// demo notes.
SoundSourceTrack sourceTrack (std::int64_t id, std::string name, std::int32_t notes = 16,
                              tonvik::ExportInstrumentChoice instrument = serum)
{
    SoundSourceTrack track;
    track.id = id;
    track.name = std::move (name);
    track.noteCount = notes;
    track.instrument = std::move (instrument);
    return track;
}

SoundSourceProject sourceProject (std::int64_t id, std::string name, std::vector<SoundSourceTrack> tracks,
                                  std::string format = "ableton")
{
    SoundSourceProject project;
    project.id = id;
    project.name = std::move (name);
    project.format = std::move (format);
    project.tracks = std::move (tracks);
    return project;
}

// An empty version is a case of its own, in which the DAW text must consist of the name alone.
PluginOverviewProject overviewProject (std::int64_t id, const juce::String& name, const juce::String& version = {},
                                       const juce::String& format = "ableton")
{
    PluginOverviewProject project;
    project.projectId = id;
    project.name = name;
    project.version = version;
    project.format = format;
    return project;
}

// Takes the place of the real check and rejects every file, so the case for a foreign processor
// gives the same result on any machine.
bool intelOnly (const juce::File&)
{
    return false;
}

// Keeps the order of the tracks, so a comparison also covers their sequence.
std::vector<std::int64_t> trackIds (const ExportSoundProject& project)
{
    std::vector<std::int64_t> ids;
    for (const auto& track : project.tracks)
        ids.push_back (track.id);
    return ids;
}
} // namespace

TEST (SoundListRows, TracksTellWhatTheirPreviewPlaysAndProjectsCountTheirTracks)
{
    // This track keeps the default 16 notes, so its missing preview can only come from matched
    // being false.
    auto unmatched = sourceTrack (13, "Layer");
    unmatched.matched = false;
    unmatched.matchReason = "Cannot be matched to the file";
    auto sessionOnly = sourceTrack (14, "Scenes");
    sessionOnly.outsideArrangementOnly = true;
    // The braces copy the tracks, so their flags must be set before this line.
    auto project = sourceProject (1, "Night Drive", { sourceTrack (11, "Bass"), sourceTrack (12, "Pad", 0), unmatched, sessionOnly });
    project.tempoApproximate = true;

    const auto rows = exportSoundUiProjects ({ project, sourceProject (2, "Sketch", { sourceTrack (21, "Lead") }, "bitwig"),
                                               sourceProject (3, "Empty", {}, "reaper") });
    ASSERT_EQ (rows.size(), 3u);
    const auto& first = rows[0];
    EXPECT_EQ (first.id, 1);
    EXPECT_EQ (first.name, "Night Drive");
    EXPECT_EQ (first.dawText, "Ableton Live");
    // The count covers all four tracks, including the one that cannot be matched.
    EXPECT_EQ (first.summary, "Ableton Live, 4 tracks with this plugin");
    EXPECT_EQ (first.format, "ableton");
    EXPECT_TRUE (first.hasTracks);
    EXPECT_TRUE (first.tempoApproximate);
    // One track takes the singular form. The tempo flag of the first project must not spread to
    // this one.
    EXPECT_EQ (rows[1].summary, "Bitwig Studio, 1 track with this plugin");
    EXPECT_FALSE (rows[1].tempoApproximate);
    // A project without tracks still gets its row and is only marked as having none.
    EXPECT_FALSE (rows[2].hasTracks);

    struct Expected
    {
        std::int64_t id;
        bool playable;
        ExportPreviewKind kind;
        juce::String reason;
        bool sessionNote;
    };
    // Track 12 has 0 notes and plays demo notes. Track 13 has notes but no match, so it is not
    // playable and passes on its match reason. Track 14 stays playable and gets a note about the
    // session view.
    const Expected expected[] = {
        { 11, true, ExportPreviewKind::trackNotes, {}, false },
        { 12, true, ExportPreviewKind::demoNotes, {}, false },
        { 13, false, ExportPreviewKind::none, "Cannot be matched to the file", false },
        { 14, true, ExportPreviewKind::trackNotes, {}, true },
    };
    // Both the expected table and the source tracks are read with this index, so the sizes must
    // agree first.
    ASSERT_EQ (first.tracks.size(), std::size (expected));
    for (std::size_t i = 0; i < std::size (expected); ++i)
    {
        const auto& track = first.tracks[i];
        const auto& e = expected[i];
        EXPECT_EQ (track.id, e.id);
        EXPECT_EQ (track.name.toStdString(), project.tracks[i].name);
        EXPECT_EQ (track.noteCount, project.tracks[i].noteCount) << e.id;
        EXPECT_EQ (track.playable, e.playable) << e.id;
        EXPECT_EQ (track.previewKind, e.kind) << e.id;
        EXPECT_EQ (track.reason, e.reason) << e.id;
        // The loop checks only whether a note exists; its wording is compared once, after the
        // loop.
        EXPECT_EQ (track.sessionNote.isNotEmpty(), e.sessionNote) << e.id;
        EXPECT_TRUE (track.picture.notes.empty() && track.pictureLabel.isEmpty() && track.formatLabel.isEmpty() && ! track.runsHere)
            << "left for the pictures and the sheet";
    }
    EXPECT_EQ (first.tracks[3].sessionNote,
               "This track is only in the session view. The sound plays its scene clips one after another.");
}

// Merging adds to the given vector: unknown projects and tracks are appended, and known ones are
// recognised by id and keep their place.
TEST (PluginSoundSheetRows, MergingListsEveryProjectAndTrackOnce)
{
    std::vector<SoundSourceProject> merged;
    mergeSoundSources (merged, { sourceProject (1, "A", { sourceTrack (11, "Bass"), sourceTrack (12, "Pad") }),
                                 sourceProject (2, "B", { sourceTrack (21, "Lead") }) });
    // A second plugin id of the same plugin finds one track again and adds one.
    auto again = sourceTrack (12, "Pad again", 3, instrumentOf ("vst3", "Serum", "vst3:0123456789ABCDEF0123456789ABCDEF"));
    // Project 3 comes first in this batch, yet ends up last because project 1 is already listed.
    // Track 12 differs in name, notes and plugin id but counts as the same track, so only 13 is
    // added.
    mergeSoundSources (merged, { sourceProject (3, "C", { sourceTrack (31, "Keys") }),
                                 sourceProject (1, "A", { again, sourceTrack (13, "Arp") }) });

    ASSERT_EQ (merged.size(), 3u);
    EXPECT_EQ (merged[0].id, 1);
    EXPECT_EQ (merged[1].id, 2);
    EXPECT_EQ (merged[2].id, 3);
    ASSERT_EQ (merged[0].tracks.size(), 3u);
    EXPECT_EQ (merged[0].tracks[1].name, "Pad") << "the track stays as first found";
    EXPECT_EQ (merged[0].tracks[2].id, 13);
}

// The overview decides which projects appear and in what order; the sources only supply the
// tracks. Sources 2, 1 with overview 1, 5, 2 give rows 1, 5, 2.
TEST (PluginSoundSheetRows, OneRowPerProjectOfThePluginInItsOrder)
{
    const auto scan = scanOf ({ installed ("vst3", "Serum.vst3") });
    const std::vector<SoundSourceProject> sources = { sourceProject (2, "B", { sourceTrack (21, "Lead") }),
                                                      sourceProject (1, "A", { sourceTrack (11, "Bass"), sourceTrack (12, "Pad") }) };
    const auto rows = pluginSoundSheetRows (sources,
                                            { overviewProject (1, "A", "11.3"), overviewProject (5, "No tracks", {}, "bitwig"),
                                              overviewProject (2, "B") },
                                            &scan);
    ASSERT_EQ (rows.size(), 3u);
    EXPECT_EQ (rows[0].id, 1);
    // The version comes from the overview project, since the sources carry only the format.
    EXPECT_EQ (rows[0].dawText, "Ableton Live 11.3");
    EXPECT_EQ (rows[0].summary, "Ableton Live, 2 tracks with this plugin") << "the summary names the DAW alone";
    EXPECT_EQ (trackIds (rows[0]), (std::vector<std::int64_t> { 11, 12 }));
    EXPECT_TRUE (rows[0].hasTracks);

    // Project 5 has no source at all. Its row is built from the overview alone, with an empty
    // summary and no tracks.
    EXPECT_EQ (rows[1].id, 5);
    EXPECT_EQ (rows[1].name, "No tracks");
    EXPECT_EQ (rows[1].dawText, "Bitwig Studio") << "no trailing blank without a version";
    EXPECT_EQ (rows[1].format, "bitwig");
    EXPECT_TRUE (rows[1].summary.isEmpty());
    EXPECT_FALSE (rows[1].hasTracks);

    EXPECT_EQ (rows[2].id, 2);
    EXPECT_EQ (rows[2].dawText, "Ableton Live");

    // Without overview projects the sources lead to no rows, even though they have tracks.
    EXPECT_TRUE (pluginSoundSheetRows (sources, {}, &scan).empty()) << "only the projects of the plugin's row";
}

// The checks have an order: a plugin that is not installed is reported before a failed match, so
// the user first learns what to install.
TEST (PluginSoundSheetRows, EachTrackSaysWhetherItCanBeHeardHere)
{
    const auto alchemy = instrumentOf ("au", "Alchemy", "au:aumu:Alch:CamA");
    const auto surge = instrumentOf ("clap", "Surge");
    const auto stock = instrumentOf ("stock", "Piano");
    // The installed name has a prefix that the track's instrument lacks, while the plugin id is
    // the same on both sides.
    auto synth = installed ("au", "Camel Audio: Alchemy", {}, "au:aumu:Alch:CamA");
    synth.kind = tonvik::PluginKind::instrument;
    // The scan knows one VST3 and one Audio Unit, so the CLAP track counts as not installed.
    const auto scan = scanOf ({ installed ("vst3", "Serum.vst3"), synth });

    auto unmatched = sourceTrack (3, "Layer");
    unmatched.matched = false;
    unmatched.matchReason = "Cannot be matched to the file";
    const std::vector<SoundSourceProject> sources = { sourceProject (
        1, "A",
        { sourceTrack (1, "Bass"), sourceTrack (2, "Pad", 0, alchemy), unmatched, sourceTrack (4, "Lead", 8, surge),
          sourceTrack (5, "Keys", 8, stock) }) };
    const std::vector<PluginOverviewProject> projects = { overviewProject (1, "A") };

    const auto install = juce::String ("Install this plugin to hear it.");
    const auto intel = juce::String ("This plugin runs only on Intel Macs, so Tonvik cannot play it.");
    struct Case
    {
        const char* what;
        const tonvik::InstalledPluginScan* scan;
        tonvik::PluginRunsHere runsHere;
        std::int64_t track;
        juce::String format, reason;
        bool playable, runs;
        ExportPreviewKind kind;
    };
    // The real check, held as a function pointer so that one case can swap it for intelOnly.
    const auto here = &tonvik::pluginRunsOnThisMac;
    // Track 3 shows the order of the reasons: with the scan it reports its failed match, with a
    // null scan it asks for installation. A null scan means that nothing is known to be installed.
    // runsHere stays false for track 3 even though its plugin is the one that plays for track 1.
    const Case cases[] = {
        { "installed VST3", &scan, here, 1, "VST3", {}, true, true, ExportPreviewKind::trackNotes },
        { "installed Audio Unit without notes", &scan, here, 2, "AU", {}, true, true, ExportPreviewKind::demoNotes },
        { "installed but not matched", &scan, here, 3, "VST3", "Cannot be matched to the file", false, false,
          ExportPreviewKind::none },
        { "CLAP not installed", &scan, here, 4, "CLAP", install, false, false, ExportPreviewKind::none },
        { "a stock instrument", &scan, here, 5, {}, install, false, false, ExportPreviewKind::none },
        { "no scan held", nullptr, here, 1, "VST3", install, false, false, ExportPreviewKind::none },
        { "no scan held, not matched either", nullptr, here, 3, "VST3", install, false, false, ExportPreviewKind::none },
        { "installed for another processor", &scan, &intelOnly, 1, "VST3", intel, false, false, ExportPreviewKind::none },
    };
    for (const auto& c : cases)
    {
        const auto rows = pluginSoundSheetRows (sources, projects, c.scan, c.runsHere);
        ASSERT_EQ (rows.size(), 1u);
        // The track is found by id, so a case does not depend on its position. The assertion after
        // it guards the iterator, which must not be dereferenced at the end.
        const auto found = std::find_if (rows[0].tracks.begin(), rows[0].tracks.end(),
                                         [&] (const ExportSoundTrack& t) { return t.id == c.track; });
        ASSERT_NE (found, rows[0].tracks.end()) << c.what;
        EXPECT_EQ (found->formatLabel, c.format) << c.what;
        EXPECT_EQ (found->reason, c.reason) << c.what;
        EXPECT_EQ (found->playable, c.playable) << c.what;
        EXPECT_EQ (found->runsHere, c.runs) << c.what;
        EXPECT_EQ (found->previewKind, c.kind) << c.what;
    }
}

TEST (PluginSoundSheetRows, AVst2InstrumentWithoutTracksSaysItIsNotPlayed)
{
    ExportSoundProject withTrack, without;
    // One default track is enough, as the note does not depend on the track's contents.
    withTrack.tracks.push_back ({});
    struct Case
    {
        const char* what;
        juce::StringArray formats;
        bool instrument;
        std::vector<ExportSoundProject> rows;
        bool note;
    };
    // The note needs an instrument that offers VST2 and no tracks to play. An empty row list
    // counts as having no tracks, just like rows whose projects are empty.
    const Case cases[] = {
        { "a VST2 instrument", { "VST2" }, true, { without, without }, true },
        { "no project listed", { "VST2" }, true, {}, true },
        { "also a VST3 that has a track", { "VST3", "VST2" }, true, { without, withTrack }, false },
        { "a VST2 effect", { "VST2" }, false, { without }, false },
        { "a VST3 instrument without tracks", { "VST3" }, true, { without }, false },
    };
    for (const auto& c : cases)
    {
        PluginOverviewRow plugin;
        plugin.formats = c.formats;
        plugin.isInstrument = c.instrument;
        EXPECT_EQ (pluginSoundSheetNote (plugin, c.rows).isNotEmpty(), c.note) << c.what;
    }
    // The table only tests whether a note appears, so the exact wording is checked here once.
    PluginOverviewRow vst2;
    vst2.formats = { "VST2" };
    vst2.isInstrument = true;
    EXPECT_EQ (pluginSoundSheetNote (vst2, {}), "VST2 instruments are not played. Tonvik plays VST3, CLAP and Audio Unit instruments.");
}
