#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Tracker/ModuleCut.h"
#include "Core/Formats/Tracker/ModuleSamples.h"
#include "Core/Formats/Tracker/TrackerCells.h"
#include "Core/Formats/Tracker/TrackerModule.h"
#include "Core/Formats/Tracker/TrackerPlayThrough.h"
#include "Core/Formats/Tracker/TrackerSong.h"
#include "Core/Bytes/LittleEndian.h"

#include <algorithm>
#include <array>
#include <new>
#include <string_view>

namespace tonvik
{
namespace
{
constexpr std::array<std::string_view, 8> acceptedTypes { "mod", "stk", "s3m", "xm", "it", "mtm", "med", "mt2" };

// MadTracker 2 keeps its samples per tick at this offset; outside 2 to 4999 the tempo the
// library derives means nothing.
constexpr std::size_t mt2SamplesPerTickOffset = 114;
constexpr std::uint16_t mt2FewestSamplesPerTick = 2;
constexpr std::uint16_t mt2MostSamplesPerTick = 4999;

constexpr std::uint32_t fallbackRate = 8363;

constexpr const char* cutOff = "file is cut off";

bool classicMod (const std::string& type) { return type == "mod" || type == "stk"; }

void readPatterns (openmpt::module_ext& module, TrackerSong& song, tracker::StopRows& stopRows, tracker::Steering& steering)
{
    const auto patterns = module.get_num_patterns();
    const auto channels = static_cast<std::int32_t> (song.channelCount);
    // An S3M's player skips the commands of the channels its file mutes, as its tracker does.
    const bool s3m = song.type == "s3m";

    for (std::int32_t p = 0; p < patterns; ++p)
    {
        TrackerPattern pattern;
        const auto rows = std::max (0, module.get_pattern_num_rows (p));
        pattern.rows = static_cast<std::uint32_t> (rows);
        pattern.cells.reserve (static_cast<std::size_t> (rows) * song.channelCount);
        std::vector<bool> stops (classicMod (song.type) ? static_cast<std::size_t> (rows) : 0);
        std::vector<tracker::SteeringCommand> steers;

        for (std::int32_t r = 0; r < rows; ++r)
        {
            for (std::int32_t c = 0; c < channels; ++c)
            {
                const auto value = [&] (int command) { return module.get_pattern_row_channel_command (p, r, c, command); };
                tracker::RawCell raw { value (openmpt::module::command_note), value (openmpt::module::command_instrument),
                                       value (openmpt::module::command_volumeffect), value (openmpt::module::command_effect) };
                // Each question costs the library a lookup; a value means something only with its command.
                if (raw.volumeCommand == tracker::volumeCommand::volume)
                    raw.volumeValue = value (openmpt::module::command_volume);
                if (raw.effect != 0)
                    raw.parameter = value (openmpt::module::command_parameter);
                pattern.cells.push_back (tracker::reduceCell (raw));
                // Most cells carry no effect, and only effects stop or steer the song.
                if (raw.effect == 0)
                    continue;
                if (! stops.empty() && raw.effect == tracker::effect::speed && raw.parameter == 0)
                    stops[static_cast<std::size_t> (r)] = true;
                if (tracker::steers (raw.effect, raw.parameter) && ! (s3m && song.channelMuted[static_cast<std::size_t> (c)]))
                    steers.push_back ({ static_cast<std::uint32_t> (r), raw.effect, raw.parameter });
            }
        }

        song.patterns.push_back (std::move (pattern));
        stopRows.push_back (std::move (stops));
        steering.push_back (std::move (steers));
    }
}

/** A sample slot that has audio of its own. */
bool usable (const tracker::ModuleSamples& facts, std::int32_t number)
{
    if (number < 1 || static_cast<std::size_t> (number) > facts.samples.size())
        return false;
    const auto& slot = facts.samples[static_cast<std::size_t> (number) - 1];
    return ! slot.opl && slot.frames > 0;
}

void readSamples (openmpt::module_ext& module, const tracker::ModuleSamples& facts, TrackerSong& song)
{
    const auto names = module.get_sample_names();
    const bool rateStored = song.type == "s3m" || song.type == "it";

    for (std::size_t n = 1; n <= facts.samples.size(); ++n)
    {
        const auto& slot = facts.samples[n - 1];
        if (slot.opl)
        {
            ++song.nonPcmCount;
            continue;
        }
        if (slot.frames == 0)
            continue;

        TrackerSample sample;
        sample.number = static_cast<std::uint32_t> (n);
        sample.name = n - 1 < names.size() ? names[n - 1] : std::string();
        sample.frames = slot.frames;
        sample.channels = slot.channels;
        sample.bits = slot.bits;
        sample.rate = rateStored || slot.rate != 0 ? slot.rate : fallbackRate;
        sample.rateStored = rateStored;
        sample.defaultVolume = slot.defaultVolume;
        sample.hasDefaultVolume = true;
        song.samples.push_back (std::move (sample));
    }
}

void readInstruments (openmpt::module_ext& module, const tracker::ModuleSamples& facts, TrackerSong& song)
{
    const auto count = module.get_num_instruments();
    const auto names = module.get_instrument_names();
    song.hasInstruments = count != 0;

    for (std::int32_t i = 1; i <= count; ++i)
    {
        const auto index = static_cast<std::size_t> (i) - 1;
        TrackerInstrument instrument;
        instrument.number = static_cast<std::uint32_t> (i);
        instrument.name = index < names.size() ? names[index] : std::string();

        if (index < facts.instruments.size())
        {
            const auto& slot = facts.instruments[index];
            if (slot.playsMidi)
                ++song.nonPcmCount;
            for (std::size_t k = 0; k < slot.sampleMap.size(); ++k)
                instrument.sampleMap[k] = usable (facts, slot.sampleMap[k]) ? slot.sampleMap[k] : 0;
            instrument.notesKeepSounding = slot.notesKeepSounding;
        }

        song.instruments.push_back (std::move (instrument));
    }
}

std::optional<TrackerSong> loadSong (const std::uint8_t* bytes, std::size_t length, tracker::PlayWay way)
{
    tracker::Module module (bytes, length, tracker::LibrarySamples::skipped);
    auto& library = module.library();
    library.set_repeat_count (0);

    TrackerSong song;
    song.type = library.get_metadata ("type");
    song.tracker = library.get_metadata ("tracker");
    song.title = library.get_metadata ("title");
    song.channelCount = static_cast<std::uint32_t> (std::max (0, library.get_num_channels()));
    song.channelNames = library.get_channel_names();
    song.channelNames.resize (song.channelCount);

    auto* interactive = static_cast<openmpt::ext::interactive*> (library.get_interface (openmpt::ext::interactive_id));
    for (std::uint32_t c = 0; c < song.channelCount; ++c)
        song.channelMuted.push_back (interactive != nullptr && interactive->get_channel_mute_status (static_cast<std::int32_t> (c)));

    tracker::StopRows stopRows;
    tracker::Steering steering;
    readPatterns (library, song, stopRows, steering);

    // Synth instruments would take their samples out of the PCM ones, but the library of this
    // system runs no synth scripts, so no sample is one. The song needs only the samples'
    // headers: their audio is read when a sample is played or exported.
    const auto facts = tracker::readModuleSamples (bytes, length, module.shape(), tracker::PcmWanted::none);
    readSamples (library, facts, song);
    readInstruments (library, facts, song);

    if (! tracker::playThrough (bytes, length, module, stopRows, steering, song, way))
        return std::nullopt;
    return song;
}
} // namespace

namespace tracker
{
std::optional<TrackerSong> loadTracker (const std::uint8_t* bytes, std::size_t length, PlayWay way)
{
    if (bytes == nullptr && length != 0)
        return std::nullopt;
    try
    {
        return loadSong (bytes, length, way);
    }
    catch (const std::bad_alloc&)
    {
        // Memory that ran out is no verdict on the module; the file fails for that reason.
        throw;
    }
    catch (...)
    {
        // The library throws for modules it cannot load or fails on; either way there is no song.
        return std::nullopt;
    }
}
} // namespace tracker

TrackerRead readTrackerSong (const std::uint8_t* bytes, std::size_t length)
{
    TrackerRead read;
    // The library reads a cut module as far as it goes and gives no word of what is missing.
    const auto cut = tracker::moduleCut (bytes, length);
    if (cut.noPatternLeft)
    {
        read.error = cutOff;
        return read;
    }
    auto song = tracker::loadTracker (bytes, length);

    if (! song)
    {
        read.notTracker = ! cut.cut;
        read.error = cut.cut ? cutOff : "Kein Tracker-Stück";
        return read;
    }
    song->cutOff = cut.cut;

    if (std::find (acceptedTypes.begin(), acceptedTypes.end(), song->type) == acceptedTypes.end())
    {
        read.error = "Tracker-Format nicht unterstützt: " + song->type;
        read.findings.push_back ({ tonvik::finding ("tracker_format_abgelehnt"), song->type, 1 });
        return read;
    }

    if (song->type == "mt2" && length >= mt2SamplesPerTickOffset + 2)
    {
        const auto samplesPerTick = readLe16 (bytes + mt2SamplesPerTickOffset);
        if (samplesPerTick < mt2FewestSamplesPerTick || samplesPerTick > mt2MostSamplesPerTick)
            song->hasTempo = false;
    }

    read.song = std::move (song);
    return read;
}
} // namespace tonvik
