/*
 * Checks how resolved audio references become placed clips or reasons for silence. The helpers
 * that judge headers, build the audio element and sum up silent clips are tested alone first. Then
 * placeResolvedAudio runs against a Recorder whose callbacks log each call as text, so both the
 * returned error and the exact order of calls can be compared. An empty string from a callback
 * lets the pass go on; an error text ends it and is returned.
 */
#include "Core/AudioFiles/ResolvedAudio.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
// Frames and rate share one type, so swapped arguments would still compile.
AudioHeader header (std::uint64_t frames, std::int32_t channels, std::uint64_t rate)
{
    return { "wav", "pcm", frames, channels, rate, 16 };
}

TEST (ResolvedAudio, AHeaderIsUsableOnlyWithFramesRateAndChannels)
{
    // Channels is signed, so -1 has to be refused as well as 0.
    const struct
    {
        const char* name;
        AudioHeader header;
        bool usable;
    } cases[] = {
        { "all there", header (10, 2, 44100), true },
        { "no frames", header (0, 2, 44100), false },
        { "no channels", header (10, 0, 44100), false },
        { "negative channels", header (10, -1, 44100), false },
        { "no rate", header (10, 2, 0), false },
        { "default", AudioHeader {}, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (usableAudioHeader (c.header), c.usable) << c.name;
}

TEST (ResolvedAudio, SilenceNamesTheFirstThingThatFails)
{
    // The order of judgement matters: ambiguous wins over everything, then an empty path gives
    // notFound even with a good header, and only then does the header count. A missing header and
    // one with 0 frames both end as unreadable.
    const auto good = std::optional<AudioHeader> (header (10, 2, 44100));
    const auto empty = std::optional<AudioHeader> (header (0, 2, 44100));
    EXPECT_EQ (audioSilence ("/a.wav", good), AudioSilence::none);
    EXPECT_EQ (audioSilence ("/a.wav", good, true), AudioSilence::ambiguous);
    EXPECT_EQ (audioSilence ("", std::nullopt, true), AudioSilence::ambiguous);
    EXPECT_EQ (audioSilence ("", good), AudioSilence::notFound);
    EXPECT_EQ (audioSilence ("/a.wav", std::nullopt), AudioSilence::unreadable);
    EXPECT_EQ (audioSilence ("/a.wav", empty), AudioSilence::unreadable);
}

TEST (ResolvedAudio, TheAudioElementHoldsItsFileMarkedExternalUnlessInside)
{
    // The duration arrives as finished text: 88200 frames at 44100 Hz last 2 seconds.
    const auto outside = audioElement ("/x/a.wav", header (88200, 2, 44100), "2");
    EXPECT_EQ (outside.name, "Audio");
    EXPECT_EQ (outside.attributes, (AttributeList { { "duration", "2" }, { "sampleRate", "44100" }, { "channels", "2" } }));
    ASSERT_EQ (outside.children.size(), 1u);
    EXPECT_EQ (outside.children[0].name, "File");
    EXPECT_EQ (outside.children[0].attributes, (AttributeList { { "path", "/x/a.wav" }, { "external", "true" } }));

    // With false as the last argument the external attribute is left out altogether, not written
    // as "false".
    const auto inside = audioElement ("Audio/a.wav", header (1, 1, 8000), "0.000125", false);
    EXPECT_EQ (inside.children.at (0).attributes, (AttributeList { { "path", "Audio/a.wav" } }));
}

TEST (ResolvedAudio, TheSilenceFindingJoinsItsReasonsInOrder)
{
    std::vector<ImportFinding> findings;
    // Entries keep the order given. Without the flag zero counts drop out, so b 2 and c 1 remain
    // and add up to 3. With true a zero is listed beside a counted reason. A sum of 0, as for z
    // and w, adds no finding either way.
    appendSilenceFinding (findings, "x_ohne_ton", { { "b", 2 }, { "a", 0 }, { "c", 1 } });
    appendSilenceFinding (findings, "y_ohne_ton", { { "b", 2 }, { "a", 0 } }, true);
    appendSilenceFinding (findings, "z_ohne_ton", { { "a", 0 } }, true);
    appendSilenceFinding (findings, "w_ohne_ton", {});
    ASSERT_EQ (findings.size(), 2u);
    EXPECT_EQ (findings[0].code, "x_ohne_ton");
    EXPECT_EQ (findings[0].detail, "b: 2; c: 1");
    EXPECT_EQ (findings[0].count, 3);
    EXPECT_EQ (findings[1].detail, "b: 2; a: 0");
    EXPECT_EQ (findings[1].count, 2);
}

// Has no ambiguous member: placeResolvedAudio must also accept results that cannot report several
// matches.
struct Found
{
    std::string path;
    std::optional<AudioHeader> header;
};

struct FoundOrSeveral
{
    std::string path;
    std::optional<AudioHeader> header;
    bool ambiguous = false;
};

/** Records what the shared step asks of a format, as "step:reference" texts. */
struct Recorder
{
    std::vector<std::string> calls;
    ResolvedAudioPlacement placement;

    // The callbacks capture this, so a copied Recorder would still log into the original one.
    Recorder()
    {
        placement.listsDiffer = "lists differ";
        placement.locate = [this] (std::size_t i)
        {
            calls.push_back ("locate:" + std::to_string (i));
            return std::string();
        };
        placement.place = [this] (std::size_t i, const std::string& path, const AudioHeader&)
        {
            calls.push_back ("place:" + std::to_string (i) + ":" + path);
            return std::string();
        };
        placement.silent = [this] (std::size_t i, AudioSilence silence)
        {
            // Indexed by the enum's numeric value, so the names must follow the order of the
            // AudioSilence values.
            const char* names[] = { "none", "ambiguous", "notFound", "unreadable" };
            calls.push_back ("silent:" + std::to_string (i) + ":" + names[static_cast<int> (silence)]);
        };
    }
};

TEST (ResolvedAudio, EachReferenceIsLocatedJudgedAndPlacedOrCountedInOrder)
{
    Recorder recorder;
    const std::vector<FoundOrSeveral> resolutions { { "/a.wav", header (10, 2, 44100) },
                                                    { "", std::nullopt },
                                                    { "", std::nullopt, true },
                                                    { "/b.wav", header (0, 2, 44100) } };
    EXPECT_EQ (placeResolvedAudio (4, resolutions, recorder.placement), "");
    EXPECT_EQ (recorder.calls, (std::vector<std::string> { "locate:0", "place:0:/a.wav", "locate:1", "silent:1:notFound", "locate:2",
                                                           "silent:2:ambiguous", "locate:3", "silent:3:unreadable" }));
}

TEST (ResolvedAudio, ListsOfOtherLengthsOrAnErrorOfTheFormatEndThePass)
{
    const std::vector<Found> two { { "/a.wav", header (10, 2, 44100) }, { "/b.wav", header (10, 2, 44100) } };
    {
        Recorder recorder;
        // Three references against two resolutions: the lengths are compared before the first
        // callback runs, so nothing gets placed.
        EXPECT_EQ (placeResolvedAudio (3, two, recorder.placement), "lists differ");
        EXPECT_TRUE (recorder.calls.empty());
    }
    {
        Recorder recorder;
        // This replacement does not log, which is why only place:0 shows up. Clip 0 is already
        // placed when index 1 fails.
        recorder.placement.locate = [&] (std::size_t i) { return i == 1 ? std::string ("clip missing") : std::string(); };
        EXPECT_EQ (placeResolvedAudio (2, two, recorder.placement), "clip missing");
        EXPECT_EQ (recorder.calls, (std::vector<std::string> { "place:0:/a.wav" }));
    }
    {
        Recorder recorder;
        recorder.placement.place = [&] (std::size_t i, const std::string&, const AudioHeader&)
        {
            recorder.calls.push_back ("place:" + std::to_string (i));
            return std::string ("cannot write");
        };
        EXPECT_EQ (placeResolvedAudio (2, two, recorder.placement), "cannot write");
        EXPECT_EQ (recorder.calls, (std::vector<std::string> { "locate:0", "place:0" }));
    }
}

TEST (ResolvedAudio, AFormatMaySettleAReferenceOrJudgeHeadersByItsOwnRule)
{
    const std::vector<Found> resolutions { { "/a.wav", header (10, 2, 44100) }, { "/empty.wav", header (0, 2, 44100) },
                                           { "/norate.wav", header (10, 2, 0) } };
    Recorder recorder;
    // A settled reference is skipped even before locate, so index 0 leaves no trace in the log.
    recorder.placement.settled = [] (std::size_t i) { return i == 0; };
    // Takes the place of the usual header rule: with only the rate checked, 0 frames is placed,
    // while rate 0 is still unreadable.
    recorder.placement.playable = [] (const AudioHeader& h) { return h.sampleRate >= 1; };
    EXPECT_EQ (placeResolvedAudio (3, resolutions, recorder.placement), "");
    EXPECT_EQ (recorder.calls,
               (std::vector<std::string> { "locate:0", "locate:1", "place:1:/empty.wav", "locate:2", "silent:2:unreadable" }));
}
} // namespace
} // namespace tonvik
