#pragma once
#include <QColor>
#include <QHash>
#include <array>
#include <memory>

class QRVColorTheme;

// The colour kinds of piano keys and their colours: a kind (0 normal,
// 1 selected, 2 tension, 3 playing, 4 root, 5 avoid) gives a code (the kind
// on a black key, the kind + 10 on a white key, the playing and root kinds
// on both) and the code a colour of the current theme.
class QRVKeyColor {
public:
    static QRVKeyColor& shared();

    const std::array<bool, 12> blackKeysArrayFromC{false, true,  false, true,  false, false,
                                                   true,  false, true,  false, true,  false};
    static constexpr qint64 KWhite = 10;
    static constexpr qint64 KBlack = 0;
    static constexpr qint64 Knormal = 0;
    static constexpr qint64 Kselected = 1;
    static constexpr qint64 Ktension = 2;
    static constexpr qint64 Kplaying = 3;
    static constexpr qint64 Kroot = 4;
    static constexpr qint64 Kavoid = 5;
    static constexpr qint64 KnormalWhite = 10;
    static constexpr qint64 KnormalBlack = 0;
    static constexpr qint64 KselectedWhite = 11;
    static constexpr qint64 KselectedBlack = 1;
    static constexpr qint64 KtensionWhite = 12;
    static constexpr qint64 KtensionBlack = 2;
    static constexpr qint64 KavoidWhite = 15;
    static constexpr qint64 KavoidBlack = 5;
    QHash<qint64, QColor> colorsDict;
    const QColor rootColorBRV = QColor::fromRgbF(0.4f, 0.4f, 0.7f, 1.0f);

    // Reads the ten colours afresh from the current theme (after a colour
    // of the theme changed in place).
    void refreshColors();
    // The colour of a kind on a black or white key. The table is read once
    // for each theme: another theme selected reads it again.
    QColor color(qint64 forType, bool isBlack);
    bool isBlackPitchClass(qint64 pitchClass) const
    {
        return blackKeysArrayFromC[size_t(((pitchClass % 12) + 12) % 12)];
    }

private:
    QRVKeyColor();
    // The theme the table was read from.
    std::weak_ptr<QRVColorTheme> tableTheme;
};
