// The main of the harnesses in the normal build (no libFuzzer): every file
// given, and every file in the folders given (sorted, hidden files skipped),
// goes through the harness once. A fault shows as the process failing; the
// ctest cases fuzz_replay_<name> replay each harness's corpus and regressions
// this way.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// A harness may prepare what lasts the whole run here, as libFuzzer lets it.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

QStringList inputsIn(const QString& argument)
{
    const QFileInfo info(argument);
    if (info.isFile())
        return {info.filePath()};
    if (!info.isDir())
        return {};
    QStringList files;
    const QFileInfoList entries = QDir(argument).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& entry : entries)
        files.append(entry.filePath());
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (!QFileInfo::exists(argument)) {
            std::fprintf(stderr, "replay: %s does not exist\n", argv[i]);
            return 2;
        }
        for (const QString& path : inputsIn(argument)) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "replay: cannot read %s\n", qPrintable(path));
                return 2;
            }
            const QByteArray data = file.readAll();
            std::fprintf(stderr, "replay: %s (%lld bytes)\n", qPrintable(path), static_cast<long long>(data.size()));
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
            ++replayed;
        }
    }
    std::fprintf(stderr, "replay: %d inputs, no fault\n", replayed);
    return 0;
}
