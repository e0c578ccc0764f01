#pragma once

#include "Library/Database/TonvikDatabase.h"

/** The stored projects that a library update after a program update reads again: those whose
    stored calculations are not all current for their format. */
namespace OutdatedProjects
{
/** Fills `paths` with the full paths of every available, not removed project whose
    calculations are outdated, in ascending (case-sensitive) order. An error text, empty on
    success; runs on the caller's connection. */
juce::String load (TonvikDatabase& database, juce::StringArray& paths);

/** An update is complete when nothing is outdated any more, or when every outdated path is
    among the files the update failed to read (exact text): those cannot get better. */
bool libraryUpdateComplete (const juce::StringArray& outdated, const juce::StringArray& failed);
} // namespace OutdatedProjects
