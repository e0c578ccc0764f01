#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/*  Notator and Creator songs (100 patterns of 16 track slots, an arrangement, tempo and meter)
    and pattern files (".pat": track records one after another). Numbers are big-endian;
    positions are 20-bit ticks at 192 per quarter note, 7680 being a pattern's start, and every
    position handed on here has it subtracted. */
namespace tonvik
{
/** The event bytes one song may make the reader walk. Its 1600 track slots may all point into
    one long list, which would take 1600 walks of the file; a real song walks each of its
    lists once, a small fraction of this. Tracks past it count as unreadable. */
constexpr std::uint64_t notatorMaxEventBytes = std::uint64_t { 64 } << 20;

struct NotatorNote
{
    /** Ticks from the pattern start. */
    std::uint32_t start = 0;
    std::uint8_t channel = 0;
    std::uint8_t pitch = 0;
    /** 1 to 127. */
    std::uint8_t velocity = 0;
    std::uint32_t length = 0;
};

struct NotatorTempo
{
    /** Ticks from the pattern start; negative before it. */
    std::int32_t position = 0;
    std::uint32_t value = 0;
};

struct NotatorEvents
{
    /** The end marker was found; without it the list keeps no notes and no tempo events. */
    bool ended = false;
    /** File offset of the end marker. */
    std::uint64_t endOffset = 0;
    /** In the order of their note-ons. */
    std::vector<NotatorNote> notes;
    std::vector<NotatorTempo> tempos;
    /** Note-ons that never ended, or ended before they began. */
    std::uint64_t notesWithoutEnd = 0;
    /** Ended notes that began before the pattern start. */
    std::uint64_t notesBeforeStart = 0;
};

struct NotatorTrack
{
    /** The events ended with their end marker (false for an unreadable header). */
    bool valid = false;
    /** Printable ASCII and "?". */
    std::string name;
    /** 1 to 16 name the event channel plus one; 0 and 17 to 31 name none. */
    std::uint8_t channel = 0;
    bool hasSettings = false;
    NotatorEvents events;
};

struct NotatorPattern
{
    /** A slot is present when the track table names a track for it, readable or not. */
    std::array<std::optional<NotatorTrack>, 16> slots;
};

struct NotatorEntry
{
    std::uint8_t pattern = 0;
    /** Ticks from the pattern start. */
    std::int32_t position = 0;
    std::uint8_t flags = 0;
};

struct NotatorSong
{
    std::uint8_t numerator = 0;
    std::uint16_t barTicks = 0;
    /** Beats per minute times 10000. */
    std::uint32_t tempo = 0;
    /** Exactly 100. */
    std::vector<NotatorPattern> patterns;
    std::vector<NotatorEntry> arrangement;
    bool arrangementEnded = false;
};

/** Exactly one of the two is set. */
struct NotatorRead
{
    std::optional<NotatorSong> song;
    std::string error;
};

struct NotatorPatternRead
{
    std::optional<std::vector<NotatorTrack>> tracks;
    std::string error;
};

/** The event list at `offset`; never fails. */
NotatorEvents readNotatorEvents (const std::uint8_t* data, std::size_t length, std::uint64_t offset);

/** The track record at `offset` with its events `eventsOffset` bytes behind it; an unreadable
    track comes back not valid and empty. */
NotatorTrack readNotatorTrack (const std::uint8_t* data, std::size_t length, std::uint64_t offset, std::uint64_t eventsOffset);

/** A song file. Pure; never throws. */
NotatorRead readNotatorSong (const std::uint8_t* data, std::size_t length);

/** A pattern file: all its tracks, or none when one of them is unreadable. */
NotatorPatternRead readNotatorPatternFile (const std::uint8_t* data, std::size_t length);
} // namespace tonvik
