/*
 * Turns a read document into the project tree, with its devices, samples and findings.
 * Conversion::run first works out what each pattern slot plays, numbers the tracks from that, and
 * then builds tracks, scenes and the song from the same slot contents. The order matters: clips
 * need the track numbers, and the patterns left over are known only once the scenes are built.
 * Clips share note lists and beat texts through two caches that live as long as the conversion.
 */
#include "Core/Formats/Maschine/MaschineConversion.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Maschine/MaschineAudioClips.h"
#include "Core/Formats/Maschine/MaschineGroups.h"
#include "Core/Music/MidiValues.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/ProjectTree.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace tonvik
{
namespace
{
constexpr double ticksPerBeat = 960.0;

// Gives an empty text where the value has no number text.
std::string number (double value) { return shortestNumberText (value, false).value_or (""); }

// Adds a Channel only if at least one level could be used. A volume without a gain is left out, as
// is a pan outside -1 to 1 or not a number. Pan moves from -1..1 to 0..1: -0.5 becomes 0.25 and
// the centre 0 becomes 0.5.
void addLevels (XmlNode& track, std::optional<double> volume, std::optional<double> pan)
{
    auto channel = xmlElement ("Channel");
    if (volume)
        if (const auto gain = maschine::faderGain (*volume))
            channel.children.push_back (xmlElement ("Volume", { { "unit", "linear" }, { "value", number (*gain) } }));
    if (pan && std::fabs (*pan) <= 1.0)
        channel.children.push_back (xmlElement ("Pan", { { "unit", "normalized" }, { "value", number ((*pan + 1.0) * 0.5) } }));
    if (! channel.children.empty())
        track.children.push_back (std::move (channel));
}

/** An element named `name` with nothing else, to be copied: copying one costs far less than
    making it, and every clip makes a few. */
XmlNode bareElement (const char* name) { return XmlNode (name); }

/** The notes of a slot's list that start inside `length` ticks. Every clip of the same list and
    length shares one record list: a pattern plays in many scenes and song sections. */
class ClipNotes
{
public:
    void addNotes (std::vector<XmlNode>& into, const std::vector<MaschineNote>& notes, std::int64_t length)
    {
        // The key is the address of the list, not its content, so the document's lists must stay
        // where they are while this cache lives. A new key starts as a null handle, which the next
        // line fills.
        auto& shared = lists[{ &notes, length }];
        if (shared == nullptr)
            shared = recordsOf (notes, length);
        static const auto notesElement = bareElement ("Notes");
        auto& element = into.emplace_back (notesElement);
        // The clip takes shared ownership, so the records outlive this cache. If no note starts
        // inside the clip, Notes stays bare.
        if (! shared->notes.empty())
            element.noteRecords.list = shared;
    }

private:
    std::map<std::pair<const std::vector<MaschineNote>*, std::int64_t>, NoteRecordsHandle> lists;

    static std::shared_ptr<const NoteRecords> recordsOf (const std::vector<MaschineNote>& notes, std::int64_t length)
    {
        auto records = std::make_shared<NoteRecords>();
        records->notes.reserve (notes.size());
        // A velocity has at most 128 texts, so each is made once and shared by its notes.
        std::array<std::optional<StoredNoteText>, 129> velocities;
        for (const auto& note : notes)
        {
            // Only the start decides: at length 3840 a note at 3839 is kept with its full
            // duration, even past the clip's end, and one at 3840 is dropped.
            if (note.start >= length)
                continue;
            auto& record = records->notes.emplace_back();
            record.setNumber (NoteField::time, static_cast<double> (note.start) / ticksPerBeat, NoteValueForm::positional);
            record.setNumber (NoteField::duration, static_cast<double> (note.length) / ticksPerBeat, NoteValueForm::positional);
            record.setWhole (NoteField::key, note.key);
            // Velocities outside 0 to 127 share the extra entry 128, which holds an empty text.
            // The stored texts belong to this one record list, so the table starts anew with each
            // call.
            const auto v = note.velocity >= 0 && note.velocity <= 127 ? static_cast<std::size_t> (note.velocity) : 128u;
            if (! velocities[v])
                velocities[v] = records->store (v < 128 ? std::string_view (midi7NormalizedText (note.velocity)) : std::string_view());
            records->setStoredText (record, NoteField::vel, *velocities[v]);
        }
        return records;
    }
};

/** The texts of tick counts as beats. A song places its patterns at few distinct times and
    lengths, so each text is made once. */
class BeatTexts
{
public:
    // The returned reference stays valid while further texts are added, as a std::map does not
    // move its entries. 1440 ticks give the text of 1.5 beats.
    const std::string& operator() (std::int64_t ticks)
    {
        auto& text = texts[ticks];
        if (! text)
            text = number (static_cast<double> (ticks) / ticksPerBeat);
        return *text;
    }

private:
    std::map<std::int64_t, std::optional<std::string>> texts;
};

/** An element whose attributes are moved in: an initializer list would copy every text. */
template <typename... Values>
XmlNode element (const char* name, std::pair<const char*, Values>... attributes)
{
    // The attributes keep the order of the arguments.
    AttributeList list;
    list.reserve (sizeof...(attributes));
    (list.emplace_back (attributes.first, std::move (attributes.second)), ...);
    return XmlNode (name, std::move (list));
}

/** Made in its place in `into`: a clip moved in would cost as much again as its making. */
void addClip (std::vector<XmlNode>& into, ClipNotes& clipNotes, BeatTexts& beats, const std::vector<MaschineNote>& notes,
              std::int64_t start, std::int64_t length, const std::string& name)
{
    AttributeList attributes;
    attributes.reserve (name.empty() ? 2 : 3);
    attributes.emplace_back ("time", beats (start));
    attributes.emplace_back ("duration", beats (length));
    if (! name.empty())
        attributes.emplace_back ("name", name);
    static const auto clipElement = bareElement ("Clip");
    // The reference holds only until `into` grows. The calls below add to the clip's own children,
    // never to `into`.
    auto& clipNode = into.emplace_back (clipElement);
    clipNode.attributes = std::move (attributes);
    clipNotes.addNotes (clipNode.children, notes, length);
}

// Serves a single run: the members are filled step by step and the scenes are moved out at the
// end. The document and the lookup are held by reference and must outlive the object.
class Conversion
{
public:
    Conversion (const MaschineDocument& d, const SampleLookup& l) : document (d), lookup (l), audio (d, l) {}

    MaschineConversion run();

private:
    const MaschineDocument& document;
    const SampleLookup& lookup;
    maschine::AudioClips audio;
    // Points into document.patterns. Where two patterns have the same id, the later one is found.
    std::map<std::int64_t, const MaschinePattern*> patternsById;
    // Track number by sound id; the reverse of trackOrder in run().
    std::map<std::int64_t, std::size_t> trackIndex;
    // Ids of the patterns addScene has gone through, whether or not they had anything to play.
    std::set<std::int64_t> usedPatterns;
    std::vector<XmlNode> scenes;
    ClipNotes clipNotes;
    BeatTexts beats;
    std::vector<std::string> trackIds;

    // Null for a slot without a list, a list the document lacks and an empty list alike, so a
    // pointer that is not null means at least one note.
    const std::vector<MaschineNote>* notesOf (const MaschinePattern::Slot& slot) const
    {
        if (! slot.list)
            return nullptr;
        const auto found = document.notes.find (*slot.list);
        return found == document.notes.end() || found->second.empty() ? nullptr : &found->second;
    }

    static std::string trackId (std::size_t n) { return "maschine_track_" + std::to_string (n); }

    /** The same text as trackId, made once a track: every clip names its track. */
    const std::string& trackIdOf (std::size_t n)
    {
        // Fills up to n on demand. A later call with a higher number may move the texts, so
        // callers copy the result at once instead of keeping the reference.
        while (trackIds.size() <= n)
            trackIds.push_back (trackId (trackIds.size()));
        return trackIds[n];
    }

    /** What a slot plays; none for a slot without notes or readable audio. */
    struct SlotContent
    {
        const std::vector<MaschineNote>* notes = nullptr;
        std::vector<const MaschineAudioEvent*> events;
        // Stays 0 until findTracks() has run; before that it says nothing about the track.
        std::size_t track = 0;
    };

    /** Each pattern's slot contents, found once: the tracks are taken from them, and scenes
        and song sections play a pattern many times. */
    std::vector<std::array<std::optional<SlotContent>, 16>> contents;

    /** The contents without their tracks, which are numbered from them. */
    void findContents()
    {
        // Runs parallel to document.patterns, one entry per position, which contentsOf relies on.
        contents.resize (document.patterns.size());
        for (std::size_t p = 0; p < document.patterns.size(); ++p)
            for (std::size_t s = 0; s < 16; ++s)
            {
                const auto& pattern = document.patterns[p];
                SlotContent content { notesOf (pattern.slots[s]), audio.usable (pattern, pattern.slots[s]), 0 };
                if (content.notes != nullptr || ! content.events.empty())
                    contents[p][s] = std::move (content);
            }
    }

    // Needs trackIndex complete. The lookup then succeeds for each content, as run() numbers the
    // sound of every slot that has one.
    void findTracks()
    {
        for (std::size_t p = 0; p < document.patterns.size(); ++p)
            for (std::size_t s = 0; s < 16; ++s)
                if (auto& content = contents[p][s])
                    content->track = trackIndex.at (document.patterns[p].slots[s].sound);
    }

    const std::array<std::optional<SlotContent>, 16>& contentsOf (const MaschinePattern& pattern) const
    {
        // The position comes from the address, so the argument must be the element inside
        // document.patterns; a copy would give a meaningless index.
        return contents[static_cast<std::size_t> (&pattern - document.patterns.data())];
    }

    // Builds one scene with a clip slot per playable pattern slot. Returns false, adding no scene,
    // if nothing was playable and `keepEmpty` is off. Every pattern id must exist in the document,
    // as the lookup throws otherwise.
    bool addScene (const std::string& id, const std::string& name, const std::vector<std::int64_t>& patternIds, bool keepEmpty)
    {
        auto lanes = xmlElement ("Lanes");
        lanes.children.reserve (patternIds.size() * 16);
        for (const auto patternId : patternIds)
        {
            // Marked before its content is looked at, so a silent pattern in a scene also counts
            // as used.
            usedPatterns.insert (patternId);
            const auto& pattern = *patternsById.at (patternId);
            for (const auto& content : contentsOf (pattern))
            {
                if (! content)
                    continue;
                const auto* notes = content->notes;
                const auto& events = content->events;
                const auto n = content->track;
                // A clip slot takes one clip: the notes if there are any, otherwise a lone audio
                // event. Events that find no place are counted: notes with 2 events add 2, and 3
                // events without notes add 3 and make no clip slot. A lone event without notes
                // adds nothing, as it is played.
                if (notes != nullptr || events.size() != 1)
                    audio.besideNotesCount += static_cast<std::int64_t> (events.size());
                if (notes == nullptr && events.size() != 1)
                    continue;
                // Sized once: grown piece by piece, the text would be moved to a larger buffer.
                const auto number = std::to_string (n);
                // Scene "maschine_scene_3" and track 2 give "maschine_scene_3_2".
                std::string slotId;
                slotId.reserve (id.size() + 1 + number.size());
                slotId += id;
                slotId += '_';
                slotId += number;
                static const auto clipSlotElement = bareElement ("ClipSlot");
                auto& clipSlot = lanes.children.emplace_back (clipSlotElement);
                clipSlot.attributes.reserve (2);
                clipSlot.attributes.emplace_back ("id", std::move (slotId));
                clipSlot.attributes.emplace_back ("track", trackIdOf (n));
                if (notes != nullptr)
                    addClip (clipSlot.children, clipNotes, beats, *notes, 0, pattern.length, pattern.name);
                else
                {
                    // Exactly one event is left here: with no notes, any other number was passed
                    // over above.
                    const auto& e = *events.front();
                    const auto& ownId = clipSlot.attributes.front().second;
                    clipSlot.children.push_back (
                        audio.clip (e, static_cast<double> (e.start) / ticksPerBeat, audio.length (e, pattern), pattern.name, "", ownId));
                }
            }
        }
        if (lanes.children.empty() && ! keepEmpty)
            return false;
        auto scene = xmlElement ("Scene", { { "id", id }, { "name", name } });
        scene.children.push_back (std::move (lanes));
        scenes.push_back (std::move (scene));
        return true;
    }

    // Lays the sections end to end and repeats each scene's patterns to fill them. The sections
    // must be engaged, which run() checks, and a section's scene and its patterns must exist in
    // the document, as the lookups throw otherwise.
    XmlNode arrangement (std::size_t trackCount)
    {
        std::map<std::int64_t, const MaschineScene*> scenesById;
        if (document.scenes)
            for (const auto& scene : *document.scenes)
                scenesById[scene.id] = &scene;
        std::vector<std::vector<XmlNode>> trackClips (trackCount);
        // Each track's clips are counted first: a list grown clip by clip moves every clip it holds.
        {
            // Repeats the conditions of the loop that makes the clips, so a change there belongs
            // here too. The counts only reserve room; a wrong one costs time but does not alter
            // the clips.
            std::vector<std::size_t> counts (trackCount);
            for (const auto& section : *document.sections)
                if (section.scene)
                    for (const auto patternId : scenesById.at (*section.scene)->patterns)
                    {
                        const auto& pattern = *patternsById.at (patternId);
                        for (const auto& content : contentsOf (pattern))
                            if (content)
                                for (std::int64_t offset = 0; offset < section.length; offset += pattern.length)
                                {
                                    counts[content->track] += content->notes != nullptr ? 1 : 0;
                                    for (const auto* e : content->events)
                                        counts[content->track] += section.length - offset - e->start > 0 ? 1 : 0;
                                }
                    }
            for (std::size_t n = 0; n < trackCount; ++n)
                trackClips[n].reserve (counts[n]);
        }
        // Song position of the current section, in ticks.
        std::int64_t start = 0;
        for (const auto& section : *document.sections)
        {
            if (section.scene)
                for (const auto patternId : scenesById.at (*section.scene)->patterns)
                {
                    const auto& pattern = *patternsById.at (patternId);
                    for (const auto& content : contentsOf (pattern))
                    {
                        if (! content)
                            continue;
                        const auto* notes = content->notes;
                        const auto& events = content->events;
                        const auto n = content->track;
                        // Each pass is one repeat of the pattern, the last cut at the section's
                        // end: a section of 5000 ticks and a pattern of 3840 give passes at 0 and
                        // 3840, the second with 5000 - 3840 = 1160 ticks. The pattern length must
                        // be at least 1, or the loop would not advance.
                        for (std::int64_t offset = 0; offset < section.length; offset += pattern.length)
                        {
                            if (notes != nullptr)
                                addClip (trackClips[n], clipNotes, beats, *notes, start + offset, std::min (section.length - offset, pattern.length),
                                         pattern.name);
                            for (const auto* e : events)
                            {
                                // Ticks left in the section once the event starts. In a section of
                                // 5000 at offset 3840, an event at 960 has 200 left and is cut to
                                // that if longer; one at 1200 has -40 and is left out.
                                const auto rest = section.length - offset - e->start;
                                if (rest > 0)
                                    trackClips[n].push_back (audio.clip (*e, static_cast<double> (start + offset + e->start) / ticksPerBeat,
                                                                         std::min (static_cast<double> (rest) / ticksPerBeat, audio.length (*e, pattern)),
                                                                         pattern.name, trackId (n), ""));
                            }
                        }
                    }
                }
            // A section without a scene advances the position too, leaving a gap in the song.
            start += section.length;
        }
        auto lanes = xmlElement ("Lanes");
        // Tracks that play nothing in the song get no Clips element.
        for (std::size_t n = 0; n < trackClips.size(); ++n)
            if (! trackClips[n].empty())
            {
                auto clips = element ("Clips", std::pair { "track", std::string (trackIdOf (n)) });
                clips.children = std::move (trackClips[n]);
                lanes.children.push_back (std::move (clips));
            }
        return lanes;
    }
};

MaschineConversion Conversion::run()
{
    MaschineConversion result;
    for (const auto& pattern : document.patterns)
        patternsById[pattern.id] = &pattern;

    // Comes before the numbering, since only sounds with something to play become tracks.
    findContents();
    std::set<std::int64_t> noteSounds, audioSounds;
    for (std::size_t p = 0; p < document.patterns.size(); ++p)
        for (std::size_t s = 0; s < 16; ++s)
            if (const auto& content = contents[p][s])
            {
                const auto sound = document.patterns[p].slots[s].sound;
                if (content->notes != nullptr)
                    noteSounds.insert (sound);
                if (! content->events.empty())
                    audioSounds.insert (sound);
            }
    // Sound ids by track number. Numbers follow the first pattern whose slots name the sound, and
    // within a pattern the ascending sound id.
    std::vector<std::int64_t> trackOrder;
    for (const auto& pattern : document.patterns)
    {
        // The pattern's sounds in ascending order, each once; sorted in place, as a set would
        // allocate for each of them.
        std::array<std::int64_t, std::tuple_size_v<decltype (pattern.slots)>> sounds {};
        std::size_t count = 0;
        // Asks whether the sound plays in any pattern, not in this slot. A sound silent here but
        // heard in a later pattern thus gets its number already here.
        for (const auto& slot : pattern.slots)
            if (noteSounds.count (slot.sound) != 0 || audioSounds.count (slot.sound) != 0)
                sounds[count++] = slot.sound;
        std::sort (sounds.begin(), sounds.begin() + static_cast<std::ptrdiff_t> (count));
        // Slots with the sounds 9, 4 and 9 are sorted to 4, 9, 9 and cut to 4, 9; if both are new
        // and come first, they become tracks 0 and 1.
        const auto end = std::unique (sounds.begin(), sounds.begin() + static_cast<std::ptrdiff_t> (count));
        // emplace leaves a known sound's number alone, so trackOrder grows only for new ones and
        // both stay in step.
        for (auto sound = sounds.begin(); sound != end; ++sound)
            if (trackIndex.emplace (*sound, trackOrder.size()).second)
                trackOrder.push_back (*sound);
    }

    // Must come before any scene or song clip is built; until now each content has track 0.
    findTracks();

    std::vector<XmlNode> soundTracks;
    std::int64_t unnamed = 0;
    for (std::size_t i = 0; i < trackOrder.size(); ++i)
    {
        const auto r = trackOrder[i];
        const auto& sound = document.sounds.at (r);
        const bool notes = noteSounds.count (r) != 0, audioToo = audioSounds.count (r) != 0;
        auto track = xmlElement ("Track", { { "id", trackId (i) },
                                         { "name", sound.name.value_or ("") },
                                         { "contentType", notes && audioToo ? "notes audio" : notes ? "notes" : "audio" } });
        if (! sound.name)
            ++unnamed;
        addLevels (track, sound.volume, sound.pan);
        soundTracks.push_back (std::move (track));
    }

    for (const auto& plugin : document.plugins)
    {
        // A copy, as the document is read only and the device gets its track or channel here.
        auto device = plugin.device;
        if (device.role == "instrument")
        {
            // For owner 1000 the slots 1666 and 1741 count as related. A related instrument is
            // tied to its sound's track, or by the sound's name if that has no track; any other
            // device is passed on without either.
            const bool related = plugin.slot && (*plugin.slot == plugin.owner + 666 || *plugin.slot == plugin.owner + 741);
            const auto sound = document.sounds.find (plugin.owner);
            if (related && trackIndex.count (plugin.owner) != 0)
                device.trackDawId = trackId (trackIndex.at (plugin.owner));
            else if (related && sound != document.sounds.end() && sound->second.name)
                device.channel = *sound->second.name;
        }
        result.devices.push_back (std::move (device));
    }

    std::vector<XmlNode> structureTracks;
    std::map<std::int64_t, std::string> soundGroup;
    // Without groups the sound tracks stand at the top level themselves.
    if (document.groups.empty())
        structureTracks = soundTracks;
    for (std::size_t g = 0; g < document.groups.size(); ++g)
    {
        const auto& group = document.groups[g];
        // Numbered by position in the document, so a skipped group leaves a gap: if the second of
        // three is skipped, the ids end in 0 and 2.
        const auto id = "maschine_group_" + std::to_string (g);
        const std::set<std::int64_t> members (group.sounds.begin(), group.sounds.end());
        std::vector<XmlNode> children;
        // Children follow the track order, not the order in which the group lists its sounds.
        for (std::size_t i = 0; i < trackOrder.size(); ++i)
            if (members.count (trackOrder[i]) != 0)
                children.push_back (soundTracks[i]);
        // A group that plays nothing is still kept if one of its sounds has samples, because those
        // samples name the group's id as their track further down.
        bool samples = false;
        for (const auto s : group.sounds)
        {
            if (const auto sound = document.sounds.find (s); sound != document.sounds.end() && ! sound->second.samples.empty())
                samples = true;
            // The last group listing a sound wins. An id noted for a group that is then skipped is
            // never looked up, since none of that group's sounds has samples.
            soundGroup[s] = id;
        }
        if (children.empty() && ! samples)
            continue;
        auto track = xmlElement ("Track", { { "id", id }, { "contentType", "tracks" } });
        if (group.name)
            track.attributes.emplace_back ("name", *group.name);
        // Must precede addLevels, which appends the Channel to the children; the other way round
        // this assignment would wipe it.
        track.children = std::move (children);
        addLevels (track, group.volume, group.pan);
        structureTracks.push_back (std::move (track));
    }

    // These go first, so that usedPatterns is complete for the loop below. A scene of the document
    // is kept even when it has nothing to play.
    if (document.scenes)
        for (const auto& scene : *document.scenes)
            addScene ("maschine_scene_" + std::to_string (scene.id), scene.name, scene.patterns, true);
    std::int64_t ownScenes = 0;
    // Gives each pattern outside the scenes a scene of its own if it has something to play. In a
    // document without scenes that is every playable pattern.
    for (const auto& pattern : document.patterns)
        if (usedPatterns.count (pattern.id) == 0
            && addScene ("maschine_pattern_" + std::to_string (pattern.id), pattern.name, { pattern.id }, false))
            ++ownScenes;

    std::optional<XmlNode> lanes;
    // An empty section list is treated like none: no lanes are made.
    if (document.sections && ! document.sections->empty())
        lanes = arrangement (trackOrder.size());

    // With an empty lookup the sampler paths are neither listed nor reported missing.
    if (lookup)
    {
        // A missing path is reported once, however many sounds use it, while a path that exists is
        // listed for each sound.
        std::set<std::string> seenMissing;
        for (const auto& [reference, sound] : document.sounds)
            for (const auto& path : sound.samples)
            {
                if (lookup (path).exists)
                {
                    InstrumentSample sample;
                    sample.path = path;
                    sample.external = "true";
                    // The group takes precedence over the sound's own track, which also covers
                    // sounds that have samples but no track.
                    if (const auto group = soundGroup.find (reference); group != soundGroup.end())
                        sample.trackDawId = group->second;
                    else if (const auto track = trackIndex.find (reference); track != trackIndex.end())
                        sample.trackDawId = trackId (track->second);
                    sample.device = "maschine_sampler";
                    sample.part = sound.name.value_or ("");
                    result.instrumentSamples.push_back (std::move (sample));
                }
                else if (seenMissing.insert (path).second)
                    result.missing.push_back ({ path, "", "", "", path });
            }
    }

    auto transport = xmlElement ("Transport");
    transport.children.push_back (xmlElement ("Tempo", { { "unit", "bpm" }, { "value", number (document.head.tempo) } }));
    // Both parts must be at least 1; otherwise the time signature is left out and a finding says
    // so.
    if (document.head.numerator >= 1 && document.head.denominator >= 1)
        transport.children.push_back (xmlElement ("TimeSignature", { { "numerator", std::to_string (document.head.numerator) },
                                                                  { "denominator", std::to_string (document.head.denominator) } }));
    else
        result.findings.push_back ({ tonvik::finding ("maschine_taktart_unbekannt"), "Taktart", 1 });

    countedFinding (result.findings, tonvik::finding ("maschine_pattern_ohne_szene"), "Pattern", ownScenes);
    countedFinding (result.findings, tonvik::finding ("maschine_soundname_unbekannt"), "Spuren", unnamed);
    countedFinding (result.findings, tonvik::finding ("maschine_noten_unlesbar"), "Noten", document.unreadableNotes);
    // Comes after the scenes, as addScene is what raises audio.besideNotesCount.
    audio.addFindings (result.findings);
    result.missing.insert (result.missing.end(), audio.missing.begin(), audio.missing.end());
    // At most one of the two findings is given. A section list that is present but empty gives
    // neither.
    if (document.scenes && ! document.sections)
        result.findings.push_back ({ tonvik::finding ("maschine_song_unbekannt"), "Song", 1 });
    else if (! document.scenes)
        result.findings.push_back ({ tonvik::finding ("maschine_szenen_unbekannt"), "Szenen", 1 });

    // Holds the song's Lanes element, or stays empty without a song. From here on the name hides
    // the member function used above.
    std::vector<XmlNode> arrangement;
    if (lanes)
        arrangement.push_back (std::move (*lanes));
    // Moves the scenes out of the object, so a second run would not start from the same state.
    result.project = projectTree ("Maschine", document.version, std::move (transport.children), std::move (structureTracks),
                                  std::move (arrangement), std::move (scenes));
    return result;
}
} // namespace

MaschineConversion convertMaschine (const MaschineDocument& document, const SampleLookup& sampleLookup)
{
    // The temporary lives until run() has returned, and its result holds no reference to it.
    return Conversion (document, sampleLookup).run();
}
} // namespace tonvik
