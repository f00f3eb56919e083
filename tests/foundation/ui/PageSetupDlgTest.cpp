/*
 * Drives the page set-up dialog with real key and mouse events and checks what it hands back.
 * Margins go in and come out in inches, whichever unit the boxes show, and the chosen unit is kept
 * in the settings under UseCent. The fixture gives every test a fresh settings file, margins of
 * one inch and a page of 8 by 10.5.
 */
#include "foundation/PlxIniFile.h"
#include "foundation/ui/PageSetupDlg.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace zav;

namespace {

class PageSetupDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dialog is a member, so its constructor has already run by now and cannot have read
        // this settings file.
        CreateAppSettings(dir.file("settings.ini"));
        dialog.SetMargins({1, 1, 1, 1});
        dialog.SetPageSize(8.0, 10.5);
    }
    void TearDown() override { FreeAppSettings(); }

    void type(QDoubleSpinBox *edit, const QString &text)
    {
        // Without the selection the keys would be inserted into the old number instead of
        // replacing it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void press(const char *button)
    {
        // Buttons are looked up by object name, so renaming one in the dialog breaks the tests
        // that press it.
        QTest::mouseClick(dialog.findChild<QPushButton *>(button), Qt::LeftButton);
    }

    zavtest::TempDir dir;
    TPageSetupDlg dialog;
};

} // namespace

TEST_F(PageSetupDlgTest, CentimetresShowTheInchMarginsTimesTwoPointFiveFourAndTypedValuesComeBackInInches)
{
    dialog.show();
    EXPECT_TRUE(dialog.Inches->isChecked());
    EXPECT_EQ(dialog.LeftMarg->text(), "1.00");
    QTest::mouseClick(dialog.Centimeters, Qt::LeftButton);
    EXPECT_EQ(dialog.LeftMarg->text(), "2.54");
    EXPECT_DOUBLE_EQ(dialog.GetMargins().Right, 1.0); // showing in centimetres changes nothing

    type(dialog.TopMarg, "2.00");
    press("OKBtn");
    EXPECT_NEAR(dialog.GetMargins().Top, 2.0 / 2.54, 1e-12); // 0.787...
    EXPECT_DOUBLE_EQ(dialog.GetMargins().Left, 1.0);
    EXPECT_TRUE(AppSettings->ReadBool("WindowsInfo", "UseCent", false));

    // A second dialog picks up the stored unit: 0.5 inch shows as 0.5 * 2.54 = 1.27.
    TPageSetupDlg next;
    next.SetMargins({0.5, 1, 1, 1});
    next.SetPageSize(8, 10);
    next.show();
    EXPECT_TRUE(next.Centimeters->isChecked());
    EXPECT_EQ(next.LeftMarg->text(), "1.27");
}

TEST_F(PageSetupDlgTest, InchesAreTakenAsTyped)
{
    AppSettings->WriteString("WindowsInfo", "UseCent", "maybe"); // damaged: the dialog opens in inches
    dialog.show();
    EXPECT_TRUE(dialog.Inches->isChecked());
    type(dialog.LeftMarg, "0.75");
    press("OKBtn");
    EXPECT_DOUBLE_EQ(dialog.GetMargins().Left, 0.75);
    // The default of true makes this strict: a missing entry would read as true and fail.
    EXPECT_FALSE(AppSettings->ReadBool("WindowsInfo", "UseCent", true));
}

TEST_F(PageSetupDlgTest, MarginsAreLimitedToThePageDividedByTwoPointTwo)
{
    dialog.show();
    // 8.0 / 2.2 is 3.636..., while the box works with two decimals, hence the tolerance of half a
    // hundredth.
    EXPECT_NEAR(dialog.LeftMarg->maximum(), 8.0 / 2.2, 0.005);
    EXPECT_NEAR(dialog.BottMarg->maximum(), 10.5 / 2.2, 0.005);
    type(dialog.LeftMarg, "9");
    EXPECT_LE(dialog.LeftMarg->value(), 8.0 / 2.2 + 0.005);
    QTest::mouseClick(dialog.Centimeters, Qt::LeftButton);
    EXPECT_NEAR(dialog.LeftMarg->maximum(), 8.0 * 2.54 / 2.2, 0.005);
}

TEST_F(PageSetupDlgTest, CancelRestoresTheMarginsAndDoesNotStoreTheUnit)
{
    dialog.show();
    QTest::mouseClick(dialog.Centimeters, Qt::LeftButton);
    type(dialog.LeftMarg, "5.00");
    press("CancelBtn");
    EXPECT_DOUBLE_EQ(dialog.GetMargins().Left, 1.0);
    // Asks for the entry itself, since reading it with a default could not tell a missing value
    // from a stored false.
    EXPECT_FALSE(AppSettings->ValueExists("WindowsInfo", "UseCent"));
}

TEST_F(PageSetupDlgTest, RendersReadably)
{
    dialog.show();
    QTest::qWait(20);
    const QString folder = QCoreApplication::applicationDirPath() + "/rendered";
    QDir().mkpath(folder);
    ASSERT_TRUE(dialog.grab().toImage().save(folder + "/PageSetupDlg.png"));
    // A control narrower than its size hint would have its caption cut off.
    for (QWidget *child : {static_cast<QWidget *>(dialog.Centimeters), static_cast<QWidget *>(dialog.PrintBorderChoice)}) {
        EXPECT_GE(child->width(), child->sizeHint().width()) << child->objectName().toStdString();
    }
}
