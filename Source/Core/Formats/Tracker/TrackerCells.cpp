/*
 * Splits a raw cell's note value, effect and volume column into separate facts, so that later
 * passes need no effect numbers. No state carries over from cell to cell: a parameter of zero is
 * taken as it stands. The volume column is read before the effect, so the effect wins where both
 * set a volume. Delays and cuts stay in ticks, because their length in beats depends on the row's
 * speed, which a cell does not know.
 */
#include "Core/Formats/Tracker/TrackerCells.h"

#include <algorithm>

namespace tonvik::tracker
{
namespace
{
constexpr std::uint32_t maxVolume = 64;
constexpr int noteDelayNibble = 13;
constexpr int noteCutNibble = 12;

// Both commands pack two values into the parameter: the high nibble picks the subcommand, the low
// nibble carries its amount.
bool isExtended (std::uint8_t command) { return command == effect::modExtended || command == effect::s3mExtended; }

bool pitchFromVolumeColumn (std::uint8_t command)
{
    return command == volumeCommand::vibratoSpeed || command == volumeCommand::vibratoDepth
        || command == volumeCommand::portamentoUp || command == volumeCommand::portamentoDown;
}

bool slidesOrVibrates (std::uint8_t command)
{
    switch (command)
    {
        case effect::portamentoUp:
        case effect::portamentoDown:
        case effect::vibrato:
        case effect::vibratoVolume:
        case effect::fineVibrato:
        case effect::extraFinePortamento:
        case effect::autoPortamentoUp:
        case effect::autoPortamentoDown:
        case effect::autoFinePortamentoUp:
        case effect::autoFinePortamentoDown:
            return true;
        default:
            return false;
    }
}
} // namespace

TrackerCell reduceCell (const RawCell& raw)
{
    TrackerCell cell;
    // Values 1 to 128 stand for keys 0 to 127. The special values 253 to 255 fall outside and
    // leave the note at 0, so a key-off is not taken for a note.
    cell.note = raw.note >= 1 && raw.note <= 128 ? raw.note : 0;
    cell.keyOff = raw.note == noteKeyOff;
    cell.noteCut = raw.note == noteCut;
    cell.noteFade = raw.note == noteFade;
    cell.instrument = raw.instrument;

    // Most cells have neither, and without them none of the facts below holds.
    if (raw.effect == 0 && raw.volumeCommand == 0)
        return cell;

    const int high = raw.parameter >> 4;
    const int low = raw.parameter & 0x0f;

    if (raw.volumeCommand == volumeCommand::volume)
    {
        cell.volume = std::min<std::uint32_t> (raw.volumeValue, maxVolume);
        cell.hasVolume = true;
    }
    if (raw.effect == effect::volume)
    {
        cell.volume = std::min<std::uint32_t> (raw.parameter, maxVolume);
        cell.hasVolume = true;
    }

    cell.tonePortamento = raw.effect == effect::tonePortamento || raw.effect == effect::tonePortamentoVolume
                       || raw.effect == effect::tonePortamentoDuration || raw.volumeCommand == volumeCommand::tonePortamento;

    // An extended parameter of 0xD3 splits into 13 and 3, a delay of 3 ticks.
    if (isExtended (raw.effect) && high == noteDelayNibble)
        cell.delayTicks = low;
    else if (raw.effect == effect::delayCut)
        cell.delayTicks = high;

    if (isExtended (raw.effect) && high == noteCutNibble)
    {
        cell.hasCut = true;
        cell.cutTicks = static_cast<std::uint32_t> (low);
    }
    else if (raw.effect == effect::delayCut && low != 0)
    {
        // The low nibble counts from the delayed start, so the two add up: 0x32 delays by 3 ticks
        // and cuts at tick 5 of the row. A low nibble of 0 means no cut.
        cell.hasCut = true;
        cell.cutTicks = static_cast<std::uint32_t> (high + low);
    }
    else if (raw.effect == effect::keyOff)
    {
        cell.hasCut = true;
        cell.cutTicks = raw.parameter;
    }

    const bool offsetInVolumeColumn = raw.volumeCommand == volumeCommand::sampleOffset;
    if (raw.effect == effect::arpeggio)
    {
        cell.pitchEffect = raw.parameter != 0;
        cell.retrigger = offsetInVolumeColumn;
    }
    else if (raw.effect == effect::modExtended)
    {
        cell.pitchEffect = high == 1 || high == 2;
        cell.retrigger = offsetInVolumeColumn || high == 9;
    }
    else
    {
        cell.pitchEffect = slidesOrVibrates (raw.effect) || pitchFromVolumeColumn (raw.volumeCommand);
        cell.retrigger = raw.effect == effect::sampleOffset || raw.effect == effect::retrigger || offsetInVolumeColumn;
    }

    return cell;
}
} // namespace tonvik::tracker
