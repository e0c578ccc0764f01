#pragma once

#include <cstdint>

/*  What an FL Studio project made by the encoder can hold. */
namespace tonvikExport
{
/** The FL Studio version the templates state and whose layout they follow (events, their order,
    32-byte playlist items): the newest version of which FL-saved files were at hand to check the
    layout against. Later versions open projects of earlier ones. */
inline constexpr const char* flSavedVersion = "20.8.4.2576";

/** The playlist of the templates has this many rows; a track on a later row has no place. */
inline constexpr int flPlaylistRows = 500;

/** Pattern numbers of an export run from 1 to this. */
inline constexpr int flMaxPatterns = 999;

/** Mixer tracks the export routes into (1 to 16); the master is mixer track 0. */
inline constexpr int flMixerTracks = 16;

/** Effect slots of one mixer track. */
inline constexpr int flEffectSlots = 10;

/** The Fruity Edition of FL Studio loads at most this many audio clips of a project. */
inline constexpr int flFruityEditionAudioClips = 8;

/** The base tempo in thousandths of a beat per minute: 10 to 522 BPM. */
inline constexpr std::int64_t flMinTempoRaw = 10000;
inline constexpr std::int64_t flMaxTempoRaw = 522000;

/** A tempo automation clip's values run from 0 to 1 over this range of beats per minute. */
inline constexpr double flTempoClipMinBpm = 60;
inline constexpr double flTempoClipMaxBpm = 180;

/** A marker keeps its kind in the top byte of its position, so a position needs 24 bits. */
inline constexpr std::uint32_t flMarkerTickLimit = 1u << 24;

/** Channel volumes stop at unity; mixer faders go somewhat beyond it. */
inline constexpr int flChannelVolumeLimit = 12800;
inline constexpr int flMixerVolumeLimit = 16000;
} // namespace tonvikExport
