/*
 * Writes small plans with writeDawProject and judges both halves of the outcome: the result
 * (error, counts, omitted list, notes) and the archive on disk, read back as zip entries and XML.
 * The writer tests start from plan(), which the writer accepts as it is, and change only what they
 * are about. Targets lie in fresh folders, because the writer refuses a path that already exists
 * and because some tests list the folder to find leftovers. A dropped note, marker or plugin is
 * reported in the lists while the export succeeds; a bad plan or target sets the error.
 */
#include "Export/ExportWriterFixtures.h"

#include "Export/DawProject/DawProjectArrangement.h"
#include "Export/DawProject/DawProjectWriter.h"

#include <gtest/gtest.h>

#include <functional>

using namespace writerTest;

namespace
{
// Only names the path and creates no file, so the writer meets an unused target.
juce::File target (const char* hint = "dawproject")
{
    return freshFolder (hint).getChildFile ("Song.dawproject");
}

// Lists folders as well as files, one level deep, so a stray directory would show too. The names
// are sorted, case-sensitively, because the file system promises no order and StringArray compares
// element by element.
juce::StringArray filesIn (const juce::File& folder)
{
    juce::StringArray names;

    for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
        names.add (file.getFileName());

    names.sort (false);
    return names;
}

template <typename Texts>
bool contains (const Texts& list, const std::string& text)
{
    return std::find (list.begin(), list.end(), text) != list.end();
}
} // namespace

TEST (DawProjectWriter, AnEmptyPlanGivesTheHeadAnEmptyStructureAndOneLane)
{
    const auto file = target();
    const auto result = writeDawProject (plan(), file, DawProjectSampleMode::Embed);
    ASSERT_EQ (result.error, "");
    // The comparison is ordered: project.xml has to be stored before metadata.xml, and nothing
    // else may be in the archive.
    EXPECT_EQ (zipEntries (file), juce::StringArray ({ "project.xml", "metadata.xml" }));
    EXPECT_EQ (filesIn (file.getParentDirectory()), juce::StringArray ({ "Song.dawproject" })) << "no temporary file stays";

    const auto text = zipEntryText (file, "project.xml");
    // Checked on the raw text, since the declaration and its CRLF line ends are no longer visible
    // in the parsed element.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Project"));
    const auto project = juce::parseXML (text);
    ASSERT_NE (project, nullptr);
    EXPECT_EQ (project->getStringAttribute ("version"), "1.0");
    const auto* application = project->getChildByName ("Application");
    ASSERT_NE (application, nullptr);
    EXPECT_EQ (application->getStringAttribute ("name"), "Tonvik");
    EXPECT_EQ (application->getStringAttribute ("version"), "1.0");
    // Ids count up from id1: the tempo has the first and the time signature the second.
    EXPECT_EQ (project->getChildByName ("Transport")->getChildByName ("Tempo")->getStringAttribute ("id"), "id1");
    EXPECT_EQ (project->getChildByName ("Transport")->getChildByName ("Tempo")->getStringAttribute ("value"), "120");
    EXPECT_EQ (project->getChildByName ("Transport")->getChildByName ("TimeSignature")->getStringAttribute ("id"), "id2");
    EXPECT_EQ (project->getChildByName ("Structure")->getNumChildElements(), 0);
    const auto* arrangement = project->getChildByName ("Arrangement");
    // An arrangement without tracks still has its outer Lanes, which carries the beat unit. The
    // count is asserted first because getChildElement (0) gives null when there is no child.
    ASSERT_EQ (arrangement->getNumChildElements(), 1);
    EXPECT_EQ (arrangement->getChildElement (0)->getTagName(), "Lanes");
    EXPECT_EQ (arrangement->getChildElement (0)->getStringAttribute ("timeUnit"), "beats");
    EXPECT_EQ (arrangement->getChildElement (0)->getNumChildElements(), 0);

    const auto metadata = juce::parseXML (zipEntryText (file, "metadata.xml"));
    ASSERT_NE (metadata, nullptr);
    EXPECT_TRUE (metadata->hasTagName ("MetaData"));
    EXPECT_EQ (metadata->getNumChildElements(), 0);
    expectSchemaValid (file);
}

// Covers two stages of failure: a plan or path refused at once, and a valid plan whose file cannot
// be put in place. They differ in the error text and in whether the result's lists are filled.
TEST (DawProjectWriter, FailuresLeaveNoFileAndSayWhy)
{
    const std::string invalid = "The export plan or target path is invalid";
    struct Case
    {
        const char* what;
        std::function<void (tonvikExport::Plan&)> change;
        bool emptyTarget;
        bool missingFolder;
        std::string error;
    };
    // Each row spoils one thing. Infinity is above 0 and NaN compares false with every number, so
    // a bare test for tempo <= 0 would let both through; these rows hold the writer to finite
    // tempos.
    const Case cases[] = {
        { "plan not built", [] (auto& p) { p.complete = false; }, false, false, invalid },
        { "tempo 0", [] (auto& p) { p.baseTempo = 0; }, false, false, invalid },
        { "negative tempo", [] (auto& p) { p.baseTempo = -120; }, false, false, invalid },
        { "infinite tempo", [] (auto& p) { p.baseTempo = INFINITY; }, false, false, invalid },
        { "tempo not a number", [] (auto& p) { p.baseTempo = NAN; }, false, false, invalid },
        { "numerator 0", [] (auto& p) { p.numerator = 0; }, false, false, invalid },
        { "denominator 0", [] (auto& p) { p.denominator = 0; }, false, false, invalid },
        { "empty target", [] (auto&) {}, true, false, invalid },
        { "target folder missing", [] (auto&) {}, false, true, "Song.dawproject could not be written" },
    };

    for (const auto& c : cases)
    {
        auto p = plan();
        // One entry in each of the plan's lists, so that the result shows whether the writer got
        // as far as taking them over.
        p.omitted.push_back ({ "Clip", "plan's own", "" });
        p.notices.push_back ("plan's notice");
        c.change (p);
        const auto folder = freshFolder ("failing");
        // The folder "gone" is not created here, so this path is well formed and fails only when
        // the file is to be written. An empty juce::File has no path at all and counts as invalid.
        const auto file = c.emptyTarget ? juce::File() : c.missingFolder ? folder.getChildFile ("gone/Song.dawproject")
                                                                         : folder.getChildFile ("Song.dawproject");
        const auto result = writeDawProject (p, file, DawProjectSampleMode::Embed);
        EXPECT_EQ (result.error, c.error) << c.what;
        // Looks in the parent folder, which exists. In the missing folder case this also shows
        // that the writer did not create "gone", as filesIn lists directories.
        EXPECT_TRUE (filesIn (folder).isEmpty()) << c.what;

        // Only a failed publish still completes the lists.
        EXPECT_EQ (contains (texts (result.omitted), "Clip | plan's own"), c.missingFolder) << c.what;
        // The flag doubles as the expected value: it is true only in the last row, the one case
        // where the plan itself was accepted.
        EXPECT_EQ (contains (result.notes, "plan's notice"), c.missingFolder) << c.what;
    }
}

// The target's earlier contents must survive, and the refusal has its own error text, different
// from that of a file that cannot be written.
TEST (DawProjectWriter, AnExistingTargetIsNeverReplaced)
{
    const auto file = target();
    file.replaceWithText ("someone else's project");
    auto p = plan();
    p.omitted.push_back ({ "Clip", "plan's own", "" });
    p.notices.push_back ("plan's notice");

    const auto result = writeDawProject (p, file, DawProjectSampleMode::Embed);
    EXPECT_EQ (result.error, "The DAWproject file could not be written safely");
    EXPECT_EQ (file.loadFileAsString(), "someone else's project");
    EXPECT_EQ (filesIn (file.getParentDirectory()), juce::StringArray ({ "Song.dawproject" })) << "no temporary file was made";
    // The refusal comes before the lists are filled: unlike with a missing folder, the plan's own
    // entry and notice do not appear in the result.
    EXPECT_EQ (result.otherOmitted, 0);
    EXPECT_TRUE (result.omitted.empty());
    EXPECT_TRUE (result.notes.empty());
}

TEST (DawProjectWriter, CountsAndListsWhatIsLeftOutWithThePlansOwnEntriesLast)
{
    auto p = plan();
    // Devices the plan has already counted as lost. They share a single line in the omitted list
    // but add 3 to pluginsOmitted.
    p.omittedPluginDevices = 3;
    p.omitted.push_back ({ "Clip", "plan's own", "" });
    p.notices.push_back ("plan's notice");
    auto drums = track ("Drums", "t1");
    // Velocity 0 makes the first note invalid. The second keeps the default velocity and is the
    // one note written.
    drums.notes = { note (0, 1, 36, 0), note (1, 1, 38) };
    p.tracks.push_back (drums);
    p.markers.push_back ({ -1, "Too early" });
    // No track has the id t9 and the state has no name, so it is listed under the general name
    // "Plugin".
    p.pluginStates.push_back (pluginState ("t9", 0, "vst3", ""));
    p.pluginStates.push_back (pluginState ("", 0, "vst3", "", {}, "audioFX"));
    // back() is the state pushed just before, so a reason has to be set before the next push or it
    // lands on the wrong state.
    p.pluginStates.back().reason = "REAPER master effects are not supported";
    // Belongs to no track and gives no reason: such a state is dropped silently, neither listed
    // nor counted below.
    p.pluginStates.push_back (pluginState ("", 0, "vst3", "Quiet"));
    p.pluginStates.push_back (pluginState ("t9", 1, "vst3", "Reverb"));
    // A state's own reason comes before the check of its track, which would otherwise report
    // "Track was not exported" for t9.
    p.pluginStates.back().reason = "Plugin settings exceed the size limit";

    const auto result = writeDawProject (p, target(), DawProjectSampleMode::Embed);
    ASSERT_EQ (result.error, "");
    EXPECT_EQ (texts (result.omitted), (std::vector<std::string> {
                                           "Plugins | Source project changed or is unavailable; plugins were omitted",
                                           "Too early | Marker has an invalid position",
                                           "Drums | Note has an invalid position, pitch, length or velocity",
                                           "Plugin | Track was not exported",
                                           "REAPER master effect | REAPER master effects are not supported",
                                           "Reverb | Plugin settings exceed the size limit",
                                           "Clip | plan's own",
                                       }));
    // The plan's 3 devices plus the three states listed one by one: both of t9 and the master
    // effect. The summary line "Plugins" adds nothing of its own.
    EXPECT_EQ (result.pluginsOmitted, 3 + 3);
    EXPECT_EQ (result.otherOmitted, 3) << "the marker, the note and the plan's entry";
    EXPECT_EQ (result.notesWritten, 1);
    EXPECT_EQ (result.notes, std::vector<std::string> { "plan's notice" });
}

// Each row makes one small change and names the one omission, the one note or the XML value it
// must lead to. Dropping a single note or section never fails the export, so the error stays empty
// in every row.
TEST (DawProjectWriter, TextsOfNotesSamplesTemposAndPlugins)
{
    const auto samples = freshFolder ("texts-samples");
    const auto wav = wavFile (samples.getChildFile ("loop.wav"), 2.0);
    struct Case
    {
        const char* what;
        std::function<void (tonvikExport::Plan&)> change;
        DawProjectSampleMode mode;
        std::string omitted;
        std::string note;
        std::function<void (juce::XmlElement&)> check;
    };
    // Builds the change for a row: an audio track with one section over beats 0 to 4. The inner
    // lambda copies sampleEnd, path and wav, because it runs long after this call has returned.
    // The path is set last, replacing that of the real file, so a row can pass a relative one.
    const auto onAudioTrack = [wav] (double sampleEnd, std::string path)
    {
        return [=] (tonvikExport::Plan& p)
        {
            auto audio = track ("Loops", "a1", "audio");
            audio.audioSections.push_back (section (wav, 0, 4, 0, sampleEnd));
            audio.audioSections.back().samplePath = path;
            p.tracks.push_back (audio);
        };
    };
    // front() needs at least one match, so these two helpers suit only rows whose note or tempo
    // point is really written.
    const auto firstNote = [] (juce::XmlElement& project) { return allNamed (project, "Note").front(); };
    const auto firstPoint = [] (juce::XmlElement& project) { return allNamed (project, "RealPoint").front(); };
    // Velocities are scaled by 127, so 127 becomes "1". The word "ramp" is matched with its case:
    // "Ramp" is not recognised and the point falls back to "hold". A relative sample path is
    // turned down in both sample modes, and a section ending at 2.5 s does not fit the 2 s file.
    const Case cases[] = {
        { "velocity 127",
          [] (auto& p) { p.tracks.push_back (track ("Keys", "k")); p.tracks.back().notes = { note (0, 1, 60, 127) }; },
          DawProjectSampleMode::Embed, "", "",
          [=] (juce::XmlElement& d) { EXPECT_EQ (firstNote (d)->getStringAttribute ("vel"), "1"); } },
        { "velocity 0",
          [] (auto& p) { p.tracks.push_back (track ("Keys", "k")); p.tracks.back().notes = { note (0, 1, 60, 0) }; },
          DawProjectSampleMode::Embed, "Keys | Note has an invalid position, pitch, length or velocity", "", {} },
        { "content end past the file's end", onAudioTrack (2.5, wav.getFullPathName().toStdString()), DawProjectSampleMode::Embed,
          wav.getFullPathName().toStdString() + " | Audio section has invalid numbers or its sample file is missing", "", {} },
        { "relative path", onAudioTrack (2.0, "Samples/loop.wav"), DawProjectSampleMode::Embed,
          "Samples/loop.wav | Audio section has invalid numbers or its sample file is missing", "", {} },
        { "relative path referenced", onAudioTrack (2.0, "Samples/loop.wav"), DawProjectSampleMode::Reference,
          "Samples/loop.wav | Audio section has invalid numbers or its sample file is missing", "", {} },
        { "tempo point \"ramp\"",
          [] (auto& p) { p.tempoAutomated = true; p.tempoChanges = { tempoPoint ("0", "120", "ramp"), tempoPoint ("8", "140") }; },
          DawProjectSampleMode::Embed, "", "",
          [=] (juce::XmlElement& d) { EXPECT_EQ (firstPoint (d)->getStringAttribute ("interpolation"), "linear"); } },
        { "tempo point \"Ramp\"",
          [] (auto& p) { p.tempoAutomated = true; p.tempoChanges = { tempoPoint ("0", "120", "Ramp"), tempoPoint ("8", "140") }; },
          DawProjectSampleMode::Embed, "", "",
          [=] (juce::XmlElement& d) { EXPECT_EQ (firstPoint (d)->getStringAttribute ("interpolation"), "hold"); } },
        { "plugin without settings",
          [] (auto& p)
          {
              p.tracks.push_back (track ("Keys", "k"));
              p.pluginStates.push_back (pluginState ("k", 0, "vst3", "Piano", {}, "instrument"));
              // With this note the plugin is written although it has no bytes, and the note is
              // passed on with the plugin's name in front.
              p.pluginStates.back().settingsNote = "Plugin has no settings";
          },
          DawProjectSampleMode::Embed, "", "Piano: Plugin has no settings",
          [] (juce::XmlElement& d)
          {
              // ASSERT_EQ returns from this lambda only; the loop that called it goes on.
              ASSERT_EQ (allNamed (d, "Vst3Plugin").size(), 1u);
              EXPECT_TRUE (allNamed (d, "State").empty());
          } },
    };

    for (const auto& c : cases)
    {
        auto p = plan();
        c.change (p);
        // A new target for each row, since the file of the row before would be refused as
        // existing.
        const auto file = target();
        const auto result = writeDawProject (p, file, c.mode);
        ASSERT_EQ (result.error, "") << c.what;
        // No text expected means an empty list, not a list holding one empty string, hence the two
        // branches.
        EXPECT_EQ (texts (result.omitted), c.omitted.empty() ? std::vector<std::string>() : std::vector<std::string> { c.omitted })
            << c.what;
        EXPECT_EQ (result.notes, c.note.empty() ? std::vector<std::string>() : std::vector<std::string> { c.note }) << c.what;

        // Rows with {} hold an empty std::function, which tests false and would throw if called.
        if (c.check)
        {
            const auto project = projectDocument (file);
            ASSERT_NE (project, nullptr) << c.what;
            c.check (*project);
        }

        expectSchemaValid (file);
    }
}

// Separates files that cannot be used at all (unreadable) from sound ones that do not suit the
// format or the section (unfit).
TEST (DawProjectWriter, AudioFilesNeedWholeRatesSamplesAndEnoughLength)
{
    struct Case
    {
        int channels;
        double rate;
        std::int64_t length;
        double contentEnd;
        DawProjectSampleCheck expected;
    };
    // At 44100 Hz, 2.0 s needs exactly 88200 samples and passes, while 2.0001 s needs 88204.41 and
    // does not. The 44100.5 Hz file is long enough, 2 x 44100.5 = 88201, so only its fractional
    // rate rules it out. The highest rate accepted is 2147483647, the largest 32-bit int; one more
    // is unreadable.
    const Case cases[] = {
        { 2, 44100, 88200, 2.0, DawProjectSampleCheck::usable },
        { 2, 44100.5, 88201, 2.0, DawProjectSampleCheck::unfit },
        { 2, 44100, 88200, 2.0001, DawProjectSampleCheck::unfit },
        { 1, 0.5, 10, 1, DawProjectSampleCheck::unfit },
        { 0, 44100, 88200, 1, DawProjectSampleCheck::unreadable },
        { 2, 0, 88200, 1, DawProjectSampleCheck::unreadable },
        { 2, NAN, 88200, 1, DawProjectSampleCheck::unreadable },
        { 2, 2147483648.0, 88200, 0, DawProjectSampleCheck::unreadable },
        { 2, 2147483647.0, 1, 0, DawProjectSampleCheck::usable },
        { 2, 44100, 0, 0, DawProjectSampleCheck::unreadable },
    };

    for (const auto& c : cases)
        EXPECT_EQ (checkDawProjectSample (c.channels, c.rate, c.length, c.contentEnd), c.expected)
            << c.channels << " channels, " << c.rate << " Hz, " << c.length << " samples, to " << c.contentEnd << " s";
}
