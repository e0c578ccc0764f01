#include "App/MainContent.h"

// What the scan queue calls of slices that come with their own features: the Filter
// studio's stale mark. It does nothing until its feature replaces it here.

void MainContent::markStudioStale()
{
    if (laterSlices.markStudioStale)
        laterSlices.markStudioStale();
}
