/*
 * Builds the main window's status bar out of five panels and keeps their texts up to date. The
 * constructor makes each panel a child of the window and adds the hint panel as the one stretching
 * widget and the other four as permanent widgets, so the hint gets whatever width the permanent
 * ones leave. ShowTip passes a tip on only while AutoHints is on. ShowTotals rewrites the size,
 * length and format panels. ShowNoPlayback reveals a notice that stays hidden until then.
 */
#include "app/StatusPanels.h"

#include "app/StatusHintPanel.h"
#include "app/TrackListModel.h"
#include "join/OpenWave.h"
#include "join/TrackList.h"
#include "support/TimeUtils.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

namespace {

QLabel* MakePanel(QWidget* parent, const char* name) {
    auto* panel = new QLabel(parent);
    panel->setObjectName(QString::fromLatin1(name));
    return panel;
}

} // namespace

StatusPanels::StatusPanels(QMainWindow& window) : QObject(&window) {
    setObjectName(QStringLiteral("StatusPanels"));
    // Panel 0 (hints) takes the width the total leaves; panel 1 is as wide as its text.
    Hint = new StatusHintPanel(&window);
    Hint->setObjectName(QStringLiteral("StatusHint"));
    TotalSize = MakePanel(&window, "StatusTotalSize");
    TotalSize->setMinimumWidth(50);
    QStatusBar* bar = window.statusBar();
    bar->setAccessibleName(tr("Status bar"));
    bar->addWidget(Hint, 1);
    Format = MakePanel(&window, "StatusFormat");
    Format->hide();
    TotalLength = MakePanel(&window, "StatusTotalLength");
    // Permanent panels line up left to right in the order they are added: format, playback notice,
    // total length, total size.
    bar->addPermanentWidget(Format);
    Playback = MakePanel(&window, "StatusPlayback");
    Playback->hide();
    bar->addPermanentWidget(Playback);
    bar->addPermanentWidget(TotalLength);
    bar->addPermanentWidget(TotalSize);
}

void StatusPanels::ShowTip(const QString& tip) {
    // With automatic hints off, a tip clears the panel rather than leaving the previous hint in
    // it.
    Hint->SetHint(AutoHints ? tip : QString());
}

void StatusPanels::SetAutoHints(bool on) {
    AutoHints = on;
}

void StatusPanels::ClearHint() {
    Hint->SetHint(QString());
}

void StatusPanels::ShowTotals(const TrackList& tracks, int32_t joinedTenths, bool showFormat) {
    TotalSize->setText(tr("Total Size: %1 KB").arg(BytesToKB(tracks.TotalSize())));
    TotalLength->setText(
        tr("Total Length: %1").arg(QString::fromStdString(FormatTenths(joinedTenths)).trimmed()));
    const bool shown = showFormat && !tracks.Empty();
    Format->setVisible(shown);
    // A hidden format panel also has its text emptied.
    Format->setText(shown ? QString::fromStdString(FormatText(tracks.Format())) : QString());
}

void StatusPanels::ShowNoPlayback() {
    Playback->setText(tr("Preview unavailable: no sound playback device"));
    Playback->show();
}
