#pragma once
#include "Brevant/playback/QRVSongStyle.h"
#include "Platform/foundation/XMLParser.h"

#include <QString>
#include <map>
#include <memory>
#include <vector>

class QRVData;

// The song styles, read once from the resource "songstyles" (root "sts", one
// "s" per style with "styleID", "name", "tempo", "timeSignature",
// "bestMapInt").
class QRVSongStyles : public plat::XMLParserDelegate {
public:
    // Reads the application's "songstyles" resource.
    QRVSongStyles();
    // Reads nothing (tests load files of their own).
    struct Empty { };
    explicit QRVSongStyles(Empty);
    static QRVSongStyles& shared();

    std::vector<std::shared_ptr<QRVSongStyle>> list;
    // Style id to position in list (the later of equal ids).
    std::map<qint64, qint64> styleDict;
    QRVData* datix;

    // Reads the application resource of that name ("xml"); a missing or
    // unreadable file leaves the list empty.
    void loadStyles(const QString& fileName);
    // Reads the file at the path.
    void loadStylesFile(const QString& path);
    // The number of pairs of equal words (case ignored) between the two
    // texts, each split at every single space.
    static qint64 styleID(const QString& forName, const QString& name);

    void didStartElement(const QString& name, const QMap<QString, QString>& attributes) override;
    void foundCharacters(const QString& text) override;
    void didEndElement(const QString& name) override;

private:
    QString currentContent;
    std::shared_ptr<QRVSongStyle> currentStyle;
};
