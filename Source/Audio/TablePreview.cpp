/*
 * Forgetting the key raises the generation even when none was held.
 */
#include "Audio/TablePreview.h"

void TablePreview::stop()
{
    ++requestGeneration;
    runningKey.clear();
}
