/*
 * Derives the project's tempo and time signature, and the findings about version and tempo. A
 * master tempo that is on overrides the sequences' tempos; otherwise the lead sequence supplies
 * the tempo. Differences between sequences are found by comparing text labels, in which "?" stands
 * for a missing value.
 */
#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Mpc/MpcConversionSteps.h"

#include <set>

namespace tonvik::mpc
{
namespace
{
// One missing half is enough for "?", so all incomplete signatures count as the same one.
std::string signatureLabel (const Sequence& sequence)
{
    if (! sequence.numerator || ! sequence.denominator)
        return "?";
    return std::to_string (*sequence.numerator) + "/" + std::to_string (*sequence.denominator);
}
} // namespace

std::string tempoLabel (const Sequence& sequence)
{
    return sequence.tempo ? beatText (*sequence.tempo) : "?";
}

std::vector<XmlNode> transportChildren (const ConversionState& state, const Read* lead)
{
    std::vector<XmlNode> children;
    std::optional<double> tempo;
    // A master tempo that is on but has no value leaves `tempo` empty: the lead's tempo does not
    // step in. An unreadable switch gives no tempo either.
    if (state.master.on)
        tempo = state.master.value;
    else if (state.master.readable && lead != nullptr)
        tempo = lead->sequence.tempo;
    if (tempo)
        children.push_back (xmlElement ("Tempo", { { "unit", "bpm" }, { "value", beatText (*tempo) } }));
    if (lead != nullptr && lead->sequence.numerator && lead->sequence.denominator)
        children.push_back (xmlElement ("TimeSignature", { { "numerator", std::to_string (*lead->sequence.numerator) },
                                                           { "denominator", std::to_string (*lead->sequence.denominator) } }));
    return children;
}

std::optional<ImportFinding> versionFinding (const MpcProjectFile& project)
{
    // Compared as text, so "2.10" is reported too.
    if (project.fileVersion == "2.1")
        return std::nullopt;
    return ImportFinding { tonvik::finding ("mpc_version_unbekannt"), project.fileVersion.empty() ? "?" : project.fileVersion, 1 };
}

void addTempoFindings (const MpcProjectFile& project, const ConversionState& state, std::vector<ImportFinding>& findings)
{
    // At most one of the two master findings is added: the value is only looked at once the switch
    // is readable and on. The detail quotes the text found, or says that it is missing.
    if (! state.master.readable)
        findings.push_back ({ tonvik::finding ("mpc_mastertempo_unbekannt"),
                              project.masterTempoEnabled ? "Schalter " + *project.masterTempoEnabled : "Schalter fehlt", 1 });
    else if (state.master.on && ! state.master.value)
        findings.push_back ({ tonvik::finding ("mpc_mastertempo_unbekannt"),
                              project.masterTempoValue ? "Wert " + *project.masterTempoValue : "Wert fehlt", 1 });

    std::set<std::string> tempos;
    std::set<std::string> signatures;
    for (const auto& read : state.withContent)
    {
        tempos.insert (tempoLabel (read.sequence));
        signatures.insert (signatureLabel (read.sequence));
    }
    // A master tempo that is on makes differing tempos irrelevant, but differing signatures are
    // still reported.
    const bool temposDiffer = tempos.size() >= 2 && ! state.master.on;
    const bool signaturesDiffer = signatures.size() >= 2;
    if (! temposDiffer && ! signaturesDiffer)
        return;
    std::string detail;
    const auto add = [&detail] (const std::string& item)
    {
        if (! detail.empty())
            detail += ", ";
        detail += item;
    };
    // Sets order their items as text: tempo labels "90" and "120" with signatures 4/4 and 3/4 give
    // "120 BPM, 90 BPM, 3/4, 4/4".
    if (temposDiffer)
        for (const auto& tempo : tempos)
            add (tempo + " BPM");
    if (signaturesDiffer)
        for (const auto& signature : signatures)
            add (signature);
    // The count covers all sequences with content, not the number of different values.
    findings.push_back ({ tonvik::finding ("mpc_tempo_je_sequenz"), detail, static_cast<std::int64_t> (state.withContent.size()) });
}
} // namespace tonvik::mpc
