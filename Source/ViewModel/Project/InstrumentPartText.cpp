/*
 * Names an instrument's part and its track for display, from stored codes and texts. Both
 * functions end in a general text, so a device code without a branch or a track without a name
 * still gets a readable line.
 */
#include "ViewModel/Project/InstrumentPartText.h"

#include "ViewModel/PlaceholderText.h"
#include "ViewModel/StoredText.h"

juce::String instrumentPartText (std::string_view device, std::string_view part)
{
    // Without a part "Pad PART" would leave a blank before the ", " that follows it in a line.
    const auto withPart = [&] (const juce::String& text)
    { return withPlaceholders (text, { { "PART", storedText (part) } }).trimEnd(); };
    // Needed only where the text without a part is a translation of its own; the other texts with
    // PART rely on `withPart` to trim the blank left at the end.
    const bool named = ! part.empty();

    if (device == "fl_sampler")
        return named ? withPart (TRANS ("Sampler channel PART")) : TRANS ("Sampler channel");
    if (device == "ableton_drum_rack")
        return named ? withPart (TRANS ("Drum Rack pad PART")) : TRANS ("Drum Rack pad");
    if (device == "ableton_simpler")
        return TRANS ("Simpler");
    if (device == "ableton_sampler")
        return withPart (TRANS ("Sampler zone PART"));
    if (device == "bitwig_sampler")
        return TRANS ("Sampler");
    if (device == "bitwig_drum_machine")
        return TRANS ("Drum Machine pad");
    if (device == "renoise_sampler")
        return named ? withPart (TRANS ("Instrument PART")) : TRANS ("Instrument");
    if (device == "mpc_keygroup")
        return withPart (TRANS ("Zone PART"));
    // Takes device codes not named above, such as "mpc_pad": part "A1" gives "Pad A1", an empty
    // part gives "Pad".
    return withPart (TRANS ("Pad PART"));
}

juce::String instrumentTrackText (std::int64_t trackId, const std::optional<std::string>& trackName)
{
    // Id 0 is tested first, so a name stored beside it is ignored.
    if (trackId == 0)
        return TRANS ("on no imported track");
    return trackName.has_value() && ! trackName->empty() ? storedText (*trackName) : TRANS ("Unnamed track");
}
