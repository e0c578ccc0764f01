#pragma once

#include "UI/Library/DawFilterBar.h"
#include "ViewModel/ProjectRowView.h"

#include <set>
#include <vector>

/** The DAWs the user narrowed the library to, by format key; empty for all projects. */
using DawFilter = std::set<juce::String>;

/** True when the filter is empty or holds the row's DAW. */
bool passesDawFilter (const DawFilter& filter, const ProjectRowView& row);

/** One chip per DAW with a badge among the rows that are not removed: most projects first,
    equal counts by key; marked selected when the filter holds the key. */
std::vector<DawFilterBar::Entry> dawEntries (const std::vector<ProjectRowView>& rows, const DawFilter& filter);

/** The setting text: the keys in set order joined by ",". */
juce::String dawFilterText (const DawFilter& filter);

/** The filter a stored setting text names; pieces are taken as they are. */
DawFilter dawFilterFromText (const juce::String& text);

/** The filter kept after a reload: its keys that still have a chip, and none at all when the
    library holds fewer than two DAWs (no chips are shown then). */
DawFilter prunedDawFilter (const std::vector<ProjectRowView>& rows, const DawFilter& filter);
