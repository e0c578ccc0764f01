#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/*  An FL Studio project (".flp"), little-endian throughout:

        0   "FLhd"
        4   u32 header length, always 6
        8   i16 format
       10   u16 channel count
       12   u16 ticks per quarter note
       14   "FLdt"
       18   u32 length L of the event stream
       22   L bytes of events, up to the end of the file

    Each event is an id byte and its data, whose size the id decides: ids 0-63 carry 1 byte,
    64-127 2 bytes, 128-191 4 bytes (but 172 only 3), and 192-255 a length prefix of 7 bits per
    byte, low group first, at most five bytes, then that many bytes. */
namespace tonvik
{
/** One event; its data stays in the caller's buffer. */
struct FlEvent
{
    std::uint8_t id = 0;

    /** The data as a little-endian number for ids below 192, else 0. */
    std::uint32_t value = 0;

    /** Where the data starts, counted from the start of the whole file. */
    std::uint64_t offset = 0;
    std::uint64_t size = 0;

    bool operator== (const FlEvent&) const = default;
};

/** The FL Studio version that saved the file; the numbers are 0 where the text has none. */
struct FlVersion
{
    std::string text;
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t patch = 0;
    std::int32_t build = 0;

    bool operator== (const FlVersion&) const = default;
};

/** A read project: its header values, version and events. It never copies event data, so
    the buffer it was read from must outlive it and go unchanged to every later step. */
struct FlDocument
{
    std::int32_t format = 0;

    /** As the header stores it; not checked against the channels. */
    std::uint32_t channelCount = 0;

    /** Ticks per quarter note. */
    std::uint32_t ppq = 0;

    /** From the first event 199 whose text is not empty. */
    FlVersion version;

    /** In stream order. */
    std::vector<FlEvent> events;

    /** How many bytes of events the stream's stated length left out, read all the same because
        they run to the end of the file; 0 for a length that fits. */
    std::uint64_t streamLengthShortBy = 0;

    /** Bytes after the stream that were not read, because they hold no events that run to
        the end of the file. */
    std::uint64_t bytesAfterStream = 0;

    /** The events with this id, in stream order. */
    std::vector<const FlEvent*> all (std::uint8_t id) const;

    /** The first event with this id, or null. */
    const FlEvent* first (std::uint8_t id) const;
};

/** The tag a project begins with, and the refusal of a file that does not. */
inline constexpr std::string_view flHeaderTag = "FLhd";
inline constexpr const char* flNoHeaderTag = "kein FLhd am Anfang";

/** Either a document or the German reason why there is none. */
struct FlReadResult
{
    std::optional<FlDocument> document;
    std::string error;
};

/** Splits the file into header, version and events. A stated stream length that falls short of
    the file is read past where the events run on to the file's end (streamLengthShortBy), and
    otherwise leaves the rest unread (bytesAfterStream). A null buffer counts as too
    short. Failures name the event's id byte and how many events came before it. Zeroed bytes
    are refused as damage: more zero events in a row than a saved file holds, a stream that
    ends in one, or a record list with a long run of zero bytes (FlLimits.h). */
FlReadResult readFlStudio (const std::uint8_t* bytes, std::size_t length);

/** The four numbers of a version text such as "20.8.4.2576"; all 0 unless the whole text is
    digits and up to three points with a digit before the first point. */
FlVersion splitFlVersion (std::string text);
} // namespace tonvik
