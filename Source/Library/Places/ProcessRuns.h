#pragma once

/** Whether the process with this id still runs on this machine: what a file named after the
    process that writes it is judged by when that process may have been killed. A process of
    another user counts as running; 0 and below never run. */
bool processStillRuns (int processId);
