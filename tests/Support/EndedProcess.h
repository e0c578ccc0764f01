#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace tonvik::test
{
/** The id of a process that has ended and been reaped: a number no running process has, as a
    killed writer's leaves it behind in a name. */
inline int endedProcess()
{
    const pid_t ended = fork();
    if (ended == 0)
        _exit (0);
    EXPECT_GT (ended, 0);
    EXPECT_EQ (waitpid (ended, nullptr, 0), ended);
    return ended;
}
} // namespace tonvik::test
