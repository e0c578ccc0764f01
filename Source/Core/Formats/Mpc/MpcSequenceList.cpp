/*
 * Turns the XML list of sequences and songs into plain records, in document order. A missing root
 * or "AllSeqSamps" element refuses the whole list; below that, missing or unreadable fields become
 * -1, false or empty text and the record stays.
 */
#include "Core/Formats/Mpc/MpcSequenceList.h"

#include "Core/Formats/Mpc/MpcXml.h"
#include "Core/Data/XmlReader.h"

namespace tonvik
{
MpcListRead readMpcSequencesAndSongs (const std::uint8_t* bytes, std::size_t length)
{
    const auto read = readXml (bytes, length);
    const auto* all = read.root ? firstChild (*read.root, "AllSeqSamps") : nullptr;
    if (all == nullptr)
        return { std::nullopt, "the list of sequences is not readable" };

    MpcSequencesAndSongs list;
    if (const auto* sequences = firstChild (*all, "Sequences"))
    {
        for (const auto& child : sequences->children)
        {
            if (child.name != "Sequence")
                continue;
            MpcSequenceEntry entry;
            if (const auto* number = child.findAttribute ("number"))
                entry.number = mpc::shortNumber (*number).value_or (-1);
            // The match is exact: "true", "1" or a missing element all give false.
            entry.active = mpc::childText (child, "Active") == "True";
            entry.name = mpc::childText (child, "Name").value_or ("");
            list.sequences.push_back (std::move (entry));
        }
    }
    if (const auto* songs = firstChild (*all, "Songs"))
    {
        for (const auto& child : songs->children)
        {
            if (child.name != "Song")
                continue;
            MpcSong song;
            song.name = mpc::childText (child, "Name").value_or ("");
            song.tempoIgnore = mpc::childText (child, "TempoIgnore").value_or ("");
            for (const auto& step : child.children)
            {
                if (step.name != "SeqIndex")
                    continue;
                MpcSongStep entry;
                // An unreadable index such as "-2" or "1234567" becomes -1 and the step is still
                // stored. Dropping it would shift all later steps in time, whereas the -1 lets
                // stepSequences refuse the song as a whole.
                entry.sequence = mpc::shortNumber (step.text).value_or (-1);
                if (const auto* repeat = step.findAttribute ("repeat"))
                    entry.repeat = mpc::shortNumber (*repeat).value_or (-1);
                song.steps.push_back (entry);
            }
            list.songs.push_back (std::move (song));
        }
    }
    return { std::move (list), {} };
}
} // namespace tonvik
