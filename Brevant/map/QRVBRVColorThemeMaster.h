#pragma once
#include "Chordwell/settings/QRVColorTheme.h"
#include "Platform/foundation/XMLParser.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QRVData;

// Reads and writes the three map theme files ("quillonColors",
// "darkColors", "lightColors"): each is copied on first use from the
// program's resources into the storage folder "colorThemes", where the
// user's colours are written back.
class QRVBRVColorThemeMaster : public plat::XMLParserDelegate {
public:
    std::vector<std::shared_ptr<QRVColorTheme>> colorThemes;
    QRVData* datix;
    QString currentContent;
    std::shared_ptr<QRVColorTheme> curColorTheme;
    const QStringList archivosArrayNoExtension{QStringLiteral("quillonColors"), QStringLiteral("darkColors"),
                                               QStringLiteral("lightColors")};
    QString subDir = QStringLiteral("colorThemes");
    qint64 loadThemeIndex = -1;

    static QRVBRVColorThemeMaster& sharedColorThemeMaster();

    // Reads the three theme files, in index order.
    QRVBRVColorThemeMaster();
    ~QRVBRVColorThemeMaster() override = default;

    virtual void loadTheme(qint64 index);
    virtual QString themeXMLString(qint64 index) const;
    virtual void saveTheme(qint64 index) const;

    // Copies the delivered file of a theme over its storage copy.
    bool restoreDeliveredTheme(qint64 index) const;

    void didStartElement(const QString& name, const QMap<QString, QString>& attributes) override;
    void foundCharacters(const QString& text) override;
    void didEndElement(const QString& name) override;

private:
    bool parseStorageCopy(qint64 index);
};
