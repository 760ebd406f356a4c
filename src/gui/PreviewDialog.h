#pragma once
// PreviewDialog: the preview dialog. The user picks a track, sets a start on the track bar,
// plays, pauses, stops or steps to the next or previous track, and watches the time played and
// the time left. The main window fills cboTrack with the track titles (an item index is a track
// index) and shows the dialog modally; each showing works on its own copy of the track list and
// its own output engine on the device chosen in the preferences.

#include "gui/ColorMaps.h"
#include "gui/PlayingTime.h"
#include "join/TrackList.h"
#include "playback/WaveOut.h"
#include "settings/Preferences.h"

#include <QDialog>
#include <QMetaObject>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;
class QToolBar;
class SettingsStore;

class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    // CreateControls: builds the controls and ties PlayTime to the bar, the labels and the timer.
    // The tool bar takes its style from `preferences` at each showing; the dialog keeps its place
    // in `settings`; both must outlive the dialog. Each showing copies the list `tracks` gives
    // then (New replaces the list).
    PreviewDialog(const Preferences& preferences, SettingsStore& settings,
                  std::function<const TrackList&()> tracks, QWidget* parent = nullptr);
    ~PreviewDialog() override;

    // Makes track `index` current: stops a playback, puts the bar at 0 and shows the track's
    // whole length as the time remaining.
    void SelectTrack(int index);
    // Closes the device and rewinds the display while a playback runs; nothing otherwise (a
    // playback that ran out is closed by the next timer tick).
    void StopPlaying();

    // Event handlers, driven by the controls and by tests.
    void TrackChosen();
    // A change the user made: stops a playback and takes the new start from the bar. A change
    // made by the playback's progress is ignored.
    void TrackBarPlayChange();
    // Once a second: moves bar and labels on while playing; closes the device and rewinds
    // once the playback has run out.
    void PlayTimerTimer();
    // A playback that has ended by itself: closes the device and rewinds the display.
    void PlaybackRanOut();
    // Enables the commands for the state of the engine and the current track, and gives Ctrl+P
    // back to Play once it is enabled.
    void UpdateCommands();
    // Opens the current track (its errors go to the error box), then starts it from the bar's
    // start; a failure from there on is shown in a plain message box.
    void PlayTrack();
    void StopTrack();
    // Pauses or resumes a playback; on an idle dialog it starts one.
    void PauseTrack();
    // Step to the next (previous) track, staying on the last (first).
    void NextTrack();
    void PreviousTrack();
    // Selects track `index`; a playback that runs goes on with it.
    void StepTo(int index);

    QLabel* lblTrack = nullptr;
    QComboBox* cboTrack = nullptr;
    QToolBar* ActionToolBar = nullptr;
    QSlider* TrackBarPlay = nullptr;
    QGroupBox* grpTime = nullptr;
    QLabel* lblPlayed = nullptr;
    QLabel* lblRemaining = nullptr;
    QLabel* lblTimePlayed = nullptr;
    QLabel* lblTimeRemaining = nullptr;
    QPushButton* btnOK = nullptr;
    QTimer* PlayTimer = nullptr;

    // In list order; the order decides which one the shared Ctrl+P reaches.
    QAction* ActionPlay = nullptr;
    QAction* ActionStop = nullptr;
    QAction* ActionPause = nullptr;
    QAction* ActionNext = nullptr;
    QAction* ActionPrevious = nullptr;

    // Per showing: the copy of the main window's track list and the engine.
    std::unique_ptr<TrackList> Tracks;
    int CurrentTrack = 0; // the index in Tracks of the track chosen
    std::unique_ptr<WaveOut> Player;
    // For the dialog's life.
    PlayingTime PlayTime;
    PaletteColorMap* XpColors = nullptr; // owned by the dialog
    ColorMap StandardColorMap = MakeStandardColorMap();

public slots:
    // Every way of closing ends here: OnClose, then the dialog closes.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateControls();
    // Arranges the controls and sizes the dialog for the font in use.
    void LayOut();
    void FitToFont();
    void OnShow();
    void OnClose();
    void ApplyToolBarStyle();
    void PassCtrlP();
    void ShowMessage(const QString& message);
    // What a failed Play says: the error, and for a device that is not there which one it is
    // and where to choose another.
    QString PlayFailureText(const std::string& message) const;

    const Preferences& Prefs;
    SettingsStore& Settings;
    std::function<const TrackList&()> SourceTracks;
    QMetaObject::Connection IdleHook; // UpdateCommands whenever the GUI goes idle
};
