#include "Library/Places/ProcessRuns.h"

#include <cerrno>
#include <signal.h>
#include <unistd.h>

bool processStillRuns (int processId)
{
    // A process of another user answers "not permitted": it runs.
    return processId > 0 && (processId == ::getpid() || ::kill (processId, 0) == 0 || errno != ESRCH);
}
