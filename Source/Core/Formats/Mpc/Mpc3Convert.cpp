/*
 * Converts a read MPC 3 project into a project tree with findings about what could not be carried
 * over. Sequences come first, in key order, then the matrix rows; the notes of both go through
 * addClip into one shared track list, which grows as clips arrive. The sequences that yielded
 * notes are remembered in a list, whose first entry supplies the time signature and, when the
 * master tempo is off, the tempo. Samples, devices and the track structure are built last, because
 * they need the finished list of track names.
 */
#include "Core/Formats/Mpc/Mpc3Convert.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Mpc/Mpc3Effects.h"
#include "Core/Formats/Mpc/Mpc3InstrumentSamples.h"
#include "Core/Formats/Mpc/Mpc3Scenes.h"
#include "Core/Formats/Mpc/MpcAudioClips.h"
#include "Core/Music/ProjectTree.h"

#include <algorithm>
#include <array>
#include <set>

namespace tonvik
{
namespace
{
using namespace mpc;

/** A sequence that yields a scene. */
struct Played
{
    const Mpc3Sequence* sequence = nullptr;
    // Empty when the sequence's own tempo is off, missing or not above 0; it then appears as "?"
    // in the tempo comparison.
    std::optional<double> tempo;
    // Set together with the denominator or not at all.
    std::optional<std::int32_t> numerator;
    std::optional<std::int32_t> denominator;
};

/** Keeps the product of bars, beats and pulses far inside what a double holds exactly. */
constexpr double maxLengthPulses = 9'000'000'000'000'000.0;

// The pulse count of one beat times its denominator is 3840 in each row, so 960 gives 4 and 480
// gives 8. A length between the rows, such as 720, has no denominator and gives nothing.
std::optional<std::int32_t> denominatorOf (std::int64_t beatLength)
{
    static constexpr std::array<std::pair<std::int64_t, std::int32_t>, 6> table { { { 120, 32 }, { 240, 16 }, { 480, 8 }, { 960, 4 }, { 1920, 2 }, { 3840, 1 } } };
    for (const auto& [pulses, denominator] : table)
        if (pulses == beatLength)
            return denominator;
    return std::nullopt;
}

/** The sequence's length in pulses, when its bars, its first signature and its stored pulse
    count agree. */
std::optional<double> lengthPulses (const Mpc3Sequence& sequence, const Mpc3TimeSignature* first)
{
    if (! sequence.lengthBars || first == nullptr || ! first->beatsPerBar || ! first->beatLength)
        return std::nullopt;
    const auto bars = *sequence.lengthBars;
    const auto beats = *first->beatsPerBar;
    const auto pulses = *first->beatLength;
    if (bars <= 0 || beats <= 0 || pulses <= 0)
        return std::nullopt;
    // Multiplied as doubles, since the product of three large 64-bit integers could overflow. Four
    // bars of four beats at 960 pulses give 15360.
    const auto product = static_cast<double> (bars) * static_cast<double> (beats) * static_cast<double> (pulses);
    if (product > maxLengthPulses)
        return std::nullopt;
    // A sequence without a stored count is accepted on its bars alone. A stored count that is
    // unreadable or differs, such as 15000 against 15360, makes the length unknown.
    if (sequence.hasLengthPulses && (! sequence.lengthPulses || static_cast<double> (*sequence.lengthPulses) != product))
        return std::nullopt;
    return product;
}

// Counts distinct signatures, not entries: 4 beats of 960 listed twice is no change, a further
// entry with 3 beats is one. A missing value is set to -1, so it differs from positive ones.
bool signatureChanges (const Mpc3Sequence& sequence)
{
    std::set<std::pair<std::int64_t, std::int64_t>> pairs;
    for (const auto& signature : sequence.timeSignatures)
        pairs.emplace (signature.beatsPerBar.value_or (-1), signature.beatLength.value_or (-1));
    return pairs.size() >= 2;
}

/** The clip does not start where its sequence does, or holds notes past its own end. */
bool isOffset (const Mpc3Clip& clip)
{
    if (clip.start && *clip.start != 0)
        return true;
    // The end is exclusive, so a note exactly at the end already counts as past it. A clip without
    // an end cannot be found offset by its notes.
    return clip.end && std::any_of (clip.notes.begin(), clip.notes.end(), [&] (const Mpc3Note& note) { return note.time && *note.time >= *clip.end; });
}

std::vector<const Mpc3Sequence*> inKeyOrder (const Mpc3Project& project)
{
    std::vector<const Mpc3Sequence*> order;
    for (const auto& sequence : project.sequences)
        order.push_back (&sequence);
    // Sequences without a key go behind those with one, and the stable sort keeps them, like equal
    // keys, in file order. Keys 3, none, 1 become 1, 3, none.
    std::stable_sort (order.begin(), order.end(), [] (const Mpc3Sequence* a, const Mpc3Sequence* b)
                      { return a->key && (! b->key || *a->key < *b->key); });
    return order;
}

/** The scene name part of the n-th played sequence, for one without a key of its own. */
std::string placeName (std::size_t n)
{
    // The letter keeps these names apart from keys, which are plain numbers: "x2" cannot collide
    // with key 2.
    std::string text = "x";
    text += std::to_string (n);
    return text;
}

std::string joined (const std::vector<std::string>& items)
{
    std::string text;
    for (const auto& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}
} // namespace

MpcConversion convertMpc3 (const Mpc3Project& project, const std::string& dataFolder, const SampleLookup& sampleLookup)
{
    MpcConversion result;
    Mpc3Tracks tracks (project.trackNames);
    Mpc3Counts counts;
    // Starts from what the project reader already left unread; sequences with several clip maps
    // are added to it.
    std::int64_t layoutIssues = project.unreadParts;
    std::int64_t signatureChangeCount = 0;
    std::int64_t lengthlessSequences = 0;
    std::int64_t emptySequences = 0;
    std::set<std::string> sceneNames;
    std::vector<Played> played;
    std::vector<XmlNode> scenes;

    for (const auto* sequence : inKeyOrder (project))
    {
        // The surplus maps are reported, yet the clips of all maps are still added below.
        if (sequence->clipMaps.size() >= 2)
            ++layoutIssues;
        SceneNotes collection;
        for (const auto& map : sequence->clipMaps)
            for (const auto& clip : map)
            {
                // Only counted for the finding; the clip is added like the others.
                if (isOffset (clip))
                    ++counts.offsetClips;
                addClip (clip, false, tracks, collection, counts);
            }
        // An empty sequence leaves before it is recorded as played, so it cannot become the lead,
        // shift the place names or take part in the tempo comparison.
        if (collection.empty())
        {
            ++emptySequences;
            continue;
        }
        if (signatureChanges (*sequence))
            ++signatureChangeCount;

        Played entry { sequence, std::nullopt, std::nullopt, std::nullopt };
        if (sequence->tempoEnable.value_or (false) && sequence->tempo && *sequence->tempo > 0.0)
            entry.tempo = sequence->tempo;
        // The signature that matters is the one at bar 0, wherever it stands in the list. Without
        // one, both the signature and the length stay unknown.
        const auto first = std::find_if (sequence->timeSignatures.begin(), sequence->timeSignatures.end(),
                                         [] (const Mpc3TimeSignature& signature) { return signature.barStart == 0; });
        const auto* signature = first != sequence->timeSignatures.end() ? &*first : nullptr;
        if (signature != nullptr && signature->beatsPerBar && *signature->beatsPerBar >= 1 && *signature->beatsPerBar <= 999
            && signature->beatLength)
            if (const auto denominator = denominatorOf (*signature->beatLength))
            {
                entry.numerator = static_cast<std::int32_t> (*signature->beatsPerBar);
                entry.denominator = denominator;
            }
        // Does not depend on the denominator found above: a beat of 720 pulses gives no time
        // signature but can still give a length.
        const auto length = lengthPulses (*sequence, signature);
        if (! length)
            ++lengthlessSequences;
        // Must come before the scene is named, because placeName uses the size of the list as the
        // sequence's place, counted from 1.
        played.push_back (entry);

        auto namePart = sequence->key ? std::to_string (*sequence->key) : placeName (played.size());
        // Scene ids have to stay distinct. Two sequences with key 5 at places 1 and 2 become "5"
        // and "x2"; the place grows with each one, so the fallback is unique.
        if (sceneNames.contains (namePart))
            namePart = placeName (played.size());
        sceneNames.insert (namePart);
        std::optional<double> beats;
        if (length)
            beats = *length / mpc3Pulses;
        scenes.push_back (scene ("mpc3_scene_" + namePart, sequence->name, collection, beats));
    }

    std::set<std::string> rowTempoTexts;
    for (std::size_t i = 0; i < project.matrixRows.size(); ++i)
    {
        const auto& row = project.matrixRows[i];
        SceneNotes collection;
        for (const auto& clip : row.clips)
            addClip (clip, true, tracks, collection, counts);
        // Done before the check for notes, so the tempo of a row without notes still counts in the
        // comparison. A tempo of 0 is treated as none.
        if (row.tempo && *row.tempo != 0.0)
            rowTempoTexts.insert (beatText (*row.tempo));
        if (collection.empty())
            continue;
        // The shown number counts from 1 while the id counts from 0: a nameless first row is
        // "Matrix 1" with the id "mpc3_row_0".
        const auto namePart = row.name.empty() ? std::to_string (i + 1) : row.name;
        scenes.push_back (scene ("mpc3_row_" + std::to_string (i), "Matrix " + namePart, collection, std::nullopt));
    }

    // Points into the list, which must not grow from here on.
    const Played* lead = played.empty() ? nullptr : &played.front();
    const bool masterOn = project.masterTempoEnabled.value_or (false);
    std::vector<XmlNode> transport;
    std::optional<double> tempo;
    // With the master switch on, only a positive master tempo is used and the lead sequence is no
    // substitute. With it off, the lead's tempo is used, if it has one. When the switch is
    // missing, neither is chosen and no tempo is written.
    if (masterOn && project.masterTempo && *project.masterTempo > 0.0)
        tempo = project.masterTempo;
    else if (project.masterTempoEnabled && ! masterOn && lead != nullptr)
        tempo = lead->tempo;
    if (tempo)
        transport.push_back (xmlElement ("Tempo", { { "unit", "bpm" }, { "value", beatText (*tempo) } }));
    if (lead != nullptr && lead->numerator && lead->denominator)
        transport.push_back (xmlElement ("TimeSignature", { { "numerator", std::to_string (*lead->numerator) },
                                                            { "denominator", std::to_string (*lead->denominator) } }));

    // Sets, so that equal texts count once. "?" stands for an unknown value and makes a known and
    // an unknown tempo differ.
    std::set<std::string> tempoTexts;
    std::set<std::string> signatureTexts;
    for (const auto& entry : played)
    {
        tempoTexts.insert (entry.tempo ? beatText (*entry.tempo) : "?");
        signatureTexts.insert (entry.numerator && entry.denominator
                                   ? std::to_string (*entry.numerator) + "/" + std::to_string (*entry.denominator)
                                   : "?");
    }
    tempoTexts.insert (rowTempoTexts.begin(), rowTempoTexts.end());
    // A master tempo that is on overrides the others, so differences are then not reported.
    // Otherwise a single row tempo is enough, even if it equals that of the sequences.
    const bool temposDiffer = ! masterOn && (tempoTexts.size() > 1 || ! rowTempoTexts.empty());
    const bool signaturesDiffer = signatureTexts.size() > 1;

    auto& findings = result.findings;
    if (! project.version || (*project.version != 12 && *project.version != 20 && *project.version != 28))
        findings.push_back ({ tonvik::finding ("mpc_version_unbekannt"), project.version ? std::to_string (*project.version) : "?", 1 });
    countedFinding (findings, tonvik::finding ("mpc3_matrix_unbekannt"), "Teile", counts.offsetClips + layoutIssues);
    countedFinding (findings, tonvik::finding ("mpc_taktartwechsel_nicht_gelesen"), "Sequenzen", signatureChangeCount);
    // A missing switch and a switch that is on without a usable tempo share one code and differ in
    // their detail text.
    if (! project.masterTempoEnabled)
        findings.push_back ({ tonvik::finding ("mpc_mastertempo_unbekannt"), "Schalter fehlt", 1 });
    else if (masterOn && ! tempo)
        findings.push_back ({ tonvik::finding ("mpc_mastertempo_unbekannt"), project.masterTempo ? "Wert " + beatText (*project.masterTempo) : "Wert fehlt", 1 });
    if (temposDiffer || signaturesDiffer)
    {
        std::vector<std::string> items;
        if (temposDiffer)
            for (const auto& text : tempoTexts)
                items.push_back (text + " BPM");
        if (signaturesDiffer)
            items.insert (items.end(), signatureTexts.begin(), signatureTexts.end());
        // The number given is that of the sequences with notes, not of the distinct values listed;
        // matrix rows are not in it.
        findings.push_back ({ tonvik::finding ("mpc_tempo_je_sequenz"), joined (items), static_cast<std::int64_t> (played.size()) });
    }
    countedFinding (findings, tonvik::finding ("mpc_noten_unlesbar"), "Noten", counts.unreadableNotes);
    countedFinding (findings, tonvik::finding ("mpc_ereignisse_nicht_gelesen"), "Ereignisse", counts.unreadEvents);
    countedFinding (findings, tonvik::finding ("mpc3_noten_stumm"), "Noten", counts.mutedNotes);
    countedFinding (findings, tonvik::finding ("mpc3_notenspiel_nicht_gelesen"), "Noten", counts.playModeNotes);
    countedFinding (findings, tonvik::finding ("mpc3_clip_ausschnitt_nicht_gelesen"), "Noten ausserhalb des Fensters", counts.outsideWindow);
    countedFinding (findings, tonvik::finding ("mpc3_automation_nicht_gelesen"), "Automationspunkte", counts.automationPoints);
    countedFinding (findings, tonvik::finding ("mpc3_audio_nicht_gelesen"), "Audio-Ereignisse", counts.audioEvents);
    countedFinding (findings, tonvik::finding ("mpc_sequenzlaenge_unbekannt"), "Sequenzen", lengthlessSequences);
    countedFinding (findings, tonvik::finding ("mpc_sequenzen_ohne_inhalt"), "Sequenzen", emptySequences);
    countedFinding (findings, tonvik::finding ("mpc3_songs_nicht_gelesen"), "Songs", project.songsWithItems);
    countedFinding (findings, tonvik::finding ("mpc3_arrangement_nicht_gelesen"), "Spuren", project.arrangementTracks);

    // Must follow the last addClip call: both functions match programs to tracks by name, and a
    // name added later would not be found.
    addMpc3InstrumentSamples (project, tracks.names(), dataFolder, sampleLookup, result);
    addMpc3Devices (project, tracks.names(), result);

    std::vector<XmlNode> structure;
    // The id comes from the position in the name list, so the list's order must not change after
    // scenes, samples or devices have used it.
    for (std::size_t n = 0; n < tracks.names().size(); ++n)
        structure.push_back (xmlElement ("Track", { { "id", mpc3TrackId (n) }, { "name", tracks.names()[n] }, { "contentType", "notes" } }));
    result.project = projectTree ("MPC", project.headerVersion, std::move (transport), std::move (structure), {}, std::move (scenes));
    return result;
}
} // namespace tonvik
