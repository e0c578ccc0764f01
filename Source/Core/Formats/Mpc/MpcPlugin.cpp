/*
 * Reads plugin descriptions and numbered insert effects from project XML. Each insert child yields
 * its plugin through the same routine that serves a lone plugin element, with the UID brought to
 * one decimal spelling so that equal ids compare equal. The on/off states are not in the insert
 * itself but in its parent's children.
 */
#include "Core/Formats/Mpc/MpcPlugin.h"

#include "Core/Formats/Mpc/MpcXml.h"
#include "Core/Bytes/NumberText.h"

namespace tonvik
{
namespace
{
std::string childText (const XmlNode& element, std::string_view name)
{
    return mpc::childText (element, name).value_or ("");
}
} // namespace

std::optional<std::string> mpcUid (std::string_view text)
{
    // Ten digits cannot overflow the 64-bit sum, so the range test can wait until after the loop:
    // "0042" gives "42", "4294967296" gives nothing.
    if (text.empty() || text.size() > 10 || ! allDigits (text))
        return std::nullopt;
    std::uint64_t value = 0;
    for (const auto c : text)
        value = value * 10 + static_cast<std::uint64_t> (c - '0');
    if (value > 0xFFFFFFFFull)
        return std::nullopt;
    return std::to_string (value);
}

MpcPlugin mpcPluginOfXml (const XmlNode& element)
{
    MpcPlugin plugin;
    plugin.name = childText (element, "Name");
    plugin.formatName = childText (element, "FormatName");
    plugin.manufacturer = childText (element, "ManufacturerName");
    plugin.fileOrId = childText (element, "FileOrID");
    plugin.uid = mpcUid (childText (element, "UID"));
    return plugin;
}

std::vector<MpcInsert> mpcInsertsOfXml (const XmlNode& element)
{
    // When the route's inserts are switched off, each insert is still listed but its `enabled`
    // stays absent.
    bool switchedOn = true;
    if (const auto* route = firstChild (element, "AudioRoute"))
        switchedOn = childText (*route, "InsertsEnabled") != "False";

    std::vector<MpcInsert> inserts;
    for (const auto& child : element.children)
    {
        const std::string_view name = child.name;
        // Six letters plus one to six digits.
        if (name.size() < 7 || name.size() > 12 || ! name.starts_with ("Insert") || ! allDigits (name.substr (6)))
            continue;
        std::uint64_t number = 0;
        for (const auto c : name.substr (6))
            number = number * 10 + static_cast<std::uint64_t> (c - '0');

        MpcInsert insert;
        // "Insert3" gets slot 2; "Insert7" is kept without a slot.
        if (number >= 1 && number <= 4)
            insert.slot = static_cast<std::int32_t> (number - 1);
        insert.plugin = mpcPluginOfXml (child);
        if (switchedOn)
        {
            // The parsed number is used, so "Insert03" looks up "InsertEnable3".
            const auto state = childText (element, "InsertEnable" + std::to_string (number));
            if (state == "True")
                insert.enabled = true;
            else if (state == "False")
                insert.enabled = false;
        }
        inserts.push_back (std::move (insert));
    }
    return inserts;
}
} // namespace tonvik
