/*
 * Gathers the labels of one clip from its names and its judged notes and returns them in a fixed
 * order. Labels from names go in first and the verdict's labels follow. When the verdict says
 * drums and no label so far names a drum part, the pitches of the notes supply the parts. The
 * overload without a verdict judges the notes and hands over to the one that takes it. The source
 * text stored with a label also takes part in the final sorting.
 */
#include "Core/Analysis/Notes/NoteLabels.h"

#include "Core/Analysis/Names/FewItems.h"
#include "Core/Analysis/Names/NameLabels.h"
#include "Core/Analysis/Notes/NoteJudge.h"
#include "Core/Analysis/Names/TypeLabels.h"

#include <algorithm>
#include <array>

namespace tonvik
{
namespace
{
    // Tie-break between equal labels, from 0 to 5. It must stay below 10, because `rank` adds it
    // to ten times the label's index.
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
        // A negative index counts as no drum part; it is tested first because the cast would turn
        // it into a huge subscript.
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
    return clipLabels (notes, names, notes != nullptr ? noteJudge::judge (*notes) : noteJudge::NoteVerdict {});
}

std::vector<LabelFound> clipLabels (const std::vector<UsedNote>* notes, const ClipNames& names, const noteJudge::NoteVerdict& verdict)
{
    // The names are read where the caller keeps them.
    std::array<NameView, 8> few;
    std::vector<NameView> many;
    const auto sources = fewItems (few, many, 2 + names.folderNames.size());
    sources[0] = { names.clipName, "clip_name" };
    sources[1] = { names.trackName, "track_name" };
    for (std::size_t i = 0; i < names.folderNames.size(); ++i)
        sources[2 + i] = { names.folderNames[i], "folder_name" };

    auto result = labelsFromNames (std::span<const NameView> (sources), verdict.drums);

    // Worked out before the verdict's labels go in, so it reflects the names alone. A "percussion"
    // from a name also keeps the notes' "drums" out.
    const bool namesGaveDrums = holdsLabel (result, "drums") || holdsLabel (result, "percussion");
    for (const auto& label : verdict.labels)
        if (! (label == "drums" && namesGaveDrums))
            result.push_back ({ label, "notes" });

    const bool partNamed = std::any_of (result.begin(), result.end(),
                                        [] (const LabelFound& l) { return isDrumPart (l.label); });
    // A verdict with `drums` set needs a non-null `notes`, because the loop below dereferences it.
    if (verdict.drums && ! partNamed)
    {
        // Each part is looked for among the labels once, not for every note of a long clip.
        constexpr unsigned allGroups = 0b1111110;
        // Bit g stands for group g, so `allGroups` has bits 1 to 6 set and bit 0 unused.
        unsigned held = 0;
        for (std::int32_t pitch = 35; pitch <= 60 && held != allGroups; ++pitch)
            if (const auto part = noteJudge::drumLayoutPart (pitch); part && holdsLabel (result, part->part))
                held |= 1u << part->group;

        for (const auto& note : *notes)
        {
            if (held == allGroups)
                break;
            if (note.duration <= 0)
                continue;
            // The first sounding note of a group decides the part reported for it; later notes of
            // that group add nothing.
            if (const auto part = noteJudge::drumLayoutPart (note.key); part && (held & (1u << part->group)) == 0)
            {
                result.push_back ({ part->part, "key_layout" });
                held |= 1u << part->group;
            }
        }
    }

    // With index 3, a clip name gives 30 and the notes give 33, both ahead of index 4 at 40 or
    // more.
    const auto rank = [] (const LabelFound& l) { return 10 * typeLabelIndex (l.label) + sourcePosition (l.source); };

    // A clip has a handful of labels: each is ranked once and moved into place behind those
    // ranked no later, which keeps equal ones in order without a sort's buffer.
    constexpr std::size_t fewLabels = 16;
    if (result.size() > fewLabels)
    {
        std::stable_sort (result.begin(), result.end(), [&rank] (const LabelFound& a, const LabelFound& b) { return rank (a) < rank (b); });
        return result;
    }

    std::array<int, fewLabels> ranks {};
    for (std::size_t i = 0; i < result.size(); ++i)
    {
        const auto r = rank (result[i]);
        auto j = i;
        // With ranks 30 and 33 placed and 12 arriving, both shift up and j ends at 0.
        for (; j > 0 && ranks[j - 1] > r; --j)
            ranks[j] = ranks[j - 1];
        ranks[j] = r;
        if (j != i)
            std::rotate (result.begin() + static_cast<std::ptrdiff_t> (j), result.begin() + static_cast<std::ptrdiff_t> (i),
                         result.begin() + static_cast<std::ptrdiff_t> (i) + 1);
    }
    return result;
}
} // namespace tonvik
