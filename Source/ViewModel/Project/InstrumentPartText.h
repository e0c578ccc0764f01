#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/** What one part of an instrument that plays a sample is called ("Drum Rack pad C1",
    "Sampler channel 3"), by the instrument's device code and the stored part text. Shared by
    the Samples and Instruments tabs of the project page and the Filter studio's places.
    Translated; the part is put in as stored. */
juce::String instrumentPartText (std::string_view device, std::string_view part);

/** Where an instrument that plays a sample sits: "on no imported track" for track id 0, else
    the stored track name, or "Unnamed track" when it has none. Translated. */
juce::String instrumentTrackText (std::int64_t trackId, const std::optional<std::string>& trackName);
