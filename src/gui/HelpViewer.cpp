#include "gui/HelpViewer.h"

#include "gui/ErrorBox.h"
#include "gui/SettingsStore.h"
#include "support/HelpMap.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QString Local(const std::string& file) {
    return QString::fromStdString(file);
}

bool IsHelpPage(const QUrl& url) {
    return url.isLocalFile() || url.scheme().isEmpty();
}

} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("Brindle Help"));
    resize(760, 520);
    // Closing the main window ends the run, also while the help is open.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* toolBar = new QToolBar(this);
    toolBar->setAccessibleName(tr("Navigation"));
    QAction* back = toolBar->addAction(tr("&Back"));
    QAction* forward = toolBar->addAction(tr("&Forward"));
    QAction* contents = toolBar->addAction(tr("&Contents"));

    ContentsPane = new QTextBrowser(this);
    ContentsPane->setObjectName(QStringLiteral("ContentsPane"));
    ContentsPane->setOpenLinks(false);
    PagePane = new QTextBrowser(this);
    PagePane->setObjectName(QStringLiteral("PagePane"));
    PagePane->setOpenLinks(false);
    // Named for a screen reader, which reads no object names.
    ContentsPane->setAccessibleName(tr("Contents"));
    PagePane->setAccessibleName(tr("Help page"));
    // Closed from the keyboard as a help window is.
    for (const QKeySequence& key :
         {QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close)}) {
        auto* close = new QShortcut(key, this);
        close->setContext(Qt::WindowShortcut);
        connect(close, &QShortcut::activated, this, &QWidget::close);
    }

    auto* splitter = new QSplitter(this);
    splitter->addWidget(ContentsPane);
    splitter->addWidget(PagePane);
    splitter->setStretchFactor(1, 3);
    splitter->setSizes({200, 560});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(splitter);

    connect(PagePane, &QTextBrowser::anchorClicked, this,
            Guard([this](const QUrl& link) { FollowLink(PagePane, link); }));
    connect(ContentsPane, &QTextBrowser::anchorClicked, this,
            Guard([this](const QUrl& link) { FollowLink(ContentsPane, link); }));
    connect(back, &QAction::triggered, this, Guard([this] { PagePane->backward(); }));
    connect(forward, &QAction::triggered, this, Guard([this] { PagePane->forward(); }));
    // The contents pane is always there; the button brings it back when it has been pushed
    // aside.
    connect(contents, &QAction::triggered, this, Guard([this, splitter] {
                QList<int> sizes = splitter->sizes();
                if (!sizes.isEmpty() && sizes.first() == 0) {
                    sizes.first() = 200;
                    splitter->setSizes(sizes);
                }
                ContentsPane->setFocus();
            }));
    connect(PagePane, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(PagePane, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    connect(PagePane, &QTextBrowser::sourceChanged, this, Guard([this](const QUrl& source) {
                if (source.isLocalFile())
                    PageFile = source.toLocalFile().toStdString();
            }));
    back->setEnabled(false);
    forward->setEnabled(false);
}

void HelpWindow::DisplayTopic(const std::string& address) {
    LoadContents(HelpFileOf(address));
    ShowPage(QUrl::fromLocalFile(Local(HelpPageFile(address))));
    ShowWindow();
}

void HelpWindow::DisplayContents(const std::string& helpFile) {
    // The contents stand in their own pane; the page beside them opens on the overview rather
    // than on a second copy of the contents.
    LoadContents(helpFile);
    ShowPage(QUrl::fromLocalFile(Local(HelpPageFile(TopicAddress(helpFile, "Overview")))));
    ShowWindow();
}

std::string HelpWindow::CurrentPage() const {
    return PageFile;
}

void HelpWindow::LoadContents(const std::string& helpFile) {
    const std::string contents = HelpPageFile(helpFile);
    if (contents == ContentsFile)
        return;
    ContentsFile = contents;
    // The pages' style sheet, given to the panes directly: they do not follow <link> elements.
    QFile css(QString::fromStdString(helpFile + "/html/brindle.css"));
    const QString style =
        css.open(QIODevice::ReadOnly) ? QString::fromUtf8(css.readAll()) : QString();
    ContentsPane->document()->setDefaultStyleSheet(style);
    PagePane->document()->setDefaultStyleSheet(style);
    ContentsPane->setSource(QUrl::fromLocalFile(Local(ContentsFile)));
}

void HelpWindow::FollowLink(QTextBrowser* pane, const QUrl& link) {
    // Pages open in the page pane, whichever pane held the link; anything else is the
    // desktop's to open.
    if (IsHelpPage(link))
        ShowPage(pane->source().resolved(link));
    else
        QDesktopServices::openUrl(link);
}

void HelpWindow::ShowPage(const QUrl& page) {
    if (QFileInfo(page.toLocalFile()).isFile()) {
        PagePane->setSource(page);
        // Also when the page is the pane's source already, after a notice took its place.
        PageFile = page.toLocalFile().toStdString();
        return;
    }
    // The program is not told of a missing page; the viewer tells the reader.
    PageFile = page.toLocalFile().toStdString();
    PagePane->setHtml(tr("<h1>Page not found</h1><p>The help page %1 is missing.</p>")
                          .arg(page.toLocalFile().toHtmlEscaped()));
}

bool HelpWindow::OwnsWindow(const QWidget* window) const {
    // Across windows, which isAncestorOf does not look through.
    for (const QWidget* widget = window; widget; widget = widget->parentWidget())
        if (widget == this)
            return true;
    return false;
}

void HelpWindow::ShowWindow() {
    // A window that is not a child of the modal dialog showing would be blocked by it: the
    // viewer stands by the dialog while it is open and goes back to being a window of its own
    // when the dialog hides.
    // A dialog of its own (one opened over the help window) it cannot stand by: that would make
    // each the other's parent.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && parentWidget() != modal && !OwnsWindow(modal)) {
        if (parentWidget())
            parentWidget()->removeEventFilter(this);
        setParent(modal, Qt::Window);
        modal->installEventFilter(this);
    }
    FitOnScreen(this);
    show();
    raise();
    activateWindow();
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Hide) {
        // Hidden with the dialog, not closed by the reader.
        const bool wasShown = !isHidden();
        watched->removeEventFilter(this);
        setParent(nullptr, Qt::Window);
        if (wasShown)
            show();
    }
    return QWidget::eventFilter(watched, event);
}
