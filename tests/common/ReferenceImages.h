/*
 * One call serves two modes. When the update variable holds a path, the render is saved there and
 * nothing is compared. Otherwise the render is compared with its fixture and also saved so it can
 * be inspected.
 */
#pragma once
// A render checked against its reference picture in tests/fixtures/<folder>:
// with BREVANT_UPDATE_REFERENCE_IMAGES set (by
// scripts/update-reference-images.sh) the render is written there instead.
#include "chordwell/notation/ImageCompare.h"
#include "common/TestEnvironment.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace referenceimages {

inline void matchReference(const QImage& image, const QString& folder, const QString& name, double tolerance)
{
    const QByteArray update = qgetenv("BREVANT_UPDATE_REFERENCE_IMAGES");
    if (!update.isEmpty()) {
        // The variable's value itself is the target folder, and `folder` plays no part on this
        // path.
        const QDir target(QString::fromLocal8Bit(update));
        QDir().mkpath(target.path());
        ASSERT_TRUE(image.save(target.filePath(name)));
        return;
    }
    const QImage reference(testenv::fixturePath(folder + QLatin1Char('/') + name));
    ASSERT_FALSE(reference.isNull()) << "missing reference; run scripts/update-reference-images.sh";
    const QString actualPath = QDir(testenv::storageRoot()).filePath(name);
    image.save(actualPath);
    // The test passes only when the differing share is strictly below tolerance.
    EXPECT_LT(stafftest::compareImages(image, reference).share, tolerance)
        << "the render differs from the reference; see " << actualPath.toStdString();
}

} // namespace referenceimages
