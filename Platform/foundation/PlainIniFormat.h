#pragma once
#include <QByteArray>
#include <QSettings>

namespace plat {

// The INI files of the user-defaults store, as a settings format of their own.
// The text is Qt's INI text (sections, escapes, quotes, lists of words), so
// files written by Qt's own INI format read the same, but values are only
// ever text: Qt's reader turns a value of the form "@Variant(...)",
// "@ByteArray(...)", "@Rect(...)"... into any Qt type and runs that type's
// decoder (images included) on what the file holds. Here such a value, or any
// other that starts with a single "@", is left out as if absent; "@@" stands
// for a text starting with "@".
class PlainIniFormat {
public:
    // The format, registered with QSettings on first use.
    static QSettings::Format format();

    // The keys and values of INI text: texts (QString) or, for an unquoted
    // list of words ("a, b"), lists of texts (QStringList). Keys of a section
    // other than "[General]" read as "section/key".
    static QSettings::SettingsMap read(const QByteArray& text);
    // INI text that read() (and Qt's INI reader) turn back into the same
    // texts and lists, every key in "[General]".
    static QByteArray write(const QSettings::SettingsMap& map);
};

} // namespace plat
