/*
 * Checks the parts of a REAPER track block, both through the functions that build them and inside
 * a whole project from written. Names go through exportName and quote, notes through
 * makeMidiSource, plugins through writeReaperPlugins and sends through routingLines. linesOf and
 * midiLines cut text into trimmed lines, so indentation is not compared there. The numbers rest on
 * 960 ticks per beat and, for items placed in seconds, on plan()'s 120 BPM, where one beat is 0.5
 * s.
 */
#include "Export/ReaperFixtures.h"

#include "Core/PluginStates/StockInstruments.h"
#include "Export/Reaper/ReaperMidiSource.h"
#include "Export/Reaper/ReaperPluginWriter.h"
#include "Export/Reaper/ReaperTrackBlock.h"
#include "Core/Bytes/NumberText.h"
#include "Support/Mp3FrameBytes.h"

#include <gtest/gtest.h>

#include <regex>

using namespace writerTest;
using namespace reaperTest;

namespace
{
using Lines = std::vector<std::string>;

Lines linesOf (const std::string& text)
{
    Lines lines;
    juce::StringArray split;
    split.addLines (juce::String::fromUTF8 (text.c_str()));
    for (const auto& line : split)
        if (line.trim().isNotEmpty())
            lines.push_back (line.trim().toStdString());
    return lines;
}

// Returns the events alone, without the three header lines and the closing line. The conditional
// yields an lvalue, so makeMidiSource counts straight into the caller's variable when one is
// given.
Lines midiLines (const std::vector<tonvikExport::Note>& notes, double start = 0, bool muted = false, std::int32_t* count = nullptr)
{
    std::int32_t written = 0;
    const auto lines = linesOf (makeMidiSource (notes, count != nullptr ? *count : written, nullptr, start, muted));
    return Lines (lines.begin() + 3, lines.end() - 1);
}

tonvik::ExportPluginState reaSynth (const std::string& key, int index, std::optional<bool> enabled, std::string name = "ReaSynth")
{
    auto state = pluginState (key, index, "stock", std::move (name), {}, "instrument");
    state.pluginId = tonvik::stockInstrumentId ("reaper", "reasynth");
    state.enabled = enabled;
    return state;
}

juce::File writeBytes (const juce::File& file, const std::vector<std::uint8_t>& bytes)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData (bytes.data(), bytes.size());
    return file;
}
} // namespace

TEST (ReaperTrackBlock, NamesAreQuotedAndMadeSafeWithANote)
{
    struct Case
    {
        std::string name;
        std::string quoted;
        std::string note;
    };

    // quote takes the first delimiter the name does not contain: double quote, apostrophe, then
    // backtick. A name with all three gets backticks, so its own backtick has to become an
    // apostrophe, and that is noted. A CR LF pair gives one space, a lone CR or LF one each.
    const Case cases[] = {
        { "Bass", "\"Bass\"", "" },
        { "12\" mix", "'12\" mix'", "" },
        { "it's", "\"it's\"", "" },
        { "a\"b'c`d", "`a\"b'c'd`", "Track: REAPER name changed (backtick to apostrophe)" },
        { "one\r\ntwo", "\"one two\"", "Track: REAPER name changed (line break to space)" },
        { "a\rb\nc", "\"a b c\"", "Track: REAPER name changed (line break to space)" },
        { "x\n\"'`", "`x \"''`", "Track: REAPER name changed (line break to space; backtick to apostrophe)" },
        { "", "\"\"", "" },
    };

    for (const auto& c : cases)
    {
        tonvikExport::Notices notes;
        EXPECT_EQ (quote (exportName (c.name, notes, "Track")), c.quoted) << c.name;
        EXPECT_EQ (notes, c.note.empty() ? Lines() : Lines { c.note }) << c.name;
    }
}

TEST (ReaperTrackBlock, MidiEventsAreDeltaTicksWithNoteOffsFirst)
{
    EXPECT_EQ (midiLines ({}), (Lines { "E 0 b0 7b 00" }));

    std::int32_t count = 0;
    // After E come the delta ticks and the MIDI bytes in hex: 3c is pitch 60, 64 is velocity 100.
    // The note off follows one beat or 960 ticks later, and b0 7b 00, all notes off, closes the
    // source.
    EXPECT_EQ (midiLines ({ note (0, 1, 60) }, 0, false, &count), (Lines { "E 0 90 3c 64", "E 960 80 3c 00", "E 0 b0 7b 00" }));
    EXPECT_EQ (count, 1);

    auto second = note (1, 1, 60, 90);
    // The channel counts from 0 and goes into the low digit of the status byte, giving 99 and 89.
    // The later note is passed first below, so the result also depends on sorting.
    second.channel = 9;
    EXPECT_EQ (midiLines ({ second, note (0, 1, 60) }), (Lines { "E 0 90 3c 64", "E 960 80 3c 00", "E 0 99 3c 5a", "E 960 89 3c 00", "E 0 b0 7b 00" }))
        << "the first note's end comes before the second's start at the same tick";

    EXPECT_EQ (midiLines ({ note (3.9999, 1, 60) }, 4), (Lines { "E 0 90 3c 64", "E 960 80 3c 00", "E 0 b0 7b 00" }))
        << "0.0001 beat early rounds to the item start";
    // The start is -0.96 ticks from the item and rounds to -1, ahead of it, while the -0.096 ticks
    // of the check above round to 0. A length of 0.0001 beat also rounds to 0 ticks.
    EXPECT_EQ (midiLines ({ note (3.999, 1, 60), note (5, 0.0001, 62) }, 4), (Lines { "E 0 b0 7b 00" }))
        << "0.001 beat early and a note of no ticks are left out";

    // Em marks a muted note. When the item itself is muted, the same note is expected with a plain
    // E.
    const auto mutedNote = note (0, 0.5, 64, 100, -1, true);
    EXPECT_EQ (midiLines ({ mutedNote }), (Lines { "Em 0 90 40 64", "Em 480 80 40 00", "E 0 b0 7b 00" }));
    EXPECT_EQ (midiLines ({ mutedNote }, 0, true), (Lines { "E 0 90 40 64", "E 480 80 40 00", "E 0 b0 7b 00" }));

    EXPECT_EQ (hexByte (5), "05");
    // Values are padded to two digits but not cut: one above 255 gives three, so callers have to
    // pass a single byte.
    EXPECT_EQ (hexByte (300), "12c");

    double end = 0;
    std::int32_t ignored = 0;
    const auto block = linesOf (makeMidiSource ({ note (0, 2, 60), note (0.5, 0.5, 62) }, ignored, &end, 0, false));
    EXPECT_EQ (Lines (block.begin(), block.begin() + 3), (Lines { "<SOURCE MIDI", "HASDATA 1 960 QN", "IGNTEMPO 0" }));
    // The note that starts last ends at 1, so the end has to be the maximum over the notes and not
    // the end of the last one.
    EXPECT_EQ (end, 2) << "the end of the longest note";
}

TEST (ReaperTrackBlock, MidiItemsFollowTheSectionsWithLooseNotesLast)
{
    auto keys = track ("Keys", "k");
    keys.volume = 0.5;
    // The second section would end at 4, before its start at 8, and is refused. "red" is not a hex
    // colour and writes no COLOR line.
    keys.midiSections = { midiSection (0, 4, "Verse", "#FF0000"), midiSection (8, 4, "Backwards"), midiSection (4, 6, "", "red") };
    keys.midiSections[2].muted = true;
    // The fifth value is the index of the note's section. The last two notes give none and share
    // one loose item from beat 10 to 14.
    keys.notes = { note (0, 1, 60, 100, 0), note (4, 1, 62, 100, 2), note (10, 1, 64), note (12, 2, 65) };

    auto p = plan();
    p.tracks = { keys };
    const auto w = written (p);
    // At 0.5 s per beat the starts 0, 4 and 10 become 0, 2 and 5, and the lengths 4, 2 and 4
    // become 2, 1 and 2.
    EXPECT_EQ (w.starting ("POSITION"), (Lines { "POSITION 0", "POSITION 2", "POSITION 5" }));
    EXPECT_EQ (w.starting ("LENGTH"), (Lines { "LENGTH 2", "LENGTH 1", "LENGTH 2" }));
    // The first name is the track's own. The last belongs to the item of loose notes, which takes
    // the track's name.
    EXPECT_EQ (w.starting ("NAME"), (Lines { "NAME \"Keys\"", "NAME \"Verse\"", "NAME \"Keys\"" })) << "an empty item name writes no line";
    // 0xFF0000 is 16711680; with 0x1000000, or 16777216, added it is 33488896.
    EXPECT_EQ (w.starting ("COLOR"), (Lines { "COLOR 33488896 B" }));
    EXPECT_EQ (w.starting ("MUTE 1"), (Lines { "MUTE 1" }));
    EXPECT_EQ (w.starting ("VOLPAN"), (Lines { "VOLPAN 0.5 0 -1 -1 1" }));
    EXPECT_EQ (w.result.notesWritten, 4);
    EXPECT_EQ (texts (w.result.omitted), (Lines { "Backwards | MIDI section has an invalid position or length" }));

    auto loose = track ("", "l");
    loose.pan = 1;
    loose.notes = { note (2, 1, 60), note (0, 0.5, 61) };
    p.tracks = { loose };
    const auto single = written (p);
    EXPECT_EQ (single.starting ("NAME"), (Lines { "NAME \"\"" }));
    EXPECT_EQ (single.starting ("LENGTH"), (Lines { "LENGTH 1.5" })) << "one item from 0 to the end of the last note";
    EXPECT_EQ (single.starting ("VOLPAN"), (Lines { "VOLPAN 1 1 -1 -1 1" }));
}

TEST (ReaperTrackBlock, EffectChainsKeepTheTrackOrderAndAccountForRefusals)
{
    auto p = plan();
    const auto keys = track ("Keys", "k");
    p.pluginStates = { reaSynth ("k", 2, true), reaSynth ("k", 0, false), reaSynth ("k", 1, std::nullopt) };

    ProjectWriteResult result;
    const auto first = linesOf (writeReaperPlugins (keys, p, result));
    EXPECT_EQ (first.front(), "<FXCHAIN");
    EXPECT_EQ (Lines (first.begin() + 1, first.begin() + 4), (Lines { "SHOW 0", "LASTSEL 0", "DOCKED 0" }));
    Lines bypass, ids;
    for (const auto& line : first)
    {
        if (line.rfind ("BYPASS", 0) == 0)
            bypass.push_back (line);
        if (line.rfind ("FXID", 0) == 0)
            ids.push_back (line);
    }
    // The first value is 1 for a disabled plugin. A state that leaves enabled empty counts as
    // switched on and gives 0.
    EXPECT_EQ (bypass, (Lines { "BYPASS 1 0 0", "BYPASS 0 0 0", "BYPASS 0 0 0" })) << "index 0, the disabled one, comes first";
    ASSERT_EQ (ids.size(), 3u);
    for (const auto& id : ids)
        EXPECT_TRUE (std::regex_match (id, std::regex ("FXID \\{[0-9A-F]{32}\\}"))) << id;
    EXPECT_EQ (result.pluginsWritten, 3);

    ProjectWriteResult again;
    const auto second = linesOf (writeReaperPlugins (keys, p, again));
    EXPECT_EQ (std::count (second.begin(), second.end(), ids[0]), 0) << "a second run gives fresh identifiers";

    p.pluginStates = { reaSynth ("k", 0, true, "") };
    p.pluginStates[0].reason = "Plugin is not on a single track";
    auto other = reaSynth ("k", 1, true, "Operator");
    other.pluginId = tonvik::stockInstrumentId ("ableton", "operator");
    p.pluginStates.push_back (other);
    ProjectWriteResult refused;
    // With no plugin left to write, the result is empty text and not a chain without entries. A
    // refused state with no name is listed under its track's name, here Keys.
    EXPECT_EQ (writeReaperPlugins (keys, p, refused), "");
    EXPECT_EQ (texts (refused.omitted), (Lines { "Keys | Plugin is not on a single track | track Keys",
                                                 "Operator | This instrument cannot be written to REAPER | track Keys" }));
    EXPECT_EQ (refused.pluginsOmitted, 2);

    // Through the whole writer: the chain sits between MIDI and audio items.
    p.pluginStates = { reaSynth ("k", 0, std::nullopt) };
    auto withNotes = keys;
    withNotes.notes = { note (0, 1, 60) };
    p.tracks = { withNotes };
    const auto w = written (p);
    EXPECT_EQ (w.result.pluginsWritten, 1);
    EXPECT_EQ (w.starting ("<VST").size(), 1u);
    const auto item = std::find (w.lines.begin(), w.lines.end(), "    <ITEM");
    const auto chain = std::find (w.lines.begin(), w.lines.end(), "    <FXCHAIN");
    EXPECT_LT (item, chain);
}

TEST (ReaperTrackBlock, AudioItemsNameTheirSamplesRelativeToTheProject)
{
    const auto folder = freshFolder ("reaper-audio");
    const auto loud = wavFile (folder.getChildFile ("Samples/Loop.WAV"), 2.0);
    const auto outside = wavFile (folder.getSiblingFile ("elsewhere").getChildFile ("hit.aiff"), 1.0);
    const auto m4a = folder.getChildFile ("Samples/voice.m4a");
    // The file exists, so its refusal must come from the type and not from a missing sample. The
    // same holds for the path with a line break below, which is created as well.
    m4a.replaceWithText ("not audio");
    const auto mp3 = writeBytes (folder.getChildFile ("Samples/lame.mp3"), tonvik::test::mp3::lameStream (0, 576));
    const auto vbri = folder.getChildFile ("Samples/vbri.mp3");
    {
        auto bytes = tonvik::test::mp3::frameBytes (tonvik::test::mp3::plain (0xFB, 0));
        // In an MP3 frame of this kind a VBRI header starts at byte 36, behind 4 header bytes and
        // 32 more. The writer knows no offset for such a file and refuses the clip.
        std::memcpy (bytes.data() + 36, "VBRI", 4);
        writeBytes (vbri, bytes);
    }

    auto kept = section (loud, 0, 4, 0.25, 2);
    kept.muted = true;
    auto lineBreak = section (loud, 0, 4, 0, 2);
    lineBreak.samplePath += "\n";
    const auto withLineBreak = juce::File (juce::String::fromUTF8 (lineBreak.samplePath.c_str()));
    withLineBreak.replaceWithText ("exists");
    auto skipped = section (loud, 0, 4, 0, 2);
    skipped.skipReason = "Stretched audio section is omitted in this version";

    auto audio = track ("Loops", "a", "audio");
    // The first three sections can be written, the other six are refused in this order. The fifth
    // takes the sample from 1 to 1, which is an empty range.
    audio.audioSections = { kept,
                            section (outside, 4, 6, 0, 1),
                            section (mp3, 8, 10, 0.5, 1),
                            lineBreak,
                            section (loud, 0, 4, 1, 1),
                            section (folder.getChildFile ("Samples/gone.wav"), 0, 4, 0, 1),
                            section (m4a, 0, 4, 0, 1),
                            section (vbri, 0, 4, 0, 1),
                            skipped };
    auto p = plan();
    p.tracks = { audio };
    const auto w = written (p, folder.getChildFile ("Song.rpp"));

    EXPECT_EQ (w.starting ("<SOURCE"), (Lines { "<SOURCE WAVE", "<SOURCE WAVE", "<SOURCE MP3" }));
    EXPECT_EQ (w.starting ("FILE"), (Lines { "FILE \"Samples/Loop.WAV\"", "FILE \"../elsewhere/hit.aiff\"", "FILE \"Samples/lame.mp3\"" }));
    EXPECT_EQ (w.starting ("POSITION"), (Lines { "POSITION 0", "POSITION 2", "POSITION 4" }));
    // The MP3 section begins 3409 samples later than its 0.5 s: 3409 / 44100 is about 0.0773, so
    // SOFFS is about 0.5773. The 576 is the value given to lameStream above. The offsets of the
    // WAV and AIFF sections stay as they are.
    const auto mp3Offset = 0.5 + (576 + 529 + 2304) / 44100.0;
    EXPECT_EQ (w.starting ("SOFFS"), (Lines { "SOFFS 0.25", "SOFFS 0", "SOFFS " + *tonvik::plainNumberText (mp3Offset) }));
    EXPECT_EQ (w.starting ("MUTE"), (Lines { "MUTE 1" }));
    EXPECT_EQ (w.result.audioClipsWritten, 3);
    EXPECT_EQ (texts (w.result.omitted), (Lines { lineBreak.samplePath + " | Sample path contains a line break",
                                                  loud.getFullPathName().toStdString() + " | Audio section has invalid numbers",
                                                  folder.getChildFile ("Samples/gone.wav").getFullPathName().toStdString() + " | Sample file is missing",
                                                  m4a.getFullPathName().toStdString() + " | File type is not supported",
                                                  vbri.getFullPathName().toStdString() + " | MP3 offset is unknown for this file header",
                                                  loud.getFullPathName().toStdString() + " | Stretched audio section is omitted in this version" }));
    EXPECT_EQ (w.result.otherOmitted, 6);
}

TEST (ReaperTrackBlock, RoutingLinesListReceivesBeforeTheMainSend)
{
    tonvikExport::Routing routing;
    // mainSend and receives are parallel lists, indexed by track. untouched writes no line, so
    // track 0 lists just its two receives, and index 7, past both lists, gives no text.
    routing.mainSend = { tonvikExport::MainSend::untouched, tonvikExport::MainSend::off, tonvikExport::MainSend::on };
    routing.receives = { { 1, 2 }, {}, {} };
    EXPECT_EQ (routingLines (routing, 0), "    AUXRECV 1 0 1 0 0 0 0 0 0 -1:U 0 -1 ''\n    AUXRECV 2 0 1 0 0 0 0 0 0 -1:U 0 -1 ''\n");
    EXPECT_EQ (routingLines (routing, 1), "    MAINSEND 0 0\n");
    EXPECT_EQ (routingLines (routing, 2), "    MAINSEND 1 0\n");
    EXPECT_EQ (routingLines (routing, 7), "");
}

TEST (ReaperTrackBlock, APluginIsEitherWrittenOrCountedAsLeftOutNeverBoth)
{
    // A state on an effect channel is written on the channel's track and not listed as left
    // out; a state on no track does not land on a track that has no key either.
    auto p = plan();
    p.tracks = { track ("Unkeyed", "") };
    tonvik::Channel effect;
    effect.dawId = "fx";
    effect.name = "Reverb";
    p.channels = { effect };
    p.pluginStates = { reaSynth ("fx", 0, std::nullopt), reaSynth ("", 0, std::nullopt, "Loose") };

    const auto w = written (p);
    EXPECT_EQ (w.result.pluginsWritten, 1);
    // One of the two states is written and one left out, so the two counters add up to the number
    // of states.
    EXPECT_EQ (w.result.pluginsOmitted, 1);
    EXPECT_EQ (texts (w.result.omitted), (Lines { "Loose | Track was not exported" }));
    const auto chain = std::find (w.lines.begin(), w.lines.end(), "    <FXCHAIN");
    const auto reverb = std::find (w.lines.begin(), w.lines.end(), "    NAME \"Reverb\"");
    EXPECT_LT (reverb, chain) << "the chain sits on the channel's track";
}
