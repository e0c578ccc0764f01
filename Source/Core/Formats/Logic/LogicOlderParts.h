#pragma once

#include "Core/Formats/Logic/LogicBytes.h"
#include "Core/Formats/Logic/LogicDocument.h"
#include "Core/Formats/Logic/LogicEventRead.h"
#include "Core/Formats/Logic/LogicOlderRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/*  The steps of reading an older GarageBand song into a Document, each filling its share.

    An event sequence's record keeps its name at 16 (to its zero byte, within the first 510
    bytes), its length in ticks at 596, its number at 708, its track's environment object at 740
    and the number of the sequence whose region it is at 752. The arrangement's record is longer:
    behind its 814 bytes lie the rows of the track list, 60 bytes each (1 at 0, a place other
    than 0 at 4 for a track, the environment object at 8); the rows of place 0 are the mixer's. */
namespace tonvik::logic
{
/** The song's bytes with the records walked. */
struct OlderSong
{
    const std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
    std::vector<OlderRecord> records;

    /** The u32 (or u16) at `offset` of the record; 0 when it lies outside it. */
    std::uint32_t field32 (const OlderRecord& record, std::size_t offset) const;
    std::uint16_t field16 (const OlderRecord& record, std::size_t offset) const;

    /** The text at `offset` of the record up to its zero byte, at most `room` bytes. */
    std::string text (const OlderRecord& record, std::size_t offset, std::size_t room) const;

    Bytes recordBytes (const OlderRecord& record) const;

    /** A sequence's events without their end record. */
    EventBytes events (const OlderRecord& sequence) const;
};

/** The record of the arrangement: the first sequence that lists tracks behind its own bytes. */
const OlderRecord* olderArrangement (const OlderSong& song);

/** The tracks of the arrangement's rows, each with its strip's kind and plug-ins; a row whose
    object or strip is not found counts in `tracksUnreadable`. */
void readOlderTracks (const OlderSong& song, const OlderRecord& arrangement, Document& document);

/** The MIDI regions of the arrangement with their notes; of a folder of takes, the take that
    plays. */
void readOlderRegions (const OlderSong& song, const OlderRecord& arrangement, Document& document);

/** The audio regions of the arrangement with their files (LogicOlderAudio.cpp). */
void readOlderAudioRegions (const OlderSong& song, const OlderRecord& arrangement, Document& document);
} // namespace tonvik::logic
