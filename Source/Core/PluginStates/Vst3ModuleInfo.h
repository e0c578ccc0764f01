#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** What an installed plugin or a VST3 class is, as far as its files tell without loading it. */
namespace PluginKind
{
inline constexpr std::int32_t notKnown = 0;
inline constexpr std::int32_t instrument = 1;
/** Effects, music effects and MIDI processors alike. */
inline constexpr std::int32_t effect = 2;
} // namespace PluginKind

/** One audio module class of a VST3 bundle's module information. */
struct Vst3ModuleClass
{
    /** "vst3:" and the class id's 32 hexadecimal digits in upper case. */
    std::string id;
    std::int32_t kind = PluginKind::notKnown;

    bool operator== (const Vst3ModuleClass&) const = default;
};

/** The module information of a VST3 bundle; empty for a bundle without a readable one. */
struct Vst3ModuleInfo
{
    std::string vendor;
    /** The id of every class, in the order of `classes`. */
    std::vector<std::string> classIds;
    std::vector<Vst3ModuleClass> classes;

    bool operator== (const Vst3ModuleInfo&) const = default;
};

/** Largest "moduleinfo.json" read. Real ones hold a few kilobytes even for bundles of many
    classes; a bigger file is taken for one without module information. */
inline constexpr std::size_t maxVst3ModuleInfoBytes = 4194304; // 4 MiB

/** The text with every comma dropped that stands outside strings and is followed by nothing but
    white space (blank, tab, line feed, vertical tab, form feed, carriage return) and then "]" or
    "}". The VST3 SDK writes its module information with such commas, which JSON refuses. A
    comma followed by white space alone up to the end stays. Pure. */
std::string withoutTrailingCommas (std::string_view json);

/** Reads the text of a VST3 bundle's "Contents/Resources/moduleinfo.json": the vendor of its
    "Factory Info" and every class of category "Audio Module Class" whose "CID" is 32
    hexadecimal digits. A class is an instrument when its "Sub Categories" (all texts) hold
    "Instrument", else an effect; without sub-categories, or with one that is not a text, its
    kind is not known. Anything but a JSON object (after the trailing commas are dropped) gives
    the empty value. Pure; never throws for bad input. */
Vst3ModuleInfo readVst3ModuleInfo (std::string_view text);
} // namespace tonvik
