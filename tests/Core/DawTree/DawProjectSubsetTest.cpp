/*
 * Pins down, in tests, which attribute values and which elements the project format subset
 * accepts. Values go through checkValue and acceptsValue with the reason expected for each, and
 * xsIntValue is held to the same limits as the integer check. The rule table is flattened by
 * describe into one text line per rule and compared, in table order, with a written-out copy, so a
 * change to a rule has to be made in both places. The last test covers dawProjectRule, which must
 * return the very entry of the table and not a copy.
 */
#include "Core/DawTree/DawProjectSubset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tonvik
{
namespace
{
using T = DawValueType;

// These texts are compared whole with what checkValue returns, so rewording a message in the
// checker means changing it here too. This one covers both bad syntax such as "1,5" and numbers
// too large for a double such as "1e400".
const std::string notNumber = "is not a finite number";
const std::string notInt = "is not an integer in xs:int form";
// Kept apart from notInt: the digits are well formed and only the size is wrong. "2147483648" gets
// this text, while "1.0" gets notInt.
const std::string outsideInt = "is outside xs:int";
const std::string notBoolean = "is not a boolean in xs:boolean form";
// One text for Id and IdReference. It also answers a value whose characters are all permitted but
// whose first one is not, such as "1abc" or "-a".
const std::string notId = "is not an id made of ASCII letters, digits, dot, hyphen, underscore";
const std::string notTimeUnit = "is not allowed; expected beats or seconds";
// The order of the units is part of the expected text.
const std::string notUnit =
    "is not allowed; expected linear, normalized, percent, decibel, hertz, semitones, seconds, beats, bpm";
// Worded for a list, since the value may hold several types. Stray separators give the same
// reason: "audio  notes" with two spaces, a leading or trailing space, or a tab in place of the
// space.
const std::string notContentType = "contains an unknown content type";
const std::string notInterpolation = "is not allowed; expected hold or linear";

// One row of the value test: checking value as type must yield exactly reason. The value is an
// owning string, so a row can also hold text built at run time, such as the one of 400 nines.
struct ValueCase
{
    DawValueType type;
    std::string value;
    std::string reason; // empty: accepted
};

// Gives the names used in describe's lines and in failure messages. The expected rule lines
// contain them, so renaming one here breaks the table test.
const char* typeName (DawValueType type)
{
    // There is no default label, which lets a compiler that warns about unhandled enumerators
    // point here when DawValueType grows. A type without a case would show up as "?" in the rule
    // lines.
    switch (type)
    {
        case T::Text:          return "Text";
        case T::Decimal:       return "Decimal";
        case T::Integer:       return "Integer";
        case T::Boolean:       return "Boolean";
        case T::Id:            return "Id";
        case T::IdReference:   return "IdReference";
        case T::TimeUnit:      return "TimeUnit";
        case T::Unit:          return "Unit";
        case T::ContentType:   return "ContentType";
        case T::Interpolation: return "Interpolation";
    }
    return "?";
}

// Joins names with single spaces in the order of the rule, so a reordered list counts as a
// difference as well.
std::string joinedNames (std::span<const std::string_view> names)
{
    std::string out;
    for (auto name : names)
    {
        if (! out.empty())
            out += ' ';
        out += name;
    }
    // An empty list becomes "-", which keeps every column of a rule line visible.
    return out.empty() ? "-" : out;
}

/** One rule as a line: attributes (with ! for required) | allowed | once | at most | at least | contents. */
std::string describe (const DawElementRule& rule)
{
    // Built separately from joinedNames because each attribute carries its type and the required
    // mark along with its name.
    std::string attributes;
    for (const auto& attribute : rule.attributes)
    {
        if (! attributes.empty())
            attributes += ' ';
        // A required attribute numerator of type Integer becomes "numerator:Integer!", an optional
        // id of type Id becomes "id:Id".
        attributes += std::string (attribute.name) + ":" + typeName (attribute.type) + (attribute.required ? "!" : "");
    }

    // The limits are printed only if the rule accepts contents at all. "0..1" therefore means that
    // contents may be left out, while "-" means that the rule takes none.
    const auto contents = rule.acceptsContents
                              ? std::to_string (rule.minContents) + ".." + std::to_string (rule.maxContents)
                              : std::string ("-");

    // The name is turned into a std::string first, so that the literals after it are appended as
    // text. The order of the columns has to match the lines in expected.
    return std::string (rule.name) + " | " + (attributes.empty() ? "-" : attributes) + " | "
           + joinedNames (rule.allowedChildren) + " | " + joinedNames (rule.exactlyOnce) + " | "
           + joinedNames (rule.atMostOnce) + " | " + joinedNames (rule.atLeastOne) + " | " + contents;
}
} // namespace

// Runs the accepted and refused values of each type through both check functions. The rows sit
// mostly at limits: the last accepted value next to the first refused one, plus empty text,
// surrounding blanks and wrong case.
TEST (DawProjectSubset, CheckValueGivesTheReasonOfEachType)
{
    // Decimal treats the two ends of the range differently: "1e-400" is too small for a double and
    // still accepted, while "1e400" and 400 nines are refused as not finite. Integer ends at
    // 2147483647 and -2147483648, and one step further gives outsideInt. A very long run of digits
    // must also give outsideInt, not wrap round into range. Empty text passes for Text and
    // ContentType but is refused by the other types that have a row for it.
    const ValueCase cases[] = {
        { T::Text, "", "" },
        { T::Text, " anything \n", "" },

        { T::Decimal, "1.5", "" },
        { T::Decimal, "-0", "" },
        { T::Decimal, "1e-400", "" },
        { T::Decimal, "INF", notNumber },
        { T::Decimal, "NaN", notNumber },
        { T::Decimal, "1e400", notNumber },
        { T::Decimal, " 1", notNumber },
        { T::Decimal, "1,5", notNumber },
        { T::Decimal, "", notNumber },
        // Around the plain forms that are settled without reading the number.
        { T::Decimal, "-", notNumber },
        { T::Decimal, ".", notNumber },
        { T::Decimal, "-.", notNumber },
        { T::Decimal, "5.", "" },
        { T::Decimal, ".5", "" },
        { T::Decimal, "-.5", "" },
        { T::Decimal, "1.2.3", notNumber },
        { T::Decimal, "1-2", notNumber },
        { T::Decimal, "--1", notNumber },
        { T::Decimal, "007.250", "" },
        { T::Decimal, "123456789.012345", "" },
        { T::Decimal, "1234567890123456789012345", "" },
        { T::Decimal, std::string (400, '9'), notNumber },

        { T::Integer, "2147483647", "" },
        { T::Integer, "-2147483648", "" },
        { T::Integer, "+007", "" },
        { T::Integer, "-0", "" },
        { T::Integer, "+0", "" },
        { T::Integer, "0", "" },
        { T::Integer, "2147483648", outsideInt },
        { T::Integer, "+2147483648", outsideInt },
        { T::Integer, "-2147483649", outsideInt },
        { T::Integer, "99999999999999999999", outsideInt },
        { T::Integer, "-99999999999999999999999999999999", outsideInt },
        { T::Integer, "", notInt },
        { T::Integer, "-", notInt },
        { T::Integer, "+", notInt },
        { T::Integer, "1.0", notInt },
        { T::Integer, "1e3", notInt },
        { T::Integer, " 1", notInt },
        { T::Integer, "1 ", notInt },
        { T::Integer, "--1", notInt },

        { T::Boolean, "true", "" },
        { T::Boolean, "false", "" },
        { T::Boolean, "1", "" },
        { T::Boolean, "0", "" },
        { T::Boolean, "TRUE", notBoolean },
        { T::Boolean, "False", notBoolean },
        { T::Boolean, " true", notBoolean },
        { T::Boolean, "true ", notBoolean },
        { T::Boolean, "", notBoolean },

        { T::Id, "_a1-b.c", "" },
        { T::Id, "Track7", "" },
        { T::Id, "x", "" },
        { T::Id, "1abc", notId },
        { T::Id, "-a", notId },
        { T::Id, "a b", notId },
        { T::Id, "a:b", notId },
        { T::Id, "", notId },
        { T::Id, "\xC3\xA4", notId },
        { T::Id, "a\xC3\xA4", notId },
        { T::IdReference, "id12", "" },
        { T::IdReference, "12", notId },

        { T::TimeUnit, "beats", "" },
        { T::TimeUnit, "seconds", "" },
        { T::TimeUnit, "Beats", notTimeUnit },
        { T::TimeUnit, "bars", notTimeUnit },
        { T::TimeUnit, "", notTimeUnit },

        { T::Unit, "bpm", "" },
        { T::Unit, "linear", "" },
        { T::Unit, "normalized", "" },
        { T::Unit, "percent", "" },
        { T::Unit, "decibel", "" },
        { T::Unit, "hertz", "" },
        { T::Unit, "semitones", "" },
        { T::Unit, "seconds", "" },
        { T::Unit, "beats", "" },
        { T::Unit, "BPM", notUnit },
        { T::Unit, "", notUnit },

        { T::ContentType, "", "" },
        { T::ContentType, "audio notes", "" },
        { T::ContentType, "notes notes", "" },
        { T::ContentType, "audio notes video tracks markers automation", "" },
        { T::ContentType, "audio  notes", notContentType },
        { T::ContentType, " audio", notContentType },
        { T::ContentType, "audio ", notContentType },
        { T::ContentType, " ", notContentType },
        { T::ContentType, "Audio", notContentType },
        { T::ContentType, "Markers", notContentType },
        { T::ContentType, "audio\tnotes", notContentType },

        { T::Interpolation, "hold", "" },
        { T::Interpolation, "linear", "" },
        { T::Interpolation, "Linear", notInterpolation },
        { T::Interpolation, "cubic", notInterpolation },
    };

    for (const auto& c : cases)
    {
        // An accepted value must give an empty reason, which is what c.reason holds in those rows.
        EXPECT_EQ (checkValue (c.type, c.value), c.reason) << typeName (c.type) << " \"" << c.value << "\"";
        // The yes-or-no form has to agree with the reason on the same value; a difference would
        // let a value pass one function and fail the other.
        EXPECT_EQ (acceptsValue (c.type, c.value), c.reason.empty()) << typeName (c.type) << " \"" << c.value << "\"";
    }
}

// Ties the conversion to the T::Integer rows above: text accepted there yields its number, and
// text refused there, for its form or its size, yields nullopt.
TEST (DawProjectSubset, IntegerValuesReadAsTheCheckAccepts)
{
    EXPECT_EQ (xsIntValue ("+007"), 7);
    EXPECT_EQ (xsIntValue ("-0"), 0);
    EXPECT_EQ (xsIntValue ("2147483647"), 2147483647);
    // Written as a subtraction because the literal 2147483648 does not fit a 32-bit int, so
    // negating it would not be an int expression.
    EXPECT_EQ (xsIntValue ("-2147483648"), -2147483647 - 1);
    // One past the maximum gives no value, rather than being clamped to 2147483647 or wrapping to
    // a negative number.
    EXPECT_EQ (xsIntValue ("2147483648"), std::nullopt);
    EXPECT_EQ (xsIntValue ("1.0"), std::nullopt);
    EXPECT_EQ (xsIntValue (""), std::nullopt);
}

// Compares the whole table with a readable copy, so an added, dropped, moved or edited rule shows
// up as a text difference in the line concerned.
TEST (DawProjectSubset, RuleTableHoldsTheAcceptedVocabulary)
{
    // The attributes shared by the nine device rules, from Vst2Plugin to Limiter. None is marked
    // with "!", so a device may omit them all.
    const std::string dev = "deviceName:Text deviceRole:Text deviceID:Text deviceVendor:Text";
    // Reading the Warps line: contentTimeUnit is required, Warp is the one allowed child and must
    // occur at least once, and "1..1" asks for exactly one contents element. The lines stand in
    // the order of dawProjectSubset, because they are matched by index.
    const std::string expected[] = {
        "Project | version:Text! | Application Transport Structure Arrangement Scenes | Application | Transport Structure Arrangement Scenes | - | -",
        "Application | name:Text! version:Text! | - | - | - | - | -",
        "Transport | - | Tempo TimeSignature | - | Tempo TimeSignature | - | -",
        "Tempo | id:Id unit:Unit! value:Text | - | - | - | - | -",
        "TimeSignature | id:Id numerator:Integer! denominator:Integer! | - | - | - | - | -",
        "Structure | - | Track Channel | - | - | - | -",
        "Track | id:Id name:Text color:Text contentType:ContentType | Track Channel | - | - | - | -",
        "Channel | id:Text name:Text role:Text color:Text destination:Text | Mute Volume Pan Devices | - | - | - | -",
        "Mute | value:Boolean | - | - | - | - | -",
        "Volume | unit:Text value:Text | - | - | - | - | -",
        "Pan | unit:Text value:Text | - | - | - | - | -",
        "Devices | - | Vst2Plugin Vst3Plugin AuPlugin ClapPlugin BuiltinDevice Equalizer Compressor NoiseGate Limiter | - | - | - | -",
        "Vst2Plugin | " + dev + " | Enabled | - | - | - | -",
        "Vst3Plugin | " + dev + " | Enabled | - | - | - | -",
        "AuPlugin | " + dev + " | Enabled | - | - | - | -",
        "ClapPlugin | " + dev + " | Enabled | - | - | - | -",
        "BuiltinDevice | " + dev + " | Enabled | - | - | - | -",
        "Equalizer | " + dev + " | Enabled | - | - | - | -",
        "Compressor | " + dev + " | Enabled | - | - | - | -",
        "NoiseGate | " + dev + " | Enabled | - | - | - | -",
        "Limiter | " + dev + " | Enabled | - | - | - | -",
        "Enabled | value:Text | - | - | - | - | -",
        "Arrangement | - | Lanes Markers TempoAutomation TimeSignatureAutomation | - | Lanes Markers | - | -",
        "TempoAutomation | unit:Unit timeUnit:TimeUnit | Target RealPoint | - | - | - | -",
        "TimeSignatureAutomation | timeUnit:TimeUnit | Target TimeSignaturePoint | - | - | - | -",
        "Scenes | - | Scene | - | - | - | -",
        "Scene | id:Id name:Text color:Text | - | - | - | - | 1..1",
        "Lanes | timeUnit:TimeUnit track:IdReference | - | - | - | - | 0..2147483647",
        "Clips | timeUnit:TimeUnit track:IdReference | Clip | - | - | - | -",
        "ClipSlot | id:Id timeUnit:TimeUnit track:IdReference | Clip | - | Clip | - | -",
        "Clip | time:Decimal! duration:Decimal contentTimeUnit:TimeUnit playStart:Decimal playStop:Decimal loopStart:Decimal loopEnd:Decimal enable:Boolean name:Text color:Text | - | - | - | - | 0..1",
        "Notes | id:Id timeUnit:TimeUnit track:IdReference | Note | - | - | - | -",
        "Note | time:Decimal! duration:Decimal! channel:Integer key:Integer! vel:Text rel:Text | Points Lanes | - | - | - | 0..1",
        "Warps | contentTimeUnit:TimeUnit! timeUnit:TimeUnit track:IdReference | Warp | - | - | Warp | 1..1",
        "Warp | time:Decimal! contentTime:Decimal! | - | - | - | - | -",
        "Audio | id:Id duration:Decimal! channels:Integer! sampleRate:Integer! algorithm:Text timeUnit:TimeUnit track:IdReference | File | File | - | - | -",
        "File | path:Text! external:Boolean | - | - | - | - | -",
        "markers | timeUnit:TimeUnit track:IdReference | Marker | - | - | Marker | -",
        "Markers | timeUnit:TimeUnit track:IdReference | Marker | - | - | - | -",
        "Marker | time:Decimal! name:Text color:Text comment:Text | - | - | - | - | -",
        "Points | unit:Unit timeUnit:TimeUnit track:IdReference | Target RealPoint | - | - | - | -",
        "Target | parameter:Id expression:Text channel:Text controller:Text key:Text | - | - | - | - | -",
        "RealPoint | time:Decimal! value:Decimal! interpolation:Interpolation | - | - | - | - | -",
        "TimeSignaturePoint | time:Decimal! numerator:Integer! denominator:Integer! | - | - | - | - | -",
    };

    // Has to stop the test on failure, since the loop below indexes expected by the size of the
    // table and would read past its end if the table were longer.
    ASSERT_EQ (std::size (expected), dawProjectSubset.size());

    for (std::size_t i = 0; i < dawProjectSubset.size(); ++i)
    {
        // A rule inserted in the middle shifts the ones after it, so many lines fail at once; the
        // first number reported, counted from 1, is the place to look.
        EXPECT_EQ (describe (dawProjectSubset[i]), expected[i]) << "rule " << i + 1;
        // Holds maxDawRuleAttributes to the longest rule. Clip has ten attributes, so the constant
        // cannot go below 10 without failing here.
        EXPECT_LE (dawProjectSubset[i].attributes.size(), maxDawRuleAttributes) << "rule " << i + 1;
    }

    // These names are kept in a list of their own outside the rule table, so the loop above does
    // not cover them.
    EXPECT_EQ (joinedNames (dawProjectMetadataFields), "Title Artist Genre Comment");
}

// The two spellings markers and Markers are separate rules, so a lookup that ignored case would
// apply the wrong one.
TEST (DawProjectSubset, RuleLookUpIsExactAndCaseSensitive)
{
    // Both must be found before the lines below dereference them.
    ASSERT_NE (dawProjectRule ("markers"), nullptr);
    ASSERT_NE (dawProjectRule ("Markers"), nullptr);
    EXPECT_NE (dawProjectRule ("markers"), dawProjectRule ("Markers"));
    // The difference that makes the spelling matter: markers needs at least one Marker, Markers
    // may be empty.
    EXPECT_FALSE (dawProjectRule ("markers")->atLeastOne.empty());
    EXPECT_TRUE (dawProjectRule ("Markers")->atLeastOne.empty());

    // The first and last entries are compared by address, which catches a lookup that misses
    // either end of the table.
    EXPECT_EQ (dawProjectRule ("Project"), &dawProjectSubset.front());
    EXPECT_EQ (dawProjectRule ("TimeSignaturePoint"), &dawProjectSubset.back());

    // Each name finds its own rule, the first of that name.
    for (const auto& rule : dawProjectSubset)
    {
        // A plain linear search serves as the reference. It finds at least the rule itself, so
        // dereferencing first is valid.
        const auto first = std::find_if (dawProjectSubset.begin(), dawProjectSubset.end(),
                                         [&rule] (const DawElementRule& r) { return r.name == rule.name; });
        EXPECT_EQ (dawProjectRule (rule.name), &*first) << rule.name;
    }

    // Names that share their first eight bytes and their length with a rule's name.
    for (auto missing : { "Video", "Timeline", "project", "BoolPoint", "", "Clip ", "Vst2Plugix", "TempoAutomatioN",
                          "TimeSignaturePoinT" })
        EXPECT_EQ (dawProjectRule (missing), nullptr) << missing;
}
} // namespace tonvik
