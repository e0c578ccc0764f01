/*
 * Implements the shared lookups into a Renoise song's element tree, from single children and
 * number texts up to whole sequence entries and pattern slots. Results are mostly pointers into
 * the song, so the song must outlive them and its child lists must not change meanwhile.
 * Unreadable input becomes null, an empty value or a fallback number instead of an error.
 * entryTrackLines builds on the smaller lookups: it finds the pattern and track by position,
 * follows at most one alias and then filters the lines.
 */
#include "Core/Formats/Renoise/RenoiseLookup.h"

#include "Core/Bytes/NumberText.h"

#include <cmath>
#include <limits>

namespace tonvik::renoise
{
namespace
{
// The first document version whose pattern tracks may alias another pattern's.
constexpr std::int32_t firstAliasVersion = 36;
// Inclusive: version 37 still accepts the older names.
constexpr std::int32_t lastOlderCommandVersion = 37;

// A template so that one search serves const and mutable nodes; a const node gives a const child.
// Only direct children are searched.
template <typename Node>
Node* firstOf (Node& node, std::string_view name)
{
    for (auto& child : node.children)
        if (child.name == name)
            return &child;
    return nullptr;
}

// Returns -1 for a character that is no hexadecimal digit; hexCell relies on the negative result.
int hexDigit (char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

XmlNode* firstChild (XmlNode& node, std::string_view name) { return firstOf (node, name); }

const XmlNode* firstPath (const XmlNode& node, std::initializer_list<std::string_view> names)
{
    const auto* at = &node;
    // There is no way back: when the first child of a name lacks the next one, a later sibling is
    // not tried. An empty list of names gives the node itself.
    for (const auto name : names)
        if (at = firstChild (*at, name); at == nullptr)
            return nullptr;
    return at;
}

std::vector<const XmlNode*> children (const XmlNode& node, std::string_view name)
{
    std::vector<const XmlNode*> found;
    for (const auto& child : node.children)
        if (child.name == name)
            found.push_back (&child);
    return found;
}

std::optional<double> value (const XmlNode& node, std::string_view name)
{
    const auto* child = firstChild (node, name);
    return child != nullptr ? readFiniteDouble (child->text) : std::nullopt;
}

std::string textOf (const XmlNode& node, std::string_view name)
{
    const auto* child = firstChild (node, name);
    return child != nullptr ? child->text : std::string();
}

std::optional<std::int32_t> wholeIndex (std::string_view text)
{
    const auto number = readFiniteDouble (text);
    // The range is checked before the cast, since casting a double that does not fit into the
    // integer is undefined. "3.0" gives 3, while "2.5" and "-1" give nothing.
    if (! number || *number < 0 || *number > largestWholeIndex || std::floor (*number) != *number)
        return std::nullopt;
    return static_cast<std::int32_t> (*number);
}

std::optional<std::int32_t> truncatedNumber (std::string_view text)
{
    const auto number = readFiniteDouble (text);
    if (! number)
        return std::nullopt;
    // Cutting comes before the range check, so 2147483647.5 still fits. "-1.7" gives -1.
    const auto whole = std::trunc (*number);
    if (whole < std::numeric_limits<std::int32_t>::min() || whole > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t> (whole);
}

bool olderCommandsCount (std::int32_t docVersion) { return docVersion <= lastOlderCommandVersion; }

std::vector<const XmlNode*> patterns (const RenoiseSong& song)
{
    const auto* pool = firstPath (song.root, { "PatternPool", "Patterns" });
    return pool != nullptr ? children (*pool, "Pattern") : std::vector<const XmlNode*> {};
}

// Nothing is filtered by name, so a position here counts every kind of track. entryTrackLines uses
// the same position in an alias's target pattern.
std::vector<const XmlNode*> patternTracks (const XmlNode& pattern)
{
    std::vector<const XmlNode*> tracks;
    if (const auto* list = firstChild (pattern, "Tracks"))
        for (const auto& track : list->children)
            tracks.push_back (&track);
    return tracks;
}

std::vector<const XmlNode*> effectColumns (const XmlNode& line)
{
    std::vector<const XmlNode*> columns;
    if (const auto* list = firstChild (line, "EffectColumns"))
        for (const auto& column : list->children)
            columns.push_back (&column);
    return columns;
}

std::string commandOf (const XmlNode& column)
{
    const auto* number = firstChild (column, "Number");
    return number != nullptr && number->text.size() == 2 ? number->text : std::string();
}

bool isCommand (const std::string& text, const char* command, const char* older, std::int32_t docVersion)
{
    return text == command || (olderCommandsCount (docVersion) && text == older);
}

std::optional<std::int32_t> hexCell (const std::string* text)
{
    if (text == nullptr || text->size() != 2 || *text == "..")
        return std::nullopt;
    // A leading minus leaves room for one digit only, so "-A" is -10 and the lowest value is -15.
    // Without it "4F" is 4 * 16 + 15 = 79.
    if ((*text)[0] == '-')
    {
        const auto digit = hexDigit ((*text)[1]);
        return digit < 0 ? std::nullopt : std::optional<std::int32_t> (-digit);
    }
    const auto high = hexDigit ((*text)[0]);
    const auto low = hexDigit ((*text)[1]);
    if (high < 0 || low < 0)
        return std::nullopt;
    return high * 16 + low;
}

std::optional<std::int32_t> noteNumber (const std::string& text)
{
    static constexpr std::string_view letters = "CDEFGAB";
    static constexpr int semitones[] = { 0, 2, 4, 5, 7, 9, 11 };
    // The form is letter, "-" or "#", then one octave digit. "OFF" and "---" fail here and give
    // nothing.
    if (text.size() != 3 || (text[1] != '-' && text[1] != '#') || text[2] < '0' || text[2] > '9')
        return std::nullopt;
    const auto letter = letters.find (text[0]);
    if (letter == std::string_view::npos)
        return std::nullopt;
    // "A#3" is 9 + 12 * 3 + 1 = 46. Letters are matched in upper case only.
    return semitones[letter] + 12 * (text[2] - '0') + (text[1] == '#' ? 1 : 0);
}

std::int32_t lineCount (const XmlNode& pattern)
{
    const auto* lines = firstChild (pattern, "NumberOfLines");
    const auto count = lines != nullptr ? wholeIndex (lines->text) : std::nullopt;
    // The fallback 0 makes entryTrackLines keep no lines at all, since no index is below it.
    return count && *count >= 1 ? *count : 0;
}

std::vector<SequenceEntry> sequenceEntries (const RenoiseSong& song)
{
    std::vector<SequenceEntry> entries;
    const auto* sequence = firstChild (song.root, "PatternSequence");
    if (sequence == nullptr)
        return entries;

    for (const auto& part : sequence->children)
    {
        // In this layout a pattern text that does not read adds no entry, so later entries move up
        // by one.
        if (part.name == "PatternSequence")
        {
            for (const auto* pattern : children (part, "Pattern"))
                if (const auto index = truncatedNumber (pattern->text))
                    entries.push_back ({ *index, false, {}, {} });
        }
        else if (part.name == "SequenceEntries")
        {
            for (const auto* entry : children (part, "SequenceEntry"))
            {
                SequenceEntry made;
                const auto* pattern = firstChild (*entry, "Pattern");
                // In this layout each entry is kept. An unusable pattern becomes -1, which lies
                // outside the pool, so the positions of the other entries do not shift.
                made.pattern = pattern != nullptr ? wholeIndex (pattern->text).value_or (-1) : -1;
                made.sectionStart = textOf (*entry, "IsSectionStart") == "true";
                made.sectionName = textOf (*entry, "SectionName");
                if (const auto* muted = firstChild (*entry, "MutedTracks"))
                    for (const auto* track : children (*muted, "MutedTrack"))
                        if (const auto index = truncatedNumber (track->text))
                            made.mutedTracks.insert (*index);
                entries.push_back (std::move (made));
            }
        }
    }
    return entries;
}

std::optional<std::int32_t> lineIndex (const XmlNode& line)
{
    const auto* index = line.findAttribute ("index");
    return index != nullptr ? wholeIndex (*index) : std::nullopt;
}

EntryTrackLines entryTrackLines (const RenoiseSong& song, std::size_t pattern, std::size_t track)
{
    EntryTrackLines slot;
    const auto pool = patterns (song);
    if (pattern >= pool.size())
        return slot;
    const auto tracks = patternTracks (*pool[pattern]);
    if (track >= tracks.size())
        return slot;

    slot.track = tracks[track];
    // Taken from the slot's own pattern before an alias is followed. A 32-line pattern that
    // aliases a 64-line one keeps only the lines with index 0 to 31.
    slot.numberOfLines = lineCount (*pool[pattern]);

    if (song.docVersion >= firstAliasVersion)
    {
        const auto alias = value (*slot.track, "AliasPatternIndex");
        // A negative or missing index means the track plays its own lines.
        if (alias && *alias >= 0)
        {
            const auto target = std::trunc (*alias);
            // The bound is compared as a double, before the cast to an index. A target outside the
            // pool gives an empty track list and with it a null track below.
            const auto targetTracks = target < static_cast<double> (pool.size()) ? patternTracks (*pool[static_cast<std::size_t> (target)])
                                                                                   : std::vector<const XmlNode*> {};
            if (track < targetTracks.size())
            {
                slot.track = targetTracks[track];
                // Only one step is followed, so patterns that alias each other or themselves
                // cannot loop. In a chain `track` stays at the first target and `lines` stays
                // empty.
                const auto further = value (*slot.track, "AliasPatternIndex");
                slot.aliasChain = further && *further >= 0;
            }
            else
                slot.track = nullptr;
        }
    }

    if (slot.track != nullptr && ! slot.aliasChain)
        if (const auto* lines = firstChild (*slot.track, "Lines"))
            for (const auto& line : lines->children)
                if (const auto index = lineIndex (line); index && *index < slot.numberOfLines)
                    slot.lines.push_back (&line);
    return slot;
}
} // namespace tonvik::renoise
