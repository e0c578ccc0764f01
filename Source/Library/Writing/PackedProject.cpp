/*
 * Walks the clip trees of a project and packs their hashes, notes and expressions, then the texts
 * and packets of its clip analyses, using the model alone. A clip part that fails to pack is left
 * out of its map, so a later lookup by address misses and the write makes the part itself. The
 * analyses are found by index instead, so they are kept together or dropped together.
 */
#include "Library/Writing/PackedProject.h"

#include "Core/Analysis/Sound/SimilarityTexts.h"
#include "Library/Writing/NotePackets.h"
#include "Library/Writing/ProjectTree.h"
#include "Library/Writing/UsedNotePackets.h"

namespace
{
void packClip (const tonvik::Clip& clip, int level, PackedProject& packed)
{
    // Deeper trees are refused by the write itself, with its message.
    if (level > tonvik::maxClipNesting)
        return;

    // The hash call is also given the notes packets map, so that the notes it packs on the way are
    // kept for the write.
    if (isOuterClip (clip))
        if (std::string hash; tonvik::contentHash (clip, hash, &packed.notesPackets).empty())
            packed.hashes.emplace (&clip, std::move (hash));

    for (const auto& content : clip.contents)
        if (content.kind == tonvik::ContentKind::notes)
            if (std::vector<std::uint8_t> packet; tonvik::packExpressions (content.notes, packet).empty())
                packed.expressionPackets.emplace (&content, std::move (packet));

    for (const auto& inner : clip.innerClips)
        packClip (inner, level + 1, packed);
}

bool packAnalysis (const tonvik::ClipAnalysis& analysis, PackedProject::Analysis& packed)
{
    // emplace() engages the optional before the packing runs, so a failure leaves a packet that
    // must not be used. Returning false makes packProject drop it with the rest.
    if (analysis.usedNotes.known)
        if (! tonvik::packUsedNotes (analysis.usedNotes.value, packed.usedNotes.emplace()).empty())
            return false;

    // Expressions that do not match their notes are refused by the write.
    if (analysis.usedExpressions.known && analysis.usedNotes.known
        && analysis.usedExpressions.value.notes.size() == analysis.usedNotes.value.size())
        if (! tonvik::packUsedExpressions (analysis.usedExpressions.value, packed.usedExpressions.emplace()).empty())
            return false;

    if (analysis.similarity.known)
    {
        const auto& features = analysis.similarity.value;
        packed.melody = tonvik::encodeIntervals (features.melody);
        packed.rhythm = tonvik::encodeRhythm (features.rhythm);
        packed.chords = tonvik::encodeIntervals (features.chords);
    }
    return true;
}
} // namespace

PackedProject packProject (const tonvik::Project& project)
{
    PackedProject packed;
    for (const auto& clip : project.clips)
        packClip (clip, 1, packed);

    // Sized before the loop, so that entry i belongs to clip analysis i.
    packed.analyses.resize (project.clipAnalyses.size());
    for (std::size_t i = 0; i < project.clipAnalyses.size(); ++i)
        if (! packAnalysis (project.clipAnalyses[i], packed.analyses[i]))
        {
            packed.analyses.clear();
            break;
        }
    return packed;
}
