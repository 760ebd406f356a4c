#pragma once
// Ctrl+C, SIGTERM (kill, shutdown) and SIGHUP (the terminal went away) as a stop request for the
// command-line programs.

#include <signal.h>

#include <atomic>
#include <stop_token>
#include <thread>

// While it lives, the three signals are held back from every thread and taken by one of its own,
// which sets the stop token: a second signal finds it set, so it cannot cut short the ending that
// leaves the output whole. Create it before any other thread, so that they inherit the mask.
class InterruptWatch {
public:
    explicit InterruptWatch(std::stop_source stop);
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

private:
    static constexpr int EndSignal = SIGUSR1;
    sigset_t Signals{};
    std::atomic<bool> Ending = false;
    std::thread Watcher;
};
