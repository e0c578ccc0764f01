/*
 * Checks which notes one use of a clip in a DAW project plays: their ticks, keys, lengths and
 * expressions, or the reason why the clip is refused. Small XML fragments are wrapped into a
 * project tree by fixtures, a use is picked by its place in the lane, and the result comes back as
 * a value that is either known or carries a reason. The first tests cover play ranges, loops,
 * nesting, transposition, limits and the way from raw XML to notes. The tests at the end hand the
 * same notes over as record lists and demand the result that note elements give. Times are written
 * in beats and expected in ticks, 960 to the beat.
 */
#include "Core/Analysis/Uses/ClipUses.h"
#include "Core/Analysis/Notes/UsedNotes.h"
#include "Core/Data/NoteRecords.h"
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Analysis/DawTreeFixtures.h"
#include "Support/WorkGrowth.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <memory>


namespace tonvik
{
namespace
{
    using namespace test;

    // A played note reduced to what most range tests compare. Times are ticks counted from the
    // start of the clip, not of the arrangement.
    struct Sounding
    {
        std::int64_t time;
        std::int32_t key;
        std::int64_t duration;

        // Vectors of these are compared as a whole, so the order of the notes counts in each
        // expectation, not only their set.
        bool operator== (const Sounding&) const = default;
    };

    // Lets GoogleTest print the notes of a failed comparison as readable triples instead of raw
    // bytes.
    std::ostream& operator<< (std::ostream& out, const Sounding& s)
    {
        return out << "(" << s.time << ", " << s.key << ", " << s.duration << ")";
    }

    // Does not look at whether the value is known. A test that has to tell a refused clip from a
    // silent one must check that itself before it relies on an empty list.
    std::vector<Sounding> sounding (const Value<UsedClip>& used)
    {
        std::vector<Sounding> out;
        for (const auto& n : used.value.notes)
            out.push_back ({ n.time, n.key, n.duration });
        return out;
    }

    /** One lane clip of track "t1" with the given attributes and content. */
    DawNode oneClip (const std::string& attributes, const std::string& content)
    {
        // The attributes and the content are pasted into the XML as they stand, so they must be
        // well formed, and the attributes must not repeat time, which is fixed at 0.
        return laneProject ("<Clip time=\"0\" " + attributes + ">" + content + "</Clip>");
    }

    // Plays the clip that oneClip builds; laneUse() without a number stands for the first clip of
    // the lane, which here is the only one.
    Value<UsedClip> playedAt (const std::string& attributes, const std::string& content)
    {
        return usedNotes (oneClip (attributes, content), laneUse());
    }

    std::string reasonOf (const std::string& attributes, const std::string& content)
    {
        // The check is an EXPECT because an ASSERT returns without a value and cannot stand in a
        // function that returns a string. A clip that is played after all is thus reported, and
        // the comparison by the caller still runs.
        const auto used = playedAt (attributes, content);
        EXPECT_FALSE (used.known) << attributes << " " << content;
        return used.reason;
    }

    // Keeps the given order, which the tests rely on since notes come back in document order.
    std::string notes (const std::vector<std::string>& each)
    {
        std::string text = "<Notes>";
        for (const auto& n : each)
            text += n;
        return text + "</Notes>";
    }
} // namespace

TEST (UsedNotes, LoopsRepeatTheLoopedContentAndCutNotesAtEachPassEnd)
{
    // The note lasts from 3.75 to 4.25 beats and so crosses the loop end at 4, which leaves it
    // 0.25 beats, or 240 ticks.
    const auto content = notes ({ noteXml ("3.75", "0.5", 60) });

    const auto looped = playedAt (R"(duration="8" loopStart="0" loopEnd="4")", content);
    ASSERT_TRUE (looped.known) << looped.reason;
    EXPECT_EQ (looped.origin, Origin::computed);
    EXPECT_EQ (looped.value.usedTicks, 7680);
    // Each pass is 3840 ticks long: the note sounds at 3600 in the first and at 3840 + 3600 = 7440
    // in the second. Nothing of the cut part carries over into the next pass.
    EXPECT_EQ (sounding (looped), (std::vector<Sounding> { { 3600, 60, 240 }, { 7440, 60, 240 } }));

    const auto clip = dawTree (R"(<Clip duration="8" loopStart="0" loopEnd="4" playStart="2"/>)");
    const auto stretches = asused::segments (clip, asused::envelope (clip, "beats"));
    // A segment names the content range from and to, then the tick in the clip where it begins.
    // Starting at 2 beats leaves 1920 ticks of the first pass, then comes a full pass, and the
    // last gets the remaining 7680 - 5760 = 1920 ticks.
    EXPECT_EQ (stretches, (std::vector<asused::Segment> { { 1920, 3840, 0 }, { 0, 3840, 1920 }, { 0, 1920, 5760 } }));

    // Without a play start the first pass begins at the loop start here, so the 7680 ticks divide
    // evenly and no third, empty segment may follow.
    const auto plain = dawTree (R"(<Clip duration="8" loopStart="0" loopEnd="4"/>)");
    EXPECT_EQ (asused::segments (plain, asused::envelope (plain, "beats")),
               (std::vector<asused::Segment> { { 0, 3840, 0 }, { 0, 3840, 3840 } }));

    const auto leadIn = playedAt (R"(duration="8" loopStart="0" loopEnd="4" playStart="2")", content);
    // The first stretch begins at content tick 1920, so the note moves to 3600 - 1920 = 1680; the
    // second begins at clip tick 1920 and gives 1920 + 3600 = 5520. The third stops at content
    // tick 1920, before the note.
    EXPECT_EQ (sounding (leadIn), (std::vector<Sounding> { { 1680, 60, 240 }, { 5520, 60, 240 } }));

    // A play start before the loop plays the lead-in once, in one stretch with the first pass.
    const auto before = dawTree (R"(<Clip duration="6" loopStart="2" loopEnd="4"/>)");
    // The first segment runs from 0 through the loop end, 3840 ticks; later passes return to the
    // loop start at 1920, not to 0. The two add up to 3840 + 1920 = 5760 ticks, the 6 beats of the
    // clip.
    EXPECT_EQ (asused::segments (before, asused::envelope (before, "beats")),
               (std::vector<asused::Segment> { { 0, 3840, 0 }, { 1920, 3840, 3840 } }));
}

TEST (UsedNotes, PlayRangeAndLength)
{
    const auto stopOnly = dawTree (R"(<Clip playStart="1" playStop="3"/>)");
    const auto envelope = asused::envelope (stopOnly, "beats");
    // With no duration given, the length follows from the play range: 3 - 1 = 2 beats, or 1920
    // ticks.
    EXPECT_EQ (envelope.duration, 1920);
    EXPECT_EQ (asused::segments (stopOnly, envelope), (std::vector<asused::Segment> { { 960, 2880, 0 } }));

    // The play stop cuts a longer duration.
    const auto cut = dawTree (R"(<Clip duration="8" playStart="1" playStop="3"/>)");
    EXPECT_EQ (asused::segments (cut, asused::envelope (cut, "beats")),
               (std::vector<asused::Segment> { { 960, 2880, 0 } }));

    // One note for each position against the range from 1 to 3 beats: starting before it, exactly
    // at its start, inside it, and exactly at its stop.
    const auto content = notes ({ noteXml ("0.5", "2", 60), noteXml ("1", "4", 62), noteXml ("2.5", "1", 64),
                                  noteXml ("3", "1", 65) });
    const auto played = playedAt (R"(playStart="1" playStop="3")", content);
    ASSERT_TRUE (played.known) << played.reason;
    EXPECT_EQ (played.value.usedTicks, 1920);
    // The note from 0.5 does not sound although it lasts into the range; the one at the stop does not either.
    EXPECT_EQ (sounding (played), (std::vector<Sounding> { { 0, 62, 1920 }, { 1440, 64, 480 } }));

    // A length of zero is a valid clip that plays nothing, unlike a negative one, which is
    // refused.
    const auto empty = playedAt (R"(duration="0")", content);
    ASSERT_TRUE (empty.known);
    EXPECT_EQ (empty.value.usedTicks, 0);
    EXPECT_TRUE (empty.value.notes.empty());

    // A loop in a clip without length must give no segment at all, not one of length zero.
    const auto emptyLoop = dawTree (R"(<Clip duration="0" loopStart="0" loopEnd="4"/>)");
    EXPECT_TRUE (asused::segments (emptyLoop, asused::envelope (emptyLoop, "beats")).empty());
}

// Reasons are compared word for word, because the text is the only thing that tells one refusal
// from another. The prefix separates input that is wrong (fehler) from input that is not supported
// (nicht_unterstuetzt).
TEST (UsedNotes, ContradictoryOrUnsupportedClipsAreRefused)
{
    struct Case
    {
        const char* attributes;
        const char* reason;
    };
    // Several rows differ only in one detail that selects another reason. A stop before the start
    // gives a negative length when no duration is present, but is named as such when there is one.
    // A play start exactly on the loop end is already refused, and so is a loop whose two bounds
    // are equal. The value 1e300 gets the same reason as text that is no number at all.
    const Case cases[] = {
        { R"(playStart="1")", "nicht_unterstuetzt: Clip ohne duration und ohne playStop" },
        { R"(duration="-1")", "fehler: negative Laenge" },
        { R"(playStart="3" playStop="1")", "fehler: negative Laenge" },
        { R"(duration="4" playStart="3" playStop="1")", "nicht_unterstuetzt: playStop vor playStart" },
        { R"(duration="4" loopStart="0")", "nicht_unterstuetzt: Schleife mit nur einer Grenze" },
        { R"(duration="4" loopEnd="1")", "nicht_unterstuetzt: Schleife mit nur einer Grenze" },
        { R"(duration="4" playStop="4" loopStart="0" loopEnd="1")", "nicht_unterstuetzt: Schleife zusammen mit playStop" },
        { R"(duration="4" loopStart="1" loopEnd="1")", "nicht_unterstuetzt: Schleifenende nicht nach Schleifenbeginn" },
        { R"(duration="4" loopStart="2" loopEnd="1")", "nicht_unterstuetzt: Schleifenende nicht nach Schleifenbeginn" },
        { R"(duration="4" loopStart="0" loopEnd="1" playStart="1")", "nicht_unterstuetzt: playStart hinter dem Schleifenende" },
        { R"(duration="x")", "fehler: duration \"x\" ist keine endliche Zahl" },
        { R"(duration="4" playStart="NaN")", "fehler: playStart \"NaN\" ist keine endliche Zahl" },
        { R"(duration="4" playStop="-INF")", "fehler: playStop \"-INF\" ist keine endliche Zahl" },
        { R"(duration="4" loopStart="a" loopEnd="1")", "fehler: loopStart \"a\" ist keine endliche Zahl" },
        { R"(duration="4" loopStart="0" loopEnd="1e300")", "fehler: loopEnd \"1e300\" ist keine endliche Zahl" },
        { R"(duration="4" unsupported="Inhalt &lt;Video&gt;")", "nicht_unterstuetzt: Clip: Inhalt <Video>" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (reasonOf (c.attributes, notes ({ noteXml ("0", "1", 60) })), c.reason) << c.attributes;

    // The unit stands on the lane around the clip. The clip is refused for it even though it has
    // no content that could be timed wrongly.
    const auto inSeconds = dawTree (R"(<Project><Arrangement><Lanes track="t1" timeUnit="seconds"><Clips><Clip time="0" duration="1"/></Clips></Lanes></Arrangement></Project>)");
    EXPECT_EQ (usedNotes (inSeconds, laneUse()).reason, "nicht_unterstuetzt: Clip liegt in Sekunden");

    // The second argument adds a transposing curve to the lane beside the clip. It would change
    // what the clip sounds like, so the notes are refused rather than given untransposed.
    const auto transposedLane = laneProject (R"(<Clip time="0" duration="1"/>)", R"(<Points><Target expression="transpose"/></Points>)");
    EXPECT_EQ (usedNotes (transposedLane, laneUse()).reason,
               "nicht_unterstuetzt: Transponierung in <Lanes> ausserhalb des Clips");
    // The same project with a use that does not exist: the missing use is reported, not the
    // transposition, so the use is looked up first.
    EXPECT_EQ (usedNotes (transposedLane, laneUse (5)).reason, "fehler: keine Verwendung t1/5");
}

// Separates content that plays no notes, which gives a known and empty value, from content whose
// notes cannot be worked out, which is refused. Mixing the two up would pass off a clip as silent.
TEST (UsedNotes, ContentKinds)
{
    struct Case
    {
        const char* content;
        const char* reason; // empty: a value with no notes
    };
    // Warps around audio count as silent, while Warps with notes somewhere below are refused, here
    // with a Lanes level in between. Notes in seconds and Notes marked unsupported are refused
    // even when they hold no note.
    const Case cases[] = {
        { R"(<Audio duration="1" channels="2" sampleRate="44100"><File path="a.wav"/></Audio>)", "" },
        { R"(<Warps contentTimeUnit="seconds"><Warp time="0" contentTime="0"/><Audio/></Warps>)", "" },
        { R"(<Points><Target expression="pitchBend"/></Points>)", "" },
        { R"(<markers/>)", "" },
        { R"(<Warps><Lanes><Notes><Note time="0" duration="1" key="60"/></Notes></Lanes></Warps>)",
          "nicht_unterstuetzt: Noten unter Warps" },
        { R"(<Lanes><Video/></Lanes>)", "nicht_unterstuetzt: <Video> als Inhalt" },
        { R"(<Lanes><ClipSlot/></Lanes>)", "nicht_unterstuetzt: <ClipSlot> als Inhalt" },
        { R"(<Notes timeUnit="seconds"/>)", "nicht_unterstuetzt: Zeiten in Sekunden" },
        { R"(<Notes unsupported="Ausdruck"/>)", "nicht_unterstuetzt: Notes: Ausdruck" },
    };
    for (const auto& c : cases)
    {
        const auto used = playedAt (R"(duration="4")", c.content);
        // An empty reason marks the rows that must be played; the test looks at the first
        // character, as the field is a C string and comparing pointers would say nothing.
        if (*c.reason == 0)
        {
            ASSERT_TRUE (used.known) << c.content << ": " << used.reason;
            EXPECT_TRUE (used.value.notes.empty()) << c.content;
        }
        else
        {
            EXPECT_EQ (used.reason, c.reason) << c.content;
        }
    }

    // Only the first content child is played; what follows it is not read.
    const auto first = playedAt (R"(duration="4")", notes ({ noteXml ("0", "1", 60) }) + "<Video/>" + notes ({ noteXml ("1", "1", 61) }));
    EXPECT_EQ (sounding (first), (std::vector<Sounding> { { 0, 60, 960 } }));

    // A content timed in seconds under a clip in beats.
    EXPECT_EQ (reasonOf (R"(duration="4" contentTimeUnit="seconds")", notes ({ noteXml ("0", "1", 60) })),
               "nicht_unterstuetzt: Zeiten in Sekunden");
}

TEST (UsedNotes, SwitchedOffClips)
{
    // One project is asked in both ways below, so the difference comes from the call alone and not
    // from the tree.
    const auto project = oneClip (R"(duration="4" enable="false")", notes ({ noteXml ("0", "1", 60) }));
    const auto off = usedNotes (project, laneUse());
    ASSERT_TRUE (off.known);
    EXPECT_TRUE (off.value.notes.empty());
    // Switching a clip off takes away its notes but not its length: 4 beats stay 3840 ticks.
    EXPECT_EQ (off.value.usedTicks, 3840);
    // This call passes over the switch of the clip it is asked about and plays the content as if
    // the clip were on.
    EXPECT_EQ (sounding (usedNotesSwitchedOn (project, laneUse())), (std::vector<Sounding> { { 0, 60, 960 } }));

    // An inner clip keeps its own switch in both.
    const auto inner = oneClip (R"(duration="4")", R"(<Clips><Clip time="0" duration="2" enable="0">)"
                                                       + notes ({ noteXml ("0", "1", 60) }) + R"(</Clip><Clip time="2" duration="2" enable="true">)"
                                                       + notes ({ noteXml ("0", "1", 62) }) + "</Clip></Clips>");
    // The first inner clip is off, written as 0 rather than false, and must stay silent in both
    // calls. The second begins at 2 beats, so its note comes at tick 1920.
    EXPECT_EQ (sounding (usedNotes (inner, laneUse())), (std::vector<Sounding> { { 1920, 62, 960 } }));
    EXPECT_EQ (sounding (usedNotesSwitchedOn (inner, laneUse())), (std::vector<Sounding> { { 1920, 62, 960 } }));
}

// Notes of inner clips are not sorted by time: the clip at 4 beats stands first in the document,
// so its notes come first in the result.
TEST (UsedNotes, InnerClipsPlayInDocumentOrderCutByTheirOwnAndTheOuterRange)
{
    const auto project = oneClip (R"(duration="6")", R"(<Clips>)"
                                                         R"(<Clip time="4" duration="4">)" + notes ({ noteXml ("0", "1", 64), noteXml ("1.5", "1", 65) }) + R"(</Clip>)"
                                                         R"(<Clip time="0" duration="2" playStart="1">)" + notes ({ noteXml ("0", "1", 60), noteXml ("1", "4", 61) }) + R"(</Clip>)"
                                                         R"(</Clips>)");
    // At 4: both notes, the second cut by the outer end at 6 beats. At 0: play start 1 skips
    // the first note; the second is cut by the inner clip's length of 2 beats.
    EXPECT_EQ (sounding (usedNotes (project, laneUse())),
               (std::vector<Sounding> { { 3840, 64, 960 }, { 5280, 65, 480 }, { 0, 61, 1920 } }));

    // An inner clip without a time has no position in the outer one. It is not put at 0; the whole
    // use is refused.
    const auto badPosition = oneClip (R"(duration="6")", R"(<Clips><Clip duration="1"/></Clips>)");
    EXPECT_EQ (usedNotes (badPosition, laneUse()).reason, "fehler: time fehlt");
}

TEST (UsedNotes, NoteValues)
{
    // The first note carries the optional attributes and a key with a plus sign. The second has
    // the highest key allowed, the lowest channel and no length.
    const auto played = playedAt (R"(duration="4")", notes ({ R"(<Note time="0" duration="0.5" key="+60" channel="9" vel="0.8" rel="0.25"/>)",
                                                               R"(<Note time="1" duration="0" key="127" channel="0"/>)" }));
    ASSERT_TRUE (played.known) << played.reason;
    // A note of length zero is kept in the result and not dropped as silent.
    ASSERT_EQ (played.value.notes.size(), 2u);
    const auto& first = played.value.notes[0];
    EXPECT_EQ (first.key, 60);
    EXPECT_EQ (first.channel, 9);
    // Velocities are kept as the text they were written in, so no rounding can change them.
    EXPECT_EQ (first.vel, "0.8");
    EXPECT_EQ (first.rel, "0.25");
    EXPECT_EQ (first.duration, 480);
    const auto& second = played.value.notes[1];
    // Channel 0 is a real channel and must stay apart from a missing one, which is checked further
    // down. The same holds for velocities: a missing one stays missing and gets no default.
    EXPECT_EQ (second.channel, 0);
    EXPECT_FALSE (second.vel.has_value());
    EXPECT_FALSE (second.rel.has_value());

    const auto noChannel = playedAt (R"(duration="4")", notes ({ noteXml ("0", "1", 60) }));
    EXPECT_FALSE (noChannel.value.notes.at (0).channel.has_value());

    struct Case
    {
        const char* note;
        const char* reason;
    };
    // The bounds are tested one step outside: -1 and 128 for keys, -1 and 16 for channels. A key
    // must be written as a whole number, so 60.0 is refused although its value would be in range.
    const Case cases[] = {
        { R"(<Note time="0" duration="1" key="-1"/>)", "fehler: key -1 ausserhalb 0 bis 127" },
        { R"(<Note time="0" duration="1" key="128"/>)", "fehler: key 128 ausserhalb 0 bis 127" },
        { R"(<Note time="0" duration="1" key="60.0"/>)", "fehler: key 60.0 ausserhalb 0 bis 127" },
        { R"(<Note time="0" duration="1" key="60" channel="16"/>)", "fehler: channel 16 ausserhalb 0 bis 15" },
        { R"(<Note time="0" duration="1" key="60" channel="-1"/>)", "fehler: channel -1 ausserhalb 0 bis 15" },
        { R"(<Note time="0" duration="-0.5" key="60"/>)", "fehler: negative Notendauer -0.5" },
        { R"(<Note time="0" key="60"/>)", "fehler: Note duration fehlt" },
        { R"(<Note duration="1" key="60"/>)", "fehler: Note time fehlt" },
        { R"(<Note time="INF" duration="1" key="60"/>)", "fehler: Note time \"INF\" ist keine endliche Zahl" },
        { R"(<Note time="0" duration="1" key="60" unsupported="Ausdruck timbre"/>)", "nicht_unterstuetzt: Note: Ausdruck timbre" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (reasonOf (R"(duration="4")", notes ({ c.note })), c.reason) << c.note;
}

TEST (UsedNotes, TranspositionOfLanes)
{
    // Puts one transposing curve and one note into a Lanes element. The unit is passed as a whole
    // attribute, so that an empty string leaves it out.
    const auto transposed = [] (const std::string& points, int key = 60, const std::string& unit = R"(unit="semitones")")
    {
        return playedAt (R"(duration="4")", "<Lanes><Points " + unit + R"(><Target expression="transpose"/>)" + points + "</Points>"
                                                 + notes ({ noteXml ("0", "1", key) }) + "</Lanes>");
    };
    // Gives -1000 when the clip was refused or did not play exactly one note. No valid key is
    // negative, so this cannot be taken for a right answer.
    const auto keyOf = [] (const Value<UsedClip>& used) { return used.known && used.value.notes.size() == 1 ? used.value.notes[0].key : -1000; };

    // Two points may follow each other as long as they give the same number; 12 and 12.0 are
    // compared by value, not as text.
    EXPECT_EQ (keyOf (transposed (R"(<RealPoint time="0" value="12"/><RealPoint time="2" value="12.0"/>)")), 72);
    // A trailing point without digits is still a whole number: 60 - 3 = 57.
    EXPECT_EQ (keyOf (transposed (R"(<RealPoint time="0" value="-3."/>)")), 57);
    // A curve without points transposes by nothing; it is no error.
    EXPECT_EQ (keyOf (transposed ("")), 60);
    // A curve that names no unit is read as semitones.
    EXPECT_EQ (keyOf (transposed (R"(<RealPoint time="0" value="12"/>)", 60, "")), 72);

    struct Case
    {
        const char* points;
        const char* reason;
    };
    // Not only fractions are refused. 1000 consists of digits but is turned away with the same
    // reason, .0 has no digit before its point, and exponents are not read. A missing value is
    // reported like an empty one. The last row has two valid values that differ, so no single
    // shift holds for the clip.
    const Case cases[] = {
        { R"(<RealPoint time="0" value="12.5"/>)", "nicht_unterstuetzt: Transponierung \"12.5\" ist keine ganze Zahl" },
        { R"(<RealPoint time="0" value="1000"/>)", "nicht_unterstuetzt: Transponierung \"1000\" ist keine ganze Zahl" },
        { R"(<RealPoint time="0" value="+"/>)", "nicht_unterstuetzt: Transponierung \"+\" ist keine ganze Zahl" },
        { R"(<RealPoint time="0" value=""/>)", "nicht_unterstuetzt: Transponierung \"\" ist keine ganze Zahl" },
        { R"(<RealPoint time="0"/>)", "nicht_unterstuetzt: Transponierung \"\" ist keine ganze Zahl" },
        { R"(<RealPoint time="0" value=".0"/>)", "nicht_unterstuetzt: Transponierung \".0\" ist keine ganze Zahl" },
        { R"(<RealPoint time="0" value="1e1"/>)", "nicht_unterstuetzt: Transponierung \"1e1\" ist keine ganze Zahl" },
        { R"(<RealPoint time="0" value="12"/><RealPoint time="1" value="7"/>)", "nicht_unterstuetzt: Transponierung aendert sich im Clip" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (transposed (c.points).reason, c.reason) << c.points;

    EXPECT_EQ (transposed (R"(<RealPoint time="0" value="1"/>)", 60, R"(unit="percent")").reason,
               "nicht_unterstuetzt: Transponierung in percent");
    // The range is checked on the shifted key, and the reason names that key: 120 + 12 = 132. It
    // is not clamped to 127.
    EXPECT_EQ (transposed (R"(<RealPoint time="0" value="12"/>)", 120).reason,
               "nicht_unterstuetzt: transponierte Tonhoehe 132 ausserhalb 0 bis 127");
    EXPECT_EQ (transposed (R"(<RealPoint time="0" value="-3"/>)", 2).reason,
               "nicht_unterstuetzt: transponierte Tonhoehe -1 ausserhalb 0 bis 127");

    // Points elements of one Lanes add up, and so do nested Lanes; each level checks the range
    // right after its own transposition, so the inner -40 refuses 30 before the outer +7 is added.
    const auto nested = playedAt (R"(duration="4")", R"(<Lanes>)" + curveXml (R"(expression="transpose")", pointXml ("0", "5"))
                                                         + curveXml (R"(expression="transpose")", pointXml ("0", "2"))
                                                         + R"(<Lanes>)" + curveXml (R"(expression="transpose")", pointXml ("0", "-40"))
                                                         + notes ({ noteXml ("0", "1", 30) }) + "</Lanes></Lanes>");
    EXPECT_EQ (nested.reason, "nicht_unterstuetzt: transponierte Tonhoehe -10 ausserhalb 0 bis 127");
    // The inner curve is applied first: 30 + 40 = 70, then 70 - 50 = 20. In the other order 30 -
    // 50 = -20 would leave the range and refuse the note, so this passes only if the levels are
    // taken from the inside out.
    const auto nestedFine = playedAt (R"(duration="4")", R"(<Lanes>)" + curveXml (R"(expression="transpose")", pointXml ("0", "-50"))
                                                             + R"(<Lanes>)" + curveXml (R"(expression="transpose")", pointXml ("0", "40"))
                                                             + notes ({ noteXml ("0", "1", 30) }) + "</Lanes></Lanes>");
    EXPECT_EQ (keyOf (nestedFine), 20);

    // Every content child of a lane is transposed, in document order.
    const auto twoChildren = playedAt (R"(duration="4")", R"(<Lanes>)" + curveXml (R"(expression="transpose")", pointXml ("0", "2"))
                                                              + notes ({ noteXml ("1", "1", 60), noteXml ("0", "1", 62) })
                                                              + notes ({ noteXml ("0.5", "1", 64) }) + "</Lanes>");
    // The shift of 2 reaches both Notes elements. The times 960, 0, 480 show that neither the
    // notes of one element nor the two elements are sorted.
    EXPECT_EQ (sounding (twoChildren), (std::vector<Sounding> { { 960, 62, 960 }, { 0, 64, 960 }, { 480, 66, 960 } }));

    // Other automation of a lane inside the clip is passed over.
    EXPECT_EQ (keyOf (playedAt (R"(duration="4")", R"(<Lanes>)" + curveXml (R"(expression="pitchBend")", pointXml ("0", "0.5"))
                                                       + notes ({ noteXml ("0", "1", 60) }) + "</Lanes>")),
               60);
}

TEST (UsedNotes, NoteExpressions)
{
    // Three curves hang on the note: one with points, one nested in a Lanes element and without
    // points, and one without a target.
    const auto note = R"(<Note time="0" duration="1" key="60"><Points unit="semitones"><Target expression="pitchBend"/>)"
                      R"(<RealPoint time="0" value="0"/><RealPoint time="0.5" value="1" interpolation="linear"/><RealPoint time="1.5" value="2"/></Points>)"
                      R"(<Lanes><Points><Target expression="timbre"/></Points></Lanes>)"
                      R"(<Points><RealPoint time="0" value="1"/></Points></Note>)";
    const auto played = playedAt (R"(duration="4" loopStart="0" loopEnd="0.75")", notes ({ note }));
    ASSERT_TRUE (played.known) << played.reason;
    ASSERT_TRUE (played.value.curves.known) << played.value.curves.reason;
    // The clip holds 3840 ticks and a pass takes 720, so five full passes take 3600 ticks and a
    // sixth of 240 ticks still starts the note.
    ASSERT_EQ (played.value.notes.size(), 6u);

    // Cut to 720 ticks by the loop end: the point at 1.5 beats lies after the new length.
    const auto& expressions = played.value.notes[0].expressions;
    // The curve nested in Lanes is found, and the one without a target is left out, as there is no
    // telling what it would control.
    ASSERT_EQ (expressions.size(), 2u);
    EXPECT_EQ (expressions[0].expression, "pitchBend");
    EXPECT_EQ (expressions[0].unit, "semitones");
    // Points at 0 and 480 ticks lie within the 720 ticks of the cut note; the one at 1.5 beats,
    // tick 1440, is dropped.
    ASSERT_EQ (expressions[0].points.size(), 2u);
    EXPECT_EQ (expressions[0].points[1].time, 480);
    EXPECT_EQ (expressions[0].points[1].value, "1");
    EXPECT_EQ (expressions[0].points[1].interpolation, "linear");
    EXPECT_EQ (expressions[1].expression, "timbre");
    // A curve without points is still listed. An empty curve and no curve at all are thus
    // different results.
    EXPECT_TRUE (expressions[1].points.empty());
    EXPECT_FALSE (expressions[1].unit.has_value());

    // An expression point exactly at the cut stays.
    const auto atEnd = playedAt (R"(duration="0.5")", notes ({ R"(<Note time="0" duration="1" key="60"><Points><Target expression="pressure"/><RealPoint time="0.5" value="1"/></Points></Note>)" }));
    EXPECT_EQ (atEnd.value.notes.at (0).expressions.at (0).points.size(), 1u);

    // An unreadable expression is dropped and marks the curves; the notes stay.
    const auto unreadable = playedAt (R"(duration="4")", notes ({ R"(<Note time="0" duration="1" key="60"><Points><Target expression="pitchBend"/><RealPoint time="0" value="abc"/><RealPoint time="1"/></Points><Points><Target expression="timbre"/><RealPoint time="0" value="0.5"/></Points></Note>)",
                                                                     noteXml ("1", "1", 62) }));
    ASSERT_TRUE (unreadable.known) << unreadable.reason;
    EXPECT_EQ (sounding (unreadable), (std::vector<Sounding> { { 0, 60, 960 }, { 960, 62, 960 } }));
    ASSERT_EQ (unreadable.value.notes[0].expressions.size(), 1u);
    EXPECT_EQ (unreadable.value.notes[0].expressions[0].expression, "timbre");
    // The flag for the curves is separate from the one for the whole value, so a caller can use
    // the notes and still learn that an expression is missing.
    EXPECT_FALSE (unreadable.value.curves.known);
    EXPECT_EQ (unreadable.value.curves.reason, "Notenausdruck nicht lesbar");

    struct Case
    {
        const char* points;
        const char* reason;
    };
    // A missing attribute refuses the clip, while an unreadable one only costs the curve. In the
    // second row both occur in one point, and the missing value wins over the unreadable time.
    const Case cases[] = {
        { R"(<RealPoint value="1"/>)", "fehler: Notenausdruck-Zeit fehlt" },
        { R"(<RealPoint time="x"/>)", "fehler: Notenausdruck-Wert fehlt" },
        { R"(<RealPoint time="0" value="0"/><RealPoint time="1"/>)", "fehler: Notenausdruck-Wert fehlt" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (reasonOf (R"(duration="4")", notes ({ std::string (R"(<Note time="0" duration="1" key="60"><Points><Target expression="pitchBend"/>)") + c.points + "</Points></Note>" })), c.reason) << c.points;
}

TEST (UsedNotes, AClipWithoutALoopPlaysItsNotesAsTheFirstPassOfALoopDoes)
{
    // Without a loop each note is taken over once, with one every pass copies it: both must
    // cut the same way. The second pass (768 to 960 ticks) starts no note.
    const auto note = R"(<Note time="0" duration="1.5" key="60" vel="0.8" rel="0.5" channel="2">)"
                      R"(<Points unit="semitones"><Target expression="pitchBend"/><RealPoint time="0" value="0"/>)"
                      R"(<RealPoint time="0.5" value="1" interpolation="linear"/><RealPoint time="1.5" value="2"/></Points></Note>)";
    const auto content = notes ({ note, noteXml ("0.25", "0.5", 64) });
    const auto once = playedAt (R"(duration="1")", content);
    // The loop runs from 768 to 960 ticks and the clip ends at 1152. The first pass therefore
    // covers 0 to 960, just as the clip without a loop does, and the second repeats content in
    // which neither note starts, as they stand at 0 and 240.
    const auto looped = playedAt (R"(duration="1.2" loopStart="0.8" loopEnd="1")", content);
    ASSERT_TRUE (once.known) << once.reason;
    ASSERT_TRUE (looped.known) << looped.reason;
    // Only the notes are compared: the lengths of the two clips differ, 960 against 1152 ticks, so
    // the whole values could not be equal.
    EXPECT_EQ (once.value.notes, looped.value.notes);
    ASSERT_EQ (once.value.notes.size(), 2u);
    EXPECT_EQ (once.value.notes[0].duration, 960);
    ASSERT_EQ (once.value.notes[0].expressions.size(), 1u);
    // The points at 0 and 480 ticks stay, and the one at 1440 lies beyond the cut at 960. This
    // guards against both clips being equally wrong.
    EXPECT_EQ (once.value.notes[0].expressions[0].points.size(), 2u);
}

TEST (UsedNotes, StretchLimit)
{
    const auto content = notes ({ noteXml ("0", "0.5", 60) });
    // A loop of one beat makes the number of passes equal to the duration in beats, so this clip
    // sits exactly on the limit, which is still allowed.
    const auto atLimit = playedAt (R"(duration="100000" loopStart="0" loopEnd="1")", content);
    ASSERT_TRUE (atLimit.known) << atLimit.reason;
    EXPECT_EQ (atLimit.value.notes.size(), 100000u);
    EXPECT_EQ (atLimit.value.notes.back().time, 99999 * 960);

    // The extra 0.001 beat is 0.96 ticks and rounds to one. That single tick needs a pass of its
    // own, the 100001st, so a pass that is only begun counts in full.
    EXPECT_EQ (reasonOf (R"(duration="100000.001" loopStart="0" loopEnd="1")", content),
               "fehler: mehr als 100000 Schleifendurchlaeufe");
}

TEST (UsedNotes, NoteLimitCountsEveryClipLevel)
{
    // A lead-in before the loop plays `extra` notes once; the loop then plays ten notes in
    // each of 100000 stretches.
    const auto withExtra = [] (int extra)
    {
        std::vector<std::string> each;
        for (int i = 0; i < extra; ++i)
            each.push_back (noteXml ("0", "0.01", 40 + i));
        for (int i = 0; i < 10; ++i)
            each.push_back (noteXml ("1." + std::to_string (i), "0.01", 60 + i));
        // The first stretch runs from 0 to 2 beats and takes in the lead-in and the first pass;
        // the other 99999 beats are one pass each. That makes 100000 stretches, so the limit on
        // passes is met but not exceeded, and only the number of notes can refuse the clip.
        return playedAt (R"(duration="100001" loopStart="1" loopEnd="2")", notes (each));
    };

    const auto exactly = withExtra (0);
    ASSERT_TRUE (exactly.known) << exactly.reason;
    EXPECT_EQ (exactly.value.notes.size(), 1000000u);
    // One more note in the lead-in makes 1000001, so the limit is exact and not just roughly kept.
    EXPECT_EQ (withExtra (1).reason, "fehler: mehr als 1000000 Noten");

    // 600000 notes of an inner clip count again in the clip that plays them.
    std::vector<std::string> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back (noteXml ("0." + std::to_string (i), "0.01", 60 + i));
    // Ten notes in 60000 passes stay below the limit at the inner level. Counting the 600000 again
    // for the outer clip gives 1200000, which does not.
    const auto nested = playedAt (R"(duration="60000")", R"(<Clips><Clip time="0" duration="60000" loopStart="0" loopEnd="1">)"
                                                             + notes (ten) + "</Clip></Clips>");
    EXPECT_EQ (nested.reason, "fehler: mehr als 1000000 Noten");
}

TEST (UsedNotes, ExpressionPointsOfLoopedNotesAreLimited)
{
    // Forty expression points on a note that a loop plays 100000 times are 4000000 points.
    const auto withLeadIn = [] (bool leadIn)
    {
        std::string note = R"(<Note time="1" duration="0.5" key="60"><Points><Target expression="pitchBend"/>)";
        for (int i = 0; i < 40; ++i)
            note += pointXml ("0.00" + std::to_string (i), "0.5");
        note += "</Points></Note>";

        std::vector<std::string> each { note };
        // The lead-in note lies before the loop and is played once, so its single point brings the
        // total to 4000001, one over the limit.
        if (leadIn)
            each.insert (each.begin(), R"(<Note time="0" duration="0.5" key="50"><Points><Target expression="pitchBend"/><RealPoint time="0" value="0"/></Points></Note>)");
        return playedAt (R"(duration="100001" loopStart="1" loopEnd="2")", notes (each));
    };

    const auto atLimit = withLeadIn (false);
    ASSERT_TRUE (atLimit.known) << atLimit.reason;
    EXPECT_EQ (atLimit.value.notes.size(), 100000u);
    EXPECT_EQ (withLeadIn (true).reason, "fehler: mehr als 4000000 Ausdruckspunkte");
}

TEST (UsedNotes, LongLoopsOverManyNotesStayQuick)
{
    // Passes over 40000 notes that all lie outside the loop: nothing sounds, and each pass must
    // not look at every note.
    std::vector<std::string> each;
    for (int i = 0; i < 40000; ++i)
        each.push_back (noteXml ("5", "1", 60));
    const auto clip = notes (each);
    const auto playedFor = [&] (long long passes)
    { return playedAt (R"(duration=")" + std::to_string (passes) + R"(" loopStart="0" loopEnd="1")", clip); };

    const auto played = playedFor (100000);
    ASSERT_TRUE (played.known) << played.reason;
    EXPECT_TRUE (played.value.notes.empty());

    // Looking at 40000 notes in each pass would mean 40 million looks for 1000 passes and 4
    // billion for 100000, a growth near a hundred. The bound of 10 leaves room for the passes
    // themselves but not for that.
    const auto growth = workGrowth ([&] (long long passes) { EXPECT_TRUE (playedFor (passes).known); }, 1000, 100000);
    EXPECT_LT (growth, 10.0) << "a hundred times the passes over the same notes";
}

// Takes the whole way that the tests above shorten with fixtures: the XML text is read into a
// tree, the tree is checked and becomes a project, its uses are listed, and the location of a use
// is what the notes are asked for. Each step needs the result of the one before, hence the
// ASSERTs.
TEST (UsedNotes, ACheckedProjectFromItsXml)
{
    // The unit stands on the outer Lanes and the track on the inner one, so the clips have to take
    // their unit from further up.
    const auto read = readXml (R"(<Project version="1.0"><Application name="Test" version="1"/>
      <Transport><Tempo unit="bpm" value="120"/><TimeSignature numerator="4" denominator="4"/></Transport>
      <Structure><Track id="t1" name="Keys" contentType="notes"/></Structure>
      <Arrangement><Lanes timeUnit="beats"><Lanes track="t1"><Clips>
        <Clip time="16" duration="8" loopStart="0" loopEnd="4"><Notes><Note time="3.75" duration="0.5" key="60" vel="0.8"/></Notes></Clip>
        <Clip time="32" duration="4" enable="false"><Notes><Note time="0" duration="1" key="64"/></Notes></Clip>
      </Clips></Lanes></Lanes></Arrangement></Project>)");
    ASSERT_TRUE (read.root.has_value());
    const auto checked = readDawProject (*read.root);
    // The error list may be empty, and calling front() on an empty list is undefined, so that is
    // checked before the message is built.
    ASSERT_TRUE (checked.project.has_value()) << (checked.errors.empty() ? "" : checked.errors.front());

    const auto uses = listUses (*checked.project);
    ASSERT_EQ (uses.size(), 2u);
    // The start of a use is its place in the arrangement, 16 beats at 960 ticks.
    EXPECT_EQ (uses[0].start.value, 15360);

    const auto looped = usedNotes (*checked.project, uses[0].location);
    ASSERT_TRUE (looped.known) << looped.reason;
    // The clip lies at 16 beats, yet the notes are those of the first loop test: note times do not
    // include the position of the clip.
    EXPECT_EQ (sounding (looped), (std::vector<Sounding> { { 3600, 60, 240 }, { 7440, 60, 240 } }));
    EXPECT_EQ (looped.value.notes[0].vel, "0.8");

    EXPECT_TRUE (usedNotes (*checked.project, uses[1].location).value.notes.empty());
    EXPECT_EQ (sounding (usedNotesSwitchedOn (*checked.project, uses[1].location)), (std::vector<Sounding> { { 0, 64, 960 } }));
}
} // namespace tonvik

namespace tonvik
{
namespace
{
    /** The tree with each Notes element's Note children handed over as one record list, as
        converters do; with `keepFirst`, the first Note stays an element, which the records
        follow. */
    DawNode withRecords (DawNode node, bool keepFirst = false)
    {
        // Children are converted first and put back in place, so Notes elements at any depth are
        // reached. The node is taken by value, which leaves the caller's tree as it was for
        // comparison.
        for (auto& child : node.children)
            child = withRecords (std::move (child), keepFirst);

        // A Notes element without children is returned unchanged and gets no record list.
        if (node.name != "Notes" || node.children.empty())
            return node;

        auto list = std::make_shared<NoteRecords>();
        const std::size_t kept = keepFirst ? 1 : 0;
        for (std::size_t i = kept; i < node.children.size(); ++i)
        {
            auto& record = list->notes.emplace_back();
            // Only the attributes of a note are carried over. Whatever hangs below it, such as
            // expression curves, is lost, so content for this helper should hold plain notes.
            // Attributes that match no field are dropped too.
            for (const auto& [name, value] : node.children[i].attributes)
                for (std::size_t f = 0; f < noteFieldCount; ++f)
                    if (const auto field = static_cast<NoteField> (f); noteFieldName (field) == name)
                        if (! record.setWholeText (field, value) && ! record.setDecimalText (field, value))
                            list->setText (record, field, value);
        }

        // The converted elements have to go, or the tree would hold the same notes twice, once as
        // elements and once as records.
        node.children.resize (kept);
        node.noteRecords.list = list;
        return node;
    }
} // namespace

TEST (UsedNotes, ClipsPlayingARecordListInOneStretchShareWhatTheyPlayAndOthersPlayAsElementsDo)
{
    // Nine notes in four beats, the last one ending at the fourth beat.
    std::vector<std::string> nine;
    for (int i = 0; i < 9; ++i)
        nine.push_back (noteXml (std::to_string (i * 0.4375), i == 8 ? "0.5" : "1", 60 + i, R"(vel="0.8")"));
    // Copies the nine notes before changing one, so the cases do not affect each other.
    const auto withNote = [&] (std::size_t at, const std::string& note)
    {
        auto changed = nine;
        changed[at] = note;
        return notes (changed);
    };

    struct Case
    {
        const char* what;
        std::string attributes;
        std::string content;
        bool keepFirstNote = false;
        // Whether clips that play the same range must hand out the same stored notes rather than
        // equal copies. It is false where a loop plays, where a note stays an element, and where
        // the clip is refused.
        bool shares = false;
        /** The middle clip's attributes, when not the same. */
        std::string middle = {};
    };
    // The cut cases still share, since each clip plays its range in a single stretch. The switched
    // off row has no notes in the plain call, so its sharing is tested only when played as
    // switched on. The row with both a bad key and half a loop makes sure that records and
    // elements agree on which of two reasons is given.
    const Case cases[] {
        { "played as it stands", R"(duration="4")", notes (nine), false, true },
        { "in a longer clip", R"(duration="8")", notes (nine), false, true },
        { "a play start", R"(duration="4" playStart="0.5")", notes (nine), false, true },
        { "a play stop before the last end", R"(playStart="0" playStop="3.9")", notes (nine), false, true },
        { "a length that cuts the last note", R"(duration="3.75")", notes (nine), false, true },
        { "a note starting at the end", R"(duration="4")", withNote (8, noteXml ("4", "1", 68)), false, true },
        { "a note before the start", R"(duration="4")", withNote (0, noteXml ("-1", "2", 60)), false, true },
        { "a loop", R"(duration="8" loopStart="0" loopEnd="4")", notes (nine) },
        { "a loop with one bound", R"(duration="4" loopStart="0")", notes (nine) },
        { "switched off", R"(duration="4" enable="false")", notes (nine), false, true },
        { "content in seconds", R"(duration="4" contentTimeUnit="seconds")", notes (nine) },
        { "a key out of range", R"(duration="4")", withNote (3, noteXml ("1", "1", 200)) },
        { "a key out of range and a loop with one bound", R"(duration="4" loopEnd="2")", withNote (3, noteXml ("1", "1", 200)) },
        { "one note as an element before the records", R"(duration="4")", notes (nine), true },
        { "another play start in the middle clip", R"(duration="4" playStart="0.5")", notes (nine), false, true,
          R"(duration="4" playStart="1")" },
        { "another length in the middle clip", R"(duration="3")", notes (nine), false, true, R"(duration="3.5")" },
    };

    for (const auto& c : cases)
    {
        const auto clip = [&] (const std::string& attributes) { return "<Clip time=\"0\" " + attributes + ">" + c.content + "</Clip>"; };
        // Three clips with the same content: the third always repeats the attributes of the first,
        // while the middle one may differ. This shows whether sharing survives a clip with another
        // range in between.
        const auto elements = laneProject (clip (c.attributes) + clip (c.middle.empty() ? c.attributes : c.middle) + clip (c.attributes));
        const auto records = withRecords (elements, c.keepFirstNote);
        const TreeUses asElements (elements);
        const TreeUses asRecords (records);

        for (const bool switchedOn : { false, true })
        {
            const auto what = std::string (c.what) + (switchedOn ? ", switched on" : "");
            const auto play = [switchedOn] (const TreeUses& tree, std::int32_t i)
            { return switchedOn ? tree.usedNotesSwitchedOn (laneUse (i)) : tree.usedNotes (laneUse (i)); };

            // Kept through the inner loop as the reference that the later clips must share with.
            const auto first = play (asRecords, 0);
            for (std::int32_t i = 0; i < 3; ++i)
            {
                const auto used = play (asRecords, i);
                EXPECT_EQ (used, play (asElements, i)) << what << ", clip " << i << ": " << used.reason;
                // The first clip would only be compared with itself, and an empty list has no
                // notes that could be shared.
                if (i == 0 || used.value.notes.empty())
                    continue;
                const bool alike = i == 2 || c.middle.empty();
                // Sharing is checked in both directions: clips that play another range, and cases
                // that must not share, fail here if they do.
                EXPECT_EQ (used.value.notes.sharesWith (first.value.notes), c.shares && alike) << what << ", clip " << i;
            }
        }
    }
}

TEST (UsedNotes, RecordsHoldingNumbersPlayAsTheElementsOfTheirTexts)
{
    // Converters hand over numbers, not texts: a record's number must round to the ticks, and
    // fail with the reason, that the element carrying its shortest digits gives.
    struct Case
    {
        double time;
        double duration;
    };
    // The values are chosen for their edges: a negative zero, 1/3 beat that rounds to 320 ticks,
    // and 1e-7 that rounds to 0. The duration 1e17 beats would be 9.6e19 ticks, more than 64 bits
    // hold, and -0.5 is a negative length.
    const Case cases[] { { 0.5, 1.0 }, { -0.0, 0.25 }, { 0.1, 1.0 / 3.0 }, { 3.0, 1e-7 }, { 1e300, 1.0 }, { 1.0, -0.5 },
                         { 2.0, 1e17 } };

    // Gives the shortest digits for a number, so that the element carries as text what the record
    // holds as a number. The value is handed over as the bits of the double.
    const auto digits = [] (double x) { return *noteValueText (NoteValueForm::shortest, std::bit_cast<std::uint64_t> (x)); };

    for (const auto& c : cases)
    {
        const auto what = digits (c.time) + " / " + digits (c.duration);
        const auto elements = laneProject (R"(<Clip time="0" duration="4">)"
                                           + notes ({ noteXml (digits (c.time), digits (c.duration), 60),
                                                      noteXml ("1", digits (c.duration), 62) })
                                           + "</Clip>");
        auto records = withRecords (elements);
        // A named std::function, since the lambda has to call itself for the children.
        const std::function<void (DawNode&)> setNumbers = [&] (DawNode& node)
        {
            for (auto& child : node.children)
                setNumbers (child);
            // Most nodes carry no records; leaving here also keeps the copy below from reading a
            // list that is not there.
            if (node.noteRecords.empty())
                return;
            // Works on a copy and then swaps it in, so a list that another node may hold is not
            // changed behind its back.
            auto list = std::make_shared<NoteRecords> (*node.noteRecords.list);
            // Only the first note gets the time under test. The second stays at 1 beat, so a bad
            // duration is also met on a note with an ordinary start.
            list->notes[0].setNumber (NoteField::time, c.time);
            for (auto& record : list->notes)
                record.setNumber (NoteField::duration, c.duration);
            node.noteRecords.list = list;
        };
        setNumbers (records);

        EXPECT_EQ (usedNotes (records, laneUse()), usedNotes (elements, laneUse())) << what;
    }
}
} // namespace tonvik
