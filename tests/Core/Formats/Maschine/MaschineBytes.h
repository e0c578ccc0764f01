/*
 * Turns a Project, a plain description of lists, sounds, groups, patterns, scenes and sections,
 * into the bytes of a project file. file() lets ArchiveWriter write the archive and wraps the
 * result with container(), which works out the nested sizes. The records refer to one another by
 * object numbers that the caller chooses, so the numbers in slots, scenes and groups have to match
 * those of the objects meant. Archive values have a variable length, while the container uses
 * fixed-width fields. songProject() gives a filled-in example.
 */
#pragma once

// Builds Maschine project files in code from the format's layout: the "hsin" container around
// one archive whose records are written as the readers expect them. No public writer exists,
// so the value encoding is checked against fixed bytes in the tests.

#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace maschinebytes
{
using ByteList = std::vector<std::uint8_t>;

/** The archive's number form: a signed size byte, then the magnitude, low byte first. */
inline void putNumber (ByteList& out, std::int64_t value)
{
    if (value == 0)
    {
        out.push_back (0);
        return;
    }
    auto magnitude = value < 0 ? static_cast<std::uint64_t> (-value) : static_cast<std::uint64_t> (value);
    std::vector<std::uint8_t> digits;
    while (magnitude != 0)
    {
        digits.push_back (static_cast<std::uint8_t> (magnitude & 0xFF));
        magnitude >>= 8;
    }
    // Examples: 240 gives the bytes 01 F0, 3840 gives 02 00 0F, and -1 gives FF 01, as its size
    // byte is the negative count. Zero is a lone 00 without digits.
    const auto count = static_cast<std::int8_t> (digits.size());
    out.push_back (static_cast<std::uint8_t> (value < 0 ? -count : count));
    out.insert (out.end(), digits.begin(), digits.end());
}

// The length counts bytes, not characters. An empty text is a single 00 and so looks the same as
// the number 0.
inline void putText (ByteList& out, const std::string& text)
{
    putNumber (out, static_cast<std::int64_t> (text.size()));
    out.insert (out.end(), text.begin(), text.end());
}

// Always four bytes, with no size byte in front. The shifts put the low byte first whatever the
// byte order of the machine: 120 is 0x42F00000 and gives 00 00 F0 42.
inline void putFloat (ByteList& out, float value)
{
    std::uint32_t bits;
    std::memcpy (&bits, &value, 4);
    for (int i = 0; i < 4; ++i)
        out.push_back (static_cast<std::uint8_t> (bits >> (8 * i)));
}

// Used for the container's fixed fields, unlike putNumber. Bits above the width are dropped, and
// the width may be 8 at most, since a shift by 64 bits is undefined.
inline void putU (ByteList& out, std::uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        out.push_back (static_cast<std::uint8_t> (value >> (8 * i)));
}

inline void putRaw (ByteList& out, const std::string& text) { out.insert (out.end(), text.begin(), text.end()); }

// A braced list is evaluated from left to right, so callers can pass ++o several times and get
// rising object numbers in the order written.
inline void putNumbers (ByteList& out, std::initializer_list<std::int64_t> values)
{
    for (const auto value : values)
        putNumber (out, value);
}

struct Note
{
    // The start is written by the list in front of the event, not by noteBody.
    std::int64_t start = 0, length = 240;
    std::int64_t key = 36, velocity = 100;
};

struct AudioEvent
{
    std::int64_t start = 0;
    std::int64_t sampleStart = 0;
    std::int64_t sampleEnd = std::numeric_limits<std::int64_t>::max();
    // This is the reference of an AudioSample, written behind its class number.
    std::int64_t sample = 0;
};

/** An event list; its object numbers are id, id + 1, ... */
struct List
{
    // The first event takes three further numbers and each later one four, so a list of three
    // notes with id 100 uses 100 to 111. Ids of other objects have to stay outside that range.
    std::int64_t id = 0;
    std::vector<Note> notes;
    std::vector<AudioEvent> audio;
};

struct Plugin
{
    std::string identifier; // vendor:FORMAT:KIND:ID
    std::string name = "Plug";
    std::int64_t slot = 0;
    bool enabled = true;
    ByteList state; // written behind the name as it stands
};

/** An audio sample object (reference `reference`) in its sound's region. */
struct AudioSample
{
    std::int64_t reference = 0;
    std::string path;
    float beats = 4;
};

struct Sound
{
    std::int64_t reference = 0;
    std::optional<std::string> name;
    std::vector<std::string> samples;
    std::optional<float> volume, pan;
    std::vector<Plugin> plugins;
    std::optional<AudioSample> audioSample;
};

/** Written behind the region of its last sound. */
struct Group
{
    // The reference of a sound in the project. A group whose number matches no sound is not
    // written.
    std::int64_t lastSound = 0;
    std::optional<std::string> name;
    std::int64_t nameNumber = 0; // object number of the name, between the sound and the pattern
    std::optional<float> volume, pan;
};

struct Slot
{
    std::int64_t sound = 0;
    std::optional<std::int64_t> list;
};

struct Pattern
{
    std::int64_t id = 0;
    std::string name = "P";
    std::int64_t length = 3840;
    std::vector<Slot> slots; // filled up to 16 with the first slot's sound and no list
    std::int64_t state = 0;
};

struct Scene
{
    std::int64_t id = 0;
    std::string name;
    std::vector<std::int64_t> patterns;
};

struct Section
{
    std::optional<std::int64_t> scene;
    std::int64_t length = 3840;
};

/** Class numbers as this writer gives them. */
enum Class : std::int64_t
{
    // A class number stands where an object is written and again in front of each reference to
    // one, as in the slots of a pattern.
    listClass = 40,
    noteClass = 41,
    audioClass = 42,
    soundClass = 50,
    sampleClass = 51,
    audioSampleClass = 52,
    hostClass = 91,
    patternClass = 60,
    slotClass = 61,
    sceneClass = 62,
    sceneSlotClass = 63,
    sectionClass = 64,
};

struct Project
{
    int version = 20;
    float tempo = 120;
    std::int64_t numerator = 4;
    std::int64_t denominatorExponent = 2;
    std::string appVersion = "3.7.0";
    /** The first is the first list, which introduces the event classes; the others stand in
        front of the patterns, in this order. */
    std::vector<List> lists;
    std::vector<Sound> sounds;
    std::vector<Group> groups;
    std::vector<Pattern> patterns;
    std::vector<Scene> scenes;
    std::vector<Section> sections;
    // Distance from a sound's reference to the object number of its name: with 1, sound 1000 has
    // its name at 1001 and then writes 1002.
    std::int64_t nameOffset = 1;
    // Object number of the first section. Each section takes nine, so the second one starts at
    // 9009.
    std::int64_t sectionObject = 9000;
    bool clipEvent = false;
    bool audioModule = true;
    /** A later list's object number written 10 too high, that of object `object` (0 to 3) of
        its note `note` (1 on): a list whose object numbers do not run on. */
    struct WrongObject
    {
        // Index into lists. Only later lists look at it, so 0 changes nothing.
        std::size_t list = 0;
        std::size_t note = 0;
        int object = 0;
    };
    std::optional<WrongObject> wrongObject;
};

inline const std::string noteEventName = "NI::MASCHINE::DATA::NoteEvent";
inline const std::string audioEventName = "NI::MASCHINE::DATA::AudioEvent";

/** The archive head of one version with tempo and time signature. */
inline ByteList head (int version, float tempo, std::int64_t numerator, std::int64_t exponent)
{
    ByteList out;
    // From version 17 on the archive has the longer layout. ArchiveWriter makes the same split,
    // and the two have to agree.
    const bool g = version >= 17;
    putText (out, "serialization::archive");
    putNumber (out, version);
    // Each zero takes one byte, so two more of them move everything behind by two bytes.
    for (int i = 0; i < (g ? 19 : 17); ++i)
        putNumber (out, 0);
    putText (out, "");
    for (int i = 0; i < 8; ++i)
        putNumber (out, 0);
    // The run is 22 numbers before version 17, 21 for versions 17 and 18, and 20 from 19 on.
    const int skip = version == 17 || version == 18 ? 21 : version >= 19 ? 20 : 22;
    for (int i = 0; i < skip; ++i)
        putNumber (out, 0);
    putFloat (out, 0);
    for (int i = 0; i < 22; ++i)
        putNumber (out, 0);
    putNumber (out, g ? 7 : 6);
    if (g)
        putNumbers (out, { 8, 0 });
    putFloat (out, tempo);
    putFloat (out, tempo);
    putFloat (out, 0);
    putFloat (out, 0);
    for (int i = 0; i < (g ? 9 : 9); ++i)
        putNumber (out, 0);
    if (g)
        putNumbers (out, { 11, 12 });
    else
        putNumber (out, 9);
    const int count = g ? 6 : 5;
    const int index = g ? 1 : 0;
    // The numerator and, further down, the exponent each sit in a run of zeros: second of six in
    // the newer layout, first of five in the older one.
    for (int i = 0; i < count; ++i)
        putNumber (out, i == index ? numerator : 0);
    if (g)
        putNumbers (out, { 13, 14, 15, 16 });
    else
        putNumbers (out, { 10, 11, 12 });
    for (int i = 0; i < count; ++i)
        putNumber (out, i == index ? exponent : 0);
    return out;
}

// Writes the records in the order in which they refer to each other's classes: the first list, the
// sounds with their plugins and groups, the later lists, the patterns, then the scenes and the
// song. The first object of a class usually has extra numbers, often 1 and 0, and for events and
// plugin hosts the class name too; later ones have the short form. The flags that remember this
// are not reset, so one writer serves one call of write(). The project is held by reference and
// has to outlive the writer.
class ArchiveWriter
{
public:
    explicit ArchiveWriter (const Project& p) : project (p), g (p.version >= 17) {}

    ByteList write()
    {
        out = head (project.version, project.tempo, project.numerator, project.denominatorExponent);
        putNumbers (out, { 0, 0, 0 });
        // The first list stands in front of the sounds, the others behind them, which is why the
        // loop further down begins at 1.
        if (! project.lists.empty())
            firstList (project.lists.front());
        for (const auto& sound : project.sounds)
            writeSound (sound);
        for (std::size_t i = 1; i < project.lists.size(); ++i)
            laterList (project.lists[i]);
        putNumbers (out, { 0, 0, 0 });
        writePatterns();
        writeScenes();
        if (project.clipEvent)
        {
            // 29 is the length of the name that follows, so these bytes equal what putText would
            // write.
            putNumber (out, 29);
            putRaw (out, "NI::MASCHINE::DATA::ClipEvent");
        }
        putNumbers (out, { 0, 0, 0, 0 });
        return out;
    }

private:
    const Project& project;
    bool g;
    ByteList out;
    // Each flag holds for the whole archive, not for one list or sound: the second sound's samples
    // already use the short form if the first one had a path.
    bool noteIntroduced = false, audioIntroduced = false, firstPath = true, hostIntroduced = false;

    // Exactly version 20 has a separate zero byte in front of the key, and two more zeros in the
    // note that introduces the class. A default note is then 00 01 F0 00 00 00 01 24 01 64 when it
    // introduces the class and 00 01 F0 00 01 24 01 64 later. Other versions have one form for
    // both.
    void noteBody (const Note& note, bool introduced)
    {
        if (project.version == 20 && introduced)
        {
            putNumbers (out, { 0, note.length, 0, 0 });
            out.push_back (0);
            putNumbers (out, { note.key, note.velocity });
        }
        else if (project.version == 20)
        {
            putNumbers (out, { 0, note.length });
            out.push_back (0);
            putNumbers (out, { note.key, note.velocity });
        }
        else
            putNumbers (out, { 0, note.length, note.key, note.velocity });
    }

    void audioBody (const AudioEvent& event)
    {
        putNumbers (out, { event.sampleStart, event.sampleEnd, audioSampleClass, event.sample });
    }

    void listEnd() { putNumbers (out, { 0, 0, -1, -1 }); }

    void firstList (const List& list)
    {
        std::int64_t o = list.id;
        const bool audioForm = list.notes.empty() && ! list.audio.empty();
        const auto count = static_cast<std::int64_t> (audioForm ? list.audio.size() : list.notes.size());
        // The start of an event is read here, so the first list needs at least one.
        const auto firstStart = audioForm ? list.audio.front().start : list.notes.front().start;
        putNumbers (out, { listClass, 1, 0, list.id, 0, 0, count, 0, 0, 0, 0, firstStart });
        if (audioForm)
        {
            audioIntroduced = true;
            putNumber (out, audioClass);
            putText (out, audioEventName);
            putNumbers (out, { 1, 1, ++o, 1, 0, ++o, 1, 0, ++o });
            audioBody (list.audio.front());
            putNumbers (out, { 1, 0 });
            listEnd();
            return;
        }
        noteIntroduced = true;
        putNumber (out, noteClass);
        putText (out, noteEventName);
        putNumbers (out, { 1, project.version == 20 ? 1 : 0, ++o, 1, 0, ++o, 1, 0, ++o });
        noteBody (list.notes.front(), true);
        putNumbers (out, { 1, 0 });
        for (std::size_t i = 1; i < list.notes.size(); ++i)
        {
            // The first note's start is already in the list head. Each further note brings its
            // own, behind a new object number.
            putNumbers (out, { ++o, list.notes[i].start, noteClass });
            putNumbers (out, { ++o, ++o, ++o });
            noteBody (list.notes[i], false);
        }
        listEnd();
    }

    void laterList (const List& list)
    {
        std::int64_t o = list.id;
        const auto count = static_cast<std::int64_t> (list.notes.size() + list.audio.size());
        // An empty list has its zero count but no start, and it leaves the event classes to be
        // introduced by a later list.
        if (count == 0)
        {
            putNumbers (out, { listClass, list.id, 0, 0, -1, -1 });
            return;
        }
        const auto firstStart = ! list.notes.empty() ? list.notes.front().start : list.audio.front().start;
        putNumbers (out, { listClass, list.id, count, firstStart });
        const auto& wrong = project.wrongObject;
        // The index comes from the element's address, so the argument has to be an element of
        // project.lists itself; a copy would give a meaningless distance.
        const bool wrongHere = wrong && wrong->list == static_cast<std::size_t> (&list - project.lists.data());
        bool first = true;
        for (std::size_t n = 0; n < list.notes.size(); ++n)
        {
            const auto& note = list.notes[n];
            // Only the written number is raised, while o runs on as usual. In a list with id 200,
            // note 1 and object 0 turn 204 into 214, and the next number is 205 again.
            const auto object = [&] (int k) { return ++o + (wrongHere && wrong->note == n && wrong->object == k ? 10 : 0); };
            if (! first)
                putNumbers (out, { object (0), note.start });
            first = false;
            putNumber (out, noteClass);
            // This happens here when the first list held audio events only or when an earlier
            // later list had no notes.
            const bool intro = ! noteIntroduced;
            if (intro)
            {
                noteIntroduced = true;
                putText (out, noteEventName);
                putNumbers (out, { 1, project.version == 20 ? 1 : 0 });
            }
            for (int k = 1; k <= 3; ++k)
                putNumber (out, object (k));
            noteBody (note, intro);
        }
        for (const auto& event : list.audio)
        {
            if (! first)
                putNumbers (out, { ++o, event.start });
            first = false;
            putNumber (out, audioClass);
            if (! audioIntroduced)
            {
                audioIntroduced = true;
                putText (out, audioEventName);
                putNumbers (out, { 1, 1 });
            }
            putNumbers (out, { ++o, ++o, ++o });
            audioBody (event);
        }
        listEnd();
    }

    // The value is written twice. With a key of 1026 the block takes 16 bytes: three for the key,
    // one zero byte, eight for the floats and four zeros.
    void block (std::int64_t key, float value)
    {
        putNumber (out, key);
        out.push_back (0);
        putFloat (out, value);
        putFloat (out, value);
        putNumbers (out, { 0, 0, 0, 0 });
    }

    void writeSound (const Sound& sound)
    {
        putNumber (out, soundClass);
        // The sound with reference 1 leaves out the 0 and its own number, so a project can test
        // this shorter head.
        if (sound.reference != 1)
            putNumbers (out, { 1, 0, sound.reference, 2 });
        else
            putNumbers (out, { 1, 2 });
        putNumbers (out, { 0, 0 });
        // A missing name writes nothing at all, while an empty one still writes its numbers and a
        // zero length.
        if (sound.name)
        {
            const auto k = sound.reference + project.nameOffset;
            putNumber (out, k);
            if (g)
                out.push_back (0);
            putText (out, *sound.name);
            putNumber (out, k + 1);
        }
        putNumbers (out, { 0, 0 });
        // Sample paths are numbered from the reference plus 11, so for sound 1000 they are 1011,
        // 1012 and so on, with the volume at 1026 and the pan at 1030.
        std::int64_t object = sound.reference + 10;
        for (const auto& path : sound.samples)
        {
            if (firstPath)
                putNumbers (out, { sampleClass, 1, 0, ++object, 0 });
            else
                putNumbers (out, { sampleClass, ++object, 0 });
            firstPath = false;
            putText (out, path);
            putNumbers (out, { 0, 0 });
        }
        if (sound.audioSample)
        {
            const auto& sample = *sound.audioSample;
            if (project.audioModule)
            {
                putText (out, "NI::MASCHINE::DATA::AudioModule");
                putNumbers (out, { 1, 0, sample.reference - 1 });
            }
            putNumbers (out, { audioSampleClass, 1, 0, sample.reference, 0 });
            putText (out, sample.path);
            putNumbers (out, { 2, 3, 4, 5, 6, 0 });
            putFloat (out, sample.beats);
            putFloat (out, sample.beats);
            putNumbers (out, { 0, 0 });
        }
        if (sound.volume)
            block (sound.reference + 26, *sound.volume);
        if (sound.pan)
            block (sound.reference + 30, *sound.pan);
        for (const auto& plugin : sound.plugins)
            writePlugin (plugin);
        // The group has to come before the closing zeros, since it belongs to the region of its
        // last sound.
        for (const auto& group : project.groups)
            if (group.lastSound == sound.reference)
                writeGroup (group);
        putNumbers (out, { 0, 0, 0 });
    }

    void writePlugin (const Plugin& plugin)
    {
        // Both forms have six numbers but not the same size: a 1 takes two bytes, so an enabled
        // plugin has 8 bytes here and a disabled one 7.
        if (plugin.enabled)
            putNumbers (out, { 0, 1, 1, 0, 0, 0 });
        else
            putNumbers (out, { 0, 0, 0, 1, 0, 0 });
        // The first plugin of the project spells out the host class by name; for later ones the
        // class number and the slot are enough.
        if (! hostIntroduced)
        {
            hostIntroduced = true;
            putNumbers (out, { 0, 1 });
            putNumber (out, hostClass);
            putText (out, "NI::MASCHINE::DATA::PluginHost");
            putNumbers (out, { 1, 1, plugin.slot });
        }
        else
            putNumbers (out, { hostClass, plugin.slot });
        putText (out, plugin.identifier);
        putText (out, plugin.name);
        out.insert (out.end(), plugin.state.begin(), plugin.state.end());
        putNumbers (out, { 0, 0 });
    }

    void writeGroup (const Group& group)
    {
        if (group.name)
        {
            putNumber (out, group.nameNumber);
            if (g)
                out.push_back (0);
            putText (out, *group.name);
            putNumber (out, group.nameNumber + 1);
            putNumbers (out, { 0, 0 });
        }
        const auto base = group.lastSound;
        // One given value is enough to write all three blocks. With only a volume, the pan block
        // holds 0. For last sound 1100 the keys are 1820, 1824 and 1834.
        if (group.volume || group.pan)
        {
            block (base + 720, group.volume.value_or (0.75f));
            block (base + 724, group.pan.value_or (0.0f));
            block (base + 734, 0.0f);
        }
    }

    // Writes the numbers just below k. As k is the id plus 3, or plus 2 in the older layout, the
    // first one is the id itself: pattern 2000 gives 2000, 2001, 2002 and then goes on with k as
    // 2003.
    void objectHead (std::int64_t k)
    {
        const int m = g ? 3 : 2;
        for (int i = m; i >= 1; --i)
            putNumber (out, k - i);
        if (g)
            out.push_back (0);
    }

    void writePatterns()
    {
        const int m = g ? 3 : 2;
        bool first = true;
        for (const auto& pattern : project.patterns)
        {
            if (first)
                putNumbers (out, { patternClass, 1, 0 });
            else
                putNumber (out, patternClass);
            first = false;
            const auto k = pattern.id + m;
            objectHead (k);
            putText (out, pattern.name);
            putNumbers (out, { k, k + 1, k + 2 });
            if (g)
                putNumbers (out, { k + 3, 0 });
            // The length stands twice. The last number here is the highest of the pattern, 2007
            // for id 2000 in the newer layout and 2005 in the older one.
            putNumbers (out, { pattern.length, pattern.length, 0, 0, 0, g ? k + 4 : k + 3 });
            putNumbers (out, { pattern.state, 1, 0, 0, 0, -1, -1 });
            if (g)
                putNumbers (out, { 0, 0, 0, 0, 16, 0, 0, 0 });
            else
                putNumbers (out, { 16, 0 });
            // A copy, because the project is const and the slots are padded to the 16 that the
            // loop writes. A pattern without slots refers to sound 0 in all of them.
            auto slots = pattern.slots;
            while (slots.size() < 16)
                slots.push_back ({ slots.empty() ? 0 : slots.front().sound, std::nullopt });
            for (std::size_t i = 0; i < 16; ++i)
            {
                putNumbers (out, { soundClass, slots[i].sound });
                // In the newer layout the first slot of every pattern has the long form, not just
                // that of the first pattern.
                if (i == 0 && g)
                    putNumbers (out, { 0, 1, slotClass, 1, 0, 0 });
                else
                    putNumbers (out, { slotClass, 0 });
                // A slot without a list has a single -1 in place of the pair of class and object
                // number.
                if (slots[i].list)
                    putNumbers (out, { listClass, *slots[i].list });
                else
                    putNumber (out, -1);
            }
            putNumbers (out, { 0, 0, 0 });
        }
    }

    void writeScenes()
    {
        const int m = g ? 3 : 2;
        bool first = true;
        for (const auto& scene : project.scenes)
        {
            if (first)
                putNumbers (out, { sceneClass, 1, 0 });
            else
                putNumber (out, sceneClass);
            const auto k = scene.id + m;
            objectHead (k);
            putText (out, scene.name);
            putNumbers (out, { k, 0, 0, 0 });
            // Only the first slot of the first scene introduces the slot class, so the flag starts
            // out false in later scenes.
            bool firstSlot = first;
            for (const auto patternId : scene.patterns)
            {
                if (firstSlot)
                    putNumbers (out, { sceneSlotClass, 1, 0, 5 });
                else
                    putNumbers (out, { sceneSlotClass, 5 });
                firstSlot = false;
                putNumbers (out, { patternClass, patternId });
            }
            // A first scene without patterns still introduces the slot class, with -1 for the
            // pattern, because later scenes use the short form.
            if (first && scene.patterns.empty())
                putNumbers (out, { sceneSlotClass, 1, 0, 5, -1 });
            first = false;
        }
        writeSong();
    }

    void writeSong()
    {
        // The song begins with a reference to the first scene, or to object 0 if there is none. It
        // is written even for a project without scenes.
        const auto sceneId = project.scenes.empty() ? 0 : project.scenes.front().id;
        putNumbers (out, { sceneClass, sceneId, 0, 0, 0, 0, 0, 0, 0, 0 });
        const auto n = static_cast<std::int64_t> (project.sections.size());
        putNumber (out, n);
        if (n == 0)
        {
            putNumbers (out, { 0, -1 });
            return;
        }
        putNumbers (out, { 0, 0, 0, 0, 0 });
        auto o = project.sectionObject;
        // A section uses o to o + 8, which is why the step is 9.
        for (std::size_t i = 0; i < project.sections.size(); ++i, o += 9)
        {
            if (i == 0)
                putNumbers (out, { 1, sectionClass, 1, 0, o });
            else
                putNumbers (out, { 1, sectionClass, o });
            const auto& section = project.sections[i];
            if (section.scene)
                putNumbers (out, { sceneClass, *section.scene });
            else
                putNumber (out, -1);
            putNumbers (out, { o + 1, o + 2, o + 3, o + 4, 0, section.length, section.length, 0, 0, 0, o + 5, o + 6, o + 7, o + 8 });
            putNumbers (out, { 0, 0, 0, 0, 0, 0 });
        }
        // Closes the song with a reference back to the first section.
        putNumbers (out, { sectionClass, project.sectionObject });
    }
};

// Both forms take 20 bytes and differ only in whether the 1 stands before or after the length. The
// length is written as given, so the caller has to work it out.
inline void chunk (ByteList& out, std::uint32_t id, std::uint64_t length, bool longForm)
{
    putRaw (out, "DSIN");
    putU (out, id, 4);
    if (longForm)
    {
        putU (out, 1, 4);
        putU (out, length, 8);
    }
    else
    {
        putU (out, length, 8);
        putU (out, 1, 4);
    }
}

/** The container around a payload. */
inline ByteList container (const ByteList& payload, const std::string& version = "3.7.0", const std::string& mark = "2SAMJORP")
{
    ByteList out;
    const auto p = payload.size();
    const auto n = version.size();
    // From the end backwards: the sizes depend on what follows.
    const std::uint64_t innerAfterL = 16 + p + 16;              // L .. file end
    const std::uint64_t long109 = 20 + 0;                       // head, empty body
    const std::uint64_t fromH = 9 + 20 + 4 + 32 + long109 + innerAfterL; // H .. end
    const std::uint64_t long116 = 20;                           // F+60 head, end H = F+80
    const std::uint64_t fromF = 4 + 20 + 4 + 32 + long116 + fromH;
    const std::uint64_t a = 258 + 20 + 0;
    const std::uint64_t c = a + 21 + 2 * n;
    // The total is the first field of the file, so it has to be known before anything is written.
    // It comes to 540 plus two bytes for each character of the version plus the payload: with
    // 3.7.0 that is 550 plus the payload. A change to any part written below needs the same change
    // in these sums.
    const std::uint64_t total = c + 20 + 4 + 20 + fromF;
    putU (out, total, 8);
    putU (out, 1, 4);
    putRaw (out, "hsin");
    putU (out, 1, 8);
    // The resize calls pad with zeros up to a fixed offset. They would cut bytes off if more than
    // that had been written before.
    out.resize (48, 0);
    chunk (out, 118, 72, true);
    out.resize (202, 0);
    // With eight characters the mark ends at offset 210, from where the size that follows counts
    // to the end of the file.
    putRaw (out, mark);
    putU (out, total - 210, 8);
    putU (out, 1, 4);
    putRaw (out, "hsin");
    putU (out, 1, 8);
    out.resize (258, 0);
    chunk (out, 101, 0, true);
    out.push_back (0);
    putU (out, 1, 4);
    putU (out, n, 4);
    // Each byte of the version takes two bytes. The cast keeps bytes above 127 from being extended
    // with sign bits.
    for (const auto ch : version)
        putU (out, static_cast<std::uint8_t> (ch), 2);
    putU (out, 1, 4);
    putU (out, 3, 4);
    putU (out, 0, 4);
    // Short chunk 108 spans only its head: its end is where the u32 2 stands.
    chunk (out, 108, 12, false);
    putU (out, 2, 4);
    chunk (out, 121, 12, false);
    putU (out, 1, 4);
    const auto f = out.size() - 4;
    // The chunk starts at f + 4, and its length counts from its own length field, 8 bytes further
    // on, to the end of the file. With version 3.7.0 that is the payload plus 185.
    chunk (out, 116, total - (f + 4) - 8, false);
    putRaw (out, "hsin");
    out.resize (f + 60, 0);
    chunk (out, 116, 0, true);
    const auto h = out.size();
    out.push_back (0);
    putU (out, 1, 4);
    putU (out, 0, 4);
    // The same rule for the chunk at h + 9, behind one byte and two 4-byte numbers: the payload
    // plus 100, whatever the version.
    chunk (out, 109, total - (h + 9) - 8, false);
    putRaw (out, "hsin");
    out.resize (h + 65, 0);
    chunk (out, 109, 0, true);
    putU (out, 1, 4);
    // The outer size includes the 4-byte inner size that follows it, hence the 4 more.
    putU (out, p + 4, 8);
    putU (out, p, 4);
    out.insert (out.end(), payload.begin(), payload.end());
    out.resize (out.size() + 16, 0);
    return out;
}

inline ByteList file (const Project& project)
{
    // The temporary writer lives until the end of this statement, so its reference to the project
    // stays valid.
    return container (ArchiveWriter (project).write(), project.appVersion);
}

/** The project of the example: sounds Kick and Snare in one group, P1 in a scene, P2
    in none, a song section of 2.5 pattern lengths on the scene. */
inline Project songProject()
{
    Project p;
    // The ids are spread out so that the numbers derived from them do not meet: the lists use 100
    // to 111, 200 to 207 and 300 to 303, the sounds start at 1000 and 1100.
    p.lists = { { 100, { { 0, 240, 36, 100 }, { 960, 240, 36, 127 }, { 2400, 240, 36, 90 } }, {} },
                { 200, { { 960, 240, 38, 100 }, { 2880, 240, 38, 100 } }, {} },
                { 300, { { 0, 480, 36, 64 } }, {} } };
    Sound kick;
    kick.reference = 1000;
    kick.name = "Kick";
    kick.samples = { "/abs/kick.wav" };
    kick.volume = 0.75f;
    kick.pan = 0.0f;
    Sound snare;
    snare.reference = 1100;
    snare.name = "Snare";
    snare.samples = { "//Samples/Snare.wav" };
    snare.volume = 0.75f;
    p.sounds = { kick, snare };
    Group group;
    // Snare comes last in the group, so the group is written inside Snare's record.
    group.lastSound = 1100;
    group.name = "Drums";
    group.nameNumber = 1500;
    group.volume = 0.75f;
    p.groups = { group };
    Pattern p1;
    p1.id = 2000;
    p1.name = "P1";
    p1.slots = { { 1000, 100 }, { 1100, 200 } };
    Pattern p2;
    p2.id = 2100;
    p2.name = "P2";
    // List 300 is used by P2 alone, and no scene names P2, so its note is in the file but not in
    // the song.
    p2.slots = { { 1000, 300 }, { 1100, std::nullopt } };
    p.patterns = { p1, p2 };
    p.scenes = { { 3000, "Verse", { 2000 } } };
    // 3840 * 5 / 2 is 9600, and the product is taken first, so nothing is lost to integer
    // division.
    p.sections = { { 3000, 3840 * 5 / 2 } };
    return p;
}
} // namespace maschinebytes
