#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Core/Encoders/FlStudio/FlStudioWriteResult.h"

/*  The FL Studio encoder: an export plan becomes the bytes of an .flp file, made by editing the
    empty template and splicing in the channels, patterns, playlist items, mixer settings and
    markers cut from the other templates. Pure: nothing is read from or written to disk. */
namespace tonvikExport
{
/** The whole project file of a plan; `createdDays` is the moment of the export in days since
    1899-12-30 (milliseconds since 1970 / 86,400,000 + 25569). Never throws: a plan without a
    usable tempo or time signature, or a broken template, gives only an `error` (and the plan's
    own omitted entries and notices); everything else that cannot be carried is listed in
    `omitted` or `notices` and the file is still made. */
FlWriteResult writeFlProject (const Plan& plan, const FlTemplates& templates, double createdDays);
} // namespace tonvikExport
