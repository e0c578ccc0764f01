#pragma once

#include "Core/DawTree/DawNode.h"

#include <string>

namespace tonvik
{
/** The attributes of one Note element, each the first of its name or nullptr when absent. The
    pointers live as long as the note's attributes are unchanged. */
struct NoteAttributes
{
    const std::string* time = nullptr;
    const std::string* duration = nullptr;
    const std::string* key = nullptr;
    const std::string* channel = nullptr;
    const std::string* vel = nullptr;
    const std::string* rel = nullptr;
};

/** Finds a note's attributes in one pass over them rather than one search per name: a project
    holds far more notes than anything else. */
NoteAttributes noteAttributes (const DawNode& note) noexcept;
} // namespace tonvik
