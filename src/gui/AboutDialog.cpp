/*
 * Builds the fixed-size About box: a link-style label that runs a callback on a left click, a
 * painted fallback program icon, and the dialog that stacks icon and titles, the notice and two
 * link rows above a centred OK button. The constructor creates every child with the dialog as
 * parent and points each link label's OnClick at a member that hands a maker address to ShellOpen.
 * The version text is filled in only when the dialog is shown, and each show also recentres it on
 * the primary screen. Link clicks and the show handler run inside Guarded, so an exception appears
 * in the error box instead of leaving the Qt event handler.
 */
#include "gui/AboutDialog.h"

#include "gui/ErrorBox.h"
#include "gui/Help.h"
#include "gui/ShellOpen.h"
#include "support/Maker.h"
#include "support/VersionInfo.h"

#include <QApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// Only WindowText changes in a copy of the label's own palette, so the other inherited colours
// stay; the underline likewise goes on a copy of the inherited font.
LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    QPalette linkPalette = palette();
    linkPalette.setColor(QPalette::WindowText, Qt::blue);
    setPalette(linkPalette);
    QFont linkFont = font();
    linkFont.setUnderline(true);
    setFont(linkFont);
    setCursor(Qt::PointingHandCursor);
}

// OnClick runs through Guarded, so an error it throws is shown in the error box and the release
// event still finishes normally.
void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // A click is a left-button release over the label, as with a push button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        OnClick)
        Guarded(OnClick);
}

// Drawing happens in 32 units that are scaled by size/32, so every size shows the same picture; at
// size 64 each unit is 2 pixels. The transparent fill keeps the corners outside the rounded square
// see-through.
QPixmap ProgramIconPixmap(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 32.0, size / 32.0);
    QLinearGradient background(0, 0, 0, 32);
    background.setColorAt(0, QColor(0x5b, 0x7f, 0xb8));
    background.setColorAt(1, QColor(0x2f, 0x4f, 0x86));
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
    // Two short waves joined by a link: recordings made into one.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0xff, 0xd2, 0x5a), 2, Qt::SolidLine, Qt::RoundCap));
    // Each wave spans 8 units from x: up through the control point at y 8 to the midline at x+4,
    // then down through y 24 back to x+8. The waves cover 4..12 and 20..28, which leaves
    // 13.5..18.5 for the white link line.
    for (double x : {4.0, 20.0}) {
        QPainterPath wave(QPointF(x, 16));
        wave.quadTo(x + 2, 8, x + 4, 16);
        wave.quadTo(x + 6, 24, x + 8, 16);
        painter.drawPath(wave);
    }
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(13.5, 16), QPointF(18.5, 16));
    return pixmap;
}

// Every child gets this dialog as parent, so Qt deletes them together with it.
AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutDialog"));
    setWindowTitle(tr("About Brindle"));
    // With CustomizeWindowHint only the listed title, system-menu and close hints apply, so there
    // are no minimize or maximize buttons; setFixedSize below keeps the size from changing.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(this, HelpTopic::Overview);
    setFixedSize(227, 228);
    // The window's small design font, so that the addresses fit the fixed width.
    QFont dialogFont = font();
    dialogFont.setPointSize(8);
    setFont(dialogFont);

    ProgramIcon = new QLabel(this);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    // The application's icon when the platform can draw it, else the picture drawn here.
    QPixmap icon = QApplication::windowIcon().pixmap(32, 32);
    ProgramIcon->setPixmap(icon.isNull() ? ProgramIconPixmap(32) : icon);
    ProgramIcon->setFixedSize(32, 32);

    ProductName = new QLabel(QStringLiteral("Brindle"), this);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    QFont productFont(QStringLiteral("Arial"));
    productFont.setPixelSize(21);
    productFont.setBold(true);
    ProductName->setFont(productFont);

    // A placeholder that OnShow replaces with the real version each time the dialog is shown.
    Version = new QLabel(tr("Version"), this);
    Version->setObjectName(QStringLiteral("Version"));

    lblNotice = new QLabel(QString::fromUtf8(MakerNotice), this);
    lblNotice->setObjectName(QStringLiteral("lblNotice"));
    lblNotice->setWordWrap(true);

    lblHome = new QLabel(tr("Home:"), this);
    lblHome->setObjectName(QStringLiteral("lblHome"));
    lblWebSite = new LinkLabel(QString::fromUtf8(MakerWebSite), this);
    lblWebSite->setObjectName(QStringLiteral("lblWebSite"));
    // Capturing this is sound because the label is a child of the dialog and is deleted with it.
    lblWebSite->OnClick = [this] {
        OpenWebSite();
    };

    lblMail = new QLabel(tr("e-mail:"), this);
    lblMail->setObjectName(QStringLiteral("lblMail"));
    lblEmail = new LinkLabel(QString::fromUtf8(MakerEmail), this);
    lblEmail->setObjectName(QStringLiteral("lblEmail"));
    lblEmail->OnClick = [this] {
        WriteEmail();
    };

    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    SetHelpTopic(btnOK, HelpTopic::Overview);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* titles = new QVBoxLayout;
    titles->addWidget(ProductName);
    titles->addWidget(Version);
    auto* head = new QHBoxLayout;
    head->addWidget(ProgramIcon, 0, Qt::AlignTop);
    head->addSpacing(12);
    head->addLayout(titles, 1);

    auto* links = new QGridLayout;
    links->addWidget(lblHome, 0, 0);
    links->addWidget(lblWebSite, 0, 1);
    links->addWidget(lblMail, 1, 0);
    links->addWidget(lblEmail, 1, 1);
    links->setColumnStretch(1, 1);

    auto* button = new QHBoxLayout;
    button->addStretch(1);
    button->addWidget(btnOK);
    button->addStretch(1);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(10, 10, 10, 10);
    main->addLayout(head);
    main->addSpacing(8);
    main->addWidget(lblNotice);
    main->addSpacing(8);
    main->addLayout(links);
    main->addStretch(1);
    main->addLayout(button);
}

void AboutDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Guarded([this] { OnShow(); });
}

// Centres on the primary screen's full geometry, not its available area, and leaves the position
// alone when there is no primary screen. On a 1920x1080 screen the centre is (959, 539) and the
// 227x228 rect's centre is (113, 113), so the window moves to (846, 426).
void AboutDialog::OnShow() {
    Version->setText(tr("Version %1").arg(QString::fromStdString(FileVersionText())));
    ProductName->setText(QStringLiteral("Brindle"));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void AboutDialog::OpenLink(const std::string& address) {
    ShellOpen(this, address);
}

// The label shows MakerWebSite, but this opens MakerHomePage, a separate constant.
void AboutDialog::OpenWebSite() {
    OpenLink(MakerHomePage);
}

// The label shows MakerEmail, but this opens MakerMailTo, a separate constant.
void AboutDialog::WriteEmail() {
    OpenLink(MakerMailTo);
}
