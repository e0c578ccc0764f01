/*
 * Turns step-sequencer events into ordinary notes in three passes over gathered data. The first
 * collects pitches and velocities by pattern, channel and step; the second sorts the switched-on
 * steps into accepted ones and counted reasons for refusal; the third appends a note per accepted
 * step to its pattern. Which channels already have notes is recorded before anything is appended,
 * so the notes made here never count against later steps.
 */
#include "Core/Formats/FlStudio/FlStepNotes.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/FlStudio/FlEventKinds.h"

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>

namespace tonvik::flstudio
{
namespace
{
/** (pattern, channel, step). */
using StepKey = std::tuple<std::int64_t, std::int64_t, std::uint32_t>;

/** (pattern, channel). */
using PatternChannel = std::pair<std::int64_t, std::int64_t>;

std::uint32_t secondByte (std::uint32_t value)
{
    return (value >> 8) & 0xff;
}
} // namespace

void stepNotes (FlGathered& gathered, std::int32_t ppq, std::vector<ImportFinding>& findings)
{
    if (gathered.stepEvents.empty())
        return;

    // Collected ahead of the on events, so a pitch or velocity applies to its step wherever it
    // stands in the stream. A later value for the same step replaces the earlier one.
    std::map<StepKey, std::uint32_t> pitches, velocities;
    for (const auto& event : gathered.stepEvents)
    {
        // The low byte is the step and the second byte the value: 0x3C05 means step 5 with value
        // 60.
        const StepKey key { event.pattern, event.channel, event.value & 0xff };
        if (event.id == stepVelocity)
            velocities[key] = secondByte (event.value);
        else if (event.id == stepPitch)
            pitches[key] = secondByte (event.value);
    }

    std::set<PatternChannel> withNotes;
    for (const auto& pattern : gathered.patterns)
        for (const auto& note : pattern.notes)
            withNotes.emplace (pattern.number, note.channel);

    std::map<PatternChannel, std::set<std::uint32_t>> stepsOn;
    std::map<std::string, std::int64_t> reasons;

    for (const auto& event : gathered.stepEvents)
    {
        if (event.id != stepOn)
            continue;
        const auto step = event.value & 0xff;
        const auto flag = secondByte (event.value);
        const StepKey key { event.pattern, event.channel, step };
        const auto pitch = pitches.find (key);
        const auto velocity = velocities.find (key);
        const PatternChannel pair { event.pattern, event.channel };

        // Bit 6 alone marks a step that is off.
        if (flag == 0x40)
            continue;

        // The first matching reason wins. The last test also does the inserting, so a step enters
        // stepsOn only after it has passed all the others, and a repeated one is counted instead
        // of sounding twice. Flags 0x01 and 0x41 both count as on.
        std::string reason;
        if (event.pattern < 0 || event.channel < 0)
            reason = "ohne Muster oder Kanal";
        else if ((flag & ~0x40u) != 1)
            reason = "Kennzeichen " + std::to_string (flag);
        else if (ppq <= 0 || ppq % 4 != 0)
            reason = "PPQ nicht durch 4 teilbar";
        else if (withNotes.contains (pair))
            reason = "Kanal hat im Muster schon Noten";
        else if (pitch != pitches.end() && pitch->second > 127)
            reason = "Tonhoehe ueber 127";
        else if (velocity != velocities.end() && velocity->second > 128)
            reason = "Anschlag ueber 128";
        else if (! stepsOn[pair].insert (step).second)
            reason = "Schritt doppelt";

        if (! reason.empty())
            ++reasons[reason];
    }

    // The pointers stay valid because only the patterns' note lists grow below, not the pattern
    // list. With duplicate numbers the first pattern gets the notes.
    std::map<std::int64_t, FlPattern*> patterns;
    for (auto& pattern : gathered.patterns)
        patterns.try_emplace (pattern.number, &pattern);

    // The division is exact for every step that got this far, since other ppq values were refused
    // above.
    const auto sixteenth = static_cast<std::uint32_t> (ppq > 0 ? ppq / 4 : 0);
    for (const auto& [pair, steps] : stepsOn)
    {
        const auto found = patterns.find (pair.first);
        if (found == patterns.end())
            continue;
        auto* pattern = found->second;
        // The set is sorted, so the next element is the next step in time. With ppq 96 a sixteenth
        // is 24 ticks, and steps 0, 4 and 6 give positions 0, 96 and 144 with lengths 96, 48 and
        // 24.
        for (auto step = steps.begin(); step != steps.end(); ++step)
        {
            const auto next = std::next (step);
            FlNote note;
            note.position = *step * sixteenth;
            note.length = next == steps.end() ? sixteenth : (*next - *step) * sixteenth;
            note.channel = static_cast<std::uint32_t> (pair.second);
            const StepKey key { pair.first, pair.second, *step };
            const auto pitch = pitches.find (key);
            const auto velocity = velocities.find (key);
            note.key = pitch != pitches.end() ? pitch->second : 60;
            note.velocity = velocity != velocities.end() ? velocity->second : 100;
            pattern->notes.push_back (note);
        }
    }

    for (const auto& [reason, count] : reasons)
        findings.push_back ({ tonvik::finding ("fl_schritte_nicht_gelesen"), reason + ": " + std::to_string (count) + " Schritte", count });
}
} // namespace tonvik::flstudio
