#include "gui/Help.h"

#include "gui/ErrorBox.h"
#include "gui/HelpViewer.h"
#include "support/HelpMap.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QVariant>

#include <filesystem>
#include <system_error>
#include <utility>

namespace {

constexpr const char* TopicProperty = "HelpTopic";

// The topic of the highlighted menu command, or of the window the menu belongs to. A disabled
// command is never highlighted: the one under the pointer counts as well.
QString MenuTopic(const QMenu* menu, const QPoint& pointer) {
    const QAction* action = menu->activeAction();
    if (!action)
        action = menu->actionAt(pointer);
    if (action && !action->isSeparator()) {
        const QString topic = OwnHelpTopic(action);
        if (!topic.isEmpty())
            return topic;
    }
    QWidget* window = QApplication::activeWindow();
    if (!window && menu->parentWidget())
        window = menu->parentWidget()->window();
    return HelpTopicOf(window);
}

} // namespace

void SetHelpTopic(QObject* object, const QString& topic) {
    object->setProperty(TopicProperty, topic.isEmpty() ? QVariant() : QVariant(topic));
}

QString OwnHelpTopic(const QObject* object) {
    return object->property(TopicProperty).toString();
}

QString HelpTopicOf(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        const QString topic = OwnHelpTopic(widget);
        if (!topic.isEmpty())
            return topic;
        // A pop-up (a combo box's list) belongs to the control that opened it.
        if (widget->isWindow() && widget->windowType() != Qt::Popup)
            break;
    }
    return {};
}

void RequestHelp(QWidget* widget) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

Help::Help(std::string helpFolder, QObject* parent)
    : QObject(parent), Folder(std::move(helpFolder)) {
    if (qApp)
        qApp->installEventFilter(this);
}

Help::~Help() {
    // The window has no parent of ours (it stands alone, or by a modal dialog).
    delete Viewer.data();
}

HelpWindow* Help::MadeWindow() {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(fs::path(Folder) / "html", error))
        return nullptr;
    // Made again should a dialog it stood by have taken it along when it was destroyed.
    if (!Viewer)
        Viewer = new HelpWindow;
    return Viewer.data();
}

void Help::ShowTopic(const QString& topic) {
    if (HelpWindow* window = MadeWindow())
        window->DisplayTopic(TopicAddress(Folder, topic.toStdString()));
}

void Help::ShowContents() {
    if (HelpWindow* window = MadeWindow())
        window->DisplayContents(Folder);
}

bool Help::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        if (auto* menu = qobject_cast<QMenu*>(watched)) {
            PointerMenu = menu;
            Pointer = static_cast<QMouseEvent*>(event)->position().toPoint();
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
        return false;
    // A key press reaches the filter once for its receiver (the focused control or the open
    // menu) and again for each parent it is passed on to; the first one answers.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    Guarded([this, widget] {
        QString topic;
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            topic = MenuTopic(menu, menu == PointerMenu ? Pointer : QPoint(-1, -1));
            // As on a menu item clicked: the open menus close before the help shows.
            while (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        } else {
            topic = HelpTopicOf(widget);
        }
        if (!topic.isEmpty())
            ShowTopic(topic);
    });
    return true;
}
