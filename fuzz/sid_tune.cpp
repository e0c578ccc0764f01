// Any bytes give either a SID tune or one error, never both; a tune's songs run on the emulated
// machine within a small cycle budget, so one input takes milliseconds however hostile its code.
// Every traced note is a real note, the findings are sorted and counted or name their songs, and
// the converted tree passes the project check.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/C64/PsidFile.h"
#include "Core/Formats/C64/SidConversion.h"
#include "Core/Formats/C64/SidSongs.h"
#include "ModelChain.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
constexpr std::uint64_t fuzzBudget = 300000;
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto read = tonvik::readPsid (data, size);
    if (read.file.has_value() == ! read.error.empty())
        std::abort();
    if (! read.file)
        return 0;
    const auto& file = *read.file;
    if (file.songs < 1 || file.songs > 256 || file.startSong < 1 || file.startSong > file.songs
        || file.loadAddress + file.data.size() > 0x10000 || file.data.empty())
        std::abort();

    const auto songs = tonvik::readSidSongs (file, fuzzBudget);
    for (std::size_t i = 1; i < songs.findings.size(); ++i)
        if (! (songs.findings[i - 1].code < songs.findings[i].code))
            std::abort();
    // A counted finding shows its count; one without a count lists the numbers of the songs it left out.
    for (const auto& finding : songs.findings)
        if (finding.count ? (*finding.count <= 0 || finding.detail != std::to_string (*finding.count)) : finding.detail.empty())
            std::abort();
    for (const auto& song : songs.songs)
    {
        if (song.notes.empty() || song.notes.size() > tonvik::sidMaxSongNotes || song.number < 1 || song.number > file.songs)
            std::abort();
        for (const auto& note : song.notes)
            if (note.voice > 2 || note.pitch < 0 || note.pitch > 127 || ! (note.start >= 0.0) || ! (note.length > 0.0)
                || ! std::isfinite (note.start + note.length) || note.start + note.length > song.length)
                std::abort();
    }

    const auto conversion = tonvik::convertSid (file, songs);
    if (conversion.project.has_value() == songs.songs.empty())
        std::abort();
    if (conversion.project && (! tonvik::readDawProject (*conversion.project).errors.empty()
                               || ! fuzzing::checkAndModel (*conversion.project, "sid")))
        std::abort();
    return 0;
}
