#include "Core/PluginStates/Vst3ModuleInfo.h"

#include "Core/Data/JsonReader.h"

#include <algorithm>

namespace tonvik
{
namespace
{
bool isWhiteSpace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isHexDigit (char c) noexcept
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

/** A scalar as text: strings as they are, numbers as written; nothing for other kinds. */
std::string textOf (const JsonValue* value)
{
    if (value == nullptr)
        return {};
    switch (value->kind)
    {
        case JsonValue::Kind::string:
        case JsonValue::Kind::number:
            return value->text;
        case JsonValue::Kind::trueValue:
            return "true";
        case JsonValue::Kind::falseValue:
            return "false";
        case JsonValue::Kind::null:
        case JsonValue::Kind::array:
        case JsonValue::Kind::object:
            break;
    }
    return {};
}

std::int32_t kindOf (const JsonValue* subCategories)
{
    if (subCategories == nullptr || subCategories->kind != JsonValue::Kind::array || subCategories->items.empty())
        return PluginKind::notKnown;
    bool instrument = false;
    for (const auto& item : subCategories->items)
    {
        const auto* text = jsonString (&item);
        if (text == nullptr)
            return PluginKind::notKnown;
        instrument = instrument || *text == "Instrument";
    }
    return instrument ? PluginKind::instrument : PluginKind::effect;
}
} // namespace

std::string withoutTrailingCommas (std::string_view json)
{
    std::string out;
    out.reserve (json.size());
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i)
    {
        const char c = json[i];
        if (inString)
        {
            out += c;
            if (c == '\\' && i + 1 < json.size())
                out += json[++i];
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == ',')
        {
            auto next = i + 1;
            while (next < json.size() && isWhiteSpace (json[next]))
                ++next;
            if (next < json.size() && (json[next] == ']' || json[next] == '}'))
                continue;
        }
        out += c;
    }
    return out;
}

Vst3ModuleInfo readVst3ModuleInfo (std::string_view text)
{
    const auto json = withoutTrailingCommas (text);
    const auto read = readJson (json.data(), json.size());
    if (! read.value.has_value() || read.value->kind != JsonValue::Kind::object)
        return {};
    const auto& root = *read.value;

    Vst3ModuleInfo info;
    if (const auto* factory = root.member ("Factory Info"); factory != nullptr && factory->kind == JsonValue::Kind::object)
        info.vendor = textOf (factory->member ("Vendor"));

    const auto* classes = root.member ("Classes");
    if (classes == nullptr || classes->kind != JsonValue::Kind::array)
        return info;
    for (const auto& entry : classes->items)
    {
        if (entry.kind != JsonValue::Kind::object || textOf (entry.member ("Category")) != "Audio Module Class")
            continue;
        auto cid = textOf (entry.member ("CID"));
        if (cid.size() != 32 || ! std::all_of (cid.begin(), cid.end(), isHexDigit))
            continue;
        std::transform (cid.begin(), cid.end(), cid.begin(), [] (char c) { return c >= 'a' && c <= 'f' ? char (c - 'a' + 'A') : c; });
        Vst3ModuleClass moduleClass { "vst3:" + cid, kindOf (entry.member ("Sub Categories")) };
        info.classIds.push_back (moduleClass.id);
        info.classes.push_back (std::move (moduleClass));
    }
    return info;
}
} // namespace tonvik
