/*
 * Checks the conversion of a Cubase document into a project tree, largely by comparing printed
 * parts of the tree with literal XML. Tests build a document with the helpers below and often
 * convert it through convertChecked, which also runs the common project reader over the result.
 * Unusable input goes one of two ways: it is left out and counted in a finding, or it ends the
 * conversion with an error and no project. Audio files are not looked up here; the conversion
 * hands out references that name a file, a lane and a clip. Musical positions count 480 ticks to
 * the beat.
 */
#include "Core/Formats/Cubase/CubaseConversion.h"

#include "Core/Conversion/ModelConversion.h"
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/FindingPrinter.h"
#include "Core/Formats/TreeXml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using tonvik::CubaseAudioClip;
using tonvik::CubaseConversion;
using tonvik::CubaseDocument;
using tonvik::CubaseMidiEvent;
using tonvik::CubaseNote;
using tonvik::CubasePart;
using tonvik::CubaseTrack;
using tonvik::ImportFinding;
using tonvik::XmlNode;
using tonvik::test::xml;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The finding with this text has the count 1 when the document holds no tempo points, and no count
// when points exist but the tempo mode is 2.
const std::string tempoUnknown = "The project tempo is unknown because the tempo track or its setting could not be read";
const std::string signatureUnknown = "The project time signature is unknown because the time signature track is missing";

/** A document with a known tempo and signature, so only what a test adds makes findings. */
CubaseDocument songAt120()
{
    CubaseDocument document;
    // A tempo point starts with the length of a beat in seconds, so 60 / 0.5 = 120 bpm. The
    // default signature in the next line reads as 4/4.
    document.tempoPoints.push_back ({ 0.5, 0.0, 0.0, 0 });
    document.signatures.push_back ({});
    return document;
}

// The defaults put the part at 960 / 480 = beat 2 for 1920 / 480 = 4 beats, the time and duration
// seen in the expected clips. Notes count from the part's own start, so a note at 0 is written
// with time 0 wherever the part lies.
CubasePart partWith (std::vector<CubaseNote> notes, double start = 960, double length = 1920)
{
    CubasePart part;
    part.start = start;
    part.length = length;
    part.notes = std::move (notes);
    return part;
}

CubaseTrack trackWith (std::vector<CubasePart> parts)
{
    CubaseTrack track;
    track.name = "T";
    track.parts = std::move (parts);
    return track;
}

CubaseAudioClip audioClip (std::optional<std::string> fileName, double start = 0, double length = 960)
{
    CubaseAudioClip clip;
    clip.start = start;
    clip.length = length;
    clip.fileName = std::move (fileName);
    clip.timebase = CubaseAudioClip::Timebase::musical;
    return clip;
}

const XmlNode& child (const XmlNode& node, std::string_view name)
{
    // Static, so that the returned reference stays valid when nothing is found. The empty node
    // prints as </>, which is how the tests express that an element is absent. A reference to a
    // node that was found lives only as long as the tree passed in.
    static const XmlNode none;
    const auto* found = tonvik::firstChild (node, name);
    return found != nullptr ? *found : none;
}

/** The converted project, checked by the common reader. */
CubaseConversion convertChecked (const CubaseDocument& document)
{
    auto conversion = tonvik::convertCubase (document);
    EXPECT_TRUE (conversion.error.empty()) << conversion.error;
    // A failed conversion has no project. The expectation above reports that without stopping, so
    // the project must be tested before it is dereferenced.
    if (conversion.project)
    {
        const auto checked = tonvik::readDawProject (*conversion.project);
        EXPECT_TRUE (checked.errors.empty()) << checked.errors.front() << "\n" << xml (*conversion.project);
    }
    return conversion;
}

/** The first clip of the first lane. */
std::string firstClip (const CubaseConversion& conversion)
{
    const auto& lanes = child (child (*conversion.project, "Arrangement"), "Lanes");
    // A missing arrangement arrives here as the empty node from child, so it too gives an empty
    // string instead of an access to a front element that does not exist.
    if (lanes.children.empty() || lanes.children.front().children.empty())
        return {};
    return xml (lanes.children.front().children.front());
}

TEST (CubaseConversion, AnEmptyDocumentGivesTheSkeletonWithBothUnknownFindings)
{
    const auto conversion = convertChecked (CubaseDocument {});
    ASSERT_TRUE (conversion.project);
    // With neither tempo nor signature the transport stays empty; no 120 bpm or 4/4 is made up.
    // There is no arrangement either.
    EXPECT_EQ (xml (*conversion.project),
               "<Project version=\"1.0\"><Application name=\"\" version=\"\"/><Transport/><Structure/></Project>");
    EXPECT_EQ (conversion.findings, (std::vector<ImportFinding> { { "cubase_tempo_unklar", tempoUnknown, 1 },
                                                                  { "taktart_nicht_lesbar", signatureUnknown, 1 } }));
    EXPECT_FALSE (conversion.tempo);
    EXPECT_TRUE (conversion.audioReferences.empty());

    CubaseDocument named;
    named.application = "Cubase Pro";
    named.version = "13.0.41";
    // The temporary conversion lives until the end of the full expression, so the reference from
    // child is still valid while xml prints it.
    EXPECT_EQ (xml (child (*tonvik::convertCubase (named).project, "Application")), "<Application name=\"Cubase Pro\" version=\"13.0.41\"/>");
}

TEST (CubaseConversion, TempoFollowsItsModeAndChangesMarkAutomation)
{
    struct Case
    {
        std::uint16_t mode;
        float fixed;
        std::vector<double> beatLengths;
        std::string transport;
        std::optional<double> tempo;
        bool automation;
        std::vector<ImportFinding> findings;
    };
    // Mode 1 takes the fixed tempo and ignores changes between the points. Mode 0 starts from the
    // first point, 60 / 0.5 = 120, and ignores the fixed 100. A change is a point that differs
    // from the one before it, so 0.5, 0.4, 0.4, 0.5 has two. With changes the returned tempo is
    // unset, though the first value still goes into the transport. 60 / 0.7 is rounded to 85.714
    // in both places. Mode 1 without a single point counts as unknown although a fixed tempo is
    // given.
    const std::vector<Case> cases {
        { 1, 120.0f, { 0.5, 0.4 }, "<Tempo unit=\"bpm\" value=\"120\"/>", 120.0, false, {} },
        // The changes are not carried, and the finding says so; a point repeating the tempo changes nothing.
        { 0, 100.0f, { 0.5, 0.4 }, "<Tempo unit=\"bpm\" value=\"120\"/>", std::nullopt, true, { { "tempowechsel_nicht_uebernommen", "1 Tempowechsel", 1 } } },
        { 0, 100.0f, { 0.5, 0.4, 0.4, 0.5 }, "<Tempo unit=\"bpm\" value=\"120\"/>", std::nullopt, true,
          { { "tempowechsel_nicht_uebernommen", "2 Tempowechsel", 2 } } },
        { 0, 100.0f, { 0.5, 0.5 }, "<Tempo unit=\"bpm\" value=\"120\"/>", 120.0, false, {} },
        { 0, 100.0f, { 0.7 }, "<Tempo unit=\"bpm\" value=\"85.714\"/>", 85.714, false, {} },
        { 2, 120.0f, { 0.5 }, "", std::nullopt, false, { { "cubase_tempo_unklar", tempoUnknown, std::nullopt } } },
        { 1, 120.0f, {}, "", std::nullopt, false, { { "cubase_tempo_unklar", tempoUnknown, 1 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.transport + " mode " + std::to_string (c.mode));
        CubaseDocument document;
        document.tempoMode = c.mode;
        document.fixedTempo = c.fixed;
        document.signatures.push_back ({});
        for (const auto length : c.beatLengths)
            document.tempoPoints.push_back ({ length, 0.0, 0.0, 0 });

        const auto conversion = convertChecked (document);
        ASSERT_TRUE (conversion.project);
        EXPECT_EQ (xml (child (*conversion.project, "Transport")),
                   "<Transport>" + c.transport + "<TimeSignature numerator=\"4\" denominator=\"4\"/></Transport>");
        EXPECT_EQ (conversion.tempo, c.tempo);
        EXPECT_EQ (xml (child (*conversion.project, "Arrangement")), c.automation ? "<Arrangement><TempoAutomation/></Arrangement>" : "</>");
        EXPECT_EQ (conversion.findings, c.findings);
    }

    auto infinite = songAt120();
    infinite.tempoMode = 1;
    // A tempo that is known but not finite is an error and not an unknown tempo: the call gives
    // back neither a project nor findings.
    infinite.fixedTempo = std::numeric_limits<float>::infinity();
    const auto failed = tonvik::convertCubase (infinite);
    EXPECT_EQ (failed.error, "Tempo cannot be written");
    EXPECT_FALSE (failed.project);
    EXPECT_TRUE (failed.findings.empty());
}

TEST (CubaseConversion, ASignatureChangeMarksAutomation)
{
    auto document = songAt120();
    // Repeating the meter already in force is no change, so no automation element appears yet.
    document.signatures.push_back ({ 0, 4, 4 });
    EXPECT_EQ (xml (child (*convertChecked (document).project, "Arrangement")), "</>");

    document.signatures.push_back ({ 1920, 3, 4 });
    const auto conversion = convertChecked (document);
    EXPECT_EQ (xml (child (*conversion.project, "Arrangement")), "<Arrangement><TimeSignatureAutomation/></Arrangement>");
    EXPECT_EQ (xml (child (child (*conversion.project, "Transport"), "TimeSignature")), "<TimeSignature numerator=\"4\" denominator=\"4\"/>");

    // Only the first meter is carried; the finding counts the others, each once.
    document.signatures.push_back ({ 3840, 4, 4 });
    document.signatures.push_back ({ 5760, 3, 4 });
    EXPECT_EQ (convertChecked (document).findings,
               (std::vector<ImportFinding> { { "taktart_wechsel_nicht_uebernommen", "1 Taktarten", 1 } }));
}

TEST (CubaseConversion, AMidiPartBecomesAClipOfBeats)
{
    struct Case
    {
        const char* what;
        CubasePart part;
        std::string clip;
    };
    auto offset = partWith ({ { 0, 480, 60, 127, 0, std::nullopt } });
    // 240 / 480 gives a play start of 0.5 beats. It does not move the notes, which keep time 0.
    // The value 2 in the flags below becomes enable="false".
    offset.playStartOffset = 240;
    offset.name = "Verse";
    offset.flags = 2;
    // Velocities are divided by 127 and printed in full: 64 gives 0.5039370078740157. A release
    // velocity of 0 is written as rel="0", while an absent one writes no attribute. In the last
    // row key 128 costs the whole note, but a release velocity of 200 costs just the attribute, so
    // the second note stays.
    const std::vector<Case> cases {
        { "plain", partWith ({ { 0, 480, 60, 127, 0, std::nullopt } }),
          "<Clip time=\"2\" duration=\"4\"><Notes><Note time=\"0\" duration=\"1\" channel=\"0\" key=\"60\" vel=\"1\"/></Notes></Clip>" },
        { "velocities", partWith ({ { 240, 120, 61, 64, 9, 0 } }),
          "<Clip time=\"2\" duration=\"4\"><Notes><Note time=\"0.5\" duration=\"0.25\" channel=\"9\" key=\"61\" vel=\"0.5039370078740157\" rel=\"0\"/></Notes></Clip>" },
        { "play start, name and mute", offset,
          "<Clip time=\"2\" duration=\"4\" playStart=\"0.5\" name=\"Verse\" enable=\"false\"><Notes><Note time=\"0\" duration=\"1\" channel=\"0\" key=\"60\" vel=\"1\"/></Notes></Clip>" },
        { "a key above 127 is left out", partWith ({ { 0, 480, 128, 100, 0, std::nullopt }, { 0, 480, 1, 0, 0, 200 } }),
          "<Clip time=\"2\" duration=\"4\"><Notes><Note time=\"0\" duration=\"1\" channel=\"0\" key=\"1\" vel=\"0\"/></Notes></Clip>" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto document = songAt120();
        document.tracks.push_back (trackWith ({ c.part }));
        EXPECT_EQ (firstClip (convertChecked (document)), c.clip);
    }

    auto document = songAt120();
    // The last part is converted once more for its findings. Leaving out a note is reported even
    // though the part still became a clip.
    document.tracks.push_back (trackWith ({ cases.back().part }));
    EXPECT_EQ (tonvik::convertCubase (document).findings,
               (std::vector<ImportFinding> { { "cubase_midi_kopf_ungueltig",
                                               "Cubase MIDI parts with invalid lengths or times, and notes with values above 127, were not imported", 1 },
                                             { "cubase_ereignisse_nicht_uebernommen", "1 andere MIDI-Ereignisse", 1 } }));
}

TEST (CubaseConversion, NotesCheckAndBecomeTheModelAsTheirNoteElementsWould)
{
    // Times in exponent form, a negative key and velocity the check drops, and release
    // velocities kept and left out: every value form the notes can take.
    auto part = partWith ({ { 0, 480, 60, 127, 0, std::nullopt },
                            { 1e-6, 480, 61, 64, 9, 0 },
                            { 1e25, 0.1, 62, 1, 15, 127 },
                            { 240, 120, -5, -3, 3, 200 },
                            { 240, 120, 64, 100, 3, 100 } });
    auto document = songAt120();
    document.tracks.push_back (trackWith ({ part, partWith ({ { 0, 480, 200, 100, 0, std::nullopt } }) }));
    // Calls convertCubase directly, since the reader's errors are compared between two trees below
    // and not expected to be empty.
    auto conversion = tonvik::convertCubase (document);
    ASSERT_TRUE (conversion.project);

    const auto* notes = tonvik::firstInTree (*conversion.project, "Notes");
    ASSERT_NE (notes, nullptr);
    // The converted notes are held as records beside the children, so code that walks the children
    // alone finds none. All five records are present, the out-of-range one included, because the
    // conversion leaves it for the reader to drop.
    EXPECT_TRUE (notes->children.empty());
    EXPECT_EQ (notes->noteRecords.size(), 5u);

    // The same project with its notes as child elements. Reading either form must give equal
    // errors and an equal model, so a change to how one form is read has to be made for the other
    // as well.
    const auto asElements = tonvik::withNoteElements (*conversion.project);
    const auto checked = tonvik::readDawProject (*conversion.project);
    const auto checkedElements = tonvik::readDawProject (asElements);
    ASSERT_TRUE (checked.project && checkedElements.project);
    EXPECT_EQ (checked.errors, checkedElements.errors);
    EXPECT_EQ (tonvik::toProjectModel (*checked.project, nullptr, {}), tonvik::toProjectModel (*checkedElements.project, nullptr, {}));
}

TEST (CubaseConversion, PartsThatMakeNoClipAreCounted)
{
    const CubaseNote note { 0, 480, 60, 100, 0, std::nullopt };
    auto curvesOnly = partWith ({});
    // This event and the two skipped ones make up the 3 other MIDI events expected below. A part
    // without notes makes no clip, so even its readable controller data is lost and has to be
    // counted.
    curvesOnly.events.push_back ({ 0, 0xB0, 0, 7, 100 });
    curvesOnly.skippedEvents = 2;
    curvesOnly.incomplete = true;
    auto linear = partWith ({ note });
    linear.linear = true;

    auto document = songAt120();
    // Length 0, length NaN and the NaN start in the next track are the three invalid parts of the
    // expected count. The linear part has valid values and is counted under a finding of its own.
    document.tracks.push_back (trackWith ({ curvesOnly, partWith ({ note }, 0, 0), partWith ({ note }, 0, nan), linear }));
    document.tracks.push_back (trackWith ({ partWith ({ note }, nan) }));

    const auto conversion = convertChecked (document);
    // Both tracks stay; the part whose start cannot be written still gives its track an empty lane.
    EXPECT_EQ (xml (child (*conversion.project, "Structure")),
               "<Structure><Track id=\"cubase_track_0\" name=\"T\" contentType=\"notes\"/><Track id=\"cubase_track_1\" name=\"T\" "
               "contentType=\"notes\"/></Structure>");
    EXPECT_EQ (xml (child (*conversion.project, "Arrangement")), "<Arrangement><Lanes><Clips track=\"cubase_track_1\"/></Lanes></Arrangement>");
    EXPECT_EQ (conversion.findings,
               (std::vector<ImportFinding> {
                   { "cubase_teile_ohne_noten", "1 MIDI-Teile ohne Note", 1 },
                   { "cubase_teil_unvollstaendig", "Cubase MIDI parts that could not be read to the end were imported up to that point", 1 },
                   { "cubase_midi_kopf_ungueltig", "Cubase MIDI parts with invalid lengths or times, and notes with values above 127, were not imported", 3 },
                   { "cubase_ereignisse_nicht_uebernommen", "3 andere MIDI-Ereignisse", 3 },
                   { "cubase_midi_linear_nicht_uebernommen", "1 MIDI-Teile auf linearen Spuren", 1 } }));
}

TEST (CubaseConversion, ANoteThatCannotBeWrittenEndsTheConversion)
{
    auto document = songAt120();
    // A NaN in a part's start or length is merely counted, but a NaN inside a note ends the whole
    // conversion. The message gives the note's start and length in ticks, as they came in, and not
    // in beats.
    document.tracks.push_back (trackWith ({ partWith ({ { nan, 12, 60, 100, 0, std::nullopt } }) }));
    const auto conversion = tonvik::convertCubase (document);
    EXPECT_EQ (conversion.error, "Note values cannot be written: nan, 12.000000");
    EXPECT_FALSE (conversion.project);
}

// Events are gathered into one curve per status and channel, and per number for controllers and
// poly pressure. Curves are ordered by status first, and channel is compared before number:
// controller 2 on channel 0 precedes controller 1 on channel 1.
TEST (CubaseConversion, ControllerDataBecomesCurvesInKeyOrder)
{
    const CubaseNote note { 0, 480, 60, 127, 0, std::nullopt };
    struct Case
    {
        const char* what;
        std::vector<CubaseMidiEvent> events;
        std::string lanes;
    };
    const std::string notes = "<Notes><Note time=\"0\" duration=\"1\" channel=\"0\" key=\"60\" vel=\"1\"/></Notes>";
    // Fields are time, status, channel and two data bytes. The sort by time must be stable: at
    // tick 480 the value 100 came before 10 and stays there, so 10 is the value that holds
    // afterwards. Pitch bend is low + 128 * high: 0 and 64 give 8192, which must print exactly
    // 0.5, and 127 and 127 give 16383, which must print exactly 1, so one common divisor will not
    // do. In the last row controller value 200 is out of range and its curve is missing.
    const std::vector<Case> cases {
        { "equal times keep their order", { { 480, 0xB0, 2, 7, 100 }, { 0, 0xB0, 2, 7, 64 }, { 480, 0xB0, 2, 7, 10 } },
          "<Points><Target channel=\"2\" controller=\"7\" expression=\"channelController\"/>"
          "<RealPoint time=\"0\" value=\"0.5039370078740157\" interpolation=\"hold\"/>"
          "<RealPoint time=\"1\" value=\"0.7874015748031497\" interpolation=\"hold\"/>"
          "<RealPoint time=\"1\" value=\"0.07874015748031496\" interpolation=\"hold\"/></Points>" },
        { "pitch bend is fourteen bits", { { 0, 0xE0, 0, 0, 64 }, { 480, 0xE0, 0, 127, 127 } },
          "<Points><Target channel=\"0\" expression=\"pitchBend\"/><RealPoint time=\"0\" value=\"0.5\" interpolation=\"hold\"/>"
          "<RealPoint time=\"1\" value=\"1\" interpolation=\"hold\"/></Points>" },
        { "status, then channel, then number; channel pressure ignores its second byte",
          { { 0, 0xE0, 0, 0, 0 }, { 0, 0xD0, 0, 127, 200 }, { 0, 0xB0, 1, 1, 0 }, { 0, 0xB0, 0, 2, 0 }, { 0, 0xB0, 0, 1, 200 }, { 0, 0xA0, 0, 60, 127 } },
          "<Points><Target channel=\"0\" key=\"60\" expression=\"polyPressure\"/><RealPoint time=\"0\" value=\"1\" interpolation=\"hold\"/></Points>"
          "<Points><Target channel=\"0\" controller=\"2\" expression=\"channelController\"/><RealPoint time=\"0\" value=\"0\" interpolation=\"hold\"/></Points>"
          "<Points><Target channel=\"1\" controller=\"1\" expression=\"channelController\"/><RealPoint time=\"0\" value=\"0\" interpolation=\"hold\"/></Points>"
          "<Points><Target channel=\"0\" expression=\"channelPressure\"/><RealPoint time=\"0\" value=\"1\" interpolation=\"hold\"/></Points>"
          "<Points><Target channel=\"0\" expression=\"pitchBend\"/><RealPoint time=\"0\" value=\"0\" interpolation=\"hold\"/></Points>" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto part = partWith ({ note });
        part.events = c.events;
        auto document = songAt120();
        document.tracks.push_back (trackWith ({ part }));
        // Notes without curves stand directly in the clip, as in the tests above. Once there are
        // curves, both are wrapped in Lanes, with the notes first.
        EXPECT_EQ (firstClip (convertChecked (document)), "<Clip time=\"2\" duration=\"4\"><Lanes>" + notes + c.lanes + "</Lanes></Clip>");
    }
}

TEST (CubaseConversion, TracksAreNumberedInDocumentOrderAndAudioClipsGiveReferences)
{
    auto document = songAt120();
    // This track has neither parts nor clips. It uses up the id cubase_track_0 but gets no lane,
    // so from here on track numbers and lane indexes differ by one.
    document.tracks.push_back (trackWith ({}));
    // The two MIDI parts come before the audio clip in the lane, which puts that clip at index 2.
    // The one audio clip is enough to give the track the content type audio.
    auto second = trackWith ({ partWith ({ { 0, 480, 60, 100, 0, std::nullopt } }), partWith ({ { 0, 480, 62, 100, 0, std::nullopt } }, 3840) });
    auto named = audioClip ("Take 1.wav", 480);
    named.name = "Take";
    named.folder = "C:/Audio";
    named.warps = { { 0, 0 }, { 44100, 480 } };
    named.sampleRate = 48000.0;
    named.otherFiles = { { "Take 1-01.wav", "C:/Edits/" } };
    second.audioClips = { named };
    document.tracks.push_back (second);
    auto third = trackWith ({});
    auto muted = audioClip (std::nullopt);
    muted.flags = 2;
    // Start -1 and the NaN length are invalid and make no clip. Length 0 is accepted here, unlike
    // for a MIDI part. With the two invalid ones gone, y.wav follows directly after the muted clip
    // and takes clip index 1.
    third.audioClips = { muted, audioClip ("x.wav", -1), audioClip ("x.wav", 0, nan), audioClip ("y.wav", 0, 0) };
    document.tracks.push_back (third);
    auto linear = trackWith ({});
    // The track's flag decides how a start is read, not the clip's timebase, which the helper set
    // to musical. A start on a linear track needs a tempo to become beats, and this document has
    // none, so the clip is counted and gives no reference.
    linear.linear = true;
    linear.audioClips.push_back (audioClip ("z.wav", 1.0));
    document.tracks.push_back (linear);
    auto audioTrack = trackWith ({});
    // The kind is enough by itself: the track has no audio clip and still gets the content type
    // audio.
    audioTrack.kind = "MAudioTrackEvent";
    document.tracks.push_back (audioTrack);
    // Takes away the tempo that the helper set up. Clips on the other tracks still get their
    // times, because ticks turn into beats without a tempo.
    document.tempoMode = 2;

    const auto conversion = tonvik::convertCubase (document);
    ASSERT_TRUE (conversion.project);
    const auto& structure = child (*conversion.project, "Structure");
    // A track without parts or audio clips stays in the structure, without a lane; an audio
    // track stays one.
    ASSERT_EQ (structure.children.size(), 5u);
    EXPECT_EQ (xml (structure.children[0]), "<Track id=\"cubase_track_0\" name=\"T\" contentType=\"notes\"/>");
    EXPECT_EQ (xml (structure.children[1]), "<Track id=\"cubase_track_1\" name=\"T\" contentType=\"audio\"/>");
    EXPECT_EQ (xml (structure.children[4]), "<Track id=\"cubase_track_4\" name=\"T\" contentType=\"audio\"/>");
    // The muted clip names no file, gets no reference and is already marked as counting seconds.
    // The clip for y.wav stays bare until applyCubaseAudio completes it through its reference.
    EXPECT_EQ (xml (child (*conversion.project, "Arrangement").children.front().children[1]),
               "<Clips track=\"cubase_track_2\"><Clip time=\"0\" enable=\"false\" contentTimeUnit=\"seconds\"/><Clip time=\"0\"/></Clips>");

    ASSERT_EQ (conversion.audioReferences.size(), 2u);
    const auto& reference = conversion.audioReferences[0];
    EXPECT_EQ (reference.key, "Take 1.wav");
    // Lane indexes count the lanes written, not the tracks: the second track owns lane 0. Using
    // the track number here would send the audio to the wrong lane.
    EXPECT_EQ (reference.laneIndex, 0u);
    EXPECT_EQ (reference.clipIndex, 2u);
    // The reference keeps the length in ticks as read, while the clip's start has already become
    // beat 1 in the tree.
    EXPECT_EQ (reference.length, 960);
    EXPECT_EQ (reference.folder, "C:/Audio");
    EXPECT_EQ (reference.warps, named.warps);
    EXPECT_EQ (reference.timebase, CubaseAudioClip::Timebase::musical);
    EXPECT_EQ (reference.sampleRate, 48000.0);
    EXPECT_EQ (reference.otherFiles, named.otherFiles);
    EXPECT_EQ (xml (child (*conversion.project, "Arrangement").children.front().children[0].children[2]), "<Clip time=\"1\" name=\"Take\"/>");
    EXPECT_EQ (conversion.audioReferences[1].key, "y.wav");
    EXPECT_EQ (conversion.audioReferences[1].laneIndex, 1u);
    EXPECT_EQ (conversion.audioReferences[1].clipIndex, 1u);

    const std::vector<ImportFinding> expected { { "cubase_tempo_unklar", tempoUnknown, std::nullopt },
                                                { "cubase_audio_kopf_ungueltig", "2 Audioköpfe ungültig", 2 },
                                                { "cubase_audio_dateiname_unbekannt", "1 Audioclips ohne Dateinamen", 1 },
                                                { "cubase_linear_ohne_tempo", "1 Audioclips ohne umrechenbaren Anfang", 1 } };
    EXPECT_EQ (conversion.findings, expected);
}

TEST (CubaseConversion, FoldersNestTracksAndMixerChannelsFollow)
{
    auto document = songAt120();
    // A folder has a name, the index of its parent or -1, and an optional mute state. Empty holds
    // no track and is missing from the result, together with its mute state.
    document.folders = { { "A", -1, std::nullopt }, { "B", 0, std::nullopt }, { "C", 0, true }, { "Empty", -1, false } };
    const CubaseNote note { 0, 480, 60, 127, 0, std::nullopt };
    // There is no folder 5, so that track goes to the top level like the one with -1.
    for (const auto folder : { 0, 1, 2, 5, -1 })
    {
        auto track = trackWith ({ partWith ({ note }) });
        track.name = "in " + std::to_string (folder);
        track.folder = folder;
        document.tracks.push_back (track);
    }
    document.tracks[0].mute = false;
    document.tracks[0].pan = 0.5;
    document.tracks[0].volume = 1.0;
    document.tracks[1].volume = 2.0;
    document.tracks[2].output = 2;
    // No mixer channel has the number 99. The output is dropped without a finding being expected,
    // and with nothing else set the track gets no Channel element.
    document.tracks[3].output = 99;
    // A pan that is not a number is written as an empty value and does not end the conversion,
    // unlike a NaN in a note.
    document.tracks[4].pan = nan;
    document.tracks[4].output = 2;
    // After the role come the channel's number, the number of its output, and then mute, volume
    // and pan. Two channels share the number 2, and the first listed receives the tracks sent
    // there, so their destination is cubase_bus_2 and not cubase_bus_2b. An output can name a
    // channel further down the list, as FX does with 1.
    document.mixerChannels = { { "cubase_bus_2", "FX", "effect", 2, 1, true, std::nullopt, 0.25 },
                               { "cubase_bus_1", "Stereo Out", "master", 1, std::nullopt, std::nullopt, 1.0, std::nullopt },
                               { "cubase_bus_2b", "Twin", "effect", 2, std::nullopt, std::nullopt, std::nullopt, std::nullopt } };

    const auto conversion = convertChecked (document);
    // Within a level the tracks come first and the folders follow from the highest index down, so
    // C with index 2 stands before B with index 1.
    EXPECT_EQ (xml (child (*conversion.project, "Structure")),
               "<Structure>"
               "<Track id=\"cubase_track_3\" name=\"in 5\" contentType=\"notes\"/>"
               "<Track id=\"cubase_track_4\" name=\"in -1\" contentType=\"notes\"><Channel destination=\"cubase_bus_2\"><Pan unit=\"normalized\" value=\"\"/></Channel></Track>"
               "<Track id=\"cubase_folder_0\" name=\"A\" contentType=\"tracks\">"
               "<Track id=\"cubase_track_0\" name=\"in 0\" contentType=\"notes\"><Channel><Mute value=\"false\"/><Pan unit=\"normalized\" value=\"0.5\"/><Volume unit=\"linear\" value=\"1\"/></Channel></Track>"
               "<Track id=\"cubase_folder_2\" name=\"C\" contentType=\"tracks\"><Channel><Mute value=\"true\"/></Channel>"
               "<Track id=\"cubase_track_2\" name=\"in 2\" contentType=\"notes\"><Channel destination=\"cubase_bus_2\"/></Track></Track>"
               "<Track id=\"cubase_folder_1\" name=\"B\" contentType=\"tracks\">"
               "<Track id=\"cubase_track_1\" name=\"in 1\" contentType=\"notes\"><Channel><Volume unit=\"linear\" value=\"2\"/></Channel></Track></Track>"
               "</Track>"
               "<Channel id=\"cubase_bus_2\" name=\"FX\" role=\"effect\" destination=\"cubase_bus_1\"><Mute value=\"true\"/><Pan unit=\"normalized\" value=\"0.25\"/></Channel>"
               "<Channel id=\"cubase_bus_1\" name=\"Stereo Out\" role=\"master\"><Volume unit=\"linear\" value=\"1\"/></Channel>"
               "<Channel id=\"cubase_bus_2b\" name=\"Twin\" role=\"effect\"/>"
               "</Structure>");
}

TEST (CubaseConversion, AFolderWhoseParentDoesNotComeFirstStandsAtTheTopLevel)
{
    auto document = songAt120();
    // A parent is accepted only when its index is lower than the folder's own. Self names itself
    // and Later names a folder behind it, so both stand at the top level. The rule also keeps
    // nesting from going round in a circle. Unused holds no track and is left out.
    document.folders = { { "Self", 0, std::nullopt }, { "Later", 2, std::nullopt }, { "Unused", -1, std::nullopt } };
    for (const auto folder : { 0, 1 })
    {
        auto track = trackWith ({ partWith ({ { 0, 480, 60, 127, 0, std::nullopt } }) });
        track.folder = folder;
        document.tracks.push_back (track);
    }
    EXPECT_EQ (xml (child (*convertChecked (document).project, "Structure")),
               "<Structure><Track id=\"cubase_folder_1\" name=\"Later\" contentType=\"tracks\"><Track id=\"cubase_track_1\" name=\"T\" contentType=\"notes\"/></Track>"
               "<Track id=\"cubase_folder_0\" name=\"Self\" contentType=\"tracks\"><Track id=\"cubase_track_0\" name=\"T\" contentType=\"notes\"/></Track></Structure>");
}

TEST (CubaseConversion, FindingDetailsComeFromOneTable)
{
    // Some texts carry the count, others are fixed sentences that ignore it. A code the table does
    // not know, such as a class name, gives an empty text.
    const std::vector<std::pair<std::string, std::string>> rows {
        { "cubase_teile_ohne_noten", "3 MIDI-Teile ohne Note" },
        { "cubase_teil_unvollstaendig", "Cubase MIDI parts that could not be read to the end were imported up to that point" },
        { "cubase_midi_kopf_ungueltig", "Cubase MIDI parts with invalid lengths or times, and notes with values above 127, were not imported" },
        { "cubase_ereignisse_nicht_uebernommen", "3 andere MIDI-Ereignisse" },
        { "cubase_audio_kopf_ungueltig", "3 Audioköpfe ungültig" },
        { "cubase_audio_dateiname_unbekannt", "3 Audioclips ohne Dateinamen" },
        { "cubase_linear_ohne_tempo", "3 Audioclips ohne umrechenbaren Anfang" },
        { "cubase_midi_linear_nicht_uebernommen", "3 MIDI-Teile auf linearen Spuren" },
        { "cubase_wurzel_nicht_lesbar", "Rest der Projektwurzel nicht lesbar" },
        { "cubase_audio_verweis_vor_erklaerung", "3 Audioclips" },
        { "cubase_drumspur_ungelesen", "3 patterns or notes" },
        { "MAudioEvent", "" },
    };
    for (const auto& [code, detail] : rows)
        EXPECT_EQ (tonvik::cubaseFindingDetail (code, 3), detail) << code;

    // Class names the reader did not know make one finding after the families.
    auto document = songAt120();
    // Entries with count 0 make no finding, be it a known code or a class name. The two remaining
    // class names are added up to 4 + 3 = 7 and listed by name, so MOtherEvent comes before
    // MUnknownEvent although it was given later.
    document.counts = { { "cubase_audio_inneres_ungueltig", 0 }, { "cubase_audio_verweis_vor_erklaerung", 2 },
                        { "cubase_drumspur_ungelesen", 1 }, { "MUnknownEvent", 4 }, { "MOtherEvent", 3 }, { "MZero", 0 } };
    EXPECT_EQ (convertChecked (document).findings,
               (std::vector<ImportFinding> { { "cubase_audio_verweis_vor_erklaerung", "2 Audioclips", 2 },
                                             { "cubase_drumspur_ungelesen", "1 patterns or notes", 1 },
                                             { "cubase_objekte_unbekannt", "7 unbekannte Objekte (MOtherEvent 3, MUnknownEvent 4)", 7 } }));

    // A fuzzed file may name thousands of classes; the detail names the first few.
    auto many = songAt120();
    // Ten classes with one object each: the detail names eight and ends in dots, while the count
    // of 10 still includes the two it does not name.
    for (char c = 'A'; c <= 'J'; ++c)
        many.counts[std::string ("M") + c] = 1;
    EXPECT_EQ (convertChecked (many).findings,
               (std::vector<ImportFinding> { { "cubase_objekte_unbekannt", "10 unbekannte Objekte (MA 1, MB 1, MC 1, MD 1, ME 1, MF 1, MG 1, MH 1, ...)", 10 } }));

    auto rootLost = songAt120();
    // This is a yes or no state, so its finding has no count.
    rootLost.rootUnreadable = true;
    EXPECT_EQ (convertChecked (rootLost).findings,
               (std::vector<ImportFinding> { { "cubase_wurzel_nicht_lesbar", "Rest der Projektwurzel nicht lesbar", std::nullopt } }));
}

TEST (CubaseConversion, MarkersJoinTheArrangementBeforeTheAutomation)
{
    auto document = songAt120();
    document.markers.push_back ({ "Intro", 960, 0, false, false });
    // The second beat length, 60 / 0.4 = 150 bpm against the helper's 120, is a tempo change. It
    // brings in the automation element that must come after the markers.
    document.tempoPoints.push_back ({ 0.4, 1920, 1, 0 });
    EXPECT_EQ (xml (child (*convertChecked (document).project, "Arrangement")),
               "<Arrangement><Markers><Marker time=\"2\" name=\"Intro\"/></Markers><TempoAutomation/></Arrangement>");
}
} // namespace
