#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"

#include <QLabel>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QRVAnnounceButton;

// The share menu's export row: the loaded song as a MIDI file of the whole
// accompaniment, as a MIDI file of its chord voicings alone, and as its own
// XML file. After each export the message under the buttons names the file
// and the folder it went to; a failed export gives an alert instead.
class QRVExportTableViewCell : public QRVExpandableTableViewCell {
    Q_OBJECT
public:
    explicit QRVExportTableViewCell(QWidget* parent = nullptr);

    QPointer<QRVAnnounceButton> xmlButton;
    QPointer<QLabel> midiMessageLabel;
    QPointer<QRVAnnounceButton> midiButton;
    QPointer<QRVAnnounceButton> midiVButton;

    double openHeight() const override { return 300.0; }
    int helpTipID() const override { return 81; }
    // Opening the cell hides the message of the last export.
    void setOpen(bool open) override;

    // Button actions.
    void exportAsMidi() { exportMidi(); }
    void exportVoicingsAsMidi() { exportVoicingsMidi(); }

    void exportMidi();
    void exportVoicingsMidi();
    void exportXML();

    // Writes the loaded song as a MIDI file under the name (no extension):
    // the whole play-along arrangement, or the chord voicings of its played
    // order alone. Returns the path written, or none when nothing was
    // written. The lead sheet provides it; until then (and after an empty
    // exporter is set) the playback engine builds and writes the sequence.
    using MidiExporter = std::function<std::optional<QString>(const QString& name, bool wholeArrangement)>;
    static void setMidiExporter(MidiExporter exporter);

    // The name of a MIDI export: the song name, "-" and the time stamp, with
    // "voicings-" in front for the voicings alone.
    static QString midiFileName(const QString& songName, const QString& stamp, bool voicings);

private:
    void exportMidiNamed(const QString& name, bool wholeArrangement, QRVAnnounceButton* button);
    void showMessage(const QString& text);
};
