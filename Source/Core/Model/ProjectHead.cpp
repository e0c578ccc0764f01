/*
 * Copies a project's head out of the source tree: application, base tempo and signature,
 * automation flags and metadata. The base values stay the optional texts the lookups give; only
 * the signature parts of a change become integers. Changes are appended to `tempoChanges` one
 * automation after another in tree order, and nothing is sorted here.
 */
#include "Core/Model/ProjectHead.h"

#include "Core/DawTree/DawNodeLookup.h"
#include "Core/Bytes/NumberText.h"

#include <charconv>

namespace tonvik::tomodel
{
namespace
{
// Signature parts are xs:int texts in a checked tree; a leading "+" is allowed there.
std::int32_t integerText (const std::optional<std::string>& value)
{
    if (! value)
        return 0;

    std::string_view digits = *value;

    if (digits.starts_with ('+'))
        digits.remove_prefix (1);

    std::int32_t number = 0;
    const auto [rest, error] = std::from_chars (digits.data(), digits.data() + digits.size(), number);
    // A text counts only when it is read to its end: "+7" gives 7, while "3/4" stops at the slash
    // and a number beyond 32 bits sets the error, so both give 0.
    return error == std::errc() && rest == digits.data() + digits.size() ? number : 0;
}

// Compares the times as numbers, so that "4" and "4.0" are one time; a time that does not read as
// a finite number equals none, not even itself.
bool sameTime (const TempoChange& a, const TempoChange& b)
{
    const auto first = readFiniteDouble (a.time.value_or (std::string()));
    const auto second = readFiniteDouble (b.time.value_or (std::string()));
    return first && second && *first == *second;
}

void addTempoChanges (Project& project, const DawNode& arrangement, const std::string& origin)
{
    for (const auto& automation : arrangement.children)
    {
        const bool tempo = automation.name == "TempoAutomation";

        if (! tempo && automation.name != "TimeSignatureAutomation")
            continue;

        const auto* pointsElement = firstChild (automation, "Points");
        // Without a Points child the automation's own children are taken as the points; children
        // of other names fall through to the `continue` below.
        const auto& points = pointsElement != nullptr ? *pointsElement : automation;
        // Where this automation's changes begin, so that a signature replaces only one of its own
        // curve and never the last change of an automation read before.
        const auto firstOfCurve = project.tempoChanges.size();

        for (const auto& point : points.children)
        {
            TempoChange change;
            change.origin = origin;
            change.time = text (point, "time");

            if (tempo && point.name == "RealPoint")
            {
                change.kind = "tempo";
                change.tempo = text (point, "value");
                // A point with no interpolation, or any other than "linear", is a jump.
                change.form = text (point, "interpolation") == "linear" ? "ramp" : "jump";
            }
            else if (! tempo && point.name == "TimeSignaturePoint")
            {
                change.kind = "signature";
                change.numerator = integerText (text (point, "numerator"));
                change.denominator = integerText (text (point, "denominator"));
            }
            else
            {
                continue;
            }

            // Signatures at one time are a step whose last one holds; the others hold for no beat.
            if (! tempo && project.tempoChanges.size() > firstOfCurve && sameTime (project.tempoChanges.back(), change))
            {
                // Points of 3/4 and then 4/4, both at time 8, leave only the 4/4. Tempo points at
                // one time are all kept.
                project.tempoChanges.back() = std::move (change);
                continue;
            }

            project.tempoChanges.push_back (std::move (change));
        }
    }
}
} // namespace

void setProjectHead (Project& project, const DawNode& root, const std::string& origin)
{
    if (const auto* application = firstChild (root, "Application"))
    {
        project.applicationName = text (*application, "name");
        project.applicationVersion = text (*application, "version");
    }

    if (const auto* transport = firstChild (root, "Transport"))
    {
        if (const auto* tempo = firstChild (*transport, "Tempo"))
            project.tempo = text (*tempo, "value");

        if (const auto* signature = firstChild (*transport, "TimeSignature"))
        {
            project.timeSigNum = text (*signature, "numerator");
            project.timeSigDen = text (*signature, "denominator");
        }
    }

    // Both flags come from the root's own entries, not from the changes gathered below, so neither
    // can stand in for the other.
    project.tempoAutomated = hasUnsupported (root, "Tempo-Automation");
    project.timeSigAutomated = hasUnsupported (root, "Taktart-Automation");

    if (const auto* arrangement = firstChild (root, "Arrangement"))
        addTempoChanges (project, *arrangement, origin);
}

void setMetadata (Project& project, const DawNode* metadata)
{
    if (metadata == nullptr)
        return;

    for (const auto& field : metadata->children)
    {
        if (field.name == "Title")
            project.title = field.text;
        else if (field.name == "Artist")
            project.artist = field.text;
        else if (field.name == "Genre")
            project.genre = field.text;
        else if (field.name == "Comment")
            project.comment = field.text;
    }
}
} // namespace tonvik::tomodel
