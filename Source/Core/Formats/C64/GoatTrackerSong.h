#pragma once

#include "Core/Findings/ImportFinding.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** One voice's order list exactly as stored: its entries, the end mark 0xFF as the last
    entry, and after it the restart position byte, which names an entry before the end mark.
    Entries 0x00-0xCF play a pattern, 0xD0-0xDF repeat the next pattern (entry - 0xCF) times,
    0xE0-0xFE transpose by (entry - 0xF0) semitones. */
struct GoatTrackerOrder
{
    std::vector<std::uint8_t> entries;
};

/** One subtune: an order list per voice, voice 1 first. */
struct GoatTrackerTune
{
    std::vector<GoatTrackerOrder> orders;
};

/** One pattern row. Notes 0x60-0xBC, 0xBD rest, 0xBE key off, 0xBF key on; commands 0x01-0x03
    portamento, 0x0E funk tempo, 0x0F tempo. Legacy rows are translated to these codes. */
struct GoatTrackerRow
{
    std::uint8_t note = 0;
    std::uint8_t instrument = 0;
    std::uint8_t command = 0;
    std::uint8_t data = 0;
};

/** A GoatTracker song as read. Texts are the stored bytes, without character conversion. */
struct GoatTrackerDocument
{
    /** "GTS!", "GTS2", "GTS3", "GTS4" or "GTS5". */
    std::string identifier;
    std::string name;
    std::string author;
    std::string copyright;

    /** 3 or 6: the number of order lists in every subtune. */
    std::uint32_t voiceCount = 3;

    /** 1 to 32, in file order. */
    std::vector<GoatTrackerTune> subtunes;

    /** Pattern number n is index n; the end row is not stored. At most 208. */
    std::vector<std::vector<GoatTrackerRow>> patterns;

    std::vector<std::string> instrumentNames;
};

struct GoatTrackerRead
{
    /** Present on success. */
    std::optional<GoatTrackerDocument> document;

    /** English, empty on success. */
    std::string error;

    /** At most one: "goattracker_muster_unlesbar" for a file cut inside its patterns. */
    std::vector<ImportFinding> findings;
};

namespace goattracker
{
constexpr std::size_t identifierBytes = 4;
constexpr std::size_t maxSubtunes = 32;
constexpr std::size_t maxInstruments = 63;
constexpr std::size_t legacyInstruments = 31;
constexpr std::size_t maxPatterns = 208;
/** What the legacy layout keeps after its patterns and this reader skips. */
constexpr std::size_t legacyTrailerBytes = 256;
} // namespace goattracker

/** Reads a GoatTracker ".sng" file. The three-voice and six-voice forms of "GTS3" to "GTS5"
    share their identifiers, so the file is tried both ways and must fit exactly one. */
GoatTrackerRead readGoatTracker (const std::uint8_t* data, std::size_t size);
} // namespace tonvik
