#pragma once

#include "ViewModel/ArrangementData.h"
#include "ViewModel/Pictures/MiniArrangementView.h"

/** The small overview of an arrangement: one row per lane that has bars (in lane order), one
    bar per clip bar, dimmed when its lane is muted, the clip disabled or its sample missing;
    as long as the arrangement's end (else its last bar's end), with the section starts
    after 0. Pure; any thread. */
SharedMiniArrangement miniArrangementOf (const ArrangementData& arrangement);
