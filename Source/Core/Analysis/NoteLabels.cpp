/*
 * Gathers type labels for a clip from its names and its notes, each label paired with the source
 * that gave it. The names are read first, with the drum verdict of the notes passed in; labels
 * from the notes follow, then drum parts taken from the key layout if no part is known yet. A
 * final sort brings the mixed list into table order.
 */
#include "Core/Analysis/NoteLabels.h"

#include "Core/Analysis/NameLabels.h"
#include "Core/Analysis/NoteJudge.h"
#include "Core/Analysis/TypeLabels.h"

#include <algorithm>

namespace tonvik
{
namespace
{
    int sourcePosition (std::string_view source) noexcept
    {
        if (source == "clip_name") return 0;
        if (source == "track_name") return 1;
        if (source == "folder_name") return 2;
        if (source == "notes") return 3;
        if (source == "key_layout") return 4;
        return 5;
    }

    bool holdsLabel (const std::vector<LabelFound>& labels, std::string_view label)
    {
        return std::any_of (labels.begin(), labels.end(), [label] (const LabelFound& l) { return l.label == label; });
    }

    bool isDrumPart (std::string_view label) noexcept
    {
        const auto index = typeLabelIndex (label);
        return index >= 0 && typeLabels[static_cast<std::size_t> (index)].axis == TypeAxis::contains;
    }
} // namespace

std::vector<LabelFound> noteLabels (const std::vector<UsedNote>& notes)
{
    std::vector<LabelFound> result;
    for (auto& label : noteJudge::judge (notes).labels)
        result.push_back ({ std::move (label), "notes" });
    return result;
}

std::vector<LabelFound> clipLabels (const std::vector<UsedNote>* notes, const ClipNames& names)
{
    const auto verdict = notes != nullptr ? noteJudge::judge (*notes) : noteJudge::NoteVerdict {};

    std::vector<NameSource> sources { { names.clipName, "clip_name" }, { names.trackName, "track_name" } };
    for (const auto& folder : names.folderNames)
        sources.push_back ({ folder, "folder_name" });

    auto result = labelsFromNames (sources, verdict.drums);

    // Either drum instrument from the names outranks the plain "drums" of the notes; other labels
    // from the notes are added even if a name gave them too.
    const bool namesGaveDrums = holdsLabel (result, "drums") || holdsLabel (result, "percussion");
    for (const auto& label : verdict.labels)
        if (! (label == "drums" && namesGaveDrums))
            result.push_back ({ label, "notes" });

    const bool partNamed = std::any_of (result.begin(), result.end(),
                                        [] (const LabelFound& l) { return isDrumPart (l.label); });
    if (verdict.drums && ! partNamed)
    {
        for (const auto& note : *notes)
        {
            if (note.duration <= 0)
                continue;
            // The check against the growing result keeps a part hit many times from being listed
            // more than once.
            if (const auto part = noteJudge::drumLayoutPart (note.key); part && ! holdsLabel (result, part->part))
                result.push_back ({ part->part, "key_layout" });
        }
    }

    std::stable_sort (result.begin(), result.end(), [] (const LabelFound& a, const LabelFound& b)
    {
        // Source positions stay below 10, so the label decides first and the source only breaks
        // ties: kick (index 15) gives 152 from a folder name and 153 from notes, both before snare
        // (16) at 160 from the clip name.
        return 10 * typeLabelIndex (a.label) + sourcePosition (a.source)
             < 10 * typeLabelIndex (b.label) + sourcePosition (b.source);
    });
    return result;
}
} // namespace tonvik
