// Writes the staff view's clef images into a resource folder:
//   generate-clef-images <folder>      (normally Chordwell/resources)
#include "QRVClefImageRenderer.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    // The application must exist before the argument check ends, because font lookup and text
    // paths need a running GUI application.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: generate-clef-images <resource folder>\n");
        return 2;
    }
    // The folder is not created here; if it is absent, the save fails and the run ends with 1.
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (const QRVClefImageRenderer::Clef& clef : QRVClefImageRenderer::clefs()) {
        const QImage image = QRVClefImageRenderer::render(clef);
        const QString path = folder.filePath(clef.name + QStringLiteral(".png"));
        // A missing font gives a null image. That, or a failed save, ends the run with 1 and
        // leaves the earlier clefs written.
        if (image.isNull() || !image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("wrote %s (%dx%d)\n", qPrintable(path), image.width(), image.height());
    }
    return 0;
}
