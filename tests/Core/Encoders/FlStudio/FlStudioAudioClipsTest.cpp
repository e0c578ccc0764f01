/*
 * Checks how audio sections of a plan become FL Studio audio channels and playlist entries. Small
 * builders make sections and tracks, buildFlAudioClips turns the plan into channels plus entries,
 * and the tests look up channel events by id or read the 32-byte record made from an entry. An
 * entry points to its channel by number, so the numbering must agree between the two lists. A
 * section that cannot be written lands in the omitted list with a reason, which the tests compare
 * word for word.
 */
#include "Core/Encoders/FlStudio/FlStudioAudioClips.h"
#include "Core/Encoders/FlStudio/FlStudioInstrumentChannels.h"
#include "Core/Encoders/FlStudioFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
namespace ex = tonvikExport;
using namespace tonvik::test;

ex::AudioSection audio (double start, double end, std::string path, double sampleStart = 0, double sampleEnd = 1)
{
    ex::AudioSection section;
    section.start = start;
    section.end = end;
    section.sampleStart = sampleStart;
    section.sampleEnd = sampleEnd;
    section.samplePath = std::move (path);
    return section;
}

ex::Track audioTrack (std::string name, std::vector<ex::AudioSection> sections)
{
    auto track = flTrack (std::move (name));
    track.audioSections = std::move (sections);
    return track;
}

// Returns a reference, so the miss case needs an object that outlives the call; the static empty
// event serves that and the test goes on after the recorded failure.
const ex::FlEvent& first (const std::vector<ex::FlEvent>& events, std::uint8_t id)
{
    for (const auto& event : events)
        if (event.id == id)
            return event;
    ADD_FAILURE() << "no event " << int (id);
    static const ex::FlEvent none;
    return none;
}

TEST (FlStudioAudioClips, OneChannelPerTrackAndFile)
{
    // Channels are shared per track and file: the two Kick sections of the first track use one,
    // b.wav gets its own, and the same Kick file on the second track gets another. Four sections
    // thus give three channels.
    auto plan = flPlan ({ audioTrack ("Drums", { audio (0, 4, "/s/Kick 01.wav"), audio (4, 8, "/s/Kick 01.wav"), audio (8, 9, "/s/b.wav") }),
                          audioTrack ("More", { audio (0, 4, "/s/Kick 01.wav") }) });
    plan.tracks[0].color = "#FF0000";
    std::vector<ex::Omitted> omitted;
    // 96 is the ticks per beat and 3 the first channel number, so the three channels are numbered
    // 3, 4 and 5.
    const auto build = ex::buildFlAudioClips (plan, flTemplates().audio, 96, 3, omitted);
    EXPECT_TRUE (omitted.empty());

    ASSERT_EQ (build.channels.size(), 3u);
    EXPECT_EQ (build.channels[0].channel, 3);
    EXPECT_EQ (build.channels[0].name, "Kick 01");
    EXPECT_EQ (build.channels[1].name, "b");
    EXPECT_EQ (build.channels[2].track, 1);
    const auto& events = build.channels[0].events;
    EXPECT_EQ (valueOf (first (events, 64)), 3u);
    EXPECT_EQ (valueOf (first (events, 21)), 4u);
    EXPECT_EQ (first (events, 203).payload, utf16 ("Kick 01"));
    EXPECT_EQ (first (events, 196).payload, utf16 ("/s/Kick 01.wav"));
    // Red is the lowest byte of a colour value, so "#FF0000" reads back as 0xFF.
    EXPECT_EQ (valueOf (first (events, 128)), 0xFFu);
    EXPECT_EQ (valueOf (first (build.channels[2].events, 128)), 0x565148u);

    ASSERT_EQ (build.entries.size(), 4u);
    EXPECT_EQ (build.entries[1].channel, 3);
    // The second section starts at beat 4: 4 * 96 = 384 ticks.
    EXPECT_EQ (build.entries[1].start, 384u);
    EXPECT_EQ (build.entries[1].length, 384u);
    EXPECT_EQ (build.entries[2].channel, 4);
    EXPECT_EQ (build.entries[3].channel, 5);
}

TEST (FlStudioAudioClips, ChannelNames)
{
    // Only the last extension goes, a name that is nothing but a dot and suffix stays whole, both
    // slash kinds separate folders, and a dot in a folder name does not count.
    for (const auto& [path, name] : { std::pair { "Drums/Kick 01.wav", "Kick 01" }, std::pair { ".wav", ".wav" },
                                      std::pair { "a.b.wav", "a.b" }, std::pair { "C:\\Loops\\x.aif", "x" },
                                      std::pair { "plain", "plain" }, std::pair { "/dir.v2/file", "file" } })
        EXPECT_EQ (ex::flFileTitle (path), name) << path;
}

TEST (FlStudioAudioClips, SectionsThatCannotBeWrittenAreListed)
{
    auto skipped = audio (0, 4, "/a.wav");
    skipped.skipReason = "Audio clip is stretched";
    // 44739243 beats * 96 = 4294967328 ticks, just past the 32-bit limit of 4294967295. For the
    // sample range, 1e300 exceeds a float, and the last pair is so close that both ends become the
    // same float.
    const std::pair<ex::AudioSection, const char*> cases[] {
        { skipped, "Audio clip is stretched" },
        { audio (1, 1, "/a.wav"), "Audio section has invalid timing or path" },
        { audio (-1, 1, "/a.wav"), "Audio section has invalid timing or path" },
        { audio (0, NAN, "/a.wav"), "Audio section has invalid timing or path" },
        { audio (0, 1, ""), "Audio section has invalid timing or path" },
        { audio (0, 1, "/a.wav", 2, 1), "Audio section has invalid timing or path" },
        { audio (0, 1, "/a.wav", -1, 1), "Audio section has invalid timing or path" },
        { audio (44739243, 44739244, "/a.wav"), "Audio section timing cannot be represented in FL Studio" },
        // Two beats a hundredth of a tick apart round to the same tick.
        { audio (1, 1.0001, "/a.wav"), "Audio section timing cannot be represented in FL Studio" },
        { audio (0, 1, "/a.wav", 0, 1e300), "Audio section sample range cannot be represented in FL Studio" },
        { audio (0, 1, "/a.wav", 1000000, 1000000.0000001), "Audio section sample range cannot be represented in FL Studio" },
    };
    // A valid section comes first in each case, which shows that a refusal drops one section and
    // not the track. Numbering in the message starts at 1, so the refused section is "Loop audio
    // 2".
    for (const auto& [section, reason] : cases)
    {
        std::vector<ex::Omitted> omitted;
        const auto build = ex::buildFlAudioClips (flPlan ({ audioTrack ("Loop", { audio (0, 1, "/b.wav"), section }) }),
                                                  flTemplates().audio, 96, 0, omitted);
        EXPECT_EQ (omitted, (std::vector<ex::Omitted> { { "Loop audio 2", reason, "" } })) << reason;
        EXPECT_EQ (build.entries.size(), 1u) << reason;
    }

    std::vector<ex::Omitted> omitted;
    // With a template of the wrong kind no channel can be built, so each section is reported by
    // itself.
    const auto build = ex::buildFlAudioClips (flPlan ({ audioTrack ("Loop", { audio (0, 1, "/b.wav"), audio (1, 2, "/b.wav") }) }),
                                              flTemplates().sampler, 96, 0, omitted);
    EXPECT_TRUE (build.channels.empty());
    EXPECT_EQ (omitted, (std::vector<ex::Omitted> { { "Loop audio 1", "FL Studio export: no audio channel template", "" },
                                                    { "Loop audio 2", "FL Studio export: no audio channel template", "" } }));
}

TEST (FlStudioAudioClips, PlaylistRecord)
{
    auto plan = flPlan ({ audioTrack ("Loop", { audio (2, 6, "/a.wav", 0.5, 2.25) }) });
    plan.tracks[0].muted = true;
    std::vector<ex::Omitted> omitted;
    const auto build = ex::buildFlAudioClips (plan, flTemplates().audio, 96, 0, omitted);
    ASSERT_EQ (build.entries.size(), 1u);
    EXPECT_TRUE (build.entries[0].muted);

    const auto record = ex::makeFlAudioPlaylistRecord (build.entries[0], 2);
    ASSERT_EQ (record.size(), 32u);
    // Times are little-endian ticks: the start is 2 * 96 = 192 and the length (6 - 2) * 96 = 384.
    EXPECT_EQ (u32At (record, 0), 192u);
    EXPECT_EQ (record[4] | (record[5] << 8), 0x5000);
    EXPECT_EQ (record[6] | (record[7] << 8), 0);
    EXPECT_EQ (u32At (record, 8), 384u);
    EXPECT_EQ (record[12] | (record[13] << 8), 497);
    EXPECT_EQ (Bytes (record.begin() + 16, record.begin() + 24), (Bytes { 0x78, 0, 0x40, 0x20, 0x40, 0x64, 0x80, 0x80 }));
    // The sample range is stored as floats scaled by 1000: 0.5 becomes 500 and 2.25 becomes 2250.
    EXPECT_EQ (floatAt (record, 24), 500.0f);
    EXPECT_EQ (floatAt (record, 28), 2250.0f);
}
} // namespace
