#pragma once

#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** A plugin as MPC projects name it, wherever it appears. A missing child gives an empty text. */
struct MpcPlugin
{
    std::string name;
    std::string formatName;
    std::string manufacturer;
    std::string fileOrId;

    /** The "UID" text made canonical by mpcUid; absent when it is not such a number. */
    std::optional<std::string> uid;

    bool operator== (const MpcPlugin&) const = default;
};

/** One numbered insert effect of a program, pad or mixer channel. */
struct MpcInsert
{
    /** The insert number minus 1 for numbers 1 to 4. */
    std::optional<std::int32_t> slot;
    MpcPlugin plugin;
    std::optional<bool> enabled;

    bool operator== (const MpcInsert&) const = default;
};

/** The decimal text of a 1 to 10 digit number of at most 32 bits, without leading zeros. */
std::optional<std::string> mpcUid (std::string_view text);

/** The plugin description of an element's children "Name", "FormatName", "ManufacturerName",
    "FileOrID" and "UID". */
MpcPlugin mpcPluginOfXml (const XmlNode& element);

/** The "Insert<digits>" children of an element, in document order. */
std::vector<MpcInsert> mpcInsertsOfXml (const XmlNode& element);
} // namespace tonvik
