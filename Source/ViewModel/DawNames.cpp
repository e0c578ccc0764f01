#include "ViewModel/DawNames.h"

juce::String dawDisplayName (const juce::String& key)
{
    struct Name
    {
        const char* key;
        juce::String (*name)();
    };
    // Each name is its own TRANS call so that the texts stay findable for the translators.
    static const Name names[] = {
        { "acid", [] { return TRANS ("ACID Pro"); } },
        { "sonar", [] { return TRANS ("Cakewalk Sonar"); } },
        { "mixcraft", [] { return TRANS ("Mixcraft"); } },
        { "tracktion", [] { return TRANS ("Tracktion Waveform"); } },
        { "audition", [] { return TRANS ("Adobe Audition"); } },
        { "renoise", [] { return TRANS ("Renoise"); } },
        { "maschine", [] { return TRANS ("Maschine"); } },
        { "ableton", [] { return TRANS ("Ableton Live"); } },
        { "bitwig", [] { return TRANS ("Bitwig Studio"); } },
        { "cubase", [] { return TRANS ("Cubase"); } },
        { "nuendo", [] { return TRANS ("Nuendo"); } },
        { "flstudio", [] { return TRANS ("FL Studio"); } },
        { "garageband", [] { return TRANS ("GarageBand"); } },
        { "logic", [] { return TRANS ("Logic Pro"); } },
        { "mpc", [] { return TRANS ("MPC"); } },
        { "digitalperformer", [] { return TRANS ("Digital Performer"); } },
        { "morningdaw", [] { return TRANS ("MorningDAW"); } },
        { "kcs", [] { return TRANS ("KCS"); } },
        { "tracker", [] { return TRANS ("Tracker"); } },
        { "c64", [] { return TRANS ("Commodore 64"); } },
        { "luna", [] { return TRANS ("LUNA"); } },
        { "protools", [] { return TRANS ("Pro Tools"); } },
        { "reaper", [] { return TRANS ("REAPER"); } },
        // A plain word in every language, so it is never translated.
        { "reason", [] { return juce::String ("Reason"); } },
        { "studioone", [] { return TRANS ("Studio One"); } },
        { "dawproject", [] { return TRANS ("DAWproject"); } },
    };
    for (const auto& entry : names)
        if (key == entry.key)
            return entry.name();
    return key;
}
