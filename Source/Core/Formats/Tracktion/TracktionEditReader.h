#pragma once

#include "Core/Formats/Tracktion/TracktionEdit.h"
#include "Core/Data/XmlReader.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tonvik
{
/** The reasons readTracktionEdit gives. */
inline constexpr const char* tracktionEditUnreadable = "The Tracktion edit could not be read";
inline constexpr const char* notTracktionEdit = "The file is not a Tracktion edit";

/** The element tree of an edit file in either form. Bytes that begin with "EDIT" and a zero
    byte are a binary value tree; anything else is XML, in which the ":" of every attribute name
    that follows white space inside a tag becomes "_" (edits write "base64:layout" and other
    prefixed names without declaring a namespace, which the XML reader refuses) and character
    references to characters XML forbids become U+FFFD. No bytes give no root and no error.
    `data` may be null only when `length` is 0. Pure; the plugin-state export reads edits
    through this too. */
XmlReadResult readTracktionTree (const std::uint8_t* data, std::size_t length);

/** Rewrites every numeric character reference outside comments and CDATA whose character XML
    forbids (anything but tab, line feed, carriage return and the allowed ranges) as U+FFFD.
    A reference without digits or without its ";" ends the rewriting there. */
void replaceForbiddenReferences (std::string& text);

/** Reads an edit file: version, tempo points and time signatures, tracks and folders with
    their levels, routing, clips, notes and markers, the marker tracks, the master levels and
    the devices. Fails with tracktionEditUnreadable for no bytes or no tree, and with
    notTracktionEdit for a root other than "EDIT". Missing or unreadable attributes never fail
    it. Pure. */
TracktionRead readTracktionEdit (const std::uint8_t* data, std::size_t length);

/** readTracktionEdit with every edit read through readTracktionTree, none by the direct road
    it takes where it can. Both give the same edits; this is what tests and the fuzz target hold
    the direct road to. */
TracktionRead readTracktionEditThroughTree (const std::uint8_t* data, std::size_t length);
} // namespace tonvik
