#pragma once

#include "Core/Music/VersionInput.h"
#include "Library/Database/TonvikDatabase.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace TonvikVersionQueries
{
/** What the grouping of project versions into songs reads from the library. */
struct Loaded
{
    /** One per project that is not removed. */
    std::vector<tonvik::VersionInput> inputs;

    /** Each listed project's uid, by row id. */
    std::unordered_map<std::int64_t, juce::String> uids;
};

/** Fills `loaded` from the library (its old contents are dropped) without a transaction of
    its own: for the caller that reads the library in one transaction already. Returns the
    error text, empty on success; what was read before a failure stays. */
juce::String loadVersionInputRows (TonvikDatabase& database, Loaded& loaded);

/** As loadVersionInputRows, inside one read transaction of its own. */
juce::String loadVersionInputs (TonvikDatabase& database, Loaded& loaded);
} // namespace TonvikVersionQueries
