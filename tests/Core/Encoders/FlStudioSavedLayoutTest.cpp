// An export compared with projects that FL Studio itself saved: the same events in the same
// order, the version text of the file it is compared with, and playlist items of that version's
// size.
#include "Core/Encoders/FlStudio/FlStudioLimits.h"
#include "Core/Encoders/FlStudio/FlStudioProject.h"
#include "Core/Formats/FlStudio/FlVersionRules.h"
#include "FlStudioFixtures.h"
#include "PlanFixtures.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
namespace ex = tonvikExport;
using namespace tonvik::test;
using Ids = std::vector<std::uint8_t>;

/** Event numbers as a text, so that a difference shows whole. */
std::string textOf (const Ids& ids)
{
    std::string text;
    for (const auto id : ids)
        text += (text.empty() ? "" : " ") + std::to_string (id);
    return text;
}

/** A file's events cut where FL Studio's layout has its parts, each part as the order of its
    event numbers with repeats run together. Events that only some projects have (pattern
    notes, names, sample paths, plugin data, markers, automation points and links) are left out
    of the comparison, so that a project with content compares with one without; so are the
    three 20-byte records 226 that FL Studio keeps behind the pattern slot, whose content no
    public description of the format gives and which the templates do not write. */
struct Layout
{
    Ids head;
    std::vector<Ids> channels;
    Ids arrangement;
    std::size_t rows = 0;
    Ids behindArrangement;
    std::vector<Ids> mixerTracks;
    Ids end;
};

Layout layoutOf (const std::vector<ex::FlEvent>& events)
{
    static const std::set<std::uint8_t> contentEvents { 65,  224, 227, 226, 196, 203, 213, 234, 135, 148, 33,
                                                        34,  46,  45,  168, 101, 205, 239, 201, 212, 155, 128, 204 };
    Layout layout;
    enum class Part { head, channel, pattern, arrangement, behind, mixer, end } part = Part::head;
    const auto add = [] (Ids& to, std::uint8_t id)
    {
        if (to.empty() || to.back() != id)
            to.push_back (id);
    };
    for (const auto& event : events)
    {
        const auto id = event.id;
        if (id == 64)
        {
            part = Part::channel;
            layout.channels.emplace_back();
        }
        else if (id == 65 && part == Part::channel)
            // A pattern's name and colour; none of the saved files names a pattern.
            part = Part::pattern;
        else if (id == 99)
            part = Part::arrangement;
        else if (id == 236)
        {
            part = Part::mixer;
            layout.mixerTracks.emplace_back();
        }
        else if (id == 225)
            part = Part::end;
        if (id == 238)
            ++layout.rows;

        // The channel's plugin events stay in: a channel carries them in a fixed place.
        const bool channelPlugin = part == Part::channel && (id == 201 || id == 212 || id == 155 || id == 128);
        if (contentEvents.count (id) > 0 && ! channelPlugin)
            continue;
        switch (part)
        {
            case Part::head:        add (layout.head, id); break;
            case Part::channel:     add (layout.channels.back(), id); break;
            case Part::pattern:     break;
            case Part::arrangement: add (layout.arrangement, id); break;
            case Part::behind:      add (layout.behindArrangement, id); break;
            case Part::mixer:       add (layout.mixerTracks.back(), id); break;
            case Part::end:         add (layout.end, id); break;
        }
        if (id == 100)
            part = Part::behind;
    }
    return layout;
}

std::string versionOf (const std::vector<ex::FlEvent>& events)
{
    for (const auto& event : events)
        if (event.id == 199 && ! event.payload.empty())
            return std::string (event.payload.begin(), event.payload.end() - 1);
    return {};
}

/** Notes on two tracks, an audio clip, a marker and a tempo change: every kind of channel and
    playlist item the encoder makes. */
ex::Plan fullPlan()
{
    auto plan = flPlan ({ flTrack ("Bass", { flNote (0, 1, 36) }), flTrack ("Keys", { flNote (0, 2, 60) }) });
    auto loop = flTrack ("Loop");
    ex::AudioSection section;
    section.start = 0;
    section.end = 4;
    section.sampleEnd = 2;
    section.samplePath = "/loops/loop.wav";
    loop.audioSections.push_back (section);
    plan.tracks.push_back (loop);
    plan.markers = { { 8, "Verse" } };
    plan.tempoAutomated = true;
    plan.tempoChanges = { tempoChangeAt ("8", "140", "jump", "ableton") };
    return plan;
}
} // namespace

TEST (FlStudioSavedLayout, AnExportCarriesTheEventsOfAProjectFlStudio208SavedInItsOrder)
{
    TONVIK_REQUIRE_FIXTURES (folder, "flstudio-flp");
    const auto saved = eventsOf (readBytes (folder / "pyflp-multi-channel.flp"));
    ASSERT_FALSE (saved.empty());
    const auto written = ex::writeFlProject (fullPlan(), flTemplates(), 45000.5);
    ASSERT_EQ (written.error, "");
    const auto events = eventsOf (written.bytes);

    EXPECT_EQ (versionOf (events), ex::flSavedVersion);
    EXPECT_EQ (versionOf (events), versionOf (saved)) << "compared with a file of the version it states";

    const auto ours = layoutOf (events), theirs = layoutOf (saved);
    EXPECT_EQ (textOf (ours.head), textOf (theirs.head));
    ASSERT_EQ (ours.channels.size(), 4u) << "two instruments, the audio clip and the tempo clip";
    ASSERT_FALSE (theirs.channels.empty());
    for (std::size_t c = 0; c < ours.channels.size(); ++c)
        EXPECT_EQ (textOf (ours.channels[c]), textOf (theirs.channels.front())) << "channel " << c << ", display group 145 included";
    EXPECT_EQ (textOf (ours.arrangement), "99 241 36 233 238 100") << "the arrangement list is closed with event 100";
    EXPECT_EQ (textOf (ours.arrangement), textOf (theirs.arrangement));
    EXPECT_EQ (ours.rows, theirs.rows);
    EXPECT_EQ (textOf (ours.behindArrangement), textOf (theirs.behindArrangement));
    ASSERT_FALSE (ours.mixerTracks.empty());
    for (const auto& track : ours.mixerTracks)
        EXPECT_EQ (textOf (track), textOf (theirs.mixerTracks.front()));
    EXPECT_EQ (textOf (ours.end), textOf (theirs.end));
}

TEST (FlStudioSavedLayout, PlaylistItemsHaveTheSizeOfTheStatedVersion)
{
    const auto written = ex::writeFlProject (fullPlan(), flTemplates(), 45000.5);
    ASSERT_EQ (written.error, "");
    const auto events = eventsOf (written.bytes);
    const auto playlist = eventsWithId (events, 233);
    ASSERT_EQ (playlist.size(), 1u);
    const auto& items = playlist.front()->payload;

    tonvik::FlVersion version;
    version.major = 20;
    version.minor = 8;
    const auto size = tonvik::flClipRecordSize (version);
    ASSERT_EQ (size, 32u);
    ASSERT_EQ (items.size(), 4 * size) << "two pattern uses, the audio clip and the tempo clip";
    EXPECT_EQ (tonvik::flClipSizeBySignature (items.data(), items.size()), size);
}
