#pragma once

#include "Core/Formats/Logic/LogicBlockFile.h"

#include <cstdint>
#include <string>
#include <vector>

/*  A track stack is a track row of its own (payload byte 2 zero, byte 40 0x80) backed by an
    environment object and a channel strip cloned from the stack donor; its members follow it in
    the track list with a larger nesting depth (track row payload byte 14). */
namespace tonvik
{
struct LogicStackItem
{
    enum Role : std::int32_t
    {
        instrumentTrack = 0,
        audioTrack = 1,
        stack = 2
    };

    std::int32_t role = instrumentTrack;

    /** For tracks: 1-based number among the tracks of its role. */
    std::int32_t trackNumber = 0;

    /** 0 at top level, 1 inside one stack, and so on. */
    std::int32_t depth = 0;

    /** For stacks: at most 48 bytes. */
    std::string name;

    bool operator== (const LogicStackItem&) const = default;
};

/** The list without the stacks that hold no track, also those whose only members were empty
    stacks. */
std::vector<LogicStackItem> dropEmptyLogicStacks (std::vector<LogicStackItem> items);

/** Adds one stack per stack item and rewrites the order and depth of all track rows as the list
    gives them; rows the list does not name follow, by their object numbers. True also when the
    list holds no stack. False, with `error` set and the file unchanged, otherwise. */
bool addLogicTrackStacks (LogicFile& file, const LogicFile& donor, const std::vector<LogicStackItem>& items, std::string& error);
} // namespace tonvik
