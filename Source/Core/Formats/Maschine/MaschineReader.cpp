/*
 * Turns the bytes of a project into a document or an error text. readMaschine has the container
 * located, wraps the payload with one Work budget and runs readDocument, which fills the document
 * in steps: head, patterns, note lists, sounds, plugins, groups, scenes and song. The order
 * matters, as the patterns tell which lists and sounds to look for and the sounds are needed for
 * plugins and groups. A step that fails throws Unreadable; readMaschine turns that into the
 * message and drops the half-filled document.
 */
#include "Core/Formats/Maschine/MaschineReader.h"

#include "Core/Formats/Maschine/MaschineContainer.h"
#include "Core/Formats/Maschine/MaschineGroups.h"
#include "Core/Formats/Maschine/MaschineNoteLists.h"
#include "Core/Formats/Maschine/MaschinePatterns.h"
#include "Core/Formats/Maschine/MaschinePlugins.h"
#include "Core/Formats/Maschine/MaschineSounds.h"

#include <algorithm>
#include <set>

namespace tonvik
{
namespace
{
using namespace maschine;

// The name is 29 bytes long, so the clip check searches for encoded (29), the bytes 1 and 29, with
// the name behind it: a text with its length in front.
const std::string clipName = "NI::MASCHINE::DATA::ClipEvent";
constexpr std::int64_t mostPlacements = 10000;

/** The candidate list heads (id written behind the list class, position), by id and then
    position; a sorted list, as most ids are looked up once. */
std::vector<std::pair<std::int64_t, std::uint64_t>> listHeads (Bytes bytes, std::int64_t listClass)
{
    std::vector<std::pair<std::int64_t, std::uint64_t>> heads;
    const auto key = encoded (listClass);
    for (const auto c : findAll (bytes, key, 0, bytes.size))
    {
        std::uint64_t at = c + key.size();
        if (const auto id = numberAt (bytes, c + key.size(), at))
        {
            // The id must be written in its shortest form to count.
            if (*id >= 0 && at - (c + key.size()) == encodedSize (*id))
                heads.emplace_back (*id, c);
        }
    }
    // The lookup in readDocument relies on this order: a binary search finds an id's first
    // candidate, and ascending positions let it stop at the pattern's start.
    std::sort (heads.begin(), heads.end());
    return heads;
}

void readDocument (Bytes bytes, MaschineDocument& document)
{
    document.head = readHead (bytes);
    const auto version = document.head.archiveVersion;
    const auto classes = eventClasses (bytes, version);
    const auto found = readPatterns (bytes, version, classes.listClass);
    if (found.empty())
        throw Unreadable ("no pattern");
    // Pattern ids must be unique, as the lengths used for the song's size are keyed by them.
    std::set<std::int64_t> patternIds;
    for (const auto& pattern : found)
    {
        if (! patternIds.insert (pattern.pattern.id).second)
            throw Unreadable ("duplicate pattern");
        document.patterns.push_back (pattern.pattern);
    }

    // The first list is found without a slot naming it. Storing it before the loop makes slots
    // that do name it skip the search.
    auto first = firstList (bytes, version, classes);
    document.notes[first.id] = std::move (first.notes);
    document.unreadableNotes += first.unreadable;
    if (! first.audio.empty())
        document.audioEvents[first.id] = std::move (first.audio);
    // The lists by position, sorted once they are all read. Only a later list read where the
    // first one stands can share a position: as with a map keyed by it, it takes its place.
    std::vector<std::pair<std::uint64_t, std::int64_t>> listOrder { { first.start, first.id } };

    const auto heads = listHeads (bytes, classes.listClass);
    for (const auto& pattern : found)
        for (const auto& slot : pattern.pattern.slots)
        {
            // Slots may share a list. Skipping one already read also keeps its unreadable notes
            // from being counted twice.
            if (! slot.list || document.notes.count (*slot.list) != 0)
                continue;
            const auto id = *slot.list;
            // A position heads the list of one id, and each id is looked up once: no candidate is
            // read twice, so only the winner is kept.
            std::optional<NoteList> chosen;
            int counting = 0;
            // Pairs compare by id first, so { id, 0 } sorts before or at the id's first candidate.
            for (auto candidate = std::lower_bound (heads.begin(), heads.end(), std::pair { id, std::uint64_t {} });
                 candidate != heads.end() && candidate->first == id; ++candidate)
            {
                const auto c = candidate->second;
                // A list must stand before the pattern that names it. Positions ascend within an
                // id, so no later candidate can qualify either.
                if (c >= pattern.start)
                    break;
                if (auto list = listAt (bytes, c, version, classes); list && list->id == id)
                {
                    ++counting;
                    chosen = std::move (list);
                }
            }
            // Both no match and several are refused: with two lists that decode under one id,
            // nothing here tells which is meant.
            if (counting != 1)
                throw Unreadable ("note list " + std::to_string (id) + " found at " + std::to_string (counting) + " places");
            if (chosen->start == listOrder.front().first)
                listOrder.front().second = id;
            else
                listOrder.emplace_back (chosen->start, id);
            document.unreadableNotes += chosen->unreadable;
            // Lists without audio get no entry in audioEvents, while notes gets one for every list
            // read, even an empty one.
            if (! chosen->audio.empty())
                document.audioEvents[id] = std::move (chosen->audio);
            // Slots mostly name their lists in number order, so the end is nearly always the place.
            document.notes.emplace_hint (document.notes.end(), id, std::move (chosen->notes));
        }
    std::sort (listOrder.begin(), listOrder.end());
    std::optional<std::int64_t> previous;
    for (const auto& [position, id] : listOrder)
    {
        // By position, the ids must start above zero and rise strictly: 1, 2, 5 passes, while 1,
        // 3, 2 fails at the 2.
        if (previous ? id <= *previous : id <= 0)
            throw Unreadable ("note lists out of number order");
        previous = id;
    }

    const auto soundRead = readSounds (bytes, version, found, classes.audioSampleClass);
    // Copied, not moved: the steps below still read soundRead.
    document.sounds = soundRead.sounds;
    addSoundLevels (bytes, version, soundRead, document.sounds);
    document.plugins = readPlugins (bytes, soundRead);
    document.audioSamples = soundRead.audioSamples;
    document.groups = readGroups (bytes, version, found, soundRead);

    std::vector<SceneRead> scenes;
    try
    {
        scenes = readScenes (bytes, version, found);
    }
    catch (const OutOfWork&)
    {
        // Passed on unchanged, so that a spent budget is not reported as missing scenes.
        throw;
    }
    catch (const Unreadable&)
    {
        throw Unreadable ("no scenes");
    }
    // Engages the optional even when there are no scenes, so the list is then present but empty.
    document.scenes.emplace();
    for (const auto& scene : scenes)
        document.scenes->push_back (scene.scene);

    if (! findAll (bytes, encoded (29) + clipName, 0, bytes.size).empty())
        throw Unreadable ("clips in the song");

    document.sections = readSong (bytes, scenes);
    std::map<std::int64_t, std::int64_t> lengths;
    for (const auto& pattern : document.patterns)
        lengths[pattern.id] = pattern.length;
    // A multimap, as scene ids are not checked for duplicates here: a section counts the patterns
    // of every scene with its id. The pointers stay valid because document.scenes is not changed
    // below.
    std::multimap<std::int64_t, const MaschineScene*> scenesById;
    for (const auto& scene : *document.scenes)
        scenesById.emplace (scene.id, &scene);
    std::int64_t total = 0;
    if (! document.sections->empty() && ! document.scenes->empty())
        for (const auto& section : *document.sections)
        {
            if (! section.scene)
                continue;
            const auto [from, to] = scenesById.equal_range (*section.scene);
            for (auto scene = from; scene != to; ++scene)
                    for (const auto id : scene->second->patterns)
                    {
                        const auto length = lengths[id];
                        // Rounds up, as a repeat cut off by the section's end still counts: a
                        // section of 10 over a pattern of 4 gives (4 + 10 - 1) / 4 = 3.
                        total += (length + section.length - 1) / length;
                        // Tested after each addition, so an oversized song ends the loops early. A
                        // total of exactly 10000 still passes.
                        if (total > mostPlacements)
                            throw Unreadable ("song too long");
                    }
        }
}
} // namespace

MaschineRead readMaschine (const std::uint8_t* bytes, std::uint64_t length)
{
    MaschineRead result;
    const auto container = readContainer (bytes, length);
    if (! container.error.empty())
    {
        result.error = container.error;
        return result;
    }
    // The payload keeps a pointer to this budget, so it must outlive every read below.
    Work work (container.size);
    // Positions in the payload count from container.offset, not from the start of the file;
    // payloadOffset in the document keeps the difference.
    const Bytes payload { bytes + container.offset, container.size, &work };
    MaschineDocument document;
    document.version = container.version;
    document.payloadOffset = container.offset;
    try
    {
        readDocument (payload, document);
    }
    catch (const Unreadable& error)
    {
        // The cases are told apart by the exception's text, so the "version" thrown by readHead
        // must keep its wording to reach its own message.
        const std::string message = error.what();
        if (message == "version")
            result.error = "unknown Maschine version";
        else if (message == "no notes and no audio")
            result.error = "Maschine project without notes and audio";
        else
            result.error = "Maschine archive not readable: " + message;
        return result;
    }
    result.document = std::move (document);
    return result;
}
} // namespace tonvik
