// A newcomer's first hour, walked through the running program with the mouse and the keys on a
// display of its own: the tour, a folder added through the chooser, Ctrl+F setting the dialog
// aside with what is typed next in the search while the usage question waits, sorting and searching the
// library, a project page with each of its tabs, zooming and scrolling its arrangement, its
// clock with the length of a song of one tempo, Play without a sound card, an export started from the library bar to every target, the Filter
// studio and the Plugins tab searched while the folder is read again and its dialog stays open,
// Music DNA's cards and the Samples tab's Used column with their figures whole, a header's
// tooltip, the Recent section's export, a scene clip selected and let go, a plugin's list of projects copied and closed, and the settings, where
// German is chosen for the next start, which shows no English but the files' names, nor does
// the report of an export there or in Japanese; German shows its numbers in German form, and
// neither language cuts a text of the library's Content column, with a ruler that ends with
// the play time of a set whose tempo changes. The program writes the texts it shows into a
// file the walk names, so the walk reads what the window says as well as seeing that its
// pixels change.

#include "AppTestSupport.h"
#include "ScreenDriver.h"
#include "Support/MessagePump.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <regex>
#include <thread>

namespace tonvik::test
{
namespace
{
/** One value read from the program's library, or empty while it cannot be read. */
juce::String libraryValue (const juce::File& database, const char* sql)
{
    sqlite3* db = nullptr;
    juce::String value;
    if (sqlite3_open_v2 (database.getFullPathName().toRawUTF8(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    {
        sqlite3_busy_timeout (db, 2000);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2 (db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step (statement) == SQLITE_ROW)
            if (const auto* text = sqlite3_column_text (statement, 0))
                value = juce::String::fromUTF8 ((const char*) text);
        sqlite3_finalize (statement);
    }
    sqlite3_close (db);
    return value;
}

/** Writes to the program's library between its runs. A library that does not open fails
    fatally: callers stop on it with ASSERT_NO_FATAL_FAILURE. */
void writeLibrary (const juce::File& database, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ (sqlite3_open (database.getFullPathName().toRawUTF8(), &db), SQLITE_OK);
    EXPECT_EQ (sqlite3_exec (db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close (db);
}

/** How long a wait for what the window should show may last. Each wait ends as soon as the
    window shows it, so the bound costs a passing walk nothing and only has to be met by a
    machine slowed down by other work. */
constexpr int settleMs = 60000;

int changedPixels (const juce::Image& before, const juce::Image& after, juce::Rectangle<int> area)
{
    int changed = 0;
    area = area.getIntersection (before.getBounds()).getIntersection (after.getBounds());
    for (int y = area.getY(); y < area.getBottom(); y += 2)
        for (int x = area.getX(); x < area.getRight(); x += 2)
            if (before.getPixelAt (x, y) != after.getPixelAt (x, y))
                ++changed;
    return changed;
}

struct Walk
{
    // Wide enough for the window's default width, which shows every library column whole.
    PrivateDisplay display { { 1920, 1080 } };
    ScreenDriver screen { display.displayName() };
    // TONVIK_WALK_SHOTS keeps the screenshots where a failure can be looked at afterwards.
    juce::File shots { juce::SystemStats::getEnvironmentVariable ("TONVIK_WALK_SHOTS", {}).isNotEmpty()
                           ? juce::File (juce::SystemStats::getEnvironmentVariable ("TONVIK_WALK_SHOTS", {}))
                           : juce::File (freshFolder ("walk-shots").string()) };
    int shotNumber = 0;

    juce::Image shot (const juce::String& name)
    {
        return display.screenshot (shots.getChildFile (juce::String (++shotNumber).paddedLeft ('0', 2) + "-" + name + ".png"));
    }

    /** Waits for the accent buttons that `pick` chooses among those in the area. */
    std::optional<juce::Rectangle<int>> button (const juce::String& name, juce::Rectangle<int> area,
                                                const std::function<std::optional<juce::Rectangle<int>> (
                                                    const std::vector<juce::Rectangle<int>>&)>& pick,
                                                int timeoutMs = settleMs)
    {
        std::optional<juce::Rectangle<int>> found;
        pumpMessagesUntil ([&]
                 {
                     found = pick (accentButtons (shot (name), area));
                     return found.has_value();
                 },
                 timeoutMs);
        return found;
    }

    /** Opens the folder in the framework's folder chooser of that title: its path box runs
        along the chooser's top, a typed path goes to that folder, and Return opens it. The
        chooser must open in `startsIn` when one is given, and carry its title for the window
        manager. */
    bool chooseFolder (const juce::String& title, const juce::File& folder, const juce::File& startsIn = {})
    {
        const auto chooser = screen.window (title, settleMs);
        if (! chooser)
            return false;
        if (startsIn != juce::File())
        {
            EXPECT_TRUE (waitForText ([&] (const Shown& shown)
                                      { return shown.window == title && shown.text == startsIn.getFullPathName(); }))
                << "\"" << title << "\" does not open in " << startsIn.getFullPathName() << screenTexts();
        }
        EXPECT_TRUE (pumpMessagesUntil ([&] { return screen.windowsWithoutTitle().isEmpty(); }, settleMs))
            << "windows without a title: " << screen.windowsWithoutTitle().joinIntoString (", ");
        pumpMessagesFor (500);
        shot ("chooser");
        screen.click ({ chooser->getCentreX() - 40, chooser->getY() + 61 });
        screen.key ("ctrl+a");
        screen.type (folder.getFullPathName());
        screen.key ("Return");
        pumpMessagesFor (700);
        shot ("chooser-in-folder");
        screen.key ("Return");
        return true;
    }

    /** Puts the text into the search field of the tab shown (Ctrl+F) in place of what it held,
        and searches; an empty text clears the search. */
    void search (const juce::String& text)
    {
        screen.key ("ctrl+f");
        screen.key ("ctrl+a");
        if (text.isEmpty())
            screen.key ("BackSpace");
        else
            screen.type (text);
        screen.key ("Return");
    }

    juce::String where() const { return " (screenshots in " + shots.getFullPathName() + ")"; }

    /** A user's whose home is `home`, on the walk's display and writing the texts it shows for
        the walk to read, in the language of `language` (a LANG value). */
    SpawnedProgram::Environment environment (const juce::File& home, const char* language = "C.UTF-8") const
    {
        return { { "HOME", home.getFullPathName().toStdString() },
                 { "XDG_DATA_HOME", home.getChildFile (".local/share").getFullPathName().toStdString() },
                 { "XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toStdString() },
                 { "DISPLAY", display.displayName().toStdString() },
                 { "TONVIK_VISIBLE_TEXTS", textsFile.getFullPathName().toStdString() },
                 { "LANG", language },
                 { "LC_ALL", "" } };
    }

    /** Where the program writes the texts its windows show, every `dumpIntervalMs` at most. */
    static constexpr int dumpIntervalMs = 400;
    juce::File textsFile { juce::File (freshFolder ("walk-texts").string()).getChildFile ("shown.txt") };

    struct Shown
    {
        juce::String window;
        juce::Point<int> at; // the start of the text's baseline, on the screen
        juce::String text;
    };

    std::vector<Shown> shownTexts() const
    {
        std::vector<Shown> shown;
        for (const auto& line : juce::StringArray::fromLines (textsFile.loadFileAsString()))
        {
            const auto fields = juce::StringArray::fromTokens (line, "\t", {});
            if (fields.size() >= 4)
                shown.push_back ({ fields[0], { fields[1].getIntValue(), fields[2].getIntValue() },
                                   fields.joinIntoString ("\t", 3) });
        }
        return shown;
    }

    /** Waits until a text the match accepts is on screen. */
    std::optional<Shown> waitForText (const std::function<bool (const Shown&)>& match, int timeoutMs = settleMs) const
    {
        std::optional<Shown> found;
        pumpMessagesUntil ([&]
                           {
                               for (const auto& shown : shownTexts())
                                   if (match (shown))
                                       found = shown;
                               return found.has_value();
                           },
                           timeoutMs);
        return found;
    }

    std::optional<Shown> waitForText (const juce::String& text, int timeoutMs = settleMs) const
    {
        return waitForText ([&] (const Shown& shown) { return shown.text == text; }, timeoutMs);
    }

    bool showsNoLonger (const juce::String& text, int timeoutMs = settleMs) const
    {
        return pumpMessagesUntil ([&]
                                  {
                                      for (const auto& shown : shownTexts())
                                          if (shown.text == text)
                                              return false;
                                      return true;
                                  },
                                  timeoutMs);
    }

    /** Clicks the first letters of a text once it shows and stands still (windows slide in, and
        rows move as a choice opens its details); false when it never does. */
    bool clickText (const juce::String& text, int mouseButton = 1, int timeoutMs = settleMs)
    {
        return clickShown ([&] (const Shown& shown) { return shown.text == text; }, mouseButton, timeoutMs);
    }

    bool clickShown (const std::function<bool (const Shown&)>& match, int mouseButton = 1, int timeoutMs = settleMs)
    {
        std::optional<juce::Point<int>> seen;
        std::optional<juce::Point<int>> still;
        pumpMessagesUntil ([&]
                           {
                               const auto shown = waitForText (match, 0);
                               const auto at = shown ? std::optional (shown->at) : std::nullopt;
                               if (at && at == seen)
                                   still = at;
                               seen = at;
                               if (! still)
                                   pumpMessagesFor (dumpIntervalMs);
                               return still.has_value();
                           },
                           timeoutMs);
        if (! still)
            return false;
        screen.click (still->translated (4, -4), 1, mouseButton);
        return true;
    }

    /** Every text on screen, for a failure's message. */
    juce::String screenTexts() const { return "\nshown:\n" + textsFile.loadFileAsString(); }
};

/** The English texts of the interface that German shows otherwise, from the German table:
    whole texts, and those with placeholder words as wildcard patterns. */
std::vector<juce::String> englishTexts (const juce::File& sources)
{
    std::vector<juce::String> english;
    const juce::LocalisedStrings german (sources.getSiblingFile ("Localization").getChildFile ("de.txt").loadFileAsString(), false);
    const auto& mappings = german.getMappings();
    for (int i = 0; i < mappings.size(); ++i)
    {
        const auto key = mappings.getAllKeys()[i];
        if (key == mappings.getAllValues()[i])
            continue;
        auto pattern = key.replace ("*", "?").replace ("[", "?");
        for (const auto* placeholder : { "COUNT", "NAME", "SIZE", "TOTAL", "PATH", "NUMBER", "TIME", "DATE", "VALUE", "FORMAT", "DAW" })
            pattern = pattern.replace (placeholder, "*");
        // A pattern of placeholders alone matches anything.
        if (pattern.removeCharacters ("* ").length() >= 4)
            english.push_back (pattern);
    }
    return english;
}

/** True for a text the interface shows in English: one of its texts, or one with an English word
    that is none of them (texts put together in code). */
bool looksEnglish (const juce::String& text, const std::vector<juce::String>& english)
{
    for (const auto& pattern : english)
        if (text.matchesWildcard (pattern, false))
            return true;
    // "Samples" is German too.
    static const juce::StringArray words { "the", "and", "of", "with", "unknown", "missing", "tracks", "projects", "project",
                                           "click", "no", "not", "from", "none", "major", "minor" };
    for (const auto& word : juce::StringArray::fromTokens (text.toLowerCase(), " ,.:;()/", {}))
        if (words.contains (word))
            return true;
    return false;
}

/** The names the library holds, which stay as the files give them in every language. */
juce::StringArray shownNames (const juce::File& database)
{
    juce::StringArray names;
    for (const auto* sql : { "SELECT group_concat(display_name, char(10)) FROM user_project_data",
                             "SELECT group_concat(title, char(10)) FROM projects",
                             "SELECT group_concat(application_name, char(10)) FROM projects",
                             "SELECT group_concat(name, char(10)) FROM tracks", "SELECT group_concat(name, char(10)) FROM scenes",
                             "SELECT group_concat(name, char(10)) FROM clips", "SELECT group_concat(file_name, char(10)) FROM samples" })
        names.addLines (libraryValue (database, sql));
    for (const auto& path : juce::StringArray::fromLines (libraryValue (database, "SELECT group_concat(path, char(10)) FROM projects")))
        names.add (juce::File (path).getFileNameWithoutExtension());
    for (const auto& path : juce::StringArray::fromLines (libraryValue (database, "SELECT group_concat(path, char(10)) FROM import_folders")))
        names.add (juce::File (path).getFileName());
    names.removeEmptyStrings();
    return names;
}

juce::File sourceRoot() { return juce::File (TONVIK_SOURCE_ROOT); }

std::optional<juce::Rectangle<int>> lowest (const std::vector<juce::Rectangle<int>>& buttons)
{
    if (buttons.empty())
        return std::nullopt;
    return buttons.back();
}

std::optional<juce::Rectangle<int>> rightmostOf (const std::vector<juce::Rectangle<int>>& buttons)
{
    if (buttons.empty())
        return std::nullopt;
    return *std::max_element (buttons.begin(), buttons.end(),
                              [] (const auto& a, const auto& b) { return a.getRight() < b.getRight(); });
}

/** A DAWproject archive of the project text, with a metadata text when one is given. */
bool writeDawProject (const juce::File& file, const char* projectXml, const char* metadataXml = nullptr)
{
    juce::ZipFile::Builder builder;
    builder.addEntry (new juce::MemoryInputStream (projectXml, std::strlen (projectXml), false), 6, "project.xml", {});
    if (metadataXml != nullptr)
        builder.addEntry (new juce::MemoryInputStream (metadataXml, std::strlen (metadataXml), false), 6, "metadata.xml", {});
    juce::FileOutputStream out (file);
    return out.openedOk() && builder.writeToStream (out, nullptr);
}

/** Two songs of one title whose folders say the same, as the folder named like the song is
    passed over: only their file names tell them apart. */
bool writeTwins (const juce::File& folder)
{
    static const char* const projectXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<Project version="1.0">
  <Application name="Walk" version="1.0"/>
  <Transport><Tempo unit="bpm" value="96"/><TimeSignature numerator="4" denominator="4"/></Transport>
  <Structure><Track contentType="notes" id="t1" name="Lead"><Channel id="c1" role="regular"/></Track></Structure>
  <Arrangement id="a1"><Lanes timeUnit="beats"><Lanes track="t1"><Clips><Clip time="0" duration="4"><Notes><Note time="0" duration="1" key="60" vel="0.8" channel="0"/></Notes></Clip></Clips></Lanes></Lanes></Arrangement>
</Project>
)";
    static const char* const metadataXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<MetaData><Title>Twin Song</Title></MetaData>
)";
    return folder.getChildFile ("Twin Song").createDirectory()
           && writeDawProject (folder.getChildFile ("Twin Song/twin-song-take1.dawproject"), projectXml, metadataXml)
           && writeDawProject (folder.getChildFile ("twin-song-take2.dawproject"), projectXml, metadataXml);
}

/** Every core of the machine kept busy while it stands, as a build or a render would. */
class BusyMachine
{
public:
    BusyMachine()
    {
        for (unsigned i = 0; i < std::max (2u, std::thread::hardware_concurrency()); ++i)
            spinners.emplace_back ([this]
                                   {
                                       volatile unsigned long long sum = 0;
                                       while (! stop.load (std::memory_order_relaxed))
                                           sum = sum + 1;
                                   });
    }
    ~BusyMachine()
    {
        stop = true;
        for (auto& spinner : spinners)
            spinner.join();
    }

private:
    std::atomic<bool> stop { false };
    std::vector<std::thread> spinners;
};

/** The shown texts that hold a character drawn without a face that has it (the dump writes it
    as U+FFFD), and those cut short ("書き...") of a text of the language that would not end so. */
juce::StringArray textsNotDrawnWhole (const std::vector<Walk::Shown>& shown, const juce::LocalisedStrings& language)
{
    const auto& values = language.getMappings().getAllValues();
    juce::StringArray faults;
    for (const auto& text : shown)
    {
        if (text.text.containsChar (0xfffd))
            faults.addIfNotAlreadyThere ("no face: " + text.text);
        const auto stem = text.text.endsWith ("...") ? text.text.dropLastCharacters (3) : juce::String();
        if (stem.isEmpty() || values.contains (text.text))
            continue;
        for (const auto& value : values)
            if (value.startsWith (stem) && ! value.endsWith ("..."))
            {
                faults.addIfNotAlreadyThere ("cut: " + text.text + " (of " + value + ")");
                break;
            }
    }
    return faults;
}

/** The shown texts that end in a cut text of the library's Content column ("1 / 1 個のサンプル
    が見つかりま..." said "found" where it meant "not found"). Such a text runs on from the cells
    before it, and its counts vary, so each placeholder word matches any text. */
juce::StringArray contentCellsCut (const std::vector<Walk::Shown>& shown, const juce::LocalisedStrings& language)
{
    juce::StringArray patterns;
    for (const char* key : { "TRACKS tracks, SAMPLES samples", "MISSING of TOTAL samples missing", "Tracks not read" })
    {
        auto pattern = language.translate (key);
        for (const char* placeholder : { "TRACKS", "SAMPLES", "MISSING", "TOTAL" })
            pattern = pattern.replace (placeholder, "*");
        patterns.add (pattern);
    }
    juce::StringArray faults;
    for (const auto& text : shown)
    {
        if (! text.text.endsWith ("..."))
            continue;
        const auto stem = text.text.dropLastCharacters (3);
        for (const auto& pattern : patterns)
            for (int length = 1; length < pattern.length(); ++length)
            {
                const auto start = pattern.substring (0, length);
                // Three letters of the text at least, so that a cut name or number is no match.
                if (start.removeCharacters ("*").length() >= 3 && stem.matchesWildcard ("*" + start, false))
                    faults.addIfNotAlreadyThere (text.text);
            }
    }
    return faults;
}

/** The seconds of a clock text ("3:17", "~5:15", "1:02:03"); none for any other text. */
std::optional<int> clockSeconds (const juce::String& text)
{
    const auto parts = juce::StringArray::fromTokens (text.trimCharactersAtStart ("~"), ":", {});
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    int seconds = 0;
    for (const auto& part : parts)
    {
        if (part.isEmpty() || ! part.containsOnly ("0123456789"))
            return std::nullopt;
        seconds = seconds * 60 + part.getIntValue();
    }
    return seconds;
}

/** The lines of the export report written last below the folder; none when there is none. */
juce::StringArray newestExportReport (const juce::File& folder)
{
    juce::File newest;
    for (const auto& report : folder.findChildFiles (juce::File::findFiles, true, "Export report.txt"))
        if (newest == juce::File() || report.getLastModificationTime() > newest.getLastModificationTime())
            newest = report;
    return juce::StringArray::fromLines (newest.loadFileAsString());
}

/** The lines of a report in another language that are English still: a header line under its
    English label or with its English words, and a time on a 12-hour clock. "Tonvik" and
    "System" are German words too. */
juce::StringArray englishInReport (const juce::StringArray& lines)
{
    static const juce::StringArray labels { "Project: ", "Source format: ", "Source file: ", "Source checksum: ", "Target format: ",
                                            "Target folder: ", "Target file: ", "Date: ", "Options: ", "Result: " };
    static const juce::StringArray words { "on this computer", "samples copied", "instrument choice", "finished", "Written items",
                                           "Left out" };
    static const std::regex twelveHour (R"re(\d:\d\d(am|pm)\b)re");
    juce::StringArray english;
    for (const auto& line : lines)
        if (std::any_of (labels.begin(), labels.end(), [&] (const juce::String& label) { return line.startsWith (label); })
            || std::any_of (words.begin(), words.end(), [&] (const juce::String& word) { return line.contains (word); })
            || std::regex_search (line.toStdString(), twelveHour))
            english.add (line);
    return english;
}

/** A small project whose scenes hold clips and whose track holds a plugin: the shared files have
    scenes with empty slots only and no plugins. */
bool writeSessionProject (const juce::File& file)
{
    static const char* const projectXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<Project version="1.0">
  <Application name="Walk" version="1.0"/>
  <Transport><Tempo unit="bpm" value="120"/><TimeSignature numerator="4" denominator="4"/></Transport>
  <Structure>
    <Track contentType="notes" id="t1" name="Keys"><Channel id="c1" role="regular"><Devices><ClapPlugin deviceID="com.example.walk-synth" deviceName="Walk Synth" deviceRole="instrument" loaded="true" id="d1" name="Walk Synth"/></Devices></Channel></Track>
    <Track contentType="notes" id="t2" name="Bass"><Channel id="c2" role="regular" volume="0.8" pan="0.5"/></Track>
  </Structure>
  <Arrangement id="a1"><Lanes timeUnit="beats"/></Arrangement>
  <Scenes>
    <Scene id="s1" name="Verse"><Lanes>
      <ClipSlot id="cs1" track="t1" hasStop="true"><Clip time="0" duration="4" name="Chords"><Notes><Note time="0" duration="1" key="60" vel="0.8" channel="0"/><Note time="1" duration="1" key="64" vel="0.8" channel="0"/></Notes></Clip></ClipSlot>
      <ClipSlot id="cs2" track="t2" hasStop="true"><Clip time="0" duration="4" name="Line"><Notes><Note time="0" duration="2" key="36" vel="0.8" channel="0"/></Notes></Clip></ClipSlot>
    </Lanes></Scene>
    <Scene id="s2" name="Chorus"><Lanes>
      <ClipSlot id="cs3" track="t1" hasStop="true"><Clip time="0" duration="4" name="Lift"><Notes><Note time="0" duration="4" key="67" vel="0.8" channel="0"/></Notes></Clip></ClipSlot>
    </Lanes></Scene>
  </Scenes>
</Project>
)";
    return writeDawProject (file, projectXml);
}

TEST (FirstHourWalk, ANewUserAddsAFolderWithTheMouseAndReachesEveryMainView)
{
    TONVIK_REQUIRE_FIXTURES (shared, "dawproject");
    const juce::File sharedProjects (shared.string());
    ASSERT_TRUE (sharedProjects.getChildFile ("opendaw-note-regions.dawproject").existsAsFile()) << sharedProjects.getFullPathName();
    if (! ScreenDriver::available())
        GTEST_SKIP() << "needs xdotool (scripts/setup installs it)";

    Walk walk;
    ASSERT_TRUE (walk.display.ok()) << "Xvfb did not start";

    // A first start: nothing in the data folder, nothing answered yet.
    const auto home = juce::File (freshFolder ("newcomer").string());
    // The user's folder: the shared DAWproject files beside one whose scenes hold clips.
    const auto projects = home.getChildFile ("Projects");
    ASSERT_TRUE (projects.createDirectory());
    for (const auto& file : sharedProjects.findChildFiles (juce::File::findFiles, false, "*.dawproject"))
        ASSERT_TRUE (file.copyFileTo (projects.getChildFile (file.getFileName())));
    ASSERT_TRUE (writeSessionProject (projects.getChildFile ("session-clips.dawproject")));
    ASSERT_TRUE (writeTwins (projects));
    // A song of Reason 11, whose content is stored encrypted: only its properties are read.
    const auto reasonSong = juce::File (sharedFixtures ("reason-song").string()).getChildFile ("Vidaliar-Document 1.reason");
    if (! reasonSong.existsAsFile())
        GTEST_SKIP() << "shared fixture reason-song/" << reasonSong.getFileName() << " is not on this machine";
    ASSERT_TRUE (reasonSong.copyFileTo (projects.getChildFile (reasonSong.getFileName())));
    // Beside them, real files of other formats, with the longest names of the shared files.
    const struct
    {
        const char* folder;
        const char* file;
    } otherFormats[] = {
        { "ableton-als", "dawtool-example-120.als" },
        // Its tempo is automated: the play time and the ruler's seconds follow the tempo course.
        { "ableton-als", "dawtool-live8-patch-markers-auto.als" },
        { "tracker-modules", "freedroid-starpaws.mod" },
        { "cakewalk-wrk", "seq66-longhair.wrk" },
        { "cubase-cpr", "fgimian-Example Project (Cubase 14).cpr" },
        { "cubase-cpr", "fgimian-Example Project (Cubase 5 64-bit).cpr" },
    };
    for (const auto& other : otherFormats)
    {
        const auto from = juce::File (sharedFixtures (other.folder).string()).getChildFile (other.file);
        if (! from.existsAsFile())
            GTEST_SKIP() << "shared fixture " << other.folder << "/" << other.file << " is not on this machine";
        ASSERT_TRUE (from.copyFileTo (projects.getChildFile (other.file)));
    }
    const int projectFiles = projects.findChildFiles (juce::File::findFiles, true).size();
    const auto dataHome = home.getChildFile (".local/share");
    const auto data = dataHome.getChildFile ("Tonvik");
    const auto database = data.getChildFile ("tonvik.db");
    const auto environment = walk.environment (home);
    SpawnedProgram program ({ tonvikExecutable().getFullPathName().toStdString() }, environment);
    ASSERT_TRUE (program.started());
    ASSERT_TRUE (waitForLog (data, "Start | window | ms ", settleMs)) << logText (data);
    const auto window = walk.screen.window ("Tonvik", settleMs);
    ASSERT_TRUE (window.has_value());
    // Below the top bar and the library bar, where the tour's and the dialogs' buttons sit.
    const auto belowBars = window->withTrimmedTop (100);
    const auto libraryBar = window->withTrimmedTop (40).withHeight (60);

    // The tour greets a newcomer; its button leads through every step to the end.
    const auto start = walk.button ("tour", belowBars, lowest);
    ASSERT_TRUE (start.has_value()) << "no tour card" << walk.where();
    walk.screen.click (start->getCentre());
    const auto tourSeen = [&] { return libraryValue (database, "SELECT value FROM app_config WHERE key = 'tour_seen'") == "1"; };
    // Each step's card ends in its accent button (Next, then Finish on the last step).
    // A click is followed by the next step's card before the next click, however slow the machine;
    // a card that comes too late for one round is clicked in the next, so the rounds are many.
    for (int round = 0; round < 48 && ! tourSeen(); ++round)
    {
        const auto before = walk.shot ("tour-step");
        if (const auto next = walk.button ("tour-step", belowBars, lowest, 5000))
        {
            walk.screen.click (next->getCentre());
            pumpMessagesUntil ([&] { return tourSeen() || changedPixels (before, walk.shot ("tour-step"), *window) > 500; }, 8000);
        }
    }
    ASSERT_TRUE (pumpMessagesUntil (tourSeen, settleMs)) << "the tour did not end" << walk.where();

    // After the tour an empty library offers to add projects; closing that shows the start view
    // (the library bar and its buttons belong to a library that holds projects).
    ASSERT_TRUE (walk.button ("add-projects", belowBars, rightmostOf).has_value()) << "no Add projects dialog" << walk.where();
    walk.screen.key ("Escape");
    const auto chooseFolder = walk.button ("start-view", belowBars, [&] (const auto& buttons) -> std::optional<juce::Rectangle<int>>
                                           {
                                               for (const auto& b : buttons)
                                                   if (std::abs (b.getCentreX() - window->getCentreX()) < 8)
                                                       return b;
                                               return std::nullopt;
                                           });
    ASSERT_TRUE (chooseFolder.has_value()) << "the empty library shows no start view" << walk.where();
    EXPECT_TRUE (accentButtons (walk.shot ("no-library-bar"), libraryBar).empty())
        << "an empty library shows the library bar" << walk.where();

    // The start view's button leads to the Add projects dialog; its "Choose folders..." opens
    // the folder chooser, where the folder is typed and opened.
    walk.screen.click (chooseFolder->getCentre());
    // Until the dialog has come in, the start view's own button is the rightmost on screen; the
    // dialog's is taken once it stands still in two shots in a row.
    std::optional<juce::Rectangle<int>> seenBefore;
    const auto chooseFolders = walk.button ("dialog", belowBars, [&] (const auto& buttons) -> std::optional<juce::Rectangle<int>>
                                            {
                                                std::vector<juce::Rectangle<int>> others;
                                                for (const auto& b : buttons)
                                                    if (! b.intersects (*chooseFolder))
                                                        others.push_back (b);
                                                const auto found = rightmostOf (others);
                                                const bool still = found.has_value() && found == seenBefore;
                                                seenBefore = found;
                                                return still ? found : std::nullopt;
                                            });
    ASSERT_TRUE (chooseFolders.has_value()) << walk.where();
    walk.screen.click (chooseFolders->getCentre());
    ASSERT_TRUE (walk.chooseFolder ("Choose folder", projects, home)) << "\"Choose folders...\" opened no folder chooser" << walk.where();

    const auto stored = [&] { return libraryValue (database, "SELECT COUNT(*) FROM projects").getIntValue(); };
    ASSERT_TRUE (waitForLog (data, "Scan | found ", 60000)) << logText (data) << walk.where();
    // All but the shared prerelease file, whose archive holds no project.xml.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return stored() == projectFiles - 1; }, settleMs)) << stored() << " projects stored" << walk.where();
    // Once the result shows, Close turns into the dialog's accent button at its foot.
    const auto close = walk.button ("read", belowBars, [&] (const auto& buttons) -> std::optional<juce::Rectangle<int>>
                                    {
                                        const auto foot = rightmostOf (buttons);
                                        if (foot && foot->getCentreY() > window->getY() + window->getHeight() * 4 / 5)
                                            return foot;
                                        return std::nullopt;
                                    });
    ASSERT_TRUE (close.has_value()) << walk.where();

    // Ctrl+F sets the dialog aside for the search, and what is typed next lands in the search:
    // the usage question the dialog held back waits while the search has the keys.
    walk.screen.key ("ctrl+f");
    walk.screen.type ("note-regions");
    walk.screen.key ("Return");
    EXPECT_TRUE (waitForLog (data, "Search | project list | ", settleMs)) << logText (data);
    EXPECT_TRUE (walk.showsNoLonger ("opendaw-audio-regions")) << "the typed search was lost" << walk.screenTexts();
    EXPECT_EQ (libraryValue (database, "SELECT value FROM app_config WHERE key = 'usage_consent'"), "");

    // With the first projects read, the usage question comes once the keys leave the search, in
    // the middle of the window; "No thanks" stands left of its accent button.
    walk.screen.click ({ window->getCentreX(), window->getBottom() - 40 });
    const auto share = walk.button ("usage-question", *window, [&] (const auto& buttons) -> std::optional<juce::Rectangle<int>>
                                    {
                                        for (const auto& b : buttons)
                                            if (b.getCentre().getDistanceFrom (window->getCentre()) < 250)
                                                return b;
                                        return std::nullopt;
                                    });
    ASSERT_TRUE (share.has_value()) << "no usage question" << walk.where();
    walk.screen.click ({ share->getX() - 40, share->getCentreY() });
    EXPECT_TRUE (pumpMessagesUntil ([&] { return libraryValue (database, "SELECT value FROM app_config WHERE key = 'usage_consent'") == "denied"; },
                          settleMs));
    walk.search ({});
    EXPECT_TRUE (walk.waitForText ([] (const auto& shown) { return shown.text.startsWith ("opendaw-audio-regions"); }))
        << "the cleared search kept the rows hidden" << walk.screenTexts();

    // The library shows the table with its bar now, a row for each format; a search keeps one project.
    const auto exportButton = walk.button ("library", libraryBar, rightmostOf);
    ASSERT_TRUE (exportButton.has_value()) << "no library bar after reading" << walk.where();
    // Each shows its name whole at the window's default width, not cut off with an ellipsis.
    for (const auto& other : otherFormats)
    {
        const auto name = juce::File (other.file).getFileNameWithoutExtension();
        EXPECT_TRUE (walk.waitForText (name)) << "no row for " << name << walk.screenTexts();
    }
    // Two songs of one title whose folders say the same are told apart by their file names (the
    // dump writes the two blanks between name and hint as one): the newer leads the versions of
    // the song, and the older shows once the arrow beside it opens them.
    const auto namedRow = [&] (const char* take)
    { return walk.waitForText ([take] (const auto& shown) { return shown.text.startsWith (juce::String ("Twin Song ") + take); }); };
    const auto newer = namedRow ("twin-song-take2.dawproject");
    EXPECT_TRUE (newer.has_value()) << "no row names the newer file" << walk.screenTexts();
    if (newer)
    {
        walk.screen.click (newer->at.translated (-10, -4));
        EXPECT_TRUE (namedRow ("twin-song-take1.dawproject").has_value()) << "no row names the older file" << walk.screenTexts();
    }
    // The DAW column shows the tracker's long application name whole beside its badge.
    EXPECT_TRUE (walk.waitForText ([] (const auto& shown) { return shown.text.endsWith ("Generic MOD-compatible Tracker"); }))
        << "the DAW column cuts the tracker's name" << walk.screenTexts();

    // The table's header sorts by the columns that can be sorted: Name turns the rows around (they
    // start in name order), the Master column's pictures leave them where they are.
    const auto headerAt = [&] (int x) { return juce::Point<int> (window->getX() + x, window->getY() + 104); };
    const auto rowsArea = juce::Rectangle<int> (window->getX() + 440, window->getY() + 122, 500, 120);
    auto rows = walk.shot ("sorted-by-name");
    walk.screen.click (headerAt (425));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return changedPixels (rows, walk.shot ("name-descending"), rowsArea) > 200; }, settleMs))
        << "a click on Name did not sort the rows" << walk.where();
    rows = walk.shot ("name-descending");
    walk.screen.click (headerAt (280));
    pumpMessagesFor (800);
    EXPECT_LT (changedPixels (rows, walk.shot ("master-clicked"), rowsArea), 20) << "the Master column sorted" << walk.where();
    walk.screen.click (headerAt (425));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return changedPixels (rows, walk.shot ("name-ascending"), rowsArea) > 200; }, settleMs))
        << walk.where();

    // A click on the empty part of the table gives the window the keys.
    walk.screen.click ({ window->getCentreX(), window->getBottom() - 40 });
    walk.screen.key ("ctrl+f");
    walk.screen.type ("note-regions");
    walk.screen.key ("Return");
    EXPECT_TRUE (waitForLog (data, "Search | project list | ", settleMs)) << logText (data);
    EXPECT_TRUE (walk.showsNoLonger ("opendaw-audio-regions")) << "the search kept other rows" << walk.screenTexts();
    EXPECT_TRUE (walk.waitForText ([] (const auto& shown) { return shown.text.startsWith ("opendaw-note-regions"); }))
        << "the search hid its project" << walk.screenTexts();

    // A command key reaches its command while the search field has the keys: Ctrl+K opens the
    // window that lists the shortcuts, which Escape closes again.
    walk.screen.key ("ctrl+k");
    EXPECT_TRUE (walk.screen.window ("Keyboard shortcuts", settleMs).has_value()) << "Ctrl+K opened no shortcut list" << walk.where();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return walk.screen.windowsWithoutTitle().isEmpty(); }, settleMs))
        << "windows without a title: " << walk.screen.windowsWithoutTitle().joinIntoString (", ");
    EXPECT_TRUE (walk.waitForText ([] (const auto& shown)
                                   { return shown.window == "Keyboard shortcuts" && shown.text == "Play / stop"; }))
        << "the shortcut list lists no command" << walk.screenTexts();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return walk.screen.focusedWindow() == "Keyboard shortcuts"; }, settleMs))
        << "the shortcut list never got the keys, " << walk.screen.focusedWindow() << " has them";
    walk.screen.key ("Escape");
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! walk.screen.window ("Keyboard shortcuts", 0).has_value(); }, settleMs))
        << "Escape left the shortcut list open" << walk.where();
    pumpMessagesFor (300);

    // The row's menu renames it: its third entry opens the name dialog, which Return confirms.
    walk.screen.click ({ window->getCentreX() + 100, window->getY() + 136 }, 1, 3);
    pumpMessagesFor (700);
    walk.shot ("row-menu");
    for (int down = 0; down < 3; ++down)
        walk.screen.key ("Down");
    walk.screen.key ("Return");
    pumpMessagesFor (700);
    walk.shot ("rename-dialog");
    EXPECT_TRUE (pumpMessagesUntil ([&] { return walk.screen.focusedWindow() == "Rename project"; }, settleMs))
        << "the name dialog never got the keys, " << walk.screen.focusedWindow() << " has them" << walk.where();
    walk.screen.key ("ctrl+a");
    walk.screen.type ("note-regions renamed");
    walk.screen.key ("Return");
    const auto renamed = [&] { return libraryValue (database, "SELECT display_name FROM user_project_data") == "note-regions renamed"; };
    EXPECT_TRUE (pumpMessagesUntil (renamed, settleMs)) << "Rename in the row's menu did not rename" << walk.where();
    EXPECT_TRUE (walk.waitForText ("note-regions renamed")) << "the row does not show its new name" << walk.screenTexts();

    // The one row left opens its page; every tab of the page shows something of its own.
    // The first row lies under the library bar and the table header.
    walk.screen.click ({ window->getCentreX() + 100, window->getY() + 136 }, 2);
    ASSERT_TRUE (waitForLog (data, "Project view | loaded | ", settleMs)) << logText (data) << walk.where();
    pumpMessagesFor (800);
    auto page = walk.shot ("page");
    const auto pageArea = window->withTrimmedTop (140);
    for (int tab = 1; tab < 6; ++tab)
    {
        walk.screen.key ("Tab");
        pumpMessagesFor (700);
        auto next = walk.shot ("tab");
        EXPECT_GT (changedPixels (page, next, pageArea), 200) << "tab " << tab << " looks like the one before" << walk.where();
        page = next;
    }

    // Play with no sound card, back on the Arrangement tab: the page says so where Play was pressed.
    for (int tab = 1; tab < 6; ++tab)
        walk.screen.key ("shift+Tab");
    pumpMessagesFor (700);
    // Ctrl and the wheel zoom the arrangement in, Shift and the wheel scroll it along; the user's
    // own scroll needs no listener, the view holds the playhead back itself.
    const auto timeline = juce::Point<int> (window->getCentreX() + 100, window->getY() + 260);
    walk.screen.scroll (timeline, -4, "ctrl");
    pumpMessagesFor (700);
    const auto beforeScroll = walk.shot ("zoomed-in");
    walk.screen.scroll (timeline, 6, "shift");
    EXPECT_TRUE (pumpMessagesUntil ([&] { return changedPixels (beforeScroll, walk.shot ("scrolled"), pageArea) > 200; }, settleMs))
        << "the wheel did not scroll the arrangement" << walk.where();
    walk.screen.scroll (timeline, 4, "ctrl");
    pumpMessagesFor (500);
    // The song keeps one tempo: its clock shows its length before it plays.
    const auto oneTempoClock = walk.waitForText ([] (const auto& shown) { return shown.text.startsWith ("0:00 / "); });
    EXPECT_TRUE (oneTempoClock.has_value()) << "the clock shows no length" << walk.screenTexts();
    if (oneTempoClock)
    {
        EXPECT_GT (clockSeconds (oneTempoClock->text.fromFirstOccurrenceOf (" / ", false, false)).value_or (0), 0) << oneTempoClock->text;
    }
    const auto beforePlay = walk.shot ("before-play");
    walk.screen.key ("space");
    EXPECT_TRUE (pumpMessagesUntil ([&] { return changedPixels (beforePlay, walk.shot ("after-play"), pageArea) > 200; }, settleMs))
        << "Play without a sound card showed nothing" << walk.where();
    walk.screen.key ("Escape");
    pumpMessagesFor (500);

    // The library bar's Export opens the export window; its Export writes the project out.
    const auto libraryShot = walk.shot ("before-export");
    walk.screen.click (exportButton->getCentre());
    pumpMessagesFor (1500);
    const auto exportShot = walk.shot ("export-window");
    EXPECT_GT (changedPixels (libraryShot, exportShot, *window), 20000) << "the library bar's Export opened nothing" << walk.where();
    // Its storage location comes from the chooser behind "Choose...", which stands right above Export.
    const auto runExport = walk.button ("export-window", belowBars, lowest);
    ASSERT_TRUE (runExport.has_value()) << walk.where();
    const auto target = home.getChildFile ("Exports");
    ASSERT_TRUE (target.createDirectory());
    walk.screen.click ({ runExport->getCentreX(), runExport->getCentreY() - 92 });
    // With no folder chosen yet and no Downloads folder, the chooser opens in the home folder.
    ASSERT_TRUE (walk.chooseFolder ("Choose target folder", target, home)) << "no chooser for the storage location" << walk.where();
    pumpMessagesFor (500);
    walk.screen.click (runExport->getCentre());
    EXPECT_TRUE (pumpMessagesUntil ([&]
                          {
                              juce::Array<juce::File> written;
                              target.findChildFiles (written, juce::File::findFiles, true, "*.mid");
                              return ! written.isEmpty();
                          },
                          settleMs))
        << "the export wrote no MIDI file into " << target.getFullPathName() << walk.where();
    // The finished report closes with its accent "Done".
    const auto done = walk.button ("exported", belowBars, [&] (const auto& buttons) -> std::optional<juce::Rectangle<int>>
                                   {
                                       for (const auto& b : buttons)
                                           if (b.getCentreY() < runExport->getCentreY() - 20 && b.getCentreY() > runExport->getCentreY() - 200
                                               && b.getRight() > window->getCentreX())
                                               return b;
                                       return std::nullopt;
                                   });
    ASSERT_TRUE (done.has_value()) << walk.where();
    walk.screen.click (done->getCentre());
    pumpMessagesFor (500);

    // The export window went with Done; the Filter studio lays its tiles out and the Plugins tab
    // lists what the projects use.
    EXPECT_LT (changedPixels (libraryShot, walk.shot ("export-closed"), *window), changedPixels (libraryShot, exportShot, *window) / 2)
        << "the export window stayed" << walk.where();
    // Each DAW target writes the project in its own format, and what it wrote reads back.
    const struct
    {
        const char* target;
        const char* written;
    } dawTargets[] = {
        { "Ableton Live", "*.als" }, { "REAPER", "*.rpp" }, { "Logic Pro", "*.logicx" }, { "FL Studio", "*.flp" }, { "DAWproject", "*.dawproject" },
    };
    auto lastFolder = target;
    for (const auto& daw : dawTargets)
    {
        SCOPED_TRACE (daw.target);
        walk.screen.click (exportButton->getCentre());
        ASSERT_TRUE (walk.clickText (daw.target)) << "the export window offers no " << daw.target << walk.screenTexts();
        const auto folder = target.getChildFile (juce::String (daw.written).fromLastOccurrenceOf (".", false, false));
        ASSERT_TRUE (folder.createDirectory());
        walk.shot ("export-" + folder.getFileName());
        ASSERT_TRUE (walk.clickText ("Choose...")) << walk.screenTexts();
        // It opens in the folder chosen last.
        ASSERT_TRUE (walk.chooseFolder ("Choose target folder", folder, lastFolder)) << walk.where() << walk.screenTexts();
        lastFolder = folder;
        ASSERT_TRUE (walk.waitForText ([&] (const auto& shown) { return shown.text.endsWith ("/Exports/" + folder.getFileName()); }))
            << "the chosen folder is not shown" << walk.screenTexts();
        const auto run = walk.button ("export-" + folder.getFileName(), belowBars, lowest);
        ASSERT_TRUE (run.has_value()) << walk.where();
        walk.screen.click (run->getCentre());
        juce::File written;
        EXPECT_TRUE (pumpMessagesUntil ([&]
                                        {
                                            juce::Array<juce::File> found;
                                            folder.findChildFiles (found, juce::File::findFilesAndDirectories, true, daw.written);
                                            if (found.isEmpty())
                                                return false;
                                            written = found.getFirst();
                                            return true;
                                        },
                                        settleMs))
            << "the export wrote nothing into " << folder.getFullPathName() << walk.screenTexts();
        ASSERT_TRUE (walk.clickText ("Done", 1, settleMs)) << "the export did not finish" << walk.screenTexts();
        if (written.exists())
        {
            const auto [output, exitCode] = inspect ({ written.getFullPathName() });
            EXPECT_EQ (exitCode, 0) << output;
            EXPECT_FALSE (arrayOf (juce::JSON::parse (juce::String (output))["trackNames"]).isEmpty())
                << written.getFullPathName() << " reads back without tracks: " << output;
        }
        EXPECT_TRUE (walk.showsNoLonger ("Done")) << walk.screenTexts();
    }

    // The folder is read once more while the Filter studio and the library are searched: the
    // Add projects dialog, open on the library tab while it reads and after it until Close,
    // takes none of the studio's keys, and the library's search sets it aside.
    walk.screen.key ("ctrl+o");
    ASSERT_TRUE (walk.clickText ("Choose folders...")) << walk.screenTexts();
    ASSERT_TRUE (walk.chooseFolder ("Choose folder", projects)) << walk.where();
    ASSERT_TRUE (walk.waitForText ("Reading projects")) << "the folder is not read again" << walk.screenTexts();

    auto view = walk.shot ("before-studio");
    walk.screen.key ("ctrl+3");
    EXPECT_TRUE (pumpMessagesUntil ([&] { return changedPixels (view, walk.shot ("studio"), belowBars) > 5000; }, settleMs))
        << "the Filter studio did not show" << walk.where();
    // Typed fast on a busy machine, every key reaches the studio's search, which searches the
    // whole text: the parsed word shows beside "Search:".
    walk.screen.key ("ctrl+f");
    {
        const BusyMachine busy;
        walk.screen.type ("starpaws", 4);
    }
    EXPECT_TRUE (walk.waitForText ("Search: starpaws")) << "the studio did not search the whole text" << walk.screenTexts();
    walk.screen.key ("ctrl+a");
    walk.screen.key ("BackSpace");
    view = walk.shot ("studio");
    walk.screen.key ("ctrl+2");
    EXPECT_TRUE (pumpMessagesUntil ([&] { return changedPixels (view, walk.shot ("plugins"), belowBars) > 5000; }, settleMs))
        << "the Plugins tab did not show" << walk.where();

    // Music DNA's cards keep their figures whole: the versions card the days and the songs, the
    // time signatures card the count of songs whose signature changes.
    walk.screen.key ("ctrl+4");
    static const std::regex versionsDetail ("\\d+ days from first to last version \\(median\\)( \xc2\xb7 \\d+ songs? with several versions| \xe2\x80\xa6)");
    EXPECT_TRUE (walk.waitForText ([] (const auto& shown) { return std::regex_match (shown.text.toStdString(), versionsDetail); }))
        << "the versions card cuts its figures" << walk.screenTexts();
    walk.shot ("music-dna");
    for (const auto& shown : walk.shownTexts())
    {
        if (shown.text.contains ("Changes during the song"))
        {
            EXPECT_TRUE (std::regex_search (shown.text.toStdString(), std::regex ("Changes during the song: \\d"))) << shown.text;
        }
    }

    // Back on the library the dialog is still open; the search of the page to open sets it aside.
    walk.screen.key ("ctrl+1");
    EXPECT_TRUE (walk.waitForText ("Reading projects")) << "the Add projects dialog closed by itself" << walk.screenTexts();
    // Its result, once shown: a dialog closed while reading comes back at the end for the
    // folder's one file that cannot be read.
    EXPECT_TRUE (walk.waitForText ("could not be read")) << "the second reading did not end" << walk.screenTexts();
    pumpMessagesFor (500);

    const auto pagesLoaded = [&]
    {
        int count = 0;
        for (const auto& line : juce::StringArray::fromLines (logText (data)))
            count += line.contains ("Project view | loaded | ") ? 1 : 0;
        return count;
    };
    // Searches the library for the one project the text names and opens its page, the page
    // opened that many times in this run.
    const auto openPageOf = [&] (const juce::String& text, int pagesOpened)
    {
        walk.search (text);
        pumpMessagesFor (700);
        walk.screen.click ({ window->getCentreX() + 100, window->getY() + 136 }, 2);
        return pumpMessagesUntil ([&] { return pagesLoaded() >= pagesOpened; }, settleMs);
    };

    // The project with a sample: its Samples tab's header says what the Used column counts.
    ASSERT_TRUE (openPageOf ("audio-regions", 2)) << logText (data) << walk.where();
    pumpMessagesFor (800);
    walk.screen.key ("Tab");
    pumpMessagesFor (800);
    const auto usedHeader = juce::Point<int> (window->getX() + 1125, window->getY() + 227);
    walk.screen.moveTo (usedHeader);
    pumpMessagesFor (300);
    const auto hovered = walk.shot ("samples-tab");
    const auto tipArea = juce::Rectangle<int> (usedHeader.x - 300, usedHeader.y + 6, 600, 70);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return changedPixels (hovered, walk.shot ("used-tooltip"), tipArea) > 100; }, settleMs))
        << "no tooltip over the Used column" << walk.where();
    EXPECT_TRUE (walk.showsNoLonger ("Reading projects")) << "the search left the Add projects dialog open" << walk.screenTexts();
    // Its cells say how often the sample is used, or that nobody can tell, whole.
    const auto usedTitle = walk.waitForText ([] (const auto& shown) { return shown.window == "Tonvik" && shown.text == "Used"; });
    ASSERT_TRUE (usedTitle.has_value()) << walk.screenTexts();
    for (const auto& shown : walk.shownTexts())
    {
        EXPECT_FALSE (shown.window == "Tonvik" && shown.at.y > usedTitle->at.y + 10 && shown.at.x > usedTitle->at.x - 12
                      && shown.at.x < usedTitle->at.x + 30 && shown.text.endsWith ("..."))
            << "cut in the Used column: " << shown.text;
    }

    // The Recent section's menu exports the projects it lists: the note-regions page was opened.
    const auto exportsBefore = walk.shot ("before-section-menu");
    ASSERT_TRUE (walk.clickText ("RECENT", 3)) << walk.screenTexts();
    pumpMessagesFor (700);
    const auto menu = walk.shot ("section-menu");
    EXPECT_GT (changedPixels (exportsBefore, menu, *window), 200) << "no menu on the Recent section" << walk.where();
    walk.screen.key ("Down");
    walk.screen.key ("Return");
    EXPECT_TRUE (pumpMessagesUntil ([&] { return changedPixels (exportsBefore, walk.shot ("section-export"), *window) > 20000; }, settleMs))
        << "the section menu's Export opened no export window" << walk.where();
    const auto sectionExport = walk.shot ("section-export");
    walk.screen.key ("Escape");
    EXPECT_TRUE (pumpMessagesUntil ([&] { return changedPixels (sectionExport, walk.shot ("export-escaped"), *window) > 20000; }, settleMs))
        << "Escape left the export window open" << walk.where();

    // Opened again, the window offers REAPER an instrument; "Change..." opens its picker, Escape
    // dismisses the picker, and the window's Cancel closes the window.
    ASSERT_TRUE (walk.clickText ("RECENT", 3)) << walk.screenTexts();
    pumpMessagesFor (700);
    walk.screen.key ("Down");
    walk.screen.key ("Return");
    EXPECT_TRUE (pumpMessagesUntil ([&] { return changedPixels (exportsBefore, walk.shot ("section-export-again"), *window) > 20000; }, settleMs))
        << "the section menu's Export did not open the export window again" << walk.where();
    ASSERT_TRUE (walk.clickText ("REAPER")) << walk.screenTexts();
    ASSERT_TRUE (walk.waitForText ("Change...")) << "REAPER offers no instrument" << walk.screenTexts();
    pumpMessagesFor (1000);
    const auto reaperChosen = walk.shot ("reaper-chosen");
    ASSERT_TRUE (walk.clickText ("Change..."));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return changedPixels (reaperChosen, walk.shot ("instrument-picker"), *window) > 20000; }, settleMs))
        << "\"Change...\" opened no instrument picker" << walk.where();
    // The picker is a window of its own: the window system hands it the keys a moment after it shows.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return walk.screen.focusedWindow() == "Instrument for MIDI tracks"; }, settleMs))
        << "the instrument picker never got the keys, " << walk.screen.focusedWindow() << " has them" << walk.where();
    walk.screen.key ("Escape");
    EXPECT_TRUE (pumpMessagesUntil ([&] { return changedPixels (reaperChosen, walk.shot ("picker-dismissed"), *window) < 2000; }, settleMs))
        << "Escape left the instrument picker open" << walk.where();
    ASSERT_TRUE (walk.clickText ("Cancel")) << walk.screenTexts();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return changedPixels (reaperChosen, walk.shot ("export-cancelled"), *window) > 20000; }, settleMs))
        << "Cancel left the export window open" << walk.where();

    // A project row of the tree shows the star its favourites hint speaks of under the mouse, and
    // a click on the star makes the project a favourite.
    const auto inTree = [&] (const Walk::Shown& shown) { return shown.window == "Tonvik" && shown.at.x < window->getX() + 250; };
    const auto treeRow = walk.waitForText ([&] (const auto& shown) { return inTree (shown) && shown.text.endsWith ("note-regions renamed"); });
    ASSERT_TRUE (treeRow.has_value()) << "the Recent section does not list the opened project" << walk.screenTexts();
    walk.screen.moveTo (treeRow->at.translated (60, -4));
    const auto star = [&] (const char* utf8)
    {
        const auto text = juce::String (juce::CharPointer_UTF8 (utf8));
        return walk.waitForText ([&] (const auto& shown)
                                 { return inTree (shown) && shown.text == text && std::abs (shown.at.y - treeRow->at.y) < 6; });
    };
    const auto emptyStar = star ("\xe2\x98\x86");
    ASSERT_TRUE (emptyStar.has_value()) << "the row under the mouse shows no star" << walk.screenTexts();
    walk.screen.click (emptyStar->at.translated (3, -4));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return libraryValue (database, "SELECT COUNT(*) FROM user_project_data WHERE favorite = 1") == "1"; },
                                    settleMs))
        << "a click on the star made no favourite" << walk.screenTexts();
    EXPECT_TRUE (star ("\xe2\x98\x85").has_value()) << "the favourite's row shows no full star" << walk.screenTexts();

    // The project whose scenes hold clips: a click on a cell of its Sessions tab selects the
    // clip, a click on the grid beside the cells lets it go.
    ASSERT_TRUE (openPageOf ("session-clips", 3)) << logText (data) << walk.where();
    pumpMessagesFor (800);
    // The page opens on the tab shown last (Samples), so the Sessions tab is clicked; the tabs
    // stand a line lower here, under the page's "1 plugin missing".
    walk.screen.click ({ window->getX() + 713, window->getY() + 219 });
    pumpMessagesFor (800);
    const auto cells = juce::Rectangle<int> (window->getX() + 356, window->getY() + 258, 242, 115);
    const auto unselected = walk.shot ("sessions-tab");
    walk.screen.click ({ window->getX() + 534, window->getY() + 300 });
    EXPECT_TRUE (pumpMessagesUntil ([&] { return changedPixels (unselected, walk.shot ("cell-selected"), cells) > 100; }, settleMs))
        << "a click on a clip's cell did not select it" << walk.where();
    walk.screen.click ({ window->getX() + 1001, window->getY() + 541 });
    EXPECT_TRUE (pumpMessagesUntil ([&] { return changedPixels (unselected, walk.shot ("selection-cleared"), cells) < 20; }, settleMs))
        << "a click beside the cells left the clip selected" << walk.where();

    // The encrypted Reason song's page says why its arrangement is empty, as its import notes do.
    ASSERT_TRUE (openPageOf ("Vidaliar", 4)) << logText (data) << walk.where();
    ASSERT_TRUE (walk.clickShown ([] (const auto& shown) { return shown.window == "Tonvik" && shown.text == "Arrangement"; }))
        << walk.screenTexts();
    EXPECT_TRUE (walk.waitForText ([] (const auto& shown) { return shown.text.startsWith ("This Reason song is stored encrypted"); }))
        << "the encrypted song's page does not say why it is empty" << walk.screenTexts();
    walk.shot ("encrypted-song");
    EXPECT_TRUE (walk.showsNoLonger ("No arrangement to show: no clip with a known position and length")) << walk.screenTexts();

    // The Plugins tab lists the project's plugin; its sheet's list of projects opens in a dialog.
    walk.screen.key ("ctrl+2");
    pumpMessagesFor (1500);
    const auto sheet = walk.shot ("plugins-with-one");
    // The sheet keeps to the window's right edge, its dialog to the window's middle.
    walk.screen.click ({ window->getRight() - 274, window->getY() + 151 });
    EXPECT_TRUE (pumpMessagesUntil ([&] { return changedPixels (sheet, walk.shot ("project-list"), *window) > 20000; }, settleMs))
        << "\"Export project list...\" opened no dialog" << walk.where();
    pumpMessagesFor (1000);
    // Copy puts the list on the clipboard and says so on its button; Escape in the list's text
    // closes the dialog.
    const auto listed = walk.shot ("project-list-filled");
    const auto copyButton = juce::Rectangle<int> (window->getCentreX() + 80, window->getY() + 161, 100, 30);
    walk.screen.click (copyButton.getCentre());
    EXPECT_TRUE (pumpMessagesUntil ([&] { return changedPixels (listed, walk.shot ("list-copied"), copyButton) > 30; }, settleMs))
        << "Copy did not say the list was copied" << walk.where();
    walk.screen.click ({ window->getCentreX() + 6, window->getY() + 426 });
    pumpMessagesFor (300);
    walk.screen.key ("Escape");
    EXPECT_TRUE (pumpMessagesUntil ([&] { return changedPixels (sheet, walk.shot ("list-escaped"), *window) < 5000; }, settleMs))
        << "Escape left the project list open" << walk.where();

    // The settings open from the gear at the top bar's right end.
    walk.screen.click ({ window->getRight() - 29, window->getY() + 22 });
    EXPECT_TRUE (walk.screen.window ("Settings", settleMs).has_value()) << "no settings window" << walk.where();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return walk.screen.windowsWithoutTitle().isEmpty(); }, settleMs))
        << "windows without a title: " << walk.screen.windowsWithoutTitle().joinIntoString (", ");
    walk.shot ("settings");

    // The language is chosen on the Look and Feel page and used from the next start on.
    const auto inSettings = [] (const juce::String& text)
    { return [text] (const Walk::Shown& shown) { return shown.window == "Settings" && shown.text == text; }; };
    ASSERT_TRUE (walk.clickShown (inSettings ("Look and Feel"))) << walk.screenTexts();
    ASSERT_TRUE (walk.waitForText (inSettings ("Language"))) << walk.screenTexts();
    ASSERT_TRUE (walk.clickShown (inSettings ("Auto"))) << "no language menu" << walk.screenTexts();
    ASSERT_TRUE (walk.clickText ("Deutsch")) << walk.screenTexts();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return libraryValue (database, "SELECT value FROM app_config WHERE key = 'language'") == "de"; },
                                    settleMs))
        << "choosing Deutsch stored no language" << walk.screenTexts();

    program.sendSignal (SIGTERM);
    EXPECT_TRUE (program.waitForExit (settleMs));

    // The tempo-automated set's page: the ruler's "~" seconds come from the tempo course the
    // play time comes from, so its last label stands before the song's end ("0:00 / 3:17"),
    // at most two label steps before it (a label the end would cut is left out). Empty when so.
    const auto rulerAgainstPlayTime = [&] (const juce::LocalisedStrings& language) -> juce::String
    {
        // The page may be open already (a start reopens the last one), so it is not awaited in the log.
        walk.search ("patch-markers-auto");
        pumpMessagesFor (700);
        walk.screen.click ({ window->getCentreX() + 100, window->getY() + 136 }, 2);
        const auto tab = language.translate ("Arrangement");
        if (! walk.clickShown ([&] (const auto& shown) { return shown.window == "Tonvik" && shown.text == tab; }))
            return "the tempo-automated set's page shows no Arrangement tab" + walk.screenTexts();
        const auto clock = walk.waitForText ([] (const auto& shown) { return shown.text.startsWith ("0:00 / "); });
        if (! clock || ! walk.waitForText ([] (const auto& shown) { return shown.text.startsWith ("~"); }))
            return "no play time or no seconds ruler" + walk.screenTexts();
        pumpMessagesFor (walk.dumpIntervalMs * 2);
        const auto playTime = clockSeconds (clock->text.fromFirstOccurrenceOf (" / ", false, false));
        std::vector<int> ruler;
        for (const auto& shown : walk.shownTexts())
            if (const auto seconds = shown.window == "Tonvik" && shown.text.startsWith ("~") ? clockSeconds (shown.text) : std::nullopt)
                ruler.push_back (*seconds);
        std::sort (ruler.begin(), ruler.end());
        walk.shot ("ruler-and-play-time");
        if (! playTime || ruler.size() < 2)
            return "ruler or play time not readable" + walk.screenTexts();
        const int last = ruler.back(), step = ruler.back() - ruler[ruler.size() - 2];
        if (last > *playTime || *playTime - last > 2 * step)
            return "the ruler's last time " + juce::String (last) + " s does not end with the play time " + clock->text;
        return {};
    };

    SpawnedProgram german ({ tonvikExecutable().getFullPathName().toStdString() }, environment);
    ASSERT_TRUE (german.started());
    ASSERT_TRUE (waitForLog (data, "Start | window | ms ", settleMs, 2)) << logText (data);
    // The library, then a project's page: every text is German but the names the files hold.
    const auto names = shownNames (database);
    const auto english = englishTexts (sourceRoot());
    ASSERT_FALSE (english.empty());
    const auto untranslated = [&]
    {
        juce::StringArray found;
        for (const auto& shown : walk.shownTexts())
            // A path of the user's (a breadcrumb) is a name too.
            if (! names.contains (shown.text) && ! (shown.text.contains ("/") && ! shown.text.containsChar (' '))
                && looksEnglish (shown.text, english))
                found.addIfNotAlreadyThere (shown.text);
        return found;
    };
    ASSERT_TRUE (walk.waitForText ("Projektbibliothek", settleMs)) << "the second start is not German" << walk.screenTexts();
    // It opens where the last run ended, on the Plugins tab.
    ASSERT_TRUE (walk.waitForText ("Walk Synth")) << walk.screenTexts();
    EXPECT_TRUE (untranslated().isEmpty()) << "English on the German Plugins tab:\n" << untranslated().joinIntoString ("\n") << walk.screenTexts();

    // An export writes its report in German, with a German clock.
    const juce::LocalisedStrings germanTexts (sourceRoot().getSiblingFile ("Localization").getChildFile ("de.txt").loadFileAsString(), false);
    walk.screen.key ("ctrl+1");
    walk.search ("note-regions");
    ASSERT_TRUE (walk.showsNoLonger ("seq66-longhair")) << walk.screenTexts();
    walk.screen.click ({ window->getCentreX() + 100, window->getY() + 136 });
    pumpMessagesFor (500);
    const auto germanExport = walk.button ("library-german", libraryBar, rightmostOf);
    ASSERT_TRUE (germanExport.has_value()) << walk.where();
    walk.screen.click (germanExport->getCentre());
    ASSERT_TRUE (walk.waitForText (germanTexts.translate ("Export to DAW formats"))) << "no export window" << walk.screenTexts();
    pumpMessagesFor (1500);
    const auto runGerman = walk.button ("export-german", belowBars, lowest);
    ASSERT_TRUE (runGerman.has_value()) << walk.where();
    walk.screen.click (runGerman->getCentre());
    ASSERT_TRUE (walk.waitForText (germanTexts.translate ("Done"), settleMs)) << "the export did not finish" << walk.screenTexts();
    const auto germanReport = newestExportReport (target);
    EXPECT_TRUE (germanReport.contains (germanTexts.translate ("Tonvik export report"))) << germanReport.joinIntoString ("\n");
    EXPECT_TRUE (englishInReport (germanReport).isEmpty()) << "English in the German report:\n"
                                                           << englishInReport (germanReport).joinIntoString ("\n");
    ASSERT_TRUE (walk.clickText (germanTexts.translate ("Done"))) << walk.screenTexts();
    EXPECT_TRUE (walk.showsNoLonger (germanTexts.translate ("Done"))) << walk.screenTexts();

    walk.screen.key ("ctrl+1");
    walk.search ({});
    ASSERT_TRUE (walk.waitForText ("seq66-longhair")) << walk.screenTexts();
    EXPECT_TRUE (untranslated().isEmpty()) << "English in the German library:\n" << untranslated().joinIntoString ("\n") << walk.screenTexts();
    // German numbers: the varying tempo of the tempo-automated set is written with a comma.
    EXPECT_TRUE (walk.waitForText (germanTexts.translate ("VALUE varies").replace ("VALUE", "95,3"))) << walk.screenTexts();
    EXPECT_TRUE (contentCellsCut (walk.shownTexts(), germanTexts).isEmpty())
        << "cut in the German Content column:\n" << contentCellsCut (walk.shownTexts(), germanTexts).joinIntoString ("\n");
    const auto module = walk.waitForText ("freedroid-starpaws");
    ASSERT_TRUE (module.has_value()) << walk.screenTexts();
    walk.screen.click (module->at.translated (4, -4), 2);
    EXPECT_TRUE (walk.waitForText ("Samples (13)")) << "the module's page did not open" << walk.screenTexts();
    pumpMessagesFor (1000);
    EXPECT_TRUE (untranslated().isEmpty()) << "English on the German project page:\n" << untranslated().joinIntoString ("\n") << walk.screenTexts();

    EXPECT_EQ (rulerAgainstPlayTime (germanTexts), "") << walk.where();

    // The settings' headings are in capitals with their umlauts.
    const auto settingsTitle = germanTexts.translate ("Settings");
    walk.screen.click ({ window->getRight() - 29, window->getY() + 22 });
    ASSERT_TRUE (walk.screen.window (settingsTitle, settleMs).has_value()) << "no settings window" << walk.where();
    const auto inGermanSettings = [&] (const juce::String& text)
    { return [&, text] (const Walk::Shown& shown) { return shown.window == settingsTitle && shown.text == text; }; };
    ASSERT_TRUE (walk.clickShown (inGermanSettings (germanTexts.translate ("General")))) << walk.screenTexts();
    EXPECT_TRUE (walk.waitForText (inGermanSettings (juce::String::fromUTF8 ("EMPFOHLEN F\xc3\x9cR FEHLERBERICHTE")))) << walk.screenTexts();
    walk.shot ("german-settings-general");
    ASSERT_TRUE (walk.clickShown (inGermanSettings (germanTexts.translate ("Audio")))) << walk.screenTexts();
    for (const char* heading : { "GER\xc3\x84T", "LAUTST\xc3\x84RKE UND TEST" })
        EXPECT_TRUE (walk.waitForText (inGermanSettings (juce::String::fromUTF8 (heading)))) << heading << walk.screenTexts();
    walk.shot ("german-settings-audio");
    EXPECT_TRUE (textsNotDrawnWhole (walk.shownTexts(), germanTexts).isEmpty())
        << textsNotDrawnWhole (walk.shownTexts(), germanTexts).joinIntoString ("\n");

    german.sendSignal (SIGTERM);
    EXPECT_TRUE (german.waitForExit (settleMs));

    // In Japanese the export window draws every character of its texts, its title and its
    // report among them, and cuts none of them short.
    ASSERT_NO_FATAL_FAILURE (writeLibrary (database, "UPDATE app_config SET value = 'ja' WHERE key = 'language'"));
    const juce::LocalisedStrings japanese (sourceRoot().getSiblingFile ("Localization").getChildFile ("ja.txt").loadFileAsString(), false);
    SpawnedProgram inJapanese ({ tonvikExecutable().getFullPathName().toStdString() }, environment);
    ASSERT_TRUE (inJapanese.started());
    ASSERT_TRUE (waitForLog (data, "Start | window | ms ", settleMs, 3)) << logText (data);
    ASSERT_TRUE (walk.waitForText (japanese.translate ("Project library"), settleMs)) << "the third start is not Japanese" << walk.screenTexts();
    // The library's Content column keeps what it says whole, and the ruler its times.
    walk.screen.key ("ctrl+1");
    walk.search ({});
    ASSERT_TRUE (walk.waitForText ("seq66-longhair")) << walk.screenTexts();
    EXPECT_TRUE (walk.waitForText (japanese.translate ("MISSING of TOTAL samples missing").replace ("MISSING", "1").replace ("TOTAL", "1")))
        << walk.screenTexts();
    EXPECT_TRUE (contentCellsCut (walk.shownTexts(), japanese).isEmpty())
        << "cut in the Japanese Content column:\n" << contentCellsCut (walk.shownTexts(), japanese).joinIntoString ("\n");
    EXPECT_EQ (rulerAgainstPlayTime (japanese), "") << walk.where();
    walk.screen.key ("ctrl+1");
    walk.search ("note-regions");
    ASSERT_TRUE (walk.showsNoLonger ("seq66-longhair")) << walk.screenTexts();
    // The row chosen is what the window exports.
    walk.screen.click ({ window->getCentreX() + 100, window->getY() + 136 });
    pumpMessagesFor (500);
    const auto japaneseExport = walk.button ("library-japanese", libraryBar, rightmostOf);
    ASSERT_TRUE (japaneseExport.has_value()) << walk.where();
    walk.screen.click (japaneseExport->getCentre());
    ASSERT_TRUE (walk.waitForText (japanese.translate ("Export to DAW formats"))) << "no export window" << walk.screenTexts();
    // The window slides in before its buttons stand still.
    pumpMessagesFor (1500);
    const auto runJapanese = walk.button ("export-japanese", belowBars, lowest);
    ASSERT_TRUE (runJapanese.has_value()) << walk.where();
    EXPECT_TRUE (textsNotDrawnWhole (walk.shownTexts(), japanese).isEmpty())
        << textsNotDrawnWhole (walk.shownTexts(), japanese).joinIntoString ("\n") << walk.screenTexts();
    walk.screen.click (runJapanese->getCentre());
    ASSERT_TRUE (walk.waitForText (japanese.translate ("Done"), settleMs)) << "the export did not finish" << walk.screenTexts();
    pumpMessagesFor (1000);
    walk.shot ("japanese-export-report");
    EXPECT_TRUE (textsNotDrawnWhole (walk.shownTexts(), japanese).isEmpty())
        << textsNotDrawnWhole (walk.shownTexts(), japanese).joinIntoString ("\n") << walk.screenTexts();
    const auto japaneseReport = newestExportReport (target);
    EXPECT_TRUE (japaneseReport.contains (japanese.translate ("Tonvik export report"))) << japaneseReport.joinIntoString ("\n");
    EXPECT_TRUE (englishInReport (japaneseReport).isEmpty()) << "English in the Japanese report:\n"
                                                             << englishInReport (japaneseReport).joinIntoString ("\n");

    inJapanese.sendSignal (SIGTERM);
    EXPECT_TRUE (inJapanese.waitForExit (settleMs));
}

/** Whether a shown text is the one expected, where each character no installed face has is
    drawn as the missing-glyph box (the text dump writes U+FFFD for it). */
bool drawnAs (const juce::String& shown, const juce::String& expected)
{
    if (shown.length() != expected.length())
        return false;
    for (int i = 0; i < shown.length(); ++i)
        if (shown[i] != expected[i] && shown[i] != 0xfffd)
            return false;
    return true;
}

#if defined(TONVIK_SCAN)
// Chinese and Japanese in a project's name and in its locators, with whatever fonts the machine
// has: the library shows the name, the page and its arrangement show the locator, the language
// menu opens, and the project left open reopens at the next start with a back button that leads
// to its own folder, not to the folder added last, in English, German and Japanese alike.
TEST (FirstHourWalk, ChineseAndJapaneseNamesDrawInEveryLanguageAndTheLastOpenProjectReopens)
{
    TONVIK_REQUIRE_FIXTURES (shared, "ableton-als");
    const auto set = juce::File (shared.string()).getChildFile ("dawtool-example-120.als");
    if (! set.existsAsFile())
        GTEST_SKIP() << "shared fixture ableton-als/" << set.getFileName() << " is not on this machine";
    if (! ScreenDriver::available())
        GTEST_SKIP() << "needs xdotool (scripts/setup installs it)";

    Walk walk;
    ASSERT_TRUE (walk.display.ok()) << "Xvfb did not start";
    const auto home = juce::File (freshFolder ("far-east").string());
    const auto projects = home.getChildFile ("Projects");
    // A folder of another song, added after the first.
    const auto others = home.getChildFile ("Others");
    const auto otherSet = juce::File (shared.string()).getChildFile ("dawtool-automation.als");
    ASSERT_TRUE (others.createDirectory());
    ASSERT_TRUE (otherSet.copyFileTo (others.getChildFile ("Other song.als"))) << otherSet.getFullPathName();
    const auto name = juce::String::fromUTF8 ("\xe5\xa4\xa7\xe9\xa3\x8e\xe5\x90\xb9-\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88");
    const auto locator = juce::String::fromUTF8 ("mirvs - his track\xe4\xbd\xa0\xe5\xa5\xbd");
    ASSERT_TRUE (projects.createDirectory());
    ASSERT_TRUE (set.copyFileTo (projects.getChildFile (name + ".als")));
    const auto dataHome = home.getChildFile (".local/share");
    const auto data = dataHome.getChildFile ("Tonvik");
    const auto database = data.getChildFile ("tonvik.db");
    for (const auto& folder : { projects, others })
    {
        SpawnedProgram scan ({ TONVIK_SCAN, folder.getFullPathName().toStdString() }, walk.environment (home));
        ASSERT_TRUE (scan.waitForExit (settleMs));
        ASSERT_EQ (scan.exitCode(), 0) << scan.standardOutput();
    }
    // The tour and the usage question are walked elsewhere; here they would cover the rows. Both
    // folders are the library's, the one added last the current one, as adding them in the
    // window leaves them.
    {
        const auto quoted = [] (const juce::File& folder) { return "'" + folder.getFullPathName().replace ("'", "''") + "'"; };
        const auto sql = "INSERT OR REPLACE INTO app_config (key, value) VALUES ('tour_seen', '1'), ('usage_consent', 'denied'), "
                         "('last_folder', "
                         + quoted (others) + "); INSERT OR REPLACE INTO import_folders (path, added_at, last_read_at) VALUES ("
                         + quoted (projects) + ", 1700000000000, 1700000000000), (" + quoted (others)
                         + ", 1700000001000, 1700000001000)";
        ASSERT_NO_FATAL_FAILURE (writeLibrary (database, sql.toRawUTF8()));
    }

    const auto localization = sourceRoot().getSiblingFile ("Localization");
    const struct
    {
        const char* language;
        const char* translations;
    } starts[] = { { "C.UTF-8", nullptr }, { "de_DE.UTF-8", "de.txt" }, { "ja_JP.UTF-8", "ja.txt" } };
    int started = 0;
    for (const auto& start : starts)
    {
        SCOPED_TRACE (start.language);
        const juce::LocalisedStrings words (start.translations != nullptr ? localization.getChildFile (start.translations).loadFileAsString()
                                                                          : juce::String(),
                                            false);
        walk.textsFile.deleteFile();
        SpawnedProgram program ({ tonvikExecutable().getFullPathName().toStdString() }, walk.environment (home, start.language));
        ASSERT_TRUE (program.started());
        ASSERT_TRUE (waitForLog (data, "Start | window | ms ", settleMs, ++started)) << logText (data);
        const auto window = walk.screen.window ("Tonvik", settleMs);
        ASSERT_TRUE (window.has_value());

        if (started == 1)
        {
            // The library lists the project under its name; a double click opens its page.
            const auto row = walk.waitForText ([&] (const Walk::Shown& shown) { return shown.window == "Tonvik" && drawnAs (shown.text, name); });
            ASSERT_TRUE (row.has_value()) << walk.screenTexts();
            walk.screen.click (row->at.translated (4, -4), 2);
            ASSERT_TRUE (waitForLog (data, "Project view | loaded | ", settleMs)) << logText (data) << walk.where();
        }
        // The page's back button, right of the library tree, says where it leads: to all
        // projects, which the list showed when the page was opened, and after a restart to
        // the project's own folder; never to the folder added last.
        const auto backCaption = started == 1 ? words.translate ("All projects") : projects.getFileName();
        EXPECT_TRUE (walk.waitForText ([&] (const Walk::Shown& shown)
                                       { return shown.window == "Tonvik" && shown.at.x > window->getX() + 260 && shown.text == backCaption; }))
            << "the back button does not read " << backCaption << walk.screenTexts() << walk.where();
        EXPECT_FALSE (walk.waitForText ([&] (const Walk::Shown& shown)
                                        { return shown.window == "Tonvik" && shown.at.x > window->getX() + 260 && shown.text == others.getFileName(); },
                                        0))
            << walk.screenTexts();

        // The page of the project left open, the first time the one just opened, with its
        // arrangement's locator, shortened until the arrangement is zoomed in where it stands.
        const auto shortened = walk.waitForText ([&] (const Walk::Shown& shown)
                                                 { return shown.window == "Tonvik" && shown.text.startsWith (locator.substring (0, 5)); });
        ASSERT_TRUE (shortened.has_value()) << "the arrangement shows no locator" << walk.screenTexts() << walk.where();
        walk.screen.scroll (shortened->at.translated (2, 40), -6, "ctrl");
        pumpMessagesFor (500);
        walk.screen.scroll (shortened->at.translated (2, 40), -40, "shift");
        EXPECT_TRUE (walk.waitForText ([&] (const Walk::Shown& shown) { return shown.window == "Tonvik" && drawnAs (shown.text, locator); }))
            << "the locator is not shown whole" << walk.screenTexts() << walk.where();
        walk.shot (juce::String ("far-east-page-") + start.language);

        // The language menu, which names every language in its own script.
        walk.screen.click ({ window->getRight() - 29, window->getY() + 22 });
        const auto settingsTitle = words.translate ("Settings");
        ASSERT_TRUE (walk.screen.window (settingsTitle, settleMs).has_value()) << "no settings window" << walk.where();
        const auto inSettings = [&] (const juce::String& text)
        { return [&, text] (const Walk::Shown& shown) { return shown.window == settingsTitle && shown.text == text; }; };
        ASSERT_TRUE (walk.clickShown (inSettings (words.translate ("Look and Feel")))) << walk.screenTexts();
        const auto languageBox = [&] (const Walk::Shown& shown)
        { return shown.window == settingsTitle && (shown.text == words.translate ("Auto") || shown.text == "Auto"); };
        ASSERT_TRUE (walk.clickShown (languageBox)) << "no language box" << walk.screenTexts();
        EXPECT_TRUE (walk.waitForText ([] (const Walk::Shown& shown)
                                       { return drawnAs (shown.text, juce::String::fromUTF8 ("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e")); }))
            << "the language menu did not open" << walk.screenTexts() << walk.where();
        walk.shot (juce::String ("far-east-languages-") + start.language);
        walk.screen.key ("Escape");
        pumpMessagesFor (3000);
        EXPECT_TRUE (program.running()) << "the program ended while it drew the texts" << walk.where();

        program.sendSignal (SIGTERM);
        ASSERT_TRUE (program.waitForExit (settleMs));
        EXPECT_EQ (program.signalNumber(), 0);
    }
}

/** A project of clips without a length on four tracks, whose table preview reads the notes of
    each clip on its own: with many clips it takes the preview job a while. */
bool writeLargeProject (const juce::File& file, int clips)
{
    juce::MemoryOutputStream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project version=\"1.0\">\n<Application name=\"Walk\" version=\"1\"/>\n"
           "<Transport><Tempo unit=\"bpm\" value=\"120\"/><TimeSignature numerator=\"4\" denominator=\"4\"/></Transport>\n<Structure>\n";
    constexpr int tracks = 4;
    for (int t = 0; t < tracks; ++t)
        xml << "<Track contentType=\"notes\" id=\"t" << t << "\" name=\"Track " << t << "\"><Channel id=\"c" << t
            << "\" role=\"regular\"/></Track>\n";
    xml << "</Structure>\n<Arrangement id=\"a\"><Lanes timeUnit=\"beats\">\n";
    for (int t = 0; t < tracks; ++t)
    {
        xml << "<Lanes track=\"t" << t << "\"><Clips>\n";
        for (int c = 0; c < clips / tracks; ++c)
            xml << "<Clip time=\"" << c * 4 << "\" name=\"C" << c << "\"><Notes><Note time=\"0\" duration=\"0.5\" channel=\"0\" key=\""
                << 36 + (c + t) % 48 << "\" vel=\"0.8\"/></Notes></Clip>\n";
        xml << "</Clips></Lanes>\n";
    }
    xml << "</Lanes></Arrangement>\n</Project>\n";
    return writeDawProject (file, xml.toString().toRawUTF8());
}

// A new user, in English, German and Japanese, whose first folder is read while the keys are in
// the library's search: the first double click on a project opens it, and the usage question,
// which waited for the keys to leave the search, comes only once the click has done what it
// was for. Then the window is closed while the table's previews read large projects: the
// program ends at once, and the walk reports how long it took.
TEST (FirstHourWalk, ADoubleClickFromTheSearchOpensTheProjectBeforeTheQuestionAndClosingEndsAtOnceInEveryLanguage)
{
    if (! ScreenDriver::available())
        GTEST_SKIP() << "needs xdotool (scripts/setup installs it)";
    Walk walk;
    ASSERT_TRUE (walk.display.ok()) << "Xvfb did not start";
    ASSERT_TRUE (walk.screen.standInForTheWindowManager());

    const auto localization = sourceRoot().getSiblingFile ("Localization");
    const struct
    {
        const char* language;
        const char* translations;
    } starts[] = { { "C.UTF-8", nullptr }, { "de_DE.UTF-8", "de.txt" }, { "ja_JP.UTF-8", "ja.txt" } };
    for (const auto& start : starts)
    {
        SCOPED_TRACE (start.language);
        const juce::LocalisedStrings words (start.translations != nullptr ? localization.getChildFile (start.translations).loadFileAsString()
                                                                          : juce::String(),
                                            false);
        const auto home = juce::File (freshFolder ("first-click").string());
        const auto projects = home.getChildFile ("Projects");
        ASSERT_TRUE (projects.createDirectory());
        ASSERT_TRUE (writeSessionProject (projects.getChildFile ("Walk Song.dawproject")));
        // Alike enough to be taken for versions of one song: the table folds them under the
        // newest, whose preview reads a large project.
        const juce::StringArray large { "Walk Amber", "Walk Cedar", "Walk Delta", "Walk Ember", "Walk Fjord", "Walk Grove" };
        for (int i = 0; i < large.size(); ++i)
            ASSERT_TRUE (writeLargeProject (projects.getChildFile (large[i] + ".dawproject"), 50000 + i * 4));
        const auto data = home.getChildFile (".local/share/Tonvik");
        const auto database = data.getChildFile ("tonvik.db");
        {
            SpawnedProgram scan ({ TONVIK_SCAN, projects.getFullPathName().toStdString() }, walk.environment (home));
            ASSERT_TRUE (scan.waitForExit (settleMs));
            ASSERT_EQ (scan.exitCode(), 0) << scan.standardOutput();
        }
        // The folder as the user added it, with projects changed since: the start reads them
        // again, which takes a while, and finds nothing new to tell of.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE (writeLargeProject (projects.getChildFile (large[i] + ".dawproject"), 60000 + i * 4));
        {
            const auto sql = "INSERT OR REPLACE INTO app_config (key, value) VALUES ('tour_seen', '1'), ('folders_read_for', 'earlier'); "
                             "INSERT OR REPLACE INTO import_folders (path, added_at, last_read_at) VALUES ('"
                             + projects.getFullPathName().toStdString() + "', 0, 0)";
            ASSERT_NO_FATAL_FAILURE (writeLibrary (database, sql.c_str()));
        }

        walk.textsFile.deleteFile();
        SpawnedProgram program ({ tonvikExecutable().getFullPathName().toStdString() }, walk.environment (home, start.language));
        ASSERT_TRUE (program.started());
        ASSERT_TRUE (waitForLog (data, "Start | window | ms ", settleMs)) << logText (data);
        const auto window = walk.screen.window ("Tonvik", settleMs);
        ASSERT_TRUE (window.has_value());

        // The keys go to the search while the folder is read; the question waits for both.
        walk.screen.key ("ctrl+f");
        walk.screen.type ("Walk");
        ASSERT_TRUE (waitForLog (data, "Folder retry | finished", settleMs)) << logText (data);
        const auto question = words.translate ("Help make Tonvik better?");
        pumpMessagesFor (walk.dumpIntervalMs * 2);
        EXPECT_FALSE (walk.waitForText (question, 0).has_value()) << "the question came under the typing" << walk.screenTexts();

        // The project's row in the table, right of the tree, which lists it too.
        const auto inTable = [&] (const Walk::Shown& shown)
        { return shown.window == "Tonvik" && shown.text.startsWith ("Walk Song") && shown.at.x > window->getX() + 400; };
        const auto row = walk.waitForText (inTable);
        ASSERT_TRUE (row.has_value()) << walk.screenTexts();
        walk.shot (juce::String ("before-double-click-") + start.language);
        walk.screen.click (row->at.translated (4, -4), 2);
        EXPECT_TRUE (waitForLog (data, "Project view | loaded | ", settleMs)) << "the double click did not open the project" << walk.where();
        EXPECT_TRUE (walk.waitForText (question).has_value()) << "no question after the project opened" << walk.screenTexts();
        walk.shot (juce::String ("question-") + start.language);
        EXPECT_TRUE (logText (data).indexOf ("Project view | loaded | ") < logText (data).indexOf ("Usage | consent question"))
            << logText (data);
        ASSERT_TRUE (walk.clickText (words.translate ("No thanks"))) << walk.screenTexts();
        EXPECT_TRUE (pumpMessagesUntil ([&] { return libraryValue (database, "SELECT value FROM app_config WHERE key = 'usage_consent'") == "denied"; },
                                        settleMs));

        // Closed as the window manager closes it, while the previews of the large projects the
        // search shows are being made.
        const auto asked = juce::Time::getMillisecondCounterHiRes();
        ASSERT_TRUE (walk.screen.requestClose ("Tonvik"));
        ASSERT_TRUE (program.waitForExit (settleMs)) << "the program did not end after the close request";
        const auto closeMs = juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - asked);
        std::printf ("close request to the end of the program (%s): %d ms\n", start.language, closeMs);
        RecordProperty (juce::String ("close_ms_" + juce::String (start.language).upToFirstOccurrenceOf (".", false, false)).toStdString(),
                        closeMs);
        EXPECT_EQ (program.exitCode(), 0);
        EXPECT_TRUE (logText (data).contains ("Quit | process ends | ms ")) << logText (data);
        EXPECT_FALSE (data.getChildFile ("running").exists()) << "a clean end leaves no marker";
    }
}
#endif
} // namespace
} // namespace tonvik::test
