#include "Core/DawTree/DawProjectCheck.h"

#include "Core/DawTree/DawCheckState.h"
#include "Core/DawTree/DawProjectSubset.h"
#include "Core/DawTree/NameKey.h"
#include "Core/DawTree/SecondsToBeats.h"
#include "Core/Data/XmlReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <utility>

namespace tonvik
{
namespace dawcheck
{
namespace
{
std::string enclosed (char open, std::string_view text, char close)
{
    std::string result;
    result.reserve (text.size() + 2);
    result += open;
    result += text;
    result += close;
    return result;
}

std::string labelOf (std::string_view name)
{
    return enclosed ('<', name, '>');
}

std::string quoted (std::string_view text)
{
    return enclosed ('"', text, '"');
}

/** A name the walk looks for, with its key made once. */
struct KnownName
{
    std::string_view text;
    NameKey key;

    constexpr explicit KnownName (std::string_view name) noexcept : text (name), key (nameKey (name)) {}

    bool matches (NameKey otherKey, std::string_view other) const noexcept { return sameName (otherKey, other, key, text); }
};

/** The rule of an element name, found once: an element's rule is the first of its name, so
    comparing rules is comparing names. */
const DawElementRule* ruleNamed (std::string_view name) noexcept
{
    return dawProjectRule (name);
}

struct KnownRules
{
    const DawElementRule* arrangement = ruleNamed ("Arrangement");
    const DawElementRule* scenes = ruleNamed ("Scenes");
    const DawElementRule* lanes = ruleNamed ("Lanes");
    const DawElementRule* transport = ruleNamed ("Transport");
    const DawElementRule* notes = ruleNamed ("Notes");
    const DawElementRule* note = ruleNamed ("Note");
    const DawElementRule* clip = ruleNamed ("Clip");
    const DawElementRule* marker = ruleNamed ("Marker");
    const DawElementRule* scene = ruleNamed ("Scene");
    const DawElementRule* volume = ruleNamed ("Volume");
    const DawElementRule* pan = ruleNamed ("Pan");
    const DawElementRule* tempo = ruleNamed ("Tempo");
    const DawElementRule* track = ruleNamed ("Track");
    const DawElementRule* timeSignature = ruleNamed ("TimeSignature");
    const DawElementRule* channel = ruleNamed ("Channel");
    const DawElementRule* points = ruleNamed ("Points");
    const DawElementRule* realPoint = ruleNamed ("RealPoint");
    const DawElementRule* timeSignaturePoint = ruleNamed ("TimeSignaturePoint");
};

const KnownRules& knownRules()
{
    static const KnownRules rules;
    return rules;
}

bool isPointElement (const DawElementRule& rule) noexcept
{
    // Point containers and points keep whatever values they carry; readPoints judges them.
    const auto& known = knownRules();
    return &rule == known.points || &rule == known.realPoint || &rule == known.timeSignaturePoint;
}

constexpr std::array timelineNames { KnownName ("Lanes"), KnownName ("Notes"), KnownName ("Clips"), KnownName ("ClipSlot"),
                                     KnownName ("markers"), KnownName ("Warps"), KnownName ("Audio"), KnownName ("Points"),
                                     KnownName ("Video"), KnownName ("Timeline") };

/** The place of `name` among the timeline names, or nothing. */
std::optional<std::size_t> timelineIndex (NameKey key, std::string_view name) noexcept
{
    // Every timeline name has five to eight bytes; the many Clip and Note children have four.
    static_assert (std::all_of (timelineNames.begin(), timelineNames.end(),
                                [] (const KnownName& known) { return known.text.size() >= 5 && known.text.size() <= 8; }));
    if (key.size < 5 || key.size > 8)
        return std::nullopt;

    for (std::size_t i = 0; i < timelineNames.size(); ++i)
        if (timelineNames[i].matches (key, name))
            return i;

    return std::nullopt;
}

bool isTimelineKey (NameKey key, std::string_view name) noexcept
{
    return timelineIndex (key, name).has_value();
}

/** The rule of each timeline name, found once: a content child needs no lookup. */
const DawElementRule* timelineRule (std::size_t index)
{
    static const auto rules = []
    {
        std::array<const DawElementRule*, timelineNames.size()> made {};
        for (std::size_t i = 0; i < timelineNames.size(); ++i)
            made[i] = dawProjectRule (timelineNames[i].text);
        return made;
    }();

    return rules[index];
}

int childrenNamed (const XmlNode& node, std::string_view name) noexcept
{
    return static_cast<int> (std::count_if (node.children.begin(), node.children.end(),
                                            [name] (const XmlNode& child) { return child.name == name; }));
}

/** The keys of a rule's child names, made once: readChildren compares every child with them. */
struct ChildKeys
{
    std::vector<NameKey> allowed;

    /** The rule of each allowed name, found once: a child read by name needs no lookup. */
    std::vector<const DawElementRule*> allowedRules;

    /** Of exactlyOnce, atMostOnce and atLeastOne, one after another. */
    std::vector<NameKey> counted;
    std::vector<std::string_view> countedNames;
};

const ChildKeys& childKeys (const DawElementRule& rule)
{
    static const auto keys = []
    {
        std::vector<ChildKeys> made (dawProjectSubset.size());
        for (std::size_t r = 0; r < dawProjectSubset.size(); ++r)
        {
            const auto& each = dawProjectSubset[r];
            for (auto name : each.allowedChildren)
            {
                made[r].allowed.push_back (nameKey (name));
                made[r].allowedRules.push_back (dawProjectRule (name));
            }
            for (auto names : { each.exactlyOnce, each.atMostOnce, each.atLeastOne })
                for (auto name : names)
                {
                    made[r].counted.push_back (nameKey (name));
                    made[r].countedNames.push_back (name);
                }
        }
        return made;
    }();

    return keys[static_cast<std::size_t> (&rule - dawProjectSubset.data())];
}

/** The counts of the children named by a rule's count lists, gathered during the child walk. */
struct ChildCounts
{
    static constexpr std::size_t capacity = 16;
    std::array<int, capacity> counts {};

    /** False when the rule names more than fit: the counts are then made by name afterwards. */
    bool gathered = false;
};

/** The place of `name` among the rule's allowed children, or nothing. */
std::optional<std::size_t> allowedChild (const DawElementRule& rule, const ChildKeys& keys, NameKey key,
                                         std::string_view name) noexcept
{
    for (std::size_t i = 0; i < keys.allowed.size(); ++i)
        if (sameName (key, name, keys.allowed[i], rule.allowedChildren[i]))
            return i;

    return std::nullopt;
}

bool onlyBlanks (std::string_view text) noexcept
{
    return text.find_first_not_of (" \t\n\r") == std::string_view::npos;
}

/** A Lanes of a track not known (yet) that holds nothing but empty clips: importers write such
    placeholders for tracks they did not carry over, so it is passed over instead of refused. */
bool isEmptyForeignLanes (const XmlNode& lanes, const CheckState& state)
{
    if (std::string_view (lanes.name) != "Lanes")
        return false;

    const auto* track = lanes.findAttribute ("track");

    if (track == nullptr || state.trackIds.contains (*track))
        return false;

    for (const auto& clips : lanes.children)
    {
        if (std::string_view (clips.name) != "Clips")
            return false;

        for (const auto& clip : clips.children)
            if (std::string_view (clip.name) != "Clip" || ! clip.children.empty())
                return false;
    }

    return true;
}

/** The attributes of the source element that the walk looks at besides the kept ones, each the
    first of its name whether or not the element's rule names it. */
struct SourceAttributes
{
    const std::string* id = nullptr;
    const std::string* track = nullptr;
    const std::string* value = nullptr;
    const std::string* reference = nullptr;
};

constexpr auto maxRuleAttributes = maxDawRuleAttributes;

/** A set of a rule's attribute slots, one bit each, the first slot lowest. */
using SlotSet = std::uint32_t;
static_assert (maxRuleAttributes <= 32);

struct RuleKeys
{
    std::array<NameKey, maxRuleAttributes> keys {};
    std::array<std::string_view, maxRuleAttributes> names {};
    SlotSet required = 0;

    /** True when no name comes twice: then the one slot that matches is the first that does,
        wherever the search for it begins. */
    bool namesDiffer = true;
};

/** The keys of every rule's attribute names and its required slots, made once. */
const RuleKeys& ruleKeys (const DawElementRule& rule)
{
    static const auto keys = []
    {
        std::array<RuleKeys, dawProjectSubset.size()> made {};
        for (std::size_t r = 0; r < dawProjectSubset.size(); ++r)
        {
            for (std::size_t a = 0; a < dawProjectSubset[r].attributes.size() && a < maxRuleAttributes; ++a)
            {
                const auto name = dawProjectSubset[r].attributes[a].name;
                for (std::size_t earlier = 0; earlier < a; ++earlier)
                    made[r].namesDiffer = made[r].namesDiffer && made[r].names[earlier] != name;
                made[r].keys[a] = nameKey (name);
                made[r].names[a] = name;
                made[r].required |= dawProjectSubset[r].attributes[a].required ? SlotSet (1) << a : 0;
            }
        }
        return made;
    }();

    return keys[static_cast<std::size_t> (&rule - dawProjectSubset.data())];
}

/** The slot of the lowest bit of a set that is not empty. */
std::size_t lowestSlot (SlotSet slots) noexcept
{
    return static_cast<std::size_t> (std::countr_zero (slots));
}

/** What one pass over an element's attributes found: the value for each attribute of its rule
    (the first of that name), and the other names the walk looks at. */
struct AttributePass
{
    /** Only the slots in `present` are set. */
    std::array<const std::string*, maxRuleAttributes> ruled;

    /** The slots that `ruled` fills, and those that the rule requires. */
    SlotSet present = 0;
    SlotSet required = 0;

    SourceAttributes source;

    /** True when the element holds exactly its rule's attributes that it has, each once and in
        the rule's order: then its list is already the checked one. */
    bool inRuleOrder = true;
};

AttributePass passOverAttributes (const XmlNode& node, const DawElementRule& rule)
{
    static constexpr auto idKey = nameKey ("id"), trackKey = nameKey ("track"), valueKey = nameKey ("value"),
                          referenceKey = nameKey ("reference");
    AttributePass pass;
    const auto& ruled = ruleKeys (rule);
    const auto* keys = ruled.keys.data();
    const auto* names = ruled.names.data();
    pass.required = ruled.required;
    const auto ruleSize = std::min (rule.attributes.size(), maxRuleAttributes);
    std::size_t nextSlot = 0;

    // Attributes mostly come in the rule's order, so the search starts where the last one
    // matched; with names that differ, where it starts cannot change what it finds.
    const auto slotOf = [&] (NameKey key, std::string_view name) noexcept
    {
        auto slot = ruled.namesDiffer && nextSlot < ruleSize ? nextSlot : 0;
        for (std::size_t tried = 0; tried < ruleSize; ++tried)
        {
            if (sameName (key, name, keys[slot], names[slot]))
                return slot;
            slot = slot + 1 < ruleSize ? slot + 1 : 0;
        }
        return ruleSize;
    };

    const auto note = [] (const std::string*& slot, const std::string& value)
    {
        if (slot == nullptr)
            slot = &value;
    };

    for (const auto& [name, value] : node.attributes)
    {
        const auto key = nameKey (name);

        if (key == idKey)
            note (pass.source.id, value);
        else if (key == trackKey)
            note (pass.source.track, value);
        else if (key == valueKey)
            note (pass.source.value, value);
        else if (sameName (key, name, referenceKey, "reference"))
            note (pass.source.reference, value);

        const auto slot = slotOf (key, name);
        const auto bit = slot < ruleSize ? SlotSet (1) << slot : 0;
        const bool taken = (pass.present & bit) != 0;

        if (slot == ruleSize || taken || slot < nextSlot)
            pass.inRuleOrder = false;

        if (slot < ruleSize && ! taken)
        {
            pass.ruled[slot] = &value;
            pass.present |= bit;
        }

        nextSlot = slot + 1;
    }

    return pass;
}

// The label of an element is only made for an error or a kept reference: most elements have
// neither, and a label per element was a string made and dropped for every note.
void checkAttributes (const XmlNode& node, const DawElementRule& rule, const AttributePass& pass, CheckState& state,
                      SlotSet& kept)
{
    const bool pointElement = isPointElement (rule);

    // Only slots that hold a value or must hold one have anything to say, in slot order.
    for (auto slots = pass.present | pass.required; slots != 0; slots &= slots - 1)
    {
        const auto slot = lowestSlot (slots);
        const auto& attributeRule = rule.attributes[slot];
        const auto* value = (pass.present >> slot) & 1 ? pass.ruled[slot] : nullptr;

        if (value == nullptr)
        {
            if (attributeRule.required && ! pointElement)
                state.errors.push_back (labelOf (node.name) + ": required attribute " + std::string (attributeRule.name)
                                        + " is missing");
            continue;
        }

        // Text takes anything, and many values are text: no call for those.
        if (attributeRule.type != DawValueType::Text && ! acceptsValue (attributeRule.type, *value))
        {
            if (pointElement)
                kept |= SlotSet (1) << slot;
            else
                state.errors.push_back (labelOf (node.name) + ": " + std::string (attributeRule.name) + "=" + quoted (*value) + " "
                                        + checkValue (attributeRule.type, *value));
            continue;
        }

        kept |= SlotSet (1) << slot;

        if (attributeRule.name == "id" && &rule != knownRules().channel)
        {
            // The rule's name is the element's, and lasts.
            if (const auto* first = state.ids.firstUse (*value, rule.name))
                state.errors.push_back (labelOf (node.name) + ": duplicate id=" + quoted (*value) + ", first used in "
                                        + labelOf (*first));
        }

        // The rule's name is the element's; the label is made only for an error.
        if (attributeRule.type == DawValueType::IdReference)
            state.references.push_back ({ state.texts.keep (*value), rule.name });
    }
}

/** Puts the kept attributes into `out` in the rule's order. A source the check owns gives up
    its values, and when its list already is the checked one, the whole list. */
void keepAttributes (const XmlNode& node, const DawElementRule& rule, const AttributePass& pass,
                     SlotSet kept, DawNode& out, const CheckState& state)
{
    const bool keptAll = (pass.present & ~kept) == 0;

    if (state.ownsSource && pass.inRuleOrder && keptAll)
    {
        out.attributes = std::move (const_cast<XmlNode&> (node).attributes);
        return;
    }

    // Counted bit by bit: without a popcount instruction to build for, std::popcount is a call.
    std::size_t keptCount = 0;
    for (auto slots = kept; slots != 0; slots &= slots - 1)
        ++keptCount;

    // As many as are kept: an element without any then allocates nothing.
    if (keptCount == 0)
        return;

    out.attributes.reserve (keptCount);

    for (auto slots = kept; slots != 0; slots &= slots - 1)
    {
        const auto slot = lowestSlot (slots);
        if (state.ownsSource)
            out.attributes.emplace_back (rule.attributes[slot].name, std::move (*const_cast<std::string*> (pass.ruled[slot])));
        else
            out.attributes.emplace_back (rule.attributes[slot].name, *pass.ruled[slot]);
    }
}

/** False when checkCounts has nothing to say. Most rules count nothing, and most elements hold
    as many contents as they may: asked first, this spares nearly every element the call. */
bool countsToCheck (const DawElementRule& rule, int contents) noexcept
{
    return ! (rule.exactlyOnce.empty() && rule.atMostOnce.empty() && rule.atLeastOne.empty()
              && (! rule.acceptsContents || (contents >= rule.minContents && contents <= rule.maxContents)));
}

void checkCounts (const XmlNode& node, const DawElementRule& rule, const ChildCounts& gathered, int contents,
                  CheckState& state)
{
    const auto label = [&node] { return labelOf (node.name); };
    std::size_t next = 0;
    const auto countOf = [&] (std::string_view name)
    { return gathered.gathered ? gathered.counts[next++] : childrenNamed (node, name); };

    for (auto name : rule.exactlyOnce)
        if (const auto count = countOf (name); count != 1)
            state.errors.push_back (label() + ": found " + labelOf (name) + " " + std::to_string (count)
                                    + " times; expected exactly once");

    for (auto name : rule.atMostOnce)
        if (const auto count = countOf (name); count >= 2)
            state.errors.push_back (label() + ": found " + labelOf (name) + " " + std::to_string (count)
                                    + " times; allowed at most once");

    for (auto name : rule.atLeastOne)
        if (countOf (name) == 0)
            state.errors.push_back (label() + ": missing " + labelOf (name) + "; expected at least one");

    if (rule.acceptsContents && (contents < rule.minContents || contents > rule.maxContents))
        state.errors.push_back (label() + ": found " + std::to_string (contents) + " contents; allowed "
                                + std::to_string (rule.minContents) + " through " + std::to_string (rule.maxContents));
}

int timelineChildren (const XmlNode& node) noexcept
{
    return static_cast<int> (std::count_if (node.children.begin(), node.children.end(),
                                            [] (const XmlNode& child) { return isTimeline (child.name); }));
}

// Children are told apart by their name's key: each child is compared with many names, and a
// key settles nearly every comparison without comparing bytes.
void readChildren (const XmlNode& node, const DawElementRule& rule, DawNode& out, int& contents, ChildCounts& counts,
                   CheckState& state)
{
    static constexpr KnownName tempoAutomation ("TempoAutomation"), timeSignatureAutomation ("TimeSignatureAutomation"),
        points ("Points"), video ("Video"), timeline ("Timeline"), clipSlot ("ClipSlot"), scene ("Scene");

    const auto keep = [&out] (std::optional<DawNode> child)
    {
        if (child)
            out.children.push_back (std::move (*child));
    };

    const auto& known = knownRules();
    const bool inArrangement = &rule == known.arrangement;
    const bool inScenes = &rule == known.scenes;
    const bool inLanes = &rule == known.lanes;
    const bool inTransport = &rule == known.transport;
    const auto& keys = childKeys (rule);
    const auto countedNames = keys.counted.size();
    counts.gathered = countedNames <= ChildCounts::capacity;

    for (const auto& child : node.children)
    {
        const std::string_view childName = child.name;
        const auto key = nameKey (childName);

        // Every child counts, whatever becomes of it below.
        if (counts.gathered)
            for (std::size_t i = 0; i < countedNames; ++i)
                counts.counts[i] += sameName (key, childName, keys.counted[i], keys.countedNames[i]) ? 1 : 0;

        const auto timelinePlace = rule.acceptsContents ? timelineIndex (key, childName) : std::nullopt;
        const bool content = timelinePlace.has_value();

        if (content)
            ++contents;

        if (inArrangement && tempoAutomation.matches (key, childName))
        {
            if (! fixedTempoCurve (child, state))
                state.tempoAutomated = true;

            keep (readPoints (child, out, state));
            continue;
        }

        if (inArrangement && timeSignatureAutomation.matches (key, childName))
        {
            state.timeSignatureAutomated = true;
            keep (readPoints (child, out, state));
            continue;
        }

        if (content)
        {
            if (isEmptyForeignLanes (child, state))
                continue;

            if (points.matches (key, childName))
            {
                keep (readPoints (child, out, state));
                continue;
            }

            if (video.matches (key, childName) || timeline.matches (key, childName))
            {
                out.unsupported.push_back ("Inhalt " + labelOf (child.name));
                continue;
            }

            if (clipSlot.matches (key, childName) && ! inLanes)
            {
                out.unsupported.push_back ("<ClipSlot> in " + labelOf (node.name));
                continue;
            }
        }

        if (inScenes && scene.matches (key, childName) && timelineChildren (child) != 1)
        {
            const auto* id = child.findAttribute ("id");
            out.unsupported.push_back ("Szene nicht nach Schema, id=" + (id != nullptr ? *id : std::string()));
            continue;
        }

        const auto allowed = content ? std::nullopt : allowedChild (rule, keys, key, childName);

        if (content || allowed)
        {
            // Built in its place among the kept children: a note moved there from a value of
            // its own cost more than checking it.
            const auto* childRule = allowed ? keys.allowedRules[*allowed] : timelineRule (*timelinePlace);
            if (! readElementWithRule (child, childRule, state, out.children.emplace_back()))
                out.children.pop_back();
            continue;
        }

        if (inTransport)
            out.unsupported.push_back ("Inhalt " + labelOf (child.name));
    }

    if (&rule == known.notes)
        keepNoteRecords (node, out, state);
}

/** Gathers every Target parameter; false (with an error) when the tree is deeper than the XML
    limit. Importers build trees in code, so the limit that text reading keeps must be kept here
    too before anything recurses over the tree. */
bool collectTargets (const XmlNode& node, int level, CheckState& state)
{
    if (level > maxXmlLevels)
    {
        state.errors.push_back (labelOf (node.name) + ": nested deeper than " + std::to_string (maxXmlLevels)
                                + " levels");
        return false;
    }

    if (std::string_view (node.name) == "Target")
        if (const auto* parameter = node.findAttribute ("parameter"))
            state.targets.insert (*parameter);

    for (const auto& child : node.children)
        if (! collectTargets (child, level + 1, state))
            return false;

    // Records stand for Note children one level down.
    if (! node.noteRecords.empty() && level + 1 > maxXmlLevels)
    {
        state.errors.push_back ("<Note>: nested deeper than " + std::to_string (maxXmlLevels) + " levels");
        return false;
    }

    return true;
}

std::optional<DawNode> readMetadata (const XmlNode& root, CheckState& state)
{
    if (std::string_view (root.name) != "MetaData")
    {
        state.errors.push_back ("metadata.xml: root is " + labelOf (root.name) + "; expected <MetaData>");
        return std::nullopt;
    }

    DawNode metadata;
    metadata.name = "MetaData";
    std::array<bool, dawProjectMetadataFields.size()> taken {};

    for (const auto& child : root.children)
    {
        const auto known = std::find (dawProjectMetadataFields.begin(), dawProjectMetadataFields.end(), child.name);

        if (known == dawProjectMetadataFields.end())
            continue;

        auto& takenBefore = taken[static_cast<std::size_t> (known - dawProjectMetadataFields.begin())];

        if (takenBefore)
            state.errors.push_back ("metadata.xml: " + labelOf (child.name) + " appears more than once");

        takenBefore = true;

        if (! child.children.empty())
            state.errors.push_back ("metadata.xml: " + labelOf (child.name) + " has child elements; expected text only");

        DawNode field;
        field.name = child.name;
        field.text = child.text;
        metadata.children.push_back (std::move (field));
    }

    return metadata;
}
} // namespace

bool isTimeline (std::string_view name) noexcept
{
    return isTimelineKey (nameKey (name), name);
}

std::optional<DawNode> readElement (const XmlNode& node, CheckState& state)
{
    std::optional<DawNode> out (std::in_place);
    if (! readElementInto (node, state, *out))
        out.reset();
    return out;
}

bool readElementInto (const XmlNode& node, CheckState& state, DawNode& out)
{
    return readElementWithRule (node, dawProjectRule (node.name), state, out);
}

bool readElementWithRule (const XmlNode& node, const DawElementRule* rule, CheckState& state, DawNode& out)
{
    const std::string_view name = node.name;

    if (rule == nullptr)
    {
        state.errors.push_back (labelOf (name) + ": no reader rule");
        return false;
    }

    const auto errorsBefore = state.errors.size();
    out.name = node.name;

    if (! onlyBlanks (node.text))
        state.errors.push_back (labelOf (name) + ": text is not allowed by the schema");

    const auto pass = passOverAttributes (node, *rule);
    SlotSet kept = 0;
    // An element with no attribute of its rule to have or to miss has nothing to check.
    if ((pass.present | pass.required) != 0)
        checkAttributes (node, *rule, pass, state, kept);

    const auto& known = knownRules();

    if (rule == known.volume || rule == known.pan)
        if (const auto* id = pass.source.id; id != nullptr && state.targets.contains (*id))
            out.findings.push_back ("Automation " + node.name);

    if (rule == known.tempo)
        if (const auto* value = pass.source.value)
            state.tempoValue = *value;

    const bool isNote = rule == known.note;
    const bool isClip = rule == known.clip;
    const bool isArrangement = rule == known.arrangement;
    const bool referencesOther = isClip && pass.source.reference != nullptr;
    state.noteDepth += isNote ? 1 : 0;
    state.clipDepth += isClip ? 1 : 0;

    if (isArrangement)
        state.inArrangement = true;

    // Only an element with its own track changes the one in effect.
    const bool ownTrack = pass.source.track != nullptr;
    if (ownTrack)
    {
        if (state.trackDepth == state.tracks.size())
            state.tracks.emplace_back();
        state.tracks[state.trackDepth++].assign (*pass.source.track);
    }

    // The children are read from the source's own list, which keeping the attributes leaves.
    keepAttributes (node, *rule, pass, kept, out, state);

    int contents = 0;
    ChildCounts counts;
    out.children.reserve (node.children.size());
    readChildren (node, *rule, out, contents, counts, state);

    state.noteDepth -= isNote ? 1 : 0;
    state.clipDepth -= isClip ? 1 : 0;

    if (isArrangement)
        state.inArrangement = false;

    if (ownTrack)
        --state.trackDepth;

    if (countsToCheck (*rule, contents))
        checkCounts (node, *rule, counts, contents, state);

    if (referencesOther)
        out.unsupported.push_back ("Clip verweist auf anderen Inhalt (reference)");

    // Only these three are looked up by id later, so only they look for theirs.
    if (auto* ids = rule == known.track           ? &state.trackIds
                    : rule == known.tempo         ? &state.tempoIds
                    : rule == known.timeSignature ? &state.timeSignatureIds
                                                  : nullptr)
        if (const auto* id = out.findAttribute ("id"))
            ids->insert (*id);

    if ((isClip || isNote || rule == known.marker || rule == known.scene) && state.errors.size() > errorsBefore)
    {
        state.errors.resize (errorsBefore);
        ++state.droppedParts;
        return false;
    }

    return true;
}
} // namespace dawcheck

namespace
{
DawProjectReadResult checkTree (const XmlNode& project, const XmlNode* metadata, bool ownsSource)
{
    dawcheck::CheckState state;
    state.ownsSource = ownsSource;
    DawProjectReadResult result;

    if (std::string_view (project.name) != "Project")
        state.errors.push_back ("root is <" + project.name + ">; expected <Project>");
    else if (dawcheck::collectTargets (project, 1, state))
        result.project = dawcheck::readElement (project, state);

    for (const auto& reference : state.references)
        if (! state.trackIds.contains (reference.id))
            state.errors.push_back (dawcheck::labelOf (reference.owner) + ": track=" + dawcheck::quoted (reference.id)
                                    + " does not refer to a track");

    if (metadata != nullptr)
        result.metadata = dawcheck::readMetadata (*metadata, state);

    if (result.project)
    {
        if (state.tempoAutomated)
            result.project->unsupported.push_back ("Tempo-Automation");

        if (state.timeSignatureAutomated)
            result.project->unsupported.push_back ("Taktart-Automation");

        if (state.droppedParts > 0)
            result.project->findings.push_back ("DAWproject-Teil: " + std::to_string (state.droppedParts));
    }

    result.tempoMapComplete = ! state.automationDropped;

    if (result.project && ! state.tempoAutomated)
        secondsToBeats (*result.project, state.tempoValue);

    if (state.errors.size() > maxDawProjectErrors)
    {
        const auto more = state.errors.size() - maxDawProjectErrors;
        state.errors.resize (maxDawProjectErrors);
        state.errors.push_back ("and " + std::to_string (more) + " more");
    }

    result.errors = std::move (state.errors);

    if (! result.errors.empty())
    {
        result.project.reset();
        result.metadata.reset();
    }

    return result;
}
} // namespace

DawProjectReadResult readDawProject (const XmlNode& project, const XmlNode* metadata)
{
    return checkTree (project, metadata, false);
}

DawProjectReadResult readDawProject (XmlNode&& project, const XmlNode* metadata)
{
    return checkTree (project, metadata, true);
}
} // namespace tonvik
