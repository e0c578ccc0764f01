#pragma once

#include "MusicDna/DnaViewModel.h"
#include "Plugins/Catalogue/PluginOverviewRow.h"
#include "UI/FilterStudio/StudioViewRecords.h"
#include "ViewModel/ArrangementData.h"
#include "ViewModel/Project/ProjectPageModel.h"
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
/** How long the arrangement plays at the example's tempo. */
double lengthSeconds();
/** Ids 1 to 8. */
std::vector<StudioTileView> tiles();
/** Of clip 1. */
StudioDockData dock();
/** Music DNA of the nine projects, dated from 2018 to 2026, with their plugins. */
MusicDnaViewData musicDna();
/** The plugins the nine projects use, some of them missing on this computer. */
PluginOverviewState plugins();
} // namespace TourDemo
