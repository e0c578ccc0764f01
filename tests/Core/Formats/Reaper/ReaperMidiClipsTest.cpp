/*
 * Checks MIDI items from project text to finished clip nodes: placement, scaling, curves, pooled
 * events and refused sources. Each test puts items into one track, runs a full conversion and
 * compares the clips of the first lane together with the summarised findings. The tempo line is a
 * parameter because it decides how seconds become quarter notes. Items whose timing cannot be
 * stated exactly give no clip and are counted instead.
 */
#include "ReaperFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
using tonvik::XmlNode;

struct MidiClip
{
    std::vector<XmlNode> clips;
    std::vector<std::string> findings;
};

// `tempo` goes in front of the track as it stands, so it can carry a TEMPOENVEX block as well, or
// be empty for a project without tempo. Even then the conversion must deliver a project.
MidiClip midiClipsOf (const std::string& items, const std::string& tempo = "TEMPO 120 4 4\n")
{
    const auto conversion = reaperConversion (reaperProject (tempo + reaperTrack (items)));
    EXPECT_TRUE (conversion.project) << conversion.error;
    return { laneClips (conversion), findingSummary (conversion.findings) };
}

/** The clip's notes as "time+duration", from "Notes" or from "Lanes" › "Notes". */
std::vector<std::string> notesOf (const XmlNode& clip)
{
    // Notes sit directly in the clip when there are no curves and move under Lanes once a curve
    // stands beside them. Looking in both places lets the same expectations serve both shapes.
    const auto* notes = reaperNode (clip, { "Notes" });
    if (notes == nullptr)
        notes = reaperNode (clip, { "Lanes", "Notes" });
    std::vector<std::string> times;
    if (notes != nullptr)
        for (const auto& note : notes->children)
            times.push_back (attr (note, "time") + "+" + attr (note, "duration"));
    return times;
}

TEST (ReaperMidiClips, ClipsAndNotesAreInProjectQuarterNotes)
{
    // At 120 BPM, POSITION 1 and LENGTH 2 in seconds become 2 and 4 quarter notes. The note time
    // counts from the start of the clip: tick 480 of 960 per quarter is 0.5. Velocity 0x60 is 96,
    // and 96 / 127 gives the long fraction.
    const auto offEnded = midiClipsOf (reaperItem ("POSITION 1\nLENGTH 2\n" + reaperMidiSource (reaperOneNote)));
    ASSERT_EQ (offEnded.clips.size(), 1u);
    const auto& clip = offEnded.clips.front();
    EXPECT_EQ (clip.attributes, (tonvik::AttributeList { { "time", "2" }, { "duration", "4" } }));
    ASSERT_EQ (clip.children.size(), 1u);
    const auto& note = clip.children.front().children.front();
    EXPECT_EQ (note.attributes, (tonvik::AttributeList { { "time", "0.5" }, { "duration", "0.5" }, { "channel", "0" }, { "key", "60" },
                                                         { "vel", "0.7559055118110236" }, { "rel", "0" } }));

    // A note-on with velocity 0 ends the note but carries no release velocity, so rel is left out
    // instead of being written as 0.
    const auto onEnded = midiClipsOf (reaperItem (reaperMidiSource ("E 480 90 3c 60\nE 480 90 3c 00\n")));
    EXPECT_EQ (attr (onEnded.clips.front().children.front().children.front(), "rel"), "-");
    EXPECT_TRUE (onEnded.findings.empty());
}

TEST (ReaperMidiClips, RateOffsetLoopAndOwnTempoScaleTheClip)
{
    // Event times are deltas, so the last event falls on tick 480 + 480 + 1920 = 2880. That makes
    // the source 3 quarter notes long, the value the loop case expects as its end. The controller
    // also adds a curve, which puts the notes under Lanes.
    const std::string source = reaperMidiSource (reaperOneNote + "E 1920 b0 07 00\n");
    // An offset leaves the notes where they are and only moves playStart: SOFFS 1 is 1 s, or 2
    // quarter notes at 120 BPM. A second SOFFS value is already in quarter notes and is taken
    // unchanged. An offset in seconds is counted back from the item's position, so position 2 with
    // offset 3 would begin before the project does, and position 2 with offset 1 spans the tempo
    // change at 1.5 s; both are refused.
    const struct
    {
        const char* label;
        std::string item;
        std::string tempo;
        std::vector<std::string> notes;
        std::string playStart, loopEnd;
        std::vector<std::string> findings;
    } cases[] = {
        { "plain", "LENGTH 2\n", "TEMPO 120 4 4\n", { "0.5+0.5" }, "-", "-", {} },
        { "twice the rate", "PLAYRATE 2\n", "TEMPO 120 4 4\n", { "0.25+0.25" }, "-", "-", {} },
        { "an offset in seconds", "POSITION 1\nSOFFS 1\n", "TEMPO 120 4 4\n", { "0.5+0.5" }, "2", "-", {} },
        { "an offset in quarter notes wins", "SOFFS 1 4\n", "TEMPO 120 4 4\n", { "0.5+0.5" }, "4", "-", {} },
        { "no offset", "SOFFS 0 0\n", "TEMPO 120 4 4\n", { "0.5+0.5" }, "-", "-", {} },
        { "a loop over the whole source", "LOOP 1\n", "TEMPO 120 4 4\n", { "0.5+0.5" }, "-", "3", {} },
        { "an offset past the start", "POSITION 2\nSOFFS 3\n", "TEMPO 120 4 4\n", {}, "-", "-", { "reaper_clip_zeit_nicht_belegt=1" } },
        { "an offset over a tempo change", "POSITION 2\nSOFFS 1\n", "TEMPO 120 4 4\n<TEMPOENVEX\nPT 1.5 60 1\n>\n", {}, "-", "-",
          { "reaper_clip_zeit_nicht_belegt=1" } },
    };
    for (const auto& c : cases)
    {
        const auto read = midiClipsOf (reaperItem (c.item + source), c.tempo);
        EXPECT_EQ (read.findings, c.findings) << c.label;
        if (! c.findings.empty())
        {
            EXPECT_TRUE (read.clips.empty()) << c.label;
            continue;
        }
        ASSERT_EQ (read.clips.size(), 1u) << c.label;
        EXPECT_EQ (notesOf (read.clips.front()), c.notes) << c.label;
        EXPECT_EQ (attr (read.clips.front(), "playStart"), c.playStart) << c.label;
        // A loop begins at the start of the source, so loopStart must be 0 whenever a loop end is
        // present, and absent otherwise.
        EXPECT_EQ (attr (read.clips.front(), "loopStart"), c.loopEnd == "-" ? "-" : "0") << c.label;
        EXPECT_EQ (attr (read.clips.front(), "loopEnd"), c.loopEnd) << c.label;
    }
}

TEST (ReaperMidiClips, ASourceAtItsOwnTempoNeedsASteadyProjectTempo)
{
    const auto source = [] (const std::string& ignoreTempo) { return reaperMidiSource (reaperOneNote + ignoreTempo); };
    // At 90 BPM a quarter note lasts 60 / 90 s, which is 4/3 of a quarter note at 120 BPM. The
    // note's 0.5 therefore becomes 0.666...
    const auto own = midiClipsOf (reaperItem ("LENGTH 4\n" + source ("IGNTEMPO 1 90 4 4\n")));
    ASSERT_EQ (own.clips.size(), 1u);
    EXPECT_EQ (notesOf (own.clips.front()), (std::vector<std::string> { "0.6666666666666666+0.6666666666666666" }));

    // A source tempo is not combined with a rate or an offset, and it needs one project tempo
    // throughout the item: the last case changes tempo at 2 s inside an item of 4 s.
    const struct
    {
        const char* label;
        std::string item, tempo;
    } refused[] = {
        { "a rate", "PLAYRATE 1.5\n" + source ("IGNTEMPO 1 90\n"), "TEMPO 120 4 4\n" },
        { "an offset", "SOFFS 1\n" + source ("IGNTEMPO 1 90\n"), "TEMPO 120 4 4\n" },
        { "no source tempo", source ("IGNTEMPO 1\n"), "TEMPO 120 4 4\n" },
        { "a tempo change in the item", "LENGTH 4\n" + source ("IGNTEMPO 1 90\n"), "TEMPO 120 4 4\n<TEMPOENVEX\nPT 2 100 1\n>\n" },
    };
    for (const auto& c : refused)
    {
        const auto read = midiClipsOf (reaperItem (c.item), c.tempo);
        EXPECT_TRUE (read.clips.empty()) << c.label;
        EXPECT_EQ (read.findings, (std::vector<std::string> { "reaper_clip_zeit_nicht_belegt=1" })) << c.label;
    }

    // With a first value of 0 the 90 is disregarded and the source follows the project tempo.
    const auto ignored = midiClipsOf (reaperItem (source ("IGNTEMPO 0 90\n")));
    EXPECT_EQ (notesOf (ignored.clips.front()), (std::vector<std::string> { "0.5+0.5" }));
}

TEST (ReaperMidiClips, CurvesGoIntoLanesBesideTheNotes)
{
    // All three extra events have a delta of 0 and fall on tick 960, where the note ends, hence
    // the point time of 1. Controller 0x7b (123) is kept on channel 1 but dropped on channel 0.
    const auto both = midiClipsOf (reaperItem (reaperMidiSource (reaperOneNote + "E 0 b1 7b 00\nE 0 b0 7b 00\nE 0 a0 3c 10\n")));
    ASSERT_EQ (both.clips.size(), 1u);
    const auto& clip = both.clips.front();
    ASSERT_EQ (clip.children.size(), 1u);
    const auto& lanes = clip.children.front();
    ASSERT_EQ (lanes.name, "Lanes");
    ASSERT_EQ (lanes.children.size(), 3u) << "Notes and two curves; all notes off on channel 0 is no curve";
    EXPECT_EQ (lanes.children[0].name, "Notes");
    const auto& controller = lanes.children[1];
    EXPECT_EQ (controller.children.front().attributes,
               (tonvik::AttributeList { { "expression", "channelController" }, { "channel", "1" }, { "controller", "123" } }));
    EXPECT_EQ (controller.children[1].attributes,
               (tonvik::AttributeList { { "time", "1" }, { "value", "0" }, { "interpolation", "hold" } }));
    EXPECT_EQ (lanes.children[2].children.front().attributes,
               (tonvik::AttributeList { { "expression", "polyPressure" }, { "channel", "0" }, { "key", "60" } }));

    const auto bendOnly = midiClipsOf (reaperItem (reaperMidiSource ("E 0 e0 00 40\n")));
    ASSERT_EQ (bendOnly.clips.size(), 1u);
    // The Notes lane is present even when the clip has nothing but curves.
    const auto* notes = reaperNode (bendOnly.clips.front(), { "Lanes", "Notes" });
    ASSERT_NE (notes, nullptr);
    EXPECT_TRUE (notes->children.empty());
    EXPECT_EQ (reaperNode (bendOnly.clips.front(), { "Lanes", "Points", "Target" })->attributes,
               (tonvik::AttributeList { { "expression", "pitchBend" }, { "channel", "0" } }));
}

TEST (ReaperMidiClips, PooledItemsShareTheEventsOfTheOneThatStoresThem)
{
    const std::string pool = "POOLEDEVTS {P}\n";
    // The second item names the pool but stores no events, so it takes the notes of the first. The
    // muted note is in the pool once and is reported twice, once per item.
    const auto shared = midiClipsOf (reaperItem (reaperMidiSource (pool + "Em 0 90 3e 60\nE 0 80 3e 0\n" + reaperOneNote))
                                     + reaperItem ("POSITION 4\n" + reaperMidiSource (pool)));
    ASSERT_EQ (shared.clips.size(), 2u);
    EXPECT_EQ (notesOf (shared.clips[0]), notesOf (shared.clips[1]));
    EXPECT_EQ (shared.findings, (std::vector<std::string> { "reaper_noten_stumm=2" })) << "each use counts the pool's counters";

    const auto later = midiClipsOf (reaperItem (reaperMidiSource (pool)) + reaperItem (reaperMidiSource (pool + reaperOneNote)));
    EXPECT_EQ (later.clips.size(), 2u) << "the storing item may come later";

    // A pool that no item stores leaves the item without content.
    const auto unknown = midiClipsOf (reaperItem (reaperMidiSource ("POOLEDEVTS {Q}\n")));
    EXPECT_TRUE (unknown.clips.empty());
    EXPECT_EQ (unknown.findings, (std::vector<std::string> { "reaper_clips_ohne_inhalt=1" }));
}

TEST (ReaperMidiClips, SourcesThatCannotBeReadAreCounted)
{
    // The byte 100 is hexadecimal and exceeds ff, which makes the whole source unreadable. In the
    // last case each event is left out for its own reason: a program change, a note without an end
    // and a controller with shape 3. Nothing remains for a clip, yet the separate counters are
    // still reported next to the missing content. The findings are compared in order.
    const struct
    {
        const char* label;
        std::string item, tempo;
        std::vector<std::string> findings;
    } cases[] = {
        { "a MIDI file", "<SOURCE MIDI\nFILE a.mid\n>\n", "TEMPO 120 4 4\n", { "reaper_quelle_nicht_gelesen=1" } },
        { "a byte of 100", reaperMidiSource ("E 0 90 100 40\n"), "TEMPO 120 4 4\n", { "reaper_midi_nicht_lesbar=1" } },
        { "no tempo", reaperMidiSource (reaperOneNote), "", { "tempo_nicht_lesbar", "reaper_midi_ohne_tempo=1" } },
        { "left-out events", reaperMidiSource ("E 0 c0 01\nE 0 90 3c 60\nE 0 b0 01 02\nENV 3\n"), "TEMPO 120 4 4\n",
          { "reaper_clips_ohne_inhalt=1", "reaper_ereignisse_nicht_uebernommen=1", "reaper_kanalkurven_gebogen=1",
            "reaper_noten_offen=1" } },
    };
    for (const auto& c : cases)
    {
        const auto read = midiClipsOf (reaperItem (c.item), c.tempo);
        EXPECT_TRUE (read.clips.empty()) << c.label;
        EXPECT_EQ (read.findings, c.findings) << c.label;
    }
    // The summary holds only codes and counts, so the detail text is checked on the conversion
    // itself.
    const auto withFile = reaperConversion (reaperAt120 (reaperTrack (reaperItem ("<SOURCE MIDI\nFILE a.mid\n>\n"))));
    EXPECT_EQ (withFile.findings.front().detail, "1 MIDI-Datei: 1");
}
} // namespace
