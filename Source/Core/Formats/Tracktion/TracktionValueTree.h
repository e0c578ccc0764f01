#pragma once

#include "Core/Formats/Tracktion/TracktionDirectReader.h"
#include "Core/Data/XmlReader.h"

#include <cstddef>
#include <cstdint>

namespace tonvik
{
/** Node levels of a binary edit the reader follows; the root is level 1. */
inline constexpr int maxTracktionTreeLevels = 64;

/** Decodes an edit stored as a binary value tree ("EDIT", a zero byte, then the root's
    properties and children) into the element tree the XML form gives: a node's type is the
    element name, its integer, boolean, double and text properties become attribute texts, other
    kinds of value are passed over. The whole buffer must be exactly one tree; anything else
    gives no root and the single error "Invalid ValueTree binary data". `data` may be null only
    when `length` is 0. Pure. */
XmlReadResult readTracktionValueTreeBinary (const std::uint8_t* data, std::size_t length);

/** readTracktionValueTreeBinary into `root`, with the "NOTE" children of every sequence element
    taken out as notes into `notes` (whatever a NOTE holds is checked, then dropped). True
    exactly where readTracktionValueTreeBinary gives a root, which is then `root` with the notes
    put back as elements. Pure. */
bool readTracktionValueTreeNotes (const std::uint8_t* data, std::size_t length, XmlNode& root, TracktionSequenceNotes& notes);
} // namespace tonvik
