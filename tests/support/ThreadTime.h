#pragma once

#include <QtGlobal>

#include <ctime>

// The processor time the calling thread has used, in milliseconds: what a piece of work costs
// the thread, whatever else the machine runs meanwhile.
inline qint64 threadProcessorMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
