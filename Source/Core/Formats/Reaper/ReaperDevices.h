#pragma once

#include "Core/Formats/Reaper/ReaperText.h"
#include "Core/Music/ProjectDevice.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tonvik::reaper
{
/** "reaper_track_" and the index of the track among the root's "TRACK" blocks, from 0. */
std::string trackKey (std::size_t index);

/** Appends one device per plugin block ("VST", "AU", "CLAP", "JS") of every track's
    "FXCHAIN" and of the "MASTERFXLIST", in file order. Nothing fails. */
void readDevices (const Token& root, std::vector<ProjectDevice>& devices);

/** The blocks of the chains readDevices reads that hold effects of a kind it does not read
    (LV2 and DirectX plugins, "LV2", "DX", and the video processor, "VIDEO_EFFECT"), counted
    per block name; counts stop at the largest 32-bit value. */
std::map<std::string, std::int32_t, std::less<>> unreadPluginBlocks (const Token& root);

/** The name a plugin block's device goes by: its display text without the prefix, quotes and
    maker ("VST: ReaComp (Cockos)" gives "ReaComp"), or for a JS effect that shows none the
    last part of its path; empty for a block without values. */
std::string deviceName (const Token& block);

/** True when the prefix of the block's display text (before its first ":") ends in "i",
    as "VSTi", "VST3i", "AUi" and "CLAPi" do. */
bool isInstrumentBlock (const Token& block) noexcept;

/** The VST2 plugin number of a "VST" block as digits: the first value that is digits
    followed by "<", else a fifth value of plain digits, which older projects write. */
std::optional<std::string> vst2PluginDigits (const Token& block);
} // namespace tonvik::reaper
