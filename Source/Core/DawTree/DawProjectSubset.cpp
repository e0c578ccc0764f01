/*
 * Holds the accepted subset as constant tables: for each element name, its attributes with their
 * value types and its children with how often they may occur. dawProjectRule finds an element's
 * rule through a hash table built on the first call. acceptsValue tests a single attribute value,
 * and checkValue turns a refused one into the words of an error. The rules refer to constants that
 * live as long as the program, so pointers to them stay valid. Nothing changes once the hash table
 * is built, so later lookups need no lock.
 */
#include "Core/DawTree/DawProjectSubset.h"

#include "Core/Bytes/NumberText.h"
#include "Core/DawTree/NameKey.h"

#include <array>
#include <initializer_list>

namespace tonvik
{
namespace
{
using Names = std::string_view;
using T = DawValueType;

// The largest std::int32_t, used as maxContents where the number of contents is not limited.
constexpr std::int32_t noLimit = 2147483647;

// Compares exactly, letter case included: "true" is a boolean here, "True" is not.
bool oneOf (std::string_view value, std::initializer_list<std::string_view> names) noexcept
{
    for (auto name : names)
        if (value == name)
            return true;

    return false;
}

// `outside` is kept apart from `malformed` only for the wording in checkValue; the other callers
// ask just for `ok`.
enum class IntegerForm
{
    ok,
    malformed,
    outside
};

// Accepts one optional sign and then digits only, with no spaces. `result` is written only when
// `ok` is returned.
IntegerForm readInteger (std::string_view text, std::int32_t& result) noexcept
{
    if (text.empty())
        return IntegerForm::malformed;

    const bool negative = text.front() == '-';
    const auto digits = (negative || text.front() == '+') ? text.substr (1) : text;

    if (digits.empty())
        return IntegerForm::malformed;

    // All characters are checked before any value is built, so "99999999999x" is malformed rather
    // than outside.
    for (char c : digits)
        if (c < '0' || c > '9')
            return IntegerForm::malformed;

    // Checking before every digit keeps a long run of digits from overflowing.
    constexpr std::int64_t magnitudeLimit = 2147483648;
    std::int64_t magnitude = 0;

    for (char c : digits)
    {
        if (magnitude > magnitudeLimit)
            return IntegerForm::outside;

        // `magnitude` is at most 2147483648 here, so the result is at most 21474836489 and fits
        // easily in 64 bits.
        magnitude = magnitude * 10 + (c - '0');
    }

    // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is outside.
    if (magnitude > (negative ? magnitudeLimit : magnitudeLimit - 1))
        return IntegerForm::outside;

    // Negated while still 64 bits wide, since 2147483648 itself does not fit the 32-bit result.
    result = static_cast<std::int32_t> (negative ? -magnitude : magnitude);
    return IntegerForm::ok;
}

// Compares ranges instead of calling std::isalpha, which depends on the locale and could not be
// used to build idBytes at compile time.
constexpr bool isAsciiLetter (char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

/** The bytes an id may hold after its first; looked up, as nearly every element has an id. */
constexpr auto idBytes = []
{
    std::array<bool, 256> bytes {};
    for (int c = 0; c < 256; ++c)
        bytes[static_cast<std::size_t> (c)] = isAsciiLetter (static_cast<char> (c)) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    return bytes;
}();

// The first character is stricter than the rest: "track-1" and "_1" are ids, while "1track" and
// "-a" are not. Empty text is refused before front() is read.
bool isId (std::string_view text) noexcept
{
    if (text.empty() || ! (text.front() == '_' || isAsciiLetter (text.front())))
        return false;

    // The cast to unsigned char matters: where char is signed, a byte above 127 would otherwise
    // become a negative number and index far outside the table.
    for (std::size_t i = 1; i < text.size(); ++i)
        if (! idBytes[static_cast<unsigned char> (text[i])])
            return false;

    return true;
}

// Takes words separated by exactly one space. "audio notes" is accepted; "audio  notes" fails
// because the second word comes out empty. Empty text counts as a valid, empty list.
bool isContentType (std::string_view text) noexcept
{
    if (text.empty())
        return true;

    for (std::size_t position = 0;;)
    {
        const auto space = text.find (' ', position);
        const auto word = text.substr (position, space == std::string_view::npos ? std::string_view::npos
                                                                                  : space - position);

        if (! oneOf (word, { "audio", "notes", "video", "tracks", "markers", "automation" }))
            return false;

        if (space == std::string_view::npos)
            return true;

        position = space + 1;

        // Catches a trailing space: for "audio " the position becomes 6, which is also the length.
        if (position >= text.size())
            return false;
    }
}

// Attribute lists. ------------------------------------------------------------------------------

constexpr DawAttributeRule projectAttributes[] = { { "version", T::Text, true } };
constexpr DawAttributeRule applicationAttributes[] = { { "name", T::Text, true }, { "version", T::Text, true } };
// `value` is Text, which acceptsValue passes whatever it holds, so code that needs the tempo as a
// number has to parse and check it itself.
constexpr DawAttributeRule tempoAttributes[] = { { "id", T::Id }, { "unit", T::Unit, true }, { "value", T::Text } };
constexpr DawAttributeRule timeSignatureAttributes[] = { { "id", T::Id },
                                                         { "numerator", T::Integer, true },
                                                         { "denominator", T::Integer, true } };
constexpr DawAttributeRule trackAttributes[] = { { "id", T::Id },
                                                 { "name", T::Text },
                                                 { "color", T::Text },
                                                 { "contentType", T::ContentType } };
// Unlike a track's id, a channel's `id` is Text and may hold characters isId refuses.
// `destination` is Text too, so it can name such a channel.
constexpr DawAttributeRule channelAttributes[] = { { "id", T::Text },
                                                   { "name", T::Text },
                                                   { "role", T::Text },
                                                   { "color", T::Text },
                                                   { "destination", T::Text } };
constexpr DawAttributeRule muteAttributes[] = { { "value", T::Boolean } };
// Shared by Volume and Pan. `unit` is Text here, so units outside the T::Unit list pass as well.
constexpr DawAttributeRule unitValueAttributes[] = { { "unit", T::Text }, { "value", T::Text } };
constexpr DawAttributeRule deviceAttributes[] = { { "deviceName", T::Text },
                                                  { "deviceRole", T::Text },
                                                  { "deviceID", T::Text },
                                                  { "deviceVendor", T::Text } };
// Text, where Mute has a Boolean: a value that is no boolean passes for Enabled but is refused for
// Mute.
constexpr DawAttributeRule enabledAttributes[] = { { "value", T::Text } };
constexpr DawAttributeRule tempoAutomationAttributes[] = { { "unit", T::Unit }, { "timeUnit", T::TimeUnit } };
constexpr DawAttributeRule timeSignatureAutomationAttributes[] = { { "timeUnit", T::TimeUnit } };
constexpr DawAttributeRule sceneAttributes[] = { { "id", T::Id }, { "name", T::Text }, { "color", T::Text } };
constexpr DawAttributeRule timelineAttributes[] = { { "timeUnit", T::TimeUnit }, { "track", T::IdReference } };
constexpr DawAttributeRule idTimelineAttributes[] = { { "id", T::Id },
                                                      { "timeUnit", T::TimeUnit },
                                                      { "track", T::IdReference } };
// Decimal asks only for a finite number. Negative times, or a loopEnd before loopStart, pass this
// table, so range and order have to be checked where the values are used.
constexpr DawAttributeRule clipAttributes[] = { { "time", T::Decimal, true },
                                                { "duration", T::Decimal },
                                                { "contentTimeUnit", T::TimeUnit },
                                                { "playStart", T::Decimal },
                                                { "playStop", T::Decimal },
                                                { "loopStart", T::Decimal },
                                                { "loopEnd", T::Decimal },
                                                { "enable", T::Boolean },
                                                { "name", T::Text },
                                                { "color", T::Text } };
// `key` may be any 32-bit integer as far as this table goes; 200 passes. `vel` and `rel` are Text
// and are not checked as numbers.
constexpr DawAttributeRule noteAttributes[] = { { "time", T::Decimal, true },
                                                { "duration", T::Decimal, true },
                                                { "channel", T::Integer },
                                                { "key", T::Integer, true },
                                                { "vel", T::Text },
                                                { "rel", T::Text } };
constexpr DawAttributeRule warpsAttributes[] = { { "contentTimeUnit", T::TimeUnit, true },
                                                 { "timeUnit", T::TimeUnit },
                                                 { "track", T::IdReference } };
constexpr DawAttributeRule warpAttributes[] = { { "time", T::Decimal, true }, { "contentTime", T::Decimal, true } };
constexpr DawAttributeRule audioAttributes[] = { { "id", T::Id },
                                                 { "duration", T::Decimal, true },
                                                 { "channels", T::Integer, true },
                                                 { "sampleRate", T::Integer, true },
                                                 { "algorithm", T::Text },
                                                 { "timeUnit", T::TimeUnit },
                                                 { "track", T::IdReference } };
constexpr DawAttributeRule fileAttributes[] = { { "path", T::Text, true }, { "external", T::Boolean } };
constexpr DawAttributeRule markerAttributes[] = { { "time", T::Decimal, true },
                                                  { "name", T::Text },
                                                  { "color", T::Text },
                                                  { "comment", T::Text } };
constexpr DawAttributeRule pointsAttributes[] = { { "unit", T::Unit },
                                                  { "timeUnit", T::TimeUnit },
                                                  { "track", T::IdReference } };
// `parameter` has type Id although it stands in a target; acceptsValue runs the same isId test for
// Id and IdReference, so the form accepted is the same.
constexpr DawAttributeRule targetAttributes[] = { { "parameter", T::Id },
                                                  { "expression", T::Text },
                                                  { "channel", T::Text },
                                                  { "controller", T::Text },
                                                  { "key", T::Text } };
constexpr DawAttributeRule realPointAttributes[] = { { "time", T::Decimal, true },
                                                     { "value", T::Decimal, true },
                                                     { "interpolation", T::Interpolation } };
constexpr DawAttributeRule timeSignaturePointAttributes[] = { { "time", T::Decimal, true },
                                                              { "numerator", T::Integer, true },
                                                              { "denominator", T::Integer, true } };

// Child name lists. -----------------------------------------------------------------------------

constexpr Names projectChildren[] = { "Application", "Transport", "Structure", "Arrangement", "Scenes" };
constexpr Names projectOnce[] = { "Application" };
constexpr Names projectAtMostOnce[] = { "Transport", "Structure", "Arrangement", "Scenes" };
constexpr Names transportChildren[] = { "Tempo", "TimeSignature" };
// Used for both Structure and Track, which is what lets tracks nest. A name added here becomes
// allowed in both.
constexpr Names structureChildren[] = { "Track", "Channel" };
constexpr Names channelChildren[] = { "Mute", "Volume", "Pan", "Devices" };
// Each name needs its own rule in dawProjectSubset. classify in DawProjectPluginStates.cpp lists
// the same nine; a kind added only here would get no place in its device count, and the indices of
// later devices in the chain would be too low.
constexpr Names deviceKinds[] = { "Vst2Plugin", "Vst3Plugin", "AuPlugin",   "ClapPlugin", "BuiltinDevice",
                                  "Equalizer",  "Compressor", "NoiseGate", "Limiter" };
constexpr Names enabledChild[] = { "Enabled" };
constexpr Names arrangementChildren[] = { "Lanes", "Markers", "TempoAutomation", "TimeSignatureAutomation" };
// The two automation elements are left out on purpose of the count, so the table allows several of
// each in one Arrangement.
constexpr Names arrangementAtMostOnce[] = { "Lanes", "Markers" };
// Serves TempoAutomation and Points alike, so a change here affects both.
constexpr Names tempoPointChildren[] = { "Target", "RealPoint" };
constexpr Names signaturePointChildren[] = { "Target", "TimeSignaturePoint" };
constexpr Names sceneChild[] = { "Scene" };
constexpr Names clipChild[] = { "Clip" };
constexpr Names noteChild[] = { "Note" };
constexpr Names noteChildren[] = { "Points", "Lanes" };
constexpr Names warpChild[] = { "Warp" };
constexpr Names fileChild[] = { "File" };
constexpr Names markerChild[] = { "Marker" };

// Builds a rule that takes no contents, with both content limits 0. The rule refers to the arrays
// passed in and does not copy them, so they must live as long as the rule, as the constants above
// do.
constexpr DawElementRule plain (std::string_view name, std::span<const DawAttributeRule> attributes,
                                std::span<const Names> allowed = {}, std::span<const Names> once = {},
                                std::span<const Names> atMostOnce = {}, std::span<const Names> atLeastOne = {})
{
    return { name, attributes, allowed, once, atMostOnce, atLeastOne, false, 0, 0 };
}

// Works on its own copy of the rule and adds the content range, leaving the child lists as plain
// set them. Scene takes exactly 1, Clip 0 or 1, and Lanes 0 up to noLimit.
constexpr DawElementRule withContents (DawElementRule rule, std::int32_t minContents, std::int32_t maxContents)
{
    rule.acceptsContents = true;
    rule.minContents = minContents;
    rule.maxContents = maxContents;
    return rule;
}

constexpr std::span<const DawAttributeRule> none {};
} // namespace

// The size must be kept in step with the entries: one too many does not compile, but one too few
// leaves a rule with an empty name at the end. "markers" and "Markers" are separate elements; the
// first needs at least one Marker, the second may be empty. constinit has the table ready before
// any code runs, so static initialisers elsewhere can use it.
constinit const std::array<DawElementRule, 44> dawProjectSubset {
    plain ("Project", projectAttributes, projectChildren, projectOnce, projectAtMostOnce),
    plain ("Application", applicationAttributes),
    plain ("Transport", none, transportChildren, {}, transportChildren),
    plain ("Tempo", tempoAttributes),
    plain ("TimeSignature", timeSignatureAttributes),
    plain ("Structure", none, structureChildren),
    plain ("Track", trackAttributes, structureChildren),
    plain ("Channel", channelAttributes, channelChildren),
    plain ("Mute", muteAttributes),
    plain ("Volume", unitValueAttributes),
    plain ("Pan", unitValueAttributes),
    plain ("Devices", none, deviceKinds),
    plain ("Vst2Plugin", deviceAttributes, enabledChild),
    plain ("Vst3Plugin", deviceAttributes, enabledChild),
    plain ("AuPlugin", deviceAttributes, enabledChild),
    plain ("ClapPlugin", deviceAttributes, enabledChild),
    plain ("BuiltinDevice", deviceAttributes, enabledChild),
    plain ("Equalizer", deviceAttributes, enabledChild),
    plain ("Compressor", deviceAttributes, enabledChild),
    plain ("NoiseGate", deviceAttributes, enabledChild),
    plain ("Limiter", deviceAttributes, enabledChild),
    plain ("Enabled", enabledAttributes),
    plain ("Arrangement", none, arrangementChildren, {}, arrangementAtMostOnce),
    plain ("TempoAutomation", tempoAutomationAttributes, tempoPointChildren),
    plain ("TimeSignatureAutomation", timeSignatureAutomationAttributes, signaturePointChildren),
    plain ("Scenes", none, sceneChild),
    withContents (plain ("Scene", sceneAttributes), 1, 1),
    withContents (plain ("Lanes", timelineAttributes), 0, noLimit),
    plain ("Clips", timelineAttributes, clipChild),
    plain ("ClipSlot", idTimelineAttributes, clipChild, {}, clipChild),
    withContents (plain ("Clip", clipAttributes), 0, 1),
    plain ("Notes", idTimelineAttributes, noteChild),
    withContents (plain ("Note", noteAttributes, noteChildren), 0, 1),
    withContents (plain ("Warps", warpsAttributes, warpChild, {}, {}, warpChild), 1, 1),
    plain ("Warp", warpAttributes),
    plain ("Audio", audioAttributes, fileChild, fileChild),
    plain ("File", fileAttributes),
    plain ("markers", timelineAttributes, markerChild, {}, {}, markerChild),
    plain ("Markers", timelineAttributes, markerChild),
    plain ("Marker", markerAttributes),
    plain ("Points", pointsAttributes, tempoPointChildren),
    plain ("Target", targetAttributes),
    plain ("RealPoint", realPointAttributes),
    plain ("TimeSignaturePoint", timeSignaturePointAttributes),
};

constinit const std::array<std::string_view, 4> dawProjectMetadataFields { "Title", "Artist", "Genre", "Comment" };

// Returns a pointer into dawProjectSubset, or nullptr for a name outside the subset.
const DawElementRule* dawProjectRule (std::string_view name) noexcept
{
    // Every element of a project is looked up here, so the rules sit in an open-addressed table
    // by their name's key rather than being walked in order.
    constexpr std::size_t slotCount = 128;
    // At most half the slots are filled, here 44 of 128, so a probe for an unknown name always
    // meets an empty slot and ends. The power of two lets the mask `slotCount - 1` wrap the index
    // from 127 to 0.
    static_assert (dawProjectSubset.size() * 2 <= slotCount && (slotCount & (slotCount - 1)) == 0);
    struct Slot
    {
        NameKey key;
        // A null rule marks the slot as empty.
        const DawElementRule* rule = nullptr;
    };
    // The shift by 57 keeps the top 7 bits of the 64-bit product, which gives 0 to 127. If
    // slotCount changes, the shift must change with it. Names with the same head and size share a
    // starting slot and are told apart by probing.
    const auto slotOf = [] (NameKey key) noexcept
    { return static_cast<std::size_t> (((key.head ^ key.size) * 0x9e3779b97f4a7c15ULL) >> 57); };

    // Built once, on the first call; the language makes other threads that arrive meanwhile wait
    // until it is finished.
    static const auto slots = [&slotOf]
    {
        std::array<Slot, slotCount> made {};
        for (const auto& rule : dawProjectSubset)
        {
            const auto key = nameKey (rule.name);
            auto i = slotOf (key);
            // A name met again keeps its first rule, as a walk in order would find that one.
            while (made[i].rule != nullptr && ! sameName (key, rule.name, made[i].key, made[i].rule->name))
                i = (i + 1) & (slotCount - 1);
            // The loop stops at an empty slot or at the same name, and only the empty slot may be
            // filled.
            if (made[i].rule == nullptr)
                made[i] = { key, &rule };
        }
        return made;
    }();

    const auto key = nameKey (name);
    // Probes in the same order as the build did, so a name pushed on from its first slot is found
    // before the next empty one.
    for (auto i = slotOf (key); slots[i].rule != nullptr; i = (i + 1) & (slotCount - 1))
        if (sameName (key, name, slots[i].key, slots[i].rule->name))
            return slots[i].rule;

    return nullptr;
}

// Malformed text and numbers out of range both give nullopt. "+7" gives 7.
std::optional<std::int32_t> xsIntValue (std::string_view text) noexcept
{
    std::int32_t value = 0;

    if (readInteger (text, value) != IntegerForm::ok)
        return std::nullopt;

    return value;
}

namespace
{
/** A text that readFiniteDouble surely reads: an optional '-', then digits with at most one
    point between them, 15 digits at most, so its number is exact and finite. Most decimals of
    a project look so and are settled here without reading their number. */
bool isPlainDecimal (std::string_view text) noexcept
{
    // Only '-' is skipped. Text with a leading '+' is refused here and left to readFiniteDouble,
    // as is any other form this test turns down.
    std::size_t i = ! text.empty() && text.front() == '-' ? 1 : 0;
    const auto start = i;
    std::size_t point = std::string_view::npos;

    for (; i < text.size(); ++i)
    {
        const char c = text[i];
        // `i > start` refuses a leading point as in ".5". A second point falls to the branch
        // below, where it is no digit and ends the test.
        if (c == '.' && point == std::string_view::npos && i > start)
            point = i;
        else if (c < '0' || c > '9')
            return false;
    }

    // Counts neither the minus nor the point: "-12.50" has 6 characters and 4 digits. "" and "-"
    // come to 0 and are refused, and "5." is refused because its point is last.
    const auto digits = text.size() - start - (point != std::string_view::npos ? 1 : 0);
    return digits >= 1 && digits <= 15 && point != text.size() - 1;
}
} // namespace

// Builds no text, so it suits the common case of a good value; checkValue adds the wording for a
// refused one.
bool acceptsValue (DawValueType type, std::string_view value) noexcept
{
    switch (type)
    {
        case T::Text:          return true;
        case T::Decimal:       return isPlainDecimal (value) || readFiniteDouble (value).has_value();
        case T::Integer:
        {
            std::int32_t ignored = 0;
            return readInteger (value, ignored) == IntegerForm::ok;
        }
        case T::Boolean:       return oneOf (value, { "true", "false", "1", "0" });
        case T::Id:
        // Tests the form only. Whether an element with the referenced id exists is not known here.
        case T::IdReference:   return isId (value);
        case T::TimeUnit:      return oneOf (value, { "beats", "seconds" });
        case T::Unit:          return oneOf (value, { "linear", "normalized", "percent", "decibel", "hertz", "semitones", "seconds", "beats", "bpm" });
        case T::ContentType:   return isContentType (value);
        case T::Interpolation: return oneOf (value, { "hold", "linear" });
    }

    // A value outside the enumeration can only come from a cast; treat it as unknown text.
    return true;
}

// Empty means accepted. Otherwise the text is the end of a sentence, such as "is outside xs:int",
// to which the caller supplies the subject.
std::string checkValue (DawValueType type, std::string_view value)
{
    if (acceptsValue (type, value))
        return {};

    switch (type)
    {
        // Not reached, since acceptsValue takes any Text; it is here so that the switch names
        // every type.
        case T::Text:          return {};
        case T::Decimal:       return "is not a finite number";
        case T::Integer:
        {
            std::int32_t ignored = 0;
            // Reads the number again to learn why it was refused: "2147483648" is outside, "12a"
            // is not in integer form.
            return readInteger (value, ignored) == IntegerForm::outside ? "is outside xs:int" : "is not an integer in xs:int form";
        }
        case T::Boolean:       return "is not a boolean in xs:boolean form";
        case T::Id:
        case T::IdReference:   return "is not an id made of ASCII letters, digits, dot, hyphen, underscore";
        case T::TimeUnit:      return "is not allowed; expected beats or seconds";
        case T::Unit:
            // Repeats the list in acceptsValue by hand, so a unit added there must be added here
            // too.
            return "is not allowed; expected linear, normalized, percent, decibel, hertz, semitones, seconds, beats, bpm";
        case T::ContentType:   return "contains an unknown content type";
        case T::Interpolation: return "is not allowed; expected hold or linear";
    }

    return {};
}
} // namespace tonvik
