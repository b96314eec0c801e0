#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"

#include <QPointer>
#include <QPushButton>
#include <QString>

#include <functional>

// The share menu's import row: says what can be imported (MusicXML lead
// sheets, .mxl, song books, text chord charts) and lets the user choose such
// a file, which goes where a file opened with the program goes.
class QRVImportTableViewCell : public QRVExpandableTableViewCell {
    Q_OBJECT
public:
    explicit QRVImportTableViewCell(QWidget* parent = nullptr);

    QPointer<QPushButton> chooseButton;

    double openHeight() const override { return 240.0; }
    int helpTipID() const override { return 80; }

    // Asks for a file and opens it; nothing happens when none is chosen.
    void chooseFile();

    // Asks the user for a file: its path, or empty. A file dialog by default.
    using FileChooser = std::function<QString(QWidget* parent)>;
    static void setFileChooser(FileChooser chooser);
    // Opens a chosen file as the program opens a file handed to it. Until
    // connected: a MusicXML file waits for the chart input, anything else is
    // imported as a song book.
    using FileOpener = std::function<void(const QString& path)>;
    static void setFileOpener(FileOpener opener);
};
