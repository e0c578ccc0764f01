#pragma once

/** Whether a scan thread was left running at quit because it did not stop in time. Once set
    it stays set: the process must then end without taking down what that thread may still
    use (the library, its write queue). From any thread.
*/
void markScanLeftBehind();
bool scanLeftBehind();
