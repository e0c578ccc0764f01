#pragma once

// Internal to the DAWproject check: the state of one readDawProject call and the walk steps
// that the element walk and the automation rules share. Nothing outside the check uses it.

#include "Core/DawTree/DawCheckTexts.h"
#include "Core/DawTree/DawIdTable.h"
#include "Core/DawTree/DawNode.h"
#include "Core/DawTree/DawProjectSubset.h"
#include "Core/Data/XmlNode.h"
#include "Core/Music/RepeatedRecordLists.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tonvik::dawcheck
{
/** A valid track reference met during the walk, resolved once the walk is over. */
struct TrackReference
{
    std::string_view id;    ///< kept in the check's TextStore
    std::string_view owner; ///< name of the referring element, "Lanes"
};

/** Lets a set of strings be asked with a view, which makes no string. */
struct TextHash
{
    using is_transparent = void;

    std::size_t operator() (std::string_view text) const noexcept { return std::hash<std::string_view>() (text); }
};

using TextSet = std::unordered_set<std::string, TextHash, std::equal_to<>>;

struct CheckState
{
    /** True when the caller handed the source tree over: once an element has been looked at
        (its own attributes, the counts and names of its children), the walk may move its
        attribute values into the checked tree. */
    bool ownsSource = false;

    std::vector<std::string> errors;
    std::vector<TrackReference> references;
    TextStore texts;
    IdTable ids;
    TextSet trackIds, tempoIds, timeSignatureIds;
    std::unordered_set<std::string> targets; ///< every Target "parameter" of the whole tree

    std::string tempoValue; ///< "value" of the last Tempo read
    bool tempoAutomated = false;
    bool timeSignatureAutomated = false;
    bool automationDropped = false;
    int droppedParts = 0;

    /** The note lists met, each known by the first equal one. */
    RecordListIndex lists;

    /** The first lists of their notes found to keep all of them, with the source's handle that
        the checked tree shares: a list placed again, or one equal to it, is not tested note by
        note again and shares that list, so that the steps after the check meet one list, not
        many equal ones. Source lists and their handles all exist, unmoved, while the check
        runs, so no other list can take one of these addresses. */
    std::unordered_map<const NoteRecords*, const NoteRecordsHandle*> wholeLists;

    int noteDepth = 0;
    int clipDepth = 0;
    bool inArrangement = false;

    /** The track attributes of the elements being read that have one, innermost last; only the
        first `trackDepth` count. The strings stay to be reused, so a track met again makes none. */
    std::vector<std::string> tracks;
    std::size_t trackDepth = 0;

    /** The track in effect: that of the innermost element being read that has one. */
    std::string_view currentTrack() const noexcept
    {
        return trackDepth > 0 ? std::string_view (tracks[trackDepth - 1]) : std::string_view();
    }
};

/** True for the element names that the check reads as a timeline content. */
bool isTimeline (std::string_view name) noexcept;

/** Checks one element by its rule and returns its checked node, or nothing when it has no rule
    or is dropped. Errors go to `state`. */
std::optional<DawNode> readElement (const XmlNode& node, CheckState& state);

/** As readElement, filling `out`, a node without name, attributes or children; false when
    the element has no rule or is dropped, and `out` is then to be thrown away. */
bool readElementInto (const XmlNode& node, CheckState& state, DawNode& out);

/** As above, for an element whose rule the caller has found: dawProjectRule of its name. */
bool readElementWithRule (const XmlNode& node, const DawElementRule* rule, CheckState& state, DawNode& out);

/** Decides what becomes of a Points, TempoAutomation or TimeSignatureAutomation container:
    the checked container when it is kept, otherwise nothing. Texts about what was left out go
    to `parent`, the node under construction that holds the container. */
std::optional<DawNode> readPoints (const XmlNode& points, DawNode& parent, CheckState& state);

/** Keeps the note records of a Notes element that a Note element with the same attributes
    would keep, in `out`; each one it leaves out counts as a dropped part. */
void keepNoteRecords (const XmlNode& notes, DawNode& out, CheckState& state);

/** True when the container only repeats the project's fixed tempo as read so far. */
bool fixedTempoCurve (const XmlNode& points, const CheckState& state);
} // namespace tonvik::dawcheck
