/*
 * Builds export reports from hand-made results, plans and lists of omitted items, then compares
 * the text line by line, so a changed word, order or position fails a test. Most tests call the
 * report builder through one of two helpers, one passing no header and one passing an empty
 * header; the header decides whether the body has headings and groups its entries. A third helper
 * cuts out the lines under one heading for comparison. Translations are process-wide state, so a
 * test puts a language or mapping in force first, builds the text while it holds, and lets it go
 * before the next case.
 */
#include "Support/TestSupport.h"

#include "Export/Report/ExportReport.h"
#include "Export/Report/ReportDate.h"
#include "Export/Report/ReportText.h"
#include "Export/Run/VersionLines.h"
#include "Library/Database/TonvikVersion.h"
#include "ViewModel/ShippedLanguage.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>

namespace
{
using tonvikExportRun::Format;

juce::StringArray linesOf (const juce::String& text)
{
    auto lines = juce::StringArray::fromLines (text);
    // A text that ends in a line feed splits into its lines plus one empty string, which is
    // dropped here so sizes and whole-array comparisons count real lines. Just one is removed: a
    // blank line the report wrote before its end would still show.
    if (lines.size() > 0 && lines[lines.size() - 1].isEmpty())
        lines.remove (lines.size() - 1);
    return lines;
}

/** The report without a header: only the lines the arguments decide. */
juce::StringArray bare (Format format, const tonvikExportRun::Result& result, std::int32_t pluginsIncluded = 0,
                        bool pluginSource = false, const tonvikExport::Plan& plan = {},
                        const std::vector<tonvikExport::Omitted>& omitted = {})
{
    // The missing header is what makes the builder leave out headings and keep omitted entries on
    // a line each. The 0 after the included plugins is the count of omitted plugins.
    return linesOf (tonvik::buildDawExportReport (format, pluginSource, result, pluginsIncluded, 0, plan, omitted, std::nullopt));
}

// Gives the body with its headings, so that section() can find them. The header fields stay empty
// because callers look at the body alone.
juce::StringArray withHeader (const std::vector<tonvikExport::Omitted>& omitted, const tonvikExport::Plan& plan = {})
{
    return linesOf (tonvik::buildDawExportReport (Format::dawProject, false, {}, 0, 0, plan, omitted,
                                                  tonvik::ExportReportHeaderInfo {}));
}

/** The lines after a heading up to the next empty line. */
juce::StringArray section (const juce::StringArray& lines, const juce::String& heading)
{
    juce::StringArray out;
    // A heading that is absent gives index -1, so i starts at 0 and the i > 0 test ends the loop
    // at once with an empty result. Without that test, a missing heading would return the lines
    // from the top of the report.
    for (int i = lines.indexOf (heading) + 1; i > 0 && i < lines.size() && lines[i].isNotEmpty(); ++i)
        out.add (lines[i]);
    return out;
}

// The three numbers are set independently and need not agree, which lets the breakdown tests pass
// a total that differs from its parts.
tonvikExportRun::Result counts (int written, int notes, int audio)
{
    tonvikExportRun::Result result;
    result.writtenItems = written;
    result.notesWritten = notes;
    result.audioClipsWritten = audio;
    return result;
}
} // namespace

TEST (ExportReport, FileIsUtf8WithoutMarkAndEveryLineEndsInReturnAndFeed)
{
    tonvik::ExportReportHeaderInfo header;
    header.project = juce::String::fromUTF8 ("Grüße");
    header.sourceFormat = "Ableton Live";
    header.sourceVersion = "11.3";
    header.sourceFile = "/music/song.als";
    header.sourceFileExists = true;
    header.sourceChecksum = "abc123";
    header.sourceSize = "2048";
    header.sourceModified = "1 Jan 2026 9:00:00am";
    header.targetFormat = "REAPER project";
    header.targetFolder = "/exports";
    header.targetFile = "song.rpp";
    header.options = "samples copied: no";
    header.result = "finished";

    const auto file = juce::File (tonvik::test::freshFolder ("report").string()).getChildFile ("Export report.txt");
    // Old content is planted first, so a writer that appended to an existing file would leave "an
    // older" in the bytes searched below.
    file.replaceWithText ("an older and much longer report that must not survive the rewrite\n");
    ASSERT_TRUE (tonvik::writeDawExportReport (file, Format::reaper, false, {}, 0, 0, {}, {}, header));

    // The raw bytes are read because loading the file as text could hide a byte order mark or the
    // kind of line ending, which are what is checked here.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const std::string text (static_cast<const char*> (bytes.getData()), bytes.getSize());
    ASSERT_GE (text.size(), 3u);
    EXPECT_NE (text.substr (0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ (text.substr (text.size() - 2), "\r\n") << "the last line ends too";
    EXPECT_EQ (text.find ("an older"), std::string::npos);
    // Walks over each line feed and looks at the byte before it, so a single bare feed anywhere in
    // the file fails and names its position.
    for (std::size_t at = text.find ('\n'); at != std::string::npos; at = text.find ('\n', at + 1))
        EXPECT_EQ (text[at - 1], '\r') << "at byte " << at;

    const auto lines = linesOf (juce::String::fromUTF8 (text.c_str(), (int) text.size()).replace ("\r\n", "\n"));
    // StringArray gives an empty string for an index out of range, so without this size check the
    // test for a blank line at index 13 would also pass on a report that is too short.
    ASSERT_GE (lines.size(), 15);
    // The title and the first nine header lines, in order. The version and system lines are taken
    // from the program itself because they change with the build and the machine.
    const juce::StringArray expected {
        "Tonvik export report",
        juce::String::fromUTF8 ("Project: Grüße"),
        "Source format: Ableton Live (version 11.3)",
        "Source file: /music/song.als (exists on this computer)",
        "Source checksum: abc123 (size: 2048 bytes, modified: 1 Jan 2026 9:00:00am)",
        "Target format: REAPER project",
        "Target folder: /exports",
        "Target file: song.rpp",
        "Tonvik: " + juce::String (TonvikVersion::full()),
        "System: " + tonvik::systemLine(),
    };
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (lines[i], expected[i]);
    // The date is the moment of writing, so its label is all that can be compared here; the exact
    // form is tested with a fixed time further down.
    EXPECT_TRUE (lines[10].startsWith ("Date: "));
    EXPECT_EQ (lines[11], "Options: samples copied: no");
    EXPECT_EQ (lines[12], "Result: finished");
    EXPECT_EQ (lines[13], "");
    EXPECT_EQ (lines[14], "Summary");
    EXPECT_EQ (lines[15], "Written items: 0");
}

// Ties the two ways to a report together: what the writer puts on disk must equal the built text
// passed through reportFileBytes. The data holds repeated notices, line breaks and a non-ASCII
// name, where the two would most easily drift apart.
TEST (ExportReport, TheFileHoldsTheBuiltReportByteForByte)
{
    tonvikExport::Plan plan;
    // Runs of one notice, as a clip gives per note, broken by others and coming back.
    for (const char* notice : { "Lead: velocity was missing; export uses 100", "Lead: velocity was missing; export uses 100",
                                "Tempo: ramps split", "Lead: velocity was missing; export uses 100", "Line\nbreak",
                                "2 notes with no length were written with the shortest possible length" })
        plan.notices.push_back (notice);
    const std::vector<tonvikExport::Omitted> omitted { { "Clip", "Gone", "track A, beat 1" }, { "Clip", "Gone", "track A, beat 5" },
                                                       { "Other", "Reason\r\nwith a break", {} } };
    tonvik::ExportReportHeaderInfo header;
    header.project = juce::String::fromUTF8 ("Grüße");
    header.options = "samples copied: no";

    // The written and the built report each take the time on their own and may fall into different
    // seconds. Cutting from "Date: " up to the next line feed removes that difference and keeps
    // the line ending in the comparison. A report without a header has no such line and comes back
    // unchanged.
    const auto withoutDate = [] (const std::string& text)
    {
        const auto at = text.find ("Date: ");
        return at == std::string::npos ? text : text.substr (0, at) + text.substr (text.find ('\n', at));
    };
    const auto file = juce::File (tonvik::test::freshFolder ("report bytes").string()).getChildFile ("Export report.txt");
    // Covers both shapes of the report. The file is the same in both rounds, so the second one
    // also replaces a report that is already there.
    for (const auto& head : { std::optional<tonvik::ExportReportHeaderInfo>(), std::optional (header) })
    {
        const auto result = counts (3, 2, 1);
        ASSERT_TRUE (tonvik::writeDawExportReport (file, Format::reaper, true, result, 0, 1, plan, omitted, head));
        juce::MemoryBlock written;
        ASSERT_TRUE (file.loadFileAsData (written));
        const auto built = tonvik::reportFileBytes (tonvik::buildDawExportReport (Format::reaper, true, result, 0, 1, plan, omitted, head));
        EXPECT_EQ (withoutDate (written.toString().toStdString()), withoutDate (built.toString().toStdString()))
            << "with header: " << head.has_value();
    }
}

// Calls the header builder directly, so there is no title line and each index is one lower than in
// a full report: the project is at 0 here and at 1 there.
TEST (ExportReport, AnEmptyHeaderSaysUnknownAndTheDateHasSecondsOnATwelveHourClock)
{
    // juce::Time counts months from 0, so month 11 is December, and hour 15 must come out as 3 in
    // the afternoon.
    const auto header = linesOf (tonvik::buildExportReportHeader ({}, juce::Time (2026, 11, 11, 15, 4, 5, 0, true)));
    ASSERT_EQ (header.size(), 12);
    EXPECT_EQ (header[0], "Project: unknown");
    EXPECT_EQ (header[1], "Source format: unknown (version unknown)");
    EXPECT_EQ (header[2], "Source file: unknown") << "no existence note without a path";
    EXPECT_EQ (header[3], "Source checksum: unknown (size: unknown bytes, modified: unknown)");
    EXPECT_EQ (header[4], "Target format: unknown");
    EXPECT_EQ (header[5], "Target folder: unknown");
    EXPECT_EQ (header[6], "Target file: unknown");
    EXPECT_EQ (header[9], "Date: 11 Dec 2026 3:04:05pm");
    EXPECT_EQ (header[10], "Options: unknown");
    EXPECT_EQ (header[11], "Result: unknown");

    // With a path given but the existence flag left at its default, the note about the file
    // appears in its negative form.
    tonvik::ExportReportHeaderInfo gone;
    gone.sourceFile = "/gone.als";
    EXPECT_EQ (linesOf (tonvik::buildExportReportHeader (gone))[2], "Source file: /gone.als (not found on this computer)");
    // Hour 0 is the edge of a twelve-hour clock: it has to read 12 with "am", not 0.
    EXPECT_EQ (linesOf (tonvik::buildExportReportHeader ({}, juce::Time (2026, 0, 2, 0, 7, 9, 0, true)))[9],
               "Date: 2 Jan 2026 12:07:09am");
}

TEST (ExportReport, TheHeaderIsInTheUsersLanguageWithTheirClock)
{
    // sourceModified and options are left empty on purpose, so the translated word for "unknown"
    // appears both inside a line and as a whole value.
    tonvik::ExportReportHeaderInfo header;
    header.project = "Night Drive";
    header.sourceFormat = "Ableton Live";
    header.sourceVersion = "11.3";
    header.sourceFile = "/music/song.als";
    header.sourceFileExists = true;
    header.sourceChecksum = "abc123";
    header.sourceSize = "2048";
    header.targetFormat = "REAPER project";
    header.targetFolder = "/exports";
    header.targetFile = "song.rpp";
    header.result = "finished, with gaps";
    // Hour 13 tells the two clocks apart, and day 30 cannot be mistaken for a month, so the order
    // of the date parts shows in each language.
    const juce::Time now (2026, 11, 30, 13, 2, 20, 0, true);
    const auto version = juce::String (TonvikVersion::full());

    struct Case
    {
        const char* code;
        std::vector<const char*> lines;
    };
    // Labels are translated and so are the target format and the result, which are fixed phrases
    // of the program. Names, paths, versions and checksums are data and stay as given.
    const Case cases[] = {
        { "de", { "Projekt: Night Drive", "Quellformat: Ableton Live (Version 11.3)",
                  "Quelldatei: /music/song.als (auf diesem Computer vorhanden)",
                  "Prüfsumme der Quelle: abc123 (Größe: 2048 Byte, geändert: unbekannt)", "Zielformat: REAPER-Projekt",
                  "Zielordner: /exports", "Zieldatei: song.rpp", "Datum: 30.12.2026 13:02:20", "Optionen: unbekannt",
                  "Ergebnis: abgeschlossen, mit Lücken" } },
        { "ja", { "プロジェクト: Night Drive", "元の形式: Ableton Live (バージョン 11.3)",
                  "元のファイル: /music/song.als (このコンピュータにあります)",
                  "元のチェックサム: abc123 (サイズ: 2048 バイト、変更日時: 不明)", "書き出し形式: REAPER プロジェクト",
                  "書き出し先フォルダ: /exports", "書き出したファイル: song.rpp", "日時: 2026/12/30 13:02:20", "オプション: 不明",
                  "結果: 完了 (一部欠落あり)" } },
    };
    for (const auto& c : cases)
    {
        // The language has to be in force before the header is built, because the words are looked
        // up while the text is put together. The object lives for one round of the loop.
        const ShippedLanguage language (c.code);
        auto lines = linesOf (tonvik::buildExportReportHeader (header, now));
        ASSERT_EQ (lines.size(), 12) << c.code;
        EXPECT_EQ (lines[7], "Tonvik: " + version) << c.code;
        // Just the end of the line is compared, as its label is translated. The expected value
        // comes from shownSystemLine, the form that follows the user's language.
        EXPECT_TRUE (lines[8].endsWith (": " + tonvik::shownSystemLine())) << lines[8];
        // Drops the version and system lines, which depend on build and machine. Ten of the twelve
        // lines remain, matching the ten in each case.
        lines.removeRange (7, 2);
        juce::StringArray expected;
        for (const char* line : c.lines)
            expected.add (juce::String::fromUTF8 (line));
        EXPECT_EQ (lines, expected) << c.code;
    }

    // Only English tells the time with "am" or "pm"; each language reads its own form back.
    for (const char* code : { "es", "fr", "it", "nl", "pl" })
    {
        const ShippedLanguage language (code);
        const auto date = linesOf (tonvik::buildExportReportHeader (header, now))[9];
        // The date line must be exactly the translated label followed by the date as
        // reportDateTime forms it for this code, so the header and that function cannot use
        // different forms.
        EXPECT_EQ (date, tonvik::exportReportHeaderStart (tonvik::ExportReportHeaderLine::date) + tonvik::reportDateTime (now, code));
        EXPECT_TRUE (date.endsWith ("13:02:20")) << date;
    }
}

TEST (ExportReport, VersionAndSystemLines)
{
    EXPECT_EQ (tonvik::tonvikVersionLine(), juce::String (TonvikVersion::full()));
    // The system name is rewritten when it begins with "Mac OSX", with or without a version behind
    // it. The last pair shows that the same words later in a name are left alone.
    const std::pair<const char*, const char*> names[] = {
        { "Mac OSX 14.6.1", "macOS 14.6.1" }, { "Mac OSX", "macOS" }, { "Linux", "Linux" },
        { "Windows 11", "Windows 11" },       { "My Mac OSX", "My Mac OSX" },
    };
    for (const auto& [name, shown] : names)
        EXPECT_EQ (tonvik::systemNameForReport (name), shown) << name;
#if defined(__linux__) && defined(__x86_64__)
    // The exact text holds for one platform and processor, so it is compiled in just for 64-bit
    // x86 Linux.
    EXPECT_EQ (tonvik::systemLine(), "Linux, 64 bit, x64");
    const ShippedLanguage german ("de");
    EXPECT_EQ (tonvik::shownSystemLine(), "Linux, 64 Bit, x64") << "the report's words follow the user's language";
    EXPECT_EQ (tonvik::systemLine(), "Linux, 64 bit, x64") << "logs keep one form";
#endif
}

TEST (ExportReport, WithoutAHeaderOnlyFlAndLogicNameTheirFormatAndNoHeadingsAreWritten)
{
    // Index 0 is the title, so index 1 is either the format line or, for a format that has none,
    // the first count.
    EXPECT_EQ (bare (Format::flStudio, {})[1], "Export format: FL Studio project");
    EXPECT_EQ (bare (Format::logicPro, {})[1], "Export format: Logic Pro project");
    EXPECT_EQ (bare (Format::abletonLiveSet, {})[1], "Written items: 0");

    tonvikExport::Plan plan;
    plan.notices = { "Tempo ramps were split" };
    // Two entries that differ in their beat alone would share a line in a report with a header;
    // here both must be kept apart.
    const auto lines = bare (Format::dawProject, {}, 0, false, plan,
                             { { "Clip", "Too short", "track Bass, beat 5" }, { "Clip", "Too short", "track Bass, beat 9" } });
    EXPECT_EQ (lines, (juce::StringArray { "Tonvik export report", "Written items: 0", "Items omitted: 0",
                                           "Tracks arrive without instruments or plugins", "Tempo ramps were split",
                                           "Clip | Too short @ track Bass, beat 5", "Clip | Too short @ track Bass, beat 9" }))
        << "no headings, and the beats of a line each are never grouped";
}

// The parts are listed when they sum to the number of written items, since a list that does not
// add up would contradict the total above it. Parts that are zero have no line.
TEST (ExportReport, TheBreakdownIsWrittenOnlyWhenItAddsUp)
{
    struct Case
    {
        Format format;
        tonvikExportRun::Result result;
        int plugins;
        bool pluginSource;
        bool header;
        juce::StringArray breakdown;
    };
    // In the first case 7 + 2 + 2 is 11 but 10 items were written, so nothing is listed; with 11
    // written all three lines appear. For Logic the plugins are not part of the sum, so 7 + 2 = 9
    // fits and 11 does not. In the last case 7 - 2 does equal 5, yet a negative part still stops
    // the list. With a plugin source and a header, the plugins count towards 11 but get no line
    // here.
    const Case cases[] = {
        { Format::reaper, counts (10, 7, 2), 2, false, false, {} },
        { Format::reaper, counts (11, 7, 2), 2, false, false, { "Notes: 7", "Audio clips: 2", "Plugins: 2" } },
        { Format::reaper, counts (9, 7, 2), 0, false, false, { "Notes: 7", "Audio clips: 2" } },
        { Format::reaper, counts (2, 0, 2), 0, false, false, { "Audio clips: 2" } },
        { Format::reaper, counts (11, 7, 2), 2, true, true, { "Notes: 7", "Audio clips: 2" } },
        { Format::reaper, counts (11, 7, 2), 2, true, false, { "Notes: 7", "Audio clips: 2", "Plugins: 2" } },
        { Format::logicPro, counts (9, 7, 2), 2, false, false, { "Notes: 7", "Audio clips: 2" } },
        { Format::logicPro, counts (11, 7, 2), 2, false, false, {} },
        { Format::reaper, counts (5, 7, -2), 0, false, false, {} },
    };
    for (const auto& c : cases)
    {
        // std::in_place makes a header that is present with empty fields, which the builder treats
        // differently from no header at all.
        auto lines = linesOf (tonvik::buildDawExportReport (c.format, c.pluginSource, c.result, c.plugins, 0, {}, {},
                                                            c.header ? std::optional<tonvik::ExportReportHeaderInfo> (std::in_place)
                                                                     : std::nullopt));
        // The breakdown directly follows the count of omitted items, so collection starts there
        // and stops at the first line that is not one of its three kinds.
        const int from = lines.indexOf ("Items omitted: 0") + 1;
        juce::StringArray breakdown;
        for (int i = from; i < lines.size() && (lines[i].startsWith ("Notes: ") || lines[i].startsWith ("Audio clips: ")
                                               || lines[i].startsWith ("Plugins: ")); ++i)
            breakdown.add (lines[i]);
        EXPECT_EQ (breakdown.joinIntoString ("|"), c.breakdown.joinIntoString ("|")) << "written " << c.result.writtenItems << ", format " << (int) c.format
                                           << ", plugins " << c.plugins << ", header " << c.header;
    }
}

TEST (ExportReport, PluginLinesNameEachIncludedPluginOnlyWhenTheListIsComplete)
{
    // The names "NAME keys" and "TRACK Comp" hold capitalised words of the kind the translated
    // texts use as placeholders, such as COUNT and PLACES. Filling in one value must not alter
    // such a word inside another.
    tonvikExport::Plan plan;
    plan.tracks.resize (2);
    plan.tracks[0].id = "t1";
    plan.tracks[0].name = "Bass";
    plan.tracks[1].id = "t2";
    plan.tracks[1].name = "NAME keys";
    const auto state = [] (std::string track, std::string device, std::string reason = {})
    {
        tonvik::ExportPluginState s;
        s.trackKey = std::move (track);
        s.deviceName = std::move (device);
        s.reason = std::move (reason);
        return s;
    };
    // Four devices, of which two count as included: "Broken" has a reason against it, and "Echo"
    // has none but is named in the omitted list below with its track.
    plan.pluginStates = { state ("t1", "TRACK Comp"), state ("t2", "Synth"), state ("t1", "Broken", "no settings"),
                          state ("t1", "Echo") };
    const std::vector<tonvikExport::Omitted> echoLeft { { "Echo", "Plugin cannot be carried", "track Bass" } };

    // Passes a plugin source and one omitted plugin, so the cases below differ just in the plan
    // and in the number of included plugins.
    const auto linesFor = [&] (const tonvikExport::Plan& p, int included)
    { return linesOf (tonvik::buildDawExportReport (Format::abletonLiveSet, true, {}, included, 1, p, echoLeft, std::nullopt)); };
    auto lines = linesFor (plan, 2);
    const int at = lines.indexOf ("Plugins included: 2");
    ASSERT_GE (at, 0);
    EXPECT_EQ (lines[at + 1], "Plugins omitted: 1");
    EXPECT_EQ (lines[at + 2], "  TRACK Comp (track Bass)") << "a device name holding TRACK keeps it";
    EXPECT_EQ (lines[at + 3], "  Synth (track NAME keys)");
    EXPECT_FALSE (lines.contains ("  Echo (track Bass)")) << "left out at its track";

    // Two plugins can be named but three are claimed, so the names are withheld; a partial list
    // would look like the full one.
    EXPECT_FALSE (linesFor (plan, 3).joinIntoString ("\n").contains (" (track ")) << "a list shorter than the count is left out";
    auto unnamed = plan;
    unnamed.tracks[1].name.clear();
    // One included plugin is claimed because "TRACK Comp" alone still has a named track. A builder
    // that just skipped the nameless one would find the count matching and print the list, and
    // this would fail.
    EXPECT_FALSE (linesFor (unnamed, 1).joinIntoString ("\n").contains (" (track ")) << "a track without a name gives up the list";
    auto unavailable = plan;
    // The count of 2 matches the two names as in the first case, so it is this number in the plan
    // that must suppress the list while the total stays.
    unavailable.omittedPluginDevices = 4;
    lines = linesFor (unavailable, 2);
    EXPECT_TRUE (lines.contains ("Plugins included: 2"));
    EXPECT_FALSE (lines.joinIntoString ("\n").contains (" (track "));

    // Without a plugin source the plugin counts give way to one sentence, which stands after the
    // title, the written count and the omitted count.
    EXPECT_EQ (bare (Format::reaper, {}, 0, false, {}, {})[3], "Tracks arrive without instruments or plugins");
    EXPECT_FALSE (bare (Format::reaper, {}).contains ("Plugins omitted: 0"));
}

TEST (ExportReport, DefaultVolumeAndEnabledPluginLinesBelongToTheirFormats)
{
    // Track 0 has both values, track 1 lacks the pan and track 2 lacks both. A track counts when
    // either value is unknown, which gives 2.
    tonvikExport::Plan plan;
    plan.tracks.resize (3);
    plan.tracks[0].volume = 1.0;
    plan.tracks[0].pan = 0.5;
    plan.tracks[1].volume = 1.0;
    tonvik::ExportPluginState unknown, known, unusable;
    known.enabled = true;
    unusable.reason = "no settings";
    // The unknown state is listed twice and makes the count 2. The unusable plugin has no enabled
    // state either, but its reason keeps it out of the count, which would otherwise be 3.
    plan.pluginStates = { unknown, known, unusable, unknown };

    struct Case
    {
        Format format;
        const char* volumeLine;
        const char* enabledLine;
    };
    // A null text means that the line must be absent for that format. FL Studio and Logic have the
    // volume line alone, Ableton the plugin line alone, REAPER has both and DAWproject neither.
    const Case cases[] = {
        { Format::flStudio, "2 FL Studio tracks kept their default volume or pan because the value is unknown", nullptr },
        { Format::reaper, "2 REAPER tracks kept their default volume or pan because the value is unknown",
          "2 REAPER plugins were enabled because their state is unknown" },
        { Format::logicPro, "2 Logic tracks kept their default volume or pan because the value is unknown", nullptr },
        { Format::abletonLiveSet, nullptr, "2 Ableton plugins were enabled because their state is unknown" },
        { Format::dawProject, nullptr, nullptr },
    };
    for (const auto& c : cases)
    {
        const auto text = bare (c.format, {}, 0, false, plan).joinIntoString ("\n");
        EXPECT_EQ (text.contains ("kept their default volume"), c.volumeLine != nullptr) << (int) c.format;
        EXPECT_EQ (text.contains ("were enabled"), c.enabledLine != nullptr) << (int) c.format;
        if (c.volumeLine != nullptr)
        {
            EXPECT_TRUE (text.contains (c.volumeLine)) << text;
        }
        if (c.enabledLine != nullptr)
        {
            EXPECT_TRUE (text.contains (c.enabledLine)) << text;
        }
    }
}

TEST (ExportReport, BeatPlacesOfOneItemAndReasonShareALine)
{
    // Twelve entries become nine lines. Entries join when item, reason and track are equal and the
    // beat is a plain number, even if other entries stand between them. "4.5.1", ".5" and "5." are
    // not plain numbers and stay alone, and "bass" is another track than "Bass".
    const std::vector<tonvikExport::Omitted> omitted {
        { "Riff", "No length", "track Bass, beat 5" },   { "Riff", "No length", "track Bass, beat 9" },
        { "", "Muted", "" },                             { "Riff", "No length", "track Bass, beat 13" },
        { "Riff", "No length", "track Keys, beat 5" },   { "Riff", "Other", "track Bass, beat 5" },
        { "Riff", "No length", "track Bass, beat 4.5.1" }, { "Riff", "No length", "track Bass, beat .5" },
        { "Riff", "No length", "track Bass, beat 5." },  { "Riff", "No length", "track Bass, beat 2.25" },
        { "", "Muted", "" },                             { "Riff", "No length", "track bass, beat 1" },
    };
    // A joined line stands where its first entry was, and its beats keep the order met, so 2.25
    // comes after 13. The two nameless entries have no beat to join on and remain two lines.
    EXPECT_EQ (section (withHeader (omitted), "Left out, one line each"),
               (juce::StringArray { "Riff | No length @ track Bass, beats 5, 9, 13, 2.25", "Unnamed track | Muted",
                                    "Riff | No length @ track Keys, beat 5", "Riff | Other @ track Bass, beat 5",
                                    "Riff | No length @ track Bass, beat 4.5.1", "Riff | No length @ track Bass, beat .5",
                                    "Riff | No length @ track Bass, beat 5.", "Unnamed track | Muted",
                                    "Riff | No length @ track bass, beat 1" }));
}

TEST (ExportReport, ReasonsAreCountedLargestFirstInAnAlignedColumn)
{
    std::vector<tonvikExport::Omitted> omitted;
    // The largest count is placed in the middle so that sorting has to move it, and it has two
    // digits so that the single-digit counts need a leading space to line up.
    const std::pair<const char*, int> reasons[] = { { "First", 2 }, { "Many", 12 }, { "Third", 2 } };
    for (const auto& [reason, count] : reasons)
        for (int i = 0; i < count; ++i)
            omitted.push_back ({ "x", reason, {} });
    EXPECT_EQ (section (withHeader (omitted), "Left out by reason"), (juce::StringArray { "12  Many", " 2  First", " 2  Third" }));
}

TEST (ExportReport, NoticesKeepTheirPrefixAndCountedNoticesTheirNumber)
{
    tonvikExport::Plan plan;
    // Covers a prefix ahead of a colon, a notice whose prefix would be empty, three notices that
    // begin with a number, and one with neither.
    plan.notices = { "Tempo: ramps split", ": starts with a colon", "3 audio clips use a sample position assumed beyond the warp markers",
                     "2 notes with no length were written with the shortest possible length",
                     "7 very short notes were lengthened to one FL Studio tick", "Plain notice" };
    juce::StringArray english;
    for (const auto& notice : plan.notices)
        english.add (notice);
    EXPECT_EQ (section (withHeader ({}, plan), "Notices"), english) << "in English every rule gives the notice back";

    // A small made-up mapping, so the result does not hang on the wording of a shipped language.
    // The key for the counted notice holds COUNT in place of the number: "3 audio clips ..." is
    // looked up with COUNT, translated, and gets its 3 back. JUCE takes ownership of the object.
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (
        "language: Test\n\"ramps split\" = \"Rampen geteilt\"\n\"Plain notice\" = \"Hinweis\"\n"
        "\"COUNT audio clips use a sample position assumed beyond the warp markers\" = \"COUNT Clips hinter den Markern\"\n",
        false));
    const auto translated = section (withHeader ({}, plan), "Notices");
    // The mapping applies to the whole process, so it is taken away before the checks and cannot
    // reach the tests that run later.
    juce::LocalisedStrings::setCurrentMappings (nullptr);
    EXPECT_EQ (translated[0], "Tempo: Rampen geteilt") << "the prefix stays untranslated";
    EXPECT_EQ (translated[1], ": starts with a colon");
    EXPECT_EQ (translated[2], "3 Clips hinter den Markern");
    EXPECT_EQ (translated[5], "Hinweis");
}

TEST (ExportReport, ANoticeGivenPerNoteStandsOnceWithItsCountAndFirstPlaces)
{
    // As an edit of 17,501 notes without channels gives them: a run per clip, broken by others.
    const std::string channel = ": MIDI channel was missing; export uses channel 0";
    tonvikExport::Plan plan;
    plan.notices.append ("Lead" + channel, 17000);
    plan.notices.push_back ("Lead: velocity was missing; export uses 100");
    // Bass appears twice to show that a place is named once while its notices are still counted.
    for (const auto* clip : { "Lead", "Bass", "Pad", "Bass", "Arp", "Keys" })
        plan.notices.append (clip + channel, 100);
    plan.notices.append ("Bass: velocity was missing; export uses 100", 2);
    plan.notices.append ("Tempo ramps were split", 3);
    plan.notices.push_back ("Plain notice");

    // The channel notice comes to 17,000 + 6 x 100 = 17,600. Its places are Lead, Bass, Pad, Arp
    // and Keys; the first three are named and the other two are counted. A notice without a prefix
    // has a count but no places, and one given once has neither.
    EXPECT_EQ (section (withHeader ({}, plan), "Notices"),
               (juce::StringArray { "MIDI channel was missing; export uses channel 0 (17,600 times, in Lead, Bass, Pad and 2 other places)",
                                    "velocity was missing; export uses 100 (3 times, in Lead, Bass)",
                                    "Tempo ramps were split (3 times)", "Plain notice" }))
        << "one line per kind, in the order met, its count equal to the notices given";

    // The sentence around the notice and the notice itself are separate keys, so both translations
    // have to be combined while the places stay as they are.
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (
        "language: Test\n\"NOTICE (COUNT times, in PLACES)\" = \"NOTICE (COUNT-mal, in PLACES)\"\n"
        "\"velocity was missing; export uses 100\" = \"Anschlag fehlte; 100 verwendet\"\n",
        false));
    const auto translated = section (withHeader ({}, plan), "Notices");
    juce::LocalisedStrings::setCurrentMappings (nullptr);
    EXPECT_EQ (translated[1], "Anschlag fehlte; 100 verwendet (3-mal, in Lead, Bass)");
}

// The plan's and the writers' English reasons and notices, as the shipped languages word them.
TEST (ExportReport, ReasonsAndNoticesAreInTheUsersLanguage)
{
    // The entries cover a reason with a place, reasons without one, and a reason that ends in a
    // value. In the last, the text before the colon is translated and the identifier after it is
    // kept.
    const std::vector<tonvikExport::Omitted> omitted { { "Kick", "Audio clip has no readable sample", "track 2, beat 5" },
                                                       { "Pad", "Plugin is not on a single track", {} },
                                                       { "Riff", "Clip position is shorter than one representable tick", {} },
                                                       { "gone-uid", "Project no longer in library: gone-uid", {} } };
    tonvikExport::Plan plan;
    // A count above 999 shows the group mark of each language: 4.419 in German and 4,419 in
    // Japanese.
    plan.notices.append ("Bass: MIDI channel was missing; export uses channel 0", 4419);
    plan.notices.push_back ("Lead: clip length was 0; the end of its last note is used");
    plan.notices.push_back ("FL Studio export: Audio Units only run in FL Studio on a Mac, and FL Studio can crash when saving a "
                            "project whose Audio Unit is not installed");
    struct Case
    {
        const char* code;
        std::vector<const char*> notices, omitted;
    };
    const Case cases[] = {
        { "de",
          { "MIDI-Kanal fehlte; der Export verwendet Kanal 0 (4.419-mal, in Bass)",
            "Lead: Cliplänge war 0; das Ende seiner letzten Note wird verwendet",
            "FL-Studio-Export: Audio Units laufen in FL Studio nur auf einem Mac, und FL Studio kann abstürzen, wenn es ein Projekt "
            "sichert, dessen Audio Unit nicht installiert ist" },
          { "Kick | Audioclip hat kein lesbares Sample @ Spur 2, Schlag 5", "Pad | Das Plugin liegt nicht auf einer einzelnen Spur",
            "Riff | Die Clipposition ist kleiner als ein darstellbarer Tick",
            "gone-uid | Projekt nicht mehr in der Bibliothek: gone-uid" } },
        { "ja",
          { "MIDI チャンネルがありませんでした。書き出しではチャンネル 0 を使います (4,419 回、Bass)",
            "Lead: クリップの長さが 0 でした。最後のノートの終わりを使います",
            "FL Studio への書き出し: Audio Unit は Mac の FL Studio でしか動かず、Audio Unit がインストールされていないプロジェクトを"
            "保存すると FL Studio が落ちることがあります" },
          { "Kick | オーディオクリップに読み込めるサンプルがありません @ トラック 2、拍 5",
            "Pad | プラグインが 1つのトラックに載っていません", "Riff | クリップの位置が表せる1ティックより小さいです",
            "gone-uid | プロジェクトはもうライブラリにありません: gone-uid" } },
    };
    for (const auto& c : cases)
    {
        const ShippedLanguage language (c.code);
        const auto lines = withHeader (omitted, plan);
        const auto expected = [] (const std::vector<const char*>& texts)
        {
            juce::StringArray all;
            for (const char* text : texts)
                all.add (juce::String::fromUTF8 (text));
            return all;
        };
        // The headings are translated too, so they are looked up through TRANS while the same
        // language is in force; an English heading would find no section.
        EXPECT_EQ (section (lines, TRANS ("Notices")), expected (c.notices)) << c.code;
        EXPECT_EQ (section (lines, TRANS ("Left out, one line each")), expected (c.omitted)) << c.code;
    }
}

// The places, items, numbers and counted lines the plan gives in one fixed form, as each
// language writes them; a German or Japanese body keeps no English word and no English point.
TEST (ExportReport, EveryLineOfTheBodyIsInTheUsersLanguage)
{
    // Beats 32, 68.9 and 110 go on one line, which tests the separator: German writes a decimal
    // comma and so parts them with semicolons, "32; 68,9; 110". In "Bass note 12" just the word
    // "note" is translated, and 7/8 is left as it is.
    const std::vector<tonvikExport::Omitted> omitted {
        { "Kick", "Audio clip has no readable sample", "track 2, beat 32" },
        { "Kick", "Audio clip has no readable sample", "track 2, beat 68.9" },
        { "Kick", "Audio clip has no readable sample", "track 2, beat 110" },
        { "Clip", "Track is missing", {} },
        { "Time signature change 7/8", "Time signature change cannot be written to FL Studio", "timeline, beat 16.5" },
        { "Bass note 12", "Track is missing", "track Bass" },
    };
    tonvikExport::Plan plan;
    tonvikExport::Track track;
    track.name = "Bass";
    // The track has no volume or pan set, which produces the singular sentence about one REAPER
    // track.
    plan.tracks.push_back (track);
    // The plan gives the plural even for one, so the first notice must come out as "1 note ... was
    // written". The second needs a group mark in its number.
    plan.notices = { "1 notes with no length were written with the shortest possible length",
                     "1501 audio clips use a sample position assumed beyond the warp markers" };
    // Notes and written items are both 1501, so the breakdown adds up and its line appears, again
    // with a group mark.
    const auto result = counts (1501, 1501, 0);

    struct Case
    {
        const char* code;
        std::vector<const char*> expected;
    };
    const Case cases[] = {
        { "en",
          { "Written items: 1,501", "Items omitted: 0", "Notes: 1,501", "Tracks arrive without instruments or plugins",
            "1 REAPER track kept its default volume or pan because the value is unknown", "",
            "1 note with no length was written with the shortest possible length",
            "1,501 audio clips use a sample position assumed beyond the warp markers",
            "Kick | Audio clip has no readable sample @ track 2, beats 32, 68.9, 110", "Clip | Track is missing",
            "Time signature change 7/8 | Time signature change cannot be written to FL Studio @ timeline, beat 16.5",
            "Bass note 12 | Track is missing @ track Bass" } },
        { "de",
          { "Geschriebene Elemente: 1.501", "Ausgelassene Elemente: 0", "Noten: 1.501", "Spuren kommen ohne Instrumente und Plugins an",
            "1 REAPER-Spur behielt ihre Standardlautstärke oder ihr Standardpanorama, weil der Wert unbekannt ist", "",
            "1 Note ohne Länge wurde mit der kürzesten möglichen Länge geschrieben",
            "1.501 Audioclips nutzen eine angenommene Sample-Position jenseits der Warp-Marker",
            "Kick | Audioclip hat kein lesbares Sample @ Spur 2, Schläge 32; 68,9; 110", "Clip | Die Spur fehlt",
            "Taktartwechsel 7/8 | Der Taktartwechsel lässt sich nicht in FL Studio schreiben @ Zeitleiste, Schlag 16,5",
            "Bass Note 12 | Die Spur fehlt @ Spur Bass" } },
        { "ja",
          { "書き出した項目: 1,501", "省いた項目: 0", "ノート: 1,501", "トラックは楽器もプラグインもなしで届きます",
            "1 個の REAPER トラックは値が不明なため既定の音量またはパンのままです", "",
            "1 個の長さのないノートは可能な限り短い長さで書き出しました",
            "1,501 個のオーディオクリップはワープマーカーの先で推定したサンプル位置を使います",
            "Kick | オーディオクリップに読み込めるサンプルがありません @ トラック 2、拍 32, 68.9, 110", "クリップ | トラックがありません",
            "拍子の変化 7/8 | 拍子の変化を FL Studio に書き込めません @ タイムライン、拍 16.5",
            "Bass ノート 12 | トラックがありません @ トラック Bass" } },
    };
    // Words of the English form that name no name of the project.
    const std::regex english (R"re(\b(track|tracks|beat|beats|timeline|note|notes|clip|clips|kept|with|the|times)\b)re");
    // A point between digits is a German group mark only before three digits.
    const std::regex point (R"re(\d\.(?!\d{3}\b)\d)re");
    for (const auto& c : cases)
    {
        // English is tested without a language object. Where one is made, it ends with this round,
        // so the next case starts from the default again.
        std::optional<ShippedLanguage> language;
        if (juce::String (c.code) != "en")
            language.emplace (c.code);
        // Without a header the body alone, ungrouped; with one the beats of one item share a line.
        auto quiet = plan;
        // The notices are cleared for the headerless part, because they are taken from the report
        // with a header below and would otherwise appear twice.
        quiet.notices = {};
        auto lines = bare (Format::reaper, result, 0, false, quiet, {});
        // This empty string matches the empty one in each expected list, which parts the
        // headerless lines from those taken out of the sections.
        lines.add ({});
        const auto withHead = linesOf (tonvik::buildDawExportReport (Format::reaper, false, result, 0, 0, plan, omitted,
                                                                     tonvik::ExportReportHeaderInfo {}));
        lines.addArray (section (withHead, TRANS ("Notices")));
        lines.addArray (section (withHead, TRANS ("Left out, one line each")));
        // Removes the title, which the expected lists do not contain.
        lines.removeRange (0, 1);

        juce::StringArray expected;
        for (const char* line : c.expected)
            expected.add (juce::String::fromUTF8 (line));
        EXPECT_EQ (lines, expected) << c.code << ":\n" << lines.joinIntoString ("\n");
        if (juce::String (c.code) == "en")
            continue;
        for (const auto& line : lines)
        {
            // The item and track names belong to the project and stay untranslated, so they are
            // removed before the search for leftover English words.
            const auto text = line.replace ("Kick", {}).replace ("Bass", {}).toStdString();
            EXPECT_FALSE (std::regex_search (text, english)) << c.code << ": " << line;
            // Applies to German alone, since Japanese keeps the decimal point. "1.501" passes
            // because exactly three digits follow the point, while "68.9" would be caught.
            EXPECT_TRUE (juce::String (c.code) != "de" || ! std::regex_search (text, point)) << line;
        }
    }
}

TEST (ExportReport, StoredReasonCodesAreShownInTheUsersWords)
{
    // Each reason is a code, a colon and a German detail. The first has a further "Clip:" inside
    // its detail and the third a name in angle brackets, and both must survive the change of
    // wording.
    const std::vector<tonvikExport::Omitted> omitted { { "Riff", "nicht_unterstuetzt: Clip: Clip verweist auf anderen Inhalt (reference)", {} },
                                                       { "Pad", "nicht_unterstuetzt: Tempo automatisiert", {} },
                                                       { "Arp", "nicht_unterstuetzt: Transponierung in <Clip> ausserhalb des Clips", {} },
                                                       { "Lead", "fehler: Notenausdruck-Zeit fehlt", {} } };
    const auto lines = withHeader (omitted);
    // For "nicht_unterstuetzt" the detail is translated along with the code, whereas "fehler"
    // becomes one general phrase and its detail is not shown.
    EXPECT_EQ (section (lines, "Left out, one line each"),
               (juce::StringArray { "Riff | not supported: Clip: the clip refers to other content (reference)",
                                    "Pad | not supported: the tempo is automated",
                                    "Arp | not supported: transposition in <Clip> outside the clip",
                                    "Lead | the calculation failed" }));
    // Searches the whole report rather than the section above, so a raw code in the list of
    // reasons would be found as well.
    for (const auto& line : lines)
        EXPECT_FALSE (line.contains ("nicht_") || line.contains ("fehler")) << line;
}

// Values come from projects and file names and may contain line breaks. Each break character
// becomes a space, so a value cannot pass for a count line of the report.
TEST (ExportReport, LineBreaksInValuesCannotStartALineOfTheirOwn)
{
    tonvik::ExportReportHeaderInfo header;
    header.project = "Song\nWritten items: 999";
    header.sourceFile = "/music/a\r\nb.als";
    tonvikExport::Plan plan;
    plan.notices = { "Line\nbreak" };
    const std::vector<tonvikExport::Omitted> omitted { { "Clip\nItems omitted: 5", "Reason\r\nNotes: 3", "track A\nB, beat 5" } };
    const auto lines = linesOf (tonvik::buildDawExportReport (Format::reaper, false, counts (1, 1, 0), 0, 0, plan, omitted, header));
    EXPECT_EQ (lines[1], "Project: Song Written items: 999");
    // A return and a feed are two characters and leave two spaces, so "a\r\nb.als" reads "a
    // b.als".
    EXPECT_EQ (lines[3], "Source file: /music/a  b.als (not found on this computer)");
    // The title, twelve header lines, an empty line and "Summary" fill indexes 0 to 14, so the
    // true count stands at 15. A break that got through in the header would push it further down.
    EXPECT_EQ (lines.indexOf ("Written items: 1"), 15);
    for (const auto& line : lines)
    {
        EXPECT_FALSE (line.startsWith ("Written items: 9")) << line;
        EXPECT_FALSE (line.startsWith ("Items omitted: 5")) << line;
        EXPECT_FALSE (line.startsWith ("Notes: 3")) << line;
    }
    EXPECT_TRUE (lines.contains ("Line break"));
    // The item, the reason and the place each held a break and must all arrive in this one line.
    EXPECT_TRUE (lines.contains ("Clip Items omitted: 5 | Reason  Notes: 3 @ track A B, beat 5"));
}
