// Writes the seven Logic Pro project data files the Logic encoder edits, as C++ source that the
// build embeds:
//   tonvik-logic-templates OUTPUT_FOLDER
// gives OUTPUT_FOLDER/LogicTemplateData.h and .cpp with TonvikBinary::LogicProjectData_bin,
// LogicProjectDataPlus1_bin, LogicProjectDataPlus2_bin, LogicProjectDataPlus1Audio_bin,
// LogicProjectDataAudio_bin, LogicPluginDonors_bin and LogicStackDonor_bin and their sizes.
//
// The base project holds one instrument track (object 0x580000), one audio track (0x5C0000), the
// click (0x4C0000), output (0x500000) and master (0x540000) objects, 64 instrument strips, 64
// audio strips, the click strip, a master strip with two large plug-in slots, three track rows
// (instrument, audio, output), the mixer rows of the objects 80, 88, 92 and 96 to 344, the
// automation, channel list, main and arrangement sequences, the drummer state text and the song
// options. Its blocks, in file order:
//   song; signature, tempo, marker base and marker event sequences; the text anchor; the
//   environment objects; the strips (click, instruments, audio, master and its slots); the track
//   rows; the mixer rows; the automation sequence; the channel list; the main sequence; the
//   arrangement sequence; [region families and audio file and region blocks]; the drummer state;
//   the song options.
// The references are the same project with a second instrument track (0x600000), with a second
// and third (0x600000, 0x640000) or with a second audio track (0x600000). The audio template
// adds one MIDI region on the instrument track and one audio region on the audio track, whose
// blocks the region editors clone. Only the facts the editors rely on carry meaning; every other
// byte is ours and is carried into the output unchanged.
#include "../embedded-templates.h"
#include "../../Source/Core/Formats/Logic/LogicEventLayout.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;
using Id = std::array<std::uint8_t, 16>;

constexpr std::uint32_t firstFreeObject = 0x60;
constexpr int instrumentStrips = 64;
constexpr int audioStrips = 64;
constexpr int firstInstrumentStrip = 64;
constexpr int clickStrip = 128;
constexpr int masterStrip = 129;
constexpr std::uint32_t lastMixerObject = 344;
constexpr std::uint32_t tempo120 = 1200000;
constexpr std::uint32_t eventOrigin = tonvik::logicEventOrigin;
constexpr std::uint32_t projectEnd = 491520;
constexpr std::uint32_t regionObject = 0x120;

void put16 (Bytes& b, std::size_t at, std::uint32_t v)
{
    b.at (at) = static_cast<std::uint8_t> (v);
    b.at (at + 1) = static_cast<std::uint8_t> (v >> 8);
}

void put32 (Bytes& b, std::size_t at, std::uint32_t v)
{
    for (std::size_t i = 0; i < 4; ++i)
        b.at (at + i) = static_cast<std::uint8_t> (v >> (8 * i));
}

void putText (Bytes& b, std::size_t at, const std::string& what)
{
    std::copy (what.begin(), what.end(), b.begin() + static_cast<std::ptrdiff_t> (at));
}

void putId (Bytes& b, std::size_t at, const Id& id)
{
    std::copy (id.begin(), id.end(), b.begin() + static_cast<std::ptrdiff_t> (at));
}

/** Identifiers of our templates: 00 80 F0 00, four zero bytes, the number most significant
    first. The editors mint other families, so theirs never meet these. */
Id templateId (std::uint64_t number)
{
    Id id {};
    id[1] = 0x80;
    id[2] = 0xF0;
    for (int i = 0; i < 8; ++i)
        id[static_cast<std::size_t> (15 - i)] = static_cast<std::uint8_t> (number >> (8 * i));
    return id;
}

Id linkOf (std::uint32_t objectIndex)
{
    return templateId (0x1000 + objectIndex);
}

Id rowIdOf (std::uint32_t objectIndex)
{
    return templateId (0x2000 + objectIndex);
}

std::string idText (const Id& id)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < id.size(); ++i)
    {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += digits[id[i] >> 4];
        text += digits[id[i] & 0x0F];
    }
    return text;
}

struct Block
{
    std::string tag;
    std::uint16_t kind = 1;
    std::uint32_t group = 0;
    std::uint32_t index = 0;
    std::uint32_t owner = 0xFFFFFFFF;
    std::uint32_t order = 0xFFFFFFFF;
    Bytes payload;
};

Block block (std::string tag, std::uint16_t kind, std::uint32_t group, std::uint32_t index, std::uint32_t owner = 0xFFFFFFFF,
             std::uint32_t order = 0xFFFFFFFF)
{
    return { std::move (tag), kind, group, index, owner, order, {} };
}

Bytes fileBytes (const std::vector<Block>& blocks)
{
    Bytes out = { 0x23, 0x47, 0xC0, 0xAB, 0xCF, 0x09, 0x03, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08, 0x00, 0, 0, 0, 0, 0, 0, 0, 0 };
    for (const auto& block : blocks)
    {
        Bytes head (36, 0);
        putText (head, 0, block.tag);
        put16 (head, 4, block.kind);
        put32 (head, 6, block.group);
        put32 (head, 10, block.index);
        put32 (head, 14, block.owner);
        put32 (head, 18, block.order);
        put32 (head, 22, 2);
        put16 (head, 26, 2);
        put32 (head, 28, static_cast<std::uint32_t> (block.payload.size()));
        out.insert (out.end(), head.begin(), head.end());
        out.insert (out.end(), block.payload.begin(), block.payload.end());
    }
    put32 (out, 16, static_cast<std::uint32_t> (out.size() - 24));
    return out;
}

const Bytes endRecord = { 0xF1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0 };

Bytes withEnd (Bytes events)
{
    events.insert (events.end(), endRecord.begin(), endRecord.end());
    return events;
}

// ---------------------------------------------------------------------------------------------
// What differs between the five project data files.

struct Track
{
    std::uint32_t object = 0;
    bool audio = false;
    int strip = 0;
    std::uint16_t layout = 0;
    std::string name;
};

struct Project
{
    std::vector<Track> tracks;
    std::uint32_t selected = 0;
    std::map<std::uint32_t, int> mixer;
    std::map<std::uint32_t, std::uint16_t> layouts;
    bool withReferenceBlocks = false;
    bool heavyClick = false;
    int largeSlotsVariant = 0;
    bool withRegions = false;
};

/** The base: the instrument track at layout position 219, the audio track, and the mixer rows
    of the free objects below those of the tracks. */
Project baseProject()
{
    Project p;
    p.tracks = { { 0x58, false, firstInstrumentStrip, 219, "Inst 1" }, { 0x5C, true, 0, 285, "Audio 1" } };
    p.selected = 0x58;
    p.layouts = { { 0x4C, 429 }, { 0x50, 495 }, { 0x54, 483 } };
    int position = 0;
    for (std::uint32_t object = 96; object <= lastMixerObject; object += 4)
        p.mixer[object] = position++;
    p.mixer[92] = position++;
    p.mixer[88] = position++;
    p.mixer[80] = position++;
    return p;
}

/** An instrument track saved by the host: its mixer row takes the highest free place below the
    three top rows and the free rows move down; the click, output and master objects move on. */
void addInstrument (Project& p, std::uint16_t layout)
{
    const auto object = firstFreeObject + 4 * static_cast<std::uint32_t> (p.tracks.size() - 2);
    int instruments = 0;
    for (const auto& t : p.tracks)
        instruments += t.audio ? 0 : 1;
    p.tracks.push_back ({ object, false, firstInstrumentStrip + instruments, layout, std::string ("Inst ").append (std::to_string (instruments + 1)) });
    p.selected = object;
    for (auto& [o, l] : p.layouts)
        l = static_cast<std::uint16_t> (l + 66);

    std::vector<std::pair<int, std::uint32_t>> byPosition;
    for (const auto& [o, position] : p.mixer)
        byPosition.emplace_back (position, o);
    std::sort (byPosition.rbegin(), byPosition.rend());
    const int c = byPosition[3].first;
    for (auto& [o, position] : p.mixer)
    {
        const bool top = o == byPosition[0].second || o == byPosition[1].second || o == byPosition[2].second;
        if (o == object)
            position = c;
        else if (! top)
            --position;
    }
}

/** An audio track saved by the host: its mixer row takes the place of the highest audio row. */
void addAudio (Project& p)
{
    const auto object = firstFreeObject + 4 * static_cast<std::uint32_t> (p.tracks.size() - 2);
    int audio = 0;
    for (const auto& t : p.tracks)
        audio += t.audio ? 1 : 0;
    p.tracks.push_back ({ object, true, audio, static_cast<std::uint16_t> (p.tracks.back().layout + 66), std::string ("Audio ").append (std::to_string (audio + 1)) });
    p.selected = object;
    int top = 0;
    for (const auto& t : p.tracks)
        if (t.audio && t.object != object)
            top = std::max (top, p.mixer.at (t.object));
    for (auto& [o, position] : p.mixer)
    {
        if (o == object)
            position = top;
        else if (position >= 1 && position <= top)
            --position;
    }
}

int audioCount (const Project& p)
{
    return static_cast<int> (std::count_if (p.tracks.begin(), p.tracks.end(), [] (const Track& t) { return t.audio; }));
}

// ---------------------------------------------------------------------------------------------
// Blocks.

Block song (const Project& p)
{
    auto b = block ("gnoS", 6, 0xFFFFFFFF, 0);
    b.payload.assign (1120, 0);
    put32 (b.payload, 0, 0x0A);
    put32 (b.payload, 92, p.tracks.back().object << 16);
    for (const std::size_t at : { 110, 114, 198, 898 })
        put32 (b.payload, at, tempo120);
    const auto rows = static_cast<std::uint32_t> (p.tracks.size());
    put32 (b.payload, 208, rows << 16);
    put32 (b.payload, 212, 1 | (rows << 16));
    b.payload[223] = 0;
    put16 (b.payload, 286, 0xE970);
    put16 (b.payload, 288, 0xE970);
    put32 (b.payload, 384, projectEnd + eventOrigin);
    put32 (b.payload, 1084, projectEnd + eventOrigin);
    put32 (b.payload, 464, eventOrigin);
    put32 (b.payload, 472, eventOrigin);
    b.payload[910] = static_cast<std::uint8_t> (audioCount (p));
    b.payload[914] = static_cast<std::uint8_t> (audioCount (p));
    return b;
}

Block sequence (std::uint32_t group, std::uint32_t index, Bytes payload)
{
    return { "qSvE", 1, group, index, 0xFFFFFFFF, 0xFFFFFFFF, std::move (payload) };
}

/** 4/4 from the start: the base signature event and the event that follows it. */
Block signatures()
{
    Bytes base (80, 0);
    base[0] = 0x30;
    put32 (base, 4, eventOrigin);
    base[11] = 2;
    base[12] = 4;
    base[15] = 0x80;
    base[16] = 0x30;
    base[23] = 0x88;
    put32 (base, 28, eventOrigin);
    base[39] = 0x88;
    base[48] = 0x31;
    put32 (base, 52, eventOrigin);
    base[71] = 0x88;
    return sequence (1, 0, withEnd (base));
}

/** 120 BPM from the start. */
Block tempo()
{
    Bytes event (tonvik::logicTempoEventSize, 0);
    event[0] = tonvik::logicTempoEvent;
    put32 (event, tonvik::logicTempoPositionAt, eventOrigin);
    event[tonvik::logicTempoMarkAt] = tonvik::logicTempoMark;
    put32 (event, tonvik::logicTempoAt, tempo120);
    event[tonvik::logicTempoFixedAt] = 0x40;
    event[tonvik::logicTempoContinuedAt] = 0x88;
    put32 (event, tonvik::logicTempoSecondsAt, 7200000);
    return sequence (3, 0, withEnd (event));
}

Block markerBase()
{
    Bytes base (64, 0);
    base[0] = 0x12;
    put32 (base, 4, eventOrigin);
    base[23] = 0x88;
    base[39] = 0x88;
    return sequence (22, 0, withEnd (base));
}

/** A plain text block (the project notes, empty); the marker names go behind it. */
Block notes()
{
    auto b = block ("qSxT", 1, 32, 0);
    b.payload.assign (80, 0);
    put32 (b.payload, 0, 80);
    put32 (b.payload, 16, 24);
    put32 (b.payload, 20, 80);
    return b;
}

Block object (std::uint32_t index, const std::string& name, std::uint16_t layout, bool linked, int strip, bool selected, bool audio)
{
    const std::size_t room = name.size() + (name.size() & 1);
    auto b = block ("ivnE", 12, 20, index);
    b.payload.assign (linked ? 463 + room : 200, 0);
    put32 (b.payload, 0, 0x0C);
    put32 (b.payload, 16, index);
    b.payload[45] = 1;
    b.payload[80] = selected ? 1 : 0;
    put16 (b.payload, 82, layout);
    b.payload[96] = audio ? 64 : 0;
    put16 (b.payload, 158, static_cast<std::uint32_t> (name.size()));
    putText (b.payload, 160, name);
    if (linked)
    {
        put16 (b.payload, 160 + room, static_cast<std::uint32_t> (strip + 1));
        putId (b.payload, 447 + room, linkOf (index));
    }
    return b;
}

/** A channel strip without slots (169 bytes, FF at 152, the link at 153) or the click strip,
    whose link fills its last 16 bytes behind settings of its own. */
Block strip (int number, std::uint8_t kind0, std::uint8_t kind1, const Id* link, std::size_t size = 169)
{
    auto b = block ("OCuA", 6, 14, static_cast<std::uint32_t> (number), static_cast<std::uint32_t> (number));
    b.payload.assign (size, 0);
    put32 (b.payload, 0, 1);
    b.payload[24] = link != nullptr ? 1 : 0;
    b.payload[25] = link != nullptr ? 1 : 0;
    b.payload[76] = kind0;
    b.payload[77] = kind1;
    b.payload[78] = 0x01;
    b.payload[85] = 90;
    b.payload[89] = 64;
    b.payload[94] = link != nullptr ? 0 : 1;
    put32 (b.payload, 116, 0x5A000000);
    for (std::size_t i = 132; i < 152; ++i)
        b.payload[i] = static_cast<std::uint8_t> (0x10 + i - 132);
    if (size == 169)
    {
        b.payload[152] = 0xFF;
        if (link != nullptr)
            putId (b.payload, 153, *link);
    }
    else
    {
        for (std::size_t i = 152; i < size - 16; ++i)
            b.payload[i] = 0xC1;
        putId (b.payload, size - 16, *link);
    }
    return b;
}

Block largeSlot (int slot, int variant)
{
    auto b = block ("UCuA", 4, 14, 0, masterStrip, static_cast<std::uint32_t> (slot));
    b.payload.assign (slot == 3 ? 260 : 300, 0);
    put32 (b.payload, 0, static_cast<std::uint32_t> (b.payload.size()));
    for (std::size_t i = 4; i < b.payload.size(); ++i)
        b.payload[i] = static_cast<std::uint8_t> ((i * (slot + 3) + variant * 29) & 0xFF);
    return b;
}

Block trackRow (std::uint32_t reference, int position, const Id& id, std::uint8_t selection, std::uint8_t recent)
{
    auto b = block ("karT", 5, 23, 4, 0xFFFFFFFF, static_cast<std::uint32_t> (position));
    b.payload.assign (57, 0);
    b.payload[2] = 1;
    put32 (b.payload, 6, reference);
    putId (b.payload, 24, id);
    b.payload[40] = selection;
    b.payload[43] = recent;
    return b;
}

Block mixerRow (std::uint32_t object, int position)
{
    auto b = block ("karT", 5, 23, 8, 0xFFFFFFFF, static_cast<std::uint32_t> (position));
    b.payload.assign (57, 0);
    put32 (b.payload, 8, object);
    return b;
}

Block automation()
{
    auto b = block ("qeSM", 5, 23, 0x30);
    b.payload.assign (264, 0);
    b.payload[242] = 200;
    return b;
}

Block channelList()
{
    Bytes payload (5296, 0);
    for (std::size_t k = 0; k < 32; ++k)
    {
        payload[180 + 160 * k] = static_cast<std::uint8_t> ((2 * k) % 64 + 1);
        payload[260 + 160 * k] = static_cast<std::uint8_t> ((2 * k + 1) % 64 + 1);
    }
    return sequence (2, 0x14, std::move (payload));
}

/** Named "Project": its track list height 60 bytes per row (output row included) sits 10 bytes
    and its project end (128 bars of 4/4) 60 bytes behind the name. */
Block mainSequence (const Project& p)
{
    static const std::string name = "Project";
    const std::size_t room = name.size() + (name.size() & 1);
    auto b = block ("qeSM", 5, 23, 4);
    b.payload.assign (320, 0);
    put16 (b.payload, 16, static_cast<std::uint32_t> (name.size()));
    putText (b.payload, 18, name);
    put16 (b.payload, 18 + room + 10, static_cast<std::uint32_t> ((p.tracks.size() + 1) * 60));
    put32 (b.payload, 18 + room + 60, projectEnd);
    return b;
}

Bytes midiRegionEvent()
{
    Bytes event (tonvik::logicRegionEventSize, 0);
    put32 (event, 0, tonvik::logicMidiRegionEvent);
    put32 (event, tonvik::logicRegionPositionAt, tonvik::logicRegionOrigin);
    event[8] = 0x01;
    put16 (event, tonvik::logicRegionTrackAt, 0x58);
    event[tonvik::logicRegionRowAt] = 1;
    put32 (event, 24, 3840);
    put16 (event, tonvik::logicRegionSequenceAt, regionObject);
    event[79] = 0x88;
    return event;
}

Bytes audioRegionEvent()
{
    Bytes event (tonvik::logicRegionEventSize, 0);
    put32 (event, 0, tonvik::logicAudioRegionEvent);
    put32 (event, tonvik::logicRegionPositionAt, tonvik::logicRegionOrigin + 1920);
    put16 (event, tonvik::logicRegionTrackAt, 0x5C);
    event[tonvik::logicRegionRowAt] = 2;
    put32 (event, 24, 3840);
    put32 (event, tonvik::logicRegionFileAt, 0);
    event[79] = 0x88;
    return event;
}

Block arrangement (const Project& p)
{
    Bytes events;
    if (p.withRegions)
    {
        const auto midi = midiRegionEvent();
        const auto audio = audioRegionEvent();
        events.insert (events.end(), midi.begin(), midi.end());
        events.insert (events.end(), audio.begin(), audio.end());
    }
    return sequence (2, 4, withEnd (events));
}

/** One MIDI region of one bar on the instrument track, named "MIDI 1", with two notes. Its
    sequence holds the length 60 bytes, the track 202 bytes and the position 224 bytes behind
    the name; its track block names the instrument track too. */
std::vector<Block> midiRegion()
{
    std::vector<Block> family;
    auto text = block ("tSxT", 1, 32, regionObject);
    text.payload.assign (40, 0);
    put32 (text.payload, 0, 40);
    family.push_back (text);

    auto style = block ("lytS", 1, 30, regionObject);
    style.payload.assign (32, 0);
    put32 (style.payload, 0, 1);
    family.push_back (style);

    static const std::string name = "MIDI 1";
    auto seq = block ("qeSM", 5, 23, regionObject);
    seq.payload.assign (264, 0);
    put16 (seq.payload, 16, static_cast<std::uint32_t> (name.size()));
    putText (seq.payload, 18, name);
    put32 (seq.payload, 84, 3840);
    put32 (seq.payload, 226, 0x580000);
    put32 (seq.payload, 248, 0);
    family.push_back (seq);

    auto track = block ("karT", 5, 23, regionObject);
    track.payload.assign (57, 0);
    put32 (track.payload, 8, 0x580000);
    family.push_back (track);

    Bytes notes (2 * tonvik::logicNoteEventSize, 0);
    for (std::size_t i = 0; i < 2; ++i)
    {
        auto* e = notes.data() + tonvik::logicNoteEventSize * i;
        e[0] = tonvik::logicNoteEvent;
        const auto position = static_cast<std::uint32_t> (eventOrigin + 960 * i);
        for (std::size_t k = 0; k < 4; ++k)
            e[tonvik::logicNotePositionAt + k] = static_cast<std::uint8_t> (position >> (8 * k));
        e[tonvik::logicNoteVelocityAt] = 100;
        e[tonvik::logicNotePitchAt] = 60;
        e[tonvik::logicNoteLastAt] = i == 1 ? 0x81 : 0x01;
        e[tonvik::logicNoteFixedAt] = 0x40;
        e[tonvik::logicNoteContinuedAt] = 0x89;
        e[tonvik::logicNoteLengthAt] = 0xE0;
        e[tonvik::logicNoteLengthAt + 1] = 0x01;
    }
    family.push_back (sequence (2, regionObject, withEnd (notes)));
    return family;
}

/** The audio file block of "Audio 1.wav" (7 UTF-16 units) with its type at raw offset 516, and
    the region that plays one beat of it. */
std::vector<Block> audioRegion()
{
    static const std::string name = "Audio 1";
    auto file = block ("lFuA", 1, 14, 0);
    Bytes raw (560, 0);
    put16 (raw, 44, static_cast<std::uint32_t> (name.size()));
    for (std::size_t i = 0; i < name.size(); ++i)
        raw[46 + 2 * i] = static_cast<std::uint8_t> (name[i]);
    putText (raw, 198, "Audio Files");
    put32 (raw, 466, 2 * 3 * 22050 + 44);
    putText (raw, 516, "EVAW");
    put32 (raw, 528, 22050);
    put32 (raw, 536, 44100);
    put16 (raw, 540, 2);
    put16 (raw, 542, 24);
    file.payload.assign (raw.begin() + 36, raw.end());

    auto region = block ("gRuA", 1, 14, 0);
    Bytes r (240, 0);
    put32 (r, 42, 0);
    put32 (r, 58, 22050);
    put16 (r, 110, static_cast<std::uint32_t> (name.size()));
    putText (r, 112, name);
    putId (r, 120 + 86, templateId (0x3000));
    region.payload.assign (r.begin() + 36, r.end());
    return { file, region };
}

/** The settings text: one drummer state per track, keyed by the track row's id. */
Block drummerState (const Project& p)
{
    std::string states;
    for (const auto& t : p.tracks)
    {
        if (! states.empty())
            states += ',';
        states += '"';
        states += idText (rowIdOf (t.object));
        states += "\":{\"keepDrumKitWhenChangingDrummer\":false,\"selectedCharacterIdentifier\":\"Acoustic Drummer - Pop Rock\","
                  "\"isUsingProducerKit\":false,\"stateVersion\":3,\"keepSettingsWhenChangingDrummer\":false,"
                  "\"selectedPersistentCharacterTypeIdentifier\":\"Type_AcousticDrummerV2\","
                  "\"parametersWhereChangedAfterCharacterRecall\":false}";
    }
    std::string text = "{\"genInstDrummerBaseModel.state\":{\"drummerModelTrackStates\":{";
    text += states;
    text += "},\"autoSelectRegions\":true,\"stateVersion\":2},\"stateVersion\":1}";
    auto b = block ("MneG", 1, 30, 0);
    b.payload.assign (36, 0);
    b.payload.insert (b.payload.end(), text.begin(), text.end());
    put32 (b.payload, 0, static_cast<std::uint32_t> (b.payload.size()));
    put32 (b.payload, 4, 1);
    put32 (b.payload, 28, static_cast<std::uint32_t> (text.size()));
    return b;
}

Block songOptions()
{
    auto b = block ("OgnS", 1, 31, 0);
    b.payload.assign (64, 0);
    put32 (b.payload, 0, 64);
    return b;
}

Bytes projectData (const Project& p)
{
    std::vector<Block> blocks;
    blocks.push_back (song (p));
    blocks.push_back (signatures());
    blocks.push_back (tempo());
    blocks.push_back (markerBase());
    blocks.push_back (sequence (22, 4, endRecord));
    blocks.push_back (notes());

    const auto clickLink = linkOf (0x4C);
    blocks.push_back (object (0x4C, "Click", p.layouts.at (0x4C), true, clickStrip, false, false));
    blocks.push_back (object (0x50, "Output", p.layouts.at (0x50), false, 0, false, false));
    blocks.push_back (object (0x54, "Stereo Out", p.layouts.at (0x54), false, 0, false, false));
    for (const auto& t : p.tracks)
    {
        auto b = object (t.object, t.name, t.layout, true, t.strip, t.object == p.selected, t.audio);
        if (t.audio && t.object == p.selected && p.tracks.size() > 2)
            b.payload[86] = 64;
        if (! t.audio && t.object != p.selected && p.tracks.size() > 2)
            b.payload[45] = 3;
        blocks.push_back (b);
    }

    blocks.push_back (strip (clickStrip, 0x29, 0xF5, &clickLink, p.heavyClick ? 205 : 185));
    std::map<int, Id> taken;
    for (const auto& t : p.tracks)
        taken[t.strip] = linkOf (t.object);
    for (int i = 0; i < instrumentStrips; ++i)
    {
        const auto number = firstInstrumentStrip + i;
        blocks.push_back (strip (number, 0x29, 0xF5, taken.count (number) != 0 ? &taken[number] : nullptr));
    }
    for (int i = 0; i < audioStrips; ++i)
    {
        const bool used = std::any_of (p.tracks.begin(), p.tracks.end(), [&] (const Track& t) { return t.audio && t.strip == i; });
        blocks.push_back (strip (i, 0xAB, 0xF7, used ? &taken[i] : nullptr));
    }
    const auto masterLink = linkOf (0x54);
    blocks.push_back (strip (masterStrip, 0xC5, 0xF3, &masterLink));
    blocks.push_back (largeSlot (1, p.largeSlotsVariant));
    blocks.push_back (largeSlot (2, p.largeSlotsVariant));
    if (p.withReferenceBlocks)
        blocks.push_back (largeSlot (3, p.largeSlotsVariant));

    int position = 0;
    for (const auto& t : p.tracks)
    {
        const bool newestAudio = t.audio && t.object == p.selected && p.tracks.size() > 2;
        blocks.push_back (trackRow (t.object << 16, position++, rowIdOf (t.object), newestAudio || t.object == p.selected ? 0x20 : 0,
                                    newestAudio ? 64 : 0));
    }
    blocks.push_back (trackRow (0x500000, position, rowIdOf (0x50), 0, 0));

    std::vector<std::pair<int, std::uint32_t>> mixer;
    for (const auto& [o, place] : p.mixer)
        mixer.emplace_back (place, o);
    std::sort (mixer.begin(), mixer.end());
    for (const auto& [place, o] : mixer)
        blocks.push_back (mixerRow (o, place));

    blocks.push_back (automation());
    blocks.push_back (channelList());
    blocks.push_back (mainSequence (p));
    blocks.push_back (arrangement (p));
    if (p.withReferenceBlocks)
    {
        // The further sequences the host keeps once a second instrument track exists.
        auto more = block ("qeSM", 5, 23, 0x400);
        more.payload.assign (96, 0);
        put32 (more.payload, 0, 96);
        blocks.push_back (more);
        blocks.push_back (sequence (2, 0x400, endRecord));
    }
    if (p.withRegions)
    {
        for (auto& b : midiRegion())
            blocks.push_back (std::move (b));
        for (auto& b : audioRegion())
            blocks.push_back (std::move (b));
    }
    blocks.push_back (drummerState (p));
    blocks.push_back (songOptions());
    return fileBytes (blocks);
}

// ---------------------------------------------------------------------------------------------
// Donors.

/** A slot donor with an empty preset: the instrument donor has byte 151 = 8, the effect donor
    byte 151 = 0 and byte 118 = 2; both are slot 2 of strip 0. */
Block donor (bool effect)
{
    static const std::string preset = "<dict/>\n";
    auto b = block ("UCuA", 4, 14, 0, 0, 2);
    b.payload.assign (172, 0);
    put32 (b.payload, 0, 0x1A8);
    b.payload[4] = 1;
    b.payload[118] = effect ? 2 : 0;
    putText (b.payload, 120, effect ? "Effect" : "Instrument");
    b.payload[151] = effect ? 0 : 8;
    const auto area = static_cast<std::uint32_t> (preset.size() / 4 * 4 + 4);
    put32 (b.payload, 152, area);
    put32 (b.payload, 156, 1);
    b.payload.insert (b.payload.end(), preset.begin(), preset.end());
    b.payload.resize (172 + area, 0);
    Bytes id (16, 0);
    id[0] = 0xDA;
    id[1] = effect ? 0xB1 : 0xB0;
    id[15] = 1;
    b.payload.insert (b.payload.end(), id.begin(), id.end());
    return b;
}

Bytes pluginDonors()
{
    return fileBytes ({ donor (false), donor (true) });
}

/** The stack donor: an environment object named "S" (465 bytes), a stack strip (169 bytes, kind
    89 75) and a stack track row; 823 bytes in all. */
Bytes stackDonor()
{
    auto o = object (0, "S", 0, true, 0, true, false);
    auto s = strip (0, 0x89, 0x75, nullptr);
    s.payload[24] = 0;
    s.payload[25] = 0;
    auto row = block ("karT", 5, 23, 4, 0xFFFFFFFF, 0);
    row.payload.assign (57, 0);
    row.payload[40] = 0x80;
    return fileBytes ({ o, s, row });
}

} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: tonvik-logic-templates OUTPUT_FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];

    auto plus1 = baseProject();
    addInstrument (plus1, 283);
    plus1.withReferenceBlocks = true;
    plus1.heavyClick = true;

    auto plus2 = plus1;
    addInstrument (plus2, 349);
    plus2.largeSlotsVariant = 1;

    auto plus1Audio = baseProject();
    addAudio (plus1Audio);
    plus1Audio.layouts = baseProject().layouts;

    auto audio = baseProject();
    audio.withRegions = true;

    const embeddedTemplates::NamedBytes files = {
        { "LogicProjectData", projectData (baseProject()) },
        { "LogicProjectDataPlus1", projectData (plus1) },
        { "LogicProjectDataPlus2", projectData (plus2) },
        { "LogicProjectDataPlus1Audio", projectData (plus1Audio) },
        { "LogicProjectDataAudio", projectData (audio) },
        { "LogicPluginDonors", pluginDonors() },
        { "LogicStackDonor", stackDonor() },
    };

    return embeddedTemplates::writeSources ("tonvik-logic-templates", folder, "LogicTemplateData", files);
}
