#pragma once

#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** The XML documents of a DAWproject archive, before the check. */
struct DawProjectArchive
{
    /** The tree of "project.xml", its notes as records wherever a record gives back the Note
        element (XmlReadOptions::notesAsRecords); present exactly when `error` is empty. */
    std::optional<XmlNode> project;

    /** The tree of "metadata.xml" when the archive has one that parses. */
    std::optional<XmlNode> metadata;

    /** "liedangaben_nicht_lesbar" when "metadata.xml" extracts but is not XML. */
    std::vector<ImportFinding> findings;

    /** Empty on success: the zip reader's reason unchanged, "Archiv enthaelt project.xml nicht",
        "project.xml nicht lesbar: " + reason, "project.xml ist kein lesbares XML: " + the first
        problem (or "unbekannter Grund"), or "metadata.xml nicht lesbar: " + reason. */
    std::string error;
};

/** Opens a DAWproject archive held in memory and parses its "project.xml" and optional
    "metadata.xml" (entry names compared exactly, with case). A metadata.xml that is not XML
    does not fail the read. Pure and thread-safe; never throws for bad input. */
DawProjectArchive readDawProjectArchive (const std::uint8_t* bytes, std::size_t size);
} // namespace tonvik
