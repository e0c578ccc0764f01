#pragma once

#include "Core/Model/Project.h"
#include "Library/Writing/ContentHash.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

/** What a project write computes from the model alone: content hashes and the packets and
    texts of its rows. Made before the write, on the thread that read the project, so that the
    one writer thread spends its time on the library only; ProjectWriter takes each part from
    here instead of making it again, and makes what is missing itself, with its own errors.

    Its keys point into the project it was made of, which must outlive it unchanged. */
struct PackedProject
{
    /** The stored texts and packets of one clip analysis, where its values are known. */
    struct Analysis
    {
        std::optional<std::vector<std::uint8_t>> usedNotes, usedExpressions;
        std::optional<std::string> melody, rhythm, chords;
    };

    /** The content hash of each outer clip whose hash could be made. */
    std::unordered_map<const tonvik::Clip*, std::string> hashes;
    /** The notes packet of each notes content those hashes packed. */
    tonvik::NotesPacketsByContent notesPackets;
    /** The expressions packet of each notes content, empty when it has none to store. */
    std::unordered_map<const tonvik::Content*, std::vector<std::uint8_t>> expressionPackets;
    /** By the index of the project's clip analyses; empty when any could not be packed. */
    std::vector<Analysis> analyses;
};

/** Everything of `project` that packs without an error. */
PackedProject packProject (const tonvik::Project& project);
