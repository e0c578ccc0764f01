/*
 * Turns an XMP packet into plain markers by first rewriting its text so that a reader without
 * namespaces can parse it. readAuditionMarkers works on its own copy: the wrappers are blanked,
 * then the prefixes rewritten, then the XML is parsed, and the lookups rely on the underscored
 * names the second step leaves. Track lists are collected at any depth, and readTrack turns the
 * items of their tracks into seconds with the track's own rate. One result object gathers the
 * markers and the counts of what was left out.
 */
#include "Core/Formats/Audition/AuditionMarkers.h"

#include "Core/Bytes/NumberText.h"
#include "Core/Data/XmlReader.h"

#include <string_view>

namespace tonvik
{
namespace
{
// Overwrites each wrapper with as many blanks as it had characters, so the text keeps its length
// and the search can go on right behind it. An opening without a closing "?>" stays as it is and
// ends the search.
void blankPacketWrappers (std::string& text)
{
    std::size_t from = 0;
    for (;;)
    {
        const auto open = text.find ("<?xpacket", from);
        if (open == std::string::npos)
            return;
        const auto close = text.find ("?>", open);
        if (close == std::string::npos)
            return;
        text.replace (open, close + 2 - open, close + 2 - open, ' ');
        from = close + 2;
    }
}

/** Turns every ":" of element and attribute names into "_"; text, attribute values, comments,
    character data and processing instructions keep theirs. Works in place. */
void rewritePrefixes (std::string& text)
{
    // The two quoted states return to the tag they stand in, the others to plain text.
    enum class State
    {
        text,
        comment,
        characterData,
        instruction,
        tag,
        doubleQuoted,
        singleQuoted
    };
    auto state = State::text;
    // Taken once for the whole loop: it stays valid because only single characters are overwritten
    // and the size never changes.
    const std::string_view view (text);
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const auto rest = view.substr (i);
        switch (state)
        {
            case State::text:
                if (rest.starts_with ("<!--"))
                {
                    state = State::comment;
                    // Together with the loop's own step this passes the four characters of the
                    // opener, so its dashes cannot count as part of a closing "-->".
                    i += 3;
                }
                else if (rest.starts_with ("<![CDATA["))
                {
                    state = State::characterData;
                    i += 8;
                }
                else if (rest.starts_with ("<?"))
                {
                    state = State::instruction;
                    i += 1;
                }
                else if (text[i] == '<')
                {
                    // Tested last, because the three longer openers also begin with "<". Closing
                    // tags come here too, so both ends of an element get the same new name.
                    state = State::tag;
                }
                break;
            case State::comment:
                if (rest.starts_with ("-->"))
                {
                    state = State::text;
                    i += 2;
                }
                break;
            case State::characterData:
                if (rest.starts_with ("]]>"))
                {
                    state = State::text;
                    i += 2;
                }
                break;
            case State::instruction:
                if (rest.starts_with ("?>"))
                {
                    state = State::text;
                    i += 1;
                }
                break;
            // The only state that replaces colons. A quote leaves it, so a ":" or ">" inside an
            // attribute value neither changes nor ends the tag.
            case State::tag:
                if (text[i] == '"')
                    state = State::doubleQuoted;
                else if (text[i] == '\'')
                    state = State::singleQuoted;
                else if (text[i] == '>')
                    state = State::text;
                else if (text[i] == ':')
                    text[i] = '_';
                break;
            case State::doubleQuoted:
                if (text[i] == '"')
                    state = State::tag;
                break;
            case State::singleQuoted:
                if (text[i] == '\'')
                    state = State::tag;
                break;
        }
    }
}

/** Every element at or below `node` of that name, the node before its children. */
void descendants (const XmlNode& node, std::string_view name, std::vector<const XmlNode*>& out)
{
    if (node.name == name)
        out.push_back (&node);
    for (const auto& element : node.children)
        descendants (element, name, out);
}

/** The units per second of "f44100"; nothing for any other form. */
std::optional<std::int64_t> frameRate (const XmlNode& track)
{
    const auto* rate = firstChild (track, "xmpDM_frameRate");
    // "f48000" gives 48000, while a lone "f" and "f25.5" give nothing.
    if (rate == nullptr || rate->text.size() < 2 || rate->text[0] != 'f' || ! allDigits (std::string_view (rate->text).substr (1)))
        return std::nullopt;
    const auto units = readStrictInteger (std::string_view (rate->text).substr (1));
    // Zero is refused because the caller divides by the rate.
    return units && *units > 0 ? units : std::nullopt;
}

// Adds one track's items to the shared result. A track without a marker list adds nothing, not
// even to the counts.
void readTrack (const XmlNode& track, AuditionMarkers& result)
{
    const auto* markers = firstChild (track, "xmpDM_markers");
    if (track.children.empty() || markers == nullptr)
        return;
    const auto rate = frameRate (track);
    const auto* sequence = firstChild (*markers, "rdf_Seq");
    if (sequence == nullptr)
        return;
    std::vector<const XmlNode*> items;
    for (const auto& element : sequence->children)
        if (element.name == "rdf_li")
            items.push_back (&element);
    // Without a rate no time can be converted, so every item counts as unknown here, even one with
    // a duration that would otherwise be a range.
    if (! rate)
    {
        result.unknownUnits += static_cast<std::int64_t> (items.size());
        return;
    }
    for (const auto* item : items)
    {
        if (item->children.empty())
        {
            ++result.unknownUnits;
            continue;
        }
        // The mere presence of a duration decides, whatever its value, and it is tested before the
        // start time: a range with an unreadable start is counted once, as a range.
        if (firstChild (*item, "xmpDM_duration") != nullptr)
        {
            ++result.ranges;
            continue;
        }
        const auto* start = firstChild (*item, "xmpDM_startTime");
        const auto units = start != nullptr ? readFiniteDouble (start->text) : std::nullopt;
        if (! units || *units < 0.0)
        {
            ++result.unknownUnits;
            continue;
        }
        const auto* name = firstChild (*item, "xmpDM_name");
        // At a rate of 48000 a start of 96000 becomes 2.0 seconds. A marker without a name element
        // is kept with an empty name.
        result.markers.push_back ({ *units / static_cast<double> (*rate), name != nullptr ? name->text : std::string() });
    }
}
} // namespace

AuditionMarkers readAuditionMarkers (const std::string& text)
{
    AuditionMarkers result;
    auto packet = text;
    blankPacketWrappers (packet);
    rewritePrefixes (packet);
    const auto parsed = readXml (packet);
    // The counts stay at zero here, so the flag alone tells a failed parse from a packet without
    // markers.
    if (! parsed.root)
    {
        result.read = false;
        return result;
    }
    std::vector<const XmlNode*> trackLists;
    descendants (*parsed.root, "xmpDM_Tracks", trackLists);
    for (const auto* list : trackLists)
        if (const auto* bag = firstChild (*list, "rdf_Bag"))
            for (const auto& track : bag->children)
                if (track.name == "rdf_li")
                    readTrack (track, result);
    return result;
}
} // namespace tonvik
