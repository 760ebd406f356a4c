#pragma once
// EventHook: an event filter that hands the watched object's events to a function, so that a
// form can handle a child widget's events in its own named handlers without subclassing it.

#include <QEvent>
#include <QObject>

#include <functional>
#include <utility>

class EventHook : public QObject {
public:
    // Return true from `handler` to consume the event.
    using Handler = std::function<bool(QEvent* event)>;

    // Installs itself on `watched`, as a child of it; whoever holds it may delete it earlier,
    // which ends the filtering.
    EventHook(QObject* watched, Handler handler) : QObject(watched), handler_(std::move(handler)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return watched == parent() && handler_(event);
    }

private:
    Handler handler_;
};
