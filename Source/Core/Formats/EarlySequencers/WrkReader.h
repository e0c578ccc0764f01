#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/*  Cakewalk ".wrk" songs: an 11-byte head ("CAKEWALK", 0x1A, 0x00, version 2 or 3), then
    numbered blocks of an id byte, a little-endian u32 length and the data, ended by the id 0xFF.
    Times are ticks; the ticks per quarter note come from block 0x0A. */
namespace tonvik
{
/** One block as a view into the caller's buffer, which must outlive it. */
struct WrkBlock
{
    std::uint8_t id = 0;
    const std::uint8_t* data = nullptr;
    std::uint64_t size = 0;
};

struct WrkBlocks
{
    std::uint32_t version = 0;
    /** In file order; empty on failure. */
    std::vector<WrkBlock> blocks;
    /** Empty when the block stream was read. */
    std::string error;
};

struct WrkNote
{
    /** The event's 24-bit time in ticks. */
    std::uint32_t time = 0;
    /** 0 to 15, from the status byte. */
    std::uint8_t channel = 0;
    /** Raw, possibly 128 or more. */
    std::uint8_t key = 0;
    std::uint8_t velocity = 0;
    std::uint16_t duration = 0;
};

struct WrkEvents
{
    /** All counted events read and they used every byte. An incomplete list keeps no notes. */
    bool complete = false;
    std::uint32_t firstTime = 0;
    bool hasFirstTime = false;
    std::uint64_t lyricEvents = 0;
    std::vector<WrkNote> notes;
};

struct WrkTrack
{
    std::uint16_t number = 0;
    std::string name;
    std::uint8_t channel = 0;
    bool hasChannel = false;
    /** Raw bytes, read as signed values by the conversion. */
    std::uint8_t transpose = 0;
    std::uint8_t velocityOffset = 0;
    bool muted = false;
    bool looped = false;
};

struct WrkStream
{
    std::uint16_t track = 0;
    bool complete = false;
    std::uint32_t firstTime = 0;
    bool hasFirstTime = false;
    std::vector<WrkNote> notes;
};

struct WrkSegment
{
    std::uint16_t track = 0;
    std::uint32_t start = 0;
    std::uint32_t segmentId = 0;
    std::string name;
    bool complete = false;
    std::vector<WrkNote> notes;
};

/** A linked copy of the segment with the same `segmentId`. */
struct WrkCopy
{
    std::uint16_t track = 0;
    std::uint32_t start = 0;
    std::uint32_t segmentId = 0;
};

struct WrkTempo
{
    std::uint32_t time = 0;
    std::uint32_t hundredthsBpm = 0;
};

struct WrkMeter
{
    std::uint16_t bar = 0;
    std::uint8_t numerator = 0;
    /** The denominator is 2 to this power. */
    std::uint8_t denominatorPower = 0;
    std::uint8_t key = 0;
    bool hasKey = false;
};

struct WrkTimeOffset
{
    std::uint16_t track = 0;
    std::int32_t offset = 0;
};

struct WrkRepeat
{
    std::uint16_t track = 0;
    std::uint16_t count = 0;
};

struct WrkDocument
{
    std::uint32_t version = 0;
    std::uint16_t ticksPerQuarter = 0;
    /** The file gave no resolution and 120 was taken. */
    bool ticksPerQuarterAssumed = false;
    std::vector<WrkTrack> tracks;
    std::vector<WrkStream> streams;
    std::vector<WrkSegment> segments;
    std::vector<WrkCopy> copies;
    std::vector<WrkTempo> tempos;
    std::vector<WrkMeter> meters;
    std::vector<WrkTimeOffset> timeOffsets;
    std::vector<WrkRepeat> repeats;
    std::string softwareVersion;
    /** Blocks and event lists that could not be read. */
    std::uint64_t unreadableParts = 0;
    std::uint64_t markerBlocks = 0;
    std::uint64_t sysexBlocks = 0;
    std::uint64_t lyricEvents = 0;
};

struct WrkRead
{
    /** Meaningful only when `ok`. */
    WrkDocument document;
    bool ok = false;
    /** A German reason; empty when `ok`. */
    std::string error;
};

/** Checks the head and cuts the block stream. */
WrkBlocks readWrkBlocks (const std::uint8_t* bytes, std::size_t length);

/** Decodes `count` events of `length` bytes: 8-byte records when `fixedRecords`, else events
    whose size their kind byte decides. */
WrkEvents readWrkEvents (const std::uint8_t* bytes, std::size_t length, std::uint32_t count, bool fixedRecords);

/** The whole file as a document, or why not. Pure; never throws. */
WrkRead readWrk (const std::uint8_t* bytes, std::size_t length);
} // namespace tonvik
