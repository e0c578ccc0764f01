// The whole Logic editor chain, in the writer's order, on a mutated copy of one embedded
// template (or on the input itself): byte 0 picks the file, bytes 1 to 4 where the rest of the
// input is laid over it by XOR, byte 5 whether the file is cut behind it. An editor that fails
// must leave its file byte for byte as it was, and what is written must read back.
#include "Core/Encoders/Logic/LogicAudioRegions.h"
#include "Core/Encoders/Logic/LogicAudioTracks.h"
#include "Core/Encoders/Logic/LogicInstrumentTracks.h"
#include "Core/Encoders/Logic/LogicMidiRegions.h"
#include "Core/Encoders/Logic/LogicPlugins.h"
#include "Core/Encoders/Logic/LogicProjectEnd.h"
#include "Core/Encoders/Logic/LogicStrips.h"
#include "Core/Encoders/Logic/LogicTimeline.h"
#include "Core/Encoders/Logic/LogicTrackNames.h"
#include "Core/Encoders/Logic/LogicTrackStacks.h"

#include "LogicTemplateData.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace
{
using tonvik::LogicFile;

// The order is a contract: the fuzz entry addresses the parsed files by position (0 base, 1 plus1,
// up to 6 stackDonor), so an entry moved here hands an editor the wrong donor. The pointers are
// taken by address and dereferenced only when a template is copied.
constexpr std::array<std::pair<const char* const*, int>, 7> files = { {
    { &TonvikBinary::LogicProjectData_bin, TonvikBinary::LogicProjectData_binSize },
    { &TonvikBinary::LogicProjectDataPlus1_bin, TonvikBinary::LogicProjectDataPlus1_binSize },
    { &TonvikBinary::LogicProjectDataPlus2_bin, TonvikBinary::LogicProjectDataPlus2_binSize },
    { &TonvikBinary::LogicProjectDataPlus1Audio_bin, TonvikBinary::LogicProjectDataPlus1Audio_binSize },
    { &TonvikBinary::LogicProjectDataAudio_bin, TonvikBinary::LogicProjectDataAudio_binSize },
    { &TonvikBinary::LogicPluginDonors_bin, TonvikBinary::LogicPluginDonors_binSize },
    { &TonvikBinary::LogicStackDonor_bin, TonvikBinary::LogicStackDonor_binSize },
} };

std::string templateBytes (std::size_t which)
{
    // The explicit length keeps zero bytes, at which a plain C string would end.
    return { *files[which].first, static_cast<std::size_t> (files[which].second) };
}

/** Runs an editor on a copy and aborts when a failing one changed the file. */
template <typename Edit>
void step (LogicFile& file, Edit edit)
{
    // A full copy is taken because the editor works in place. A failure that left the file equal
    // to this copy passes, and the chain goes on with the next editor.
    const auto before = file;
    if (! edit (file) && ! (file == before))
        std::abort();
}

std::string plist()
{
    return "<plist><dict><key>type</key><integer>1635085685</integer><key>subtype</key><integer>1400467060</integer>"
           "<key>manufacturer</key><integer>1097034085</integer></dict></plist>";
}
} // namespace

// Every editor works on the one file left by those before it, so the order of calls is part of the
// test.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // Exactly six bytes are enough: the overlay is then empty, though an odd byte 5 still cuts the
    // file at the chosen place.
    if (size < 6)
        return 0;
    // Values 0 to 6 index the table; 7 matches no entry, so the loop mutates nothing.
    const auto which = data[0] % 8u;
    std::array<LogicFile, 7> parsed;
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        auto bytes = templateBytes (i);
        if (i == which)
        {
            // Little-endian offset, wrapped into the file. The cast comes before the shift by 24,
            // since a high byte of 128 or more would not fit an int.
            const auto at = (data[1] | (data[2] << 8) | (data[3] << 16) | (static_cast<std::size_t> (data[4]) << 24)) % bytes.size();
            for (std::size_t k = 6; k < size; ++k)
                bytes[(at + k - 6) % bytes.size()] ^= static_cast<char> (data[k]);
            // With at = 100 and 26 input bytes, bytes 100 to 119 are changed and the file ends at
            // 120. The minimum keeps an overlay that wrapped round from lengthening the file.
            if (data[5] & 1)
                bytes.resize (std::min (bytes.size(), at + size - 6));
        }
        parsed[i] = tonvik::parseLogicFile (bytes);
    }
    // The whole input becomes the base here, control bytes included, while the six donors stay as
    // embedded.
    if (which == 7)
        parsed[0] = tonvik::parseLogicFile (std::string_view (reinterpret_cast<const char*> (data), size));
    const auto& base = parsed[0];
    const auto& plus1 = parsed[1];
    const auto& plus2 = parsed[2];
    const auto& plus1Audio = parsed[3];
    const auto& audio = parsed[4];
    const auto& donors = parsed[5];
    const auto& stackDonor = parsed[6];
    auto file = base;
    std::string error;
    // Gives 2 to 4 tracks against three names, so the names can outnumber the tracks or run short.
    // Byte 5 serves three uses: a value of 5 cuts a mutated template, asks for 4 tracks and puts
    // the audio regions on track 2.
    const int tracks = 2 + data[5] % 3;

    step (file, [&] (LogicFile& f) { return tonvik::addLogicAudioTracks (f, plus1Audio, tracks, { "Drums", "", "Vox" }, error); });
    step (file, [&] (LogicFile& f) { return tonvik::addLogicInstrumentTracks (f, plus1, plus2, tracks, error); });
    tonvik::setLogicInstrumentTrackNames (file, { "Keys", "Lead", "Pad" });
    step (file, [&] (LogicFile& f) {
        return tonvik::fillLogicMidiRegions (f, audio, { { "A", 1, { { 0, 60, 100, 480 } }, 0, 0 }, { "", 2, {}, 3840, 0 } }, error);
    });

    tonvik::LogicAudioRegionInput hit;
    hit.trackNumber = 1 + data[5] % 2;
    hit.start = 1;
    hit.end = 2;
    hit.sourceEnd = 0.5;
    hit.fileName = "Kick.wav";
    hit.container = "WAV";
    hit.sampleRate = 44100;
    hit.channels = 2;
    hit.bitsPerSample = 24;
    hit.frames = 44100;
    // 44100 frames x 2 channels x 3 bytes, plus a 44-byte WAV header.
    hit.bytes = 264644;
    // The same region is passed twice, so duplicates on one track are covered.
    const auto result = tonvik::fillLogicAudioRegions (file, audio, { hit, hit });
    // Aborts only when both tests miss: 0 written and 0 failed passes if exactly one reason is
    // given.
    if (result.written + result.failed != 2 && result.reasons.size() != 1)
        std::abort();

    std::vector<const tonvik::LogicTrackLevel*> clamped;
    tonvik::setLogicTrackLevels (file, { { true, 1, 2.0, 0.25 }, { false, 2, 0.5, 1.0 } }, clamped);
    std::vector<std::string> errors;
    // The plug-in calls run outside step, so a refused entry is not required to leave the file
    // untouched.
    tonvik::addLogicInstrumentPlugins (file, donors, { { 1, "Synth", plist(), "", true }, { 2, "Pad", plist(), "es2", false } }, errors);
    tonvik::addLogicEffectPlugins (file, donors, { { false, 1, "Comp", plist(), true }, { true, 1, "Delay", plist(), true } }, errors);

    using Item = tonvik::LogicStackItem;
    const auto items = tonvik::dropEmptyLogicStacks ({ { Item::stack, 0, 0, "Group" }, { Item::audioTrack, 1, 1, {} }, { Item::instrumentTrack, 1, 1, {} } });
    step (file, [&] (LogicFile& f) { return tonvik::addLogicTrackStacks (f, stackDonor, items, error); });
    step (file, [&] (LogicFile& f) { return tonvik::extendLogicProjectEnd (f, 600000, { { 0, 3, 4 } }); });

    int refused = 0;
    tonvik::TempoChange ramp;
    ramp.time = "0";
    ramp.kind = "tempo";
    ramp.tempo = "100";
    ramp.form = "ramp";
    ramp.origin = "ableton";
    // The copy takes over kind and origin, so only time, tempo and form differ between the two
    // points.
    auto end = ramp;
    end.time = "8";
    end.tempo = "140";
    end.form = "jump";
    const auto points = tonvik::logicTempoPointsForPlan (120, { ramp, end }, refused);
    const auto before = file;
    const auto timeline = tonvik::setLogicTimeline (file, points, 4, 4, {}, { { 4, "Intro" } });
    // Only these two errors are held to an unchanged file; after another error the edited file
    // simply goes on to the writer.
    if ((timeline.error == "tempo map has no initial point" || timeline.error == "tempo sequence is missing") && ! (file == before))
        std::abort();

    // An empty result counts as a refusal to write and passes. Otherwise only the absence of a
    // parse error is checked, not that the contents match.
    const auto bytes = tonvik::writeLogicFile (file);
    if (! bytes.empty() && ! tonvik::parseLogicFile (bytes).error.empty())
        std::abort();
    return 0;
}
