#include "support/OnHelp.h"

#include "platform/ErrorBox.h"
#include "support/HelpSystem.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QVariant>

namespace {

int OwnContext(const QObject* object) {
    return object->property("HelpContext").toInt();
}

// The context of a highlighted menu command, or of the window the menu belongs to.
int MenuContext(const QMenu* menu) {
    if (const QAction* action = menu->activeAction()) {
        if (const int context = OwnContext(action))
            return context;
    }
    QWidget* window = QApplication::activeWindow();
    if (!window && menu->parentWidget())
        window = menu->parentWidget()->window();
    return HelpContextOf(window);
}

class THelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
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
        Guarded([widget] {
            int context = 0;
            if (auto* menu = qobject_cast<QMenu*>(widget)) {
                context = MenuContext(menu);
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
};

} // namespace

void InstallHelpKeys() {
    static THelpKeyFilter* filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new THelpKeyFilter(qApp);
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
