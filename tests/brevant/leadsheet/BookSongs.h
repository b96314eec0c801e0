// The songs of the song book the program ships and the names of its
// built-in staff layouts, for tests that go through them one by one.
#pragma once
#include "Brevant/songs/QRVProgression.h"

#include "common/TestBooks.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace booksongs {

inline QString bookPath()
{
    return QStringLiteral(BREVANT_SOURCE_DIR "/Brevant/resources/preloaded.xml");
}

// The ids of the book's songs, in book order.
inline QStringList ids()
{
    QFile file(bookPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression header(QStringLiteral("<h>([^,<]+),"));
    for (auto it = header.globalMatch(text); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

// One song of the book, read as the program reads a song file.
inline std::shared_ptr<QRVProgression> song(const QString& id)
{
    const QByteArray text = testenv::songFromBook(bookPath(), id);
    auto song = std::make_shared<QRVProgression>();
    return !text.isEmpty() && song->loadFromData(text) ? song : nullptr;
}

// The names of the built-in staff layouts, in the order of their resource.
inline std::vector<std::string> builtInLayouts()
{
    QFile file(QStringLiteral(BREVANT_SOURCE_DIR "/Brevant/resources/stafftemplates.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<std::string> out;
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression name(QStringLiteral("<name>([^<]*)</name>"));
    for (auto it = name.globalMatch(text); it.hasNext();)
        out.push_back(it.next().captured(1).toStdString());
    return out;
}

// A layout's name as a test name: its letters and digits.
inline std::string testName(const std::string& layout)
{
    std::string out;
    for (const char c : layout)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += c;
    return out;
}

} // namespace booksongs
