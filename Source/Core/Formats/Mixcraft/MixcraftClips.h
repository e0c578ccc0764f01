#pragma once

#include "Core/Formats/Mixcraft/MixcraftConversion.h"

#include <optional>
#include <vector>

namespace tonvik::mixcraft
{
/** The tempo records of the marker list, ordered by position once so that each clip's lookups
    need not walk them all. Answers as a walk of the records in list order would. */
class TempoMap
{
public:
    explicit TempoMap (const MixcraftDocument& document);

    /** The first record is at 0, sets a tempo, and it and the tempo at `beat` are usable. */
    bool usableAt (double beat) const;

    double base() const { return baseTempo; }

    /** The tempo of the last record in list order that sets one at or before `beat`. */
    double tempoAt (double beat) const;

    /** The first tempo change strictly after `beat`, if any. */
    std::optional<double> nextChangeAfter (double beat) const;

    /** Some tempo change lies strictly between the two beats. */
    bool changeBetween (double from, double to) const;

private:
    struct Change
    {
        double beat;
        double tempo;
    };

    bool headUsable = false;
    double baseTempo = 0;
    std::vector<Change> changes;   // by beat
    std::vector<double> winners;   // per change: the tempo in effect from its beat on
};

/** The clips of the document as Clips elements per track, appended to `lanes`, with one audio
    reference per audio clip with a path; every clip left out is counted in `counter`. */
void convertClips (const MixcraftDocument& document, std::vector<XmlNode>& lanes,
                   std::vector<MixcraftConversion::AudioReference>& audioReferences, FindingCounter& counter);

/** How many beats an audio clip from `start` covers for `length` beats at its own tempo, the
    tempo changes after its start included; nothing where the tempo map gives no answer. */
std::optional<double> audioDurationInBeats (const MixcraftDocument& document, double start, double length);
std::optional<double> audioDurationInBeats (const TempoMap& tempo, double start, double length);
} // namespace tonvik::mixcraft
