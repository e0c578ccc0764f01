/*
 * Holds the process-wide flag in one atomic, starting out false.
 */
#include "Scan/Walk/ScanLeftBehind.h"

#include <atomic>

namespace
{
std::atomic<bool> leftBehind { false };
}

void markScanLeftBehind()
{
    leftBehind = true;
}

bool scanLeftBehind()
{
    return leftBehind.load();
}
