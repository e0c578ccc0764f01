#pragma once

#include "Core/DawTree/DawNode.h"
#include "Core/Data/XmlNode.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** Errors readDawProject lists before it closes the list with "and N more". */
inline constexpr std::size_t maxDawProjectErrors = 20;

/** What readDawProject returns. */
struct DawProjectReadResult
{
    /** The checked project tree; present exactly when `errors` is empty. */
    std::optional<DawNode> project;

    /** The checked "MetaData" tree with its fields; present only when a metadata tree was given
        and `errors` is empty. */
    std::optional<DawNode> metadata;

    /** English error texts that name the element, in the order found: at most
        maxDawProjectErrors, then "and N more" when there were more. Empty on success. */
    std::vector<std::string> errors;

    /** False when some tempo or time-signature automation could not be kept, so the project's
        tempo history is not whole. */
    bool tempoMapComplete = true;
};

/** Checks a DAWproject-shaped tree against the accepted subset and builds the checked tree.

    Every importer's tree passes through here. Clips, Notes, Markers and Scenes with errors are
    dropped and counted (the root's findings get "DAWproject-Teil: N"); any other error fails
    the whole read. Content that cannot be carried over is named in `unsupported` where it was
    met. A project whose first arrangement Lanes is timed in seconds comes back in beats at its
    fixed tempo. Trees deeper than maxXmlLevels are refused rather than walked.

    `metadata` is the tree of an archive's metadata.xml, or nullptr. Pure and thread-safe; never
    throws for bad input.
*/
DawProjectReadResult readDawProject (const XmlNode& project, const XmlNode* metadata = nullptr);

/** As readDawProject above, for a caller that has no use for the tree afterwards: the checked
    tree takes over the names and values of the elements it keeps instead of copying them, so
    `project` is left in a valid but unspecified state. The result is the same. */
DawProjectReadResult readDawProject (XmlNode&& project, const XmlNode* metadata = nullptr);
} // namespace tonvik
