#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

// Proves the GUI test set-up: widgets exist offscreen and take QTest events.
TEST(OffscreenSetup, LineEditTakesTypedKeys)
{
    QLineEdit edit;
    edit.show();
    QSignalSpy edited(&edit, &QLineEdit::textEdited);
    QTest::keyClicks(&edit, "270.5");
    EXPECT_EQ(edit.text(), QString("270.5"));
    EXPECT_EQ(edited.count(), 5);
}

TEST(OffscreenSetup, RendersIntoAnImage)
{
    QLabel label("Zavina");
    label.resize(120, 30);
    const QImage image = label.grab().toImage();
    EXPECT_EQ(image.width(), 120 * image.devicePixelRatio());
}
