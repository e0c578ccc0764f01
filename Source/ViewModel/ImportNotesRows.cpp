#include "ViewModel/ProjectPageModel.h"

void ProjectViewModel::setFindings (const std::string& findingsJson)
{
    // The rows come with the Import notes tab's builder; until then the tab is empty.
    findingRows.clear();
}
