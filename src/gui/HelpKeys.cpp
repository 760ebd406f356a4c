#include "gui/HelpKeys.h"

#include "gui/HelpSystem.h"
#include "platform/ErrorBox.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QVariant>

namespace {

int OwnContext(const QObject* object) {
    return object->property("HelpContext").toInt();
}

// The context of the highlighted menu command, or of the window the menu belongs to. A disabled
// command is never highlighted: the one under the pointer counts as well.
int MenuContext(const QMenu* menu, const QPoint& pointer) {
    const QAction* action = menu->activeAction();
    if (!action)
        action = menu->actionAt(pointer);
    if (action && !action->isSeparator()) {
        if (const int context = OwnContext(action))
            return context;
    }
    QWidget* window = QApplication::activeWindow();
    if (!window && menu->parentWidget())
        window = menu->parentWidget()->window();
    return HelpContextOf(window);
}

class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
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
        // A key press reaches the filter once for its receiver (the focused control or the
        // open menu) and again for each parent it is passed on to; the first one answers.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        Guarded([this, widget] {
            int context = 0;
            if (auto* menu = qobject_cast<QMenu*>(widget)) {
                context = MenuContext(menu, menu == PointerMenu ? Pointer : QPoint(-1, -1));
                // As on a menu item clicked: the open menus close before the help shows.
                while (QWidget* popup = QApplication::activePopupWidget())
                    popup->close();
            } else {
                context = HelpContextOf(widget);
            }
            if (context != 0)
                ApplicationHelpCommand(HelpContext, context);
        });
        return true;
    }

private:
    // Where the pointer last moved over an open menu, in that menu's coordinates.
    QPointer<QMenu> PointerMenu;
    QPoint Pointer;
};

} // namespace

void InstallHelpKeys() {
    static HelpKeyFilter* filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new HelpKeyFilter(qApp);
    qApp->installEventFilter(filter);
}

int HelpContextOf(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (const int context = OwnContext(widget))
            return context;
        // A pop-up (a combo box's list) belongs to the control that opened it.
        if (widget->isWindow() && widget->windowType() != Qt::Popup)
            break;
    }
    return 0;
}
