#pragma once

#include "Audio/Arrangement/ArrangementAudioSourceSection.h"
#include "Audio/Arrangement/ArrangementInput.h"
#include "Audio/Arrangement/ChannelPlan.h"
#include "Audio/Midi/InstrumentGuess.h"
#include "Audio/Players/PlayProgramme.h"
#include "Library/Queries/Arrangement/ArrangementAudioQuery.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/** The slow part of starting an arrangement or a scene, done on the playback controller's
    worker thread: the audio clips read from the library, a scene laid out as a loop, the play
    programme, its channel plan, the automatic instruments and the audio sections the mix
    reads. Ticks are 960 per beat throughout. */
namespace tonvikAudio
{
/** One playback request; moved into the preparation job whole. */
struct ArrangementRequest
{
    /** The tracks as the project page holds them. */
    ArrangementInput input;

    /** The library database; the preparation opens a connection of its own. */
    juce::File databaseFile;

    /** 0: no audio clips are read. */
    std::int64_t projectId = 0;

    /** The scene to loop; 0 plays the arrangement. */
    std::int64_t sceneId = 0;

    /** The database id of each track of `input`, same order. */
    std::vector<std::int64_t> trackIds;

    /** Start at the first sound instead of the given position. */
    bool startAtFirstSound = false;
};

/** What a preparation hands back to the message thread. */
struct ArrangementPrepared
{
    /** Empty when `error` is set. */
    std::shared_ptr<const ArrangementProgramme> programme;

    /** One per track programme. */
    std::vector<ArrangementAutoInstrument> autoInstruments;

    ChannelPlan plan;

    /** One per audio section of the programme, same order. */
    std::vector<ArrangementAudioSourceSection> sections;

    /** The database read's error text; nothing else is filled then. */
    std::string error;

    /** The scene loop; 0 when nothing loops. */
    double loopLengthSeconds = 0.0;
    std::int64_t loopLengthTicks = 0;

    /** For a scene, the length of every clip whose length is known. */
    std::map<std::int64_t, std::int64_t> clipLengthTicks;
};

/** Reads the request's audio clips from the library (when its project id is not 0) and
    prepares it for a channel target of `kind`. Worker thread; shares nothing. */
ArrangementPrepared prepareArrangement (ArrangementRequest request, ChannelTargetKind kind);

/** The same from audio clips already read (in the order read), without database access. */
ArrangementPrepared prepareLoadedArrangement (ArrangementRequest request,
                                              std::vector<TonvikQueries::ArrangementAudioClip> loaded,
                                              ChannelTargetKind kind);

/** Seconds of the earliest note-on with a velocity above 0 or audio section start; nothing
    when there is none or it is not finite. */
std::optional<double> firstArrangementSound (const ArrangementProgramme& programme);

/** The loop of a scene: the least common multiple of the positive lengths, or the longest
    one where that multiple overflows or (for lengths below 2^57) exceeds 64 times the
    longest. Nothing without a positive length. */
std::optional<std::int64_t> sceneLoopTicks (const std::vector<std::int64_t>& lengths);

/** How far (0 to below 1) a clip of `clipTicks` has played in its current repeat at
    `positionTicks` into a scene loop of `loopTicks`; nothing for a clip below 1 tick, a loop
    shorter than the clip, a negative position, or a position from the loop's last whole
    repeat of the clip on. */
std::optional<double> sceneClipPlayhead (double positionTicks, std::int64_t loopTicks, std::int64_t clipTicks);
} // namespace tonvikAudio
