#pragma once

#include "Core/DawTree/DawNode.h"
#include "Core/Model/Project.h"
#include "Core/Music/SourceFacts.h"

namespace tonvik
{
/** Turns a checked DAWproject tree (and its checked metadata tree, or nullptr) into the
    project model: head, tracks and channels with their routing, scenes, clips with their
    analysis, content not captured, devices and markers. Whatever cannot be carried over
    becomes an import finding or a not-captured line; a project is always returned.
    `creator`, `schemaBuild` and `converterVersion` stay absent for the reader to fill.
    Pure; the tree is only read. */
Project toProjectModel (const DawNode& project, const DawNode* metadata, const SourceFacts& source);
} // namespace tonvik
