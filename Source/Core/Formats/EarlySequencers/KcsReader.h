#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/*  KCS and Tiger Cub songs: up to 128 sequences and 64 tracks whose 6-byte events share one
    pool; tables of first and last event indices say which stretch belongs to which. A Tiger
    Cub file wraps the layout in an 8-byte container head. Numbers are big-endian. */
namespace tonvik
{
enum class KcsContainer
{
    bare = 0,
    /** Tiger Cub's 8-byte head: four zero bytes and the data length. */
    tigerCub = 1
};

struct KcsNote
{
    /** Ticks from the start of its sequence or track. */
    std::uint64_t time = 0;
    std::uint8_t channel = 0;
    std::uint8_t pitch = 0;
    /** 1 to 127. */
    std::uint8_t velocity = 0;
    std::uint64_t duration = 0;
};

struct KcsTempo
{
    std::uint64_t time = 0;
    /** Tenths of a beat per minute. */
    std::uint16_t value = 0;
};

struct KcsEvents
{
    /** In the order of their note-ons. */
    std::vector<KcsNote> notes;
    std::vector<KcsTempo> tempos;
    /** Note-ons that waited for a note-off that never came. */
    std::uint64_t notesWithoutEnd = 0;
};

struct KcsPart
{
    /** 0 to 127 for a sequence, 0 to 63 for a track. */
    std::uint8_t index = 0;
    /** Bytes below 0x80 as they are, others as "?". */
    std::string name;
    KcsEvents events;
};

struct KcsDocument
{
    bool inContainer = false;
    /** Ticks per quarter note; 24 when the file has no timing block. */
    std::uint16_t resolution = 24;
    /** Beats per minute; meaningful only when `hasTiming`. */
    float tempo = 0;
    bool hasTiming = false;
    /** In index order; empty slots give no part. */
    std::vector<KcsPart> tracks;
    std::vector<KcsPart> sequences;
};

/** Exactly one of the two is set. */
struct KcsRead
{
    std::optional<KcsDocument> document;
    std::string error;
};

/** True when the layout holds: `head` is the file's first `headLength` bytes (1536 are needed,
    1544 in a container), `tail` its last 8 bytes or null. Reads nothing else. */
bool looksLikeKcs (const std::uint8_t* head, std::size_t headLength, std::uint64_t fileLength, const std::uint8_t* tail, KcsContainer container);

/** The whole file, tested with looksLikeKcs first. Pure; never throws. */
KcsRead readKcs (const std::uint8_t* data, std::size_t length, KcsContainer container);

/** Events `first` to `last` inclusive of the pool at `pool`; the caller has checked they lie in it. */
KcsEvents readKcsEvents (const std::uint8_t* pool, std::uint64_t first, std::uint64_t last);
} // namespace tonvik
