/*
 * Checks how the chosen filters and the studio mode are turned into one JSON text and read back.
 * The reader changes the filters and mode it is handed in place, so the tests preset both and then
 * look at what was replaced and what stayed. Values are judged one by one: a bad one is passed
 * over while its neighbours still take effect. A text whose root is no object changes nothing and
 * leaves one log line.
 */
#include "FilterStudio/FilterStudioState.h"

#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

namespace tonvik::test
{
namespace
{
using Filters = FilterStudioModel::Filters;

// The optional choices (length, pitch, tempo, key and so on) are left out while unset, whereas the
// mode, the plugin role, the flags and the type list appear even at their defaults. The whole
// string is compared, so the order of the keys and the spacing count too.
TEST (FilterStudioState, DefaultFiltersWriteOnlyWhatIsAlwaysWritten)
{
    EXPECT_EQ (studioFiltersToText ({}, StudioMode::midiClips),
               R"({"mode": 0, "pluginRole": 0, "pluginMissing": false, "several": false, "hideUnnamed": false, "types": [], "noType": false})");
}

TEST (FilterStudioState, EveryChoiceComesBackAsWritten)
{
    Filters filters;
    filters.length = 3;
    // Zero is a real choice here and differs from unset, so it has to appear in the text as
    // "pitch": 0.
    filters.pitch = 0;
    filters.tempoBand = 4;
    filters.tempo = 128.5;
    filters.key = "F# minor";
    filters.program = "bitwig";
    // The name holds a letter outside ASCII, a quote and a backslash, so it survives only if the
    // text is escaped and decoded correctly. CharPointer_UTF8 tells JUCE how to read the bytes of
    // the literal.
    filters.plugin = juce::String (juce::CharPointer_UTF8 ("Ü\"ber \\ synth")).toStdString();
    filters.pluginRole = 2;
    filters.pluginMissing = filters.several = filters.hideUnnamed = filters.noType = true;
    // Four masks go into the single "types" list, in the order instrument, role, contains, form.
    // The reader has to put each word back on its own axis, which the comparison of the whole
    // struct below checks.
    filters.instrumentTypes = FilterStudioModel::typeBit ("drums") | FilterStudioModel::typeBit ("fx");
    filters.roleTypes = FilterStudioModel::typeBit ("arp");
    filters.containsTypes = FilterStudioModel::typeBit ("kick");
    filters.formTypes = FilterStudioModel::typeBit ("loop");

    const auto text = studioFiltersToText (filters, StudioMode::both);
    // The start and end are compared literally; the program, plugin, role and flags between them
    // are covered by reading the text back.
    EXPECT_TRUE (text.startsWith (R"({"mode": 2, "length": 3, "pitch": 0, "tempoBand": 4, "tempo": 128.5, "key": "F# minor", )")) << text;
    EXPECT_TRUE (text.endsWith (R"("types": ["drums", "fx", "arp", "kick", "loop"], "noType": true})")) << text;

    Filters read;
    // Starts at a mode other than the one written, so that a reader ignoring "mode" would be
    // noticed.
    auto mode = StudioMode::midiClips;
    studioFiltersFromText (text, read, mode);
    EXPECT_EQ (read, filters);
    EXPECT_EQ (mode, StudioMode::both);
    EXPECT_EQ (studioFiltersToText (read, mode), text);

    // What the program rebuilds at run time is never written.
    auto runtime = filters;
    runtime.content = "notes";
    runtime.searchActive = runtime.projectsActive = runtime.similarActive = runtime.showEmpty = true;
    runtime.searchClipIds = { 1 };
    runtime.projectIds = { 2 };
    runtime.similarScores = { { 3, 4 } };
    EXPECT_EQ (studioFiltersToText (runtime, StudioMode::both), text);
}

// Each case starts from default filters and the midiClips mode, so a refused value shows up as the
// default still being there.
TEST (FilterStudioState, EachValueIsReadOnlyWhenAcceptable)
{
    struct Case
    {
        const char* json;
        std::function<bool (const Filters&, StudioMode mode)> holds;
    };
    // Whole numbers may be written as 2.0, but fractions, strings and booleans are refused for
    // them. Pitch goes up to 3 and tempoBand up to 4, the next value being refused for each; a
    // tempo must be a number above zero. Flags need a real JSON boolean, so 1, "true" and null
    // leave them false. Empty strings leave the optional words unset, and keys match by exact
    // case, so "LENGTH" does nothing.
    const std::vector<Case> cases {
        { R"({"length": 2.0})", [] (const Filters& f, StudioMode) { return f.length == 2; } },
        { R"({"length": 2.5})", [] (const Filters& f, StudioMode) { return ! f.length; } },
        { R"({"length": 7})", [] (const Filters& f, StudioMode) { return ! f.length; } },
        { R"({"length": -1})", [] (const Filters& f, StudioMode) { return ! f.length; } },
        { R"({"length": "2"})", [] (const Filters& f, StudioMode) { return ! f.length; } },
        { R"({"length": true})", [] (const Filters& f, StudioMode) { return ! f.length; } },
        { R"({"pitch": 3, "tempoBand": 4})", [] (const Filters& f, StudioMode) { return f.pitch == 3 && f.tempoBand == 4; } },
        { R"({"pitch": 4, "tempoBand": 5})", [] (const Filters& f, StudioMode) { return ! f.pitch && ! f.tempoBand; } },
        { R"({"tempo": 128.5})", [] (const Filters& f, StudioMode) { return f.tempo == 128.5; } },
        { R"({"tempo": 90})", [] (const Filters& f, StudioMode) { return f.tempo == 90.0; } },
        { R"({"tempo": 0})", [] (const Filters& f, StudioMode) { return ! f.tempo; } },
        { R"({"tempo": -120})", [] (const Filters& f, StudioMode) { return ! f.tempo; } },
        { R"({"tempo": "120"})", [] (const Filters& f, StudioMode) { return ! f.tempo; } },
        { R"({"mode": 1})", [] (const Filters&, StudioMode mode) { return mode == StudioMode::audioFiles; } },
        { R"({"mode": 3})", [] (const Filters&, StudioMode mode) { return mode == StudioMode::midiClips; } },
        { R"({"mode": 1.5})", [] (const Filters&, StudioMode mode) { return mode == StudioMode::midiClips; } },
        { R"({"key": "", "program": "", "plugin": ""})", [] (const Filters& f, StudioMode) { return ! f.key && ! f.program && ! f.plugin; } },
        { R"({"key": 5, "program": ["ableton"]})", [] (const Filters& f, StudioMode) { return ! f.key && ! f.program; } },
        { R"({"pluginRole": 1, "pluginMissing": true})", [] (const Filters& f, StudioMode) { return f.pluginRole == 1 && f.pluginMissing; } },
        { R"({"pluginRole": 3, "pluginMissing": 1})", [] (const Filters& f, StudioMode) { return f.pluginRole == 0 && ! f.pluginMissing; } },
        { R"({"several": "true", "hideUnnamed": 1, "noType": null})",
          [] (const Filters& f, StudioMode) { return ! f.several && ! f.hideUnnamed && ! f.noType; } },
        { R"({"mode": 2, "unknown": 1, "LENGTH": 1})", [] (const Filters& f, StudioMode mode) { return mode == StudioMode::both && ! f.length; } },
    };
    for (const auto& c : cases)
    {
        Filters filters;
        auto mode = StudioMode::midiClips;
        studioFiltersFromText (c.json, filters, mode);
        EXPECT_TRUE (c.holds (filters, mode)) << c.json;
    }
}

TEST (FilterStudioState, ReadingKeepsWhatTheTextDoesNotSet)
{
    Filters current;
    current.length = 4;
    current.key = "A minor";
    current.several = true;
    current.instrumentTypes = FilterStudioModel::typeBit ("bass");
    current.formTypes = FilterStudioModel::typeBit ("oneshot");
    auto mode = StudioMode::audioFiles;

    auto filters = current;
    // Length 9 is out of range, so the 4 stays; pitch 1 is taken; "types" is a string, so bass and
    // oneshot stay. The text has no "mode", so audioFiles stays as well.
    studioFiltersFromText (R"({"length": 9, "pitch": 1, "types": "kick"})", filters, mode);
    auto expected = current;
    expected.pitch = 1;
    EXPECT_EQ (filters, expected) << "a bad value and a \"types\" that is no array keep the values";
    EXPECT_EQ (mode, StudioMode::audioFiles);

    // An array replaces every axis, and only exact label words count.
    studioFiltersFromText (R"({"types": ["Kick", 5, "kick", null, "cowbell"]})", filters, mode);
    EXPECT_EQ (filters.containsTypes, FilterStudioModel::typeBit ("kick"));
    // Bass and oneshot were still set before this read. They are gone although the array names
    // nothing on their axes, and the entries it could not use did not stop "kick" from being
    // taken.
    EXPECT_EQ (filters.instrumentTypes | filters.roleTypes | filters.formTypes, 0u);
}

TEST (FilterStudioState, ATextThatIsNoObjectIsLoggedAndChangesNothing)
{
    Filters current;
    current.tempo = 99.0;
    // Makes the second text 112 characters long, past the 80 that the log line quotes, so the cut
    // is really exercised.
    const std::string longWords (100, 'x');
    for (const juce::String& text : { juce::String (R"([{"length": 1}])"), juce::String ("plain words " + longWords), juce::String ("7") })
    {
        // A capture for each text lets the test demand exactly one line per failed read.
        LogCapture log;
        auto filters = current;
        auto mode = StudioMode::audioFiles;
        studioFiltersFromText (text, filters, mode);
        EXPECT_EQ (filters, current) << text;
        EXPECT_EQ (mode, StudioMode::audioFiles) << text;
        ASSERT_EQ (log.lines().size(), 1) << text;
        EXPECT_EQ (log.lines()[0], "Setting | filter_studio_filters unreadable | " + text.substring (0, 80));
        // The fixed words before the quoted text are 45 characters long, so a line can't exceed
        // 125 however long the setting is.
        EXPECT_LE (log.lines()[0].length(), 45 + 80);
    }

    LogCapture log;
    auto filters = current;
    auto mode = StudioMode::audioFiles;
    studioFiltersFromText ({}, filters, mode);
    EXPECT_EQ (filters, current);
    EXPECT_TRUE (log.lines().isEmpty()) << "an empty text is no setting yet";
}
} // namespace
} // namespace tonvik::test
