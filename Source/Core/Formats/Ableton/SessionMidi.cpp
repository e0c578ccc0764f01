/*
 * Copies the MIDI clips of a set's session slots into the scenes of the project tree, pairing
 * source and target by position alone. The scene counts are compared first; then tracks form the
 * outer loop and slots the inner one, so the Lanes of each scene receive their ClipSlot elements
 * in track order. Refused clips and details that cannot be carried gather in one ClipCounts, which
 * becomes findings after the last track. A structural error returns at once: slots written up to
 * then stay in the project, and no findings are appended.
 */
#include "Core/Formats/Ableton/SessionMidi.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Ableton/LiveMidiClip.h"
#include "Core/Formats/Ableton/LiveScenes.h"
#include "Core/Formats/Ableton/LiveSetTree.h"

#include <set>

namespace tonvik
{
using namespace ableton;

namespace
{
// The pointers lead into the project tree. They stay valid during the pass because it only grows
// the children of Lanes, never the vectors that hold the scenes.
std::vector<XmlNode*> targetScenes (XmlNode& project)
{
    std::vector<XmlNode*> scenes;

    for (auto& child : project.children)
    {
        if (child.name != "Scenes")
            continue;

        for (auto& scene : child.children)
            if (scene.name == "Scene")
                scenes.push_back (&scene);

        // Only the first "Scenes" element counts; a second one would shift the pairing by
        // position.
        break;
    }

    return scenes;
}

XmlNode* lanesOf (XmlNode& scene)
{
    for (auto& child : scene.children)
        if (child.name == "Lanes")
            return &child;

    return nullptr;
}

/** What session clips carry that the tree cannot hold: grooves and per-note expressions. */
void countSessionExtras (const XmlNode& clip, ClipCounts& counts)
{
    // A missing GrooveId and "-1" both count as no groove; other values are counted per id.
    if (const auto* groove = valueOf (firstChild (&clip, "GrooveSettings"), "GrooveId"); groove != nullptr && *groove != "-1")
        countUpFinding (counts.grooveAssignments, *groove);

    for (const auto* list : children (path (&clip, { "Notes", "PerNoteEventStore", "EventLists" }), "PerNoteEventList"))
    {
        const auto* note = list->findAttribute ("NoteId");
        const auto* controller = list->findAttribute ("CC");

        // The key joins both attributes, so two lists for NoteId 5 with CC 1 and CC 2 are counted
        // apart.
        if (note != nullptr && controller != nullptr)
            countUpFinding (counts.noteExpressions, "NoteId " + *note + ", CC " + *controller);
        else
            countUpFinding (counts.missingNoteAttributes, "PerNoteEventList NoteId/CC fehlt");
    }
}
} // namespace

std::string SlotLabel::text() const
{
    return "Session " + std::string (pass) + " track " + std::to_string (track) + " slot " + std::to_string (slot);
}

// A null parent gives null and 0, so callers can pass on a failed lookup unchecked.
std::pair<const XmlNode*, std::size_t> childrenNamed (const XmlNode* parent, std::string_view name) noexcept
{
    const XmlNode* first = nullptr;
    std::size_t count = 0;

    if (parent != nullptr)
    {
        for (const auto& child : parent->children)
        {
            if (child.name == name)
            {
                if (count++ == 0)
                    first = &child;
            }
        }
    }

    return { first, count };
}

// `error` is written only on failure. A null parent ends up here as "0 ... nodes" rather than as a
// crash.
const XmlNode* exactChild (const XmlNode* parent, std::string_view name, const SlotLabel& label, std::string& error)
{
    const auto [found, count] = childrenNamed (parent, name);

    if (count == 1)
        return found;

    error = label.text() + ": " + std::to_string (count) + " " + std::string (name) + " nodes";
    return nullptr;
}

// The order of the calls is the order of the findings. The bounds finding is not among them;
// addAbletonSessionMidi adds it afterwards.
void addSessionFindings (const ClipCounts& counts, std::vector<ImportFinding>& findings)
{
    addCountFinding (counts.missingSlotIds, tonvik::finding ("session_midi_clipslot_id_fehlt"), "ClipSlot-Id fehlt: ", findings);
    addCountFindings (counts.grooveAssignments, tonvik::finding ("groove_zuweisung_nicht_uebernommen"), "GrooveId ", ": ", findings);
    addCountFindings (counts.noteExpressions, tonvik::finding ("notenausdruck_nicht_uebernommen"), "", ": ", findings);
    addCountFindings (counts.missingNoteAttributes, tonvik::finding ("notenattribut_unbekannt"), "", ": ", findings);
    addCountFinding (counts.excludedNotes, tonvik::finding ("ableton_noten_ausgeschlossen"),
                     "Session MIDI notes with missing time, duration or valid velocity: ", findings);
    addCurveFindings (counts, findings);
}

std::string addAbletonSessionMidi (const XmlNode& root, XmlNode& project, std::vector<ImportFinding>& findings)
{
    const auto* liveSet = firstChild (&root, "LiveSet");
    std::vector<const XmlNode*> sourceList;

    if (auto error = sourceScenes (liveSet, sourceList); ! error.empty())
        return error;

    const auto scenes = targetScenes (project);
    const auto s = sourceList.size();

    // Checked before anything is written, so a mismatch here leaves the project unchanged.
    if (s != scenes.size())
        return "Session MIDI: " + std::to_string (s) + " source scenes, " + std::to_string (scenes.size()) + " target scenes";

    ClipCounts counts;

    for (const auto& numbered : numberedTracks (liveSet))
    {
        if (numbered.midiOrdinal < 0)
            continue;

        // The position, not the MIDI ordinal, goes into the track key, which keeps it equal to the
        // "als_track_" keys that readAbletonPluginStates builds.
        const auto k = numbered.position;
        const auto* sequencer = path (numbered.track, { "DeviceChain", "MainSequencer" });
        const auto slots = children (firstChild (sequencer, "ClipSlotList"), "ClipSlot");

        // One slot per scene is required: the loop below uses the same index for `slots` and
        // `scenes`.
        if (slots.size() != s)
            return "Session MIDI track " + std::to_string (k) + ": " + std::to_string (slots.size()) + " ClipSlots, "
                 + std::to_string (s) + " scenes";

        const auto* controllers = firstChild (sequencer, "MidiControllers");
        // Started anew for each track, so an id may recur on another track but not within one.
        std::set<std::string> slotIds;

        for (std::size_t p = 0; p < slots.size(); ++p)
        {
            const SlotLabel label { "MIDI", k, p };
            const auto* slot = slots[p];

            if (const auto* id = slot->findAttribute ("Id"); id != nullptr && ! id->empty())
            {
                if (! slotIds.insert (*id).second)
                    return label.text() + ": duplicate ID " + *id;
            }
            else
            {
                // A slot without an id is still carried over, since pairing goes by position; it
                // is only counted.
                ++counts.missingSlotIds;
            }

            auto* lanes = lanesOf (*scenes[p]);

            if (lanes == nullptr)
                return "Session MIDI scene " + std::to_string (p) + ": Lanes is missing";

            // The underscore keeps the pairs distinct: track 1, slot 11 gives "1_11" and track 11,
            // slot 1 gives "11_1".
            const auto suffix = std::to_string (k) + "_" + std::to_string (p);
            auto out = element ("ClipSlot", { { "id", "als_session_slot_" + suffix }, { "track", "als_track_" + std::to_string (k) } });
            std::string error;
            const auto* inner = exactChild (slot, "ClipSlot", label, error);
            // The second lookup is skipped when the first fails, so `error` still names the inner
            // ClipSlot.
            const auto* value = inner != nullptr ? exactChild (inner, "Value", label, error) : nullptr;

            if (value == nullptr)
                return error;

            const auto [clip, clipCount] = childrenNamed (value, "MidiClip");

            // No clip is normal for an empty slot, but several leave it open which one is meant.
            if (clipCount > 1)
                return label.text() + ": " + std::to_string (clipCount) + " MidiClips";

            if (clipCount == 1)
            {
                auto read = readMidiClip (*clip, controllers, k, p, counts, "als_session_notes_" + suffix);

                if (read.clip)
                {
                    // Extras are counted from the source clip and only once it is accepted; a
                    // refused clip counts just as excluded.
                    countSessionExtras (*clip, counts);
                    out.children.push_back (std::move (*read.clip));
                }
                else
                {
                    ++counts.excludedClips;
                }
            }

            // Added even without a clip, so each scene gets one ClipSlot for every MIDI track.
            lanes->children.push_back (std::move (out));
        }
    }

    addSessionFindings (counts, findings);
    addBoundsFinding (counts, findings);
    return {};
}
} // namespace tonvik
