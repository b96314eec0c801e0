/*
 * Exports the loaded song from three buttons. The two MIDI exports go through a replaceable
 * exporter held in a function-local static; the XML export goes through the song itself.
 * exportMidi and exportVoicingsMidi build a file name from the song name and the conductor's date
 * stamp. exportMidiNamed then calls the exporter, checks that the file exists, and either shows
 * the file and folder in the message label or raises an alert. The default exporter computes the
 * played order, builds a sequence in the shared chord player and has the conductor write it.
 */
#include "Brevant/menus/ui/QRVExportTableViewCell.h"

#include "Brevant/controls/ui/QRVAnnounceButton.h"
#include "Brevant/controls/ui/QRVMenuCellParts.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/playback/QRVProgressionChordMidiPlayer.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/ui/AlertPresenter.h"

#include <QDir>
#include <QFileInfo>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Until the lead sheet provides its export: the song's sequence built as the
// play-along (or the voicing player) builds it, written by the playback
// engine.
std::optional<QString> exportWithPlaybackEngine(const QString& name, bool wholeArrangement)
{
    // The song needs its form, functions list and header; if any is missing, nothing is written.
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    if (!song || !song->form || !song->functionsList || !song->progHeader)
        return std::nullopt;
    QRVSlashStaffViewSettigs& sss = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
    const qint64 meter = song->progHeader->timeSignature;
    // The played order is computed with the repeat count from the slash staff settings before any
    // sequence is built; if that fails, the export ends.
    if (!song->form->computePlayedOrder(true, meter, *song->functionsList, sss.songRepeatCount()))
        return std::nullopt;
    auto& builder = QRVProgressionChordMidiPlayer::shared();
    // The whole arrangement uses the play-along sequence; the voicings alone use the chord
    // sequence.
    const bool built =
        wholeArrangement ? builder.preparePlayAlongSequence(*song, false, false) : builder.prepareChordSequence(*song);
    // Whatever plays next builds its own sequence again.
    sss.needsToRecalcFormBeforePlaying = true;
    if (!built)
        return std::nullopt;
    auto conductor = QRVConductor::shared();
    // The first argument is true only when the header's time signature is nonzero.
    if (!conductor->exportMidiFile(meter != 0, name))
        return std::nullopt;
    // After a successful write, the path comes from the conductor's lastExportPath.
    return conductor->lastExportPath;
}

QRVExportTableViewCell::MidiExporter& exporterSlot()
{
    // Being function-local, the exporter exists on first use. It starts as the playback-engine
    // export, and setMidiExporter replaces it for every export cell.
    static QRVExportTableViewCell::MidiExporter exporter = exportWithPlaybackEngine;
    return exporter;
}

QRVAnnounceButton* makeButton(const QString& title, QWidget* parent)
{
    auto* button = new QRVAnnounceButton(parent);
    button->setText(title);
    button->setMinimumHeight(40);
    return button;
}

void alertFailure(const QString& message, QWidget* parent)
{
    plat::Alert alert(QStringLiteral("Export failed"), message);
    alert.addAction(QStringLiteral("OK"), plat::AlertAction::Style::Default);
    plat::AlertPresenter::present(alert, parent);
}

QString folderOf(const QString& path)
{
    // Only the folder of the written path, with the platform's separators, goes into the message.
    return QDir::toNativeSeparators(QFileInfo(path).absolutePath());
}

} // namespace

QRVExportTableViewCell::QRVExportTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
{
    setObjectName(QStringLiteral("QRVExportTableViewCell"));
    QRVMenuCellParts::addHeaderTitle(this, QStringLiteral("Export"));
    QWidget* area = QRVMenuCellParts::addContentArea(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(16, 8, 16, 8);
    midiButton = makeButton(QStringLiteral("Song as MIDI"), area);
    midiButton->setToolTip(QStringLiteral("Write the whole accompaniment as a standard MIDI file"));
    midiVButton = makeButton(QStringLiteral("Voicings as MIDI"), area);
    midiVButton->setToolTip(QStringLiteral("Write the chord voicings alone as a standard MIDI file"));
    xmlButton = makeButton(QStringLiteral("Song as XML"), area);
    xmlButton->setToolTip(QStringLiteral("Write the song's own XML file"));
    midiMessageLabel = new QLabel(area);
    midiMessageLabel->setWordWrap(true);
    midiMessageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    midiMessageLabel->setStyleSheet(QStringLiteral("color: #aaaaaa;"));
    // The label stays hidden until an export succeeds, and opening the cell hides it again.
    midiMessageLabel->hide();
    column->addWidget(midiButton);
    column->addWidget(midiVButton);
    column->addWidget(xmlButton);
    column->addWidget(midiMessageLabel);
    column->addStretch(1);
    connect(midiButton, &QAbstractButton::clicked, this, [this] { exportAsMidi(); });
    connect(midiVButton, &QAbstractButton::clicked, this, [this] { exportVoicingsAsMidi(); });
    connect(xmlButton, &QAbstractButton::clicked, this, [this] { exportXML(); });
}

void QRVExportTableViewCell::setMidiExporter(MidiExporter exporter)
{
    // Passing an empty function restores the default exporter, so this setter never leaves the
    // slot empty.
    exporterSlot() = exporter ? std::move(exporter) : MidiExporter(exportWithPlaybackEngine);
}

void QRVExportTableViewCell::setOpen(bool open)
{
    QRVExpandableTableViewCell::setOpen(open);
    if (isOpen && midiMessageLabel)
        midiMessageLabel->hide();
}

QString QRVExportTableViewCell::midiFileName(const QString& songName, const QString& stamp, bool voicings)
{
    // The title gives way so that the stamp (which tells exports apart)
    // stays within the file name's bytes.
    const QString prefix = voicings ? QStringLiteral("voicings-") : QString();
    // The room is the byte limit minus the prefix, one byte for the dash and the stamp's UTF-8
    // bytes. With "voicings-" (9) and a 15-byte stamp, the title gets kMaxFileNameBytes − 25
    // bytes. A negative room becomes 0, which leaves the title empty.
    const qsizetype room = QRVProgression::kMaxFileNameBytes - prefix.size() - 1 - stamp.toUtf8().size();
    return prefix + plat::FileManager::cutToBytes(songName, std::max<qsizetype>(room, 0)) + QLatin1Char('-') + stamp;
}

void QRVExportTableViewCell::showMessage(const QString& text)
{
    midiMessageLabel->setText(text);
    midiMessageLabel->show();
}

void QRVExportTableViewCell::exportMidiNamed(const QString& name, bool wholeArrangement, QRVAnnounceButton* button)
{
    button->announce();
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    const MidiExporter& exporter = exporterSlot();
    std::optional<QString> written;
    // With no song the exporter is not called at all, and with an empty exporter nothing is
    // returned.
    if (song && exporter)
        written = exporter(name, wholeArrangement);
    // A returned path is also checked on disk, so a path that does not exist counts as a failure.
    // The alert text tells "no song" apart from "write failed".
    if (!written || !QFileInfo::exists(*written)) {
        alertFailure(song ? QStringLiteral("The MIDI file could not be written.")
                          : QStringLiteral("There is no song to export: open a song first."),
                     window());
        return;
    }
    showMessage(QStringLiteral("A MIDI file named %1 has been saved in the folder %2")
                    .arg(QFileInfo(*written).fileName(), folderOf(*written)));
}

void QRVExportTableViewCell::exportMidi()
{
    QRVConductor::shared();
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    const QString songName = song ? song->progHeader->songName : QString();
    exportMidiNamed(midiFileName(songName, QRVConductor::dateTimeStampString(), false), true, midiButton);
}

void QRVExportTableViewCell::exportVoicingsMidi()
{
    QRVConductor::shared();
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    const QString songName = song ? song->progHeader->songName : QString();
    // Voicings pass false for the whole arrangement, so the default exporter builds the chord
    // sequence alone.
    exportMidiNamed(midiFileName(songName, QRVConductor::dateTimeStampString(), true), false, midiVButton);
}

void QRVExportTableViewCell::exportXML()
{
    xmlButton->announce();
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    // With no song the XML export returns after the announce without an alert, unlike the MIDI
    // exports.
    if (!song)
        return;
    const std::optional<QString> written = song->exportToDownloads();
    if (!written) {
        alertFailure(QStringLiteral("The song could not be written as XML."), window());
        return;
    }
    showMessage(QStringLiteral("%1 has been saved in XML format of Brevant as %2 in the folder %3")
                    .arg(song->progHeader->songName, QFileInfo(*written).fileName(), folderOf(*written)));
}
