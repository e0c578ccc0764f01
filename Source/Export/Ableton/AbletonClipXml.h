#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Export/Ableton/AbletonPack.h"
#include "Export/Ableton/AbletonSetWriter.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

/** Replaces the clips of a copied MIDI track by the plan track's notes: one clip for a track
    without sections, else one per section and one for the notes outside every section. The
    notes themselves go to `noteEvents`, for the set's text.
    False when the track has no arrangement events or no prototype clip. */
bool writeAbletonMidiClips (juce::XmlElement& midiTrack, const tonvikExport::Track& track, const tonvikExport::Plan& plan,
                            AbletonNoteEvents& noteEvents, AbletonSetWriteResult& result);

/** Replaces the clips of a copied audio track by one unwarped clip per section that plays its
    sample at the sample's own speed, referring to the sample relative to the set's folder.
    Sections that cannot be written are listed. False only when the track has no arrangement
    events or no prototype clip. */
bool replaceAudioClips (juce::XmlElement& audioTrack, const std::vector<tonvikExport::AudioSection>& sections,
                        const juce::File& setFolder, bool trackMuted, double tempo, std::int32_t numerator, std::int32_t denominator,
                        AbletonSetWriteResult& result);
