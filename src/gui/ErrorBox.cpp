/*
 * Routes each error text to one place: standard error when no QApplication exists, else the newest
 * ErrorPresenter directly under the application object, else a modal critical message box. An
 * empty help topic makes the box use the topic of the window it stands over.
 */
#include "gui/ErrorBox.h"

#include "gui/Help.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <utility>

namespace {

void Present(const std::string& text, const QString& topic) {
    if (!qApp) {
        // No application, no windows: the text goes where a terminal shows it.
        std::fprintf(stderr, "Brindle: %s\n", text.c_str());
        return;
    }
    const auto presenters =
        qApp->findChildren<ErrorPresenter*>(QString(), Qt::FindDirectChildrenOnly);
    // Children are listed in the order they were added, so last() is the most recently created
    // presenter.
    if (!presenters.isEmpty()) {
        presenters.last()->Show(text, topic);
        return;
    }
    // Over the window at work; the help window is only read beside it.
    QWidget* over = QApplication::activeWindow();
    if (qobject_cast<HelpWindow*>(over))
        over = nullptr;
    ShowErrorDialog(text, topic, over);
}

} // namespace

// Parenting to qApp is what lets Present find it; deleting the presenter removes it from that
// search.
ErrorPresenter::ErrorPresenter(Present present) : QObject(qApp), Shown(std::move(present)) {}

void ShowErrorBox(const std::string& message, const std::string& fileName,
                  const std::string& reason, const std::string& hint, const QString& topic) {
    Present(ErrorText(message, fileName, reason, hint), topic);
}

void ShowCurrentException(const QString& topic) {
    Present(CurrentErrorText(), topic);
}

void ShowErrorDialog(const std::string& text, const QString& topic, QWidget* over) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Brindle"), QString::fromStdString(text),
                    QMessageBox::Ok, over);
    SetHelpTopic(&box, topic.isEmpty() ? HelpTopicOf(over) : topic);
    box.exec();
}
