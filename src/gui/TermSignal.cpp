#include "gui/TermSignal.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace {

constexpr int WatchedSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A signal handler can reach nothing but what the whole process shares: the one pipe it wakes
// the event loop through, made once and kept for the rest of the run.
int SignalPipe[2] = {-1, -1};

// Only async-signal-safe calls here: one byte into the pipe wakes the event loop.
void NoteSignal(int) {
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(SignalPipe[1], &byte, 1);
    errno = savedErrno;
}

void SetAction(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : WatchedSignals)
        sigaction(signal, &action, nullptr);
}

} // namespace

TermSignalWatch::TermSignalWatch(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), OnSignal(std::move(onSignal)) {
    if (SignalPipe[0] < 0 && pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // without the pipe the signals keep their default action
    Notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, this);
    connect(Notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (read(SignalPipe[0], bytes, sizeof bytes) > 0) {
        }
        if (OnSignal)
            OnSignal();
    });
    SetAction(NoteSignal);
}

TermSignalWatch::~TermSignalWatch() {
    if (Notifier)
        SetAction(SIG_DFL);
}
