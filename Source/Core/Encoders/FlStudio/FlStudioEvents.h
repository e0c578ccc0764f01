#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/*  The event stream of an FL Studio project, as the encoder edits it. All numbers little-endian:

        0   "FLhd"
        4   u32 header length, always 6
        8   u16 format word
       10   u16 number of channels
       12   u16 ticks per quarter note
       14   "FLdt"
       18   u32 length of the events, which is the file size minus 22
       22   the events, up to the end of the file

    An event is its number and its data; the number decides the data's size: 0-63 one byte,
    64-127 two, 128-191 four (172 only three), 192-255 a size of 7 bits per byte, lowest group
    first and at most five bytes, then that many bytes. Texts in events are UTF-16LE with a
    two-byte zero at the end; the version text of event 199 is ASCII ended by a zero byte.

    A channel block is the run of events from an event 64 (the channel number) up to, not
    including, the next event 64 or 99, or to the end of the list. Its event 21 gives the
    channel's type, 203 its name, 128 its colour and 196 its sample path. */
namespace tonvikExport
{
struct FlEvent
{
    std::uint8_t id = 0;

    /** The data; for events below 192 the 1, 2, 3 or 4 value bytes. */
    std::vector<std::uint8_t> payload;

    /** The size field of an event of 192 and above exactly as it was read, so that an unchanged
        template event is written back byte for byte; empty for every other event. Whatever
        replaces or resizes such a payload empties it. */
    std::vector<std::uint8_t> sizeBytes;

    bool operator== (const FlEvent&) const = default;
};

struct FlEventsResult
{
    /** In file order; on an error the events before the bad one, which callers do not use. */
    std::vector<FlEvent> events;

    /** Empty on success. */
    std::string error;
};

/** The events of a whole file. Errors: "Invalid FL header", "FLdt length does not match file
    size", "Invalid FL event length", "FL event exceeds FLdt". Never reads past the input. */
FlEventsResult splitFlEvents (const std::vector<std::uint8_t>& bytes);

/** A whole file: the template's first 22 bytes with `channelCount` in bytes 10-11, the events,
    and their length in bytes 18-21. Empty when the template is shorter than that header. */
std::vector<std::uint8_t> joinFlEvents (const std::vector<std::uint8_t>& templateBytes, const std::vector<FlEvent>& events,
                                        int channelCount);

/** A number event whose payload width follows its number: 1, 2 or 4 bytes of `value`. */
FlEvent makeFlShortEvent (std::uint8_t id, std::uint32_t value);

/** A text or data event that takes over `bytes`. */
FlEvent makeFlBlobEvent (std::uint8_t id, std::vector<std::uint8_t> bytes);

/** Writes `value` into the payload bytes the event already has, at most four; the payload size
    and the size bytes stay. */
void setFlEventValue (FlEvent& event, std::uint32_t value);

/** Appends the UTF-16LE form of a UTF-8 text and its two-byte terminator. A byte that starts no
    complete sequence stands for the character of its own value, so Latin-1 bytes survive. */
void appendFlUtf16 (std::vector<std::uint8_t>& bytes, const std::string& text);

/** A colour text "#RRGGBB" as red + green * 256 + blue * 65536; false, with `color` untouched,
    for any other text. */
bool flColorFromText (const std::string& text, std::uint32_t& color);

/** Beats as whole ticks, halves away from zero; false, with `ticks` untouched, for a beat that is
    not finite or below zero, no ticks per quarter note, or more ticks than 32 bits hold. */
bool flBeatsToTicks (double beats, int ticksPerQuarter, std::uint32_t& ticks);

/** Appends the low 16 bits of `value` little-endian. */
void put16 (std::vector<std::uint8_t>& bytes, std::uint32_t value);

/** A copy of a template channel block under a new number (the first event 64) and name (the
    first event 203). */
std::vector<FlEvent> makeFlChannelBlock (const std::vector<FlEvent>& events, int channelNumber, const std::string& name);

/** Every event 237 of at least 16 bytes gets `days` (since 1899-12-30) in bytes 0-7 and 0.0 in
    bytes 8-15. */
void setFlCreatedDate (std::vector<FlEvent>& events, double days);

/** Where each channel block of `events` begins and ends (one past its last event). */
struct FlChannelSpan
{
    std::size_t begin = 0;
    std::size_t end = 0;
};

std::vector<FlChannelSpan> flChannelSpans (const std::vector<FlEvent>& events);
} // namespace tonvikExport
