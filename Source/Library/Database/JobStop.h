#pragma once

/** Whether the background job running on the calling thread has been asked to stop: a job of
    a framework thread pool whose pool asked it to exit, or a framework thread told to exit.
    False on the message thread and on any other thread. Handed to TonvikDatabase::stopWhen,
    it makes a job's own connection stop with the job. */
bool thisJobAskedToStop();
