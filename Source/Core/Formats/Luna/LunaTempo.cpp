/*
 * Checks the tempo and time signature maps of a session, writes them as transport values and
 * automations, and converts ticks to beats and seconds. transportNodes and secondsAtTick both ask
 * tempoUsable first, so they agree on when the tempo map counts. A single bad row rejects its
 * whole map, but the two maps are judged apart.
 */
#include "Core/Formats/Luna/LunaTempo.h"

#include "Core/Bytes/NumberText.h"
#include "Core/Findings/FindingCodes.h"

namespace tonvik::luna
{
namespace
{
bool tempoUsable (const LunaSession& session)
{
    const auto& rows = session.tempoMap;
    if (rows.empty() || rows.front().tick != 0)
        return false;
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const auto tempo = readFiniteDouble (rows[i].tempo);
        // Ticks must rise strictly, so two rows at the same tick make the map unusable.
        if ((i > 0 && rows[i].tick <= rows[i - 1].tick) || ! tempo || *tempo <= 0)
            return false;
    }
    return true;
}

bool signaturesUsable (const LunaSession& session)
{
    const auto& rows = session.timeSignatures;
    if (rows.empty() || rows.front().tick != 0)
        return false;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if ((i > 0 && rows[i].tick <= rows[i - 1].tick) || rows[i].numerator < 1 || rows[i].denominator < 1)
            return false;
    return true;
}

// Reads the number without a check, so it may be called only for rows of a map that passed
// tempoUsable.
std::string tempoText (const LunaTempo& row)
{
    return numberAttributeText (*readFiniteDouble (row.tempo));
}
} // namespace

std::string beatsText (std::int64_t tick)
{
    // 48,000,000,000 ticks are half a beat and give 0.5.
    return numberAttributeText (static_cast<double> (tick) / ticksPerBeat);
}

bool transportNodes (const LunaSession& session, FindingTally& tally, std::vector<XmlNode>& transportChildren,
                     std::vector<XmlNode>& arrangementChildren)
{
    const bool usable = tempoUsable (session);
    if (! usable)
    {
        ++tally[tonvik::finding ("luna_tempo_unknown")];
    }
    else
    {
        const auto& rows = session.tempoMap;
        transportChildren.push_back (xmlElement ("Tempo", { { "unit", "bpm" }, { "value", tempoText (rows.front()) } }));
        // A single row is told in full by the "Tempo" value, so points are written only when the
        // tempo changes.
        if (rows.size() > 1)
        {
            std::vector<XmlNode> points;
            // "hold" keeps each tempo until the next point, which is how secondsAtTick reckons
            // too.
            for (const auto& row : rows)
                points.push_back (xmlElement ("RealPoint", { { "time", beatsText (row.tick) }, { "value", tempoText (row) }, { "interpolation", "hold" } }));
            arrangementChildren.push_back (xmlElement ("TempoAutomation", { { "timeUnit", "beats" } }, std::move (points)));
        }
    }

    if (! signaturesUsable (session))
    {
        ++tally[tonvik::finding ("luna_signature_unknown")];
        // The result speaks of the tempo map alone, so unusable signatures do not change it.
        return usable;
    }
    const auto& rows = session.timeSignatures;
    transportChildren.push_back (xmlElement ("TimeSignature", { { "numerator", std::to_string (rows.front().numerator) },
                                                                { "denominator", std::to_string (rows.front().denominator) } }));
    if (rows.size() > 1)
    {
        std::vector<XmlNode> points;
        for (const auto& row : rows)
            points.push_back (xmlElement ("TimeSignaturePoint", { { "time", beatsText (row.tick) },
                                                                  { "numerator", std::to_string (row.numerator) },
                                                                  { "denominator", std::to_string (row.denominator) } }));
        arrangementChildren.push_back (xmlElement ("TimeSignatureAutomation", { { "timeUnit", "beats" } }, std::move (points)));
    }
    return usable;
}

std::optional<double> secondsAtTick (const LunaSession& session, std::int64_t tick)
{
    if (! tempoUsable (session) || tick < 0)
        return std::nullopt;
    // Ends at the last row at or before the tick. The first row is at tick 0 and the tick is not
    // negative, so there is always one.
    const LunaTempo* row = &session.tempoMap.front();
    for (const auto& candidate : session.tempoMap)
        if (candidate.tick <= tick)
            row = &candidate;
    const auto tempo = *readFiniteDouble (row->tempo);
    // Counts on from the row's stored time instead of adding up earlier tempos. With a row at beat
    // 4, 2 s and 60 bpm, beat 6 is 2 * 60 / 60 + 2 = 4 s.
    return static_cast<double> (tick - row->tick) / ticksPerBeat * 60.0 / tempo + static_cast<double> (row->time) / 1000000000.0;
}
} // namespace tonvik::luna
