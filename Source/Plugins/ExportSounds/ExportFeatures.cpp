/*
 * Builds the rows that tell how much of a project reaches an export target, each with a level, a
 * label and a note that may be empty. forExport puts the common rows first, then the plugin and
 * instrument rows of the target, then volume and mixer. With several projects the source format is
 * ignored, and what depends on it is shown as partly included. Export to MIDI and audio files has
 * a fixed list of its own.
 */
#include "Plugins/ExportSounds/ExportFeatures.h"

#include "Core/MusicDna/CalcList.h"
#include "Plugins/ExportSounds/ExportPluginSources.h"

#include <juce_core/juce_core.h>

namespace exportFeatures
{
namespace
{
// These numbers go into the items as plain integers, so code that reads the items depends on their
// values.
constexpr std::int32_t complete = 0, partly = 1, notIncluded = 2;

Item item (std::int32_t level, const juce::String& label, const juce::String& note = {})
{
    return { level, label.toStdString(), note.toStdString() };
}

// The order of the checks matters. Several projects override every other argument, and a tempo
// without changes or with unreadable ones returns before `count` is looked at. So `count` and
// `fitsFlStudio` play a part only for one project with readable changes.
Item tempoRow (Target target, Tempo tempo, std::int32_t count, bool fitsFlStudio, bool severalProjects)
{
    if (severalProjects)
        return item (partly, TRANS ("Tempo: unknown tempo changes use the starting tempo"),
                     TRANS ("Known tempo changes come along. Projects whose tempo changes Tonvik cannot read get their starting "
                            "tempo; the export report names each one."));
    if (tempo == Tempo::noChanges)
        return item (complete, TRANS ("Tempo, time signature"));
    if (tempo == Tempo::unreadableChanges)
        return item (partly, TRANS ("Tempo: start tempo only"),
                     TRANS ("Tonvik cannot read this project's tempo changes precisely."));

    Item row;
    // A negative count gives a label without a number, and 1 has a text of its own. Any other
    // count replaces COUNT after translation: 3 gives "Tempo with 3 changes, time signature".
    row.label = count < 0  ? TRANS ("Tempo with changes, time signature").toStdString()
              : count == 1 ? TRANS ("Tempo with 1 change, time signature").toStdString()
                           : TRANS ("Tempo with COUNT changes, time signature").replace ("COUNT", juce::String (count)).toStdString();
    // Only this case sets a level and a note; otherwise the row keeps what a new Item starts with.
    if (target == Target::flStudio && ! fitsFlStudio)
    {
        row.level = partly;
        row.note = TRANS ("Tempo changes from 60 to 180 BPM and time signature changes come along. Outside that range FL Studio keeps the "
                          "start tempo.")
                       .toStdString();
    }
    return row;
}

// Shared by the DAWproject, Ableton and REAPER rows. They show it even when the source format has
// no readable settings and their level is `notIncluded`.
juce::String readablePluginsNote()
{
    return TRANS ("Plugins whose settings Tonvik can read come along. DAW-specific effects are omitted. The export report lists each missing "
                  "plugin.");
}
} // namespace

std::vector<Item> forExport (Target target, std::string_view sourceFormat, Tempo tempo, std::int32_t tempoChangeCount,
                             bool tempoFitsFlStudio, bool severalProjects)
{
    // Returns before any argument about the source or the tempo is used.
    if (target == Target::midiAndAudioFiles)
        return { item (complete, TRANS ("MIDI notes")), item (complete, TRANS ("Audio as WAV")), item (notIncluded, TRANS ("Plugins")),
                 item (notIncluded, TRANS ("Instruments")), item (notIncluded, TRANS ("Mixer settings")) };

    // True when the source may hold plugin settings. Even then the level is only `partly`, since
    // single plugins can still be left out.
    const bool settings = severalProjects || tonvik::isPluginExportSource (sourceFormat);
    // The conditional takes the whole chain of || as its condition. This level is separate because
    // the Logic rows cover Audio Units alone: a "reaper" source has `pluginsLevel` partly but
    // `audioUnits` not included, so its plugins are announced for FL Studio and not for Logic.
    const auto audioUnits = severalProjects || sourceFormat == "ableton" || sourceFormat == "dawproject" ? partly : notIncluded;
    const auto pluginsLevel = settings ? partly : notIncluded;

    std::vector<Item> rows { item (complete, TRANS ("Tracks")), item (complete, TRANS ("MIDI notes")),
                             item (complete, TRANS ("Audio clips")), item (complete, TRANS ("Markers")),
                             tempoRow (target, tempo, tempoChangeCount, tempoFitsFlStudio, severalProjects) };
    switch (target)
    {
        case Target::flStudio:
            rows.push_back (item (pluginsLevel, TRANS ("Plugins"),
                                  TRANS ("Instruments and effects come along with their settings where Tonvik can read them: Audio Unit "
                                         "from Ableton and DAWproject, VST3 from Ableton, Bitwig, DAWproject and REAPER, CLAP instruments "
                                         "from Bitwig, REAPER and user choices, without controller data. A track with effects gets its own "
                                         "mixer track. CLAP effects and VST2 plugins are omitted.")));
            // Always partly, because drum samples and the 3x Osc replacement need no plugin
            // settings; `settings` only picks the note.
            rows.push_back (item (partly, TRANS ("Instruments"),
                                  settings ? TRANS ("Drum samples become Sampler channels. Audio Unit, VST3 and CLAP instruments come along "
                                                    "with their settings, as far as the source allows. Other instruments become 3x Osc.")
                                           : TRANS ("Drum samples become Sampler channels. Other instruments become 3x Osc.")));
            break;
        case Target::logic:
            rows.push_back (item (audioUnits, TRANS ("Plugins"),
                                  TRANS ("Audio Unit effects from Ableton and DAWproject come along with their settings. VST, CLAP and "
                                         "MIDI effects are omitted.")));
            rows.push_back (item (audioUnits, TRANS ("Instruments"),
                                  TRANS ("Audio Unit instruments from Ableton and DAWproject come along with their settings. VST and CLAP "
                                         "instruments are omitted.")));
            break;
        case Target::dawProject:
            rows.push_back (item (pluginsLevel, TRANS ("Plugins"), readablePluginsNote()));
            // Does not depend on `settings`, as this row is about tracks that have no plugin of
            // their own.
            rows.push_back (item (partly, TRANS ("Instruments"), TRANS ("Instrument for tracks without their own plugin")));
            break;
        case Target::ableton:
        case Target::reaper:
        // Never reached, as this target has returned above. Naming it keeps the switch free of a
        // default, so a compiler can warn about a target that has no case.
        case Target::midiAndAudioFiles:
            rows.push_back (item (pluginsLevel, TRANS ("Plugins"), readablePluginsNote()));
            rows.push_back (item (notIncluded, TRANS ("Instruments")));
            break;
    }

    // Asked separately from the plugin settings, so a format can have one without the other. When
    // levels are not read, the row stays in the list with an empty note.
    const auto levels = severalProjects || tonvik::trackLevelsRead (sourceFormat) ? partly : notIncluded;
    rows.push_back (item (levels, TRANS ("Volume and pan"),
                          levels == partly ? TRANS ("Each track's volume and pan come along. Automated faders keep their default position.")
                                           : juce::String()));
    rows.push_back (item (notIncluded, TRANS ("Mixer settings")));
    return rows;
}
} // namespace exportFeatures
