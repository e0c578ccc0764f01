/*
 * Finds values in a parsed Live set by path and keeps its automation ids consistent when elements
 * are copied or the whole set is renumbered. Renewing ids takes two walks over the same element:
 * the first hands out new target ids and records old to new, the second redirects the references
 * through that map. The next free id is passed along by reference, and between steps it is stored
 * in the set's "NextPointeeId".
 */
#include "Export/Ableton/AbletonSetXml.h"

#include "Core/Bytes/NumberText.h"

#include <cstring>

namespace
{
const juce::Identifier idAttribute ("Id");
const juce::Identifier valueAttribute ("Value");

// Longer names, which no template has, are looked up through a string of their own.
constexpr std::size_t maxShortName = 127;
} // namespace

namespace abletonXml
{
juce::XmlElement* childPath (juce::XmlElement* element, juce::StringRef path)
{
    if (element == nullptr || path.isEmpty())
        return element;

    // Walked name by name in place: a large set asks for thousands of paths.
    const char* name = path.text.getAddress();
    char shortName[maxShortName + 1];

    for (;;)
    {
        const char* end = std::strchr (name, '/');
        const auto length = end != nullptr ? static_cast<std::size_t> (end - name) : std::strlen (name);

        if (length <= maxShortName)
        {
            // The lookup needs a name that ends in a null, and inside the path a name ends at a
            // slash, so each one is copied out first. "Automation/Events" is looked up as
            // "Automation" and then, from the element found, as "Events".
            std::memcpy (shortName, name, length);
            shortName[length] = 0;
            element = element->getChildByName (juce::StringRef (shortName));
        }
        else
        {
            element = element->getChildByName (juce::String::fromUTF8 (name, static_cast<int> (length)));
        }

        if (element == nullptr || end == nullptr)
            return element;

        name = end + 1;
    }
}

void setValue (juce::XmlElement* element, juce::StringRef path, const juce::String& text)
{
    if (auto* found = childPath (element, path))
        found->setAttribute (valueAttribute, text);
}

juce::String number (double value)
{
    // Callers that need a usable value must test for the empty text, as writeMixer does.
    return juce::String::fromUTF8 (tonvik::plainNumberText (value).value_or (std::string()).c_str());
}
} // namespace abletonXml

namespace
{
bool isPointee (const juce::XmlElement& element)
{
    return element.hasTagName ("PointeeId");
}

// A clip's notes hold neither targets nor pointees, and they are most of a large set.
bool holdsOnlyNotes (const juce::XmlElement& element)
{
    return element.getTagName() == "KeyTracks";
}
} // namespace

bool isAbletonPointeeTarget (const juce::String& name)
{
    return name.endsWith ("Target") || name.startsWith ("ControllerTargets.");
}

void remapCopiedTargets (juce::XmlElement& element, std::int64_t& nextId, AbletonTargetMap& map)
{
    if (isAbletonPointeeTarget (element.getTagName()) && element.hasAttribute (idAttribute))
    {
        // With nextId at 100, targets 8 and 9 become 100 and 101, and the map holds 8 to 100 and 9
        // to 101. The counter belongs to the caller, so the next copy goes on at 102.
        const auto fresh = juce::String (nextId++);
        map[element.getStringAttribute (idAttribute)] = fresh;
        element.setAttribute (idAttribute, fresh);
    }

    if (holdsOnlyNotes (element))
        return;
    for (auto* child : element.getChildIterator())
        remapCopiedTargets (*child, nextId, map);
}

void remapCopiedPointees (juce::XmlElement& element, const AbletonTargetMap& map)
{
    if (isPointee (element))
        if (const auto found = map.find (element.getStringAttribute (valueAttribute)); found != map.end())
            element.setAttribute (valueAttribute, found->second);

    if (holdsOnlyNotes (element))
        return;
    for (auto* child : element.getChildIterator())
        remapCopiedPointees (*child, map);
}

void renewCopiedTrackTargets (juce::XmlElement& element, std::int64_t& nextId)
{
    AbletonTargetMap map;
    // The map must be complete before any reference is changed, because a reference can stand
    // before its target in the document.
    remapCopiedTargets (element, nextId, map);
    remapCopiedPointees (element, map);
}

std::int64_t abletonNextPointeeId (juce::XmlElement& liveSet)
{
    const auto* next = liveSet.getChildByName ("NextPointeeId");

    if (next == nullptr || ! next->hasAttribute (valueAttribute))
        return 0;

    const auto text = next->getStringAttribute (valueAttribute).toStdString();

    // Eighteen digits fit in 64 bits whatever they are, so the conversion below cannot overflow.
    if (! tonvik::allDigits (text) || text.size() > 18)
        return 0;

    return std::stoll (text);
}

bool renumberAbletonTargets (juce::XmlElement& liveSet)
{
    auto nextId = abletonNextPointeeId (liveSet);

    if (nextId <= 0)
        return false;

    // Track ids are left as they are, since track element names do not match
    // isAbletonPointeeTarget; group links written earlier therefore still hold.
    renewCopiedTrackTargets (liveSet, nextId);
    liveSet.getChildByName ("NextPointeeId")->setAttribute (valueAttribute, juce::String (nextId));
    return true;
}
