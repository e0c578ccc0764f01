// Any bytes as an MPC sequence file: the Standard MIDI File reader and the MPC meaning of its
// events. A read names exactly one of file and error; every note and clip the sequence keeps
// is one the converter can write; the converter's one-pass read refuses the same files and
// keeps the same notes and counts.
#include "Core/Formats/Mpc/MpcSequence.h"
#include "Core/Formats/Mpc/MpcSequenceFile.h"
#include "Core/Formats/Mpc/SxqReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto read = tonvik::readSxq (data, size);
    if (read.file.has_value() == ! read.error.empty())
        std::abort();
    const auto onePass = tonvik::mpc::readSequenceWithNotes (data, size);
    if (onePass.has_value() != read.file.has_value())
        std::abort();
    if (! read.file)
        return 0;
    if (read.file->division < 1 || read.file->division > 32767)
        std::abort();

    const auto sequence = tonvik::mpc::readSequence (*read.file);
    for (const auto& track : sequence.tracks)
    {
        if (track.notes.empty() && track.audioClips.empty())
            std::abort();
        for (const auto& note : track.notes)
            if (note.length < 1 || note.key < 0 || note.key > 127 || note.velocity < 1 || note.velocity > 127)
                std::abort();
        for (const auto& clip : track.audioClips)
            if (clip.name.empty())
                std::abort();
    }
    if (const auto beats = tonvik::mpc::lengthInBeats (sequence); beats && ! (*beats > 0))
        std::abort();

    const auto& other = onePass->sequence;
    if (other.tracks.size() != sequence.tracks.size() || onePass->notes.size() != sequence.tracks.size()
        || other.unreadableNotes != sequence.unreadableNotes || other.unreadableAudioClips != sequence.unreadableAudioClips
        || other.otherEvents != sequence.otherEvents || other.otherEventsBesidesPressure != sequence.otherEventsBesidesPressure
        || other.bars != sequence.bars || other.tempo != sequence.tempo || other.numerator != sequence.numerator)
        std::abort();
    for (std::size_t t = 0; t < sequence.tracks.size(); ++t)
        if (other.tracks[t].trackKey != sequence.tracks[t].trackKey || other.tracks[t].audioClips.size() != sequence.tracks[t].audioClips.size()
            || onePass->notes[t].noteRecords.size() != sequence.tracks[t].notes.size())
            std::abort();
    return 0;
}
