#pragma once
// PreviewDialog: the preview dialog. The user picks a track, sets a start on the track bar,
// plays, pauses, stops or steps to the next or previous track, and watches the time played and
// the time left, as the player counts it. The dialog shows the tracks it is given when it is
// made; each showing plays through its own player on the device chosen in the preferences.

#include "gui/ColorMaps.h"
#include "gui/PlayingTime.h"
#include "playback/TrackPlayer.h"
#include "settings/Preferences.h"

#include <QDialog>
#include <QMetaObject>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;
class QToolBar;
class SettingsStore;

// A track as the preview plays it.
struct PreviewTrack {
    std::string Path;
    int32_t Length = 0; // tenths of a second
};

class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    // Shows `tracks` (a snapshot: the list may change while the dialog is open), on `selected`
    // (the first track when it is no track). The tool bar takes its style from `preferences` at
    // each showing; the dialog keeps its place in `settings`; both must outlive the dialog.
    PreviewDialog(const Preferences& preferences, SettingsStore& settings,
                  std::vector<PreviewTrack> tracks, int selected, QWidget* parent = nullptr);
    ~PreviewDialog() override;

    // Makes track `index` current: stops a playback, puts the bar at 0 and shows the track's
    // whole length as the time remaining.
    void SelectTrack(int index);
    // Stops a playback and rewinds the display; nothing while idle.
    void StopPlaying();

    // Event handlers, driven by the controls and by tests.
    void TrackChosen();
    // A change the user made: stops a playback and takes the new start from the bar. A change
    // made by the playback's progress is ignored.
    void TrackBarPlayChange();
    // Moves bar and labels on to where the player has come.
    void ShowPlayingProgress();
    // A playback that has ended by itself: rewinds the display.
    void PlaybackRanOut();
    // Enables the commands for the state of the player and the current track, and gives Ctrl+P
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

    // The player of this showing; null while the dialog is not shown.
    TrackPlayer* Player() const { return player.get(); }
    // The track shown.
    int CurrentTrack() const { return current; }

public slots:
    // Every way of closing ends here: OnClose, then the dialog closes.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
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
    const std::vector<PreviewTrack> Tracks;
    int current = 0;
    std::unique_ptr<TrackPlayer> player; // per showing
    std::unique_ptr<PlayingTime> PlayTime;
    QMetaObject::Connection IdleHook; // UpdateCommands whenever the GUI goes idle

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
    // Moves the display on while playing.
    QTimer* ProgressTimer = nullptr;

    // In list order; the order decides which one the shared Ctrl+P reaches.
    QAction* ActionPlay = nullptr;
    QAction* ActionStop = nullptr;
    QAction* ActionPause = nullptr;
    QAction* ActionNext = nullptr;
    QAction* ActionPrevious = nullptr;

    PaletteColorMap* XpColors = nullptr; // owned by the dialog
    ColorMap StandardColorMap = MakeStandardColorMap();
};
