/*
 * Matches audio references to found files by name, then writes clip times, audio and warp points
 * into the converted project tree. applyCubaseAudio does this through callbacks handed to
 * placeResolvedAudio. They share `clip` and `counts`: settled and place work on the clip that
 * locate set last, so locate has to run first for the same reference. Attributes and children are
 * appended, never replaced, so applying twice to one tree would double them. Problems that only
 * leave a clip silent or without a duration are counted and become findings at the end, while a
 * returned text fails the project.
 */
#include "Core/Formats/Cubase/CubaseAudio.h"

#include "Core/AudioFiles/AudioMismatchTexts.h"
#include "Core/AudioFiles/ResolvedAudio.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Findings/FindingCodes.h"

#include <array>
#include <cmath>

namespace tonvik
{
namespace
{
// One quarter note is one beat in the output: 960 ticks become 2 beats.
constexpr double ticksPerQuarter = 480.0;

using Timebase = CubaseAudioClip::Timebase;

// The values index both the counts and counterTexts, so counterCount has to stay last.
enum Counter
{
    notFound,
    headerUnreadable,
    lengthUncheckable,
    musicalWithoutWarps,
    unknownTimebase,
    counterCount
};

struct CounterText
{
    const char* code;
    const char* text;
};

// Same order as Counter. A missing entry would still compile and leave null texts. Each text
// begins with a space because the count is put in front of it.
constexpr std::array<CounterText, counterCount> counterTexts { {
    { tonvik::finding ("cubase_audio_nicht_gefunden"), " Audiodateien nicht gefunden" },
    { tonvik::finding ("cubase_audio_kopf_nicht_lesbar"), " Audioköpfe nicht lesbar" },
    { tonvik::finding ("cubase_audio_laenge_nicht_pruefbar"), " Audiolängen ohne festes Tempo" },
    { tonvik::finding ("cubase_audio_musical_ohne_warps"), " Musical-Clips ohne Warp-Punkte" },
    { tonvik::finding ("cubase_audio_zeitbasis_unbekannt"), " Audioclips mit unbekannter Zeitbasis" },
} };

XmlNode* childAt (XmlNode& node, std::uint64_t index) noexcept
{
    // The index is compared at full width before the cast, so a huge one cannot wrap round to a
    // valid child.
    return index < node.children.size() ? &node.children[static_cast<std::size_t> (index)] : nullptr;
}

/** The header of a found file, when it has a rate to count its samples by; unlike the shared
    usable-header test, a file without frames still counts. */
const AudioHeader* usableHeader (const CubaseAudioResolution& resolution) noexcept
{
    // The pointer reaches into `resolution` and is valid only as long as that lives.
    return ! resolution.path.empty() && resolution.header && resolution.header->sampleRate >= 1 ? &*resolution.header : nullptr;
}

/** The duration in beats and the play start in seconds of a linear clip whose samples run at
    `rate`; false when either cannot be written. Without a tempo the duration stays open. */
bool addLinearTimes (XmlNode& clip, const CubaseAudioReference& reference, double rate, const std::optional<double>& tempo,
                     std::array<std::int64_t, counterCount>& counts)
{
    // Worked out before anything is counted or written, so a start that cannot be written leaves
    // the clip unchanged.
    const auto playStart = shortestNumberText (reference.offset / rate, true);
    if (! playStart)
        return false;
    if (! tempo)
    {
        ++counts[lengthUncheckable];
    }
    else
    {
        // Samples to seconds to beats: 88200 samples at 44100 are 2 seconds, which at tempo 120
        // make 4 beats.
        const auto duration = shortestNumberText (reference.length / rate * *tempo / 60.0, true);
        if (! duration)
            return false;
        clip.attributes.emplace_back ("duration", *duration);
    }
    if (reference.offset != 0.0)
        clip.attributes.emplace_back ("playStart", *playStart);
    return true;
}

XmlNode* childNamed (XmlNode& node, std::string_view name) noexcept
{
    for (auto& child : node.children)
        if (child.name == name)
            return &child;
    return nullptr;
}
} // namespace

std::vector<CubaseAudioResolution> resolveCubaseAudio (const std::vector<CubaseAudioReference>& references,
                                                       const std::vector<CubaseAudioFile>& files)
{
    std::vector<CubaseAudioResolution> resolutions (references.size());
    for (std::size_t i = 0; i < references.size(); ++i)
    {
        for (const auto& file : files)
        {
            if (file.name == references[i].key)
            {
                // Only the path is set here. The header stays empty until the caller fills it, and
                // until then usableHeader gives null.
                resolutions[i].path = file.path;
                break;
            }
        }
    }
    return resolutions;
}

std::string applyCubaseAudio (const std::vector<CubaseAudioReference>& references,
                              const std::vector<CubaseAudioResolution>& resolutions, const std::optional<double>& tempo,
                              XmlNode& project, std::vector<ImportFinding>& findings)
{
    auto* arrangement = childNamed (project, "Arrangement");
    auto* lanes = arrangement != nullptr ? childNamed (*arrangement, "Lanes") : nullptr;
    // A zero, negative, infinite or NaN tempo counts as none, so linear clips lose their duration
    // instead of getting a meaningless one.
    const bool tempoUsable = tempo && std::isfinite (*tempo) && *tempo > 0.0;
    std::array<std::int64_t, counterCount> counts {};
    // Points into the tree. It stays valid while lanes and their clip lists keep their size; the
    // callbacks add only to the clip itself.
    XmlNode* clip = nullptr;

    ResolvedAudioPlacement placement;
    placement.listsDiffer = audioMismatch::cubase;
    placement.locate = [&] (std::size_t i)
    {
        const auto& reference = references[i];
        if (arrangement == nullptr)
            return std::string ("Arrangement is missing");
        if (lanes == nullptr)
            return std::string ("Lanes are missing");
        auto* lane = childAt (*lanes, reference.laneIndex);
        clip = lane != nullptr ? childAt (*lane, reference.clipIndex) : nullptr;
        if (clip == nullptr)
            return std::string ("Audio clip target is missing");

        const bool musical = reference.timebase == Timebase::musical;
        // An unknown timebase gets "seconds" too, since only musical is told apart here.
        clip->attributes.emplace_back ("contentTimeUnit", musical ? "beats" : "seconds");
        if (! musical)
            return std::string();
        // Musical times need neither tempo nor sample rate, so they are written even when no file
        // is found.
        const auto duration = shortestNumberText (reference.length / ticksPerQuarter, true);
        const auto playStart = shortestNumberText (reference.offset / ticksPerQuarter, true);
        if (! duration || ! playStart)
            return std::string ("Musical time cannot be written");
        clip->attributes.emplace_back ("duration", *duration);
        if (reference.offset != 0.0)
            clip->attributes.emplace_back ("playStart", *playStart);
        return std::string();
    };
    // True once a reason for leaving the clip without audio has been counted, false while audio
    // may still be placed.
    placement.settled = [&] (std::size_t i)
    {
        const auto& reference = references[i];
        if (reference.timebase == Timebase::musical)
        {
            if (! reference.warps.empty())
                return false;
            ++counts[musicalWithoutWarps];
            return true;
        }
        if (reference.timebase != Timebase::linear)
        {
            ++counts[unknownTimebase];
            return true;
        }
        // The clip's own rate counts its samples and is there when its file is not.
        const auto* header = usableHeader (resolutions[i]);
        const auto rate = reference.sampleRate ? reference.sampleRate
                        : header != nullptr   ? std::optional<double> (static_cast<double> (header->sampleRate))
                                              : std::nullopt;
        // With no rate from clip or header, no times are written and nothing is counted here.
        if (rate && ! addLinearTimes (*clip, reference, *rate, tempoUsable ? tempo : std::nullopt, counts))
        {
            ++counts[headerUnreadable];
            return true;
        }
        return false;
    };
    // place divides by the sample rate, so a rate of zero must not reach it.
    placement.playable = [] (const AudioHeader& header) { return header.sampleRate >= 1; };
    placement.silent = [&] (std::size_t, AudioSilence silence) { ++counts[silence == AudioSilence::notFound ? notFound : headerUnreadable]; };
    placement.place = [&] (std::size_t i, const std::string& path, const AudioHeader& header)
    {
        const auto& reference = references[i];
        const auto rate = static_cast<double> (header.sampleRate);
        const auto audioDuration = shortestNumberText (static_cast<double> (header.frames) / rate, false);
        if (! audioDuration)
        {
            // The empty text returned next means no error: the clip keeps its times but gets no
            // audio.
            ++counts[headerUnreadable];
            return std::string();
        }
        auto audio = audioElement (path, header, *audioDuration);
        if (reference.warps.empty())
        {
            clip->children.push_back (std::move (audio));
            return std::string();
        }

        const bool musical = reference.timebase == Timebase::musical;
        XmlNode warps = xmlElement ("Warps", { { "timeUnit", musical ? "beats" : "seconds" }, { "contentTimeUnit", "seconds" } });
        warps.children.reserve (reference.warps.size() + 1);
        // Warp times are ticks in musical clips and samples in linear ones; the content position
        // is in samples for both. At 48000, a musical warp at tick 960 and sample 48000 becomes
        // beat 2 and second 1.
        const double timeScale = musical ? ticksPerQuarter : rate;
        for (const auto& warp : reference.warps)
        {
            const auto time = shortestNumberText (warp.time / timeScale, true);
            const auto contentTime = shortestNumberText (warp.sample / rate, true);
            // Unlike an unwritable audio duration, this fails the project. `warps` is still local,
            // so the clip gets no partial list.
            if (! time || ! contentTime)
                return std::string ("Warp point cannot be written");
            warps.children.push_back (xmlElement ("Warp", { { "time", *time }, { "contentTime", *contentTime } }));
        }
        warps.children.push_back (std::move (audio));
        clip->children.push_back (std::move (warps));
        return std::string();
    };
    // On an error the counts are dropped without findings, though clips handled earlier keep what
    // was written.
    if (auto error = placeResolvedAudio (references.size(), resolutions, placement); ! error.empty())
        return error;

    for (std::size_t c = 0; c < counterCount; ++c)
        if (counts[c] != 0)
            findings.push_back ({ counterTexts[c].code, std::to_string (counts[c]) + counterTexts[c].text, counts[c] });
    return {};
}
} // namespace tonvik
