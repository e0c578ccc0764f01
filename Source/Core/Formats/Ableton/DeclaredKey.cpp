#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Ableton/AbletonConversion.h"

#include "Core/Analysis/Notes/KeyNames.h"
#include "Core/Formats/Ableton/LiveSetTree.h"

#include <array>

namespace tonvik
{
using namespace ableton;

namespace
{
constexpr std::array<std::string_view, 12> tonics { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11" };

std::optional<std::int32_t> tonicOf (const std::string* text)
{
    if (text == nullptr)
        return std::nullopt;

    for (std::size_t i = 0; i < tonics.size(); ++i)
        if (tonics[i] == *text)
            return static_cast<std::int32_t> (i);

    return std::nullopt;
}
} // namespace

Value<std::string> declaredKey (const XmlNode& root, std::vector<ImportFinding>& findings)
{
    const auto* liveSet = firstChild (&root, "LiveSet");
    const auto* scale = firstChild (liveSet, "ScaleInformation");

    if (scale == nullptr)
        return Value<std::string>::none ("keine Tonart im Set");

    // Live 12 numbers the scale and names the tonic "Root"; older sets name both in words.
    const bool numbered = firstChild (scale, "Root") != nullptr;
    const std::string_view majorText = numbered ? "0" : "Major";
    const std::string_view minorText = numbered ? "1" : "Minor";
    const auto tonic = tonicOf (valueOf (scale, numbered ? "Root" : "RootNote"));
    const auto* name = valueOf (scale, "Name");
    const auto* inKey = valueOf (liveSet, "InKey");

    if (! tonic || name == nullptr)
        return Value<std::string>::none ("Tonart im Set unlesbar");

    if (name->empty())
        return Value<std::string>::none ("keine Leiter gewaehlt");

    KeyName key { *tonic, false };

    if (*name == minorText)
    {
        key.minor = true;
    }
    else if (*name != majorText)
    {
        const auto detail = pitchClassName (*tonic) + (numbered ? ", scale number " : " ") + *name;
        findings.push_back ({ tonvik::finding ("ableton_leiter_nicht_dur_moll"), detail, 1 });
        return Value<std::string>::none ("Leiter weder Dur noch Moll");
    }

    // Every new set is in C major until the user picks a scale; only a set that says it is in
    // key counts as declaring it.
    if (key == KeyName { 0, false } && (inKey == nullptr || *inKey != "true"))
        return Value<std::string>::none ("C-Dur ist Abletons Grundwert");

    return Value<std::string>::of (keyNameText (key), Origin::file);
}
} // namespace tonvik
