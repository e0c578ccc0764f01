/*
 * Checks the analyses kept with a converted project: an entry for each outer clip, one for each
 * audio path, the list of calculations and the song key. Most tests write a small project as XML
 * text, convert it and look at slots that hold either a value or a reason for having none. Some
 * convert the same text twice, with the notes as elements and as record lists, through withRecords
 * and analysesOf. The last tests place several clips together and expect each to get what it gets
 * alone, so that nothing found again or remembered leaks from one clip to another.
 */
#include "Core/Model/AnalysisSlots.h"
#include "Core/Analysis/Notes/KeyOfNotes.h"
#include "Core/Data/NoteRecords.h"
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/MusicDna/CalcList.h"

#include "Core/ConversionFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace tonvik
{
namespace
{
using test::withTrack;

// Puts the clips on track "t1" with times in beats. Tests that need seconds or a second track
// write their own arrangement.
std::string lane (const std::string& clips)
{
    return R"(<Arrangement><Lanes timeUnit="beats"><Clips track="t1">)" + clips + "</Clips></Lanes></Arrangement>";
}

// Attributes that are passed in replace the default as a whole, so a caller must give time and
// duration again.
std::string notesClip (const std::string& notes, const std::string& attributes = R"(time="0" duration="4")")
{
    return "<Clip " + attributes + "><Notes>" + notes + "</Notes></Clip>";
}

// C major: C E G over two beats, then F A C.
const std::string cMajorNotes = R"(<Note time="0" duration="1" key="60" channel="0" vel="0.8"/>)"
                                R"(<Note time="0" duration="1" key="64" channel="0" vel="0.8"/>)"
                                R"(<Note time="1" duration="1" key="67" channel="0" vel="0.8"/>)"
                                R"(<Note time="2" duration="1" key="65" channel="0" vel="0.8"/>)"
                                R"(<Note time="2" duration="1" key="69" channel="0" vel="0.8"/>)"
                                R"(<Note time="3" duration="1" key="72" channel="0" vel="0.8"/>)";

// A minor weighted: A C E held long, then G# B.
const std::string aMinorNotes = R"(<Note time="0" duration="2" key="57" channel="0"/>)"
                                R"(<Note time="0" duration="2" key="60" channel="0"/>)"
                                R"(<Note time="0" duration="2" key="64" channel="0"/>)"
                                R"(<Note time="2" duration="1" key="56" channel="0"/>)"
                                R"(<Note time="3" duration="1" key="59" channel="0"/>)";

/** `perBeat` notes in every beat of a looped one-beat clip lasting `beats`. */
std::string loopedNotes (int perBeat, int beats, const std::string& velocity = "0.8")
{
    std::string notes;
    // std::to_string keeps six decimals, so three notes in a beat start at 0.000000, 0.333333 and
    // 0.666667 and last 0.333333 each.
    const auto step = 1.0 / perBeat;

    for (int i = 0; i < perBeat; ++i)
        notes += R"(<Note time=")" + std::to_string (i * step) + R"(" duration=")" + std::to_string (step) + R"(" key=")"
               + std::to_string (60 + i) + R"(" channel="0" vel=")" + velocity + R"("/>)";

    // The loop covers one beat, so few written notes give many sounding ones: 4 notes over 50000
    // beats sound 200000 times.
    return notesClip (notes, R"(time="0" duration=")" + std::to_string (beats) + R"(" loopStart="0" loopEnd="1")");
}
/** The tree of `text` with the notes of every Notes element that holds only plain notes as a
    record list of its own, as converters hand them over: equal lists, never a shared one. */
XmlNode withRecords (XmlNode node)
{
    // Children go first, so Notes elements at any depth are turned into records, also those within
    // a clip's Lanes.
    for (auto& child : node.children)
        child = withRecords (std::move (child));

    // A note with children, such as an expression curve, is not put into a record here. One such
    // note leaves its whole Notes element as it was.
    const auto plain = [] (const XmlNode& note) { return note.name == "Note" && note.children.empty(); };
    if (node.name != "Notes" || node.children.empty() || ! std::all_of (node.children.begin(), node.children.end(), plain))
        return node;

    auto list = std::make_shared<NoteRecords>();
    for (const auto& note : node.children)
    {
        // The reference stays good for this pass only, as the next emplace_back may move the
        // notes.
        auto& record = list->notes.emplace_back();
        for (const auto& [name, value] : note.attributes)
        {
            // Finds the field by its name. An attribute that matches no field name is left out of
            // the record.
            for (std::size_t f = 0; f < noteFieldCount; ++f)
            {
                const auto field = static_cast<NoteField> (f);
                // Each form is tried only after the one before it refused the text: whole number,
                // then decimal, and last the text itself through setText.
                if (noteFieldName (field) == name && ! record.setWholeText (field, value) && ! record.setDecimalText (field, value))
                    list->setText (record, field, value);
            }
        }
    }

    // The elements must go once the records stand for them, otherwise the same notes would be
    // present twice.
    node.children.clear();
    node.noteRecords.list = list;
    return node;
}

/** The analyses of `projectText`'s clips, its notes as elements or as records. */
std::vector<ClipAnalysis> analysesOf (const std::string& projectText, bool asRecords)
{
    // Notes as elements take the usual way of the fixtures. For records the tree has to be changed
    // between parsing and checking, so the steps are done one by one below.
    if (! asRecords)
        return test::converted (projectText).clipAnalyses;

    auto checked = readDawProject (withRecords (test::xmlTree (projectText)));
    // An ASSERT cannot be used in a function that returns a value. A refused project gives an
    // empty list instead, which the callers' size checks then catch.
    EXPECT_TRUE (checked.errors.empty());
    return checked.project ? toProjectModel (*checked.project, nullptr, test::dawProjectSource()).clipAnalyses
                           : std::vector<ClipAnalysis> {};
}
} // namespace

TEST (AnalysisSlots, OneAnalysisPerOuterClipWithItsValues)
{
    // Two clips side by side on one track, with different notes, so that a mix-up between the
    // entries would show in the keys.
    const auto project = test::converted (withTrack (lane (notesClip (cMajorNotes, R"(time="0" duration="4" name="Chords")")
                                                           + notesClip (aMinorNotes, R"(time="4" duration="4")"))));

    ASSERT_EQ (project.clips.size(), 2u);
    ASSERT_EQ (project.clipAnalyses.size(), 2u);

    const auto& a = project.clipAnalyses[0];
    // The origin is part of the comparison: a right number marked as coming from elsewhere would
    // fail too.
    EXPECT_EQ (a.noteCount, Value<std::int64_t>::of (6, Origin::computed));
    EXPECT_EQ (a.pitchLow, Value<std::int32_t>::of (60, Origin::computed));
    EXPECT_EQ (a.pitchHigh, Value<std::int32_t>::of (72, Origin::computed));
    // The clip is four beats long, so 3840 ticks mean 960 to the beat.
    EXPECT_EQ (a.usedTicks, Value<std::int64_t>::of (3840, Origin::computed));
    EXPECT_EQ (a.key.value, "C major");
    EXPECT_TRUE (a.keyFits.known);
    EXPECT_TRUE (a.fingerprint.known);
    ASSERT_TRUE (a.usedNotes.known);
    EXPECT_EQ (a.usedNotes.value.size(), 6u);
    // No expressions is a result with a reason of its own, "keine". Plain velocities, which all
    // six notes have, do not count as expressions.
    EXPECT_EQ (a.usedExpressions, Value<UsedExpressions>::none ("keine"));
    EXPECT_TRUE (a.similarity.known);
    EXPECT_TRUE (a.labels.known);

    // The key must come from the second clip's own notes, the G# (56) among them.
    EXPECT_EQ (project.clipAnalyses[1].key.value, "A minor");
}

TEST (AnalysisSlots, CalculationsOfTheSourceFormat)
{
    const auto project = test::converted (withTrack (""));

    auto expected = calcsForFormat ("dawproject");
    // Makes sure that the entry removed next is the tempo course; if the list were ordered
    // differently, pop_back would take away another one unnoticed.
    ASSERT_EQ (expected.back().name, tempoCourseCalcName);
    expected.pop_back();
    // Compares the order as well as the entries.
    EXPECT_EQ (project.calcs, expected);
    // A fixed number beside the comparison above, which would still pass if both lists lost the
    // same entry. A new calculation for all formats has to be added to this count.
    EXPECT_EQ (project.calcs.size(), 57u) << "every calculation for all formats, spur-pegel and spur-ausgang";

    const auto hasCalc = [&] (std::string_view name)
    {
        return std::any_of (project.calcs.begin(), project.calcs.end(), [&] (const CalcRun& c) { return c.name == name; });
    };
    EXPECT_TRUE (hasCalc ("spur-pegel") && hasCalc ("spur-ausgang"));
    // A calculation of another format must not be listed, and neither may the tempo course, which
    // was taken off the expected list.
    EXPECT_FALSE (hasCalc ("bitwig-schleife") || hasCalc (tempoCourseCalcName));

    EXPECT_TRUE (project.clipAnalyses.empty());
    EXPECT_TRUE (project.sampleAnalyses.empty());
    // Without clips the song key is the one that no input at all gives, whatever that result
    // holds.
    EXPECT_EQ (project.songKey, songKey ({}).key);
}

TEST (AnalysisSlots, SoundingNoteLimit)
{
    // `stored` tells whether the sounding notes still fit the limit.
    struct Case
    {
        int perBeat, beats;
        bool stored;
    };

    // The two cases lie on either side of the limit: 4 * 50000 is exactly 200000 and still stored,
    // 3 * 66667 is 200001 and one too many.
    for (const auto& c : { Case { 4, 50000, true }, Case { 3, 66667, false } })
    {
        SCOPED_TRACE (c.perBeat);
        // Both clips have the same notes, but the second has an empty velocity on each of them.
        // This shows which reason is given when the limit and the velocity both apply.
        const auto project = test::converted (withTrack (lane (loopedNotes (c.perBeat, c.beats)
                                                               + loopedNotes (c.perBeat, c.beats, ""))));
        ASSERT_EQ (project.clipAnalyses.size(), 2u);

        const auto& full = project.clipAnalyses[0];
        const auto& emptyVel = project.clipAnalyses[1];
        const std::string limit = "mehr als 200000 klingende Noten";

        // The count stays exact above the limit, so it cannot be taken from the stored notes.
        EXPECT_EQ (full.noteCount.value, (std::int64_t) c.perBeat * c.beats);
        // The limit holds back only the notes, the expressions and the similarity. Key,
        // fingerprint and pitches are still worked out from all notes.
        EXPECT_TRUE (full.key.known && full.keyFits.known && full.fingerprint.known && full.pitchLow.known);

        if (c.stored)
        {
            EXPECT_TRUE (full.usedNotes.known);
            EXPECT_EQ (full.usedExpressions.reason, "keine");
            // Similarity has a limit of its own, on its features, so either outcome is accepted
            // for a clip that is within the note limit.
            EXPECT_TRUE (full.similarity.known || full.similarity.reason == "mehr als 1000 Merkmale");

            // An empty velocity holds back the same three slots, with its own reason, although the
            // number of notes is allowed.
            for (const auto* slot : { &emptyVel.usedNotes.reason, &emptyVel.usedExpressions.reason, &emptyVel.similarity.reason })
                EXPECT_EQ (*slot, "leerer Anschlag, im Paket nicht darstellbar");
        }
        else
        {
            // Above the limit both clips give the limit as the reason, so it goes before the empty
            // velocity.
            for (const auto* analysis : { &full, &emptyVel })
            {
                EXPECT_EQ (analysis->usedNotes.reason, limit);
                EXPECT_EQ (analysis->usedExpressions.reason, limit);
                EXPECT_EQ (analysis->similarity.reason, limit);
            }
        }

        // In both cases an empty velocity leaves the count and the fingerprint untouched.
        EXPECT_TRUE (emptyVel.noteCount.known && emptyVel.fingerprint.known);
    }
}

TEST (AnalysisSlots, SwitchedOffClipsAreAnalysedButLeftOutOfTheSongKey)
{
    const auto on = notesClip (cMajorNotes);
    // The A minor notes appear twice, ten against the six of the other clip, so that they would
    // weigh heavily in the song key if the clip were counted.
    const auto off = notesClip (aMinorNotes + aMinorNotes, R"(time="4" duration="4" enable="false")");
    const auto project = test::converted (withTrack (lane (on + off)));

    ASSERT_EQ (project.clipAnalyses.size(), 2u);
    // The clip is still analysed in full for itself, with its own key and all ten notes.
    EXPECT_EQ (project.clipAnalyses[1].key.value, "A minor");
    EXPECT_EQ (project.clipAnalyses[1].noteCount.value, 10);

    const auto alone = test::converted (withTrack (lane (on)));
    // The whole result must equal that of a project without the switched-off clip. The next line
    // names the key, so two equally wrong results cannot pass.
    EXPECT_EQ (project.songKey, alone.songKey);
    EXPECT_EQ (project.songKey.value, "C major");
}

TEST (AnalysisSlots, RefusedUsesCarryTheirReason)
{
    // The inner timeUnit makes the clips' times seconds although the lanes around them use beats.
    // One clip holds audio and the other notes, to show that the refusal does not depend on the
    // content.
    const auto project = test::converted (withTrack (
        R"(<Arrangement><Lanes timeUnit="beats"><Clips track="t1" timeUnit="seconds">)"
        R"(<Clip time="0" duration="4"><Audio duration="1" channels="1" sampleRate="44100"><File path="a.wav"/></Audio></Clip>)"
        R"(<Clip time="4" duration="4"><Notes><Note time="0" duration="1" key="60"/></Notes></Clip>)"
        R"(</Clips></Lanes></Arrangement>)"));

    ASSERT_EQ (project.clipAnalyses.size(), 2u);
    const std::string reason = "nicht_unterstuetzt: Clip liegt in Sekunden";

    // Ten slots carry the same reason for both clips. Labels are the exception and are checked
    // after the loop.
    for (const auto& analysis : project.clipAnalyses)
    {
        EXPECT_EQ (analysis.noteCount.reason, reason);
        EXPECT_EQ (analysis.pitchLow.reason, reason);
        EXPECT_EQ (analysis.pitchHigh.reason, reason);
        EXPECT_EQ (analysis.key.reason, reason);
        EXPECT_EQ (analysis.keyFits.reason, reason);
        EXPECT_EQ (analysis.fingerprint.reason, reason);
        EXPECT_EQ (analysis.usedTicks.reason, reason);
        EXPECT_EQ (analysis.usedNotes.reason, reason);
        EXPECT_EQ (analysis.usedExpressions.reason, reason);
        EXPECT_EQ (analysis.similarity.reason, reason);
    }

    // The audio clip's labels give the reason for missing notes, not the one about seconds, so the
    // two reasons must not be merged.
    EXPECT_EQ (project.clipAnalyses[0].labels.reason, "nicht gerechnet") << "no notes content";
    EXPECT_TRUE (project.clipAnalyses[1].labels.known) << "labels come from the names as well";
}

// Every slot of every analysis ends with a value or a reason, whichever way the clip went: with
// notes, found again whole or by its notes, switched off, with a velocity that cannot be stored,
// without notes.
TEST (AnalysisSlots, EverySlotEndsKnownOrWithAReason)
{
    std::string eightNotes;
    // One note on each beat with the keys 60 to 67, all with a velocity that can be stored.
    for (int i = 0; i < 8; ++i)
        eightNotes += R"(<Note time=")" + std::to_string (i) + R"(" duration="1" key=")" + std::to_string (60 + i) + R"(" vel="0.8"/>)";
    // The first two clips agree in notes and name, the third only in notes, and the fourth is
    // switched off. The fifth has an empty velocity and the sixth is audio. Their order matters,
    // as the check at the end names the audio clip by its index 5.
    const auto clips = notesClip (eightNotes, R"(time="0" duration="8" name="A")")
                     + notesClip (eightNotes, R"(time="8" duration="8" name="A")")
                     + notesClip (eightNotes, R"(time="16" duration="8" name="B")")
                     + notesClip (eightNotes, R"(time="24" duration="8" enable="false")")
                     + notesClip (R"(<Note time="0" duration="1" key="60" vel=""/>)", R"(time="32" duration="4")")
                     + R"(<Clip time="36" duration="4"><Audio duration="1" channels="1" sampleRate="44100"><File path="a.wav"/></Audio></Clip>)";

    for (const bool asRecords : { false, true })
    {
        const auto analyses = analysesOf (withTrack (lane (clips)), asRecords);
        // A wrong number of clips ends the test here, before index 5 is used below.
        ASSERT_EQ (analyses.size(), 6u) << asRecords;
        for (std::size_t i = 0; i < analyses.size(); ++i)
        {
            const auto& a = analyses[i];
            // Brings slots of different value types into one shape: whether the value is known,
            // and where its reason is. The pointers lead into `analyses`, which outlives the
            // table. A new slot is only checked once it is listed here.
            const std::pair<const char*, std::pair<bool, const std::string*>> slots[] = {
                { "noteCount", { a.noteCount.known, &a.noteCount.reason } },
                { "pitchLow", { a.pitchLow.known, &a.pitchLow.reason } },
                { "pitchHigh", { a.pitchHigh.known, &a.pitchHigh.reason } },
                { "key", { a.key.known, &a.key.reason } },
                { "keyFits", { a.keyFits.known, &a.keyFits.reason } },
                { "fingerprint", { a.fingerprint.known, &a.fingerprint.reason } },
                { "usedTicks", { a.usedTicks.known, &a.usedTicks.reason } },
                { "usedNotes", { a.usedNotes.known, &a.usedNotes.reason } },
                { "usedExpressions", { a.usedExpressions.known, &a.usedExpressions.reason } },
                { "similarity", { a.similarity.known, &a.similarity.reason } },
                { "labels", { a.labels.known, &a.labels.reason } },
            };
            // Exactly one of the two must hold. A known value with a reason fails, and so does an
            // unknown one without a reason, as both make the two sides equal.
            for (const auto& [name, slot] : slots)
                EXPECT_NE (slot.first, ! slot.second->empty()) << name << " of clip " << i << (asRecords ? ", records" : "");
        }
        EXPECT_EQ (analyses[5].labels.reason, "nicht gerechnet") << asRecords;
    }
}

TEST (AnalysisSlots, ExpressionsAndHiddenTrackCurves)
{
    // The clip's own pitch bend hides the track's; a released note makes the expressions
    // worth storing.
    const auto project = test::converted (withTrack (
        R"(<Arrangement><Lanes timeUnit="beats"><Lanes track="t1">)"
        R"(<Points><Target expression="pitchBend"/><RealPoint time="0" value="0.5"/></Points>)"
        R"(<Clips><Clip time="0" duration="4"><Lanes><Notes><Note time="0" duration="1" key="60" channel="0" rel="0.3"/></Notes>)"
        R"(<Points><Target expression="pitchBend"/><RealPoint time="0" value="0.7"/></Points></Lanes></Clip></Clips>)"
        R"(</Lanes></Lanes></Arrangement>)"));

    // The outer clip is the only one, so the index 0 used below belongs to it.
    ASSERT_EQ (project.clipAnalyses.size(), 1u);
    const auto& expressions = project.clipAnalyses[0].usedExpressions;
    ASSERT_TRUE (expressions.known) << expressions.reason;
    // The note is kept for its release velocity; its pitch, time and channel alone would not make
    // an expression.
    ASSERT_EQ (expressions.value.notes.size(), 1u);
    EXPECT_EQ (expressions.value.notes[0].rel, "0.3");
    ASSERT_EQ (expressions.value.curves.size(), 1u);
    // 0.7 is the clip's own point; 0.5 would mean that the track's curve had been taken. at()
    // throws if the curve has no points, so an empty one fails the test.
    EXPECT_EQ (expressions.value.curves[0].points.at (0).value, "0.7");

    // The hidden curve is not dropped silently: the import reports it as a finding with the detail
    // "1".
    EXPECT_EQ (project.importFindings, R"([{"code":"spur_kurve_nicht_uebernommen","detail":"1"}])");
}

TEST (AnalysisSlots, OneSampleEntryPerAudioPath)
{
    // Only the path varies, so the entries can differ in nothing else.
    const auto audio = [] (const std::string& path)
    {
        return R"(<Audio duration="1" channels="1" sampleRate="44100"><File path=")" + path + R"("/></Audio>)";
    };
    // The first clip holds two files directly and one inside a nested clip that stands between
    // them. The second clip uses the first file again.
    const auto project = test::converted (withTrack (lane (
        R"(<Clip time="0" duration="4"><Lanes>)" + audio ("loops/Drums 120bpm.wav")
        + R"(<Clips><Clip time="0" duration="1">)" + audio ("inner/Bass Ebm.wav") + R"(</Clip></Clips>)"
        + audio ("second.wav") + R"(</Lanes></Clip>)"
        + R"(<Clip time="4" duration="4">)" + audio ("loops/Drums 120bpm.wav") + "</Clip>")));

    std::vector<std::string> paths;
    for (const auto& [path, sample] : project.sampleAnalyses)
        paths.push_back (path);

    // The order is that of finding, not of the text: a clip's own files come before those of
    // nested clips, so "second.wav" stands ahead of "inner/Bass Ebm.wav". The repeated path gets
    // no second entry.
    EXPECT_EQ (paths, (std::vector<std::string> { "loops/Drums 120bpm.wav", "second.wav", "inner/Bass Ebm.wav" }));

    const auto& drums = project.sampleAnalyses[0].second;
    // The tempo is read from "120bpm" in the file name, and its origin says so.
    EXPECT_EQ (drums.tempoFromName, Value<double>::of (120, Origin::filename));
    // The files do not exist for this test, so whatever needs their header is left with a reason.
    EXPECT_EQ (drums.headerDuration.reason, "nicht gerechnet");
    EXPECT_FALSE (drums.labels.empty());
    // "Ebm" comes back as "D# minor": keys are spelled with sharps, whichever way the name writes
    // them.
    EXPECT_EQ (project.sampleAnalyses[2].second.keyFromName.value, "D# minor");
}

TEST (AnalysisSlots, InstrumentSamplesJoinTheSampleList)
{
    auto project = test::converted (withTrack (lane (
        R"(<Clip time="0" duration="4"><Audio duration="1" channels="1" sampleRate="44100"><File path="used.wav"/></Audio></Clip>)")));

    // `used` has the path of the clip's audio, which is in the sample list already, while `fresh`
    // is new to that list.
    InstrumentSample used, fresh;
    used.path = "used.wav";
    fresh.path = "multi/C3.wav";
    project.instrumentSamples.push_back (fresh);
    // `fresh` is given twice, and stands in instrumentSamples beforehand as well. Neither may lead
    // to a second entry or to none in the sample list.
    addInstrumentSamples (project, { used, fresh, fresh });

    ASSERT_EQ (project.sampleAnalyses.size(), 2u);
    // New paths are added behind those the clips brought in, so the existing entry keeps its
    // place.
    EXPECT_EQ (project.sampleAnalyses[1].first, "multi/C3.wav");
    // The entry is the same as one made from the name alone, so being an instrument's sample
    // changes nothing in it.
    EXPECT_EQ (project.sampleAnalyses[1].second, sampleAnalysisFromName ("multi/C3.wav"));
    EXPECT_EQ (project.instrumentSamples.size(), 3u);
}

TEST (AnalysisSlots, LoopingParentsEndTheFolderWalk)
{
    const auto tree = test::checked (withTrack (lane (notesClip (cMajorNotes)), R"(<Track id="t2" name="Drum Folder"/>)"));
    // The project is converted in steps here because both the checked tree and the model are
    // needed again for addAnalysis.
    auto project = toProjectModel (tree, nullptr, test::dawProjectSource());
    // A copy is needed, as the list it comes from is cleared below.
    const auto before = project.clipAnalyses.at (0).labels;

    // Each track becomes the other's parent. A walk that only stops at a track without a parent
    // would go from t1 to t2 and back for ever.
    project.tracks[0].parentDawId = "t2";
    project.tracks[1].parentDawId = "t1";
    // The first conversion has filled these lists. They are emptied so that the checks below see
    // only what the second run adds.
    project.clipAnalyses.clear();
    project.calcs.clear();
    project.sampleAnalyses.clear();

    std::string findings = "[";
    bool first = true;
    // Called directly, because the loop between the tracks is made in the finished model and a new
    // conversion would not contain it.
    tomodel::addAnalysis (project, tree, { UseLocation { true, "t1", 0, "" } }, findings, first);

    ASSERT_EQ (project.clipAnalyses.size(), 1u);
    // The walk has to end with a usable result and not merely stop.
    EXPECT_TRUE (project.clipAnalyses[0].labels.known);
    EXPECT_NE (project.clipAnalyses[0].labels, before) << "the folder's name now counts";
}

TEST (AnalysisSlots, EachClipIsLabelledByItsOwnTrackAndFolders)
{
    // Clips on a track in a folder and on one outside it, in turn, named and unnamed: no clip's
    // or track's names may reach the labels of another.
    using Placed = std::vector<std::pair<std::string, std::string>>;
    // Each pair gets a Clips element of its own, so a track can come up several times and in any
    // order. Track t3 lies in the folder t2, while t1 is outside it.
    const auto project = [] (const Placed& placed)
    {
        std::string lanes;
        for (const auto& [track, clip] : placed)
            lanes += R"(<Clips track=")" + track + R"(">)" + clip + "</Clips>";
        return withTrack (R"(<Arrangement><Lanes timeUnit="beats">)" + lanes + "</Lanes></Arrangement>",
                          R"(<Track id="t2" name="Drum Folder"><Track id="t3" name="Bass"/></Track>)");
    };
    const auto keys = notesClip (cMajorNotes, R"(time="0" duration="4" name="Keys")");
    const auto unnamed = notesClip (aMinorNotes);
    // The tracks take turns, so each clip follows one from the other track. The first and last
    // entries are equal, with three different ones between them.
    const Placed placed { { "t3", keys }, { "t1", unnamed }, { "t3", unnamed }, { "t1", keys }, { "t3", keys } };

    const auto together = analysesOf (project (placed), false);
    ASSERT_EQ (together.size(), placed.size());
    // Both clips are unnamed and hold the same notes. Only the track and its folder can make their
    // labels differ, so the comparison below is not an empty one.
    EXPECT_NE (together[1].labels, together[2].labels) << "the folder and track names count";

    for (std::size_t i = 0; i < placed.size(); ++i)
    {
        // The same clip in a project of its own has no neighbours to take names from. The tracks
        // stay the same in both projects, so only the other clips are gone.
        const auto alone = analysesOf (project ({ placed[i] }), false);
        ASSERT_EQ (alone.size(), 1u);
        EXPECT_EQ (together[i].labels, alone[0].labels) << "clip " << i;
    }
}

TEST (AnalysisSlots, AClipPlacedAgainWithOneDifferenceGetsTheAnalysisOfItsOwn)
{
    // Enough notes for clips and lists to be found again; the longer list is long enough for
    // its hashing to wait for a second clip of as many notes.
    const auto twelveNotes = cMajorNotes + R"(<Note time="0" duration="1" key="74" channel="0" vel="0.8"/>)"
                                           R"(<Note time="0" duration="1" key="76" channel="0" vel="0.8"/>)"
                                           R"(<Note time="1" duration="1" key="79" channel="0" vel="0.8"/>)"
                                           R"(<Note time="2" duration="1" key="77" channel="0" vel="0.8"/>)"
                                           R"(<Note time="2" duration="1" key="81" channel="0" vel="0.8"/>)"
                                           R"(<Note time="3" duration="1" key="84" channel="0" vel="0.8"/>)";
    // Adds 60 notes to the twelve, 72 in all. They start at 3.5 and last a quarter beat, so they
    // stay within the clip's four beats.
    auto manyNotes = twelveNotes;
    for (int key = 20; key < 80; ++key)
        manyNotes += R"(<Note time="3.5" duration="0.25" key=")" + std::to_string (key) + R"(" channel="1" vel="0.5"/>)";

    for (const auto& noteList : { twelveNotes, manyNotes })
    {
        const std::string keys = R"(time="0" duration="4" name="Keys")";
        const auto base = notesClip (noteList, keys);
        // Changes the first match only, so exactly one note differs from the base clip. The text
        // searched for must occur in the list: otherwise find gives npos and replace throws.
        const auto with = [&] (const std::string& from, const std::string& to)
        {
            auto notes = noteList;
            notes.replace (notes.find (from), from.size(), to);
            return notesClip (notes, keys);
        };

        struct Case
        {
            const char* what;
            std::string clip;
            /** The track the clip lies on: "t1", named as the others', or "t2", named "Bass". */
            std::string track = "t1";
        };

        // Each entry differs from the base clip in one respect. Some differences are small on
        // purpose: "0.80" is the same number as "0.8", and the clip name or the track leaves the
        // notes as they are. In the last entry one note has a child, so its Notes element keeps
        // its elements even in the run with records.
        const Case cases[] {
            { "a velocity written another way", with (R"(vel="0.8")", R"(vel="0.80")") },
            { "a velocity as a whole number", with (R"(vel="0.8")", R"(vel="1")") },
            { "another clip name", notesClip (noteList, R"(time="0" duration="4" name="Drums")") },
            { "no clip name", notesClip (noteList, R"(time="0" duration="4")") },
            { "another track", base, "t2" },
            { "switched off", notesClip (noteList, R"(time="0" duration="4" name="Keys" enable="false")") },
            { "another play start", notesClip (noteList, R"(time="0" duration="4" name="Keys" playStart="1")") },
            { "a loop", notesClip (noteList, R"(time="0" duration="4" name="Keys" loopStart="0" loopEnd="2")") },
            { "a longer clip", notesClip (noteList, R"(time="0" duration="8" name="Keys")") },
            { "one pitch moved", with (R"(key="60")", R"(key="61")") },
            { "one note later", with (R"(time="1" duration="1" key="67")", R"(time="1.5" duration="1" key="67")") },
            { "another channel", with (R"(key="64" channel="0")", R"(key="64" channel="9")") },
            { "a release velocity", with (R"(key="72" channel="0" vel="0.8")", R"(key="72" channel="0" vel="0.8" rel="0.5")") },
            { "an empty velocity", with (R"(key="72" channel="0" vel="0.8")", R"(key="72" channel="0" vel="")") },
            { "an expression on one note",
              with (R"(key="67" channel="0" vel="0.8"/>)",
                    R"(key="67" channel="0" vel="0.8"><Points><Target expression="pitchBend"/><RealPoint time="0" value="0.6"/></Points></Note>)") },
        };

        // Both tracks are always there, even if one has no clips, so a clip alone and the same
        // clip among others see the same tracks. An empty text leaves that track's Clips element
        // empty.
        const auto project = [] (const std::string& one, const std::string& two)
        {
            return withTrack (R"(<Arrangement><Lanes timeUnit="beats"><Clips track="t1">)" + one + R"(</Clips><Clips track="t2">)" + two
                                  + "</Clips></Lanes></Arrangement>",
                              R"(<Track id="t2" name="Bass"/>)");
        };

        for (const bool asRecords : { false, true })
        {
            // What the base clip gets without neighbours; each of its copies below must get
            // exactly this.
            const auto alone = analysesOf (project (base, {}), asRecords);
            ASSERT_EQ (alone.size(), 1u);

            for (const auto& c : cases)
            {
                // The variant's own result is taken from a project in which it is the only clip,
                // on the track it belongs to. There it cannot be matched with any other clip.
                const auto own = c.track == "t1" ? analysesOf (project (c.clip, {}), asRecords)
                                                 : analysesOf (project ({}, c.clip), asRecords);
                ASSERT_EQ (own.size(), 1u) << c.what;

                // The variant after the clip placed twice, and on the same track before it.
                for (const bool variantFirst : { false, true })
                {
                    // The clips of t1 always come first in the text, so a variant on t2 cannot be
                    // put before them.
                    if (variantFirst && c.track != "t1")
                        continue;

                    const auto what = std::string (c.what) + (asRecords ? ", notes as records" : ", notes as elements")
                                    + (variantFirst ? ", placed first" : "");
                    // On t1 the variant stands either in front of three base clips or as the third
                    // of four. In the second layout a base clip follows it, which shows that the
                    // variant's result does not stay behind for the next clip. On t2 it comes
                    // last.
                    const auto placed = c.track != "t1" ? project (base + base + base, c.clip)
                                      : variantFirst    ? project (c.clip + base + base + base, {})
                                                        : project (base + base + c.clip + base, {});
                    const auto analyses = analysesOf (placed, asRecords);

                    ASSERT_EQ (analyses.size(), 4u) << what;
                    // The index has to match the layout chosen above: 3 behind the three clips of
                    // t1, 0 in front, 2 in between.
                    const auto variant = c.track != "t1" ? 3u : variantFirst ? 0u : 2u;

                    // Compares whole analyses, reasons included, and not only the slot that the
                    // variation touches. This holds for the base clips as well, so a wrong match
                    // is found in both directions.
                    for (std::size_t i = 0; i < analyses.size(); ++i)
                        EXPECT_EQ (analyses[i], i == variant ? own[0] : alone[0]) << what << ", clip " << i;
                }
            }
        }
    }
}
} // namespace tonvik
