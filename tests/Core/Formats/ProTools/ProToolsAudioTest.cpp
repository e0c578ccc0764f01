/*
 * Checks the two steps that give converted audio clips their sound files. resolveProToolsAudio
 * looks up a path for each reference by file name, and applyProToolsAudio then takes references
 * and resolutions pairwise, writes the file into the clips that fit and sums up the others in one
 * finding. The second step changes the project in place, so it needs the references that the
 * conversion of that same project returned.
 */
#include "Core/Formats/ProTools/ProToolsAudio.h"
#include "Core/Music/ArrangementLanes.h"
#include "Core/Formats/FindingPrinter.h"
#include "Core/Formats/ProTools/ProToolsConversion.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik;

TEST (ProToolsAudio, ResolvedByTheExactNameOfTheFirstDiskFile)
{
    const std::vector<ProToolsAudioFile> files { { "Kick.wav", {}, true }, { std::nullopt, {}, true }, { "kick.wav", {}, true }, { "", {}, true } };
    const std::vector<ProToolsDiskFile> disk { { "kick.wav", "/s/Audio Files/kick.wav" }, { "Kick.wav", "/s/Audio Files/Kick.wav" },
                                               { "Kick.wav", "/s/Audio Files/second" } };
    // Members are lane, clip and index into files. The last reference asks for file 9 of four,
    // which must give an empty path like the unnamed files do, and still take its place in the
    // result so that both lists stay parallel.
    const std::vector<ProToolsAudioReference> references { { 0, 0, 0 }, { 0, 1, 1 }, { 0, 2, 2 }, { 0, 3, 3 }, { 0, 4, 9 } };
    const auto resolutions = resolveProToolsAudio (references, files, disk);
    ASSERT_EQ (resolutions.size(), references.size());
    EXPECT_EQ (resolutions[0].path, "/s/Audio Files/Kick.wav") << "case counts; the first of equal names";
    EXPECT_EQ (resolutions[1].path, "") << "a file without a name";
    EXPECT_EQ (resolutions[2].path, "/s/Audio Files/kick.wav");
    EXPECT_EQ (resolutions[3].path, "") << "an empty name is no disk file's";
    EXPECT_EQ (resolutions[4].path, "") << "an index past the list";
    for (const auto& resolution : resolutions)
        EXPECT_FALSE (resolution.header);
}

TEST (ProToolsAudio, FoundFilesThatFitTheirClipsSound)
{
    ProToolsDocument document;
    document.sampleRate = 44100;
    document.audioFiles = { { "a.wav", 44100, true }, { "b.wav", 44100, false }, { "c.wav", 1000, true } };
    document.regions = { { "whole", 0, 0, 44100 }, { "b", 1, 0, 100 }, { "late", 0, 22050, 44100 }, { "c", 2, 0, 1000 }, { "short", 0, 0, 100 } };
    ProToolsTrack track { "Audio", false, 1, {} };
    // Yields seven clips in lane 0, clip i belonging to resolution i below. Region 0 comes three
    // times because a file not found and a header without frames need a clip that would otherwise
    // sound.
    for (const std::uint32_t region : { 0u, 1u, 2u, 3u, 4u, 0u, 0u })
        track.placements.push_back ({ region, 0, false });
    document.tracks = { track };
    auto conversion = convertProTools (document);
    ASSERT_TRUE (conversion.project);
    ASSERT_EQ (conversion.audio.size(), 7u);

    const AudioHeader a { "wav", "pcm", 44100, 2, 44100, 24 };
    // Apart from the first, each entry fails for one reason. The third plays region "late", which
    // ends at 22,050 + 44,100 = 66,150 in a file of 44,100 frames; the fourth has 2,000 frames
    // where the session knows 1,000; the fifth runs at 48,000 instead of 44,100.
    const std::vector<ProToolsAudioResolution> resolutions {
        { "/s/Audio Files/a.wav", a },                                        // sounds
        { "", std::nullopt },                                                 // kept outside "Audio Files", not found
        { "/s/Audio Files/a.wav", a },                                        // plays past the file's end
        { "/s/Audio Files/c.wav", AudioHeader { "wav", "pcm", 2000, 1, 44100, 16 } }, // not the length the session knows
        { "/s/Audio Files/a.wav", AudioHeader { "wav", "pcm", 44100, 2, 48000, 24 } }, // another rate
        { "", std::nullopt },                                                 // not found
        { "/s/Audio Files/a.wav", AudioHeader { "wav", "pcm", 0, 2, 44100, 24 } },     // header without frames
    };
    ASSERT_EQ (applyProToolsAudio (conversion.audio, resolutions, document.audioFiles, document.sampleRate, *conversion.project,
                                   conversion.findings),
               "");
    for (std::size_t i = 0; i < resolutions.size(); ++i)
        EXPECT_EQ (firstChild (*arrangementClip (*conversion.project, 0, i), "Audio") != nullptr, i == 0) << i;
    const auto* file = firstChild (*firstChild (*arrangementClip (*conversion.project, 0, 0), "Audio"), "File");
    ASSERT_NE (file, nullptr);
    EXPECT_EQ (*file->findAttribute ("path"), "/s/Audio Files/a.wav");
    // Six silent clips, one for each reason, make a single finding: its count is 6 and its text
    // splits that number up.
    EXPECT_EQ (conversion.findings.back(),
               (ImportFinding { "protools_audio_ohne_tonquelle",
                                "nicht gefunden: 1; ausserhalb von Audio Files: 1; Kopf nicht lesbar: 1; Bereich ausserhalb der Datei: 1; "
                                "Laenge passt nicht zur Sitzung: 1; andere Abtastrate: 1",
                                6 }));

    // Both calls end in an error, once for seven references against no resolutions and once for
    // clip 9 of lane 0, and neither may leave a finding behind. The list is still empty when the
    // last part of the test uses it.
    std::vector<ImportFinding> findings;
    EXPECT_EQ (applyProToolsAudio (conversion.audio, {}, document.audioFiles, 44100.0, *conversion.project, findings),
               "audio references and resolutions differ");
    EXPECT_EQ (applyProToolsAudio ({ { 0, 9, 0 } }, { {} }, document.audioFiles, 44100.0, *conversion.project, findings),
               "audio clip is missing");
    EXPECT_TRUE (findings.empty());

    // A kept right file, found or not, gives its clip no element and counts in no finding.
    auto kept = convertProTools (document);
    kept.audio.push_back ({ 0, 0, 0, true });
    kept.audio.push_back ({ 0, 5, 0, true });
    auto keptResolutions = resolutions;
    keptResolutions.push_back ({ "/s/Audio Files/a.wav", a });
    keptResolutions.push_back ({ "", std::nullopt });
    ASSERT_EQ (applyProToolsAudio (kept.audio, keptResolutions, document.audioFiles, document.sampleRate, *kept.project, findings), "");
    // Two references now point at clip 0, but only the ordinary one adds an Audio element. The
    // finding below is the same as before, so the kept file that was not found is not counted
    // either.
    EXPECT_EQ (arrangementClip (*kept.project, 0, 0)->children.size(), 1u);
    EXPECT_EQ (findings, (std::vector<ImportFinding> { conversion.findings.back() }));
}
} // namespace
