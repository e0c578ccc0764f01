/*
 * Turns the plan's audio sections into FL Studio audio clip channels and playlist entries.
 * buildFlAudioClips cuts one channel block out of the audio template, then walks tracks and
 * sections in order; checkSection validates a section and fills in its ticks and milliseconds, and
 * a failing section goes to the omitted list with a reason. Sections of one track that use the
 * same path share a channel, which is made on first use. makeFlAudioPlaylistRecord later encodes
 * an entry, which refers to its channel by output number and not by position in the list.
 */
#include "Core/Encoders/FlStudio/FlStudioAudioClips.h"

#include "Core/Encoders/FlStudio/FlStudioInstrumentChannels.h"
#include "Core/Encoders/FlStudio/FlStudioPlaylist.h"
#include "Core/Encoders/FlStudio/FlStudioWriteResult.h"
#include "Core/Formats/FlStudio/FlEventKinds.h"

#include <bit>
#include <cmath>
#include <limits>

namespace tonvikExport
{
namespace
{
using enum tonvik::flstudio::FlEventKind;

using enum tonvik::flstudio::FlChannelType;

/** The first channel block that holds an event 21 of the audio clip type after its event 64. */
std::vector<FlEvent> audioChannelTemplate (const std::vector<std::uint8_t>& audioTemplate)
{
    // A template that does not parse gives the same empty result as one without an audio clip
    // channel, so the caller has a single case to test.
    const auto split = splitFlEvents (audioTemplate);
    if (! split.error.empty())
        return {};
    for (const auto& span : flChannelSpans (split.events))
        for (auto i = span.begin + 1; i < span.end; ++i)
        {
            const auto& event = split.events[i];
            if (event.id == channelTypeEvent && ! event.payload.empty() && event.payload[0] == audioClipChannelType)
                return { split.events.begin() + static_cast<std::ptrdiff_t> (span.begin),
                         split.events.begin() + static_cast<std::ptrdiff_t> (span.end) };
        }
    return {};
}

/** Why the section cannot be written, or nothing; sets the ticks and milliseconds when it can. */
const char* checkSection (const AudioSection& section, int ticksPerQuarter, FlAudioEntry& entry)
{
    // The returned pointer refers to text owned by the plan's section, so it is valid only as long
    // as the plan is unchanged. The entry is written only after the last check, so a rejected
    // section leaves it untouched.
    if (! section.skipReason.empty())
        return section.skipReason.c_str();
    if (! std::isfinite (section.start) || ! std::isfinite (section.end) || ! std::isfinite (section.sampleStart)
        || ! std::isfinite (section.sampleEnd) || section.start < 0 || section.start >= section.end || section.sampleStart < 0
        || section.sampleStart >= section.sampleEnd || section.samplePath.empty())
        return "Audio section has invalid timing or path";

    // Checked again after rounding, because a short section can shrink to nothing: beats 0.001 to
    // 0.002 at 96 ticks per quarter both become tick 0 and are refused.
    std::uint32_t start = 0, end = 0;
    if (! flBeatsToTicks (section.start, ticksPerQuarter, start) || ! flBeatsToTicks (section.end, ticksPerQuarter, end)
        || start >= end)
        return "Audio section timing cannot be represented in FL Studio";

    // The range is compared as floats too, since that is how it is stored: 20000000 ms and
    // 20000000.5 ms differ as doubles but become the same float.
    const double startMs = section.sampleStart * 1000, endMs = section.sampleEnd * 1000;
    if (! std::isfinite (startMs) || ! std::isfinite (endMs) || startMs < 0 || startMs >= endMs
        || endMs > std::numeric_limits<float>::max() || static_cast<float> (startMs) >= static_cast<float> (endMs))
        return "Audio section sample range cannot be represented in FL Studio";

    entry.start = start;
    entry.length = end - start;
    entry.sampleStartMs = static_cast<float> (startMs);
    entry.sampleEndMs = static_cast<float> (endMs);
    return nullptr;
}
} // namespace

FlAudioBuild buildFlAudioClips (const Plan& plan, const std::vector<std::uint8_t>& audioTemplate, int ticksPerQuarter,
                                int firstChannel, std::vector<Omitted>& omitted)
{
    const auto channelTemplate = audioChannelTemplate (audioTemplate);
    FlAudioBuild build;

    for (std::size_t i = 0; i < plan.tracks.size(); ++i)
    {
        const auto& track = plan.tracks[i];
        for (std::size_t k = 0; k < track.audioSections.size(); ++k)
        {
            const auto& section = track.audioSections[k];
            const auto item = track.name + " audio " + std::to_string (k + 1);
            // Tested inside the loop so that a missing template lists each section by name, such
            // as "Drums audio 1" for the first one.
            if (channelTemplate.empty())
            {
                omit (omitted, item, "FL Studio export: no audio channel template");
                continue;
            }
            FlAudioEntry entry;
            if (const auto* reason = checkSection (section, ticksPerQuarter, entry))
            {
                omit (omitted, item, reason);
                continue;
            }

            const FlAudioChannel* channel = nullptr;
            // The track is part of the match because a channel takes its track's colour; one file
            // used on two tracks therefore gets two channels.
            for (const auto& made : build.channels)
                if (made.track == static_cast<std::int32_t> (i) && made.path == section.samplePath)
                {
                    channel = &made;
                    break;
                }
            if (channel == nullptr)
            {
                FlAudioChannel made;
                made.track = static_cast<std::int32_t> (i);
                // Read before the push_back below, so numbers run on without gaps: with
                // firstChannel 5, the third channel made gets 7.
                made.channel = firstChannel + static_cast<std::int32_t> (build.channels.size());
                made.path = section.samplePath;
                made.name = flFileTitle (section.samplePath);
                made.events = makeFlChannelBlock (channelTemplate, made.channel, made.name);
                applyFlTrackColor (made.events, track.color);
                for (auto& event : made.events)
                    if (event.id == samplePathEvent)
                    {
                        event.payload.clear();
                        appendFlUtf16 (event.payload, section.samplePath);
                        // The old size field describes the template's path; emptying it makes
                        // joinFlEvents compute the new size.
                        event.sizeBytes.clear();
                        break;
                    }
                build.channels.push_back (std::move (made));
                // Points into the vector, so it holds only until the next push_back; it is used
                // within this pass of the loop only.
                channel = &build.channels.back();
            }

            entry.track = static_cast<std::int32_t> (i);
            entry.channel = channel->channel;
            entry.muted = section.muted || track.muted;
            build.entries.push_back (entry);
        }
    }
    return build;
}

std::vector<std::uint8_t> makeFlAudioPlaylistRecord (const FlAudioEntry& entry, int row)
{
    FlPlaylistItem item;
    item.start = entry.start;
    item.item = static_cast<std::uint32_t> (entry.channel);
    item.length = entry.length;
    item.row = row;
    item.muted = entry.muted;
    // The item's words carry the float's bit pattern, not its rounded number: 1000 ms is stored as
    // 0x447A0000.
    item.word24 = std::bit_cast<std::uint32_t> (entry.sampleStartMs);
    item.word28 = std::bit_cast<std::uint32_t> (entry.sampleEndMs);
    return encodeFlPlaylistItem (item);
}
} // namespace tonvikExport
