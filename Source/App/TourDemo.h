#pragma once

#include "UI/Studio/StudioViewRecords.h"
#include "ViewModel/ArrangementData.h"
#include "ViewModel/ProjectPageModel.h"
#include "ViewModel/ProjectRowView.h"

#include <vector>

/** The small made-up studio the guided tour shows: nine projects for the library table, one of
    them opened on its arrangement, and eight clips for the Filter studio with one in the dock.
    The records go straight into the views and never reach the library; each call makes a new
    value. The names and numbers are fixed, only the labels the views translate anyway are
    translated. */
namespace TourDemo
{
/** Uids "tour-demo-1" to "tour-demo-9". */
std::vector<ProjectRowView> projects();
ProjectHeadView head();
std::vector<TabCountView> tabs();
/** Six lanes and ten clips ending at 122880 ticks. */
ArrangementData arrangement();
/** Ids 1 to 8. */
std::vector<StudioTileView> tiles();
/** Of clip 1. */
StudioDockData dock();
} // namespace TourDemo
