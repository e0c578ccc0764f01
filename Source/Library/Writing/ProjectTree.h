#pragma once

#include "Library/Writing/WriteContext.h"

#include <optional>
#include <string>

/** Every row below a project's `projects` row: tracks, channels, scenes, clips with their
    points, curves, contents, notes, warps and inner clips, the analysis and similarity rows of
    outer clips, instrument samples, devices, markers, tempo changes, what the model does not
    capture, sample references, missing samples, and last the derived rows.

    Later rows find earlier ones through the context's id maps (a clip its track and scene, a
    content or instrument its sample), never by querying back. Each outer clip gets a use key
    and an ordinal that stay the same when the same file is read again, so that the user's
    clip data finds its clip; the same outer clips take the project's analysis rows in order.

    Use keys of outer clips:
        "notes:" id                  arrangement clip with a notes content id (its own or an
                                     inner clip's, depth first)
        "audio:" id                  otherwise an audio content id
        "hash:" track ":" hash       otherwise, with the clip's content hash
        "slot:" slot id              scene clips
*/

/** Writes the tree of the context's project after its `projects` row; the first error ends it. */
juce::String writeProjectTree (WriteContext& context);

/** The first non-empty content id of the kind in the clip's contents, then in its inner clips
    depth first; none beyond the nesting limit. */
std::optional<std::string> firstContentId (const tonvik::Clip& clip, tonvik::ContentKind kind);

/** Arrangement and scene clips: those with a use key, a content hash and an analysis row. */
bool isOuterClip (const tonvik::Clip& clip);

/** The use key of an outer clip whose content hash is `contentHash`. */
std::string useKeyFor (const tonvik::Clip& clip, const std::string& contentHash);
