#pragma once

#include "Core/Music/ProjectDevice.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/*  A Sonar project file (".cwp") is a tree of blocks, all numbers little-endian. Every block
    starts with a 12-byte head: u64 size (head included, at least 12), u32 id whose upper 16 bits
    are the block's kind.

    File: project block head (size H), banner block (size H - 12, id 0x10000001 older form or
    0x10000002 newer form) with "Cakewalk SONAR\0" or "Cakewalk_SONAR\0" at 24, header group
    (kind 0x1001, size I) at 39, version record at 39 + I (8 bytes skipped, u32 length n with its
    terminator, n bytes of text), body block (kind 0x1002) ending at H. The newer form adds an
    index block from H to the end: head, u32 count L, L entries of u32 key, u16 0, u64 offset.
    Tracks, strips and the tick basis of the newer form are the blocks the index names. */
namespace tonvik
{
/** One index entry with the id and size of the block it names. */
struct SonarIndexEntry
{
    std::uint32_t key = 0;
    std::uint32_t id = 0;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

struct SonarTrack
{
    std::string name;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;

    /** Raw fader and pan positions of the track's mixer strip, 0 to 1. */
    std::optional<double> volume;
    std::optional<double> pan;
};

/** The bytes of one clip record and the track it lies in. */
struct SonarClip
{
    std::vector<std::uint8_t> data;
    std::uint64_t track = 0;

    /** Tick basis over 960 for the newer form, 1 for the older. */
    double tickScale = 1.0;
    bool early = false;
};

/** One piece of an audio clip recorded in several parts, all in sample frames. */
struct SonarAudioPiece
{
    /** 1-based index into the audio file table. */
    std::uint32_t fileIndex = 0;

    /** Where the piece begins on the clip's own timeline and in its file, and its length. */
    std::uint32_t clipFrame = 0;
    std::uint32_t fileFrame = 0;
    std::uint32_t frameCount = 0;

    bool operator== (const SonarAudioPiece&) const = default;
};

/** Where one device's saved settings lie in the file; offsets 0 and counts 0 when none. */
struct SonarDeviceBlob
{
    std::array<std::uint8_t, 16> classId {};
    std::uint64_t stateOffset = 0;
    std::uint64_t stateSize = 0;

    /** The state is a VST2 opaque chunk. */
    bool stateIsChunk = false;

    /** Plain VST2 parameter values, 32-bit floats. */
    std::uint64_t floatsOffset = 0;
    std::uint64_t floatCount = 0;
};

struct SonarMarker
{
    std::uint32_t tick = 0;
    std::string name;
};

struct SonarAudioTag
{
    std::string tag;
    std::uint32_t firstFileIndex = 0;
};

struct SonarPieceList
{
    std::string tag;
    std::vector<SonarAudioPiece> pieces;
};

struct SonarDocument
{
    /** The whole file, which the device states point into. */
    std::vector<std::uint8_t> bytes;

    std::string version;

    /** 960 when the file's tick basis was recognised, else 0. */
    std::uint32_t tickBase = 0;
    std::uint32_t timebaseKind = 0;

    /** Ticks per quarter note as stored. */
    std::uint32_t timebase = 0;

    /** Beats per minute × 100 from the header group, 0 for none. */
    std::uint32_t headerTempo = 0;
    std::uint32_t tempoCount = 0;
    std::uint32_t firstTempo = 0;
    std::uint32_t meterNumerator = 0;

    /** The denominator is 2 to this power. */
    std::uint32_t meterPower = 0;
    std::uint32_t sampleRate = 0;

    bool tempoMapFound = false;
    bool tempoChanges = false;
    bool meterMapFound = false;
    bool meterChanges = false;

    std::vector<SonarTrack> tracks;
    std::vector<ProjectDevice> devices;

    /** One per device, in the same order. */
    std::vector<SonarDeviceBlob> deviceBlobs;
    std::vector<SonarClip> clips;

    std::uint32_t unreadableTrackBlocks = 0;
    std::uint32_t markersUnreadable = 0;
    std::vector<SonarMarker> markers;

    std::vector<std::string> audioFiles;
    std::vector<SonarAudioTag> audioTags;
    std::vector<SonarPieceList> audioPieces;
};

/** A document, or why there is none. */
struct SonarRead
{
    std::optional<SonarDocument> document;
    std::string error;
};
} // namespace tonvik
