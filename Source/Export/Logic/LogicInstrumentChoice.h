#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Core/Encoders/Logic/LogicPlugins.h"

#include <vector>

/** Which of the plan's plug-in states the Logic writer places as instruments. */
struct LogicInstrumentChoice
{
    std::vector<tonvik::LogicInstrumentPlugin> plugins;

    /** Per plan plug-in state: placed or reported by this choice (or the effect choice after it). */
    std::vector<bool> handled;

    std::vector<tonvikExport::Omitted> omitted;
};

/** 1 + the position of the first track whose key is the state's track key; 0 when none. */
std::int32_t ordinalOf (const std::vector<const tonvikExport::Track*>& tracks, const tonvik::ExportPluginState& state);

/** One Audio Unit or Logic stock instrument per instrument track, the first valid one in plan
    order; every other instrument state of those tracks is reported. */
LogicInstrumentChoice chooseLogicInstruments (const tonvikExport::Plan& plan, const std::vector<const tonvikExport::Track*>& instrumentTracks);
