/*
 * Looks up elements and attributes of a set's tree by name and builds new elements for the output.
 * The look-ups accept the null that another one returns, so they can be nested and the caller
 * tests only the last result.
 */
#include "Core/Formats/Ableton/LiveSetTree.h"

#include "Core/Bytes/NumberText.h"


namespace tonvik::ableton
{
NodeList children (const XmlNode* node, std::string_view name)
{
    NodeList found;

    if (node == nullptr)
        return found;

    for (const auto& child : node->children)
        if (name.empty() || child.name == name)
            found.push_back (&child);

    return found;
}

const XmlNode* firstChild (const XmlNode* element, std::string_view name)
{
    if (element == nullptr)
        return nullptr;

    for (const auto& child : element->children)
        if (name.empty() || child.name == name)
            return &child;

    return nullptr;
}

const XmlNode* path (const XmlNode* node, std::initializer_list<std::string_view> names)
{
    for (const auto name : names)
    {
        // There is no backtracking: if the first "A" has no "B", a second "A" that has one is not
        // tried and the result is null.
        node = firstChild (node, name);

        if (node == nullptr)
            return nullptr;
    }

    return node;
}

const std::string* valueOf (const XmlNode* element, std::string_view name)
{
    return attributeOf (firstChild (element, name), "Value");
}

std::string valueText (const XmlNode* element, std::string_view name)
{
    const auto* value = valueOf (element, name);
    // An absent value and one written as empty text look the same here; a caller that must tell
    // them apart needs valueOf.
    return value != nullptr ? *value : std::string();
}

const std::string* attributeOf (const XmlNode* element, std::string_view name)
{
    return element != nullptr ? element->findAttribute (name) : nullptr;
}

bool isKnownTrack (std::string_view kind) noexcept
{
    return kind == "MidiTrack" || kind == "AudioTrack" || kind == "GroupTrack" || kind == "ReturnTrack";
}

void addAttribute (XmlNode& node, std::string name, const std::string* value)
{
    if (value != nullptr)
        node.attributes.emplace_back (std::move (name), *value);
}

std::optional<double> numberOf (const std::string* text) noexcept
{
    if (text == nullptr)
        return std::nullopt;

    return readFiniteDouble (*text);
}

std::vector<NumberedTrack> numberedTracks (const XmlNode* liveSet)
{
    std::vector<NumberedTrack> tracks;
    std::ptrdiff_t midiTracks = 0;

    for (const auto* child : children (firstChild (liveSet, "Tracks"), ""))
    {
        if (! isKnownTrack (child->name))
            continue;

        // The MIDI count advances only on a "MidiTrack", while the position is the list's size
        // before the push. AudioTrack, MidiTrack, ReturnTrack, MidiTrack get positions 0, 1, 2, 3
        // and ordinals -1, 0, -1, 1.
        const auto ordinal = child->name == "MidiTrack" ? midiTracks++ : -1;
        tracks.push_back ({ child, tracks.size(), ordinal });
    }

    return tracks;
}

XmlNode element (std::string name, std::initializer_list<std::pair<std::string, std::string>> attributes)
{
    XmlNode node;
    node.name = std::move (name);
    // An initializer_list gives only const access, so the attribute texts are copied while the
    // name can be moved.
    node.attributes.assign (attributes.begin(), attributes.end());
    return node;
}
} // namespace tonvik::ableton
