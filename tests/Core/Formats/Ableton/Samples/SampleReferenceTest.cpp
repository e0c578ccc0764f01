/*
 * Checks how the sample reference of an audio clip is read from Live's XML into a SampleReference.
 * referenceOf wraps a FileRef fragment in the elements around it and runs readSampleReference on
 * it, so a test only spells out the part it is about. Separate tests feed binary path data
 * straight to abletonWindowsPathFromData and pairs to the JSON writer. Values stay text as stored,
 * and a missing element shows as an absent optional.
 */
#include "Core/Formats/Ableton/AudioFixtures.h"
#include "Core/Formats/Ableton/JsonText.h"
#include "Core/Formats/Ableton/Samples/SampleReference.h"

namespace tonvik::test
{
namespace
{
using Text = std::optional<std::string>;

// The second argument lands beside FileRef, not inside it, which matters for elements that are
// only valid at that level. The set path is fixed and determines the expected project root.
SampleReference referenceOf (const std::string& fileRef, const std::string& sampleRefInner = {})
{
    const auto owner = parsed ("<AudioClip><SampleRef><FileRef>" + fileRef + "</FileRef>" + sampleRefInner + "</SampleRef></AudioClip>");
    SampleReference reference;
    readSampleReference (owner, "arrangement/3/0", "/music/Song Project/Song.als", reference);
    return reference;
}

// The same step elements occur under RelativePath and under PathHint, so the outer element name is
// a parameter.
std::string steps (const std::vector<std::string>& dirs, const std::string& element = "RelativePath")
{
    std::string out = "<" + element + ">";
    for (const auto& dir : dirs)
        out += "<RelativePathElement Dir=\"" + dir + "\"/>";
    return out + "</" + element + ">";
}

struct PathCase
{
    const char* name;
    std::string fileRef;
    std::string variant;
    Text relativePath, originalPath, pathHint, windowsPath;
};

// A relative path made of steps gives the variant alt and one given as a single text gives neu.
// Without a usable relative path the variant is unbekannt, even if another path form was read.
TEST (SampleReference, PathFormsOfEveryLiveVersion)
{
    const std::string name = R"(<Name Value="kick.wav"/>)";
    // The empty middle step tests how going up is written in a hint: the result keeps "..//" and
    // is not normalised.
    const std::string hint = "<SearchHint>" + steps ({ "Users", "", "Music" }, "PathHint") + "</SearchHint>";
    // An empty Dir in RelativePath means one folder up, so "" and "Samples" plus the name give
    // ../Samples/kick.wav. Steps need a Name to form a path, and a step element without a Dir
    // attribute does not count. A stored Path suppresses both the search hint and the Windows path
    // from Data, and a hint that begins with a drive is dropped.
    const std::vector<PathCase> cases = {
        { "directory steps", steps ({ "", "Samples" }) + name, "alt", "../Samples/kick.wav", {}, {}, {} },
        { "type 1 without steps", R"(<RelativePathType Value="1"/><RelativePath/>)" + name, "alt", "kick.wav", {}, {}, {} },
        { "steps win over a value", R"(<RelativePath Value="x.wav"><RelativePathElement Dir="A"/></RelativePath>)" + name, "alt",
          "A/kick.wav", {}, {}, {} },
        { "one relative text", R"(<RelativePathType Value="2"/><RelativePath Value="Samples/kick.wav"/>)" + name, "neu",
          "Samples/kick.wav", {}, {}, {} },
        { "type 11 is not 1", R"(<RelativePathType Value="11"/><RelativePath Value="a.wav"/>)" + name, "neu", "a.wav", {}, {}, {} },
        { "steps without a name", steps ({ "Samples" }), "unbekannt", {}, {}, {}, {} },
        { "steps without Dir are no steps", R"(<RelativePath><RelativePathElement/></RelativePath>)" + name, "unbekannt", {}, {}, {}, {} },
        { "stored path keeps the hints out", R"(<Path Value="/a/kick.wav"/><Data>43003A005C00</Data>)" + name + hint, "unbekannt",
          {}, "/a/kick.wav", {}, {} },
        { "path hint with an empty step", name + hint, "unbekannt", {}, {}, "/Users/..//Music/kick.wav", {} },
        { "path hint of a drive", name + "<SearchHint>" + steps ({ "C:", "Samples" }, "PathHint") + "</SearchHint>", "unbekannt", {},
          {}, {}, {} },
        { "path hint needs the name", hint, "unbekannt", {}, {}, {}, {} },
        { "Windows path from Data", "<Data>\n\t43003A005C00 6B00 \r\n</Data>", "unbekannt", {}, {}, {}, "C:/k" },
    };

    for (const auto& c : cases)
    {
        const auto reference = referenceOf (c.fileRef);
        EXPECT_EQ (reference.variant, c.variant) << c.name;
        EXPECT_EQ (reference.relativePath, c.relativePath) << c.name;
        EXPECT_EQ (reference.originalPath, c.originalPath) << c.name;
        EXPECT_EQ (reference.pathHint, c.pathHint) << c.name;
        EXPECT_EQ (reference.windowsPath, c.windowsPath) << c.name;
    }
}

TEST (SampleReference, EveryFieldComesFromItsOwnElement)
{
    // Values that could be mixed up differ on purpose: the original size and checksum are 0042 and
    // 77, those in SearchHint 43 and 78. The LastModDate inside FileRef is a decoy, since only the
    // one beside FileRef may be read.
    auto reference = referenceOf (R"(<RelativePathType Value="6"/><RelativePath Value="Samples/kick.wav"/><Type Value="2"/>)"
                                  R"(<LivePackName Value="Core Library"/><LivePackId Value="www.ableton.com/0"/>)"
                                  R"(<OriginalFileSize Value="0042"/><OriginalCrc Value="77"/><Data>zz</Data>)"
                                  R"(<SearchHint><FileSize Value="43"/><Crc Value="78"/><MaxCrcSize Value="16384"/></SearchHint>)"
                                  R"(<LastModDate Value="not here"/>)",
                                  R"(<LastModDate Value="1600000000"/><DefaultDuration Value="88200"/><DefaultSampleRate Value="44100"/>)");
    EXPECT_EQ (reference.location, "arrangement/3/0");
    EXPECT_EQ (reference.relativePathType, "6");
    EXPECT_EQ (reference.type, "2");
    EXPECT_EQ (reference.livePackName, "Core Library");
    EXPECT_EQ (reference.livePackId, "www.ableton.com/0");
    // The leading zeros show that sizes are kept as text here; abletonWantedSize brings them into
    // plain decimal form later.
    EXPECT_EQ (reference.originalFileSize, "0042");
    EXPECT_EQ (reference.originalCrc, "77");
    EXPECT_EQ (reference.searchFileSize, "43");
    EXPECT_EQ (reference.searchCrc, "78");
    EXPECT_EQ (reference.searchMaxCrcSize, "16384");
    EXPECT_EQ (reference.lastModDate, "1600000000");
    EXPECT_EQ (reference.defaultDuration, "88200");
    EXPECT_EQ (reference.defaultSampleRate, "44100");
    // Data was present but is not hexadecimal, so the note says so and no Windows path results.
    // Absent Data gives the note fehlt instead.
    EXPECT_EQ (reference.dataNote, "binaer_nicht_als_pfad_gedeutet");
    EXPECT_EQ (reference.windowsPath, std::nullopt);
    EXPECT_EQ (reference.projectRoot, "/music/Song Project");

    // The clip's own fields are the audio clip reader's to set.
    EXPECT_FALSE (reference.warped);
    EXPECT_EQ (reference.rate, "1");
}

TEST (SampleReference, NothingToReadLeavesOnlyWhatIsAlwaysKnown)
{
    SampleReference reference;
    // The set path has no folder, so the project root stays empty as well.
    readSampleReference (parsed ("<AudioClip/>"), "session/0/1", "Song.als", reference);
    SampleReference expected;
    expected.location = "session/0/1";
    expected.variant = "unbekannt";
    expected.dataNote = "fehlt";
    // Comparing the whole struct also catches a field that was filled although its element is
    // missing.
    EXPECT_EQ (reference, expected);
}

// The hexadecimal text is read as little-endian UTF-16 in either letter case, whitespace is
// skipped, and backslashes come out as slashes. Trailing zero units end the text.
TEST (SampleReference, WindowsPathsFromBinaryData)
{
    // The refused inputs are a text too short for drive, colon and backslash, an odd number of
    // digits, a control character, text after the terminating zero, either half of a surrogate
    // pair alone, a drive that is no letter, a missing colon, and digits that are not hexadecimal.
    const std::vector<std::pair<std::string, Text>> cases = {
        { "43003A005C00", "C:/" },
        { "4300 3A00\n5C00\t", "C:/" },
        { "63003a005c00", "c:/" },
        { "43003A005C0073005C0000000000", "C:/s/" },
        { "43003A005C003DD800DE", "C:/\xF0\x9F\x98\x80" },
        { "43003A005C00E900", "C:/\xC3\xA9" },
        { "43003A00", std::nullopt },
        { "43003A005C0", std::nullopt },
        { "43003A005C001F00", std::nullopt },
        { "43003A005C0000007300", std::nullopt },
        { "43003A005C003DD8", std::nullopt },
        { "43003A005C0000DE", std::nullopt },
        { "31003A005C00", std::nullopt },
        { "43002F005C00", std::nullopt },
        { "43003A005C00XX", std::nullopt },
        { "", std::nullopt },
    };

    for (const auto& [data, expected] : cases)
        EXPECT_EQ (abletonWindowsPathFromData (data), expected) << data;
}

TEST (SampleReference, JsonObjectsKeepTheirPairsAsGiven)
{
    using ableton::jsonObject;
    EXPECT_EQ (jsonObject ({}), "{}");
    // Pairs keep their order and duplicate keys survive, so this is a list of pairs and not a map.
    // An absent value becomes null.
    EXPECT_EQ (jsonObject ({ { "b", "1" }, { "a", std::nullopt }, { "b", "2" } }), R"({"b":"1","a":null,"b":"2"})");
    EXPECT_EQ (jsonObject ({ { "k\x01", "tab\there \"q\" \\ / \n\r \x7F \xC3\xA9" } }),
               "{\"k\\u0001\":\"tab\\there \\\"q\\\" \\\\ / \\n\\r \x7F \xC3\xA9\"}");
    // jsonEscaped gives only the escaped content; the surrounding quotes are added by its caller.
    EXPECT_EQ (ableton::jsonEscaped ("a\"b"), "a\\\"b");
}
} // namespace
} // namespace tonvik::test
