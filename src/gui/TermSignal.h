#pragma once
// Termination signals for the windowed program. SIGINT (Ctrl+C in the terminal that started
// it), SIGTERM (kill, shutdown) and SIGHUP (that terminal went away) are turned into a call on the
// GUI thread, so that the program can end as if its window had been closed: a join under way is
// cancelled and its output left valid, settings and trace are written.

#include <QObject>

#include <functional>

class QSocketNotifier;

class TermSignalWatch : public QObject {
    Q_OBJECT
public:
    // From here until the watch goes, onSignal is called from the event loop each time SIGINT,
    // SIGTERM or SIGHUP arrives (once the application object exists). One watch at a time.
    explicit TermSignalWatch(std::function<void()> onSignal, QObject* parent = nullptr);
    // The signals take their default action again.
    ~TermSignalWatch() override;
    TermSignalWatch(const TermSignalWatch&) = delete;
    TermSignalWatch& operator=(const TermSignalWatch&) = delete;

private:
    std::function<void()> OnSignal;
    QSocketNotifier* Notifier = nullptr;
};
