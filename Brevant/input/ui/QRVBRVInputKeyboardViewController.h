#pragma once
#include "Brevant/input/QRVInputKeyboardViewDelegate.h"
#include "Brevant/songs/QRVMusicXMLDetector.h"
#include "Brevant/songs/QRVTextProgressionData.h"
#include "Platform/ui/Screen.h"

#include <QPointer>

#include <memory>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QRVKeyboardInputView;
class QRVProgressionsDelegate;
class QRVProgression;
class QRVTextStaff;

// The screen on which a chord chart is typed (computer keys or the chord
// keyboard), reviewed and sent to the analysis: text size, clear, reload the
// current song's chart, the scanner, and Analyse, which checks the chart and
// opens the analysis screen. A text file handed over opens here as a new song.
class QRVBRVInputKeyboardViewController : public plat::Screen, public QRVInputKeyboardViewDelegate {
    Q_OBJECT
public:
    // Files above these sizes are no chart.
    static constexpr qint64 maxChartBytes = QRVMusicXMLDetector::kMaxChartTextBytes;
    static constexpr qint64 maxChartBars = 2000;

    explicit QRVBRVInputKeyboardViewController(QWidget* parent = nullptr);

    // A button of the screens' top bars: its text, a tip, named after its text.
    static QPushButton* toolButton(const QString& text, const QString& tip, QWidget* parent);
    // The chart screens' dark background, and the title of their top bars.
    static void darken(QWidget* screen);
    static QLabel* titleLabel(const QString& text, QWidget* parent);

    QPointer<QSlider> textSizeSlider;
    QPointer<QRVKeyboardInputView> inputKeyboardView;
    std::optional<QRVTextProgressionData> textProg;
    QPointer<QPlainTextEdit> chordsTextView;
    QPointer<QPushButton> clearButton, reloadButton, scanButton, analyseButton, doneButton;
    // Opens an analysed song on the main screen (set by the screen that
    // shows this one).
    QRVProgressionsDelegate* songOpener = nullptr;

    void applyTextSize();
    void clearText();
    // The Clear button: asks before a chart is removed, then clears.
    void askToClearText();
    // Marks the typed text of every faulty bar of the checked chart.
    void markFaultyBars(const QRVTextStaff& staff);
    void loadCurrentSongChart(bool reload);
    void openScanner();
    void analyseChart();
    // Reads a chart file handed over by another program into a new song;
    // false (after an alert) when the file is no chart.
    // songName names the song (the file's own name when empty).
    bool importChartFile(const QString& url, const QString& songName = QString());
    // Reads the file waiting in the storage's inbox, if any, and removes the
    // copy; false when none waits.
    bool takeWaitingFile();
    // Done: a song made for an imported chart that was never analysed holds
    // no chords; it goes, and the song shown before it is current again.
    void leave();
    void saveImportedSong();
    void showAlert(const QString& title, const QString& message);

    void keyPressed(const QString& key) override;
    void hideKeyboard() override;

    // Whether the loaded song has changes not yet saved: the one mark that
    // song editing will keep for the song.
    static void updateSavedState(bool saved);
    static bool loadedSongIsSaved();

protected:
    void viewDidLoad() override;

private:
    // The song that was current before an imported chart made a new one,
    // its saved mark, and the id of the song made for the chart.
    std::shared_ptr<QRVProgression> songBeforeImport;
    bool songBeforeImportWasSaved = true;
    QString importedSongID;
    // The chart text whose analysis map is already chosen (the song's own,
    // the one proposed at import or at the last Analyse, or the user's pick
    // on the analysis screen since): Analyse proposes a map again only for
    // another text.
    QString chartOfChosenMap;
    // The map last proposed for the chart and why, in words that follow
    // "proposed because"; the analysis screen says it in one line.
    qint64 proposedMap = 0;
    QString proposedMapReason;
    QString songIDBeforeImport;
    bool unanalysedImportIsLoaded() const;

protected:
    // The chord keyboard comes back when the text view takes the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void viewWillAppear(bool animated) override;
};
