/*
 * Wraps note and envelope markup in a clip frame, runs it through readMidiClip and compares the
 * produced Clip element as text, together with the counts of what was left out. Most tests go
 * through `readClip`, which supplies the same controller table, position and notes id and starts
 * with fresh counts, so an expected count refers to one clip alone. The tests separate three
 * outcomes: a note, point or envelope that is dropped and counted, an attribute that is dropped
 * silently, and a fault that refuses the whole clip.
 */
#include "ClipFixtures.h"
#include "Core/Formats/Ableton/LiveMidiClip.h"
#include "Core/Bytes/NumberText.h"

namespace tonvik::test
{
namespace
{
// Controller table entries: 0 pitch bend, 1 channel pressure, 9 controller 7, 130 unsupported.
const std::string controllerTable = R"(<MidiControllers><ControllerTargets.0 Id="500"/><ControllerTargets.1 Id="501"/>)"
                                    R"(<ControllerTargets.09 Id="502"/><ControllerTargets.9 Id="509"/><ControllerTargets.130 Id="530"/>)"
                                    R"(<ControllerTargets.131 Id="531"/></MidiControllers>)";

// Keeps the result and its counts together, since one read fills both.
struct Read
{
    ClipResult result;
    ClipCounts counts;

    // A refused clip turns into its error text, so a comparison that expected a clip fails with
    // the reason in the message instead of reading an empty result.
    std::string content() const { return result.clip ? xml (*result.clip) : "refused: " + result.error; }
};

Read readClip (const std::string& inner)
{
    // The table is passed on by address, so it needs a name that lives through the call.
    const auto controllers = parsed (controllerTable);
    Read read;
    // 1 and 2 are the clip's position, which a refusal prints in the form "3/4" (see
    // ARefusedFrameIsPassedOn). "n_1_2" becomes the id of the Notes element.
    read.result = readMidiClip (parsed (ClipText().inner (inner).text()), &controllers, 1, 2, read.counts, "n_1_2");
    return read;
}

// Expected values are divided and formatted here rather than typed in, because 64/127 and its like
// have long decimal texts that must match to the last digit.
std::string ratio (double v, double range)
{
    return *shortestNumberText (v / range, false);
}

// The tests vary only what is inside the clip, so each expected Clip element opens with the same
// frame.
const std::string head = R"(<Clip time="8" duration="4" enable="true">)";

TEST (MidiClip, NotesKeyTrackByKeyTrack)
{
    // Notes stay grouped by key track in source order and are not sorted by time: key 62 at time 1
    // comes before key 60 at time 0. Velocity 127 becomes 1, and a velocity of 0 still makes a
    // note. Only the note with an OffVelocity gets a rel attribute.
    const auto read = readClip (notesOf ({ keyTrack ("62", { note ("1", "0.25", "100") }),
                                           keyTrack ("60", { note ("0", "0.5", "127", "OffVelocity=\"64\""), note ("2", "1", "0") }) }));
    EXPECT_EQ (read.content (), head + "<Notes id=\"n_1_2\">"
                                       "<Note time=\"1\" duration=\"0.25\" key=\"62\" channel=\"0\" vel=\"" + ratio (100, 127) + "\"/>"
                                       "<Note time=\"0\" duration=\"0.5\" key=\"60\" channel=\"0\" vel=\"1\" rel=\"" + ratio (64, 127) + "\"/>"
                                       "<Note time=\"2\" duration=\"1\" key=\"60\" channel=\"0\" vel=\"0\"/></Notes></Clip>");
    EXPECT_TRUE (read.counts.missingNoteAttributes.empty());
}

TEST (MidiClip, KeysKeepTheirTextAndEveryVelocityItsOwn)
{
    // Keys in other spellings than plain digits stay as written.
    const auto keys = readClip (notesOf ({ keyTrack ("060", { note ("0", "1", "64") }), keyTrack ("+61", { note ("0", "1", "64") }),
                                           keyTrack ("62", { note ("0", "1", "64") }), keyTrack ("6.3e1", { note ("0", "1", "64") }) }));
    for (const auto* key : { "key=\"060\"", "key=\"+61\"", "key=\"62\"", "key=\"6.3e1\"" })
        EXPECT_NE (keys.content().find (key), std::string::npos) << key;

    // Texts of velocities are kept per clip; many distinct ones, some repeated, each keep their own.
    std::vector<std::string> notes;
    std::string expected;
    // 37 and 255 share no factor, so the first 255 notes take every half step from 0 to 127 once
    // (i = 1 gives 37 / 2 = 18.5) and the remaining notes repeat them. A velocity text that was
    // stored once and then mixed up with another would show as a wrong vel or rel.
    for (int i = 0; i < 600; ++i)
    {
        const auto velocity = static_cast<double> ((i * 37) % 255) / 2;
        const auto text = *shortestNumberText (velocity, true);
        notes.push_back (note ("0", "1", text, "OffVelocity=\"" + text + "\""));
        expected += "<Note time=\"0\" duration=\"1\" key=\"60\" channel=\"0\" vel=\"" + ratio (velocity, 127) + "\" rel=\"" + ratio (velocity, 127) + "\"/>";
    }
    EXPECT_EQ (readClip (notesOf ({ keyTrack ("60", notes) })).content(), head + "<Notes id=\"n_1_2\">" + expected + "</Notes></Clip>");
}

TEST (MidiClip, VelocitiesOutsideTheRangeExcludeTheNote)
{
    // The second text is the expected vel, and an empty one means the note must go. 63.5 / 127 is
    // 0.5. The value 1e-300 lies between 0 and 127 and is excluded all the same.
    const std::pair<std::string, std::string> cases[] { { "63.5", "0.5" }, { "128", "" }, { "-1", "" }, { "x", "" }, { "1e-300", "" } };
    for (const auto& [velocity, vel] : cases)
    {
        const auto read = readClip (notesOf ({ keyTrack ("60", { note ("0", "1", velocity) }) }));
        // For an excluded note this looks for an empty vel attribute, which must not turn up, so
        // `kept` is false in that case.
        const auto kept = read.content().find ("vel=\"" + vel + "\"") != std::string::npos;
        EXPECT_EQ (kept, ! vel.empty()) << velocity << "\n" << read.content();
        EXPECT_EQ (read.counts.excludedNotes, vel.empty() ? 1 : 0) << velocity;
    }
}

TEST (MidiClip, AnUnusableReleaseVelocityIsLeftOutSilently)
{
    // Out of range, empty and absent altogether: in each case the note itself stays and nothing is
    // counted, whereas an unusable Velocity costs the whole note.
    for (const auto* off : { "OffVelocity=\"128\"", "OffVelocity=\"\"", "" })
    {
        const auto read = readClip (notesOf ({ keyTrack ("60", { note ("0", "1", "64", off) }) }));
        EXPECT_EQ (read.content().find ("rel="), std::string::npos) << off;
        EXPECT_EQ (read.counts.excludedNotes, 0);
    }
}

TEST (MidiClip, SwitchedOffIncompleteAndOlderNotes)
{
    const auto read = readClip (notesOf ({ keyTrack ("60", {
        R"(Time="0" Duration="1" Velocity="64" IsEnabled="false")",
        R"(Time="0" Duration="1" Velocity="64" IsEnabled="0" Probability="1")",
        R"(Time="0" Duration="1" Velocity="64" IsEnabled="true")",
        R"(Time="1" Duration="1" Velocity="64")",
        R"(Time="2" Velocity="64" IsEnabled="true" Probability="1" VelocityDeviation="0")",
    }) }));
    // "false" and "0" both switch a note off. The excluded one is the last, which has no Duration.
    EXPECT_EQ (read.counts.disabledNotes, 2);
    EXPECT_EQ (read.counts.excludedNotes, 1);
    // Only the two notes that are kept count here: both lack Probability and VelocityDeviation,
    // and the one at time 1 also lacks IsEnabled, which leaves it switched on. The first disabled
    // note lacks the same two attributes and adds nothing.
    EXPECT_EQ (read.counts.missingNoteAttributes, (FindingCounts { { "Probability", 2 }, { "VelocityDeviation", 2 }, { "IsEnabled", 1 } }));
    EXPECT_EQ (read.content(), head + "<Notes id=\"n_1_2\"><Note time=\"0\" duration=\"1\" key=\"60\" channel=\"0\" vel=\"" + ratio (64, 127)
                                   + "\"/><Note time=\"1\" duration=\"1\" key=\"60\" channel=\"0\" vel=\"" + ratio (64, 127) + "\"/></Notes></Clip>");
}

// Trees built by code may repeat an attribute: a note reads the first of each name, as a look-up
// by name would.
TEST (MidiClip, ANoteReadsTheFirstOfARepeatedAttribute)
{
    const auto controllers = parsed (controllerTable);
    // The repeats are added to the parsed tree because well-formed XML cannot hold two attributes
    // of the same name in one element.
    auto clip = parsed (ClipText().inner (notesOf ({ keyTrack ("60", { note ("1", "2", "64", "OffVelocity=\"32\"") }) })).text());
    auto* event = firstInTree (clip, "MidiNoteEvent");
    ASSERT_NE (event, nullptr);
    // These copies stand behind the attributes from the fixture. If the last one won, the note
    // would be switched off, or have 9 as its time, duration and velocities.
    for (const auto* name : { "Time", "Duration", "Velocity", "OffVelocity", "IsEnabled", "Probability" })
        event->attributes.emplace_back (name, std::string_view (name) == "IsEnabled" ? "false" : "9");

    ClipCounts counts;
    const auto result = readMidiClip (clip, &controllers, 1, 2, counts, "n_1_2");
    ASSERT_TRUE (result.clip);
    EXPECT_EQ (xml (*result.clip), head + "<Notes id=\"n_1_2\"><Note time=\"1\" duration=\"2\" key=\"60\" channel=\"0\" vel=\""
                                       + ratio (64, 127) + "\" rel=\"" + ratio (32, 127) + "\"/></Notes></Clip>");
    EXPECT_EQ (counts.disabledNotes, 0);
    EXPECT_TRUE (counts.missingNoteAttributes.empty());
}

TEST (MidiClip, EmptyClipStillHasItsNotes)
{
    // The Notes element is written even without a single note, so its id exists for every clip
    // that is read.
    EXPECT_EQ (readClip ("").content(), head + "<Notes id=\"n_1_2\"/></Clip>");
}

TEST (MidiClip, AKeyTrackWithoutKeyRefusesTheClip)
{
    // The first key track is sound, yet its note is lost too: a missing key refuses the clip as a
    // whole, unlike a bad velocity, which costs one note.
    const auto read = readClip (notesOf ({ keyTrack ("60", { note ("0", "1", "64") }), keyTrack ("", { note ("0", "1", "64", "") }) }));
    EXPECT_EQ (read.content(), "refused: KeyTrack: MidiKey is missing");
}

TEST (MidiClip, EnvelopeTargets)
{
    // The first text is an Id from `controllerTable`. The envelope points at the Id, and the
    // entry's name decides the target: 509 belongs to entry 9 and so means controller 7.
    const std::pair<std::string, std::string> cases[] {
        { "500", R"(<Target expression="pitchBend" channel="0"/>)" },
        { "501", R"(<Target expression="channelPressure" channel="0"/>)" },
        { "509", R"(<Target expression="channelController" channel="0" controller="7"/>)" },
    };
    for (const auto& [pointee, target] : cases)
    {
        const auto read = readClip (envelopesOf (clipEnvelope (pointee, { R"(Time="0" Value="0")" })));
        // The match ends after the point's time, which leaves the values to EnvelopeValues. A
        // usable envelope also moves the Notes element into a Lanes element.
        EXPECT_NE (read.content().find ("<Lanes><Notes id=\"n_1_2\"/><Points>" + target + "<RealPoint time=\"0\""), std::string::npos)
            << pointee << "\n" << read.content();
        EXPECT_EQ (read.counts.unsupportedTargets, 0);
    }

    // Entry 130, entries past it, non-canonical names, unknown ids and a missing target.
    for (const auto& envelope : { clipEnvelope ("530", { R"(Time="0" Value="0")" }), clipEnvelope ("531", { R"(Time="0" Value="0")" }),
                                  clipEnvelope ("502", { R"(Time="0" Value="0")" }), clipEnvelope ("999", { R"(Time="0" Value="0")" }),
                                  std::string ("<ClipEnvelope/>") })
    {
        const auto read = readClip (envelopesOf (envelope));
        // With no envelope left, Notes stands directly in the clip and no Lanes element is
        // written.
        EXPECT_EQ (read.content(), head + "<Notes id=\"n_1_2\"/></Clip>") << envelope;
        EXPECT_EQ (read.counts.unsupportedTargets, 1) << envelope;
    }
}

TEST (MidiClip, EnvelopeValues)
{
    // Pitch bend maps -8192 to 8191 onto 0 to 1 as (value + 8192) / 16383, so 0.5 gives 8192.5 /
    // 16383. The centre is an exception: 0 must give exactly 0.5, although 8192 / 16383 is
    // slightly more. The other targets divide by 127. An empty third text means the point is
    // invalid.
    const std::tuple<std::string, std::string, std::string> cases[] {
        { "500", "8191", "1" }, { "500", "-8192", "0" }, { "500", "0", "0.5" }, { "500", "0.5", ratio (8192.5, 16383) },
        { "500", "8192", "" }, { "509", "127", "1" }, { "509", "63.5", "0.5" }, { "509", "128", "" }, { "501", "-1", "" },
        { "501", "x", "" },
    };
    for (const auto& [pointee, value, normalized] : cases)
    {
        // The second point is valid for each of these targets, so a count of 1 belongs to the
        // point under test.
        const auto read = readClip (envelopesOf (clipEnvelope (pointee, { "Time=\"1\" Value=\"" + value + "\"", R"(Time="2" Value="0")" })));
        const auto point = "<RealPoint time=\"1\" value=\"" + normalized + "\" interpolation=\"linear\"/>";
        EXPECT_EQ (read.content().find (point) != std::string::npos, ! normalized.empty()) << value << "\n" << read.content();
        EXPECT_EQ (read.counts.invalidPoints, normalized.empty() ? 1 : 0) << value;
    }
}

TEST (MidiClip, StartValueBecomesAPointAtZero)
{
    // An event at a negative time holds the value the envelope starts with and is written at time
    // 0. It comes last in the source here and must still lead the points.
    const auto read = readClip (envelopesOf (clipEnvelope ("509", { R"(Time="2" Value="50")", R"(Time="-63072000" Value="100")" })));
    EXPECT_NE (read.content().find ("<RealPoint time=\"0\" value=\"" + ratio (100, 127) + "\" interpolation=\"linear\"/>"
                                    "<RealPoint time=\"2\" value=\"" + ratio (50, 127) + "\" interpolation=\"linear\"/>"),
               std::string::npos) << read.content();

    // An unreadable start event forgets the start value read before it.
    const auto forgotten = readClip (envelopesOf (clipEnvelope ("509", { R"(Time="-63072000" Value="100")", R"(Time="-1" Value="x")",
                                                                         R"(Time="2" Value="50")", R"(Value="50")" })));
    EXPECT_EQ (forgotten.content().find ("time=\"0\""), std::string::npos) << forgotten.content();
    // The two are the start event with value x and the event without a Time. The point at 2
    // remains valid.
    EXPECT_EQ (forgotten.counts.invalidPoints, 2);
}

TEST (MidiClip, BentOrEmptyEnvelopesLeaveNothing)
{
    // One curve control on the second event discards the whole envelope, including the straight
    // point before it.
    const auto bent = readClip (envelopesOf (clipEnvelope ("509", { R"(Time="0" Value="1")", R"(Time="1" Value="2" CurveControl1X="0.5")" })));
    EXPECT_EQ (bent.content(), head + "<Notes id=\"n_1_2\"/></Clip>");
    EXPECT_EQ (bent.counts.bentEnvelopes, 1);

    // An envelope without events disappears too, but without being counted anywhere.
    const auto empty = readClip (envelopesOf (clipEnvelope ("509", {})));
    EXPECT_EQ (empty.content(), head + "<Notes id=\"n_1_2\"/></Clip>");
    EXPECT_EQ (empty.counts.invalidPoints + empty.counts.unsupportedTargets + empty.counts.bentEnvelopes, 0);
}

TEST (MidiClip, EveryUsableEnvelopeIsOneLaneInSourceOrder)
{
    // The unsupported 999 in the middle leaves no empty lane, and controller 7 stays ahead of
    // pitch bend because it comes first in the source.
    const auto read = readClip (notesOf ({ keyTrack ("60", { note ("0", "1", "127") }) })
                                + envelopesOf (clipEnvelope ("509", { R"(Time="0" Value="127")" }) + clipEnvelope ("999", {})
                                               + clipEnvelope ("500", { R"(Time="0" Value="0")" })));
    EXPECT_EQ (read.content(), head + "<Lanes><Notes id=\"n_1_2\"><Note time=\"0\" duration=\"1\" key=\"60\" channel=\"0\" vel=\"1\"/></Notes>"
                                      "<Points><Target expression=\"channelController\" channel=\"0\" controller=\"7\"/>"
                                      "<RealPoint time=\"0\" value=\"1\" interpolation=\"linear\"/></Points>"
                                      "<Points><Target expression=\"pitchBend\" channel=\"0\"/>"
                                      "<RealPoint time=\"0\" value=\"0.5\" interpolation=\"linear\"/></Points></Lanes></Clip>");
}

TEST (MidiClip, ARefusedFrameIsPassedOn)
{
    ClipCounts counts;
    // The error names the position passed in, 3 and 4, so the clip can be found in its set.
    const auto result = readMidiClip (parsed (ClipText().disabled ("").text()), nullptr, 3, 4, counts, "n");
    EXPECT_EQ (result.error, "Ableton clip 3/4: Disabled is missing or invalid");
}
} // namespace
} // namespace tonvik::test
