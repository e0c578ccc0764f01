#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Core/Encoders/Logic/LogicPlugins.h"

#include <vector>

struct LogicEffectChoice
{
    std::vector<tonvik::LogicEffectPlugin> plugins;
    std::vector<tonvikExport::Omitted> omitted;
};

/** The Audio Unit effects not yet handled, ordered by slot index (stably, so every track's
    first effect comes before any second one); other formats are reported. Effects of tracks
    that became neither instrument nor audio tracks stay unhandled. `handled` is resized to the
    plan's states and updated. */
LogicEffectChoice chooseLogicEffects (const tonvikExport::Plan& plan, const std::vector<const tonvikExport::Track*>& instrumentTracks,
                                      const std::vector<const tonvikExport::Track*>& audioTracks, std::vector<bool>& handled);
