#pragma once
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Chordwell/settings/QRVMapKeySharpsMinor.h"

#include <gtest/gtest.h>
#include <memory>

// A test whose spelling settings and spelling service start fresh, in C major.
class SpellingKeyTest : public testing::Test {
protected:
    void SetUp() override
    {
        QRVGlobalMMSettings::resetShared();
        QRVMusicMaster::resetShared();
        settings = QRVGlobalMMSettings::sharedGlobalMMSettings();
        setKey(0, 0);
    }
    // The next test (or the next use after this one) makes the shared
    // spelling settings and service anew, not with this test's key.
    void TearDown() override
    {
        QRVGlobalMMSettings::resetShared();
        QRVMusicMaster::resetShared();
    }
    void setKey(int root, int acc, bool minor = false) { settings->curKeySM = QRVMapKeySharpsMinor(root, acc, minor); }

    std::shared_ptr<QRVGlobalMMSettings> settings;
};
