#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** Largest "Contents/Info.plist" of an Audio Unit bundle read; real ones hold a few kilobytes,
    a bundle of many components some hundred. */
inline constexpr std::size_t maxAudioUnitInfoPlistBytes = 4194304; // 4 MiB

/** One entry of an Audio Unit bundle's "AudioComponents" list. */
struct AudioUnitComponent
{
    /** Four-character codes (four bytes, not necessarily printable), or empty when the entry
        holds none that can be read. */
    std::string type, subtype, manufacturer;
    /** The full "name" entry, usually the maker, ": " and the product; empty when missing. */
    std::string name;

    bool operator== (const AudioUnitComponent&) const = default;
};

/** The components that the property list of an Audio Unit bundle ("Contents/Info.plist", XML
    or binary) lists under "AudioComponents", one per dictionary element in array order. A code
    is its string when that has exactly four bytes, else the four bytes (most significant first)
    of an integer within signed 32 bits. Nothing when the bytes are no readable property list,
    its root is no dictionary or "AudioComponents" is no array. Pure; never throws. */
std::vector<AudioUnitComponent> readAudioUnitComponents (const std::uint8_t* bytes, std::size_t size);

/** 1 (instrument) for the type "aumu"; 2 (effect) for "aufx", "aumf" and "aumi"; 0 for any
    other text. Exact comparison. */
std::int32_t pluginKindForAudioUnitType (std::string_view type);

/** The maker of an Audio Unit name: the part before its first ": ", or empty without one. */
std::string_view audioUnitMaker (std::string_view name);

/** The plugin's own name: the part after the first ": ", or the whole name without one. */
std::string_view audioUnitShortName (std::string_view name);
} // namespace tonvik
