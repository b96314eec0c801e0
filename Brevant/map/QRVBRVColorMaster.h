#pragma once
#include "Brevant/map/QRVBRVColorTheme.h"

#include <QString>
#include <memory>
#include <vector>

class QRVBRVColorThemeMaster;
class QRVData;
class QRVSlashStaffViewSettigs;

// The three map themes (Quillon 0, dark 1, light 2) and the index of the
// current one, kept in the user-defaults store under "curBRVColorTheme".
class QRVBRVColorMaster {
public:
    QRVBRVColorThemeMaster* colorThemeMaster;
    QRVSlashStaffViewSettigs* sss;
    qint64 curBRVColorTheme = 1;
    std::shared_ptr<QRVBRVColorTheme> quillon;
    std::shared_ptr<QRVBRVColorTheme> dark;
    std::shared_ptr<QRVBRVColorTheme> light;
    std::vector<std::shared_ptr<QRVBRVColorTheme>> colorThemesArray;
    QRVData* datix;

    static QRVBRVColorMaster& sharedColorMaster();

    QRVBRVColorMaster();
    virtual ~QRVBRVColorMaster() = default;

    virtual QString backgroundImageName(bool isMinor, qint64 level) const;
    virtual void resetTheme(qint64 index);
    virtual void saveThemes();

    // The theme in force.
    const QRVBRVColorTheme& currentTheme() const;
};
