#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

/*  Logic keeps notes, tempo changes, time signatures and markers as fixed-size events in event
    sequence blocks ("qSvE"). Positions are ticks at 960 per quarter note; note, tempo, signature
    and marker events store the ticks plus 38400. Every sequence ends with the end record.

    Note event, 32 bytes: 0 = 0x90; 4 u32 stored position; 11 velocity; 12 pitch; 15 = 0x81 on
    the last note of the sequence, 0x01 on the others; 16 = 0x40; 23 = 0x89; 28 u32 length.

    Tempo event, 32 bytes: 0 = 0x60; 4 u64 stored position; 12 = 0x7F; 16 u32 BPM times 10000;
    20 = 00 00 40 88; 24 u32 seconds from the start times 2000, plus 7200000.

    Time signature event, 48 bytes: 0 = 0x30; 11 the denominator's power of two; 12 the numerator;
    15 = 0x80 on the last event of the sequence; 16 = 0x30; 23 = 0x88; 24 u32 the event's number;
    28 u32 stored position (the first unit's place counts from a bar before the start); 39 = 0x88.
    The sequence opens with the base signature, whose event is followed by one of 32 bytes whose
    byte 0 is 0x31; a key event, 32 bytes, has 0x32 at 0 and the key's code at 12.

    Marker event, 48 bytes: 0 = 0x12; 4 u32 stored position; 16 the number of the marker's name
    block in three bytes; 23 = 0x88; 28 = 0x01; 39 = 0x88.

    Region event of the arrangement, 80 bytes: 0 the kind, 32 (MIDI) or 36 (audio); 1 = 0; 4 u32
    position plus 34560, 3840 ticks fewer than the other events add; 12 flags: 0x01 muted, 0x10 a
    take of a folder that does not play; 16 u16 the upper half of the track's object number;
    20 the track's row number; 28 u32 how long a looped region plays from its start, in ticks,
    0x3FFFFFFF on a region that is not looped (0 on the sections of a comp); 32 u16 the upper half
    of the region's sequence object number; on audio, 40 u32 the region among its file's and 44
    u32 the upper half of the file's object number. */
namespace tonvik
{
/** The timeline's event sequences ("qSvE") and the marker names' text blocks ("qSxT") by
    their group, the u32 at head 6; the sequence of a group is the u32 at head 10, 0 for all but
    the marker events. */
inline constexpr std::uint32_t logicSignatureGroup = 1;
inline constexpr std::uint32_t logicTempoGroup = 3;
inline constexpr std::uint32_t logicMarkerGroup = 22;
inline constexpr std::uint32_t logicMarkerEventsIndex = 4;
inline constexpr std::uint32_t logicTextGroup = 32;

inline constexpr std::uint32_t logicEventOrigin = 38400;
inline constexpr std::uint32_t logicTicksPerBeat = 960;

/** The last position of a note, tempo, signature or marker event whose stored form still fits
    32 bits. */
inline constexpr std::uint32_t logicLastEventPosition = std::numeric_limits<std::uint32_t>::max() - logicEventOrigin;
inline constexpr std::array<std::uint8_t, 16> logicEndRecord { 0xF1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0 };

inline constexpr std::size_t logicNoteEventSize = 32;
/** In the upper half of byte 0; the lower half is the MIDI channel. */
inline constexpr std::uint8_t logicNoteEvent = 0x90;
inline constexpr std::size_t logicNotePositionAt = 4;
inline constexpr std::size_t logicNoteVelocityAt = 11;
inline constexpr std::size_t logicNotePitchAt = 12;
inline constexpr std::size_t logicNoteLastAt = 15;
inline constexpr std::size_t logicNoteFixedAt = 16;
/** Bit 7 marks the second unit as the event's continuation. */
inline constexpr std::size_t logicNoteContinuedAt = 23;
inline constexpr std::size_t logicNoteLengthAt = 28;

inline constexpr std::size_t logicTempoEventSize = 32;
inline constexpr std::uint8_t logicTempoEvent = 0x60;
inline constexpr std::size_t logicTempoPositionAt = 4;
inline constexpr std::size_t logicTempoMarkAt = 12;
inline constexpr std::uint8_t logicTempoMark = 0x7F;
inline constexpr std::size_t logicTempoAt = 16;
/** Stored tempos are beats per minute times this. */
inline constexpr double logicTempoScale = 10000;
inline constexpr std::size_t logicTempoFixedAt = 22;
inline constexpr std::size_t logicTempoContinuedAt = 23;
inline constexpr std::size_t logicTempoSecondsAt = 24;

inline constexpr std::size_t logicSignatureEventSize = 48;
inline constexpr std::uint8_t logicSignatureEvent = 0x30;
inline constexpr std::size_t logicSignaturePowerAt = 11;
inline constexpr std::size_t logicSignatureNumeratorAt = 12;
inline constexpr std::size_t logicSignaturePositionAt = 28;
inline constexpr std::size_t logicBaseSignatureFollowerSize = 32;
inline constexpr std::uint8_t logicBaseSignatureFollower = 0x31;
inline constexpr std::size_t logicKeyEventSize = 32;
inline constexpr std::uint8_t logicKeyEvent = 0x32;
inline constexpr std::size_t logicKeyAt = 12;

inline constexpr std::size_t logicMarkerEventSize = 48;
inline constexpr std::uint8_t logicMarkerEvent = 0x12;
inline constexpr std::size_t logicMarkerPositionAt = 4;
inline constexpr std::size_t logicMarkerNameAt = 16;

/** A marker's name block ("qSxT"): the RTF text from the offset at payload 16 to the size at
    payload 20. */
inline constexpr std::size_t logicMarkerTextStartAt = 16;
inline constexpr std::size_t logicMarkerTextEndAt = 20;

inline constexpr std::size_t logicRegionEventSize = 80;
inline constexpr std::uint8_t logicMidiRegionEvent = 32;
inline constexpr std::uint8_t logicAudioRegionEvent = 36;
inline constexpr std::uint32_t logicRegionOrigin = 34560;

/** The last region position whose stored form still fits the event's 32 bits. */
inline constexpr std::uint32_t logicLastRegionPosition = std::numeric_limits<std::uint32_t>::max() - logicRegionOrigin;

/** The export keeps stored positions one bit below the limits above: their top byte is byte 7 of
    the event's first unit, whose bit 7 marks a unit that continues the event before it, and no
    file Logic saved sets it there. The encoders take whatever their 32 bits hold. */
inline constexpr std::uint32_t logicLastExportEventPosition = std::numeric_limits<std::int32_t>::max() - logicEventOrigin;
inline constexpr std::uint32_t logicLastExportRegionPosition = std::numeric_limits<std::int32_t>::max() - logicRegionOrigin;

inline constexpr std::size_t logicRegionPositionAt = 4;
inline constexpr std::size_t logicRegionFlagsAt = 12;
inline constexpr std::size_t logicRegionTrackAt = 16;
inline constexpr std::size_t logicRegionRowAt = 20;
inline constexpr std::size_t logicRegionLoopAt = 28;
inline constexpr std::uint32_t logicRegionUnlooped = 0x3FFFFFFF;
inline constexpr std::size_t logicRegionSequenceAt = 32;
inline constexpr std::size_t logicRegionPartAt = 40;
inline constexpr std::size_t logicRegionFileAt = 44;

inline constexpr std::uint8_t logicRegionMuted = 0x01;
inline constexpr std::uint8_t logicRegionSilentTake = 0x10;
} // namespace tonvik
