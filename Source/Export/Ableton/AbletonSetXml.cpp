#include "Export/Ableton/AbletonSetXml.h"

#include "Core/Bytes/NumberText.h"

namespace abletonXml
{
juce::XmlElement* childPath (juce::XmlElement* element, juce::StringRef path)
{
    if (element == nullptr || path.isEmpty())
        return element;

    for (const auto& name : juce::StringArray::fromTokens (juce::String (path), "/", {}))
    {
        element = element->getChildByName (name);

        if (element == nullptr)
            return nullptr;
    }

    return element;
}

void setValue (juce::XmlElement* element, juce::StringRef path, const juce::String& text)
{
    if (auto* found = childPath (element, path))
        found->setAttribute ("Value", text);
}

juce::String number (double value)
{
    return juce::String::fromUTF8 (tonvik::plainNumberText (value).value_or (std::string()).c_str());
}
} // namespace abletonXml

namespace
{
const juce::Identifier idAttribute ("Id");
const juce::Identifier valueAttribute ("Value");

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
    remapCopiedTargets (element, nextId, map);
    remapCopiedPointees (element, map);
}

std::int64_t abletonNextPointeeId (juce::XmlElement& liveSet)
{
    const auto* next = liveSet.getChildByName ("NextPointeeId");

    if (next == nullptr || ! next->hasAttribute (valueAttribute))
        return 0;

    const auto text = next->getStringAttribute (valueAttribute).toStdString();

    if (! tonvik::allDigits (text) || text.size() > 18)
        return 0;

    return std::stoll (text);
}

bool renumberAbletonTargets (juce::XmlElement& liveSet)
{
    auto nextId = abletonNextPointeeId (liveSet);

    if (nextId <= 0)
        return false;

    renewCopiedTrackTargets (liveSet, nextId);
    liveSet.getChildByName ("NextPointeeId")->setAttribute (valueAttribute, juce::String (nextId));
    return true;
}
