/*
 * Turns the bytes of an edit file into a TracktionEdit. readTracktionEdit first tries a direct
 * reader, which fills an element tree and keeps sequence notes in a side table; when that reader
 * declines, the whole tree is read instead, after XML text has been rewritten into a form the XML
 * reader accepts. Both roads meet in editOf, which walks the tree once for tempo, once for tracks
 * and folders, and once for marker tracks. Lists in the edit only grow during the walk, so an
 * index taken when an entry is appended stays valid.
 */
#include "Core/Formats/Tracktion/TracktionEditReader.h"

#include "Core/Data/XmlSyntax.h"
#include "Core/Formats/Tracktion/TracktionDevices.h"
#include "Core/Formats/Tracktion/TracktionDirectReader.h"
#include "Core/Formats/Tracktion/TracktionLevels.h"
#include "Core/Formats/Tracktion/TracktionStructure.h"
#include "Core/Formats/Tracktion/TracktionValueTree.h"
#include "Core/Bytes/NumberText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string_view>

namespace tonvik
{
namespace
{
bool isBlank (char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// "<" is included so that a backward scan inside a tag stops at the tag's opening at the latest
// and never runs off the front of the text.
bool endsAttributeName (char c)
{
    return isBlank (c) || c == '=' || c == '>' || c == '/' || c == '"' || c == '\'' || c == '<';
}

/** Gives the ":" of attribute names inside tags an "_" instead, outside quotes, comments,
    CDATA and declarations; an element name (right after "<") keeps its ":". */
void renamePrefixedAttributes (std::string& text)
{
    // A ":" lies in an attribute name when the run of name characters holding it starts right
    // after a blank, so a tag needs looking at only where it has quotes, its end and colons.
    static constexpr auto stops = []
    {
        std::array<bool, 256> table {};
        for (const unsigned char c : { '"', '\'', '>', ':' })
            table[c] = true;
        return table;
    }();
    constexpr auto npos = std::string::npos;
    // Each change swaps one character for another, so this length and all positions stay right
    // while the text is rewritten.
    const auto size = text.size();
    /** Where the comment, CDATA or declaration opening at `at` ends; npos for a tag. */
    const auto endOfSkipped = [&text, size] (std::size_t at)
    {
        if (at + 1 >= size || (text[at + 1] != '!' && text[at + 1] != '?'))
            return npos;
        // The search for the closing mark starts after the opening one. Without a closing mark the
        // skipped part runs to the end of the text, and nothing in it is renamed.
        for (const auto& [open, close] : { std::pair<std::string_view, std::string_view> { "<!--", "-->" }, { "<![CDATA[", "]]>" }, { "<?", "?>" } })
            if (text.compare (at, open.size(), open) == 0)
            {
                const auto found = text.find (close, at + open.size());
                return found == npos ? size : found + close.size();
            }
        return npos;
    };
    for (std::size_t i = 0; i < size; ++i)
    {
        while (i < size && text[i] != '<')
            ++i;
        if (i == size)
            return;
        if (const auto skipped = endOfSkipped (i); skipped != npos)
        {
            // One short of the end, because the loop's own step moves to the first character after
            // the skipped part.
            i = skipped - 1;
            continue;
        }
        // From here `i` is inside a tag. Quotes and ":" are dealt with in place, and only a ">"
        // outside quotes leaves this loop.
        for (++i; i < size; ++i)
        {
            // The cast is needed because plain char may be signed, and a byte of 128 or more would
            // then index before the table.
            while (i < size && ! stops[static_cast<unsigned char> (text[i])])
                ++i;
            if (i == size)
                return;
            const char c = text[i];
            if (c == '>')
                break;
            if (c == ':')
            {
                // Walks back to the start of the name. In `<A base64:layout="x">` the walk ends at
                // "b" with a blank before it, so the name becomes `base64_layout`. In `<x:A>` it
                // ends right after "<", so the element name is left alone.
                auto start = i;
                while (! endsAttributeName (text[start - 1]))
                    --start;
                if (isBlank (text[start - 1]))
                {
                    // Renames every remaining ":" of the same name, so `a:b:c` becomes `a_b_c`.
                    for (; i < size && ! endsAttributeName (text[i]); ++i)
                        if (text[i] == ':')
                            text[i] = '_';
                    // Steps back so that the loop's increment lands on the character that ended
                    // the name. If that is a quote or ">", skipping it would lose track of where
                    // the value or the tag ends.
                    --i;
                }
                continue;
            }
            // Jumps to the matching quote, so a ":", a ">" or the other kind of quote inside a
            // value has no effect. An unclosed quote ends the rewriting.
            for (++i; i < size && text[i] != c;)
                ++i;
            if (i == size)
                return;
        }
    }
}

//==============================================================================
// The edit's values.

double numberOf (const XmlNode& element, std::string_view name)
{
    const auto* text = element.findAttribute (name);
    return text != nullptr ? readFiniteDouble (*text).value_or (tracktionUnread) : tracktionUnread;
}

// Keeps a missing attribute apart from an empty one; textOrEmpty makes them the same.
std::optional<std::string> textOf (const XmlNode& element, std::string_view name)
{
    const auto* text = element.findAttribute (name);
    return text != nullptr ? std::optional<std::string> (*text) : std::nullopt;
}

std::string textOrEmpty (const XmlNode& element, std::string_view name)
{
    const auto* text = element.findAttribute (name);
    return text != nullptr ? *text : std::string();
}

/** A whole number from 0 to 1000000; -1 for anything else. */
std::int32_t signatureNumber (const XmlNode& element, std::string_view name)
{
    const auto value = numberOf (element, name);
    // NaN fails both comparisons, so the negated range turns a missing or unreadable number into
    // -1 before the cast, which is undefined for NaN. "4" gives 4, while "4.5" and "-3" give -1.
    if (! (value >= 0 && value <= 1000000) || std::floor (value) != value)
        return -1;
    return static_cast<std::int32_t> (value);
}

// Serves both "TIMESIG" elements and the older "TEMPO" elements. A signature with unreadable
// numbers is still returned, marked by NaN or -1, and left for the user of the edit to judge.
TracktionSignature signatureOf (const XmlNode& element)
{
    return { numberOf (element, "startBeat"), signatureNumber (element, "numerator"), signatureNumber (element, "denominator") };
}

/** A positive decimal integer of digits only that fits 32 signed bits. */
std::optional<std::int32_t> positiveDigits (std::string_view text)
{
    if (! allDigits (text))
        return std::nullopt;
    // The range is checked on the wider value before narrowing: 2147483647 passes, 2147483648
    // gives nothing.
    const auto value = readStrictInteger (text);
    if (! value || *value < 1 || *value > 2147483647)
        return std::nullopt;
    return static_cast<std::int32_t> (*value);
}

// Appends to the edit, so several sequences add up. Points with a missing beat or tempo are kept
// as NaN and not dropped.
void readTempoSequence (const XmlNode& sequence, TracktionEdit& edit)
{
    bool anySignature = false;
    for (const auto& child : sequence.children)
    {
        if (child.name == "TEMPO")
        {
            TracktionPoint point { numberOf (child, "startBeat"), numberOf (child, "bpm"), std::nullopt };
            if (const auto curve = numberOf (child, "curve"); std::isfinite (curve))
                point.curve = curve;
            edit.tempos.push_back (point);
        }
        else if (child.name == "TIMESIG")
        {
            // Set even when the numbers of the "TIMESIG" are unreadable; its presence alone rules
            // out the signatures on the tempo points.
            anySignature = true;
            edit.signatures.push_back (signatureOf (child));
        }
    }
    // Older edits keep the time signature on the tempo points.
    if (anySignature)
        return;
    // A second pass is needed because a "TIMESIG" may come after the tempo points, so only a
    // finished first pass shows that there is none. Tempo points with neither number add no
    // signature.
    for (const auto& child : sequence.children)
        if (child.name == "TEMPO" && (child.findAttribute ("numerator") != nullptr || child.findAttribute ("denominator") != nullptr))
            edit.signatures.push_back (signatureOf (child));
}

// Used only when the edit has no tempo sequence at all. It gives at most one tempo and one
// signature, both at beat 0.
void readTimecode (const XmlNode& timecode, TracktionEdit& edit)
{
    if (const auto bpm = numberOf (timecode, "bpm"); std::isfinite (bpm))
        edit.tempos.push_back ({ 0.0, bpm, std::nullopt });
    const auto* signature = timecode.findAttribute ("timeSignature");
    // Exactly one "/" is required: "6/8" gives 6 and 8, while "6/8/2" gives no signature. The
    // tempo above is kept either way.
    if (signature == nullptr || std::count (signature->begin(), signature->end(), '/') != 1)
        return;
    const std::string_view text (*signature);
    const auto slash = text.find ('/');
    const auto numerator = positiveDigits (text.substr (0, slash));
    const auto denominator = positiveDigits (text.substr (slash + 1));
    if (numerator && denominator)
        edit.signatures.push_back ({ 0.0, *numerator, *denominator });
}

/** The kind of a clip element inside a track: "midi", "wave", "marker", "step", another
    type's text, or empty for anything that is no clip. */
std::string clipKind (const XmlNode& element)
{
    if (element.name == "CLIP")
    {
        // A "CLIP" element names its kind in an attribute, and both marker types become "marker".
        // The elements tested below carry the kind in their own name.
        const auto* type = element.findAttribute ("type");
        if (type == nullptr)
            return {};
        return *type == "marker" || *type == "barsBeatsMarker" ? std::string ("marker") : *type;
    }
    if (element.name == "MIDICLIP")
        return "midi";
    if (element.name == "AUDIOCLIP")
        return "wave";
    if (element.name == "MARKERCLIP")
        return "marker";
    if (element.name == "STEPCLIP")
        return "step";
    return {};
}

/** The elements' notes where the direct road took them out, each list taken once; null on the
    tree's road. */
using SequenceNotes = TracktionSequenceNotes*;

/** Takes the clip element's attributes: nothing reads them from the tree afterwards, and a copy
    is a dozen strings made for nothing on every clip. */
void readClip (XmlNode& element, std::string kind, TracktionEdit& edit, SequenceNotes sequenceNotes)
{
    TracktionClip clip;
    // The owner is the last track in the list, so readTrack must append the track before it reads
    // any clip.
    clip.track = edit.tracks.size() - 1;
    clip.type = std::move (kind);
    clip.name = textOf (element, "name");
    clip.start = textOrEmpty (element, "start");
    clip.length = textOrEmpty (element, "length");
    clip.offset = textOf (element, "offset");
    clip.source = textOrEmpty (element, "source");
    const auto* mute = element.findAttribute ("mute");
    clip.muted = mute != nullptr && *mute == "1";
    for (const auto& child : element.children)
    {
        if (child.name == "MIDISEQUENCE" || child.name == "SEQUENCE")
        {
            ++clip.sequences;
            // On the direct road the notes of a sequence wait in the side table, so they are
            // fetched by the sequence element. The loop over its children still runs, for notes
            // left in the tree and for the counts.
            if (sequenceNotes != nullptr)
                if (auto* found = sequenceNotes->find (child); found != nullptr && ! found->empty())
                {
                    // The first list is taken over whole and later ones are appended, which keeps
                    // the notes sequence by sequence.
                    if (clip.notes.empty())
                        clip.notes = std::move (*found);
                    else
                        clip.notes.insert (clip.notes.end(), std::make_move_iterator (found->begin()), std::make_move_iterator (found->end()));
                }
            // An upper bound, as each child adds at most one note; the notes of a "BAR" are only
            // counted.
            clip.notes.reserve (clip.notes.size() + child.children.size());
            for (const auto& event : child.children)
            {
                if (event.name == "NOTE")
                    readTracktionNote (event.attributes, clip.notes.emplace_back());
                else if (event.name == "CONTROL" || event.name == "SYSEX")
                    ++edit.unreadControllers;
                else if (event.name == "BAR")
                    for (const auto& inner : event.children)
                        edit.unreadClipKinds += inner.name == "NOTE" ? 1 : 0;
            }
        }
        else if (child.name == "WARPTIME")
            clip.warpTime = true;
    }
    // Must come after the lookups above, `mute` included, since they read from the list that is
    // emptied here.
    clip.attributes = std::move (element.attributes);
    auto& track = edit.tracks.back();
    // The size before the append is the index the clip is about to get, which also keeps each
    // track's list ascending.
    track.clips.push_back (edit.clips.size());
    edit.clips.push_back (std::move (clip));
}

void readTrack (XmlNode& element, std::optional<std::size_t> parent, TracktionEdit& edit, SequenceNotes sequenceNotes)
{
    TracktionTrack track;
    track.name = textOf (element, "name");
    track.parent = parent;
    // Counted before the append and over both lists: after two tracks and one folder the next
    // entry gets 3.
    track.order = edit.tracks.size() + edit.folders.size();
    track.levels = readTracktionLevels (element);
    track.outputTrack = readTracktionOutputTrack (element);
    edit.tracks.push_back (std::move (track));
    for (auto& child : element.children)
    {
        auto kind = clipKind (child);
        // A kind not named in this chain, the empty one included, is passed over without being
        // counted.
        if (kind == "midi" || kind == "wave")
            readClip (child, std::move (kind), edit, sequenceNotes);
        else if (kind == "marker")
            edit.markers.push_back ({ textOf (child, "name"), textOrEmpty (child, "start"), false });
        else if (kind == "step" || kind == "chord" || kind == "sequencer")
            ++edit.unreadClipKinds;
    }
}

// Recurses into folders at the point where they appear, so tracks and folders get their numbers
// depth first. Other elements directly inside a folder are not looked at here.
void trackChildren (XmlNode& element, TracktionEdit& edit, std::optional<std::size_t> parentFolder, SequenceNotes sequenceNotes)
{
    for (auto& child : element.children)
    {
        if (child.name == "FOLDERTRACK")
        {
            TracktionFolder folder;
            folder.name = textOf (child, "name");
            folder.parent = parentFolder;
            folder.order = edit.tracks.size() + edit.folders.size();
            folder.submix = isTracktionSubmixFolder (child);
            if (folder.submix)
                folder.levels = readTracktionLevels (child);
            // Appended before its children are walked, so that its index is known to them; a
            // parent's index is therefore always lower than that of a folder inside it.
            edit.folders.push_back (std::move (folder));
            trackChildren (child, edit, edit.folders.size() - 1, sequenceNotes);
        }
        else if (child.name == "TRACK")
        {
            readTrack (child, parentFolder, edit, sequenceNotes);
        }
    }
}

TracktionRead unreadable (const char* error)
{
    TracktionRead read;
    read.error = error;
    return read;
}
} // namespace

void replaceForbiddenReferences (std::string& text)
{
    constexpr auto npos = std::string::npos;
    // Text without any numeric reference is left as it is and costs no copy.
    if (text.find ("&#") == npos)
        return;

    std::string out;
    out.reserve (text.size());
    const auto size = text.size();
    std::size_t i = 0;
    // Copies from `i` through the closing mark and moves `i` past it, or copies the rest when
    // there is no mark. Searching from after the opening mark keeps `<!-->` from counting as a
    // closed comment.
    const auto copyThrough = [&] (std::string_view end, std::size_t from)
    {
        const auto found = text.find (end, from);
        const auto stop = found == npos ? size : found + end.size();
        out.append (text, i, stop - i);
        i = stop;
    };
    while (i < size)
    {
        const auto next = text.find_first_of ("<&", i);
        if (next == npos)
        {
            out.append (text, i, npos);
            break;
        }
        out.append (text, i, next - i);
        i = next;
        if (text.compare (i, 4, "<!--") == 0)
            copyThrough ("-->", i + 4);
        else if (text.compare (i, 9, "<![CDATA[") == 0)
            copyThrough ("]]>", i + 9);
        else if (text.compare (i, 2, "&#") == 0)
        {
            // `&#x1F;` is read as hexadecimal 31, which XML forbids, so U+FFFD is written in
            // UTF-8. `&#65;` is read as decimal 65 and stays.
            auto j = i + 2;
            const bool hex = j < size && (text[j] == 'x' || text[j] == 'X');
            j += hex ? 1 : 0;
            const auto digitsStart = j;
            std::uint32_t value = 0;
            for (; j < size; ++j)
            {
                const auto c = text[j];
                const int digit = c >= '0' && c <= '9'        ? c - '0'
                                  : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                                  : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                : -1;
                if (digit < 0)
                    break;
                // Saturates just above the last code point, so no run of digits can wrap.
                value = std::min<std::uint32_t> (value * (hex ? 16 : 10) + static_cast<std::uint32_t> (digit), 0x110000);
            }
            if (j == digitsStart || j >= size || text[j] != ';')
            {
                out.append (text, i, npos);
                break;
            }
            // An allowed reference is copied as written and not decoded; `&#60;` would otherwise
            // become a "<" that opens a tag.
            if (isXmlCharacter (value))
                out.append (text, i, j + 1 - i);
            else
                out += "\xEF\xBF\xBD";
            i = j + 1;
        }
        else
        {
            // Copying this one "<" or "&" moves past it, so the next search cannot stop at the
            // same place again.
            out += text[i++];
        }
    }
    text = std::move (out);
}

XmlReadResult readTracktionTree (const std::uint8_t* data, std::size_t length)
{
    if (data == nullptr || length == 0)
        return {};
    // The length is tested first, so the comparison never reads past a shorter input.
    if (length >= 5 && std::memcmp (data, "EDIT\0", 5) == 0)
        return readTracktionValueTreeBinary (data, length);

    // A copy, because both rewriting steps work in place and the caller's bytes are const.
    std::string text (reinterpret_cast<const char*> (data), length);
    renamePrefixedAttributes (text);
    replaceForbiddenReferences (text);
    return readXml (reinterpret_cast<const unsigned char*> (text.data()), text.size());
}

namespace
{
/** The edit of `root`, which gives up some of its attributes on the way. */
TracktionRead editOf (XmlNode& root, SequenceNotes sequenceNotes)
{
    if (root.name != "EDIT")
        return unreadable (notTracktionEdit);
    TracktionEdit edit;
    edit.appVersion = textOrEmpty (root, "appVersion");
    // An empty "TEMPOSEQUENCE" counts too and keeps the "TIMECODETYPE" from being read.
    bool anyTempoSequence = false;
    for (const auto& child : root.children)
    {
        if (child.name != "TEMPOSEQUENCE")
            continue;
        anyTempoSequence = true;
        readTempoSequence (child, edit);
    }
    if (! anyTempoSequence)
        if (const auto* timecode = firstChild (root, "TIMECODETYPE"))
            readTimecode (*timecode, edit);

    // Comes before the marker tracks are read, which puts the markers inside tracks first.
    // Afterwards the midi and wave clip elements have no attributes left, so a later step that
    // needs them must use the clips' own lists.
    trackChildren (root, edit, std::nullopt, sequenceNotes);
    edit.master = readTracktionMaster (root);
    readTracktionDevices (root, edit.devices);
    for (const auto& child : root.children)
    {
        if (child.name != "MARKERTRACK")
            continue;
        for (const auto& marker : child.children)
            if (marker.name == "CLIP" || marker.name == "MARKERCLIP")
                edit.markers.push_back ({ textOf (marker, "name"), textOrEmpty (marker, "start"), marker.name == "MARKERCLIP" });
    }

    TracktionRead read;
    read.edit = std::move (edit);
    return read;
}
} // namespace

TracktionRead readTracktionEditThroughTree (const std::uint8_t* data, std::size_t length)
{
    if (data == nullptr || length == 0)
        return unreadable (tracktionEditUnreadable);
    auto tree = readTracktionTree (data, length);
    if (! tree.root)
        return unreadable (tracktionEditUnreadable);
    // Without a side table all notes come from the "NOTE" elements in the tree.
    return editOf (*tree.root, nullptr);
}

TracktionRead readTracktionEdit (const std::uint8_t* data, std::size_t length)
{
    XmlNode root;
    TracktionSequenceNotes notes;
    const bool binary = length >= 5 && std::memcmp (data, "EDIT\0", 5) == 0;
    // A false result drops whatever `root` and `notes` hold by then, and the tree road starts
    // again from the bytes. A root with the wrong name is not such a case: editOf reports it on
    // either road.
    if (binary ? readTracktionValueTreeNotes (data, length, root, notes) : readTracktionDirectly (data, length, root, notes))
        return editOf (root, &notes);
    return readTracktionEditThroughTree (data, length);
}
} // namespace tonvik
