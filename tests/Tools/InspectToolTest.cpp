/*
 * Drives the inspection tool through inspect(), which hands back the printed text together with
 * the exit code, and checks both. The tests write small project files into a fresh folder or use
 * stored fixture projects, run one of the modes and read the output back. jsonLines parses the
 * modes that print one JSON object per file, while the tree mode prints XML. Results come in the
 * order of the arguments, so a project is picked by its index. Where the language matters, an
 * OwnSystemLanguage object covers the block in which the tool runs.
 */
#include "Core/ArchiveFixtures.h"
#include "Core/Formats/Ableton/LiveStateFixtures.h"
#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"
#include "Tools/ScanToolFixtures.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <sstream>

namespace
{
using namespace tonvik::test;
namespace fs = std::filesystem;

// Parses the output line by line. A line that is not valid JSON fails the test but is left out of
// the result, so later entries move up; callers therefore assert the size before they index. A
// final newline adds no extra entry, because getline then finds nothing more to read.
std::vector<tonvik::JsonValue> jsonLines (const std::string& output)
{
    std::vector<tonvik::JsonValue> lines;
    std::istringstream in (output);
    for (std::string line; std::getline (in, line);)
    {
        auto read = tonvik::readJson (line.data(), line.size());
        EXPECT_TRUE (read.value) << read.error << ": " << line;
        if (read.value)
            lines.push_back (std::move (*read.value));
    }
    return lines;
}

// The expected values in the first two tests come from this text: tempo 96, time signature 3/4 and
// two tracks. It has no clips, devices or markers and names no key, which gives the zero counts
// and the reason under declaredKey.
const std::string projectText = R"(<Project version="1.0"><Application name="Tool" version="2"/>)"
                                R"(<Transport><Tempo id="tempo" unit="bpm" value="96"/>)"
                                R"(<TimeSignature id="sig" numerator="3" denominator="4"/></Transport>)"
                                R"(<Structure><Track id="t1" name="Keys"/><Track id="t2" name="Bass"/></Structure></Project>)";

TEST (InspectTool, OneJsonLinePerProjectAndTheExitCode)
{
    const auto folder = freshFolder ("inspect");
    const auto good = folder / "Good.dawproject";
    writeBytes (good, buildZip ({ { { "project.xml", bytesOf (projectText) } } }));
    const auto unknown = folder / "notes.txt";
    writeText (unknown, "hello");

    // One readable and one unknown file in a single call: the failure sets the exit code to 1, yet
    // the good project still gets its full line.
    const auto [output, exitCode] = inspect ({ good.string(), unknown.string() });
    EXPECT_EQ (exitCode, 1) << "one file was not read";
    const auto lines = jsonLines (output);
    ASSERT_EQ (lines.size(), 2u) << output;

    // This reference is used again after the German block, so lines has to stay unchanged until
    // the end of the test.
    const auto& read = lines[0];
    EXPECT_EQ (*tonvik::jsonString (read.member ("file")), good.string());
    EXPECT_EQ (*tonvik::jsonString (read.member ("format")), "dawproject");
    // A project that was read still carries the error field, with the value null. The pointer is
    // dereferenced here, so leaving the field out would break the test rather than satisfy it.
    EXPECT_EQ (read.member ("error")->kind, tonvik::JsonValue::Kind::null);
    EXPECT_EQ (tonvik::jsonString (read.member ("checksum"))->size(), 64u);
    // Name and version are joined with a space: "Tool" and "2" give "Tool 2".
    EXPECT_EQ (*tonvik::jsonString (read.member ("application")), "Tool 2");
    EXPECT_EQ (*tonvik::jsonString (read.member ("tempo")), "96");
    EXPECT_EQ (*tonvik::jsonString (read.member ("timeSignature")), "3/4");
    // jsonInteger gives an optional, so a missing count fails the comparison. The jsonString
    // results around it are pointers that are dereferenced directly, so those fields have to be
    // present and hold text.
    EXPECT_EQ (tonvik::jsonInteger (read.member ("tracks")), 2);
    ASSERT_EQ (read.member ("trackNames")->items.size(), 2u);
    EXPECT_EQ (*tonvik::jsonString (&read.member ("trackNames")->items[1]), "Bass");
    // With nothing of a kind in the project the count has to be a real 0; a null or missing field
    // would not compare equal to it.
    for (const auto* field : { "clips", "notes", "audioClips", "samples", "missingSamples", "markers", "scenes", "devices" })
        EXPECT_EQ (tonvik::jsonInteger (read.member (field)), 0) << field;
    EXPECT_EQ (read.member ("findings")->kind, tonvik::JsonValue::Kind::array);

    const auto& failed = lines[1];
    // errorCode keeps the German wording in both languages, whereas error is the translated
    // sentence. Anything that matches on the reason can rely on the first but not on the second.
    EXPECT_EQ (*tonvik::jsonString (failed.member ("errorCode")), "Unbekannte Endung: notes.txt");
    EXPECT_EQ (*tonvik::jsonString (failed.member ("error")), "unknown file ending: notes.txt") << "as the add-projects dialog words it";
    // For a file that was not read the counts are null, which sets "unknown" apart from a project
    // that has 0 tracks.
    EXPECT_EQ (failed.member ("tracks")->kind, tonvik::JsonValue::Kind::null);

    // On a German system the reasons are German; what the reader stored stays beside them.
    {
        const OwnSystemLanguage german ("de_DE.UTF-8");
        const auto inGerman = jsonLines (inspect ({ good.string(), unknown.string() }).first);
        ASSERT_EQ (inGerman.size(), 2u);
        // The umlaut is written as its two UTF-8 bytes. A hex escape runs on for as long as hex
        // digits follow, which works here because r is not one; a letter from a to f in that place
        // would be taken into the escape.
        EXPECT_EQ (*tonvik::jsonString (inGerman[0].member ("declaredKey")->member ("reason")),
                   juce::String::fromUTF8 ("das Format nennt keine Tonart f\xc3\xbcr das Projekt").toStdString());
        EXPECT_EQ (*tonvik::jsonString (inGerman[0].member ("declaredKey")->member ("reasonCode")), "Format liefert keine Projekttonart");
        EXPECT_EQ (*tonvik::jsonString (inGerman[1].member ("error")), "unbekannte Endung: notes.txt");
        EXPECT_EQ (*tonvik::jsonString (inGerman[1].member ("errorCode")), "Unbekannte Endung: notes.txt");
    }
    // This line was parsed before the language was switched, so it holds the English wording for
    // the same project whose German reason was checked above.
    EXPECT_EQ (*tonvik::jsonString (read.member ("declaredKey")->member ("reason")), "the format names no key for the project");

    // The exit codes side by side: 0 when every file was read, 2 when the call itself is wrong, be
    // it without files or with an unknown option. The unknown option wins even though a readable
    // file is given with it.
    EXPECT_EQ (inspect ({ good.string() }).second, 0);
    EXPECT_EQ (inspect ({}).second, 2);
    EXPECT_EQ (inspect ({ "--bogus", good.string() }).second, 2);
}

TEST (InspectTool, TreeModePrintsTheTreeTheCheckWasGiven)
{
    const auto folder = freshFolder ("tree");
    const auto good = folder / "Good.dawproject";
    writeBytes (good, buildZip ({ { { "project.xml", bytesOf (projectText) } } }));

    const auto [output, exitCode] = inspect ({ "--tree", good.string() });
    EXPECT_EQ (exitCode, 0);
    // parseXML returns null for text that is not one well-formed document, so this also shows that
    // nothing else is printed around the tree.
    const auto xml = juce::parseXML (output);
    ASSERT_NE (xml, nullptr) << output;
    EXPECT_TRUE (xml->hasTagName ("Project"));
    ASSERT_NE (xml->getChildByName ("Structure"), nullptr);
    EXPECT_EQ (xml->getChildByName ("Structure")->getNumChildElements(), 2);
}

TEST (InspectTool, DevicesModeGivesEveryFieldOfEachDevice)
{
    const auto folder = freshFolder ("devices");
    const auto project = folder / "Devices.dawproject";
    // The first device sets every attribute and is switched off, the second gives just an ID and a
    // name. Both sit on the same track, so they come out in one devices array in this order.
    const std::string xml = R"(<Project version="1.0"><Application name="Tool" version="2"/><Transport/>)"
                            R"(<Structure><Track id="t1" name="Keys"><Channel><Devices>)"
                            R"(<Vst3Plugin deviceID="0123456789abcdef0123456789abcdef" deviceName="Synth" deviceRole="instrument" deviceVendor="Maker">)"
                            R"(<Enabled value="false"/></Vst3Plugin>)"
                            R"(<ClapPlugin deviceID="com.example.fx" deviceName="Fx"/>)"
                            R"(</Devices></Channel></Track></Structure></Project>)";
    writeBytes (project, buildZip ({ { { "project.xml", bytesOf (xml) } } }));

    const auto [output, exitCode] = inspect ({ "--devices", project.string() });
    EXPECT_EQ (exitCode, 0);
    const auto lines = jsonLines (output);
    ASSERT_EQ (lines.size(), 1u) << output;
    EXPECT_EQ (*tonvik::jsonString (lines[0].member ("file")), project.string());
    const auto& devices = lines[0].member ("devices")->items;
    ASSERT_EQ (devices.size(), 2u) << output;
    std::vector<std::string> fields;
    for (const auto& [name, value] : devices[0].members)
        fields.push_back (name);
    // Comparing whole vectors pins the order of the fields as well as their names: adding,
    // renaming or moving one in the output needs the same change here.
    EXPECT_EQ (fields, (std::vector<std::string> { "track", "channel", "slot", "format", "role", "enabled", "name", "pluginId", "vendor",
                                                   "fileName", "container" }));
    // Dereferences without a check, so it suits fields that must hold text; one that may be null
    // has to be tested through its kind.
    const auto text = [] (const tonvik::JsonValue& device, const char* field) { return *tonvik::jsonString (device.member (field)); };
    EXPECT_EQ (text (devices[0], "format"), "vst3");
    EXPECT_EQ (text (devices[0], "role"), "instrument");
    EXPECT_EQ (tonvik::jsonBool (devices[0].member ("enabled")), false);
    EXPECT_EQ (text (devices[0], "name"), "Synth");
    // The plugin ID is the format, a colon and the device ID. The hex digits of a VST3 ID are
    // turned to upper case, while the CLAP ID further down keeps its spelling.
    EXPECT_EQ (text (devices[0], "pluginId"), "vst3:0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ (text (devices[0], "vendor"), "Maker");
    EXPECT_EQ (text (devices[1], "format"), "clap");
    EXPECT_EQ (text (devices[1], "name"), "Fx");
    EXPECT_EQ (text (devices[1], "pluginId"), "clap:com.example.fx");
}

TEST (InspectTool, PluginStatesModeListsWhatAnExportCarries)
{
    const auto folder = freshFolder ("states");
    const auto project = folder / "Plugins.dawproject";
    // The preset is built up to a known size: 4 bytes of text, filled to 8 with ones, then the 32
    // characters of the ID, which makes 40, then zeros up to 60. That total is what the bytes
    // field must report below.
    auto preset = bytesOf ("VST3");
    preset.resize (8, 1);
    appendBytes (preset, bytesOf ("0123456789ABCDEF0123456789ABCDEF"));
    preset.resize (60, 0);
    const std::string xml = R"(<Project version="1.0"><Structure><Track id="t1"><Channel><Devices>)"
                            R"(<Vst3Plugin deviceID="0123456789abcdef0123456789abcdef" deviceName="Synth" deviceRole="instrument">)"
                            R"(<Enabled value="true"/><State path="plugins/synth.vstpreset"/></Vst3Plugin>)"
                            R"(<ClapPlugin deviceID="com.example.fx" deviceName="Fx"/>)"
                            R"(</Devices></Channel></Track></Structure></Project>)";
    // The name of the second zip entry has to equal the path in the State element, as that is the
    // link from the device to its preset.
    writeBytes (project, buildZip ({ { { "project.xml", bytesOf (xml) }, { "plugins/synth.vstpreset", preset } } }));
    const auto other = folder / "song.ptx";
    writeText (other, "not read here");
    const auto set = folder / "song.als";
    writeBytes (set, packedSet ("<Tracks>" + deviceTrack ("AudioTrack", "1", vst3Device ({})) + "</Tracks>"));

    // Three files with three outcomes: states from the project, none from the session, states from
    // the Live set. The file in the middle turns the exit code to 1 without stopping the one after
    // it.
    const auto [output, exitCode] = inspect ({ "--plugin-states", project.string(), other.string(), set.string() });
    EXPECT_EQ (exitCode, 1) << "Pro Tools sessions have no plugin-state reader";
    const auto lines = jsonLines (output);
    ASSERT_EQ (lines.size(), 3u) << output;

    EXPECT_EQ (*tonvik::jsonString (lines[0].member ("format")), "dawproject");
    const auto& states = lines[0].member ("states")->items;
    ASSERT_EQ (states.size(), 2u);
    const auto text = [] (const tonvik::JsonValue& state, const char* field) { return *tonvik::jsonString (state.member (field)); };
    EXPECT_EQ (text (states[0], "trackKey"), "t1");
    EXPECT_EQ (tonvik::jsonInteger (states[0].member ("trackIndex")), 0);
    EXPECT_EQ (text (states[0], "format"), "vst3");
    EXPECT_EQ (text (states[0], "stateKind"), "vstpreset");
    EXPECT_EQ (text (states[0], "pluginId"), "vst3:0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ (text (states[0], "deviceName"), "Synth");
    EXPECT_EQ (text (states[0], "role"), "instrument");
    EXPECT_EQ (tonvik::jsonBool (states[0].member ("enabled")), true);
    // A state that was found has an empty text as its reason, not null; the helper would
    // dereference a null pointer otherwise.
    EXPECT_EQ (text (states[0], "reason"), "");
    EXPECT_EQ (tonvik::jsonInteger (states[0].member ("bytes")), 60);
    // A device without a State element is still listed, with a note and 0 bytes. Its enabled field
    // is null because the project has no Enabled element for it, which differs from false.
    EXPECT_EQ (text (states[1], "settingsNote"), "Plugin has no settings");
    EXPECT_EQ (states[1].member ("enabled")->kind, tonvik::JsonValue::Kind::null);
    EXPECT_EQ (tonvik::jsonInteger (states[1].member ("bytes")), 0);

    // Without a reader the format is null, but states remains an array, so code that loops over it
    // needs no special case.
    EXPECT_EQ (lines[1].member ("format")->kind, tonvik::JsonValue::Kind::null);
    EXPECT_TRUE (lines[1].member ("states")->items.empty());
    EXPECT_EQ (*tonvik::jsonString (lines[2].member ("format")), "ableton");
    const auto& liveStates = lines[2].member ("states")->items;
    ASSERT_EQ (liveStates.size(), 1u);
    EXPECT_EQ (text (liveStates[0], "trackKey"), "als_track_0");
    // The ID is four numbers of eight hex digits each, here 1, 2, 3 and 4, put together without
    // separators.
    EXPECT_EQ (text (liveStates[0], "pluginId"), "vst3:00000001000000020000000300000004");
    EXPECT_GT (tonvik::jsonInteger (liveStates[0].member ("bytes")), 0);
    EXPECT_EQ (inspect ({ "--plugin-states", project.string() }).second, 0);
}
} // namespace

namespace
{
using namespace tonvik::test;

// Follows the names one level at a time and stops with null at the first that is missing, so a
// test can ask for a nested field without checking each step. An empty path gives the object
// itself. The result points into the object and must not outlive it.
const tonvik::JsonValue* member (const tonvik::JsonValue& object, std::initializer_list<const char*> path)
{
    const auto* value = &object;
    for (const auto* name : path)
    {
        value = value->member (name);
        if (value == nullptr)
            return nullptr;
    }
    return value;
}

// Unlike the lambdas of the same name in the tests above, this accepts a field without text and
// gives a marker instead, so a mismatch shows up as a failed comparison and not as a crash.
std::string text (const tonvik::JsonValue* value)
{
    const auto* string = tonvik::jsonString (value);
    return string != nullptr ? *string : "<none>";
}

/** Each finding as "code (detail) count". */
std::vector<std::string> findingsOf (const tonvik::JsonValue& line)
{
    // Keeps the order of the output, so comparisons with the result depend on it. A finding
    // without a count shows -1, which stands out from a real number.
    std::vector<std::string> findings;
    for (const auto& finding : line.member ("findings")->items)
        findings.push_back (text (finding.member ("code")) + " (" + text (finding.member ("detail")) + ") "
                            + std::to_string (tonvik::jsonInteger (finding.member ("count")).value_or (-1)));
    return findings;
}

TEST (InspectTool, RealReaperProjectsReadWithTheirFindingsDatesAndDevices)
{
    TONVIK_REQUIRE_FIXTURES (folder, "reaper-rpp");
    const auto vst = (folder / "perlence-vst.RPP").string();
    const auto empty = (folder / "perlence-empty.RPP").string();
    const auto editor = (folder / "rppeditor-test1.rpp").string();

    const auto [output, exitCode] = inspect ({ vst, empty, editor });
    EXPECT_EQ (exitCode, 0) << output;
    const auto lines = jsonLines (output);
    ASSERT_EQ (lines.size(), 3u);

    const auto& song = lines[0];
    EXPECT_EQ (text (song.member ("application")), "REAPER 5.50c");
    EXPECT_EQ (text (song.member ("tempo")), "120");
    EXPECT_EQ (text (song.member ("timeSignature")), "4/4");
    EXPECT_EQ (tonvik::jsonInteger (song.member ("tracks")), 10);
    EXPECT_EQ (tonvik::jsonInteger (song.member ("clips")), 1) << "an item without source and a CLICK item are only counted";
    EXPECT_EQ (tonvik::jsonInteger (song.member ("notes")), 4);
    EXPECT_EQ (tonvik::jsonInteger (song.member ("markers")), 1);
    EXPECT_EQ (tonvik::jsonInteger (song.member ("devices")), 3);
    EXPECT_EQ (findingsOf (song), (std::vector<std::string> { "reaper_region_nicht_uebernommen (1) 1", "reaper_clips_ohne_inhalt (1) 1",
                                                              "reaper_quelle_nicht_gelesen (1 CLICK: 1) 1" }));
    // The seconds lie two objects below the line, under dateInFile and then value; a missing level
    // gives null on the way.
    EXPECT_EQ (tonvik::jsonInteger (member (song, { "dateInFile", "value", "seconds" })), 1505988031);
    const auto& changes = song.member ("tempoChanges")->items;
    ASSERT_EQ (changes.size(), 2u);
    EXPECT_EQ (text (changes[0].member ("form")), "jump");
    EXPECT_EQ (tonvik::jsonInteger (changes[1].member ("numerator")), 4);

    const auto& blank = lines[1];
    EXPECT_EQ (text (blank.member ("application")), "REAPER 4.32");
    EXPECT_EQ (text (blank.member ("tempo")), "120");
    EXPECT_EQ (tonvik::jsonInteger (blank.member ("tracks")), 2);
    EXPECT_EQ (tonvik::jsonInteger (blank.member ("clips")), 0);
    EXPECT_TRUE (blank.member ("findings")->items.empty());

    const auto& small = lines[2];
    EXPECT_EQ (text (small.member ("application")), "REAPER 7.51");
    EXPECT_EQ (text (small.member ("tempo")), "135");
    EXPECT_EQ (tonvik::jsonInteger (small.member ("tracks")), 1);

    // The empty project is left out here, so index 1 now means the editor project, which was index
    // 2 above.
    const auto devices = jsonLines (inspect ({ "--devices", vst, editor }).first);
    ASSERT_EQ (devices.size(), 2u);
    std::vector<std::string> ids;
    for (const auto& device : devices[0].member ("devices")->items)
        ids.push_back (text (device.member ("pluginId")));
    EXPECT_EQ (ids, (std::vector<std::string> { "vst2:1919247213", "vst2:1919251321", "builtin:reaper:loser/3BandEQ" }));
    const auto& master = devices[1].member ("devices")->items;
    ASSERT_EQ (master.size(), 2u);
    EXPECT_EQ (text (master[0].member ("pluginId")), "vst2:1919247729");
    EXPECT_EQ (text (master[0].member ("channel")), "Master");
    EXPECT_EQ (text (master[1].member ("pluginId")), "vst2:1919247213");
    // The second device in the list has slot 0, so slot is not the position in the devices array.
    EXPECT_EQ (tonvik::jsonInteger (master[1].member ("slot")), 0);

    const auto [tree, treeExit] = inspect ({ "--tree", vst, editor });
    EXPECT_EQ (treeExit, 0);
    // Both trees are in one text, which is why this searches for pieces of it. The folder track is
    // marked by its contentType, and the track inside points to it through the destination of its
    // channel.
    EXPECT_NE (tree.find (R"(<Track id="reaper_track_2" name="|Beep Boop" contentType="tracks">)"), std::string::npos) << tree;
    EXPECT_NE (tree.find (R"(<Track id="reaper_track_3" name="Boop">)"), std::string::npos);
    EXPECT_NE (tree.find (R"(<Channel destination="reaper_track_2">)"), std::string::npos);
    EXPECT_NE (tree.find (R"(<Pan unit="normalized" value="0"/>)"), std::string::npos) << "the editor's track pans hard left";
}
} // namespace

// Why a REAPER project states no save date, in the words of the user's language; the reader's
// own text stays beside it.
TEST (InspectTool, AReaperSaveDateThatIsMissingSaysWhyInTheUsersWords)
{
    const auto folder = freshFolder ("reaper-dates");
    const struct
    {
        // The rows differ in what follows the version on the first line: a zero, nothing, a word,
        // a number far too small and one far ahead of the time at which the file is written. Read
        // as seconds since 1970, 1000 lies well before 2005.
        const char* firstLine;
        const char* english;
        const char* german;
    } cases[] = {
        { "<REAPER_PROJECT 0.1 \"6.0/linux64\" 0", "the time stamp in the file is empty", "der Zeitstempel in der Datei ist leer" },
        { "<REAPER_PROJECT 0.1 \"6.0/linux64\"", "the first line of the file holds no time stamp",
          "die erste Zeile der Datei enth\xc3\xa4lt keinen Zeitstempel" },
        { "<REAPER_PROJECT 0.1 \"6.0/linux64\" x12", "the time stamp in the file cannot be read",
          "der Zeitstempel in der Datei ist nicht lesbar" },
        { "<REAPER_PROJECT 0.1 \"6.0/linux64\" 1000", "the time stamp in the file is before 2005", "der Zeitstempel in der Datei liegt vor 2005" },
        { "<REAPER_PROJECT 0.1 \"6.0/linux64\" 4102444800", "the time stamp in the file is later than the file's date",
          "der Zeitstempel in der Datei liegt nach dem Datum der Datei" },
    };
    juce::StringArray files;
    for (std::size_t i = 0; i < std::size (cases); ++i)
    {
        // The index in the file name ties each file to its row, and files keeps the same order, so
        // english[i] and german[i] belong to cases[i].
        const auto file = folder / ("date" + std::to_string (i) + ".rpp");
        writeText (file, std::string (cases[i].firstLine) + "\n  TEMPO 120 4 4\n>\n");
        files.add (file.string());
    }

    const auto english = jsonLines (inspect (files).first);
    // Declared outside the block so that the parsed lines outlive the language object, while the
    // tool still runs under it.
    std::vector<tonvik::JsonValue> german;
    {
        const OwnSystemLanguage language ("de_DE.UTF-8");
        german = jsonLines (inspect (files).first);
    }
    ASSERT_EQ (english.size(), std::size (cases));
    ASSERT_EQ (german.size(), std::size (cases));
    for (std::size_t i = 0; i < std::size (cases); ++i)
    {
        EXPECT_EQ (text (member (english[i], { "dateInFile", "reason" })), cases[i].english) << cases[i].firstLine;
        EXPECT_EQ (text (member (german[i], { "dateInFile", "reason" })), cases[i].german) << cases[i].firstLine;
        // The code has to be equal in both runs, since the language may change the reason alone.
        EXPECT_EQ (text (member (german[i], { "dateInFile", "reasonCode" })), text (member (english[i], { "dateInFile", "reasonCode" })));
    }
}
