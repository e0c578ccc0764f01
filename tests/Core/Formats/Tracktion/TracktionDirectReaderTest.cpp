/*
 * Holds the direct reader to the results of the slower road that builds a whole tree first.
 * readsDirectly tells whether the direct reader accepts a text, and expectSameRead runs the normal
 * entry point and the tree road on the same bytes and compares edit and error. The tests apply
 * them to listed documents, to single note tags and to every truncation of one edit. A refusal by
 * the direct reader is therefore no failure in itself, but a differing result is.
 */
#include "Core/Formats/Tracktion/TracktionDirectReader.h"
#include "Core/Formats/Tracktion/TracktionEditReader.h"
#include "EditFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace tonvik::test::tracktion
{
namespace
{
// Reports acceptance only; the tree and the notes it fills are thrown away, since expectSameRead
// covers the content.
bool readsDirectly (const std::string& text)
{
    XmlNode root;
    TracktionSequenceNotes notes;
    return readTracktionDirectly (reinterpret_cast<const std::uint8_t*> (text.data()), text.size(), root, notes);
}

/** Both roads give the same edit, or the same error. */
void expectSameRead (const std::string& text)
{
    // Both calls get the same bytes, and the text is printed on failure because the callers feed
    // in many variants.
    const auto* bytes = reinterpret_cast<const std::uint8_t*> (text.data());
    const auto direct = readTracktionEdit (bytes, text.size());
    const auto throughTree = readTracktionEditThroughTree (bytes, text.size());
    EXPECT_EQ (direct.error, throughTree.error) << text;
    EXPECT_EQ (direct.edit, throughTree.edit) << text;
}

// Wraps the sequences in one track with one clip, so a test can look for its notes in the first
// clip of the edit.
std::string midiTrack (const std::string& sequences)
{
    return "<TRACK name=\"Lead\"><MIDICLIP name=\"A\" start=\"0\" length=\"4\" offset=\"0\">" + sequences + "</MIDICLIP></TRACK>";
}

// Two notes with a controller between them, and line breaks between the elements. The second note
// also has a blank before its closing slash and is the one carrying m="1".
const std::string notes = "<MIDISEQUENCE ver=\"1\">\n  <NOTE p=\"60\" b=\"0\" l=\"1\" v=\"100\" c=\"0\"/>\n"
                          "  <CONTROL b=\"0\" type=\"7\" val=\"1\"/>\n  <NOTE p=\"62\" b=\"1\" l=\"0.5\" v=\"90\" m=\"1\" />\n</MIDISEQUENCE>";
} // namespace

TEST (TracktionDirectReader, TakesThePlainFormAndLeavesEverythingElseToTheTree)
{
    // The direct flag says whether the direct reader takes the text itself. It may take a
    // well-formed document with the wrong root, as the error for that must still match. It has to
    // decline what needs real XML handling, such as comments, namespaces, character references or
    // text content, and also "a:b" beside "a_b", which become one name once the colon is replaced.
    const struct
    {
        const char* what;
        std::string text;
        bool direct;
    } cases[] {
        { "notes between blanks", editText (tempoSequence() + midiTrack (notes)), true },
        { "a byte-order mark", "\xEF\xBB\xBF" + editText (midiTrack (notes)), true },
        { "no declaration", "<EDIT><TRACK/></EDIT>\n", true },
        { "prefixed attribute names", editText ("<TRACK base64:layout=\"AB==\" a:b:c=\"1\"/>"), true },
        { "the five entities", editText ("<TRACK name=\"&amp;&lt;&gt;&quot;&apos;x\"/>"), true },
        { "quotes of the other kind", editText ("<TRACK name='say \"hi\"'/>"), true },
        { "UTF-8 in a value", editText ("<TRACK name=\"Caf\xC3\xA9 \xF0\x9F\x8E\xB9\"/>"), true },
        { "another root", "<EDITX><NOTE p=\"1\"/></EDITX>", true },
        { "a later take after an inner sequence", editText (midiTrack ("<MIDISEQUENCE><SEQUENCE><NOTE p=\"61\" b=\"0\" l=\"1\" v=\"1\"/></SEQUENCE>"
                                                                      "<NOTE p=\"60\" b=\"0\" l=\"1\" v=\"1\"/></MIDISEQUENCE>"
                                                                      + notes)),
          true },
        { "sequences no clip reads between those clips read",
          editText ("<FOLDERTRACK name=\"F\"><TRACK name=\"A\"><MIDICLIP start=\"0\" length=\"4\" offset=\"0\"><MIDISEQUENCE/>"
                    "<SEQUENCE><NOTE p=\"60\" b=\"0\" l=\"1\" v=\"1\"/></SEQUENCE></MIDICLIP></TRACK></FOLDERTRACK>"
                    "<SEQUENCE><NOTE p=\"61\" b=\"0\" l=\"1\" v=\"1\"/></SEQUENCE>"
                    "<TRACK name=\"B\"><PLUGIN><SEQUENCE><NOTE p=\"62\" b=\"0\" l=\"1\" v=\"1\"/></SEQUENCE></PLUGIN>"
                    "<MIDICLIP start=\"0\" length=\"4\" offset=\"0\"><MIDISEQUENCE><NOTE p=\"63\" b=\"0\" l=\"1\" v=\"1\"/>"
                    "</MIDISEQUENCE></MIDICLIP></TRACK>"),
          true },
        { "notes of a bar", editText (midiTrack ("<MIDISEQUENCE><BAR><NOTE p=\"60\"/></BAR></MIDISEQUENCE>")), true },
        { "a character reference", editText ("<TRACK name=\"&#65;\"/>"), false },
        { "another entity", editText ("<TRACK name=\"&nbsp;\"/>"), false },
        { "a comment", editText ("<!-- x --><TRACK/>"), false },
        { "text in a leaf", editText ("<TRACK> </TRACK>"), false },
        { "text beside elements", editText ("x<TRACK/>"), false },
        { "a tab in a value", editText ("<TRACK name=\"a\tb\"/>"), false },
        { "a repeated note attribute", editText (midiTrack ("<MIDISEQUENCE><NOTE p=\"60\" p=\"61\"/></MIDISEQUENCE>")), false },
        { "names the same once renamed", editText ("<TRACK a:b=\"1\" a_b=\"2\"/>"), false },
        { "a namespace", editText ("<TRACK xmlns=\"urn:x\"/>"), false },
        { "a prefixed element", editText ("<a:TRACK/>"), false },
        { "a note with content", editText (midiTrack ("<MIDISEQUENCE><NOTE p=\"60\"></NOTE></MIDISEQUENCE>")), false },
        { "attributes without a blank between", editText ("<TRACK a=\"1\"b=\"2\"/>"), false },
        { "another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><EDIT/>", false },
        { "invalid UTF-8", editText ("<TRACK name=\"\xC3\"/>"), false },
        { "an overlong form", editText ("<TRACK name=\"\xC0\xAF\"/>"), false },
        { "a character XML forbids", editText ("<TRACK name=\"\xEF\xBF\xBE\"/>"), false },
        { "an end tag of another name", "<EDIT><TRACK></TRACKS></EDIT>", false },
        { "bytes after the root", "<EDIT/><EDIT/>", false },
        { "no root", "  \n", false },
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.what);
        // Both checks are needed. The comparison alone would still pass if the direct reader
        // declined everything, and the flag alone says nothing about the content read.
        EXPECT_EQ (readsDirectly (test.text), test.direct);
        expectSameRead (test.text);
    }
}

TEST (TracktionDirectReader, NotesComeBackInTheirClipsInDocumentOrder)
{
    // The clip holds two sequences, the shared one with two notes and a SEQUENCE with one, so it
    // must end up with 2 sequences and 3 notes in the order written.
    const auto edit = editOf (editText (midiTrack (notes + "<SEQUENCE><NOTE p=\"64\" b=\"2\" l=\"1\" v=\"80\"/></SEQUENCE>")));
    ASSERT_EQ (edit.clips.size(), 1u);
    const auto& clip = edit.clips[0];
    EXPECT_EQ (clip.sequences, 2u);
    ASSERT_EQ (clip.notes.size(), 3u);
    // Neither note gives a t attribute, so the third value stays tracktionUnread. The closing true
    // of the second note comes from its m="1".
    EXPECT_EQ (clip.notes[0], (TracktionNote { 60, 0, tracktionUnread, 1, 100, true, false, false }));
    EXPECT_EQ (clip.notes[1], (TracktionNote { 62, 1, tracktionUnread, 0.5, 90, true, false, true }));
    EXPECT_EQ (clip.notes[2].pitch, 64);
    // The CONTROL between the notes is counted for the edit and leaves no gap in the notes.
    EXPECT_EQ (edit.unreadControllers, 1u);
}

TEST (TracktionDirectReader, NoteTagsOfEveryShapeReadAsTheTreeReadsThem)
{
    // The tags vary quotes, blanks, number spellings, unknown or repeated attributes and entities.
    // Numbers include a leading zero, a plus sign, exponents, long digit runs and text that is no
    // number at all. The last two tags are broken: one is never closed, and the other lacks a
    // closing quote, so its value runs on into the following note.
    const char* tags[] {
        R"(<NOTE p="60" b="0.25" l="0.0625" v="100" c="0"/>)",
        R"(<NOTE p='60' b='-0' l='1.' v='.5' m='1'/>)",
        R"(<NOTE p="7" v="127" l="1" b="0127" t="1000"/>)",
        R"(<NOTE p="09" v="1a" b="12'" l="3 "/>)",
        R"(<NOTE p='60" v="1' b='1'/>)",
        R"(<NOTE p = "60" b="1"/>)",
        R"(<NOTE p="60" b="1"   />)",
        "<NOTE\tp=\"60\"\nb=\"1\"/>",
        R"(<NOTE p="6e1" b="0.7408182206817179" l="1E-2" v="+90" t="1234567890123456"/>)",
        R"(<NOTE p="1234" b="12345678.9012345" l="9.645669701700019" v="00000000000000099" t="123456789012345."/>)",
        R"(<NOTE p="x" b="" l="-" v="1.2.3" t="INF" m="0"/>)",
        R"(<NOTE p="60" b="1" m="1 "/>)",
        R"(<NOTE pitch="60" p="61" P="62" _="x" b="1"/>)",
        R"(<NOTE p="60" b="1" c="&amp;" l="&#49;"/>)",
        "<NOTE p=\"60\" name=\"Caf\xC3\xA9\" b=\"1\"/>",
        R"(<NOTE p="60" base64:x="A" b="1"/>)",
        R"(<NOTE b='say "1"' p="60"/>)",
        R"(<NOTE/>)",
        R"(<NOTE p="60"b="1"/>)",
        R"(<NOTE b="1" b="2"/>)",
        R"(<NOTE p="60" b="1" p="60"/>)",
        R"(<NOTE p="60" b="1">)",
        R"(<NOTE p="60" b="1>)",
    };
    // The element is converted to std::string here because two character pointers cannot be joined
    // with + below.
    for (const std::string tag : tags)
    {
        SCOPED_TRACE (tag);
        // The plain note after the tag shows that reading resumes at the right place once the tag
        // has been handled.
        const auto text = editText (tempoSequence() + midiTrack ("<MIDISEQUENCE>" + tag + "<NOTE p=\"1\"/></MIDISEQUENCE>"));
        expectSameRead (text);
        // Equal notes may still differ in the sign of a zero.
        const auto* bytes = reinterpret_cast<const std::uint8_t*> (text.data());
        // Read again because expectSameRead returns nothing. A beat of '-0' equals 0, so only the
        // sign bit can show that one road lost the minus.
        const auto direct = readTracktionEdit (bytes, text.size());
        const auto throughTree = readTracktionEditThroughTree (bytes, text.size());
        // Broken tags give no edit on either road and have nothing to compare here; a disagreement
        // between the roads was already reported above.
        if (! direct.edit || ! throughTree.edit || direct.edit->clips.size() != 1 || throughTree.edit->clips.size() != 1)
            continue;
        const auto& directNotes = direct.edit->clips[0].notes;
        const auto& treeNotes = throughTree.edit->clips[0].notes;
        // Bounded by both sizes, because a differing count is reported above without ending the
        // test and must not lead to a read past the shorter list.
        for (std::size_t i = 0; i < directNotes.size() && i < treeNotes.size(); ++i)
        {
            EXPECT_EQ (std::signbit (directNotes[i].beat), std::signbit (treeNotes[i].beat));
        }
    }
}

TEST (TracktionDirectReader, EveryCutOfAnEditReadsAsTheTreeReadsIt)
{
    // Puts a byte-order mark, a tempo sequence, notes, an entity and markers into one text, so the
    // cuts fall inside each of them.
    const auto text = "\xEF\xBB\xBF" + editText (tempoSequence() + midiTrack (notes) + "<MARKERTRACK><MARKERCLIP name=\"&amp;\" start=\"1\"/></MARKERTRACK>");
    // The bound is inclusive, so the empty text and the complete edit are compared as well. Each
    // length parses the text twice, so the cost grows with the square of the text's size; keep it
    // short.
    for (std::size_t length = 0; length <= text.size(); ++length)
        expectSameRead (text.substr (0, length));
}
} // namespace tonvik::test::tracktion
