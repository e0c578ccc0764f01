// Logic Pro and GarageBand bundles that others saved, read as a scan reads them. The expected
// values are those the bundles' own metadata states (see the folder's SOURCES.md).
#include "Scan/Logic/LogicFile.h"

#include "LogicBundleReads.h"
#include "Scan/Road/ProjectStamp.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace
{
namespace fs = std::filesystem;

// One row of expected values for expectAsLogicStates. The two members with defaults stand last, so
// a row may stop after its key; a row that sets takeLanes has to give midiRegions too.
struct RealBundle
{
    // Bundle directory inside the fixture set. It also names the row in failure messages and
    // singles out the one bundle that may have no clips.
    const char* folder;

    /** Logic's own "NumberOfTracks"; -1 where the metadata names none. */
    int tracks;
    // Compared as a number, since the project keeps its tempo as text: "120" and "120.0" would
    // both match 120.
    double tempo;
    // Numerator and denominator joined by a slash, the form the check builds from the project's
    // two separate fields.
    const char* signature;
    const char* key;

    /** Whether the data names MIDI regions, whose notes must come in. */
    bool midiRegions = true;

    /** Rows of open take folders, which Logic counts among its tracks; their takes are the
        regions of the track above them. */
    int takeLanes = 0;
};

// Rows for the fixture set "logic-bundles". A track count of -1 drops the exact comparison, yet at
// least one track must still come in.
const RealBundle currentLayout[] = {
    { "cyborgcassowary-Blood Magic Victim.band", 12, 130, "4/4", "C major" },
    { "cyborgcassowary-Laura - Bats for Lashes.band", 15, 76, "12/8", "C major" },
    { "cyborgcassowary-trifonic.band", 15, 96, "4/4", "C major" },
    { "cyborgcassowary-Vertigo on 4th Street.band", 10, 90, "4/4", "C major" },
    { "cyborgcassowary-Endless Loop.band", 9, 116, "4/4", "C major" },
    // Its metadata holds file lists only; the project data has ten tracks at 128 BPM.
    { "cyborgcassowary-Anyone's Ghost Cover - Nationals.band", -1, 128, "4/4", "C major" },
    { "kydlo-Project.logicx", 3, 120, "4/4", "C major" },
    { "kydlo-jeff68horns.logicx", 13, 120, "6/8", "A minor" },
    { "elliotmoose-Project.logicx", 7, 120, "4/4", "C major" },
    // One empty track: no region at all.
    { "HCHogan-Project.logicx", 1, 120, "4/4", "C major", false },
    { "st-pauls-school-Test.logicx", 2, 110, "4/4", "C major" },
    // Audio regions only.
    { "mxiao6-Project.band", 13, 120, "4/4", "C major", false },
    { "vovas-music-наш панк-рок.band", 5, 110, "4/4", "C minor", false },
    { "jingguo127-Project.band", 20, 120, "4/4", "C major" },
};

// Rows for the fixture set "logic-bundles-more". In the first row 64 of the 91 counted tracks are
// take rows, so 91 - 64 = 27 tracks are expected in the project.
const RealBundle moreBundles[] = {
    // Audio takes on most tracks.
    { "sven-gravitatsiooni_vonked.band", 91, 99, "4/4", "C major", false, 64 },
    { "logicers-sekaowa.logicx", 37, 120, "4/4", "C major" },
    // Apple Loops only.
    { "matthewmatze-My Song.band", 14, 120, "4/4", "C major", false },
    { "cyborgcassowary-Safety from the Cut-throats.band", 11, 116, "4/4", "C major" },
    { "acarabott-test.logicx", 16, 76, "4/4", "C major" },
};

using tonvik::test::logicbundle::holdsNotes;
using tonvik::test::logicbundle::notesOf;
using tonvik::test::logicbundle::playsAFile;

ProjectScan::FileResult readBundle (const fs::path& bundle)
{
    return tonvik::test::logicbundle::read (bundle);
}

/** Tracks as Logic counts them, every region on its track, MIDI regions with notes (where the
    bundle has any) and none on an audio track, audio regions with their file or listed as
    missing, and the timeline. */
void expectAsLogicStates (const fs::path& folder, const RealBundle& expected)
{
    // All rows run through the same lines, so without the trace a failure would not say which
    // bundle it belongs to.
    SCOPED_TRACE (expected.folder);
    const auto read = readBundle (folder / expected.folder);
    // A failed ASSERT returns from this function alone: the caller's loop goes on with the next
    // bundle. That needs the function to return void.
    ASSERT_EQ (read.error, "");
    const auto& project = read.project;
    if (expected.tracks >= 0)
        EXPECT_EQ (static_cast<int> (project.tracks.size()), expected.tracks - expected.takeLanes);
    else
        EXPECT_FALSE (project.tracks.empty());

    // audioTracks is a subset of trackIds. Both must be filled before the clips are walked,
    // because a clip names its track by id and not by position.
    std::set<std::string> trackIds, audioTracks;
    for (const auto& track : project.tracks)
    {
        trackIds.insert (track.dawId);
        if (track.contentType == "audio")
            audioTracks.insert (track.dawId);
        EXPECT_TRUE (track.name && ! track.name->empty());
    }
    // The union of the clip indexes of all missing samples. They are positions in project.clips,
    // which is why the loop below counts with i instead of ranging over the clips.
    std::set<std::uint64_t> missing;
    for (const auto& sample : project.missingSamples)
        missing.insert (sample.clipIndexes.begin(), sample.clipIndexes.end());
    std::size_t onTracks = 0, notes = 0;
    for (std::size_t i = 0; i < project.clips.size(); ++i)
    {
        const auto& clip = project.clips[i];
        // A set's count is 0 or 1, so the sum is the number of clips whose track id exists; one
        // stray clip leaves it short of project.clips.size().
        onTracks += trackIds.count (clip.trackDawId);
        notes += notesOf (clip);
        // Clips on an audio track must hold no note content and must name a file or be listed as
        // missing. Every other clip must hold note content, though it may be an empty list, since
        // holdsNotes looks at the kind and not at the number of notes.
        if (audioTracks.count (clip.trackDawId) != 0)
        {
            EXPECT_FALSE (holdsNotes (clip)) << "MIDI region on an audio track: " << clip.name.value_or ("");
            EXPECT_TRUE (playsAFile (clip) || missing.count (i) != 0) << "audio region without its file: " << clip.name.value_or ("");
        }
        else
        {
            EXPECT_TRUE (holdsNotes (clip)) << clip.name.value_or ("");
        }
    }
    EXPECT_EQ (onTracks, project.clips.size()) << "every region on its track";
    // With no clips at all the comparison above holds as 0 == 0, so a project that lost its
    // regions would pass it. Hence at least one clip is required, except in the bundle whose
    // single track is empty.
    if (std::string (expected.folder) != "HCHogan-Project.logicx")
    {
        EXPECT_GT (onTracks, 0u);
    }
    // Summed over the whole bundle, as a single MIDI region may well be empty. Here it is the
    // number of notes that counts, not the presence of note content.
    if (expected.midiRegions)
    {
        EXPECT_GT (notes, 0u);
    }
    // The findings are searched as plain text for their keys; npos means that the reader reported
    // no such finding.
    EXPECT_EQ (project.importFindings.find ("clip_ohne_spur"), std::string::npos);
    EXPECT_EQ (project.importFindings.find ("spurart_unbekannt"), std::string::npos);
    // Every note has its time, length, channel and pitch, and every loop ends by the next region.
    EXPECT_EQ (project.importFindings.find ("note_ohne_pflichtangabe"), std::string::npos);
    EXPECT_EQ (project.importFindings.find ("logic_schleife_nicht_uebernommen"), std::string::npos);

    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE (project.tempo.has_value());
    EXPECT_DOUBLE_EQ (std::stod (*project.tempo), expected.tempo);
    // A missing half becomes an empty string, so a project with a numerator of 4 and no
    // denominator gives "4/" and fails the comparison instead of reading an empty optional.
    EXPECT_EQ (project.timeSigNum.value_or ("") + "/" + project.timeSigDen.value_or (""), expected.signature);
    // The value counts only where known is set; otherwise the field carries a reason, as the test
    // without MetaData.plist shows further down.
    ASSERT_TRUE (project.declaredKey.known);
    EXPECT_EQ (project.declaredKey.value, expected.key);
}

TEST (LogicRealBundles, ComeInWithTracksRegionsOnThemNotesAndTimeline)
{
    TONVIK_REQUIRE_FIXTURES (folder, "logic-bundles");
    for (const auto& expected : currentLayout)
        expectAsLogicStates (folder, expected);
}

TEST (LogicRealBundles, TakesMultiInstrumentsAndLargerOlderSongsComeInAsLogicStatesThem)
{
    TONVIK_REQUIRE_FIXTURES (folder, "logic-bundles-more");
    for (const auto& expected : moreBundles)
        expectAsLogicStates (folder, expected);
}

TEST (LogicRealBundles, ChannelStripPluginsAreTheTracksDevices)
{
    TONVIK_REQUIRE_FIXTURES (folder, "logic-bundles");
    const auto read = readBundle (folder / "kydlo-Project.logicx");
    ASSERT_EQ (read.error, "");
    const auto& devices = read.project.devices;
    // True if at least one device has this name and role, is built in and belongs to some track.
    // It does not say which track, so it proves presence and not placement.
    const auto on = [&] (const std::string& name, const std::string& role) {
        return std::any_of (devices.begin(), devices.end(), [&] (const tonvik::ProjectDevice& d) {
            return d.name == name && d.role == role && d.format == "builtin" && d.trackDawId && ! d.trackDawId->empty();
        });
    };
    EXPECT_TRUE (on ("Ultrabeat", "instrument"));
    EXPECT_TRUE (on ("Compressor", "audioFX"));
    EXPECT_TRUE (on ("Channel EQ", "audioFX"));
    EXPECT_FALSE (std::any_of (devices.begin(), devices.end(), [] (const tonvik::ProjectDevice& d) { return d.name.empty(); }))
        << "patch and smart control slots are no plug-ins";

    // An Audio Unit effect keeps its codes.
    const auto test = readBundle (folder / "st-pauls-school-Test.logicx");
    ASSERT_EQ (test.error, "");
    // Unlike the built-in devices above, this one is identified by the Audio Unit triple of type,
    // subtype and manufacturer, each a four-character code behind the "au:" prefix.
    EXPECT_TRUE (std::any_of (test.project.devices.begin(), test.project.devices.end(), [] (const tonvik::ProjectDevice& d) {
        return d.name == "spectrogram" && d.format == "au" && d.pluginId == "au:aufx:Dc5y:Manu";
    }));
}

TEST (LogicRealBundles, GarageBand10TracksTakeTheStripsOfTheirPatches)
{
    // GarageBand 10.0 names by an object's number another track's strip or an unused one; each
    // track's instrument here is the one its patch plays.
    TONVIK_REQUIRE_FIXTURES (folder, "logic-bundles");
    // The set is a column of its own because the rows come from two fixture folders; a row whose
    // folder is absent is passed over below, and the others still run.
    const struct
    {
        const char* set;
        const char* folder;
        const char* track;
        const char* instrument;
    } cases[] = {
        { "logic-bundles", "cyborgcassowary-Laura - Bats for Lashes.band", "Tonewheel Organ", "Vintage B3" },
        { "logic-bundles", "cyborgcassowary-Laura - Bats for Lashes.band", "Retro Rock Kit", "Drum Kit" },
        { "logic-bundles", "cyborgcassowary-Blood Magic Victim.band", "Rhythm Organ", "Vintage B3" },
        { "logic-bundles", "cyborgcassowary-Endless Loop.band", "Buzzy String Space", "Sculpture" },
        { "logic-bundles", "cyborgcassowary-trifonic.band", "SoCal Kit", "Drum Kit" },
        // A strip in use that no track shows lies between those of its tracks.
        { "logic-bundles-more", "cyborgcassowary-Safety from the Cut-throats.band", "SoCal Kit", "Drum Kit" },
        { "logic-bundles-more", "cyborgcassowary-Safety from the Cut-throats.band", "Meteor Shower", "ES2" },
        { "logic-bundles-more", "cyborgcassowary-Safety from the Cut-throats.band", "Buzzy String Space", "Sculpture" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.folder) + ": " + c.track);
        const auto set = tonvik::test::sharedFixtures (c.set);
        if (set.empty())
            continue;
        const auto read = readBundle (set / c.folder);
        ASSERT_EQ (read.error, "");
        const auto& project = read.project;
        // The first track of that name is taken. A track without a name never matches, since an
        // empty optional is unequal to any text.
        const auto track = std::find_if (project.tracks.begin(), project.tracks.end(), [&] (const tonvik::Track& t) { return t.name == c.track; });
        // Must be fatal: the loop below dereferences the iterator.
        ASSERT_NE (track, project.tracks.end());
        // All instruments on the track are collected, and the whole list is compared. So a wrong
        // instrument fails, and so does a second one beside the right one or none at all.
        std::vector<std::string> instruments;
        for (const auto& device : project.devices)
            if (device.trackDawId == track->dawId && device.role == "instrument")
                instruments.push_back (device.name);
        EXPECT_EQ (instruments, std::vector<std::string> { c.instrument });
    }

    // The levels are the strip's own: Endless Loop's harp sits 4 dB down.
    const auto endless = readBundle (folder / "cyborgcassowary-Endless Loop.band");
    const auto harp = std::find_if (endless.project.tracks.begin(), endless.project.tracks.end(), [] (const tonvik::Track& t) { return t.name == "Harp"; });
    ASSERT_NE (harp, endless.project.tracks.end());
    ASSERT_TRUE (harp->volume.has_value());
    // The volume is a linear factor: 4 dB down is 10^(-4/20), about 0.631. The tolerance of 0.001
    // lets the stored text be rounded.
    EXPECT_NEAR (std::stod (*harp->volume), 0.631, 0.001);
}

TEST (LogicRealBundles, OlderGarageBandSongsComeInWithTracksRegionsNotesAndPlugins)
{
    TONVIK_REQUIRE_FIXTURES (folder, "logic-bundles");
    // Expected values of the older songs. Tracks are listed in order and names may repeat, as
    // "Horn Section" does. An instrument of nullptr leaves out the instrument check. Rows 0 and 1
    // are used again after the loop, so their order matters.
    const struct
    {
        const char* folder;
        const char* tempo;
        std::vector<std::string> tracks;
        const char* contentType;
        std::size_t regions;
        const char* instrument;
    } older[] = {
        // Two real instrument tracks (audio) without regions: the song lasts four seconds.
        { "cyborgcassowary-My Song 2.band", "120", { "Male Basic", "Female Basic" }, "audio", 0, nullptr },
        // Three regions are folders of takes, of which the one that plays comes in.
        { "nikolawannabe-Epic Adventure.band", "240", { "Grand Piano", "Horn Section", "Hip Hop Kit", "Aquatic Sunbeam", "Horn Section", "Hip Hop Kit" },
          "notes", 6, "Piano" },
        // The fifth track has no region.
        { "nikolawannabe-Romance is a Sideline.band", "220", { "Grand Piano On Stage", "Sub Synth Bass", "Pop Kit", "Circuit Dialog", "Shimmering Flute" },
          "notes", 4, "Piano" },
    };
    for (const auto& expected : older)
    {
        SCOPED_TRACE (expected.folder);
        const auto read = readBundle (folder / expected.folder);
        ASSERT_EQ (read.error, "");
        const auto& project = read.project;
        // Compared as text here, so "240.0" would not pass for "240".
        EXPECT_EQ (project.tempo, expected.tempo);
        EXPECT_EQ (project.timeSigNum.value_or ("") + "/" + project.timeSigDen.value_or (""), "4/4");
        ASSERT_TRUE (project.declaredKey.known);
        EXPECT_EQ (project.declaredKey.value, "C major");
        std::vector<std::string> names;
        std::set<std::string> trackIds;
        for (const auto& track : project.tracks)
        {
            names.push_back (track.name.value_or (""));
            trackIds.insert (track.dawId);
            EXPECT_EQ (track.contentType.value_or (""), expected.contentType) << names.back();
        }
        // A vector and not a set, so order and repeated names count: the second song must give six
        // entries although only four names differ.
        EXPECT_EQ (names, expected.tracks);
        ASSERT_EQ (project.clips.size(), expected.regions);
        for (const auto& clip : project.clips)
        {
            EXPECT_EQ (trackIds.count (clip.trackDawId), 1u) << clip.name.value_or ("");
            // notesOf also descends into inner clips, so notes nested inside a region count as
            // well.
            EXPECT_GT (notesOf (clip), 0u) << clip.name.value_or ("");
        }
        EXPECT_EQ (project.importFindings.find ("garageband_alt_spuren_nicht_gelesen"), std::string::npos);
        EXPECT_EQ (project.importFindings.find ("logic_ereignisse_nicht_uebernommen"), std::string::npos);
        // Every strip keeps Logic's own equalizer and compressor.
        const auto& devices = project.devices;
        EXPECT_TRUE (std::any_of (devices.begin(), devices.end(), [] (const tonvik::ProjectDevice& d) {
            return d.name == "Compressor" && d.role == "audioFX" && d.format == "builtin" && d.trackDawId && ! d.trackDawId->empty();
        }));
        if (expected.instrument != nullptr)
        {
            EXPECT_TRUE (std::any_of (devices.begin(), devices.end(), [&] (const tonvik::ProjectDevice& d) {
                // Ties the instrument to the first track: in both songs that name one, the piano
                // must sit on the grand piano track, not merely somewhere in the project.
                return d.name == expected.instrument && d.role == "instrument" && d.trackDawId == project.tracks.front().dawId;
            }));
        }
    }

    // Without its metadata the song still says which track is which.
    const auto copy = tonvik::test::freshFolder ("logicolder") / "Epic Adventure.band";
    // copy_file does not create missing directories, so the bundle folder has to exist first.
    fs::create_directories (copy);
    // Nothing but projectData is copied, so the tempo and the six tracks expected below can come
    // from no other file of the bundle.
    fs::copy_file (folder / older[1].folder / "projectData", copy / "projectData");
    const auto bare = readBundle (copy);
    ASSERT_EQ (bare.error, "");
    EXPECT_EQ (bare.project.tempo, "240");
    EXPECT_EQ (bare.project.tracks.size(), 6u);

    // A song whose tracks do not read comes in with its timeline and says so.
    tonvik::logic::Importer trackless;
    // Wraps the real reader instead of replacing it: the song is read as usual, then its tracks
    // and MIDI regions are emptied while the rest of the document, with its timeline, stays. A
    // read that gave no document is passed on unchanged with its reason.
    trackless.readOlderSong = [] (const std::uint8_t* bytes, std::size_t size) {
        auto read = tonvik::logic::readOlderSong (bytes, size);
        if (read.document)
        {
            read.document->tracks.clear();
            read.document->midiRegions.clear();
        }
        return read;
    };
    const SampleChoiceTable noChoices;
    const auto timelineOnly = ProjectScan::readLogicFile (juce::File ((folder / older[1].folder).string()), nullptr, &noChoices, {}, nullptr, trackless);
    ASSERT_EQ (timelineOnly.error, "");
    EXPECT_EQ (timelineOnly.project.tempo, "240");
    // The counterpart of the check in the loop above: the finding that must be absent when tracks
    // read must be present when they do not.
    EXPECT_NE (timelineOnly.project.importFindings.find ("garageband_alt_spuren_nicht_gelesen"), std::string::npos);

    // Where not even the timeline reads, one plain reason.
    tonvik::logic::Importer failing;
    // Ignores the bytes and always fails, so the bundle's real content plays no part in the
    // result.
    failing.readOlderSong = [] (const std::uint8_t*, std::size_t) { return tonvik::logic::ReadResult { std::nullopt, "older song: no tempo sequence" }; };
    const auto refused = ProjectScan::readLogicFile (juce::File ((folder / older[0].folder).string()), nullptr, &noChoices, {}, nullptr, failing);
    // An exact match: the reader's own wording, "older song: no tempo sequence", must not show
    // through in the message.
    EXPECT_EQ (refused.error, "GarageBand-Datei nicht lesbar: Song im aelteren GarageBand-Format, dessen Aufbau nicht bekannt ist");

    // GarageBand for iOS archives a song of the current layout.
    const auto ios = readBundle (folder / "rsumner31-My Song.band");
    ASSERT_EQ (ios.error, "");
    // Fatal, so that front() below is not called on an empty list.
    ASSERT_EQ (ios.project.tracks.size(), 1u) << "its aux is no track, as Logic counts";
    EXPECT_EQ (ios.project.tracks.front().name, "Inst 1");
    EXPECT_EQ (ios.project.importFindings.find ("spurart_unbekannt"), std::string::npos) << "its output row is no track";
    EXPECT_EQ (ios.project.tempo, "110");
    EXPECT_EQ (ios.project.timeSigNum, "4");
}

/** A copy of a real bundle's project files in a fresh folder, to change one of them. */
fs::path copyOf (const fs::path& bundle, const std::string& name)
{
    // The result holds just the three files listed below, so audio inside the original bundle is
    // not copied along. The source must have all three, since copy_file throws on a missing one.
    const auto copy = tonvik::test::freshFolder ("logicreal") / name;
    for (const char* file : { "Alternatives/000/ProjectData", "Alternatives/000/MetaData.plist", "Resources/ProjectInformation.plist" })
    {
        // The files lie in nested folders. Two of them share Alternatives/000, and creating a
        // directory that already exists is no error.
        fs::create_directories ((copy / file).parent_path());
        fs::copy_file (bundle / file, copy / file);
    }
    return copy;
}

TEST (LogicRealBundles, EmptyProjectInformationCountsAsNone)
{
    TONVIK_REQUIRE_FIXTURES (folder, "logic-bundles");
    const auto copy = copyOf (folder / "kydlo-Project.logicx", "Project.logicx");
    // The file stays in place with a length of zero, which is a different case from a file that is
    // absent.
    tonvik::test::writeBytes (copy / "Resources" / "ProjectInformation.plist", {});
    const auto read = readBundle (copy);
    ASSERT_EQ (read.error, "");
    EXPECT_EQ (read.project.tracks.size(), 3u);
    EXPECT_EQ (read.project.applicationName, "Logic Pro");
}

TEST (LogicRealBundles, MetaDataStandsInForMissingSignatureAndKeyAndJoinsTheStamp)
{
    TONVIK_REQUIRE_FIXTURES (folder, "logic-bundles");
    // The project data holds the signature and key itself.
    const auto own = copyOf (folder / "kydlo-jeff68horns.logicx", "Own.logicx");
    // Proves first that the project data alone yields signature and key. Without this step, the
    // reads below could not show that MetaData.plist steps in only once those events are gone.
    fs::remove (own / "Alternatives" / "000" / "MetaData.plist");
    const auto ownRead = readBundle (own);
    ASSERT_EQ (ownRead.error, "");
    EXPECT_EQ (ownRead.project.timeSigNum.value_or ("") + "/" + ownRead.project.timeSigDen.value_or (""), "6/8");
    EXPECT_EQ (ownRead.project.declaredKey.value, "A minor");

    const auto copy = copyOf (folder / "kydlo-jeff68horns.logicx", "Horns.logicx");
    auto data = tonvik::test::readBytes (copy / "Alternatives" / "000" / "ProjectData");

    // The signature sequence loses its signature and key events (their first bytes changed to
    // an event kind that is not read).
    const auto& file = data;
    // Walks the blocks as blocksOf does in the damaged bundles test: 24 bytes of file header, then
    // blocks of a 36-byte header and their contents. The condition keeps the whole header inside
    // the file, so the length bytes at offsets 28 to 35 can be read.
    for (std::size_t at = 24; at + 36 <= file.size();)
    {
        std::uint64_t length = 0;
        // The length is stored low byte first, so it is put together from the highest byte down:
        // 10 02 followed by six zeros gives 0x0210, or 528.
        for (int i = 7; i >= 0; --i)
            length = (length << 8) | file[at + 28 + static_cast<std::size_t> (i)];
        // The tag alone would match every event sequence, and changing those could damage notes.
        // The further header bytes narrow the match to the sequence that holds the signatures.
        const bool signatures = std::equal (file.begin() + static_cast<std::ptrdiff_t> (at), file.begin() + static_cast<std::ptrdiff_t> (at) + 4, "qSvE")
                                && file[at + 6] == 1 && file[at + 10] == 0 && file[at + 11] == 0 && file[at + 12] == 0 && file[at + 13] == 0;
        // Events are taken in steps of 16 bytes, and a remainder shorter than that is left alone.
        // With a length of 48 the first bytes lie at offsets 36, 52 and 68 of the block. Just one
        // byte per event changes, so no length or offset in the file moves.
        if (signatures)
            for (std::size_t e = at + 36; e + 16 <= at + 36 + length; e += 16)
                if (data[e] == 0x30 || data[e] == 0x32)
                    data[e] = 0x3E;
        // file refers to the data being changed, but the edits touch block contents and never a
        // header, so the length read above still leads to the next block.
        at += 36 + length;
    }
    tonvik::test::writeBytes (copy / "Alternatives" / "000" / "ProjectData", data);

    auto read = readBundle (copy);
    ASSERT_EQ (read.error, "");
    // The same values as in the first read, but now they cannot come from the signature sequence,
    // whose events were changed.
    EXPECT_EQ (read.project.timeSigNum, "6") << "from MetaData.plist";
    EXPECT_EQ (read.project.timeSigDen, "8");
    EXPECT_EQ (read.project.declaredKey.value, "A minor");

    // Taken after ProjectData was rewritten, so that the one byte added to MetaData.plist below is
    // the sole difference between the two stamps.
    const auto before = ProjectScan::projectStamp (juce::File (copy.string()));
    const auto meta = copy / "Alternatives" / "000" / "MetaData.plist";
    auto bytes = tonvik::test::readBytes (meta);
    bytes.push_back (0);
    tonvik::test::writeBytes (meta, bytes);
    // One more byte in MetaData.plist makes the stamp's size grow by exactly one, so that file's
    // size is part of the stamp.
    EXPECT_EQ (ProjectScan::projectStamp (juce::File (copy.string())).size, before.size + 1);

    // Without either, the reasons stand.
    fs::remove (meta);
    // Now both sources are gone: the events in the project data and the metadata file. The bundle
    // must still read without an error and give its reasons instead of values.
    read = readBundle (copy);
    ASSERT_EQ (read.error, "");
    EXPECT_FALSE (read.project.declaredKey.known);
    EXPECT_EQ (read.project.declaredKey.reason, "Tonart nicht in den Projektdaten");
    EXPECT_NE (read.project.importFindings.find ("taktart_nicht_lesbar"), std::string::npos);
}
TEST (LogicRealBundles, StripNamesOfGarageBand10_4_12BesideTheSlotsRead)
{
    // GarageBand 10.4.12 keeps a strip's name in 192 bytes among its slot records; a short name
    // leaves zeros where a plug-in slot keeps its plug-in's codes.
    TONVIK_REQUIRE_FIXTURES (folder, "logic-bundles");
    const auto copy = copyOf (folder / "mxiao6-Project.band", "Project.band");
    const auto dataFile = copy / "Alternatives" / "000" / "ProjectData";
    // The baseline is read from the copy and not from the fixture, so both reads see the same set
    // of files and differ in the added block alone.
    const auto original = readBundle (copy);
    ASSERT_EQ (original.error, "");
    auto data = tonvik::test::readBytes (dataFile);
    // 36 bytes, the size of a block header in the walk above. The length it carries at offset 28
    // has to agree with the size of name, so a change to one needs a change to the other.
    const std::vector<unsigned char> head { 0x55, 0x43, 0x75, 0x41, 0x03, 0x00, 0x0e, 0x00, 0x00, 0x00, 0x24, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00,
                       0x0d, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 };
    std::vector<unsigned char> name { 0xc4, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x35, 0x12, 0x00, 0x00, 0x00, 0x00 };
    for (const char c : std::string_view ("0.4s Snare Chamber"))
        name.push_back (static_cast<unsigned char> (c));
    // The 16 leading bytes and the 18 characters make 34, so 142 zeros follow up to 176. These are
    // the zeros the test is about; the 16 bytes appended next bring the record to 192.
    name.resize (176);
    for (const unsigned char b : { 0x0f, 0xf5, 0xf0, 0xde, 0xc6, 0x4f, 0x11, 0xf0, 0xbd, 0x38, 0x61, 0x8f, 0x25, 0x1d, 0x46, 0x8c })
        name.push_back (b);
    // Appended behind the last block, so no existing block moves.
    data.insert (data.end(), head.begin(), head.end());
    data.insert (data.end(), name.begin(), name.end());
    // The size in the file header, four bytes from offset 16, low byte first. It must grow with
    // the data by 36 + 192 = 228 bytes, or the header would not account for the new block.
    std::uint32_t size = 0;
    for (std::size_t i = 4; i-- > 0;)
        size = (size << 8) | data[16 + i];
    size += static_cast<std::uint32_t> (head.size() + name.size());
    // Written back in the same order, low byte first: 0x00012345 becomes 45 23 01 00.
    for (std::size_t i = 0; i < 4; ++i)
        data[16 + i] = static_cast<unsigned char> (size >> (8 * i));
    tonvik::test::writeBytes (dataFile, data);

    const auto read = readBundle (copy);
    ASSERT_EQ (read.error, "");
    // The added block must neither add a track or clip nor change one, so the full lists are
    // compared and not just their sizes.
    EXPECT_EQ (read.project.tracks, original.project.tracks);
    EXPECT_EQ (read.project.clips, original.project.clips);
}
} // namespace
