// Logic packages the export writes, read back through tonvik-inspect as a scan reads them.
#include "LogicWriterFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace writerTest;
using namespace logicTest;
namespace ex = tonvikExport;

namespace
{
// Start counts beats from the beginning of the arrangement, because readBack adds the clip's start
// to the note's own time. Velocity is back on the plan's 0 to 127 scale, so both compare directly.
struct ReadNote
{
    double start = 0;
    double length = 0;
    int pitch = 0;
    int velocity = 0;
};

struct ReadTrack
{
    std::string name;
    std::string contentType;
    std::vector<ReadNote> notes;
    std::vector<juce::String> audioFiles;
};

// Tracks stand in the order the tree lists them. Markers hold time and name, tempo time and BPM,
// signatures time, numerator and denominator.
struct ReadBack
{
    juce::var summary;
    std::vector<ReadTrack> tracks;
    std::vector<std::pair<double, std::string>> markers;
    std::vector<std::pair<double, double>> tempo;
    std::vector<std::tuple<double, int, int>> signatures;
};

// An absent attribute reads as 0, so a value dropped from the tree shows up as a wrong number in a
// comparison and not as a parse error.
double number (const juce::XmlElement& e, const char* name)
{
    return e.getDoubleAttribute (name);
}

/** The package as tonvik-inspect reads it: its summary line and the tree it gave the check. */
ReadBack readBack (const juce::File& package)
{
    ReadBack read;
    const auto line = run ({ TONVIK_INSPECT, package.getFullPathName() });
    read.summary = juce::JSON::parse (line.output);
    EXPECT_EQ (line.exitCode, 0) << line.output;

    const auto treeRun = run ({ TONVIK_INSPECT, "--tree", package.getFullPathName() });
    // Parsing begins at the first angle bracket, which drops text printed ahead of the tree.
    // Output with no bracket becomes an empty string, for which parseXML gives null.
    const auto tree = juce::parseXML (treeRun.output.fromFirstOccurrenceOf ("<", true, false));
    if (tree == nullptr)
    {
        ADD_FAILURE() << "no tree: " << treeRun.output;
        return read;
    }

    // Maps a track id to its index in read.tracks. An index stays valid while push_back grows the
    // vector, where a pointer to an element would not.
    std::map<juce::String, std::size_t> trackOf;
    for (auto* track : allNamed (*tree, "Track"))
    {
        trackOf[track->getStringAttribute ("id")] = read.tracks.size();
        read.tracks.push_back ({ track->getStringAttribute ("name").toStdString(), track->getStringAttribute ("contentType").toStdString(), {}, {} });
    }
    for (auto* lane : allNamed (*tree, "Clips"))
    {
        // Lanes name their track by id, so the loop over the tracks has to run first. A lane with
        // an id no track has makes at() throw, which fails the test.
        auto& track = read.tracks.at (trackOf.at (lane->getStringAttribute ("track")));
        for (auto* clip : lane->getChildWithTagNameIterator ("Clip"))
        {
            const auto clipStart = number (*clip, "time");
            // A note's time counts from its clip, so a clip at 16 with a note at 2.5 gives 18.5.
            // The tree holds velocity as a fraction of 127; rounding is needed because 0.787 * 127
            // is 99.949, which a plain cast would turn into 99 and not 100.
            for (auto* note : allNamed (*clip, "Note"))
                track.notes.push_back ({ clipStart + number (*note, "time"), number (*note, "duration"), note->getIntAttribute ("key"),
                                         static_cast<int> (std::lround (number (*note, "vel") * 127)) });
            for (auto* file : allNamed (*clip, "File"))
                track.audioFiles.push_back (file->getStringAttribute ("path"));
        }
    }
    for (auto* marker : allNamed (*tree, "Marker"))
        read.markers.emplace_back (number (*marker, "time"), marker->getStringAttribute ("name").toStdString());
    for (auto* point : allNamed (*tree, "RealPoint"))
        read.tempo.emplace_back (number (*point, "time"), number (*point, "value"));
    for (auto* point : allNamed (*tree, "TimeSignaturePoint"))
        read.signatures.emplace_back (number (*point, "time"), point->getIntAttribute ("numerator"), point->getIntAttribute ("denominator"));
    return read;
}

ex::Track midiTrack (std::string name, std::vector<ex::Note> notes)
{
    auto t = track (name, name);
    t.notes = std::move (notes);
    return t;
}

/** Every note of the plan track comes back: key, start within a tick, length and velocity. */
void expectSameNotes (const ex::Track& written, const ReadTrack& read)
{
    // A failed ASSERT returns from this helper and not from the calling test. It also keeps the
    // loop below within both lists.
    ASSERT_EQ (read.notes.size(), written.notes.size()) << written.name;
    auto sorted = written.notes;
    // Sorted by start alone, and stably: the two Keys notes at 0, pitches 60 and 64, stay in the
    // order written and must come back in that order to match.
    std::stable_sort (sorted.begin(), sorted.end(), [] (const ex::Note& a, const ex::Note& b) { return a.start < b.start; });
    auto back = read.notes;
    std::stable_sort (back.begin(), back.end(), [] (const ReadNote& a, const ReadNote& b) { return a.start < b.start; });
    for (std::size_t i = 0; i < sorted.size(); ++i)
    {
        // One tick is 1/960 beat, about 0.00104. A start of 7.999 is 7679.04 ticks; on the whole
        // tick 7679 it reads back as about 7.99896, well inside the limit.
        EXPECT_NEAR (back[i].start, sorted[i].start, 1.0 / 960) << written.name << " note " << i;
        EXPECT_NEAR (back[i].length, sorted[i].length, 1.0 / 960) << written.name << " note " << i;
        EXPECT_EQ (back[i].pitch, sorted[i].pitch) << written.name << " note " << i;
        EXPECT_EQ (back[i].velocity, sorted[i].velocity) << written.name << " note " << i;
    }
}
} // namespace

TEST (LogicReadBack, AnExportedPackageReadsBackWithItsTracksNotesTimelineAndAudio)
{
    const auto folder = freshFolder ("logic-readback");
    const auto loop = audioFile (folder.getChildFile ("src/loop.wav"), 44100, 1.0);
    const auto hit = audioFile (folder.getChildFile ("src/hit.aif"), 44100, 0.5, 1);

    auto p = plan();
    p.baseTempo = 96;
    p.tempoChanges = { tempoPoint ("8", "140"), signaturePoint ("16", 3, 4) };
    // The literal is split because a hex escape takes in all hex digits that follow it: without
    // the break, \xbc would swallow the c of "cke".
    p.markers = { { 0, "Intro" }, { 8, "Chorus {1}" }, { 16.5, "Br\xc3\xbc" "cke" } };
    p.tracks = {
        midiTrack ("Keys", { note (0, 1, 60, 100), note (0, 1, 64, 90), note (1.25, 0.5, 67, 1), note (7.999, 0.25, 72, 127) }),
        audioTrack ("Loops", "loops", loop, 4),
        midiTrack ("Bass", { note (16, 2, 36, 80), note (18.5, 0.125, 38, 64) }),
        audioTrack ("Hits", "hits", hit, 2),
    };
    const auto package = folder.getChildFile ("Song.logicx");
    const auto written = writeLogicProject (p, "Song", package);
    ASSERT_EQ (written.error, "");
    // GoogleTest evaluates the streamed message just when the assertion fails, so front() is not
    // reached with an empty list.
    ASSERT_TRUE (written.omitted.empty()) << texts (written.omitted).front();

    const auto read = readBack (package);
    EXPECT_EQ (read.summary["format"].toString(), "logic");
    // A key the summary lacks reads as a void var, so this holds when no error was reported.
    EXPECT_EQ (read.summary["error"], juce::var()) << juce::JSON::toString (read.summary);
    EXPECT_EQ (static_cast<int> (read.summary["notes"]), 6);
    EXPECT_EQ (static_cast<int> (read.summary["audioClips"]), 2);
    EXPECT_EQ (static_cast<int> (read.summary["markers"]), 3);

    // The tracks come back in the package's track list order: the template's instrument track,
    // the audio tracks, then the instrument tracks added behind them.
    ASSERT_EQ (read.tracks.size(), 4u);
    // The plan lists Keys, Loops, Bass, Hits, so Bass moves from index 2 to 3 on the way. That is
    // why p.tracks[2] is compared with read.tracks[3] below.
    const std::vector<std::pair<std::string, std::string>> order { { "Keys", "notes" }, { "Loops", "audio" }, { "Hits", "audio" }, { "Bass", "notes" } };
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        EXPECT_EQ (read.tracks[i].name, order[i].first);
        EXPECT_EQ (read.tracks[i].contentType, order[i].second);
    }
    expectSameNotes (p.tracks[0], read.tracks[0]);
    expectSameNotes (p.tracks[2], read.tracks[3]);

    for (const auto& [index, name] : { std::pair { 1, std::string ("loop.wav") }, std::pair { 2, std::string ("hit.aif") } })
    {
        ASSERT_EQ (read.tracks[index].audioFiles.size(), 1u) << name;
        const juce::File file (read.tracks[index].audioFiles[0]);
        EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();
        // The sources lie in src beside the package, so a path that still pointed at them would
        // fail here.
        EXPECT_TRUE (file.isAChildOf (package.getChildFile ("Media/Audio Files"))) << file.getFullPathName();
        EXPECT_EQ (file.getFileName().toStdString(), name);
    }

    // Compared without a tolerance, which works because a double holds 0, 8 and 16.5 exactly.
    EXPECT_EQ (read.markers, (std::vector<std::pair<double, std::string>> { { 0, "Intro" }, { 8, "Chorus {1}" }, { 16.5, "Br\xc3\xbc" "cke" } }));
    EXPECT_EQ (read.tempo, (std::vector<std::pair<double, double>> { { 0, 96 }, { 8, 140 } }));
    // The 4/4 at beat 0 is the plan's starting signature and not one of the changes set above,
    // just as 96 at beat 0 is the base tempo.
    EXPECT_EQ (read.signatures, (std::vector<std::tuple<double, int, int>> { { 0, 4, 4 }, { 16, 3, 4 } }));
    EXPECT_EQ (read.summary["tempo"].toString(), "96");
}

TEST (LogicReadBack, CafAndMp3ClipsReachThePackage)
{
    TONVIK_REQUIRE_FIXTURES (mp3s, "audio-mp3");
    const auto folder = freshFolder ("logic-readback-caf-mp3");
    const auto take = audioFile (folder.getChildFile ("src/take.caf"), 44100, 1.0, 1);
    const auto song = folder.getChildFile ("src/song.mp3");
    ASSERT_TRUE (juce::File ((mp3s / "mutagen-97-unknown-23-update.mp3").string()).copyFileTo (song));

    auto p = plan();
    p.tracks = { audioTrack ("Take", "take", take), audioTrack ("Song", "song", song, 2) };
    const auto package = folder.getChildFile ("Song.logicx");
    const auto written = writeLogicProject (p, "Song", package);
    ASSERT_EQ (written.error, "");
    ASSERT_TRUE (written.omitted.empty()) << texts (written.omitted).front();

    const auto read = readBack (package);
    EXPECT_EQ (static_cast<int> (read.summary["audioClips"]), 2) << juce::JSON::toString (read.summary);
    // Names are pooled over the tracks and sorted before the comparison, so the order of the
    // tracks does not matter here.
    std::vector<std::string> files;
    for (const auto& track : read.tracks)
        for (const auto& path : track.audioFiles)
        {
            const juce::File file (path);
            EXPECT_TRUE (file.existsAsFile()) << path;
            EXPECT_TRUE (file.isAChildOf (package.getChildFile ("Media/Audio Files"))) << path;
            files.push_back (file.getFileName().toStdString());
        }
    // The CAF file at the project rate is copied as it is; the MP3 file becomes a WAV file.
    std::sort (files.begin(), files.end());
    EXPECT_EQ (files, (std::vector<std::string> { "song.wav", "take.caf" }));
    EXPECT_TRUE (package.getChildFile ("Media/Audio Files/take.caf").hasIdenticalContentTo (take));
}

TEST (LogicReadBack, TheAudioUnitsOfAnExportComeBackAsDevicesAndStates)
{
    // Builds a preset as an XML property list with the Audio Unit's type, subtype and manufacturer
    // as integers. The manufacturer is fixed, so the two presets below differ in type and subtype.
    const auto preset = [] (int type, int subtype)
    {
        const auto text = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>type</key><integer>" + std::to_string (type)
                        + "</integer><key>subtype</key><integer>" + std::to_string (subtype)
                        + "</integer><key>manufacturer</key><integer>1097034085</integer></dict></plist>";
        return std::vector<std::uint8_t> (text.begin(), text.end());
    };
    constexpr int instrument = 1635085685, effect = 1635083896; // 'aumu', 'aufx'
    auto p = plan();
    auto keys = track ("Keys", "Keys");
    keys.notes = { note (0, 1, 60) };
    p.tracks = { keys };
    // "Keys" is the track's id and ties both states to that track; 0 and 1 are their places in its
    // chain.
    p.pluginStates = { pluginState ("Keys", 0, "au", "Synth", preset (instrument, 1400467060), "instrument"),
                       pluginState ("Keys", 1, "au", "Echo", preset (effect, 1684368505), "audioFX") };
    const auto package = freshFolder ("logic-readback-plugins").getChildFile ("Song.logicx");
    const auto written = writeLogicProject (p, "Song", package);
    ASSERT_EQ (written.error, "");
    ASSERT_EQ (written.pluginCount, 2) << texts (written.omitted).front();

    const auto devices = juce::JSON::parse (run ({ TONVIK_INSPECT, "--devices", package.getFullPathName() }).output)["devices"];
    ASSERT_EQ (devices.size(), 2);
    EXPECT_EQ (devices[0]["name"].toString(), "Synth");
    EXPECT_EQ (devices[0]["role"].toString(), "instrument");
    // The parts after "au" are the preset's integers read as four characters, highest byte first:
    // 1400467060 is 0x53796E74, which spells Synt.
    EXPECT_EQ (devices[0]["pluginId"].toString(), "au:aumu:Synt:Acie");
    EXPECT_EQ (devices[1]["name"].toString(), "Echo");
    EXPECT_EQ (devices[1]["role"].toString(), "audioFX");

    const auto statesRun = run ({ TONVIK_INSPECT, "--plugin-states", package.getFullPathName() });
    EXPECT_EQ (statesRun.exitCode, 0) << statesRun.output;
    const auto states = juce::JSON::parse (statesRun.output)["states"];
    ASSERT_EQ (states.size(), 2) << statesRun.output;
    for (int i = 0; i < 2; ++i)
    {
        // An absent reason also reads as an empty string, so either form passes.
        EXPECT_EQ (states[i]["reason"].toString(), "") << statesRun.output;
        EXPECT_EQ (states[i]["format"].toString(), "au");
        EXPECT_EQ (states[i]["stateKind"].toString(), "aupreset");
    }
    EXPECT_EQ (states[0]["role"].toString(), "instrument");
}
