/*
 * Builds a fixed-size modal dialog of three pages and moves the preferences between a private copy
 * and its controls. ShowModal loads the copy into the controls through OnShow before exec. done
 * runs OnClose, which writes the controls back into the copy only when the dialog was accepted and
 * saves the window's position either way. Switches pairs each check box with its bool member, so
 * loading and storing walk one list. An event filter on the tab bar and on buttons with mnemonics
 * decides whether a shortcut shows a page or presses a button.
 */
#include "gui/PreferencesDialog.h"

#include "gui/Directories.h"
#include "gui/ErrorBox.h"
#include "gui/Help.h"
#include "gui/SettingsStore.h"
#include "gui/WidgetHints.h"
#include "platform/Checked.h"
#include "platform/Exception.h"
#include "playback/SoundOutput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcutEvent>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Help contexts of the pages, by page index.
constexpr const char* PageHelpTopic[] = {HelpTopic::PreferencesDirectories,
                                         HelpTopic::PreferencesSettings,
                                         HelpTopic::PreferencesOptions};

// A check box or radio button on parent, with its object name and its hint "short|long".
template <typename Button>
Button* MakeButton(QWidget* parent, const QString& text, const char* name, const QString& hint) {
    auto* button = Named(new Button(text, parent), name);
    SetHint(button, hint);
    return button;
}

// Both browse buttons share this icon, hint and accessible name; the constructor connects their
// clicks once the pages exist.
QToolButton* BrowseButton(QWidget* parent, const char* name) {
    auto* button = Named(new QToolButton(parent), name);
    button->setAutoRaise(true);
    button->setIcon(QApplication::style()->standardIcon(QStyle::SP_DirIcon));
    SetHint(button,
            QCoreApplication::translate("PreferencesDialog",
                                        "Browse Directories|Select the directory from a list"));
    // A picture only: a screen reader says the tool tip's words.
    button->setAccessibleName(
        QCoreApplication::translate("PreferencesDialog", "Browse Directories"));
    return button;
}

std::string Text(const QLineEdit* edit) {
    return edit->text().toStdString();
}

} // namespace

// The pages are built before any connect, because the browse buttons, spin box and radio buttons
// connected below are only created by the page builders; connecting first would pass null senders.
PreferencesDialog::PreferencesDialog(const Preferences& preferences, PlaybackDevices& devices,
                                     SettingsStore& settings, QWidget* parent,
                                     FolderChooser chooseFolder)
    : QDialog(parent), Values(preferences), Devices(devices), Settings(settings),
      ChooseFolder(std::move(chooseFolder)) {
    setObjectName(QStringLiteral("PreferencesDialog"));
    setWindowTitle(tr("Preferences"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(406, 265);
    setModal(true);

    // The order of addTab fixes the page indices that PageHelpTopic and Values.PreferenceTab use:
    // directories 0, settings 1, options 2.
    PageControl = Named(new QTabWidget(this), "PageControl");
    PageControl->addTab(CreateDirectoriesPage(), tr("&Directories"));
    PageControl->addTab(CreateSettingsPage(), tr("&Settings"));
    PageControl->addTab(CreateOptionsPage(), tr("&Options"));

    btnOK = Named(new QPushButton(tr("OK"), this), "btnOK");
    btnOK->setDefault(true);
    btnCancel = Named(new QPushButton(tr("Cancel"), this), "btnCancel");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    // Stretch factor 1 gives all spare height to the pages, keeping the OK/Cancel row at the
    // bottom.
    layout->addWidget(PageControl, 1);
    layout->addLayout(buttons);

    // OK and Cancel end in done through accept and reject, and done is where the controls are read
    // back.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(PageControl, &QTabWidget::currentChanged, this, Guard([this] { PageControlChange(); }));
    // The tab bar is filtered so that its focus-in and shortcut events reach eventFilter.
    PageControl->tabBar()->installEventFilter(this);
    // A letter shared by a page's tab and a button of another page ("&Delete files
    // progressively" and "&Directories") shows the page: a key must never switch a preference
    // unseen, least of all the deleting of sources.
    for (QAbstractButton* button : PageControl->findChildren<QAbstractButton*>())
        if (!QKeySequence::mnemonic(button->text()).isEmpty())
            button->installEventFilter(this);
    connect(btnBrowseWave, &QToolButton::clicked, this, Guard([this] { BrowseWaveFolder(); }));
    connect(btnBrowseTarget, &QToolButton::clicked, this, Guard([this] { BrowseTargetFolder(); }));
    // When editing ends, the text is rewritten from the spin box's value.
    connect(udGapLength, &QSpinBox::editingFinished, this, Guard([this] { GapLengthEdited(); }));
    // The radio buttons use clicked, which setChecked does not emit, so OnShow's own setChecked
    // calls enable nothing; OnShow calls EnableWaveDir and EnableTargetDir itself.
    connect(radLastUsed, &QRadioButton::clicked, this, Guard([this] { LastUsedChosen(); }));
    connect(radWaveDirectory, &QRadioButton::clicked, this, Guard([this] { WaveFolderChosen(); }));
    connect(radSameAsWave, &QRadioButton::clicked, this, Guard([this] { SameAsWaveChosen(); }));
    connect(radTargetDirectory, &QRadioButton::clicked, this,
            Guard([this] { TargetFolderChosen(); }));
}

PreferencesDialog::~PreferencesDialog() = default;

// Built on each call from the current pointers, so it is only valid after the pages exist. OnShow
// and OnClose walk it in the same order, reading and writing each flag through its member pointer.
std::array<PreferencesDialog::SwitchBox, 7> PreferencesDialog::Switches() const {
    return {{{chkToolTips, &Preferences::ToolTips},
             {chkStatusTips, &Preferences::StatusTips},
             {chkXPStyles, &Preferences::XPStyles},
             {chkDeleteFiles, &Preferences::DeleteFiles},
             {chkTrackMarkers, &Preferences::TrackMarkers},
             {chkCueSheet, &Preferences::CueSheet},
             {chkAllFormats, &Preferences::AllFormats}}};
}

// tabDirectories has no parent until addTab takes it; the controls are parented to their group
// boxes.
QWidget* PreferencesDialog::CreateDirectoriesPage() {
    tabDirectories = Named(new QWidget, "tabDirectories");
    SetHelpTopic(tabDirectories, PageHelpTopic[0]);

    grpWave = Named(new QGroupBox(tr("Wave Directory"), tabDirectories), "grpWave");
    radLastUsed =
        MakeButton<QRadioButton>(grpWave, tr("The wave directory last used"), "radLastUsed",
                                 tr("|Look for the recordings in the same directory as before"));
    radWaveDirectory =
        MakeButton<QRadioButton>(grpWave, tr("Directory:"), "radWaveDirectory",
                                 tr("|Look for the recordings in a specific directory"));
    edtWaveDirectory = Named(new QLineEdit(grpWave), "edtWaveDirectory");
    SetHelpTopic(edtWaveDirectory, HelpTopic::PreferencesDirectories);
    SetHint(edtWaveDirectory, tr("|The directory where the original recording is stored"));
    btnBrowseWave = BrowseButton(grpWave, "btnBrowseWave");

    grpTarget = Named(new QGroupBox(tr("Target Directory"), tabDirectories), "grpTarget");
    radSameAsWave = MakeButton<QRadioButton>(
        grpTarget, tr("Same as the wave directory"), "radSameAsWave",
        tr("|Save the files in the same directory as the original recording"));
    radTargetDirectory = MakeButton<QRadioButton>(grpTarget, tr("Directory:"), "radTargetDirectory",
                                                  tr("|Save the files in a specific directory"));
    edtTargetDirectory = Named(new QLineEdit(grpTarget), "edtTargetDirectory");
    SetHelpTopic(edtTargetDirectory, HelpTopic::PreferencesDirectories);
    SetHint(edtTargetDirectory, tr("|The directory where the track files will be saved"));
    btnBrowseTarget = BrowseButton(grpTarget, "btnBrowseTarget");

    // Each group: the "last/same" choice on one line, "Directory:" with its box and browse button
    // on the next.
    const auto lay = [](QGroupBox* group, QRadioButton* first, QRadioButton* second,
                        QLineEdit* edit, QToolButton* browse) {
        auto* grid = new QGridLayout(group);
        grid->addWidget(first, 0, 0, 1, 3);
        grid->addWidget(second, 1, 0);
        grid->addWidget(edit, 1, 1);
        grid->addWidget(browse, 1, 2);
        // Only the edit column grows, so the radio button and the browse button keep their size.
        grid->setColumnStretch(1, 1);
    };
    lay(grpWave, radLastUsed, radWaveDirectory, edtWaveDirectory, btnBrowseWave);
    lay(grpTarget, radSameAsWave, radTargetDirectory, edtTargetDirectory, btnBrowseTarget);

    // The trailing stretch keeps both groups at the top of the page.
    auto* page = new QVBoxLayout(tabDirectories);
    page->addWidget(grpWave);
    page->addWidget(grpTarget);
    page->addStretch();
    return tabDirectories;
}

QWidget* PreferencesDialog::CreateSettingsPage() {
    tabSettings = Named(new QWidget, "tabSettings");
    SetHelpTopic(tabSettings, PageHelpTopic[1]);

    lblPlaybackDevice = Named(new QLabel(tr("Playback Device:"), tabSettings), "lblPlaybackDevice");
    cboPlaybackDevice = Named(new QComboBox(tabSettings), "cboPlaybackDevice");
    cboPlaybackDevice->setEditable(false);
    SetHint(cboPlaybackDevice, tr("|Select the audio device to use for playback"));
    lblPlaybackDevice->setBuddy(cboPlaybackDevice);

    lblSilence = Named(new QLabel(tr("Gap between tracks:"), tabSettings), "lblSilence");
    udGapLength = Named(new UpDown(tabSettings), "udGapLength");
    udGapLength->setRange(MinGapLength, MaxGapLength);
    udGapLength->setSingleStep(1);
    // edtGapLength is not a separate widget: it is udGapLength's own line edit, so writing its
    // text changes what the spin box shows.
    edtGapLength = Named(udGapLength->Edit(), "edtGapLength");
    edtGapLength->setText(QStringLiteral("0"));
    edtGapLength->setAccessibleName(tr("Gap between tracks"));
    SetHint(udGapLength, tr("|Add extra silence at the start of each track"));
    SetHint(edtGapLength, tr("|Add extra silence at the start of each track"));
    lblSilence->setBuddy(udGapLength);
    lblSeconds = Named(new QLabel(tr("Seconds"), tabSettings), "lblSeconds");
    chkTrackMarkers = MakeButton<QCheckBox>(
        tabSettings, tr("Mark each track in the joined file"), "chkTrackMarkers",
        tr("Track markers|Mark where each track starts in the joined file, "
           "for audio editors"));
    chkCueSheet = MakeButton<QCheckBox>(
        tabSettings, tr("Write a CUE sheet beside the joined file"), "chkCueSheet",
        tr("CUE sheet|Write the tracks into a CUE sheet beside the joined file, "
           "for CD burning and players"));
    chkAllFormats = MakeButton<QCheckBox>(
        tabSettings, tr("Join every uncompressed WAV format"), "chkAllFormats",
        tr("All formats|Also join 24-bit, 32-bit, float, many-channel and RF64 "
           "WAV files, not only 16-bit PCM"));
    chkAllFormats->setAccessibleName(chkAllFormats->text());

    // The device box spans columns 1 to 3 and each check box spans all four. Column 3 and the
    // empty row 5 take the spare space, pushing the controls to the top left.
    auto* grid = new QGridLayout(tabSettings);
    grid->addWidget(lblPlaybackDevice, 0, 0);
    grid->addWidget(cboPlaybackDevice, 0, 1, 1, 3);
    grid->addWidget(lblSilence, 1, 0);
    grid->addWidget(udGapLength, 1, 1);
    grid->addWidget(lblSeconds, 1, 2);
    grid->addWidget(chkTrackMarkers, 2, 0, 1, 4);
    grid->addWidget(chkCueSheet, 3, 0, 1, 4);
    grid->addWidget(chkAllFormats, 4, 0, 1, 4);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(5, 1);
    return tabSettings;
}

QWidget* PreferencesDialog::CreateOptionsPage() {
    tabOptions = Named(new QWidget, "tabOptions");
    SetHelpTopic(tabOptions, PageHelpTopic[2]);

    // These four boxes are the only buttons on the pages with mnemonics. D and S are also the
    // Directories and Settings tab letters, so eventFilter shows those pages instead of toggling
    // the box.
    chkXPStyles = MakeButton<QCheckBox>(tabOptions, tr("Use &XP style menus"), "chkXPStyles",
                                        tr("|Windows XP look and feel for menus and toolbars"));
    chkDeleteFiles =
        MakeButton<QCheckBox>(tabOptions, tr("&Delete files progressively"), "chkDeleteFiles",
                              tr("|Delete the original files as they are saved"));
    chkToolTips = MakeButton<QCheckBox>(tabOptions, tr("Show &tool tips"), "chkToolTips",
                                        tr("|Display short hints for buttons"));
    chkStatusTips = MakeButton<QCheckBox>(tabOptions, tr("Show &status bar help"), "chkStatusTips",
                                          tr("|Display usage help in the status bar "));

    auto* column = new QVBoxLayout(tabOptions);
    for (QCheckBox* box : {chkXPStyles, chkDeleteFiles, chkToolTips, chkStatusTips})
        column->addWidget(box);
    column->addStretch();
    return tabOptions;
}

// The controls are loaded only here, so calling exec directly would show the constructor's
// defaults instead of the given values.
int PreferencesDialog::ShowModal() {
    OnShow();
    return exec();
}

// Every way of closing (OK, Cancel, Esc, the close button through reject) ends here. OnClose runs
// before QDialog::done hides the dialog, so it reads the controls and saves the position while the
// window still stands.
void PreferencesDialog::done(int result) {
    Guarded([&] { OnClose(result); });
    QDialog::done(result);
}

// Returning true after forwarding stops QDialog from handling the tip itself; a dialog without a
// parent handles it as usual.
bool PreferencesDialog::event(QEvent* event) {
    // The long hints of the controls go to the owner's status bar, as the main window's own do.
    if (event->type() == QEvent::StatusTip && parentWidget()) {
        QCoreApplication::sendEvent(parentWidget(), event);
        return true;
    }
    return QDialog::event(event);
}

bool PreferencesDialog::eventFilter(QObject* watched, QEvent* event) {
    // Focus entering the tab bar sets the help topic to the current page's again, even when no
    // page change fires currentChanged.
    if (watched == PageControl->tabBar() && event->type() == QEvent::FocusIn)
        Guarded([this] { PageControlChange(); });
    if (event->type() == QEvent::Shortcut) {
        // Alt+D on chkDeleteFiles finds page 0 and shows Directories. Alt+X on chkXPStyles finds
        // no page and reaches the click below. Alt+S from the tab bar itself shows page 1.
        const int page = PageOfMnemonic(static_cast<QShortcutEvent*>(event)->key());
        if (page >= 0) {
            PageControl->setCurrentIndex(page);
            PageControl->tabBar()->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
        // Reached only when no enabled tab shares the box's letter.
        if (watched == chkDeleteFiles) {
            // Only Space on it or a click turns deleting on or off.
            chkDeleteFiles->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
            // A letter of its own: at once, as the key's press asks, not after a click's
            // animation.
            button->setFocus(Qt::ShortcutFocusReason);
            button->click();
            return true;
        }
    }
    // Events other than these fall through to QDialog's normal handling.
    return QDialog::eventFilter(watched, event);
}

// Disabled tabs are skipped, and the first enabled tab whose text gives that mnemonic wins; for
// example, "&Settings" matches Alt+S and gives 1.
int PreferencesDialog::PageOfMnemonic(const QKeySequence& key) const {
    for (int page = 0; page < PageControl->count(); ++page)
        if (PageControl->isTabEnabled(page) &&
            QKeySequence::mnemonic(PageControl->tabText(page)) == key)
            return page;
    return -1;
}

// The stored window position is read first. The device list is then refilled before its stored
// choice is selected.
void PreferencesDialog::OnShow() {
    Settings.ReadFormPosition(this, "Pref");
    FillDeviceList();
    edtWaveDirectory->setText(QString::fromStdString(Values.WaveDir.Dir));
    edtTargetDirectory->setText(QString::fromStdString(Values.TargetDir.Dir));
    udGapLength->setValue(RangeChecked<int16_t>(Values.GapLength));
    for (const SwitchBox& s : Switches())
        s.Box->setChecked(Values.*s.Value);
    radLastUsed->setChecked(Values.LastUsedDir);
    radWaveDirectory->setChecked(!Values.LastUsedDir);
    EnableWaveDir(radWaveDirectory->isChecked());
    radSameAsWave->setChecked(Values.SameAsWaveDir);
    radTargetDirectory->setChecked(!Values.SameAsWaveDir);
    EnableTargetDir(radTargetDirectory->isChecked());
    // An index outside 0 to count-1 goes to RaiseListIndexError before it can reach
    // setCurrentIndex or index PageHelpTopic.
    if (Values.PreferenceTab < 0 || Values.PreferenceTab >= PageControl->count())
        RaiseListIndexError(Values.PreferenceTab);
    PageControl->setCurrentIndex(Values.PreferenceTab);
    // Set directly because setCurrentIndex fires currentChanged only on a real change. If
    // PreferenceTab is 0, the index is already 0, so no signal would set the topic.
    SetHelpTopic(this, PageHelpTopic[PageControl->currentIndex()]);
}

// On Cancel, Values stays as it was given, but the form position is still written.
void PreferencesDialog::OnClose(int result) {
    if (result == QDialog::Accepted) {
        StoreDevice();
        // Both directories are taken whichever radio button is checked.
        Values.WaveDir.SetDir(Text(edtWaveDirectory));
        Values.TargetDir.SetDir(Text(edtTargetDirectory));
        Values.GapLength = RangeChecked<int16_t>(udGapLength->value());
        for (const SwitchBox& s : Switches())
            Values.*s.Value = s.Box->isChecked();
        Values.LastUsedDir = radLastUsed->isChecked();
        Values.SameAsWaveDir = radSameAsWave->isChecked();
        // Keeps the page open at OK, so the next showing reopens it.
        Values.PreferenceTab = PageControl->currentIndex();
    }
    Settings.WriteFormPosition(this, "Pref");
}

// The list is rebuilt from a fresh device scan at every showing.
void PreferencesDialog::FillDeviceList() {
    Devices.RefreshDevices();
    cboPlaybackDevice->clear();
    // Each entry shows the device's description and holds its ALSA name, which is what OK
    // stores and what Play opens.
    for (const PlaybackDevice& device : Devices.Devices)
        cboPlaybackDevice->addItem(QString::fromStdString(device.ProductName),
                                   QString::fromStdString(device.PcmName));
    const std::string storedName = Devices.StoredDevice(Values.PlaybackName);
    const QString stored = QString::fromStdString(storedName);
    int found = cboPlaybackDevice->findData(stored);
    // A stored device that is not present now (unplugged, its server stopped) stays the
    // user's choice: it is offered under its name, and only OK changes the choice.
    if (found < 0 && !stored.isEmpty()) {
        cboPlaybackDevice->addItem(stored, stored);
        found = cboPlaybackDevice->count() - 1;
    }
    cboPlaybackDevice->setCurrentIndex(found >= 0 ? found
                                                  : (cboPlaybackDevice->count() > 0 ? 0 : -1));
}

void PreferencesDialog::StoreDevice() {
    // The entry's data is stored, not its shown text. With nothing selected, currentData is empty,
    // so an empty name is stored.
    Values.PlaybackName = cboPlaybackDevice->currentData().toString().toStdString();
}

void PreferencesDialog::BrowseWaveFolder() {
    // Starts at the directory held in memory, not at what is typed in the box.
    std::string directory = Values.WaveDir.Dir;
    // The box changes only when the browser reports a choice; Values itself changes only on OK.
    if (BrowseForDirectory(tr("Default Wave Directory").toStdString(), "", directory, ChooseFolder))
        edtWaveDirectory->setText(QString::fromStdString(directory));
}

void PreferencesDialog::BrowseTargetFolder() {
    std::string directory = Values.TargetDir.Dir;
    if (BrowseForDirectory(tr("Target Directory").toStdString(), "", directory, ChooseFolder))
        edtTargetDirectory->setText(QString::fromStdString(directory));
}

void PreferencesDialog::GapLengthEdited() {
    // The box shows the value OK will take.
    edtGapLength->setText(QString::number(udGapLength->value()));
}

void PreferencesDialog::PageControlChange() {
    const int page = PageControl->currentIndex();
    // currentIndex is -1 when there are no tabs, and that value must not index PageHelpTopic.
    if (page >= 0)
        SetHelpTopic(this, PageHelpTopic[page]);
}

void PreferencesDialog::LastUsedChosen() {
    EnableWaveDir(false);
}

void PreferencesDialog::WaveFolderChosen() {
    EnableWaveDir(true);
}

void PreferencesDialog::SameAsWaveChosen() {
    EnableTargetDir(false);
}

void PreferencesDialog::TargetFolderChosen() {
    EnableTargetDir(true);
}

// Disabling keeps the text, and OnClose stores it whichever radio button is checked.
void PreferencesDialog::EnableWaveDir(bool enabled) {
    edtWaveDirectory->setEnabled(enabled);
    btnBrowseWave->setEnabled(enabled);
}

void PreferencesDialog::EnableTargetDir(bool enabled) {
    edtTargetDirectory->setEnabled(enabled);
    btnBrowseTarget->setEnabled(enabled);
}
