#pragma once
// Small helpers for building forms in code.

#include <QString>

// Gives a widget or action its hint "short|long": the short part becomes the tool tip (none
// when empty), the long part the status-bar help.
template <typename T> void SetHint(T* target, const QString& hint) {
    const QString& text = hint;
    const int bar = text.indexOf('|');
    target->setToolTip(bar < 0 ? text : text.left(bar));
    target->setStatusTip(bar < 0 ? text : text.mid(bar + 1));
}

// The widget with its design name as its object name, so that tests and styles find it.
template <typename W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
