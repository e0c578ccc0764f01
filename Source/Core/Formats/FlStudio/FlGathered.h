#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/*  What the gathering collects from an FL Studio event stream for the conversion: plain
    values, filled once and then only read. Positions and lengths are ticks at the file's
    ticks per quarter note. */
namespace tonvik::flstudio
{
struct FlChannel
{
    /** Its index in `FlGathered::channels`, also the number in its track id. */
    std::uint32_t number = 0;

    std::string name;

    /** The sample reference as the project writes it. */
    std::string samplePath;

    /** The internal name of the channel's plugin. */
    std::string pluginName;

    /** 0 sampler, 2 plugin, 3 layer, 4 audio clip, 5 automation. */
    std::optional<std::uint32_t> type;

    /** Raw levels within 0..12800: 12800 is unity volume, 6400 the centre. */
    std::optional<std::uint32_t> volume;
    std::optional<std::uint32_t> pan;

    /** The mixer insert the channel feeds. */
    std::optional<std::uint32_t> insert;
};

struct FlNote
{
    std::uint32_t position = 0;
    std::uint32_t length = 0;
    std::uint32_t channel = 0;
    std::uint32_t key = 0;
    std::uint32_t velocity = 0;
    std::optional<std::uint32_t> release;
};

/** One controller point of a pattern; the curves decide what its bytes mean. */
struct FlController
{
    std::uint32_t position = 0;
    std::uint32_t kind = 0;
    std::uint32_t mode = 0;
    std::uint32_t channel = 0;
    std::uint32_t flags = 0;
    std::int32_t value = 0;
};

struct FlPattern
{
    std::int32_t number = 0;
    std::string name;
    std::vector<FlNote> notes;
    std::vector<FlController> controllers;
};

/** A playlist item that places a pattern. */
struct FlPlacement
{
    std::uint32_t position = 0;
    std::uint32_t length = 0;
    std::int32_t pattern = 0;
    bool muted = false;
};

/** A playlist item that places a channel, usually an audio clip. */
struct FlAudioPlacement
{
    std::uint32_t position = 0;
    std::uint32_t length = 0;

    /** Index into the channels, 0 to 20479. */
    std::int32_t channel = 0;
    bool muted = false;

    /** Milliseconds into the sample as stored; -1 in both means the item sets none. */
    float startOffset = -1.0f;
    float endOffset = -1.0f;
};

struct FlMarker
{
    std::uint32_t position = 0;
    std::string name;
};

/** A step-sequencer event of an old file, with the pattern and channel current at it (-1
    when none was). */
struct FlStepEvent
{
    std::uint8_t id = 0;
    std::int32_t pattern = -1;
    std::int32_t channel = -1;
    std::uint32_t value = 0;
};

struct FlInsert
{
    std::string name;

    /** Raw fader 0..16000 (12800 unity) and pan -6400..6400 (0 centre). */
    std::optional<std::int32_t> volume;
    std::optional<std::int32_t> pan;

    /** The inserts this insert sends to. */
    std::vector<std::int32_t> routes;

    bool volumeAutomated = false;
    bool panAutomated = false;
};

struct FlGathered
{
    /** One per event 64, in file order. */
    std::vector<FlChannel> channels;

    /** One per pattern number, in order of first mention. */
    std::vector<FlPattern> patterns;

    std::vector<FlPlacement> patternClips;
    std::vector<FlAudioPlacement> channelClips;
    std::vector<FlMarker> markers;

    /** The accepted tempo as its shortest number text, and in beats per minute. */
    std::optional<std::string> tempoText;
    std::optional<double> tempo;

    std::optional<std::int32_t> numerator;
    std::optional<std::int32_t> denominator;

    /** Raw step events of old files, for the step notes. */
    std::vector<FlStepEvent> stepEvents;

    /** Channels without a type count as samplers (the oldest files have no types). */
    bool untypedAreSamplers = false;

    /** The mixer inserts by number; element 0 is the master. */
    std::vector<FlInsert> inserts;

    /** Channels that automation links target, ascending, each once. */
    std::vector<std::int32_t> channelLinkTargets;

    /** Some automation link could not be read or attributed, so no level can be trusted
        to be the one that sounds. */
    bool linksIncomplete = false;

    /** Automation links that move the project's tempo. */
    std::int64_t tempoLinks = 0;
};
} // namespace tonvik::flstudio
