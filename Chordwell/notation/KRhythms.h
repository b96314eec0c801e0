/*
 * Gives each supported meter a fixed integer id from 0 to 9, in the same order as the meter table
 * of the rhythm settings, with 10 for any other meter. These ids are stored, so renumbering them
 * would change what saved settings and songs mean.
 */
#pragma once
#include <QtGlobal>

// Time-signature ids, as stored under "timeSignatureInt" and in songs.
struct KRhythms {
    static constexpr qint64 exTimeSignature44 = 0;
    static constexpr qint64 exTimeSignature24 = 1;
    static constexpr qint64 exTimeSignature34 = 2;
    static constexpr qint64 exTimeSignature68 = 3;
    static constexpr qint64 exTimeSignature128 = 4;
    static constexpr qint64 exTimeSignature98 = 5;
    static constexpr qint64 exTimeSignature54 = 6;
    static constexpr qint64 exTimeSignature74 = 7;
    static constexpr qint64 exTimeSignature58 = 8;
    static constexpr qint64 exTimeSignature78 = 9;
    static constexpr qint64 exTimeSignatureOther = 10;
};
