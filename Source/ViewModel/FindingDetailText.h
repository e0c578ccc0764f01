#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <string_view>

/** The detail of an import note as the notes list shows it, in the user's language. Importers
    write details in German or English: counts under labels ("Warps-Knoten: 3; Warp-Punkte: 12"),
    the reader texts the failure reasons use, reason codes and plain numbers. Pure; any thread. */
juce::String findingDetailText (std::string_view storedDetail);

/** As findingDetailText, but nothing for a detail of no known form; an empty detail and one of
    numbers only are known. */
std::optional<juce::String> knownFindingDetailText (std::string_view storedDetail);

/** The kinds a counted detail lists after its count ("3 DX: 1 LV2: 2"), each with its own
    count in the language's number form ("DX: 1; LV2: 2"), German labels worded; nothing for a
    detail that is not `count` followed by such kinds. */
std::optional<juce::String> countedKindsText (std::string_view storedDetail, std::int64_t count);
