/*
 * Checks the reading of an edit from raw bytes up to the finished model. The first tests cover the
 * stages before that model: attribute names with a prefix, character references XML forbids, and
 * the errors for input that is broken or no edit. The later ones read whole edits through the
 * fixture helpers and compare tempos, signatures, tracks, folders, clips and markers. Values that
 * cannot be read are expected as NaN, -1, an empty optional or a count, so a damaged attribute
 * does not lose the element around it.
 */
#include "Core/Formats/Tracktion/EditFixtures.h"
#include "Core/Formats/TreeXml.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace tonvik;
using namespace tonvik::test::tracktion;

// Gives the parsed tree as text, or the word "error" when there is no root, so that success and
// refusal fit in one column of expected values.
std::string treeOf (const std::string& text)
{
    const auto result = readTracktionTree (reinterpret_cast<const std::uint8_t*> (text.data()), text.size());
    return result.root ? test::xml (*result.root) : "error";
}

TEST (TracktionEditReader, AttributeNamesLoseTheirPrefixOnlyInsideTags)
{
    // Each colon of an attribute name becomes an underscore, so x:y:z turns into x_y_z, while
    // values, comments and CDATA keep theirs. In the last case the quoted '>' must not be taken
    // for the end of the tag, or b:c after it would keep its colon and the tree would not parse as
    // expected.
    const struct
    {
        const char* what;
        std::string text;
        std::string tree;
    } cases[] = {
        { "a layout after a blank", "<EDIT><PLUGIN type=\"vst\" base64:layout=\"1.A\"/></EDIT>",
          "<EDIT><PLUGIN type=\"vst\" base64_layout=\"1.A\"/></EDIT>" },
        { "any prefix after a line break", "<EDIT>\n<TRACK\nextension:InstrumentName=\"Piano\" name=\"Keys\"/></EDIT>",
          "<EDIT><TRACK extension_InstrumentName=\"Piano\" name=\"Keys\"/></EDIT>" },
        { "inside quotes", "<EDIT a=\"x base64:layout=y\" b='z base64:layout'/>", "<EDIT a=\"x base64:layout=y\" b=\"z base64:layout\"/>" },
        { "inside a comment and CDATA", "<EDIT><!-- <T base64:layout=\"\"/> --><X><![CDATA[ <T base64:layout=\"\"/> ]]></X></EDIT>",
          "<EDIT><X/></EDIT>" },
        { "every colon of a name, after a declaration and a tab", "<?xml version=\"1.0\"?><EDIT a=\"1\"\tx:y:z='>' b:c=\"2\"/>",
          "<EDIT a=\"1\" x_y_z=\">\" b_c=\"2\"/>" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (treeOf (c.text), c.tree) << c.what;

    const auto prefixed = readText (editText (track ("", "extension:InstrumentName=\"Piano\" name=\"Keys\"")));
    ASSERT_TRUE (prefixed.edit) << "an edit with a prefix other than base64 reads";
    EXPECT_EQ (prefixed.edit->tracks.at (0).name, "Keys");

    // Directly after "<" it is an element name, which the XML reader refuses.
    EXPECT_EQ (treeOf ("<EDIT><base64:layout/></EDIT>"), "error");
    // The expected trees above do not show element text, so the CDATA content is checked on the
    // node itself, including its blanks and its colon.
    const std::string withCdata = "<X><![CDATA[ a base64:b ]]></X>";
    const auto cdata = readTracktionTree (reinterpret_cast<const std::uint8_t*> (withCdata.data()), withCdata.size());
    ASSERT_TRUE (cdata.root);
    EXPECT_EQ (cdata.root->text, " a base64:b ");
}

TEST (TracktionEditReader, ForbiddenCharacterReferencesBecomeReplacementCharacters)
{
    const std::string replacement = "\xEF\xBF\xBD";
    // A control character, a surrogate half, U+FFFE and a number beyond Unicode are each replaced,
    // while tab, line feed, carriage return and ordinary characters stay as references. A
    // malformed reference ends the rewriting: in "&#;&#1;" the second one stays although it is
    // forbidden. Replacements made before that point are kept, as in "&#x1;&#12".
    const struct
    {
        std::string text;
        std::string rewritten;
    } cases[] = {
        { "<a v=\"&#1;\"/>", "<a v=\"" + replacement + "\"/>" },
        { "<a v=\"&#xD800;&#xFFFE;&#99999999;\"/>", "<a v=\"" + replacement + replacement + replacement + "\"/>" },
        { "<a v=\"&#9;&#10;&#13;&#x41;\"/>", "<a v=\"&#9;&#10;&#13;&#x41;\"/>" },
        { "<!-- &#1; --><![CDATA[&#1;]]>&#1;", "<!-- &#1; --><![CDATA[&#1;]]>" + replacement },
        { "&#;&#1;", "&#;&#1;" },
        { "&#x1;&#12", replacement + "&#12" },
        { "&#1 ;&#1;", "&#1 ;&#1;" },
        { "plain", "plain" },
    };
    for (const auto& c : cases)
    {
        // The function rewrites its argument in place, so each case works on a copy.
        auto text = c.text;
        replaceForbiddenReferences (text);
        EXPECT_EQ (text, c.rewritten) << c.text;
    }
    // The same through the full reader: the forbidden reference arrives as the replacement
    // character, and the allowed &#x41; is resolved to A by the XML parser.
    const auto read = readText ("<EDIT appVersion=\"a&#1;b&#x41;\"/>");
    ASSERT_TRUE (read.edit);
    EXPECT_EQ (read.edit->appVersion, "a" + replacement + "bA");
}

TEST (TracktionEditReader, ErrorsSayWhetherTheFileIsAnEditAtAll)
{
    // Two errors are told apart. Input that cannot be parsed could not be read, while well-formed
    // XML with another root is not an edit; the root name is case-sensitive, so "edit" is refused.
    const struct
    {
        std::string bytes;
        const char* error;
    } cases[] = {
        { "", "The Tracktion edit could not be read" },
        { "EDIT", "The Tracktion edit could not be read" },
        { std::string ("EDIT\0\x01", 6), "The Tracktion edit could not be read" },
        { "<EDIT><TRACK></EDIT>", "The Tracktion edit could not be read" },
        { "<EDITX/>", "The file is not a Tracktion edit" },
        { "<edit/>", "The file is not a Tracktion edit" },
    };
    for (const auto& c : cases)
    {
        const auto read = readText (c.bytes);
        EXPECT_FALSE (read.edit) << c.bytes;
        EXPECT_EQ (read.error, c.error) << c.bytes;
    }
    // A null pointer with size 0 is valid input. The edit reader reports it as unreadable, while
    // the tree reader adds no errors of its own.
    EXPECT_EQ (readTracktionEdit (nullptr, 0).error, "The Tracktion edit could not be read");
    EXPECT_EQ (readTracktionTree (nullptr, 0).errors.size(), 0u);
    // The length is passed because the text contains null bytes, at which the plain constructor
    // would stop. One byte less of content, as in the 6-byte case above, is an error.
    const std::string binary ("EDIT\0\0\0", 7);
    const auto empty = readText (binary);
    ASSERT_TRUE (empty.edit) << "the binary form";
    EXPECT_EQ (empty.edit->appVersion, "");
}

TEST (TracktionEditReader, TempoPointsAndSignatures)
{
    const auto edit = editOf (editText ("<TEMPOSEQUENCE><TEMPO startBeat=\"0\" bpm=\"120\" curve=\"1\"/><TEMPO startBeat=\"8\" curve=\"x\"/>"
                                        "<TIMESIG startBeat=\"0\" numerator=\"7.5\" denominator=\"8\"/><TIMESIG numerator=\"2000000\"/>"
                                        "</TEMPOSEQUENCE><TIMECODETYPE bpm=\"99\" timeSignature=\"3/4\"/>"));
    // Both counts being 2 also shows that TIMECODETYPE adds nothing beside a TEMPOSEQUENCE.
    ASSERT_EQ (edit.tempos.size(), 2u);
    EXPECT_EQ (edit.tempos[0], (TracktionPoint { 0, 120, 1.0 }));
    EXPECT_EQ (edit.tempos[1].startBeat, 8);
    // NaN never equals itself, so missing numbers are tested with isnan and not by comparing whole
    // points.
    EXPECT_TRUE (std::isnan (edit.tempos[1].bpm)) << "a tempo point without bpm is still a point";
    EXPECT_FALSE (edit.tempos[1].curve);
    ASSERT_EQ (edit.signatures.size(), 2u);
    EXPECT_EQ (edit.signatures[0].numerator, -1) << "a fraction";
    EXPECT_EQ (edit.signatures[0].denominator, 8);
    EXPECT_TRUE (std::isnan (edit.signatures[1].startBeat));
    EXPECT_EQ (edit.signatures[1].numerator, -1) << "beyond 1000000";

    // Older edits keep the signature on the tempo points, until a TIMESIG appears.
    const auto older = editOf (editText ("<TEMPOSEQUENCE><TEMPO startBeat=\"0\" bpm=\"90\" numerator=\"3\" denominator=\"4\"/>"
                                         "<TEMPO startBeat=\"4\" bpm=\"90\" numerator=\"6\"/><TEMPO startBeat=\"8\" bpm=\"90\"/></TEMPOSEQUENCE>"));
    // The third tempo point has no numerator and so adds no signature. The second has no
    // denominator, which is kept as -1.
    EXPECT_EQ (older.signatures, (std::vector<TracktionSignature> { { 0, 3, 4 }, { 4, 6, -1 } }));
    const auto mixed = editOf (editText ("<TEMPOSEQUENCE><TEMPO startBeat=\"0\" bpm=\"90\" numerator=\"3\"/>"
                                         "<TIMESIG startBeat=\"0\" numerator=\"5\" denominator=\"4\"/></TEMPOSEQUENCE>"));
    // The 3 on the tempo point is gone: one TIMESIG is enough to discard the signatures taken from
    // tempo points.
    EXPECT_EQ (mixed.signatures, (std::vector<TracktionSignature> { { 0, 5, 4 } }));

    // Without a TEMPOSEQUENCE the time code supplies a single tempo and signature at beat 0.
    // Leading zeros are accepted, but blanks, a third part, zero, a minus, a missing half or a
    // number too large give no signature. The tempo of 99.5 must survive in each case.
    const struct
    {
        const char* signature;
        std::vector<TracktionSignature> signatures;
    } timecodes[] = {
        { "6/8", { { 0, 6, 8 } } }, { "06/08", { { 0, 6, 8 } } }, { "6/8/2", {} }, { " 6/8", {} },
        { "0/4", {} },              { "-3/4", {} },              { "3/", {} },     { "99999999999/4", {} },
    };
    for (const auto& c : timecodes)
    {
        const auto timecode = editOf (editText ("<TIMECODETYPE bpm=\"99.5\" timeSignature=\"" + std::string (c.signature) + "\"/>"));
        EXPECT_EQ (timecode.signatures, c.signatures) << c.signature;
        EXPECT_EQ (timecode.tempos, (std::vector<TracktionPoint> { { 0, 99.5, std::nullopt } })) << c.signature;
    }
    EXPECT_TRUE (editOf (editText ("<TEMPOSEQUENCE/><TIMECODETYPE bpm=\"99\" timeSignature=\"3/4\"/>")).tempos.empty())
        << "an empty TEMPOSEQUENCE still wins";
}

TEST (TracktionEditReader, TracksFoldersClipsAndMarkers)
{
    // One edit with nested folders and a mix of clip kinds, so that the indices between the lists
    // are checked together. Parents index the folder list, clip lists index the edit's clips, and
    // the output track is the number written in the device name.
    const auto edit = editOf (editText (
        track ("<PLUGIN type=\"volume\" volume=\"0.5\"/>", "name=\"Lead\"")
        + "<FOLDERTRACK name=\"Outer\"><FOLDERTRACK><PLUGIN type=\"reverb\"/>"
        + track (midiClip ("start=\"1\" length=\"2\" name=\"Riff\" mute=\"1\"", note ("60", "0", "1", "90", " c=\"5\" m=\"1\"")
                                                                               + "<CONTROL/><SYSEX/><BAR><NOTE/><NOTE/></BAR>")
                 + "<AUDIOCLIP start=\"3\" length=\"1\" source=\"a.wav\"><WARPTIME/></AUDIOCLIP>"
                 + "<CLIP type=\"barsBeatsMarker\" name=\"Verse\" start=\"4\"/><CLIP start=\"9\"/><STEPCLIP/><CLIP type=\"chord\"/>"
                 + "<MIDICLIP><MIDISEQUENCE/><SEQUENCE/></MIDICLIP>")
        + "</FOLDERTRACK></FOLDERTRACK>" + track ("<OUTPUTDEVICES><DEVICE name=\"track 1\"/></OUTPUTDEVICES>")
        + "<MARKERTRACK><MARKERCLIP name=\"End\" start=\"8\"/><CLIP type=\"whatever\"/></MARKERTRACK>"));

    ASSERT_EQ (edit.tracks.size(), 3u);
    ASSERT_EQ (edit.folders.size(), 2u);
    EXPECT_EQ (edit.tracks[0].name, "Lead");
    EXPECT_EQ (edit.tracks[0].levels.volume, 0.5);
    EXPECT_EQ (edit.folders[0].parent, std::nullopt);
    EXPECT_EQ (edit.folders[1].parent, 0u);
    EXPECT_EQ (edit.tracks[1].parent, 1u) << "the inner folder";
    EXPECT_EQ (edit.tracks[2].parent, std::nullopt);
    EXPECT_EQ (edit.tracks[2].outputTrack, 1u);
    // Tracks and folders live in separate lists but draw their order from one running number,
    // which is what allows the document order to be restored.
    const std::vector<std::size_t> orders { edit.tracks[0].order, edit.folders[0].order, edit.folders[1].order, edit.tracks[1].order,
                                            edit.tracks[2].order };
    EXPECT_EQ (orders, (std::vector<std::size_t> { 0, 1, 2, 3, 4 }));
    // Only a folder's own plugins make it a submix; the reverb in the inner folder does not count
    // for the outer one.
    EXPECT_FALSE (edit.folders[0].submix);
    EXPECT_TRUE (edit.folders[1].submix);

    ASSERT_EQ (edit.clips.size(), 3u);
    EXPECT_EQ (edit.tracks[1].clips, (std::vector<std::size_t> { 0, 1, 2 }));
    const auto& riff = edit.clips[0];
    EXPECT_EQ (riff.type, "midi");
    EXPECT_EQ (riff.track, 1u);
    EXPECT_EQ (riff.name, "Riff");
    EXPECT_TRUE (riff.muted);
    // The start stays the text of the attribute, and a missing offset is absent, not zero.
    EXPECT_EQ (riff.start, "1");
    EXPECT_FALSE (riff.offset);
    EXPECT_EQ (riff.sequences, 1u);
    EXPECT_EQ (riff.notes, (std::vector<TracktionNote> { { 60, 0, tracktionUnread, 1, 90, true, false, true } }));
    EXPECT_EQ (riff.attributes.size(), 4u);
    EXPECT_EQ (edit.clips[1].type, "wave");
    EXPECT_EQ (edit.clips[1].source, "a.wav");
    EXPECT_TRUE (edit.clips[1].warpTime);
    EXPECT_EQ (edit.clips[2].sequences, 2u) << "two takes";
    // The CONTROL and the SYSEX.
    EXPECT_EQ (edit.unreadControllers, 2u);
    EXPECT_EQ (edit.unreadClipKinds, 4u) << "two BAR notes, a step clip and a chord clip";

    // The CLIP of type barsBeatsMarker counts as a marker even inside a normal track, whereas the
    // CLIP without a type gives neither marker nor count. The flag is true for the MARKERCLIP
    // element alone. In the marker track a CLIP of an unknown type still gives a marker, without
    // name or start.
    EXPECT_EQ (edit.markers, (std::vector<TracktionMarker> { { "Verse", "4", false }, { "End", "8", true }, { std::nullopt, "", false } }));
}
} // namespace
