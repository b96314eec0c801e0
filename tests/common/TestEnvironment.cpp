/*
 * Every storage root made in the process stays alive in a static list, and storageRoot reports the
 * newest one. freshStorageRoot also points BREVANT_HOME at each new folder.
 */
#include "TestEnvironment.h"
#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace testenv {

namespace {
std::vector<std::unique_ptr<QTemporaryDir>>& roots()
{
    static std::vector<std::unique_ptr<QTemporaryDir>> r;
    return r;
}
} // namespace

QString freshStorageRoot()
{
    // If BREVANT_TEST_TMP is set it is the parent folder; otherwise the system temporary folder
    // is.
    QString parent = qEnvironmentVariable("BREVANT_TEST_TMP", QDir::tempPath());
    QDir().mkpath(parent);
    auto dir = std::make_unique<QTemporaryDir>(parent + "/brevant-test-XXXXXX");
    QString path = dir->path();
    roots().push_back(std::move(dir));
    qputenv("BREVANT_HOME", path.toUtf8());
    return path;
}

QString storageRoot()
{
    // Before any root exists, the first call makes one.
    if (roots().empty())
        return freshStorageRoot();
    return roots().back()->path();
}

QString fixturePath(const QString& relative)
{
    return QStringLiteral(BREVANT_TEST_FIXTURES) + "/" + relative;
}

} // namespace testenv

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace testenv {

std::vector<bool> nodeList(std::initializer_list<int> members)
{
    std::vector<bool> list(12, false);
    for (int m : members)
        if (m >= 0 && m < 12)
            list[size_t(m)] = true;
    return list;
}

QString fileText(const QString& path)
{
    QFile file(path);
    // A failed open only records a test failure, and the function then returns an empty text.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

} // namespace testenv
