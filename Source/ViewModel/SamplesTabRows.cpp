#include "ViewModel/ProjectPageModel.h"

void ProjectViewModel::setSamples (const std::vector<TonvikQueries::SampleViewRow>& rows)
{
    // The rows come with the Samples tab's builder; until then the tab is empty.
    sampleViews.clear();
    sampleRows.clear();
}
