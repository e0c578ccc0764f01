#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Core/Encoders/Logic/LogicTemplates.h"
#include "Export/Logic/LogicWriteResult.h"

#include <juce_core/juce_core.h>

/** Writes the plan as a Logic Pro package at `target` (the ".logicx" folder, made with its
    parents), grown from the embedded templates, with its audio copied or converted into the
    package. What the template or Logic cannot take is listed in the result and the rest is
    written. `name` is the project's display name, which no file of the package carries: Logic
    shows the folder's name. Runs on the calling thread; on an error the package stays for the
    caller to remove. */
LogicProjectWriteResult writeLogicProject (const tonvikExport::Plan& plan, const juce::String& name, const juce::File& target);

/** The same from other templates, for the cases the shipped ones never meet. */
LogicProjectWriteResult writeLogicProjectFrom (const tonvikExport::Plan& plan, const juce::File& target, const tonvik::LogicTemplates& templates);
