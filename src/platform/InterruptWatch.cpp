/*
 * Turns SIGINT, SIGTERM and SIGHUP into a stop request on the given stop_source. They and
 * EndSignal are blocked in the calling thread, and the watcher thread inherits that mask, then
 * collects them with sigwait. The destructor ends the watcher through EndSignal.
 */
#include "platform/InterruptWatch.h"

#include <pthread.h>

InterruptWatch::InterruptWatch(std::stop_source stop) {
    sigemptyset(&Signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, EndSignal})
        sigaddset(&Signals, signal);
    pthread_sigmask(SIG_BLOCK, &Signals, nullptr);
    Watcher = std::thread([this, stop = std::move(stop)]() mutable {
        for (;;) {
            int signal = 0;
            if (sigwait(&Signals, &signal) != 0)
                continue;
            if (signal != EndSignal)
                stop.request_stop();
            else if (Ending)
                return;
        }
    });
}

InterruptWatch::~InterruptWatch() {
    // Ending must be set before the signal arrives, or the watcher takes EndSignal as spurious and
    // keeps waiting.
    Ending = true;
    pthread_kill(Watcher.native_handle(), EndSignal);
    Watcher.join();
}
