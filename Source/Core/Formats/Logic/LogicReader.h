#pragma once

#include "Core/Formats/Logic/LogicDocument.h"

#include <cstddef>
#include <cstdint>

namespace tonvik::logic
{
/** The song of an older bundle's top-level "projectData", an archived XML property list. Only
    the archive is recognised so far: an XML property list that names "NSKeyedArchiver" passes
    its bytes on unchanged; anything else is "projectData: not an NSKeyedArchiver". Pure. */
ArchivedSong readArchivedSong (const std::uint8_t* bytes, std::size_t size);

/** Reads Logic Pro or GarageBand project data. Nothing of the content is decoded yet, so any
    bytes give a document that says so. Pure. */
ReadResult read (const std::uint8_t* bytes, std::size_t size);
} // namespace tonvik::logic
