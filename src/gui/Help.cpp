#include "gui/Help.h"

#include "gui/HelpViewer.h"
#include "platform/ErrorBox.h"
#include "support/HelpMap.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QVariant>

#include <filesystem>
#include <system_error>

namespace {

constexpr const char* TopicProperty = "HelpTopic";

// What RequestHelp sends: the help's page of the widget it is sent to.
const QEvent::Type HelpRequest = static_cast<QEvent::Type>(QEvent::registerEventType());

} // namespace

void SetHelpTopic(QObject* object, const char* topic) {
    object->setProperty(TopicProperty, QString::fromLatin1(topic));
}

QString OwnHelpTopic(const QObject* object) {
    return object->property(TopicProperty).toString();
}

QString HelpTopicOf(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (QString topic = OwnHelpTopic(widget); !topic.isEmpty())
            return topic;
        // A pop-up (a combo box's list) belongs to the control that opened it.
        if (widget->isWindow() && widget->windowType() != Qt::Popup)
            break;
    }
    return {};
}

void RequestHelp(QWidget* widget) {
    QEvent request(HelpRequest);
    QCoreApplication::sendEvent(widget, &request);
}

Help::Help(std::string helpFolder, QObject* parent)
    : QObject(parent), folder(std::move(helpFolder)) {
    std::error_code error;
    pagesFound = std::filesystem::is_directory(std::filesystem::path(folder) / "html", error);
    if (qApp)
        qApp->installEventFilter(this);
}

Help::~Help() {
    delete window.data();
}

HelpWindow* Help::UsableWindow() {
    if (!pagesFound)
        return nullptr;
    // Made again should a dialog it stood by have taken it along when it was destroyed.
    if (!window)
        window = new HelpWindow;
    return window.data();
}

void Help::ShowContents() {
    if (HelpWindow* shown = UsableWindow())
        shown->DisplayContents(folder);
}

void Help::ShowTopic(const QString& topic) {
    if (HelpWindow* shown = UsableWindow())
        shown->DisplayTopic(TopicAddress(folder, topic.toStdString()));
}

QString Help::MenuTopic(const QMenu* menu, const QPoint& at) const {
    // A disabled command is never highlighted: the one under the pointer counts as well.
    const QAction* action = menu->activeAction();
    if (!action)
        action = menu->actionAt(at);
    if (action && !action->isSeparator()) {
        if (QString topic = OwnHelpTopic(action); !topic.isEmpty())
            return topic;
    }
    QWidget* active = QApplication::activeWindow();
    if (!active && menu->parentWidget())
        active = menu->parentWidget()->window();
    return HelpTopicOf(active);
}

bool Help::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == HelpRequest) {
        if (auto* widget = qobject_cast<QWidget*>(watched))
            Guarded([&] {
                if (const QString topic = HelpTopicOf(widget); !topic.isEmpty())
                    ShowTopic(topic);
            });
        return true;
    }
    if (event->type() == QEvent::MouseMove) {
        if (auto* menu = qobject_cast<QMenu*>(watched)) {
            pointerMenu = menu;
            pointer = static_cast<QMouseEvent*>(event)->position().toPoint();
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
    Guarded([&] {
        QString topic;
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            topic = MenuTopic(menu, menu == pointerMenu ? pointer : QPoint(-1, -1));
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
