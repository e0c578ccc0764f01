/*
 * Checks the song reader against files built in memory and against real songs from a fixture
 * folder. The built files nest three layers: a body of chunks, a song stream that wraps it with
 * properties and a Hash, and a block file with two saved states, of which the one with the higher
 * save counter is the newest. The tests damage one layer at a time and check whether the reader
 * refuses the file, falls back to the older state, or reads on and marks the result as cut off or
 * as having damaged properties. A refused file may still carry properties in the read result,
 * whereas those of a readable song are in its document.
 */
#include "Core/Bytes/BigEndian.h"
#include "Core/Formats/Reason/ReasonAudio.h"
#include "Core/Formats/Reason/ReasonContainer.h"
#include "Core/Formats/Reason/ReasonSongReader.h"
#include "Support/ReasonExampleSong.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace
{
using namespace tonvik::test::reason;
using Properties = std::vector<std::pair<std::string, std::string>>;

tonvik::ReasonRead readBytes (const Bytes& bytes)
{
    return tonvik::readReason (bytes.data(), bytes.size());
}

// Does no range check: at + length must lie inside bytes.
std::string textAt (const Bytes& bytes, std::size_t at, std::size_t length)
{
    return std::string (reinterpret_cast<const char*> (bytes.data() + at), length);
}

// Read straight from the layout's tables, not through the reader, so that a misreading shared
// by the writer and the reader shows here.
TEST (ReasonSongWriter, FollowsTheFileLayout)
{
    const auto file = exampleSong();
    EXPECT_EQ (textAt (file, 0, 8), "X15_FILE");
    EXPECT_EQ (tonvik::readBe64 (file.data() + 16), 2u);
    EXPECT_EQ (tonvik::readBe64 (file.data() + 34), 1u);
    // Blocks are 262144 bytes and are counted from 0 after a 52-byte file head, so block n starts
    // at 52 + n * 262144.
    const auto indexBlock = tonvik::readBe64 (file.data() + 24);
    const auto index = 52 + indexBlock * 262144;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (file[index + i], 0xFF);

    // First record: the song stream, one block.
    auto at = index + 12;
    // A record holds the stream number (4 bytes), the stream's length (8), the block count (8),
    // the block numbers (8 each) and a 4-byte separator. With one block the separator is at 20 + 8
    // = 28. The offsets below hold only for that count, hence the ASSERT before them.
    EXPECT_EQ (tonvik::readBe32 (file.data() + at), 1u);
    const auto songLength = tonvik::readBe64 (file.data() + at + 4);
    ASSERT_EQ (tonvik::readBe64 (file.data() + at + 12), 1u);
    const auto songStart = 52 + tonvik::readBe64 (file.data() + at + 20) * 262144;
    const std::uint8_t separator[] { 0xC0, 0xCA, 0xC0, 0x1A };
    EXPECT_EQ (std::memcmp (file.data() + at + 28, separator, 4), 0);
    EXPECT_EQ (textAt (file, songStart, 4), "FORM");
    EXPECT_EQ (textAt (file, songStart + 8, 4), "X15S");
    EXPECT_EQ (textAt (file, songStart + 12, 4), "CAT ");
    EXPECT_EQ (textAt (file, songStart + 20, 4), "WWWI");
    const auto cat = tonvik::readBe32 (file.data() + songStart + 16);
    // A chunk of odd size is followed by a padding byte that its size leaves out, so each step to
    // the next chunk adds size % 2.
    const auto remb = songStart + 20 + cat + cat % 2;
    EXPECT_EQ (textAt (file, remb, 4), "FORM");
    EXPECT_EQ (textAt (file, remb + 8, 4), "REMB");
    const auto body = remb + 12;
    EXPECT_EQ (textAt (file, body, 4), "BODY");
    const auto bodyLength = tonvik::readBe32 (file.data() + body + 4);
    EXPECT_EQ (textAt (file, body + 8, 6), "RS1300");
    const auto hash = body + 8 + bodyLength + bodyLength % 2;
    EXPECT_EQ (textAt (file, hash, 4), "Hash");
    EXPECT_EQ (tonvik::readBe32 (file.data() + hash + 4), 37u);
    // The Hash chunk ends the stream: 8 bytes of chunk head, 37 of content and 1 of padding. The
    // stream length in the index counts that padding byte as well.
    EXPECT_EQ (hash + 8 + 37 + 1 - songStart, songLength);

    // Second record: the recording, two blocks.
    at += 32;
    EXPECT_EQ (tonvik::readBe32 (file.data() + at), 2u);
    // 1024 + 4 * 88200 = 353824 bytes, which is more than one block of 262144 and so needs two.
    EXPECT_EQ (tonvik::readBe64 (file.data() + at + 4), 1024u + 4 * 88200);
    ASSERT_EQ (tonvik::readBe64 (file.data() + at + 12), 2u);
    const auto audioStart = 52 + tonvik::readBe64 (file.data() + at + 20) * 262144;
    const std::uint8_t signature[] { 0x05, 0x13, 0xA9, 0x97, 0xBC, 0x01, 0x03, 0x00, 0, 0, 0, 0, 1 };
    EXPECT_EQ (std::memcmp (file.data() + audioStart, signature, sizeof signature), 0);
    EXPECT_EQ (tonvik::readBe32 (file.data() + audioStart + 13), 44100u);
}

TEST (ReasonSongReader, ReadsTheNewestStateWithItsPropertiesTreeAndRecordings)
{
    const auto read = readBytes (exampleSong());
    ASSERT_TRUE (read.document) << read.error;
    const auto& document = *read.document;
    EXPECT_EQ (document.version, "RS1300");
    EXPECT_FALSE (document.olderState);
    ASSERT_EQ (document.properties.size(), 1u);
    EXPECT_EQ (document.properties[0], (std::pair<std::string, std::string> { "PROGRAMVERSION", "11.3.0" }));
    ASSERT_EQ (document.audioStreams.size(), 1u);
    // The stream with its 44100 Hz and 88200 frames; at one channel that is 2 seconds of sound.
    EXPECT_EQ (document.audioStreams.at (2), (tonvik::ReasonAudioStream { 2, 1, 44100, 88200 }));

    const auto& root = document.chunks.front();
    EXPECT_EQ (root.id, "BODY");
    EXPECT_TRUE (root.container);
    EXPECT_EQ (root.offset, 0u);
    EXPECT_EQ (root.length, document.data.size());
    // The chunks lie in one flat list with a parent before its children, and end is the index just
    // past a chunk's last descendant. For the root that is the size of the list.
    EXPECT_EQ (root.end, document.chunks.size());
    const auto top = document.children (0);
    ASSERT_EQ (top.size(), 3u);
    EXPECT_EQ (document.chunks[top[0]].id, "SNGI");
    EXPECT_FALSE (document.chunks[top[0]].container);
    // Offsets point at a chunk's content, counted from the start of the body: a 128-byte body head
    // plus 8 bytes of chunk head give 136.
    EXPECT_EQ (document.chunks[top[0]].offset, 136u);
    EXPECT_EQ (document.chunks[top[0]].length, 19u);
    EXPECT_EQ (document.chunks[top[1]].id, "RACK");
    EXPECT_TRUE (document.chunks[top[1]].container);
    // The 19 bytes of SNGI are padded to 20. RACK is a container, so its content starts after 12
    // bytes: id, size and type.
    EXPECT_EQ (document.chunks[top[1]].offset, 136u + 20 + 12);
    EXPECT_EQ (document.children (top[1]).size(), 3u);
    EXPECT_EQ (document.chunks[top[2]].id, "TTCT");
    EXPECT_EQ (document.chunks[top[2]].end, document.chunks.size());
}

TEST (ReasonSongReader, RefusesWhatIsNotAReadableSong)
{
    const auto body = exampleBody();
    const auto song = songStream (body);

    // Three bytes can't hold even the 8-byte head of another chunk, so a body must end exactly
    // where its last chunk does.
    auto trailing = body;
    trailing.insert (trailing.end(), { 1, 2, 3 });
    auto oneTrailing = body;
    oneTrailing.push_back (9);
    // The root is depth 0 and the 63 NEST forms take depths 1 to 63, which puts the plain LEAF at
    // depth 64. That is still accepted.
    Bytes deep = chunk ("LEAF", {});
    for (int i = 0; i < 63; ++i)
        deep = form ("NEST", { deep });
    // Here the loop wraps a form that is itself a NEST, so the innermost container sits at depth
    // 64 and is refused.
    Bytes tooDeep = form ("NEST", {});
    for (int i = 0; i < 63; ++i)
        tooDeep = form ("NEST", { tooDeep });
    Bytes oldText (40, ' ');
    // Copies the 31 characters without the terminating zero; the rest of the 40 bytes stays blank.
    // This text alone decides the answer, and a file that starts with it is reported as encrypted.
    std::memcpy (oldText.data(), "Propellerheads Reason Song File", 31);
    const auto whole = exampleSong();
    auto notX15 = whole;
    notX15[3] = 'Y';

    // Several cases keep a sound older state and are refused all the same: a newest index block
    // without its FF bytes, or a newest stream of 300000 bytes that names a single block of
    // 262144, does not lead to the older state. Equal counters are refused because neither state
    // can be called the newest. The file of 51 bytes is one short of the file head.
    const struct
    {
        const char* what;
        Bytes file;
        const char* error;
    } cases[] = {
        { "30 bytes", Bytes (30, 'X'), "not a Reason song" },
        { "old song text", oldText, "song stored encrypted" },
        { "51 bytes", Bytes (whole.begin(), whole.begin() + 51), "not a Reason song" },
        { "another signature", notX15, "not a Reason song" },
        { "equal save counters", songFile ({ 3, { { 1, song } } }, { 3, { { 1, song } } }), "version unclear" },
        { "newest index block without FF bytes", songFile ({ 2, { { 1, song } }, true, true }, { 1, { { 1, song } } }), "song part damaged" },
        { "three trailing body bytes", songFile ({ 2, { { 1, songStream (trailing) } } }, { 1, { { 1, songStream (trailing) } } }),
          "song part damaged" },
        { "one trailing body byte", songFile ({ 2, { { 1, songStream (oneTrailing) } } }, { 1, {}, false }), "song part damaged" },
        { "container at depth 64", simpleSong (join ({ bodyHead(), tooDeep })), "song part damaged" },
        { "newest stream longer than its blocks", songFile ({ 2, { { 1, song, std::vector<std::uint64_t> { 2 }, 300000 } } }, { 1, { { 1, song } } }),
          "song part damaged" },
    };
    for (const auto& c : cases)
    {
        const auto read = readBytes (c.file);
        EXPECT_FALSE (read.document) << c.what;
        EXPECT_EQ (read.error, c.error) << c.what;
        // A refusal for damage or a wrong format hands out no properties, so a caller can tell it
        // from that of an encrypted song.
        EXPECT_TRUE (read.properties.empty()) << c.what;
    }
    EXPECT_TRUE (readBytes (simpleSong (join ({ bodyHead(), deep }))).document) << "plain chunks at depth 64";
}

TEST (ReasonSongReader, FallsBackToTheOlderStateWithoutRecordings)
{
    const auto body = exampleBody();
    auto noDigit = body;
    // The body starts with its version text, "RS1300"; this turns the sixth character into a
    // letter, and the body is no longer taken for one.
    noDigit[5] = 'x';
    const struct
    {
        const char* what;
        Bytes newest;
    } cases[] = {
        { "no Hash", songStream (body, {}, false) },
        { "sixth byte not a digit", songStream (noDigit) },
        { "no properties", songStream (body, {}, true, false) },
        { "empty song stream", Bytes {} },
    };
    for (const auto& c : cases)
    {
        // The newest state carries a recording and the older one does not. The empty audioStreams
        // below shows that recordings of the newest state are not mixed into the older document.
        const auto file = songFile ({ 5, { { 1, c.newest }, exampleRecording() } }, { 4, { { 1, songStream (body, { { "A", "b" } }) } } });
        const auto read = readBytes (file);
        ASSERT_TRUE (read.document) << c.what << ": " << read.error;
        EXPECT_TRUE (read.document->olderState) << c.what;
        EXPECT_TRUE (read.document->audioStreams.empty()) << c.what;
        EXPECT_EQ (read.document->properties.size(), 1u) << c.what;

        // The same newest stream with no older song to fall back on is refused.
        const auto alone = readBytes (songFile ({ 5, { { 1, c.newest } } }, { 4, {}, false }));
        EXPECT_EQ (alone.error, "song part damaged") << c.what;
    }
}

// Reason 11 and earlier store every body enciphered behind a head that says so; the properties
// in front of it stay plain, and without a Hash chunk, as those songs are saved.
TEST (ReasonSongReader, AnEncryptedBodyIsRefusedWithTheSongsProperties)
{
    // The 8 bytes at 120 close the 128-byte body head and mark the body as encrypted. The bytes
    // pushed after them are filler that stands for enciphered content.
    Bytes encrypted = bodyHead ("RSN700");
    const std::uint8_t mark[] { 0xE7, 0x1F, 0xDE, 0x31, 0x00, 0x00, 0x40, 0x00 };
    std::memcpy (encrypted.data() + 120, mark, 8);
    for (int i = 0; i < 333; ++i)
        encrypted.push_back (static_cast<std::uint8_t> (i * 151 + 7));
    // Changes one byte of the mark, 0x40 to 0x80. The body then counts as an ordinary one, its
    // filler can't be read as chunks, and the error is damage instead of encryption.
    auto otherSections = encrypted;
    otherSections[126] = 0x80;
    const Bytes properties = songStream (encrypted, { { "PROGRAMVERSION", "7.1.2" }, { "SONGTEMPO", "120000" } }, false);
    const auto plain = songStream (exampleBody(), { { "PROGRAMVERSION", "12.7.0" } });
    const Properties expected { { "PROGRAMVERSION", "7.1.2" }, { "SONGTEMPO", "120000" } };

    // An encrypted newest body ends the search: the plain older state is not opened in its place,
    // and the properties come from the newest. Only when the newest stream has no body does the
    // older state decide. Neither a missing Hash nor a missing properties list changes the error.
    const struct
    {
        const char* what;
        Bytes file;
        Properties properties;
        const char* error;
    } cases[] = {
        { "newest body encrypted, older plain", songFile ({ 2, { { 1, properties } } }, { 1, { { 1, plain } } }), expected, "song stored encrypted" },
        { "newest stream without a body, older encrypted", songFile ({ 2, { { 1, Bytes {} } } }, { 1, { { 1, properties } } }), expected,
          "song stored encrypted" },
        { "encrypted without a properties list", songFile ({ 2, { { 1, songStream (encrypted, {}, false, false) } } }, { 1, {}, false }), {},
          "song stored encrypted" },
        { "with a Hash chunk", songFile ({ 2, { { 1, songStream (encrypted, { { "A", "b" } }) } } }, { 1, {}, false }), { { "A", "b" } },
          "song stored encrypted" },
        { "another section length is no mark of ours", songFile ({ 2, { { 1, songStream (otherSections) } } }, { 1, {}, false }), {},
          "song part damaged" },
    };
    for (const auto& c : cases)
    {
        const auto read = readBytes (c.file);
        EXPECT_FALSE (read.document) << c.what;
        EXPECT_EQ (read.error, c.error) << c.what;
        EXPECT_EQ (read.properties, c.properties) << c.what;
    }
}

TEST (ReasonSongReader, ChunkTreeEdges)
{
    // LIST is read as a plain chunk although its id sounds like a group; here only the FORM
    // becomes a container. The odd lengths 3 and 1 are reported without their padding byte.
    const auto body = join ({ bodyHead(), form ("EMPT", {}), chunk ("LIST", Bytes { 1, 2, 3 }), chunk ("ODD1", Bytes { 7 }) });
    const auto read = readBytes (simpleSong (body));
    ASSERT_TRUE (read.document) << read.error;
    const auto& chunks = read.document->chunks;
    ASSERT_EQ (chunks.size(), 4u);
    EXPECT_EQ (chunks[1].id, "EMPT");
    EXPECT_TRUE (chunks[1].container);
    // An empty container ends right after itself, at its own index 1 + 1 = 2, and its length
    // leaves out the 4 bytes of its type.
    EXPECT_EQ (chunks[1].end, 2u);
    EXPECT_EQ (chunks[1].length, 0u);
    EXPECT_EQ (chunks[2].id, "LIST");
    EXPECT_FALSE (chunks[2].container);
    EXPECT_EQ (chunks[2].length, 3u);
    EXPECT_EQ (chunks[3].length, 1u);

    // A body head with no chunks after it is a valid song with just the root.
    const auto headOnly = readBytes (simpleSong (bodyHead()));
    ASSERT_TRUE (headOnly.document);
    EXPECT_EQ (headOnly.document->chunks.size(), 1u);
}

TEST (ReasonSongReader, PropertiesTakeTheLastNameAndNeedAValue)
{
    // Built by hand to get shapes a plain list of names and values can't express: a property with
    // a name and no value, and one with two names. Each name follows six bytes the reader does not
    // use.
    Bytes nameOnly, twoNames;
    {
        Bytes id;
        zeros (id, 6);
        lengthText (id, "LONELY");
        nameOnly = form ("PROP", { chunk ("WWID", id) });
        Bytes first, second, value;
        zeros (first, 6);
        lengthText (first, "FIRST");
        zeros (second, 6);
        lengthText (second, "SECOND");
        lengthText (value, "v");
        twoNames = form ("PROP", { chunk ("WWID", first), chunk ("WWID", second), chunk ("BODY", value) });
    }
    Bytes payload;
    text (payload, "X15S");
    const auto list = form ("WWWI", { nameOnly, twoNames }, "CAT ");
    payload.insert (payload.end(), list.begin(), list.end());
    // The writer's stream without its properties list, after this one.
    const auto withoutList = songStream (bodyHead(), {}, true, false);
    // Skips the first 12 bytes of the written stream (FORM, size and type), because the payload
    // already starts with the type. The outer FORM is then written anew so that its size covers
    // both parts.
    payload.insert (payload.end(), withoutList.begin() + 12, withoutList.end());
    Bytes stream;
    text (stream, "FORM");
    put32 (stream, static_cast<std::uint32_t> (payload.size()));
    stream.insert (stream.end(), payload.begin(), payload.end());

    const auto read = readBytes (songFile ({ 2, { { 1, stream } } }, { 1, {}, false }));
    ASSERT_TRUE (read.document) << read.error;
    // The property without a value is dropped without costing the one after it, and the later of
    // the two names wins.
    ASSERT_EQ (read.document->properties.size(), 1u);
    EXPECT_EQ (read.document->properties[0].first, "SECOND");
    EXPECT_EQ (read.document->properties[0].second, "v");
}

// Reason writes the properties list, and each property in it, as chunks that fill it exactly;
// a damaged property is passed over, a damaged size ends the reading there, and either says so,
// both beside a readable body and beside an encrypted one, whose properties are all that is read.
TEST (ReasonSongReader, ADamagedPropertiesListIsReadUpToTheDamageAndMarked)
{
    const Properties properties { { "PROGRAMVERSION", "12.7.0" }, { "SONGTEMPO", "95500" }, { "SONGLENGTHMS", "61000" } };
    Bytes encrypted = bodyHead ("RSN700");
    const std::uint8_t mark[] { 0xE7, 0x1F, 0xDE, 0x31, 0x00, 0x00, 0x40, 0x00 };
    std::memcpy (encrypted.data() + 120, mark, 8);

    // Damages to the second property ("SONGTEMPO", "95500"), at offsets inside its FORM: the
    // FORM's size at 4, its "WWID" chunk at 12 (the name's count at 26 after six unread bytes),
    // its "BODY" chunk at 40 (the value's count at 48); the FORM is 50 bytes.
    const auto put32At = [] (Bytes& bytes, std::size_t at, std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t> (i)] = static_cast<std::uint8_t> (value >> (24 - 8 * i));
    };
    // While the sizes around the damage hold, the properties after it are read too.
    const struct
    {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        bool thirdKept;
    } cases[] = {
        { "its size past the list", 4, 0x80000000, false },
        { "two bytes short, its value no longer inside", 4, 48, false },
        { "its id unprintable", 0, 0x80000000, true },
        { "its name chunk past the property", 16, 0x80000000, true },
        { "the name's count past its chunk", 26, 0x80000000, true },
        { "the value chunk's id unprintable", 40, 0x00000000, true },
        { "the value's count past its chunk", 48, 0x80000000, true },
    };
    for (const bool plain : { true, false })
    {
        // The last argument decides whether a Hash chunk is written: the plain song gets one, the
        // encrypted song goes without.
        const auto stream = songStream (plain ? exampleBody() : encrypted, properties, plain);
        // A readable song keeps its properties in the document, a refused one in the read result
        // itself.
        const auto propertiesOf = [plain] (const tonvik::ReasonRead& read) { return plain && read.document ? read.document->properties : read.properties; };
        const auto intact = readBytes (songFile ({ 2, { { 1, stream } } }, { 1, {}, false }));
        EXPECT_EQ (propertiesOf (intact), properties) << plain;
        EXPECT_FALSE (intact.propertiesDamaged) << plain;

        const std::string type = "PROP";
        const auto first = std::search (stream.begin(), stream.end(), type.begin(), type.end());
        // The type stands 8 bytes into its FORM, after id and size, so subtracting 8 gives the
        // start of the second property. Searching from first + 1 passes over the first one.
        const auto second = static_cast<std::size_t> (std::search (first + 1, stream.end(), type.begin(), type.end()) - stream.begin()) - 8;
        // Confirms that the right FORM was found and that the offsets in the table fit it.
        ASSERT_EQ (tonvik::readBe32 (stream.data() + second + 4), 50u);
        for (const auto& c : cases)
        {
            auto damaged = stream;
            put32At (damaged, second + c.at, c.value);
            const auto read = readBytes (songFile ({ 2, { { 1, damaged } } }, { 1, {}, false }));
            EXPECT_EQ (read.error, plain ? "" : "song stored encrypted") << c.what;
            // The damaged property itself is lost in all cases; they differ only in whether the
            // third survives.
            const auto kept = c.thirdKept ? Properties { properties[0], properties[2] } : Properties { properties[0] };
            EXPECT_EQ (propertiesOf (read), kept) << c.what << ", plain " << plain;
            EXPECT_TRUE (read.propertiesDamaged) << c.what << ", plain " << plain;
        }
    }
}

// Each saved state names its index block and the blocks of its streams; a file that ends
// before them still reads as far as it goes, and says it is cut off.
TEST (ReasonSongReader, AFileEndingBeforeTheBlocksOfItsStatesIsMarkedCutOff)
{
    // Index blocks 0 and 1, the newest song in 2, its recording in 3 and 4, the older song in 5.
    const auto whole = exampleSong();
    const auto intact = readBytes (whole);
    ASSERT_TRUE (intact.document);
    EXPECT_FALSE (intact.cutOff);
    const auto cutAt = [&whole] (std::size_t end) { return readBytes (Bytes (whole.begin(), whole.begin() + static_cast<std::ptrdiff_t> (end))); };

    // The missing byte belongs to the older song. The newest state is complete and keeps its
    // recording, but the file still counts as cut off.
    const auto olderCut = cutAt (whole.size() - 1);
    ASSERT_TRUE (olderCut.document) << olderCut.error;
    EXPECT_TRUE (olderCut.cutOff);
    EXPECT_EQ (olderCut.document->audioStreams.size(), 1u);

    // Block 4 starts at 52 + 4 * 262144, so the cut falls 1000 bytes into the second block of the
    // recording. The song in block 2 is whole and all its chunks are read, while the incomplete
    // recording is left out entirely.
    const auto recordingCut = cutAt (52 + 4 * 262144 + 1000);
    ASSERT_TRUE (recordingCut.document) << recordingCut.error;
    EXPECT_TRUE (recordingCut.cutOff);
    EXPECT_EQ (recordingCut.document->chunks.size(), intact.document->chunks.size());
    EXPECT_TRUE (recordingCut.document->audioStreams.empty());

    // The last block of a stream holds only what the stream's length reaches into.
    const auto song = songStream (exampleBody());
    const auto single = songFile ({ 2, { { 1, song } } }, { 1, {}, false });
    // Index blocks 0 and 1 are full and the song in block 2 is not filled up to the block size.
    // Measuring by whole blocks would wrongly mark such a file as cut off.
    ASSERT_EQ (single.size(), 52 + 2 * 262144 + song.size());
    EXPECT_FALSE (readBytes (single).cutOff);

    // A block number no file could reach.
    const auto far = songFile ({ 2, { { 1, song }, { 2, Bytes (10, 1), std::vector<std::uint64_t> { 0xFFFFFFFFFFFFFFFFull }, 10 } } }, { 1, {}, false });
    const auto farRead = readBytes (far);
    EXPECT_TRUE (farRead.document) << farRead.error;
    EXPECT_TRUE (farRead.cutOff);

    // An encrypted song, read only for its properties, says so too.
    Bytes encrypted = bodyHead ("RSN700");
    const std::uint8_t mark[] { 0xE7, 0x1F, 0xDE, 0x31, 0x00, 0x00, 0x40, 0x00 };
    std::memcpy (encrypted.data() + 120, mark, 8);
    const auto locked = songFile ({ 2, { { 1, songStream (encrypted, { { "PROGRAMVERSION", "7.1.2" } }, false) }, exampleRecording() } },
                                  { 1, {}, false });
    // Only the last byte of the recording is gone; the encrypted song stream before it is
    // complete, so its property is still returned.
    const auto lockedCut = readBytes (Bytes (locked.begin(), locked.end() - 1));
    EXPECT_EQ (lockedCut.error, "song stored encrypted");
    EXPECT_EQ (lockedCut.properties.size(), 1u);
    EXPECT_TRUE (lockedCut.cutOff);
    EXPECT_FALSE (readBytes (locked).cutOff);
}

/** Copies of the real songs cut at 1, 50, 90 and 99 % and at each block's end: each is
    refused, or read with the mark that it is cut off. */
TEST (ReasonSongReader, CutAndZeroedCopiesOfTheRealSongs)
{
    TONVIK_REQUIRE_FIXTURES (folder, "reason-song");
    for (const auto& file : std::filesystem::directory_iterator (folder))
    {
        const auto name = file.path().filename().string();
        if (file.path().extension() != ".reason")
            continue;
        const auto bytes = tonvik::test::readBytes (file.path());
        // The whole file is the baseline: it must not count as cut off, and its error and
        // properties are compared with those of the zeroed copy further down.
        const auto intact = tonvik::readReason (bytes.data(), bytes.size());
        EXPECT_FALSE (intact.cutOff) << name;

        std::vector<std::pair<std::string, std::size_t>> cuts;
        for (const int percent : { 1, 50, 90, 99 })
            cuts.emplace_back (std::to_string (percent) + " %", bytes.size() * static_cast<std::size_t> (percent) / 100);
        // Starts at 52, where only the file head is left, and goes on by whole blocks. The full
        // length is left out, since that would be no cut.
        for (auto end = std::size_t { 52 }; end < bytes.size(); end += 262144)
            cuts.emplace_back ("at byte " + std::to_string (end), end);
        for (const auto& [where, end] : cuts)
        {
            SCOPED_TRACE (name + ", cut " + where);
            // The cut is made by passing a shorter length, so the reader sees the same buffer
            // without a copy.
            const auto read = tonvik::readReason (bytes.data(), end);
            // What the scan keeps: a document, or the plain properties of an encrypted song.
            if (read.document || ! read.properties.empty())
                EXPECT_TRUE (read.cutOff);
            else
                EXPECT_FALSE (read.error.empty());
        }

        // Two of the songs keep their older saved state in the middle, which is not read.
        SCOPED_TRACE (name + ", middle third zeroed");
        auto zeroed = bytes;
        std::fill (zeroed.begin() + static_cast<std::ptrdiff_t> (bytes.size() / 3), zeroed.begin() + static_cast<std::ptrdiff_t> (bytes.size() * 2 / 3), 0);
        // The zeroed copy may be refused. If anything is read from it, though, the error and the
        // properties must equal those of the intact file.
        const auto read = tonvik::readReason (zeroed.data(), zeroed.size());
        if (read.document || ! read.properties.empty())
        {
            EXPECT_EQ (read.error, intact.error);
            EXPECT_EQ (read.properties, intact.properties);
        }
    }
}

/** Each property of the real songs given a size past the end of the file: each copy is refused,
    or read with the mark that its properties are damaged. */
TEST (ReasonSongReader, RealSongsWithADamagedPropertySizeSaySo)
{
    TONVIK_REQUIRE_FIXTURES (folder, "reason-song");
    const std::string listHead = "WWWI";
    for (const auto& file : std::filesystem::directory_iterator (folder))
    {
        const auto name = file.path().filename().string();
        if (file.path().extension() != ".reason")
            continue;
        const auto bytes = tonvik::test::readBytes (file.path());
        const auto intact = tonvik::readReason (bytes.data(), bytes.size());
        EXPECT_FALSE (intact.propertiesDamaged) << name;

        // The list is a "CAT " of type "WWWI" near the start of the song stream.
        const auto type = std::search (bytes.begin(), bytes.end(), listHead.begin(), listHead.end());
        ASSERT_NE (type, bytes.end()) << name;
        const auto list = static_cast<std::size_t> (type - bytes.begin()) - 8;
        ASSERT_EQ (textAt (bytes, list, 4), "CAT ") << name;
        const auto end = list + 8 + tonvik::readBe32 (bytes.data() + list + 4);
        int properties = 0;
        // Starts after the list's 12-byte head and visits one property per round.
        for (auto at = list + 12; at < end; ++properties)
        {
            // Read from the intact bytes before the copy is damaged, so the step at the end of the
            // loop still lands on the next property.
            const auto size = tonvik::readBe32 (bytes.data() + at + 4);
            SCOPED_TRACE (name + ", the size of the chunk at byte " + std::to_string (at));
            auto damaged = bytes;
            const std::uint8_t past[] { 0x80, 0, 0, 0 };
            std::memcpy (damaged.data() + at + 4, past, 4);
            const auto read = tonvik::readReason (damaged.data(), damaged.size());
            if (read.document || ! read.properties.empty())
                EXPECT_TRUE (read.propertiesDamaged);
            else
                EXPECT_FALSE (read.error.empty());
            at += 8 + size + size % 2;
        }
        // Guards against a loop that ran too few times and would pass without having tested much.
        EXPECT_GE (properties, 10) << name;
    }

    // The copy of the issue: the size of the tempo's property, whose song keeps the seven
    // properties before it.
    auto song = tonvik::test::readBytes (folder / "Zohic-music.reason");
    const std::uint8_t past[] { 0x80, 0, 0, 0 };
    std::memcpy (song.data() + 504, past, 4);
    const auto read = tonvik::readReason (song.data(), song.size());
    EXPECT_EQ (read.error, "song stored encrypted");
    EXPECT_TRUE (read.propertiesDamaged);
    // Reading stops at the damaged size, so the last property kept is the one just before it.
    ASSERT_EQ (read.properties.size(), 7u);
    EXPECT_EQ (read.properties.back().first, "SONGTIMESIGNATURES");
}

TEST (ReasonSongReader, DocumentMovesWhole)
{
    auto read = readBytes (exampleSong());
    ASSERT_TRUE (read.document);
    tonvik::ReasonDocument moved;
    // Assigns to an existing document, so move assignment is tested and not move construction.
    moved = std::move (*read.document);
    EXPECT_EQ (moved.version, "RS1300");
    EXPECT_FALSE (moved.chunks.empty());
    // The optional still holds a document after the move. The standard promises only a valid,
    // unspecified state for a moved-from string, so the checks for an emptied source ask for more
    // than that.
    EXPECT_TRUE (read.document->chunks.empty());
    EXPECT_TRUE (read.document->data.empty());
    EXPECT_TRUE (read.document->audioStreams.empty());
    EXPECT_TRUE (read.document->version.empty());
}
} // namespace
