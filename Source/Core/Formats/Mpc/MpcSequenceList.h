#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** One sequence of the list "All Sequences & Songs.xal". */
struct MpcSequenceEntry
{
    /** -1 when missing or unreadable. */
    std::int32_t number = -1;
    bool active = false;
    std::string name;
};

/** One step of a song: a sequence index counted from 0 and how often it plays. */
struct MpcSongStep
{
    /** -1 when unreadable. */
    std::int32_t sequence = -1;

    /** -1 when missing or unreadable. */
    std::int32_t repeat = -1;
};

struct MpcSong
{
    std::string name;

    /** As written; empty when absent. */
    std::string tempoIgnore;
    std::vector<MpcSongStep> steps;
};

struct MpcSequencesAndSongs
{
    std::vector<MpcSequenceEntry> sequences;
    std::vector<MpcSong> songs;
};

struct MpcListRead
{
    std::optional<MpcSequencesAndSongs> file;
    std::string error;
};

/** Reads the list of sequences and songs; "the list of sequences is not readable" without XML
    or without an "AllSeqSamps" element below the root. Pure. */
MpcListRead readMpcSequencesAndSongs (const std::uint8_t* bytes, std::size_t length);
} // namespace tonvik
