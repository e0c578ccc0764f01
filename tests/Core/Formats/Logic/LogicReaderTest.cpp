/*
 * Checks the Logic reader on project data made in memory. A case usually copies the export's base
 * template, changes its blocks, writes it to bytes and reads these back, so it runs through the
 * writer as well as the reader; others cut or zero the written bytes directly. The outcome is
 * compared as a document, as an exact error with its block and byte, or after conversion to the
 * project model. Two cases call the note and RTF readers on their own, and the last reads plug-in
 * states from written project bytes.
 */
#include "Core/Formats/Logic/LogicBlockFile.h"
#include "Core/Formats/Logic/LogicBytes.h"
#include "Core/Encoders/Logic/LogicInstrumentTracks.h"
#include "Core/Encoders/Logic/LogicMidiRegions.h"
#include "Core/Encoders/Logic/LogicPlugins.h"
#include "Core/Encoders/Logic/LogicSignatures.h"
#include "Core/Encoders/Logic/LogicTemplates.h"
#include "Core/Formats/Logic/LogicConversion.h"
#include "Core/Formats/Logic/LogicEventLayout.h"
#include "Core/Formats/Logic/LogicEventRead.h"
#include "Core/Formats/Logic/LogicPluginStates.h"
#include "Core/Formats/Logic/LogicReader.h"
#include "Core/Conversion/ModelConversion.h"
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/PluginStates/ExportStateFillers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
namespace logic = tonvik::logic;
using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf (const tonvik::LogicFile& file)
{
    const auto text = tonvik::writeLogicFile (file);
    return { text.begin(), text.end() };
}

logic::ReadResult readBytes (const Bytes& bytes)
{
    return logic::read (bytes.data(), bytes.size());
}

// The template is shared between the cases and returned by const reference. A case that changes it
// has to take a copy first, as `auto file = base()` does.
const tonvik::LogicFile& base()
{
    return tonvik::logicTemplates().base;
}

// The tag is given as the file stores it, back to front: "xuaF" here is reported as "Faux". The
// head is filled with 0xFF because a head of zeros would be refused as wiped.
tonvik::LogicBlock blockOf (std::string tag, Bytes payload)
{
    tonvik::LogicBlock block;
    block.tag = std::move (tag);
    block.head.assign (tonvik::logicHeadSize, 0xFF);
    block.payload = std::move (payload);
    return block;
}

std::string plist (std::uint32_t type, std::uint32_t subtype)
{
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>type</key><integer>" + std::to_string (type) + "</integer><key>subtype</key><integer>"
         + std::to_string (subtype) + "</integer><key>manufacturer</key><integer>1097034085</integer></dict></plist>";
}
} // namespace

TEST (LogicReader, TheTemplateReadsAsItsTracksAndTimeline)
{
    const auto read = readBytes (bytesOf (base()));
    ASSERT_EQ (read.error, "");
    const auto& document = *read.document;
    ASSERT_EQ (document.tracks.size(), 2u) << "the output row is no track";
    EXPECT_EQ (document.tracks[0].kind, logic::TrackKind::instrument);
    EXPECT_EQ (document.tracks[0].object, 0x580000u);
    EXPECT_EQ (document.tracks[1].kind, logic::TrackKind::audio);
    EXPECT_EQ (document.tracks[1].volume, 1.0);
    // Pan runs from 0.0 at hard left, so 0.5 is the centre, and a volume of 1.0 is the fader at
    // unity.
    EXPECT_EQ (document.tracks[1].pan, 0.5);
    EXPECT_EQ (document.tempo, (std::vector<logic::TempoPoint> { { 0, 120 } }));
    EXPECT_EQ (document.signatures, (std::vector<logic::Signature> { { 0, 4, 4 } }));
    EXPECT_TRUE (document.markers.empty());
    EXPECT_TRUE (document.unknownTags.empty());
    EXPECT_EQ (document.eventsNotRead, 0);
}

TEST (LogicReader, AnOpeningMeterBesideTheBaseSignatureGivesOneMeterPerBar)
{
    // Our export used to state a course's opening meter as a change event at beat 0 behind the
    // 4/4 base signature; the model keeps a meter course only when its times rise.
    struct Case
    {
        const char* what;
        std::uint8_t numerator, power;
        std::vector<logic::Signature> read;
    };
    // `power` is the denominator as a power of two, so 2 stands for quarters. In both cases the
    // event at beat 0 takes the place of the 4/4 base, and one meter is left at position 0.
    const std::vector<Case> cases {
        { "the base repeated", 4, 2, { { 0, 4, 4 }, { 11520, 2, 4 } } },
        { "another meter", 3, 2, { { 0, 3, 4 }, { 11520, 2, 4 } } },
    };
    for (const auto& c : cases)
    {
        auto file = base();
        int written = 0, refused = 0;
        // The change is given at beat 12 and comes back at tick 11520, as a beat has 960 ticks.
        ASSERT_TRUE (tonvik::setLogicSignatures (file, 4, 4, { { "12", "signature", {}, {}, 2, 4, "test" } }, written, refused));
        // Bytes 6 and 10 of a sequence's head hold the two numbers that tell it from the others.
        // The template must hold the sequence 1, 0, since the iterator is used without a check.
        auto& sequence = *std::find_if (file.blocks.begin(), file.blocks.end(), [] (const tonvik::LogicBlock& b) {
            return b.tag == "qSvE" && logic::read32 (b.head, 6) == 1u && logic::read32 (b.head, 10) == 0u;
        });
        auto& payload = sequence.payload;
        // The 48 bytes from 80 on are the three 16-byte units of the change to 2/4. Their copy
        // becomes the opening event and is inserted in front of them, so that the positions still
        // rise.
        Bytes opening (payload.begin() + 80, payload.begin() + 128);
        // Positions are stored as ticks plus 38400, so 38400 is beat 0.
        logic::write32 (opening, 4, 38400);
        logic::write32 (opening, 28, 38400);
        opening[11] = c.power;
        opening[12] = c.numerator;
        opening[15] = 0;
        payload.insert (payload.begin() + 80, opening.begin(), opening.end());

        const auto read = readBytes (bytesOf (file));
        ASSERT_EQ (read.error, "") << c.what;
        EXPECT_EQ (read.document->signatures, c.read) << c.what;
        EXPECT_EQ (read.document->eventsNotRead, 0) << c.what;

        // The read document goes on through the DAWproject conversion and its check into the
        // model, because two meters at beat 0 would do their harm there: the course would no
        // longer rise.
        const auto conversion = logic::convert (*read.document, "Logic Pro", "11", "/songs/Song.logicx");
        ASSERT_TRUE (conversion.project) << c.what;
        const auto checked = tonvik::readDawProject (*conversion.project);
        ASSERT_TRUE (checked.project) << c.what;
        const auto model = tonvik::toProjectModel (*checked.project, nullptr, { "/songs/Song.logicx", "logic", std::string (64, 'a'), 0, 0 });
        EXPECT_EQ (model.timeSigNum, std::to_string (c.numerator)) << c.what;
        // The model keeps its times as text in beats. Multiplied by 960 and rounded they are ticks
        // again, "12" giving 11520, so the same expected list serves for the reader and for the
        // model. A change without a time counts as beat 0.
        std::vector<logic::Signature> meters;
        for (const auto& change : model.tempoChanges)
            if (change.kind == "signature")
                meters.push_back ({ static_cast<std::uint32_t> (std::lround (std::stod (change.time.value_or ("0")) * 960)), change.numerator, change.denominator });
        EXPECT_EQ (meters, c.read) << c.what;
        EXPECT_EQ (model.importFindings.find ("dawproject_teil_ausgelassen"), std::string::npos) << c.what << ": " << model.importFindings;
    }
}

TEST (LogicReader, CutOrForeignDataFailsNamingTheBlockAndByte)
{
    const auto whole = bytesOf (base());
    const auto song = base().blocks[0].payload.size();
    // Block 2 begins behind the 24 bytes of the file's header, the 36 bytes of the first block's
    // head and the song's payload.
    const auto secondBlock = 24 + 36 + song;
    struct Case
    {
        Bytes bytes;
        std::string error;
    };
    auto notSong = base();
    // With the first two blocks swapped both are still whole, so the refusal comes from their
    // order alone.
    std::swap (notSong.blocks[0], notSong.blocks[1]);
    auto wiped = whole;
    std::fill (wiped.begin() + static_cast<std::ptrdiff_t> (secondBlock), wiped.begin() + static_cast<std::ptrdiff_t> (secondBlock + 80), 0);
    const auto size = " of " + std::to_string (whole.size());
    // The cuts stop at different stages: 20 bytes are less than the header, 24 + 30 ends inside
    // the first head of 36 bytes, 24 + 36 + 10 leaves ten bytes of the song's payload, and
    // secondBlock + 40 leaves four of the next one. Blocks are counted from 1. The question marks
    // are escaped because two of them before a closing bracket form a trigraph.
    const std::vector<Case> cases {
        { {}, "ProjectData: not Logic project data (its first bytes are not 23 47 C0 AB)" },
        { { 'b', 'p', 'l', 'i', 's', 't' }, "ProjectData: not Logic project data (its first bytes are not 23 47 C0 AB)" },
        { Bytes (whole.begin(), whole.begin() + 20), "ProjectData is too short" },
        { Bytes (whole.begin(), whole.begin() + 24 + 30), "ProjectData block header is incomplete: block 1 (Song) at byte 24" },
        { Bytes (whole.begin(), whole.begin() + 24 + 36 + 10), "ProjectData block payload is incomplete: block 1 (Song) at byte 24" },
        { Bytes (whole.begin(), whole.begin() + secondBlock + 40),
          "ProjectData block payload is incomplete: block 2 (EvSq) at byte " + std::to_string (secondBlock) },
        { bytesOf (notSong), "ProjectData: the song block is missing at byte 24" },
        // Cut at a block's end, the header's size is all that tells of the loss.
        { Bytes (whole.begin(), whole.begin() + 24), "ProjectData is cut off: block 1 at byte 24" + size },
        { Bytes (whole.begin(), whole.begin() + static_cast<std::ptrdiff_t> (secondBlock)),
          "ProjectData is cut off: block 2 at byte " + std::to_string (secondBlock) + size },
        // Wiped bytes read as empty blocks of no tag until the walk meets a real head again.
        { wiped, "ProjectData block header is zero bytes only: block 2 (?\?\?\?) at byte " + std::to_string (secondBlock) },
    };
    for (const auto& c : cases)
    {
        const auto read = readBytes (c.bytes);
        EXPECT_FALSE (read.document) << c.error;
        EXPECT_EQ (read.error, c.error);
    }

    // Only a size beyond the file's end tells of a cut: the songs of older GarageBand versions
    // keep another number there.
    auto smaller = whole;
    // Bytes 16 to 19 of the header hold the size that the cut-off check compares with the file's.
    // Zeroed they read as 0, which is not beyond the file's end.
    std::fill (smaller.begin() + 16, smaller.begin() + 20, 0);
    EXPECT_EQ (readBytes (smaller).error, "");
}

TEST (LogicReader, WipedEventsTagsAndPlugInSlotsAreRefused)
{
    const auto& templates = tonvik::logicTemplates();
    auto song = base();
    std::string error;
    ASSERT_TRUE (tonvik::fillLogicMidiRegions (song, templates.regionPrototypes, { { "R", 1, { { 0, 60, 100, 240 }, { 240, 62, 100, 240 } }, 0, 0 } }, error))
        << error;
    std::vector<std::string> errors;
    tonvik::addLogicInstrumentPlugins (song, templates.pluginDonors, { { 1, "Synth", plist (1635085685, 1), "", true } }, errors);
    ASSERT_TRUE (errors.empty());
    // The song has to read without error before anything is wiped; otherwise the errors below
    // could not be put down to the wiping.
    ASSERT_EQ (readBytes (bytesOf (song)).error, "");

    // The inner lambda takes group and index by value because it outlives this call; references to
    // the parameters would dangle.
    const auto sequence = [] (std::uint32_t group, std::uint32_t index) {
        return [=] (const tonvik::LogicBlock& b) { return b.tag == "qSvE" && logic::read32 (b.head, 6) == group && logic::read32 (b.head, 10) == index; };
    };
    // Finds a region's sequence by its first event. The low four bits of the kind are masked off,
    // so 0x90 to 0x9F count as notes.
    const auto regionNotes = [] (const tonvik::LogicBlock& b) {
        return b.tag == "qSvE" && ! b.payload.empty() && (b.payload[0] & 0xF0) == tonvik::logicNoteEvent;
    };
    // A slot's name begins at byte 120, so a zero there means that the slot names no plug-in. The
    // size is tested first to keep that access within the payload.
    const auto filledSlot = [] (const tonvik::LogicBlock& b) { return b.tag == "UCuA" && b.payload.size() > 184 && b.payload[120] != 0; };
    // Gives a block's index rather than an iterator, as the index stays valid in the copies of the
    // song made below. If nothing matches it is the number of blocks, which the assertion on the
    // largest of the three catches.
    const auto at = [&] (auto&& test) { return static_cast<std::size_t> (std::find_if (song.blocks.begin(), song.blocks.end(), test) - song.blocks.begin()); };
    const auto notesBlock = at (regionNotes), tempoBlock = at (sequence (3, 0)), slotBlock = at (filledSlot);
    ASSERT_LT (std::max ({ notesBlock, tempoBlock, slotBlock }), song.blocks.size());
    const auto zero = [] (Bytes& bytes, std::size_t from, std::size_t count) {
        std::fill (bytes.begin() + static_cast<std::ptrdiff_t> (from), bytes.begin() + static_cast<std::ptrdiff_t> (from + count), 0);
    };

    auto firstNote = song;
    // A note takes two units of 16 bytes, so wiping 32 bytes gives the "2 units" of the message;
    // the second note stays whole.
    zero (firstNote.blocks[notesBlock].payload, 0, 32);
    auto tempo = song;
    auto& tempoEvents = tempo.blocks[tempoBlock].payload;
    // The zero unit goes in front of the last 16 bytes, the end record. Behind that record it
    // would no longer be among the sequence's events.
    tempoEvents.insert (tempoEvents.end() - 16, 16, 0);
    auto slot = song;
    // The codes that name the plug-in take the twelve bytes from 132 on. The name at 120 is left,
    // so the slot still looks filled.
    zero (slot.blocks[slotBlock].payload, 132, 12);
    // The slot's tag wiped instead.
    std::size_t slotAt = tonvik::logicHeaderSize;
    // Adds up the header and the heads and payloads in front of the slot, which gives the byte its
    // block starts at and the errors have to name.
    for (std::size_t b = 0; b < slotBlock; ++b)
        slotAt += tonvik::logicHeadSize + song.blocks[b].payload.size();
    auto tagBytes = bytesOf (song);
    zero (tagBytes, slotAt, 4);
    const auto place = "block " + std::to_string (slotBlock + 1);
    // A slot the strip leaves empty is short and may be zeros only.
    auto emptySlot = song;
    emptySlot.blocks[slotBlock].payload.assign (176, 0);
    // Wiped from its first byte, the slot's kind reads as an empty slot's.
    auto slotFromStart = song;
    // Clearing bytes 0 to 143 takes the kind, the name and the codes together. The error must be
    // the same as with the codes alone wiped, though nothing at the start tells of a slot any
    // more.
    zero (slotFromStart.blocks[slotBlock].payload, 0, 144);
    // GarageBand 10.4.12 keeps a strip's name in 192 bytes beside its slots; a short name leaves
    // zeros where a slot has its codes.
    auto stripName = song;
    Bytes name { 0xC4, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0x35, 0x12, 0, 0, 0, 0 };
    for (const char c : std::string_view ("0.4s Snare Chamber"))
        name.push_back (static_cast<std::uint8_t> (c));
    // The 16 leading bytes and the 18 characters end at byte 34, so the resize leaves zeros up to
    // 175, the codes' place at 132 to 143 among them. With the 16 bytes added next the block has
    // 192.
    name.resize (176);
    name.insert (name.end(), 16, 0x5A);
    // Inserted behind the slot, the block leaves the slot's number and byte as they were.
    stripName.blocks.insert (stripName.blocks.begin() + static_cast<std::ptrdiff_t> (slotBlock) + 1,
                             { "UCuA", song.blocks[slotBlock].head, std::move (name) });

    const std::pair<Bytes, std::string> cases[] {
        { bytesOf (firstNote), "ProjectData events are zero bytes only: 2 units" },
        { bytesOf (tempo), "ProjectData events are zero bytes only: 1 units" },
        { bytesOf (slot), "ProjectData plug-in slot is zero bytes only where it names its plug-in: " + place + " (AuCU) at byte " + std::to_string (slotAt) },
        { tagBytes, "ProjectData block header is zero bytes only: " + place + " (?\?\?\?) at byte " + std::to_string (slotAt) },
        { bytesOf (emptySlot), "" },
        { bytesOf (slotFromStart), "ProjectData plug-in slot is zero bytes only where it names its plug-in: " + place + " (AuCU) at byte " + std::to_string (slotAt) },
        { bytesOf (stripName), "" },
    };
    // An empty expected error means that the song has to read, so a document must be there exactly
    // when no error is expected.
    for (const auto& [bytes, expected] : cases)
    {
        const auto read = readBytes (bytes);
        EXPECT_EQ (read.error, expected);
        EXPECT_EQ (read.document.has_value(), expected.empty()) << expected;
    }
}

TEST (LogicReader, EveryCutOfAnExportFailsNamingWhereItStopped)
{
    auto file = base();
    std::vector<std::string> errors;
    tonvik::addLogicInstrumentPlugins (file, tonvik::logicTemplates().pluginDonors, { { 1, "Synth", plist (1635085685, 1), "", true } }, errors);
    ASSERT_TRUE (errors.empty());
    const auto whole = bytesOf (file);
    std::vector<std::size_t> sizes;
    // A step of 7 lets the cuts fall at changing places within heads and payloads.
    for (std::size_t size = 0; size < whole.size(); size += 7)
        sizes.push_back (size);
    std::size_t blockEnd = tonvik::logicHeaderSize;
    // Adds the cuts at the ends of blocks, which the steps could miss and where no block is left
    // incomplete. The last block is left out because its end is the end of the whole file, which
    // reads.
    for (std::size_t b = 0; b + 1 < file.blocks.size(); ++b)
        sizes.push_back (blockEnd += tonvik::logicHeadSize + file.blocks[b].payload.size());
    for (const auto size : sizes)
    {
        const Bytes cut (whole.begin(), whole.begin() + static_cast<std::ptrdiff_t> (size));
        const auto read = readBytes (cut);
        EXPECT_FALSE (read.document) << size;
        EXPECT_NE (read.error, "") << size;
        // Cuts of up to 24 bytes hold no part of a block, so their errors need not name a place.
        if (size > 24)
        {
            EXPECT_NE (read.error.find (" at byte "), std::string::npos) << read.error;
        }
    }
}

TEST (LogicReader, BlocksOfUnknownKindsAreSkippedAndCounted)
{
    auto file = base();
    // Real bundles carry header bytes of their version and blocks no export writes.
    file.header[4] = 0x11;
    file.header[15] = 0x22;
    file.blocks.insert (file.blocks.begin() + 3, blockOf ("xuaF", Bytes (40, 7)));
    file.blocks.insert (file.blocks.begin() + 5, blockOf ("xuaF", {}));
    // The literal is split because the hex escape would otherwise swallow a, b and c as further
    // digits. Turned round, the tag reads "cba" and then the byte 1, which is not printable and
    // shows as a question mark.
    file.blocks.push_back (blockOf ("\x01" "abc", Bytes (3, 0)));
    const auto read = readBytes (bytesOf (file));
    ASSERT_EQ (read.error, "");
    EXPECT_EQ (read.document->unknownTags, (std::map<std::string, std::int64_t> { { "Faux", 2 }, { "cba?", 1 } }));
    EXPECT_EQ (read.document->tracks.size(), 2u);

    const auto conversion = logic::convert (*read.document, "Logic Pro", "11", "/songs/Song.logicx");
    ASSERT_TRUE (conversion.project);
    ASSERT_FALSE (conversion.findings.empty());
    // The unknown blocks make one finding, the first of the list, with the count of each tag in
    // its text and their sum, 2 + 1, as its number.
    EXPECT_EQ (conversion.findings[0], (tonvik::ImportFinding { "logic_block_unbekannt", "Faux 2, cba? 1", 3 }));
}

TEST (LogicReader, ARegionNumberedLikeATrackAreaBlockKeepsItsOwnBlocks)
{
    // The 185th region the export writes takes the number 0x4000000 of the sequences that an
    // added instrument track brings along; the region's own blocks come behind them.
    const auto& templates = tonvik::logicTemplates();
    auto file = base();
    std::string error;
    // The added track has to be there before the regions are filled in, since every other region
    // goes to track 2.
    ASSERT_TRUE (tonvik::addLogicInstrumentTracks (file, templates.oneInstrumentReference, templates.twoInstrumentReference, 2, error)) << error;
    std::vector<tonvik::LogicRegionSpec> specs;
    // Pitches repeat after twelve regions, so neighbours differ and a region that got another's
    // notes shows. Region 184, the 185th, has pitch 60 + 184 % 12 = 64 and starts at 184 * 3840.
    for (std::uint32_t r = 0; r < 186; ++r)
        specs.push_back ({ "R", 1 + static_cast<std::int32_t> (r % 2), { { 0, 60 + r % 12, 100, 240 } }, r * 3840, 0 });
    ASSERT_TRUE (tonvik::fillLogicMidiRegions (file, templates.regionPrototypes, specs, error)) << error;

    const auto read = readBytes (bytesOf (file));
    ASSERT_EQ (read.error, "");
    const auto& regions = read.document->midiRegions;
    ASSERT_EQ (regions.size(), specs.size());
    const auto region184 = std::find_if (regions.begin(), regions.end(), [] (const logic::MidiRegion& r) { return r.position == 184 * 3840; });
    ASSERT_NE (region184, regions.end());
    EXPECT_EQ (region184->notes, (std::vector<logic::Note> { { 0, 64, 100, 240 } }));
    EXPECT_EQ (region184->length, 3840u);
}

TEST (LogicReader, EventsOfOtherKindsAreCountedAndTheNotesAroundThemKept)
{
    Bytes notes;
    // Appends a note of two units. The top bit of byte 23, the second unit's byte 7, marks that
    // unit as a continuation of the first.
    const auto note = [&] (std::uint32_t position, std::uint8_t pitch, std::uint8_t velocity, std::uint32_t length)
    {
        Bytes event (32, 0);
        event[0] = 0x90;
        logic::write32 (event, 4, position + 38400);
        event[11] = velocity;
        event[12] = pitch;
        event[16] = 0x40;
        event[23] = 0x89;
        logic::write32 (event, 28, length);
        notes.insert (notes.end(), event.begin(), event.end());
    };
    note (0, 60, 100, 480);
    Bytes controller (32, 0);
    controller[0] = 0xB0;
    controller[16 + 7] = 0x88; // a continuation unit, skipped with its lead
    notes.insert (notes.end(), controller.begin(), controller.end());
    note (480, 128, 100, 480); // no MIDI key
    note (960, 62, 0, 480);    // no velocity
    note (1440, 64, 90, 240);
    notes.insert (notes.end(), { 0xF1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0 });
    note (1920, 65, 90, 240); // behind the end record

    std::int64_t unreadable = 0, notRead = 0;
    const auto read = logic::readNoteEvents (notes, unreadable, notRead);
    EXPECT_EQ (read, (std::vector<logic::Note> { { 0, 60, 100, 480 }, { 1440, 64, 90, 240 } }));
    // The two unreadable notes are the one with pitch 128, beyond the highest MIDI key 127, and
    // the one with velocity 0. The controller counts once under notRead although it has two units,
    // and the note behind the end record counts nowhere.
    EXPECT_EQ (unreadable, 2);
    EXPECT_EQ (notRead, 1);
}

TEST (LogicReader, MarkerNamesComeOutOfTheirRtf)
{
    // The font and colour groups hold text that must not get into the name. The space that ends
    // the prefix closes the control word \cf2 and is no part of the name either.
    const std::string prefix = "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2822\n"
                               "\\cocoatextscaling0\\cocoaplatform0{\\fonttbl\\f0\\fnil\\fcharset0 HelveticaNeue;}\n"
                               "{\\colortbl;\\red255\\green255\\blue255;\\red255\\green255\\blue255;}\n"
                               "{\\*\\expandedcolortbl;;\\cssrgb\\c100000\\c100000\\c100000\\c67000;}\n"
                               "\\pard\\tx560\\tx1120\\pardirnatural\\partightenfactor0\n\n\\f0\\fs24 \\cf2 ";
    const std::vector<std::pair<std::string, std::string>> cases {
        { "Intro", "Intro" },
        { "Chorus \\{1\\} \\\\ end", "Chorus {1} \\ end" },
        { "Caf\\'e9", "Caf\xc3\xa9" },
        { "\\u20013?\\u-255?", "\xe4\xb8\xad\xef\xbc\x81" },
        { "\\u-10179?\\u-8704?", "\xf0\x9f\x98\x80" },
        { "two\\\nlines", "twolines" },
        { "\\u-8704?half", "\xef\xbf\xbdhalf" },
    };
    for (const auto& [rtf, name] : cases)
        EXPECT_EQ (logic::rtfPlainText (prefix + rtf + "}"), name) << rtf;
    EXPECT_EQ (logic::rtfPlainText ("{\\rtf1 cut \\'4"), "cut ") << "a cut escape";
    EXPECT_EQ (logic::rtfPlainText ("plain"), "plain");
}

TEST (LogicPluginStates, EachSlotGivesItsPresetOrItsReason)
{
    auto file = base();
    std::vector<std::string> errors;
    tonvik::addLogicInstrumentPlugins (file, tonvik::logicTemplates().pluginDonors, { { 1, "Synth", plist (1635085685, 1400467060), "", true } }, errors);
    // The leading flag chooses between instrument and audio tracks, and the number counts within
    // that kind: audio track 1 is the song's second track, logic_track_1. The closing flag says
    // whether the effect is switched on, so Echo is expected back as disabled.
    tonvik::addLogicEffectPlugins (file, tonvik::logicTemplates().pluginDonors,
                                   { { true, 1, "Echo", plist (1635083896, 1684368505), false }, { false, 1, "Comp", plist (1635083896, 1668246896), true },
                                     { false, 1, "Gate", plist (1635083896, 1734439013), true } },
                                   errors);
    ASSERT_TRUE (errors.empty()) << errors.front();

    // The audio track's second effect names other codes than its preset, the third keeps none.
    const auto slotNamed = [&] (std::string_view name) -> tonvik::LogicBlock& {
        // The lambda returns a reference so that the edits below change the file's own block;
        // without the stated return type they would change a copy. The name must belong to a slot
        // of the file, as the search result is used unchecked.
        return *std::find_if (file.blocks.begin(), file.blocks.end(), [&] (const tonvik::LogicBlock& b) {
            return b.tag == "UCuA" && b.payload.size() > 132 && std::string_view (reinterpret_cast<const char*> (b.payload.data()) + 120, name.size()) == name;
        });
    };
    // This overwrites one of the codes in the slot and leaves the preset behind it alone, so the
    // two disagree.
    logic::write32 (slotNamed ("Comp").payload, 140, 0x78787878);
    auto& gate = slotNamed ("Gate").payload;
    // Zeroes the settings from 172 on but keeps the name, the codes and the closing 16 bytes, so
    // the slot still counts as a plug-in and is reported with a reason.
    std::fill (gate.begin() + 172, gate.end() - 16, 0);

    const auto bytes = bytesOf (file);
    const auto states = logic::readLogicPluginStates (bytes.data(), bytes.size());
    // The states follow the tracks, and within a track the instrument comes before its effects:
    // Synth and Echo, then Comp and Gate. Slots whose settings can't be used are listed too.
    ASSERT_EQ (states.size(), 4u);
    EXPECT_EQ (states[0].deviceName, "Synth");
    EXPECT_EQ (states[0].role, "instrument");
    EXPECT_EQ (states[0].reason, "");
    EXPECT_EQ (states[0].stateKind, "aupreset");
    EXPECT_EQ (states[0].trackKey, "logic_track_0");
    EXPECT_EQ (states[1].deviceName, "Echo");
    EXPECT_EQ (states[1].enabled, false);
    EXPECT_EQ (states[1].reason, "");
    EXPECT_EQ (states[2].reason, tonvik::settingsMismatchReason);
    EXPECT_EQ (states[3].reason, tonvik::settingsMissingReason);
    EXPECT_EQ (states[3].trackKey, "logic_track_1");

    // Logic's own instruments keep settings blocks where an Audio Unit keeps its codes.
    const auto stock = [&] {
        // Works on a copy in which the first slot with a name in S, the Synth, gets other bytes at
        // 132. That slot is then reported as built in and unsupported, and the list still has four
        // entries.
        auto withStock = file;
        auto& synth = std::find_if (withStock.blocks.begin(), withStock.blocks.end(), [] (const tonvik::LogicBlock& b) {
                          return b.tag == "UCuA" && b.payload.size() > 136 && b.payload[120] == 'S';
                      })->payload;
        std::copy_n ("GAME", 4, synth.begin() + 132);
        return bytesOf (withStock);
    }();
    const auto builtIn = logic::readLogicPluginStates (stock.data(), stock.size());
    ASSERT_EQ (builtIn.size(), 4u);
    EXPECT_EQ (builtIn[0].deviceName, "Synth");
    EXPECT_EQ (builtIn[0].format, "builtin");
    EXPECT_EQ (builtIn[0].reason, tonvik::formatNotSupportedReason);

    // The first four bytes are right, but the header of 24 bytes is cut after five. This reader
    // returns no error, just an empty list.
    const Bytes garbage { 0x23, 0x47, 0xC0, 0xAB, 1 };
    EXPECT_TRUE (logic::readLogicPluginStates (garbage.data(), garbage.size()).empty());
}
