#pragma once
// PreferencesDialog: the modal dialog in which the user edits the preferences. It shows the values
// it was given in its controls and takes them back only when closed with OK; whoever showed it then
// applies Chosen().

#include "gui/Directories.h"
#include "settings/Preferences.h"

#include <QDialog>
#include <QSpinBox>

#include <array>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeySequence;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QWidget;
class SettingsStore;
class PlaybackDevices;

// The up-down control with its edit box: the edit box is the spin box's own line edit.
class UpDown : public QSpinBox {
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;
    QLineEdit* Edit() const { return lineEdit(); }
};

class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    // The device box lists `devices`; the dialog keeps its place in `settings`. Both must outlive
    // the dialog. The folder buttons ask chooseFolder, the folder browser when it is empty.
    PreferencesDialog(const Preferences& preferences, PlaybackDevices& devices,
                      SettingsStore& settings, QWidget* parent = nullptr,
                      FolderChooser chooseFolder = {});
    ~PreferencesDialog() override;

    // OnShow, then the dialog modally; OnClose runs as it closes. An error of OnShow
    // (a stored page or gap out of range) leaves here before the dialog shows.
    int ShowModal();
    // The values the dialog was given, as the user confirmed them with OK since.
    const Preferences& Chosen() const { return Values; }

public slots:
    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The page whose tab's mnemonic is `key`; -1 when none.
    int PageOfMnemonic(const QKeySequence& key) const;

private:
    void OnShow();
    void OnClose(int result);
    void BrowseWaveFolder();
    void BrowseTargetFolder();
    void GapLengthEdited();
    void PageControlChange();
    void LastUsedChosen();
    void WaveFolderChosen();
    void SameAsWaveChosen();
    void TargetFolderChosen();

    void FillDeviceList();
    void StoreDevice();
    void EnableWaveDir(bool enabled);
    void EnableTargetDir(bool enabled);

    QWidget* CreateDirectoriesPage();
    QWidget* CreateSettingsPage();
    QWidget* CreateOptionsPage();

    Preferences Values;
    PlaybackDevices& Devices;
    SettingsStore& Settings;
    FolderChooser ChooseFolder;

    // Each on/off preference and the check box that shows it.
    struct SwitchBox {
        QCheckBox* Box;
        bool Preferences::*Value;
    };
    std::array<SwitchBox, 7> Switches() const;

    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* tabDirectories = nullptr;
    QGroupBox* grpWave = nullptr;
    QRadioButton* radLastUsed = nullptr;
    QRadioButton* radWaveDirectory = nullptr;
    QLineEdit* edtWaveDirectory = nullptr;
    QToolButton* btnBrowseWave = nullptr;
    QGroupBox* grpTarget = nullptr;
    QRadioButton* radSameAsWave = nullptr;
    QRadioButton* radTargetDirectory = nullptr;
    QLineEdit* edtTargetDirectory = nullptr;
    QToolButton* btnBrowseTarget = nullptr;
    QWidget* tabSettings = nullptr;
    QLabel* lblPlaybackDevice = nullptr;
    QComboBox* cboPlaybackDevice = nullptr;
    QLabel* lblSilence = nullptr;
    QLineEdit* edtGapLength = nullptr;
    UpDown* udGapLength = nullptr;
    QLabel* lblSeconds = nullptr;
    QCheckBox* chkTrackMarkers = nullptr;
    QCheckBox* chkCueSheet = nullptr;
    QCheckBox* chkAllFormats = nullptr;
    QWidget* tabOptions = nullptr;
    QCheckBox* chkXPStyles = nullptr;
    QCheckBox* chkDeleteFiles = nullptr;
    QCheckBox* chkToolTips = nullptr;
    QCheckBox* chkStatusTips = nullptr;
};
