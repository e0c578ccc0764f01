/*
 * Checks how an audio clip is read: its time unit, its sample reference, and the counters and
 * findings it leaves behind. readClip parses one clip text, calls readAudioClip and gathers the
 * return value and the three output objects in a Read. Some tests instead keep one Read over
 * several calls, because the counters add up and the transposition targets are gathered once and
 * then reused.
 */
#include "AudioFixtures.h"
#include "Core/Formats/Ableton/LiveAudioClip.h"

namespace tonvik::test
{
namespace
{
/** One audio clip read on its own, with everything it changed. */
struct Read
{
    ClipResult result;
    AudioCounts counts;
    std::vector<ImportFinding> findings;
    SampleReference reference;

    // Gives "-" both for a refused clip and for an attribute that is not there, so the tables can
    // expect absence without mixing it up with an empty value.
    std::string attribute (std::string_view name) const
    {
        const auto* value = result.clip ? result.clip->findAttribute (name) : nullptr;
        return value != nullptr ? *value : std::string ("-");
    }
};

Read readClip (const std::string& clipText, const std::string& tempo = "120", bool tempoVaries = false,
               std::vector<std::string> transpositionIds = {})
{
    Read read;
    // The ids have to be in the counters before the read, because envelopes are matched against
    // them while the clip is being read.
    read.counts.transpositionIds = std::move (transpositionIds);
    // The 3 and 0 appear in frame errors as "Ableton clip 3/0", and the place text appears as
    // "ort" in the finding. The folder of the set path becomes "projektwurzel", here "/music/Song
    // Project".
    read.result = readAudioClip (parsed (clipText), 3, 0, "arrangement/3/0", "/music/Song Project/Song.als", tempo, tempoVaries,
                                 read.counts, read.findings, read.reference);
    return read;
}

TEST (LiveAudioClip, WarpedClipCountsInBeatsAndRecordsItsReference)
{
    const auto read = readClip (audioClip ("8", "12"));
    ASSERT_TRUE (read.result.clip);
    EXPECT_EQ (xml (*read.result.clip), R"(<Clip time="8" duration="4" enable="true" contentTimeUnit="beats"/>)");
    EXPECT_EQ (read.counts.warpedClips, 1);
    EXPECT_EQ (read.counts.audioNodes, 1);
    EXPECT_EQ (read.counts.warpModes, (FindingCounts { { "0", 1 } }));
    // All three counters start at zero and only count up, so a sum of zero shows that none of them
    // moved.
    EXPECT_EQ (read.counts.pitchCoarseClips + read.counts.pitchFineClips + read.counts.volumeClips, 0);
    EXPECT_EQ (read.counts.newFormClips, 1);
    EXPECT_TRUE (read.reference.warped);
    EXPECT_FALSE (read.reference.repitch);
    EXPECT_EQ (read.reference.warpMarkers, (std::vector<WarpMarker> { { "0", "0" }, { "2", "1" } }));

    EXPECT_EQ (read.findings, (std::vector<ImportFinding> { {
                                  "sampleverweis",
                                  R"({"ort":"arrangement/3/0","variante":"neu","relativerPfad":"Samples/Imported/Kick.wav",)"
                                  R"("originalPfad":"/Users/me/Music/Song Project/Samples/Imported/Kick.wav","relativerPfadtyp":"3",)"
                                  R"("typ":"1","packName":"","packId":"","originalGroesse":"1000","originalPruefsumme":"4711",)"
                                  R"("suchGroesse":null,"suchPruefsumme":null,"suchPruefsummenlaenge":null,)"
                                  R"("letzteAenderung":"1600000000","standardDauer":"44100","standardSampleRate":"44100",)"
                                  R"("data":"fehlt","projektwurzel":"/music/Song Project"})",
                                  std::nullopt } }));
    ASSERT_EQ (read.counts.referenceShapes.size(), 1u);
    // The recorded shape begins at "variante" and ends at "data": unlike the finding, it carries
    // neither the clip's place nor the project folder.
    EXPECT_TRUE (read.counts.referenceShapes[0].starts_with (R"({"variante":"neu",)"));
    EXPECT_TRUE (read.counts.referenceShapes[0].ends_with (R"("data":"fehlt"})"));
}

TEST (LiveAudioClip, UnreadableOrMissingAttributesAreCountedAndTheClipKept)
{
    AudioText audio;
    // Only the spelling in lower case is understood here, so "TRUE" counts as invalid. The clip
    // then lands in neither the warped nor the unwarped counter and gets no contentTimeUnit.
    audio.warped = "TRUE";
    audio.warpMode = "";
    audio.fine = "";
    audio.volume = "";
    const auto read = readClip (ClipText().inner (audio.text()).text ("AudioClip"));
    ASSERT_TRUE (read.result.clip);
    EXPECT_EQ (read.attribute ("contentTimeUnit"), "-");
    EXPECT_EQ (read.counts.warpedClips + read.counts.unwarpedClips, 0);
    // Each unreadable attribute has its own entry, kept in the clip counters nested inside the
    // audio counters. None of them stops the clip or its sample reference finding.
    EXPECT_EQ (read.counts.clipCounts.missingNoteAttributes,
               (FindingCounts { { "IsWarped fehlt oder ist ungueltig", 1 }, { "WarpMode fehlt", 1 }, { "PitchFine fehlt", 1 },
                                { "SampleVolume fehlt", 1 } }));
    EXPECT_FALSE (read.reference.warped);
    EXPECT_EQ (read.findings.size(), 1u);
}

// One row of the table for unwarped clips: the inputs first, then the expected results. A "-" in
// unit or playStop means that the attribute is absent.
struct ProbeCase
{
    const char* name;
    std::string clip;
    std::string tempo;
    bool tempoVaries;
    std::string unit, rate, playStop;
    bool repitch;
    // Expected counter values. Both are 0 when the lengths could not be compared at all, which is
    // different from a comparison that failed.
    std::int32_t seconds, rejected;
};

TEST (LiveAudioClip, UnwarpedClipsCountInSecondsOnlyWhenTheirLengthsAgree)
{
    AudioText withoutFine;
    withoutFine.warped = "false";
    withoutFine.fine = "";
    AudioText fineZero;
    fineZero.warped = "false";
    fineZero.fine = "0.0";
    // Spans 4 beats, which last 4 * 60 / 120 = 2 seconds at tempo 120. That matches the unlooped
    // range from 0 to 2, so PitchFine alone decides the outcome.
    const auto unwarped = [] (const AudioText& audio)
    { return ClipText().span ("0", "4").loop (loopOf ("false", "0", "2")).inner (audio.text()).text ("AudioClip"); };

    // The rate is 2 to the power of semitones / 12, and the content length divided by it must
    // equal the clip's span in seconds. An octave up gives 4 / 2 = 2 and an octave down 1 / 0.5 =
    // 2, and playStop is written as that quotient. On a mismatch the rate goes back to 1 and
    // playStop keeps its value from the file. With varying tempo the comparison is skipped and
    // seconds are accepted, as the length of 3 shows.
    const std::vector<ProbeCase> cases = {
        { "agrees at 120", unwarpedClip ("2"), "120", false, "seconds", "1", "2", false, 1, 0 },
        { "an octave up plays twice as fast", unwarpedClip ("4", "12"), "120", false, "seconds", "2", "2", true, 1, 0 },
        { "an octave down", unwarpedClip ("1", "-12"), "120", false, "seconds", "0.5", "2", true, 1, 0 },
        { "pitch does not match the span", unwarpedClip ("2", "12"), "120", false, "-", "1", "2", false, 0, 1 },
        { "looping clip", unwarpedClip ("2", "0", "true"), "120", false, "-", "1", "-", false, 0, 0 },
        { "tempo automation skips the comparison", unwarpedClip ("3"), "120", true, "seconds", "1", "3", false, 1, 0 },
        { "no fixed tempo", unwarpedClip ("2"), "", false, "-", "1", "2", false, 0, 0 },
        { "no PitchFine", unwarped (withoutFine), "120", false, "-", "1", "2", false, 0, 0 },
        { "PitchFine 0.0 is no pitch", unwarped (fineZero), "120", false, "seconds", "1", "2", false, 1, 0 },
        { "empty loop", unwarpedClip ("0"), "120", false, "-", "1", "0", false, 0, 0 },
    };

    for (const auto& c : cases)
    {
        const auto read = readClip (c.clip, c.tempo, c.tempoVaries);
        EXPECT_EQ (read.attribute ("contentTimeUnit"), c.unit) << c.name;
        EXPECT_EQ (read.reference.rate, c.rate) << c.name;
        EXPECT_EQ (read.attribute ("playStop"), c.playStop) << c.name;
        EXPECT_EQ (read.reference.repitch, c.repitch) << c.name;
        EXPECT_EQ (read.counts.unwarpedClips, 1) << c.name;
        EXPECT_EQ (read.counts.secondsClips, c.seconds) << c.name;
        EXPECT_EQ (read.counts.probeRejected, c.rejected) << c.name;
        EXPECT_FALSE (read.reference.warped) << c.name;
        EXPECT_EQ (read.reference.warpMarkers.size(), 2u) << c.name;
    }

    // The text "0.0" raises the pitch counter even though the same clip plays at rate 1 in the
    // table above, so this counter does not say that a clip is really transposed.
    EXPECT_EQ (readClip (unwarped (fineZero)).counts.pitchFineClips, 1);
    EXPECT_EQ (readClip (unwarped (withoutFine)).counts.clipCounts.missingNoteAttributes, (FindingCounts { { "PitchFine fehlt", 1 } }));
}

TEST (LiveAudioClip, ClipsWithoutAPositiveLengthAreRefusedBeforeAnythingIsCounted)
{
    // Zero length is refused as well as negative length, which is stricter than the plain clip
    // reader, where a negative length only loses its duration. Errors from the clip frame come
    // through unchanged.
    for (const auto& [clip, error] : std::vector<std::pair<std::string, std::string>> {
             { ClipText().span ("8", "6").inner (AudioText().text()).text ("AudioClip"),
               "Audio clip length is not finite and greater than zero" },
             { ClipText().span ("8", "8").inner (AudioText().text()).text ("AudioClip"),
               "Audio clip length is not finite and greater than zero" },
             { ClipText().start ("9").inner (AudioText().text()).text ("AudioClip"), "Ableton clip 3/0: Time and CurrentStart differ (8 != 9)" },
         })
    {
        const auto read = readClip (clip);
        EXPECT_FALSE (read.result.clip);
        EXPECT_EQ (read.result.error, error);
        // A refused clip must leave no trace, or the totals would include clips that are not in
        // the project.
        EXPECT_TRUE (read.findings.empty());
        EXPECT_EQ (read.counts.audioNodes + read.counts.referencedClips + read.counts.warpedClips, 0);
    }
}

TEST (LiveAudioClip, PitchGainAndTranspositionEnvelopesAreCounted)
{
    AudioText audio;
    audio.coarse = "0.0";
    audio.fine = "-3";
    audio.volume = "0.5";
    // Two of the three envelopes aim at 17, the only known transposition target, so the count is
    // 2: it counts envelopes, not clips.
    audio.more = envelopesOf (clipEnvelope ("17", {}) + clipEnvelope ("18", {}) + clipEnvelope ("17", {}));
    const auto read = readClip (audioClip ("0", "1", audio), "120", false, { "17" });
    EXPECT_EQ (read.counts.pitchCoarseClips, 1);
    EXPECT_EQ (read.counts.pitchFineClips, 1);
    EXPECT_EQ (read.counts.volumeClips, 1);
    EXPECT_EQ (read.counts.transposeEnvelopes, 2);
}

TEST (LiveAudioClip, TranspositionTargetsAreGatheredWhenAnEnvelopeFirstNeedsThem)
{
    const auto root = parsed (R"(<Ableton><a><TranspositionModulationTarget Id="17"/></a></Ableton>)");
    AudioText withEnvelopes;
    withEnvelopes.more = envelopesOf (clipEnvelope ("17", {}) + clipEnvelope ("18", {}));
    Read read;
    // The counters hold only a pointer to the document, so root has to outlive the reads that may
    // still search it.
    read.counts.transpositionSource = &root;
    const auto readOne = [&] (const AudioText& audio)
    {
        readAudioClip (parsed (audioClip ("0", "1", audio)), 3, 0, "arrangement/3/0", "/music/Song Project/Song.als", "120", false, read.counts,
                       read.findings, read.reference);
    };

    // A clip without envelopes does not trigger the search: the source stays set and the id list
    // stays empty.
    readOne (AudioText());
    EXPECT_EQ (read.counts.transpositionSource, &root);
    EXPECT_TRUE (read.counts.transpositionIds.empty());

    readOne (withEnvelopes);
    readOne (withEnvelopes);
    // The first clip with envelopes collected the ids and cleared the pointer; the second used the
    // stored list. That is why "17" is listed once while the matching envelopes add up to 1 + 1 =
    // 2.
    EXPECT_EQ (read.counts.transpositionSource, nullptr);
    EXPECT_EQ (read.counts.transpositionIds, (std::vector<std::string> { "17" }));
    EXPECT_EQ (read.counts.transposeEnvelopes, 2);
}

TEST (LiveAudioClip, TranspositionTargetsInDocumentOrder)
{
    const auto root = parsed (R"(<a><TranspositionModulationTarget Id="5"><TranspositionModulationTarget Id="2"/></TranspositionModulationTarget>)"
                              R"(<b><TranspositionModulationTarget Id="9"/><TranspositionModulationTarget Id="5"/></b>)"
                              R"(<TranspositionModulationTarget/></a>)");
    // An element comes before those nested in it, so "5" precedes "2". The second "5" is dropped,
    // and the target without an Id is skipped.
    EXPECT_EQ (transpositionTargetIds (root), (std::vector<std::string> { "5", "2", "9" }));
}
} // namespace
} // namespace tonvik::test
