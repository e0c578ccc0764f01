#pragma once

#include "Core/DawTree/DawNode.h"
#include "Core/Model/Project.h"

#include <optional>

namespace tonvik::tomodel
{
/** Application name and version, base tempo and time signature, the automation flags the
    check set on the root, and the tempo and time-signature changes of the first Arrangement
    in the order found (origin `origin`). */
void setProjectHead (Project& project, const DawNode& root, const std::string& origin);

/** Title, artist, genre and comment from a checked metadata tree (the last of each name
    counts); nothing without a tree. */
void setMetadata (Project& project, const DawNode* metadata);
} // namespace tonvik::tomodel
