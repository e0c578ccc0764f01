#pragma once

#include "Core/Formats/Reaper/ReaperAudio.h"
#include "Core/Formats/Reaper/ReaperDocument.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <optional>
#include <string>
#include <vector>

namespace tonvik::reaper
{
/** A read REAPER project as the DAWproject-shaped tree. The tempo points themselves do not
    travel in the tree: the reader takes them from the document's tempo map. */
struct Conversion
{
    /** The "Project" element; present only when the conversion succeeded. */
    std::optional<XmlNode> project;

    /** What is not carried over; after a failure at most "tempo_nicht_lesbar". */
    std::vector<ImportFinding> findings;

    /** One per audio clip placed, in the order the clips were made. */
    std::vector<AudioReference> audio;

    /** The German text of an unreadable number or source tempo; empty on success. */
    std::string error;
};

/** Converts a read project. `folder` is the project file's folder with "/" separators; it
    only serves the audio candidates. Pure: nothing is read from disk. */
Conversion convert (const Document& document, const std::string& folder);
} // namespace tonvik::reaper
