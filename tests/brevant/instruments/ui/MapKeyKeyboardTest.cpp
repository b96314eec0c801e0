/*
 * Checks the key-chooser keyboard. It lays out one octave from middle C with black keys at even
 * steps and marks a chosen tonic as the root. A touch picks the touched key's pitch class and
 * hands it to the delegate only after the event loop runs. RecordingHost collects each reported
 * key, so the test can see when the report arrives.
 */
#include "Brevant/instruments/QRVKeyboardViewProtocol.h"
#include "Brevant/instruments/ui/QRVMapKeyKeyboard.h"
#include "common/QtPrinters.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

class RecordingHost : public QRVKeyboardViewProtocol {
public:
    void keyboardKeyTouched(qint64 key) override { touched.push_back(key); }
    std::vector<qint64> touched;
};

TEST(MapKeyKeyboard, OneOctaveFromMiddleCWithEvenlySpacedBlackKeys)
{
    QRVMapKeyKeyboard keyboard;
    keyboard.resize(281, 90);
    keyboard.configure(62, 71, false);
    ASSERT_EQ(keyboard.keysArray.size(), 12u);
    EXPECT_EQ(keyboard.realMinMidi, 60);
    // Width 281 leaves 280 for seven white keys, 40 each. Black keys are about 23.33 wide and 0.65
    // × 90 = 58.5 tall.
    const double whiteWidth = 280.0 / 7;
    const double blackWidth = whiteWidth * 0.583333;
    for (const QRVKeyLayer& key : keyboard.keysArray) {
        const QRectF box = key.layer->path().boundingRect();
        if (key.isBlack()) {
            EXPECT_NEAR(box.left(), blackWidth * double(key.indice), 1e-9) << key.midi();
            EXPECT_NEAR(box.height(), 0.65 * 90, 1e-9);
        } else if (!key.isMiddleC) {
            EXPECT_NEAR(box.width(), whiteWidth, 1e-9) << key.midi();
        }
    }
    EXPECT_TRUE(keyboard.keysArray[0].isMiddleC);
    // The same range again only clears the marks; another one rebuilds.
    keyboard.keysArray[4].setMarks(false, true, false, true);
    keyboard.configure(60, 71, false);
    EXPECT_FALSE(keyboard.keysArray[4].isMarked);
}

TEST(MapKeyKeyboard, ShowingAKeyMarksItsTonicAsRoot)
{
    QRVMapKeyKeyboard keyboard;
    keyboard.resize(281, 90);
    keyboard.configure(60, 71, false);
    // The tonic is 9, so in 60-71 only A (69) becomes the root.
    keyboard.showKey(9);
    EXPECT_EQ(keyboard.myCurRootMod12, 9);
    for (const QRVKeyLayer& key : keyboard.keysArray)
        EXPECT_EQ(key.isRoot, key.midi() == 69) << key.midi();
    // Kind 4 is the root colour.
    EXPECT_EQ(keyboard.keysArray[9].layer->fillColor(), QRVKeyLayer::color(4, false));
}

TEST(MapKeyKeyboard, ATouchChoosesTheTonicAndTellsTheHostOneTurnLater)
{
    QRVMapKeyKeyboard keyboard;
    RecordingHost host;
    keyboard.delegate = &host;
    keyboard.resize(281, 90);
    keyboard.configure(60, 71, false);
    // Low on the second white key (D): below the black keys.
    keyboard.touchEnded(QPointF(280.0 / 7 * 1.5, 80));
    EXPECT_EQ(keyboard.myCurRootMod12, 2);
    // The report is not sent during touchEnded. It arrives once processEvents runs the queued
    // call.
    EXPECT_TRUE(host.touched.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(host.touched, std::vector<qint64>{2});
    EXPECT_TRUE(keyboard.keysArray[2].isRoot);
    // High on the black key between C and D: the black key wins.
    keyboard.touchEnded(QPointF(280.0 / 7 * 0.583333 * 1.5, 10));
    QCoreApplication::processEvents();
    EXPECT_EQ(host.touched.back(), 1);
}

} // namespace
