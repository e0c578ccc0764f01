#pragma once

#include "ViewModel/TextBytes.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <unordered_map>

/** The listed projects' ids by uid, filled by every list load. Hashed by the uid's bytes: every
    list and tree refresh looks up each listed row, and an ordered map compares decoded
    characters. No order: whoever needs one sorts. */
using ProjectIdsByUid = std::unordered_map<juce::String, std::int64_t, TextBytesHash, SameTextBytes>;
