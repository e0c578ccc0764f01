#pragma once

#include "Library/Queries/Project/ProjectViewRows.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string_view>
#include <vector>

/** A calculation whose stored values the project page shows, with the version its texts name. */
struct PageCalc
{
    std::string_view name;
    std::int32_t version = 0;

    /** "name@version", as the not-recorded texts show it. */
    juce::String label() const;
};

namespace PageCalcs
{
inline constexpr PageCalc usedLength { "wie-benutzt", 1 };
inline constexpr PageCalc soundingNotes { "klingende-noten", 1 };
inline constexpr PageCalc noteCount { "notenzahl", 1 };
inline constexpr PageCalc pitchRange { "tonumfang", 1 };
inline constexpr PageCalc key { "tonart-c", 2 };
inline constexpr PageCalc markerUnit { "marker-einheit", 1 };

/** Every calculation above. */
inline constexpr PageCalc all[] = { usedLength, soundingNotes, noteCount, pitchRange, key, markerUnit };
} // namespace PageCalcs

/** The project was stored with the calculation at the version this program computes it with;
    a name the program does not know is never recorded. */
bool hasCalc (const std::vector<TonvikQueries::CalcRunRow>& calcs, std::string_view name);

/** The project was stored with the calculation at exactly that version. */
bool hasCalcAt (const std::vector<TonvikQueries::CalcRunRow>& calcs, std::string_view name, std::int32_t version);
