/*
 * Turns a Live set's element tree into XML text, merging in the key tracks, notes and float events
 * that are held outside the tree. appendElement walks the tree recursively and finds the extra
 * content by element address, so the maps must be keyed with the elements of the very tree that is
 * written, not of a copy. Without a packer the text gathers in one string; with one it is handed
 * on in pieces as it grows. writeAbletonPack sends those pieces through gzip into a temporary file
 * and moves that over the real one only when all of it was written.
 */
#include "Export/Ableton/AbletonPack.h"

#include "Core/Bytes/NumberText.h"
#include "Export/Run/ParallelGzip.h"
#include "Export/Run/XmlText.h"
#include "Library/Places/ExportFile.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The fastest level: a set of many notes is megabytes of text, which level 9 packs about a
// third smaller in eight times the time.
constexpr int packLevel = 1;

using xmlText::appendEscaped;
using xmlText::appendUtf8;
using xmlText::newLine;

/** The text of the last number asked for: the notes of a key track mostly share one length. */
struct RepeatedNumber
{
    // Compares the bits, not the values, so 0.0 and -0.0 count as different and a NaN matches
    // itself. Lengths 0.25, 0.25, 0.5 are formatted twice, not three times. The reference shows
    // new text after the next call with another value, so use it before that.
    const std::string& textOf (double value)
    {
        std::uint64_t bits = 0;
        std::memcpy (&bits, &value, sizeof bits);

        if (! known || bits != lastBits)
        {
            text.clear();
            tonvik::appendPlainNumberText (text, value);
            lastBits = bits;
            known = true;
        }

        return text;
    }

    // Needed because 0 is also the bit pattern of 0.0: without this flag a first request for 0.0
    // would return the empty text.
    bool known = false;
    std::uint64_t lastBits = 0;
    std::string text;
};

/** Text on its way out, in pieces of a quarter megabyte when it goes to a packer: written
    element by element it would be packed in thousands of small steps, and a set of
    megabytes never sits whole in memory. */
struct TextOut
{
    std::string text;
    const AbletonNoteEvents* notes = nullptr;
    const AbletonFloatEvents* events = nullptr;
    // Null keeps the whole document in `text`; spill() may only be called when this is set.
    ParallelGzip* packer = nullptr;
    RepeatedNumber durations;

    void spillWhenFull()
    {
        if (packer != nullptr && text.size() >= spillSize)
            spill();
    }

    // The string that hand() returns becomes the next buffer. It gets room for twice the spill
    // size because the size is checked only between children, so a piece can run past the limit
    // before it is handed on.
    void spill()
    {
        text = packer->hand (std::move (text));
        text.reserve (spillSize * 2);
    }

    static constexpr std::size_t spillSize = 1 << 18;
};

void appendNoteEvent (std::string& out, const AbletonNoteEvent& note, int indentation, RepeatedNumber& durations)
{
    auto line = xmlText::openTag (out, indentation, "MidiNoteEvent");
    line.addNumber ("Time", note.time);
    line.addPlain ("Duration", durations.textOf (note.duration));
    line.addWhole ("Velocity", note.velocity);
    line.addPlain ("OffVelocity", "64");
    line.addPlain ("IsEnabled", note.enabled ? "true" : "false");
    line.addWhole ("NoteId", note.id);
    out += "/>";
}

void appendFloatEvent (std::string& out, const AbletonFloatEvent& event, int indentation)
{
    auto line = xmlText::openTag (out, indentation, "FloatEvent");
    line.addWhole ("Id", event.id);
    line.addNumber ("Time", event.time);
    line.addNumber ("Value", event.value);
    out += "/>";
}

const juce::Identifier idAttribute ("Id");
const juce::Identifier valueAttribute ("Value");

/** What an element is written with instead of its own: one attribute's value (added when it
    has none), a key track's id, key and notes, or notes in place of its children. */
struct ElementEdit
{
    // At most one attribute is replaced. A `notes` pointer that is set but points to an empty list
    // still suppresses the element's own children.
    const juce::Identifier* attribute = nullptr;
    std::string value;
    const AbletonKeyTrack* key = nullptr;
    const std::vector<AbletonNoteEvent>* notes = nullptr;
};

const AbletonKeyTracks* keyTracksOf (const TextOut& sink, const juce::XmlElement& element)
{
    // The name first: looking every element up would cost more than writing it.
    static const juce::String keyTracksTag ("KeyTracks");

    if (sink.notes == nullptr || sink.notes->empty() || element.getTagName() != keyTracksTag)
        return nullptr;

    // An entry without a prototype or without keys counts as none, so it adds no children and an
    // otherwise empty element is still written self-closed.
    const auto found = sink.notes->find (&element);
    return found != sink.notes->end() && found->second.prototype != nullptr && ! found->second.keys.empty() ? &found->second : nullptr;
}

const std::vector<AbletonFloatEvent>* floatEventsOf (const TextOut& sink, const juce::XmlElement& element)
{
    static const juce::String eventsTag ("Events");

    if (sink.events == nullptr || sink.events->empty() || element.getTagName() != eventsTag)
        return nullptr;

    const auto found = sink.events->find (&element);
    return found != sink.events->end() && ! found->second.empty() ? &found->second : nullptr;
}

void appendElement (TextOut& sink, const juce::XmlElement& element, int indentation, const ElementEdit& edit = {})
{
    // Refers to the sink's member itself, so it stays valid when a spill deeper in the recursion
    // replaces the contents.
    auto& out = sink.text;

    if (element.isTextElement())
    {
        out.append ((std::size_t) indentation, ' ');
        appendEscaped (out, element.getText(), false);
        return;
    }

    auto line = xmlText::openTag (out, indentation, element);
    bool edited = false;

    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
        const auto& name = element.getAttributeName (i);

        // The new value takes the place of the old one, which keeps the attribute order; `edited`
        // limits this to the first match and tells the step below whether the attribute must be
        // added.
        if (edit.attribute != nullptr && ! edited && name == edit.attribute->toString())
        {
            line.addPlain (name.toStdString(), edit.value);
            edited = true;
        }
        else
        {
            line.add (name, element.getAttributeValue (i));
        }
    }

    if (edit.attribute != nullptr && ! edited)
        line.addPlain (edit.attribute->toString().toStdString(), edit.value);

    // Starting from null skips the child loop, which is how a key's notes take the place of
    // whatever the prototype holds in "Notes".
    const auto* child = edit.notes != nullptr ? nullptr : element.getFirstChildElement();
    const auto* keyTracks = keyTracksOf (sink, element);
    const auto* floatEvents = floatEventsOf (sink, element);
    const bool noteChildren = edit.notes != nullptr && ! edit.notes->empty();

    if (child == nullptr && keyTracks == nullptr && floatEvents == nullptr && ! noteChildren)
    {
        out += "/>";
        return;
    }

    out.push_back ('>');
    xmlText::ChildLines lines { out, false, indentation };
    // Only direct children of a key track are edited. The prototype is shared by all keys of the
    // clip and stays unchanged; the differences travel down as edits.
    const auto* midiKey = edit.key != nullptr ? element.getChildByName ("MidiKey") : nullptr;
    const auto* noteList = edit.key != nullptr ? element.getChildByName ("Notes") : nullptr;

    for (; child != nullptr; child = child->getNextElement())
    {
        if (child->isTextElement())
        {
            // Text goes out without line break or indentation, since added white space would
            // become part of the content. `lastWasText` carries this on to the closing tag.
            appendEscaped (out, child->getText(), false);
            lines.lastWasText = true;
            continue;
        }

        const auto childIndent = lines.next();

        // For a key of pitch 60, the prototype's "MidiKey" is written with Value="60" and its
        // "Notes" with that key's notes.
        if (child == midiKey)
            appendElement (sink, *child, childIndent, { &valueAttribute, std::to_string (edit.key->pitch) });
        else if (child == noteList)
            appendElement (sink, *child, childIndent, { nullptr, {}, nullptr, &edit.key->notes });
        else
            appendElement (sink, *child, childIndent);

        sink.spillWhenFull();
    }

    if (keyTracks != nullptr)
    {
        for (const auto& key : keyTracks->keys)
        {
            // The same prototype is written once per key, so two keys with ids 0 and 1 give two
            // copies that differ in id, pitch and notes.
            appendElement (sink, *keyTracks->prototype, lines.next(), { &idAttribute, std::to_string (key.id), &key });
            sink.spillWhenFull();
        }
    }

    if (floatEvents != nullptr)
    {
        for (const auto& event : *floatEvents)
        {
            appendFloatEvent (out, event, lines.next());
            sink.spillWhenFull();
        }
    }

    if (noteChildren)
    {
        // No spill check here: the notes of one key gather in the buffer, and the check follows in
        // the caller's child loop once "Notes" is closed.
        for (const auto& note : *edit.notes)
        {
            appendNoteEvent (out, note, lines.next(), sink.durations);
        }
    }

    if (! lines.lastWasText)
    {
        out += newLine;
        out.append ((std::size_t) indentation, ' ');
    }

    out += "</";
    appendUtf8 (out, element.getTagName());
    out.push_back ('>');
}

void appendDocument (TextOut& sink, const juce::XmlElement& document)
{
    sink.text += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    sink.text += newLine;
    sink.text += newLine;
    appendElement (sink, document, 0);
    sink.text += newLine;
}
} // namespace

std::string abletonDocumentText (const juce::XmlElement& document, const AbletonNoteEvents& notes, const AbletonFloatEvents& events)
{
    TextOut sink;
    sink.notes = &notes;
    sink.events = &events;
    appendDocument (sink, document);
    // The move is needed: returning a member of a local object would otherwise copy the whole
    // text.
    return std::move (sink.text);
}

juce::String writeAbletonPack (std::unique_ptr<juce::XmlElement> document, const AbletonNoteEvents& notes, const juce::File& file,
                               const AbletonFloatEvents& events)
{
    const auto temporary = file.getSiblingFile (file.getFileName() + ".tmp");
    const auto unsafe = TRANS ("The Ableton Set file could not be written safely");

    // A leftover temporary file that cannot be deleted ends the export here, before anything is
    // written.
    if (document == nullptr || (temporary.exists() && ! temporary.deleteFile()))
        return unsafe;

    bool written = false;
    auto failure = ExportFile::Failure::other;
    {
        // This scope destroys the stream before the file is moved or deleted below.
        ExportFileStream out (temporary);

        if (out.openedOk())
        {
            {
                ParallelGzip packing (out, packLevel);
                TextOut sink;
                sink.notes = &notes;
                sink.events = &events;
                sink.packer = &packing;
                sink.text.reserve (TextOut::spillSize * 2);
                appendDocument (sink, *document);
                // Hands over the rest that never reached the spill size; it must come before
                // finish().
                sink.spill();

                // Freed while the last pieces are packed.
                document.reset();
                written = packing.finish();
            }

            // close() stands first so that it runs even when packing failed, and its own failure
            // also counts as not written.
            written = out.close() && written;
        }

        if (out.failure() != ExportFile::Failure::none)
            failure = out.failure();
    }

    if (written && temporary.moveFileTo (file))
        return {};

    temporary.deleteFile();
    // Written whole but not moved: the name beside it was not ours to take.
    return written ? unsafe : exportWriteError (file, file.getParentDirectory(), failure);
}
