#pragma once

#include "Library/Database/TonvikDatabase.h"

/** The projects worth a new search of their samples: available, not removed by the user,
    and with samples that came from sample folders, folder matches or sample choices, or a
    missing sample that a stored choice answers. */
namespace SearchAgainProjects
{
/** Clears `paths`, then fills it with those projects' paths ordered by path (SQLite's text
    order); with `includeUnresolved` also the projects that miss samples or have references
    not found, ambiguous, not accessible or with unreadable headers. On failure `paths` is
    empty. Runs on the caller's connection and thread. */
juce::String load (TonvikDatabase& database, bool includeUnresolved, juce::StringArray& paths);
} // namespace SearchAgainProjects
