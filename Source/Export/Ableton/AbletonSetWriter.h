#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Export/Run/ProjectWriteResult.h"

#include <juce_core/juce_core.h>

#include <cstdint>

using AbletonSetWriteResult = ProjectWriteResult;

/** A time signature as Live can show it: denominator 1, 2, 4, 8 or 16, numerator 1 to 99. */
struct LiveSignature
{
    std::int32_t numerator = 4;
    std::int32_t denominator = 4;
    bool accepted = false;

    /** Both parts were halved to bring the denominator down to 16. */
    bool reduced = false;

    bool operator== (const LiveSignature&) const = default;
};

/** The signature Live can show for n/d: a denominator above 16 is halved with the numerator
    while both stay even; what is then still outside Live's range gives 4/4, not accepted. */
LiveSignature liveSignatureFor (std::int32_t numerator, std::int32_t denominator);

/** Live's number for a signature it accepts: (numerator - 1) + 99 * log2 (denominator). */
std::int32_t liveSignatureNumber (std::int32_t numerator, std::int32_t denominator);

/** Writes the plan as a gzip-packed Live 10 set at `file`, grown from the set template text
    (abletonSetTemplateText): tempo, time signature and their envelopes, the plan's tracks with
    clips and devices, fresh automation ids and the markers as locators. The file appears
    only through the final move of a complete temporary file, so a failure never leaves half
    a set under its name. Runs on the calling thread; the plan is only read. */
AbletonSetWriteResult writeAbletonSet (const tonvikExport::Plan& plan, const juce::File& file, const juce::String& templateText);

/** The "Events" of the envelope in `envelopes` that automates `parameter`, emptied, when it
    holds at least one `eventName`; null when any part is missing. */
juce::XmlElement* envelopeEventsFor (juce::XmlElement* parameter, juce::XmlElement* envelopes, juce::StringRef eventName);

/** Appends one locator per marker at a finite time of at least 0, with ids from the set's
    "NextPointeeId" on, and moves that value past them. False without "Locators/Locators" or a
    "NextPointeeId" above 0. */
bool writeLocators (juce::XmlElement& liveSet, const tonvikExport::Plan& plan);
