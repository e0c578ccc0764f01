/*
 * Keeps the table of named calculations and decides which source formats each one concerns.
 * calcsForFormat passes the table through calcConcernsFormat, then appends the tempo course, which
 * the table does not hold. The link between the table and the rules is the exact spelling of the
 * names, so a renamed entry needs its rule renamed too. The format lists of tempoCourseFormat and
 * trackLevelsRead also serve as rules, so a change there alters what calcsForFormat returns.
 */
#include "Core/MusicDna/CalcList.h"

#include <algorithm>
#include <initializer_list>

namespace tonvik
{
namespace
{
    // Compares whole texts with case, so "Reaper" does not match "reaper".
    bool isOneOf (std::string_view text, std::initializer_list<std::string_view> options)
    {
        return std::find (options.begin(), options.end(), text) != options.end();
    }
} // namespace

bool tempoCourseFormat (std::string_view format)
{
    // Decides both the tempo course rule in calcConcernsFormat and the entry that calcsForFormat
    // appends, which keeps the two in agreement.
    return isOneOf (format, { "reaper", "dawproject", "ableton", "bitwig" });
}

// The order of the entries is the order in which calcsForFormat returns them. A new entry concerns
// every format until calcConcernsFormat gets a rule for it. A format prefix in the name restricts
// nothing by itself: "cubase-marker" has no rule and so applies to all formats.
const std::vector<CalcRun>& calcsInCode()
{
    // Raising a version here makes the library read every concerned project again.
    static const std::vector<CalcRun> list {
        { "notenzahl", 1 },
        { "tonumfang", 1 },
        { "tonart-c", 2 },
        { "fingerabdruck", 1 },
        { "wie-benutzt", 1 },
        { "klingende-noten", 1 },
        { "clip-eingeschaltet", 1 },
        { "tempo-aus-dateiname", 2 },
        { "tonart-aus-dateiname", 2 },
        { "tonart-song", 2 },
        { "marker-einheit", 1 },
        { "ableton-farbe", 1 },
        { "spur-stumm", 1 },
        { "cubase-audio", 2 },
        { "audio-header", 4 },
        { "logic-tempo", 1 },
        { "logic-midi", 2 },
        { "logic-audio", 1 },
        { "tonart-projekt", 1 },
        { "aehnlichkeit-c", 1 },
        { "klang-merkmale", 1 },
        { "tonart-passt", 1 },
        { "tonart-klang-passt", 1 },
        { "fehlende-samples", 3 },
        { "clip-typ", 3 },
        { "sample-typ", 2 },
        { "klingende-ausdruecke", 1 },
        { "midi-zu-normiert", 1 },
        { "fl-ausdruecke", 2 },
        { "spur-kurven", 1 },
        { "tempo-fest", 1 },
        { "ableton-voller-samplepfad", 1 },
        { "bitwig-samples-ordner", 1 },
        { "reaper-marker", 1 },
        { "logic-marker", 1 },
        { "cubase-zeitbasis", 1 },
        { "cubase-marker", 1 },
        { "datum-in-datei", 1 },
        { "instrument-samples", 3 },
        { "bitwig-multisample", 1 },
        { "bitwig-instrument", 2 },
        { "project-devices", 14 },
        { "fl-playlist", 3 },
        { "reason-seiten", 2 },
        { "fl-schritte", 1 },
        { "ableton-windowspfad", 1 },
        { "bitwig-einfacher-dateiverweis", 1 },
        { "cubase-song-atari", 1 },
        { "cubase-song-kanal", 1 },
        { "tracktion-sekunden-noten", 1 },
        { "sonar-audio-versatz", 1 },
        { "ableton-startmarke", 2 },
        { "ableton-ungedehnt", 1 },
        { "bitwig-schleife", 1 },
        { "bitwig-clap-geraete", 1 },
        { "cubase-spurverweis", 1 },
        { "dawproject-sekunden", 1 },
        { "cubase-drumspur", 1 },
        { "sonar-audio-stuecke", 1 },
        { "spur-pegel", 1 },
        { "fl-testfassung", 1 },
        { "fl-taktart-nenner", 2 },
        { "reason-schleife", 1 },
        { "spur-ausgang", 2 },
        { "cubase16-panorama", 1 },
        { "taktversatz", 1 },
        { "sonar-plugin-art", 3 },
        { "protools-plugins", 1 },
        { "protools-pegel", 1 },
        { "acid-plugins", 1 },
        { "mixcraft-pegel-alt", 1 },
        { "reason-plugins", 1 },
        { "reason-audio", 1 },
        { "logic-panorama", 1 },
        { "acid-oneshot", 1 },
        { "digitalperformer-audio-plugins", 2 },
        { "tempo-stufen", 1 },
        { "tempo-kurvenpunkte", 1 },
        { "logic-schleifen", 1 },
        { "fl-pluginnamen", 1 },
    };
    return list;
}

bool trackLevelsRead (std::string_view format)
{
    // Adding a format here also makes calcsForFormat list "spur-pegel" for it.
    return isOneOf (format, { "reaper", "dawproject", "ableton", "bitwig", "logic", "garageband", "cubase",
                              "nuendo", "flstudio", "audition", "studioone", "renoise", "tracktion",
                              "protools", "acid", "reason", "mixcraft", "sonar", "mpc", "maschine" });
}

// Tries the rules by name; the first that matches gives the final answer, including false for the
// formats it does not list. The calculation's version plays no part.
bool calcConcernsFormat (const CalcRun& calc, std::string_view format)
{
    const std::string_view name = calc.name;

    if (isOneOf (name, { "sonar-audio-versatz", "sonar-audio-stuecke", "sonar-plugin-art" }))
        return format == "sonar";
    if (isOneOf (name, { "ableton-startmarke", "ableton-ungedehnt" }))
        return format == "ableton";
    if (isOneOf (name, { "bitwig-schleife", "bitwig-clap-geraete" }))
        return format == "bitwig";
    // Shares the list of trackLevelsRead, so the levels and the calculation recorded for them
    // cannot drift apart.
    if (name == "spur-pegel")
        return trackLevelsRead (format);
    // Has its own list, narrower than that of trackLevelsRead: "nuendo", "reason", "mixcraft",
    // "sonar" and "maschine" have levels there but are not concerned here.
    if (name == "spur-ausgang")
        return isOneOf (format, { "cubase", "dawproject", "flstudio", "audition", "tracktion", "studioone",
                                  "mpc", "ableton", "logic", "garageband", "bitwig", "reaper", "renoise",
                                  "acid", "protools" });
    if (isOneOf (name, { "fl-testfassung", "fl-taktart-nenner", "fl-pluginnamen" }))
        return format == "flstudio";
    // "taktversatz" names no format, so this rule alone limits it. "nuendo" is a format text of
    // its own and is not covered.
    if (isOneOf (name, { "cubase16-panorama", "taktversatz" }))
        return format == "cubase";
    if (isOneOf (name, { "protools-plugins", "protools-pegel" }))
        return format == "protools";
    if (isOneOf (name, { "acid-plugins", "acid-oneshot" }))
        return format == "acid";
    if (name == "digitalperformer-audio-plugins")
        return format == "digitalperformer";
    // Their tempo and signature steps came in as changes without a place before.
    if (name == "tempo-stufen")
        return isOneOf (format, { "tracker", "tracktion" });
    if (name == "mixcraft-pegel-alt")
        return format == "mixcraft";
    if (isOneOf (name, { "reason-plugins", "reason-audio" }))
        return format == "reason";
    // Region loops and the notes ahead of a region came in with this reading.
    if (isOneOf (name, { "logic-panorama", "logic-schleifen" }))
        return isOneOf (format, { "logic", "garageband" });
    // calcsForFormat never gets here, as the table lacks this name; the rule answers callers that
    // pass a tempo course run themselves. The name for an unknown course has no rule and falls
    // through to true.
    if (name == tempoCourseCalcName)
        return tempoCourseFormat (format);
    // The default for names without a rule, whatever the format text, even one that no list
    // mentions.
    return true;
}

std::vector<CalcRun> calcsForFormat (std::string_view format)
{
    // Returns copies, so a caller may change its list without touching the shared table.
    std::vector<CalcRun> list;
    for (const auto& calc : calcsInCode())
        if (calcConcernsFormat (calc, format))
            list.push_back (calc);

    // Comes last and cannot duplicate an entry, because the table does not contain the tempo
    // course. For "cubase" nothing is appended.
    if (tempoCourseFormat (format))
        list.push_back ({ std::string (tempoCourseCalcName), tempoCourseCalcVersion });

    return list;
}
} // namespace tonvik
