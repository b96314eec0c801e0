/*
 * Shows what can be imported and offers a button that asks for a file and opens it. Both steps go
 * through replaceable hooks kept in function-local statics, which every import cell shares. When a
 * hook is unset, chooseFile falls back to a file dialog filtered to MusicXML, compressed MusicXML
 * and text files, and to the shared MusicXML detector for opening.
 */
#include "Brevant/menus/ui/QRVImportTableViewCell.h"

#include "Brevant/controls/ui/QRVMenuCellParts.h"
#include "Brevant/songs/QRVMusicXMLDetector.h"

#include <QFileDialog>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QRVImportTableViewCell::FileChooser& chooserSlot()
{
    // The chooser is empty until setFileChooser is called; while it is empty, the file dialog is
    // used.
    static QRVImportTableViewCell::FileChooser chooser;
    return chooser;
}

QRVImportTableViewCell::FileOpener& openerSlot()
{
    // The opener is empty until setFileOpener is called; while it is empty, the MusicXML detector
    // opens the file.
    static QRVImportTableViewCell::FileOpener opener;
    return opener;
}

} // namespace

QRVImportTableViewCell::QRVImportTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
{
    setObjectName(QStringLiteral("QRVImportTableViewCell"));
    QRVMenuCellParts::addHeaderTitle(this, QStringLiteral("Import"));
    QWidget* area = QRVMenuCellParts::addContentArea(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(16, 8, 16, 8);
    auto* text = new QLabel(QStringLiteral("Lead sheets in MusicXML (.musicxml, .xml, .mxl) from any notation "
                                           "program, song books and text chord charts (.txt). A lead sheet or "
                                           "chart opens on the chart input screen, ready to analyse."),
                            area);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: #aaaaaa;"));
    chooseButton = new QPushButton(QStringLiteral("Choose a file…"), area);
    chooseButton->setToolTip(QStringLiteral("Import a MusicXML lead sheet, a song book or a text chord chart"));
    column->addWidget(text);
    column->addWidget(chooseButton);
    column->addStretch(1);
    connect(chooseButton, &QPushButton::clicked, this, [this] { chooseFile(); });
}

void QRVImportTableViewCell::setFileChooser(FileChooser chooser)
{
    // Setting an empty function brings back the default for the next chooseFile.
    chooserSlot() = std::move(chooser);
}

void QRVImportTableViewCell::setFileOpener(FileOpener opener)
{
    openerSlot() = std::move(opener);
}

void QRVImportTableViewCell::chooseFile()
{
    QString path;
    if (chooserSlot())
        path = chooserSlot()(window());
    else
        path = QFileDialog::getOpenFileName(window(), QStringLiteral("Import"), QString(),
                                            QStringLiteral("Lead sheets, song books and charts (*.musicxml *.xml "
                                                           "*.mxl *.txt);;All files (*)"));
    // A cancelled dialog, or a chooser that returns an empty string, ends here, so the opener is
    // never called with an empty path.
    if (path.isEmpty())
        return;
    if (openerSlot())
        openerSlot()(path);
    else
        QRVMusicXMLDetector::sharedMusicXMLDetector().openFile(path);
}
