#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/*  Pro-24 songs (".sng"): a head of 752 or 2946 bytes, then the song data saved from memory, so
    that it refers to its own parts by address (address a lies at file offset a minus the
    address of the song data plus the head size). Numbers are big-endian; positions are ticks
    at 96 per quarter note. */
namespace tonvik
{
/** The event-list bytes one song may make the reader walk. Patterns may point anywhere into
    the data, so without it a crafted song of many patterns over one long list would take time
    quadratic in its size; a real song walks a small fraction of this. Patterns past it count as
    unreadable. */
constexpr std::uint64_t pro24MaxEventBytes = std::uint64_t { 64 } << 20;

struct Pro24Note
{
    /** From the start of the pattern's list. */
    std::uint32_t time = 0;
    std::uint8_t channel = 0;
    std::uint8_t key = 0;
    /** Never 0. */
    std::uint8_t velocity = 0;
    std::uint32_t length = 0;
};

struct Pro24Events
{
    /** The end of the list was reached; a list that stops without it keeps no notes. */
    bool ended = false;
    /** In the order of their starts. */
    std::vector<Pro24Note> notes;
};

struct Pro24Pattern
{
    std::uint32_t start = 0;
    std::uint32_t length = 0;
    std::string name;
    /** One of the pattern's settings bytes is not its unset value. */
    bool hasSettings = false;
    bool eventsEnded = false;
    std::vector<Pro24Note> notes;
};

struct Pro24Track
{
    std::string name;
    /** The head's channel byte of the track. */
    std::uint8_t channel = 0;
    std::vector<Pro24Pattern> patterns;
};

struct Pro24Tempo
{
    std::uint32_t time = 0;
    std::uint32_t value = 0;
};

struct Pro24Document
{
    /** 752 or 2946. */
    std::uint64_t headSize = 0;
    std::uint16_t tempoBpm = 0;
    std::vector<Pro24Tempo> tempos;
    /** Always 24 after a read. */
    std::vector<Pro24Track> tracks;
};

struct Pro24Read
{
    /** Meaningful only when `ok`. */
    Pro24Document document;
    bool ok = false;
    /** A German reason; empty when `ok`. */
    std::string error;
};

/** Decodes the event list that starts at `offset`. */
Pro24Events readPro24Events (const std::uint8_t* bytes, std::size_t length, std::uint64_t offset);

/** The whole file as a document, or why not. Pure; never throws. */
Pro24Read readPro24 (const std::uint8_t* bytes, std::size_t length);
} // namespace tonvik
