/*
 * Drives a small options dialog built on TBaseBBDialog through show, edit and close, then checks
 * what reached the settings and what a later dialog reads back. The fixture gives each test its
 * own settings file behind the global AppSettings. Options are registered in the constructor but
 * loaded by show, so a value set between the two is replaced by a stored one. The remaining tests
 * cover help, the right-button layout, the theme colour and the placement on the screen.
 */
#include "foundation/PlxIniFile.h"
#include "foundation/ui/BaseDialog.h"
#include "foundation/ui/HelpContext.h"
#include "foundation/ui/MainForm.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace zav;

namespace {

// A dialog of the kind the analyses use, with one option of each type.
class OptionsDialog : public TBaseBBDialog {
public:
    OptionsDialog() : TBaseBBDialog("StatDialog")
    {
        setWindowTitle("Statistics");
        ci95 = new QCheckBox("95% confidence interval");
        ci95->setObjectName("CI95");
        count = new QSpinBox;
        count->setObjectName("RecentFiles");
        count->setRange(0, 20);
        // This is the designed value that must survive when the settings hold something unreadable
        // for it.
        count->setValue(7);
        level = new QDoubleSpinBox;
        level->setObjectName("Level");
        level->setValue(0.5);
        title = new QLineEdit;
        title->setObjectName("Title");
        auto *form = new QFormLayout(ClientArea());
        form->addRow(ci95);
        form->addRow("Recent files:", count);
        form->addRow("Level:", level);
        form->addRow("Title:", title);
        // The stored name joins the object name and the second argument with an underscore, here
        // CI95_Checked, so the object name is part of the settings format. The third argument
        // matches the Qt property of the widget.
        StoreOption(ci95, "Checked", "checked");
        StoreOption(count, "Value", "value");
        StoreOption(level, "Value", "value");
        StoreOption(title, "Text", "text");
        SetHelpContext(2090);
    }
    // The form layout gives these widgets to the client area, so the pointers stay valid as long
    // as the dialog and must not be deleted here.
    QCheckBox *ci95;
    QSpinBox *count;
    QDoubleSpinBox *level;
    QLineEdit *title;
};

class BaseDialogTest : public ::testing::Test {
protected:
    void SetUp() override { CreateAppSettings(dir.file("settings.ini")); }
    void TearDown() override { FreeAppSettings(); }

    // As a member, the folder exists before SetUp and is removed after TearDown, so it outlives
    // the settings that use it.
    zavtest::TempDir dir;
};

// Showing comes first because it loads stored values, which could overwrite the edits. Each value
// differs from the designed one, such as 12 against 7, so a restored option can be told from a
// default.
void editAll(OptionsDialog &dialog)
{
    dialog.show();
    dialog.ci95->setChecked(true);
    dialog.count->setValue(12);
    dialog.level->setValue(0.95);
    dialog.title->setText("Wind directions");
    dialog.move(40, 50);
}

} // namespace

TEST_F(BaseDialogTest, CancelAndTheCloseBoxStoreNothing)
{
    // Both ways of cancelling share one settings file, so a section written by either fails the
    // check after the loop. As editAll also moves the dialog, this covers the position too.
    for (bool closeBox : {false, true}) {
        OptionsDialog dialog;
        editAll(dialog);
        if (closeBox)
            dialog.close();
        else
            QTest::mouseClick(dialog.CancelBtn(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_FALSE(AppSettings->SectionExists("StatDialog"));
}

TEST_F(BaseDialogTest, OkStoresOptionsByTypeUnderTheDialogsSectionAndTheNextDialogShowsThem)
{
    {
        // The inner block destroys this dialog before the next is built, so the second can get the
        // values only from the settings.
        OptionsDialog dialog;
        editAll(dialog);
        QTest::mouseClick(dialog.OKBtn(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    const auto store = AppSettings->Store();
    const std::string key = std::string(AppSettingsKey) + "\\StatDialog";
    // Reading the store directly shows the form of each value: the check box is the integer 1,
    // while 0.95 is kept as text.
    EXPECT_EQ(store->ReadValue(key, "CI95_Checked")->Type, TRegValueType::Integer);
    EXPECT_EQ(store->ReadValue(key, "CI95_Checked")->Number, 1);
    EXPECT_EQ(store->ReadValue(key, "RecentFiles_Value")->Number, 12);
    EXPECT_EQ(store->ReadValue(key, "Level_Value")->Text, "0.95");
    EXPECT_EQ(store->ReadValue(key, "Title_Text")->Text, "Wind directions");

    OptionsDialog again;
    again.show();
    EXPECT_TRUE(again.ci95->isChecked());
    EXPECT_EQ(again.count->value(), 12);
    EXPECT_DOUBLE_EQ(again.level->value(), 0.95);
    EXPECT_EQ(again.title->text(), "Wind directions");
    EXPECT_EQ(again.pos(), QPoint(40, 50));
}

TEST_F(BaseDialogTest, StoredBooleansAreReadAsNumbersOrWordsAndBadValuesAreIgnored)
{
    // The box is ticked before show, so "N" and "0" have to clear it, while "maybe" is neither a
    // yes nor a no and leaves the tick in place.
    const struct {
        const char *text;
        bool checked;
    } cases[] = {{"YES", true}, {"y", true}, {"TRUE", true}, {"N", false}, {"0", false}, {"maybe", true}};
    for (const auto &c : cases) {
        AppSettings->WriteString("StatDialog", "CI95_Checked", c.text);
        AppSettings->WriteString("StatDialog", "RecentFiles_Value", "many");
        OptionsDialog dialog;
        dialog.ci95->setChecked(true);
        dialog.show();
        EXPECT_EQ(dialog.ci95->isChecked(), c.checked) << c.text;
        EXPECT_EQ(dialog.count->value(), 7); // the designed value stays
    }
}

TEST_F(BaseDialogTest, HelpShowsTheDialogsContext)
{
    int shown = 0;
    SetHelpHandler([&](int context) { shown = context; });
    OptionsDialog dialog;
    dialog.show();
    QTest::mouseClick(dialog.HelpBtn(), Qt::LeftButton);
    EXPECT_EQ(shown, 2090);
    EXPECT_TRUE(dialog.isVisible());
    // The handler refers to the local variable shown, so it is removed before that variable goes
    // out of scope.
    SetHelpHandler({});
}

TEST_F(BaseDialogTest, RightButtonLayoutPutsTheButtonsBesideTheClientArea)
{
    TBaseRBDialog dialog("RBDialog");
    auto *edit = new QLineEdit(dialog.ClientArea());
    edit->setMinimumWidth(200);
    dialog.show();
    EXPECT_GE(dialog.ButtonPanel()->x(), dialog.ClientArea()->geometry().right());
    EXPECT_LT(dialog.OKBtn()->y(), dialog.CancelBtn()->y());
    EXPECT_TRUE(dialog.OKBtn()->isDefault());
}

TEST_F(BaseDialogTest, ThemeColourComesFromTheSettings)
{
    // The colour is written before the dialog is built, and the palette is read without a show, so
    // it has to be applied during construction.
    AppSettings->WriteInteger("", "ThemeColor", 0x00336699); // blue 0x33, green 0x66, red 0x99
    OptionsDialog dialog;
    EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(0x99, 0x66, 0x33));
}

TEST_F(BaseDialogTest, RendersReadably)
{
    OptionsDialog dialog;
    dialog.show();
    QTest::qWait(20);
    const QString folder = QCoreApplication::applicationDirPath() + "/rendered";
    QDir().mkpath(folder);
    ASSERT_TRUE(dialog.grab().toImage().save(folder + "/BaseBBDialog.png"));
    for (QWidget *child : dialog.findChildren<QWidget *>()) {
        if (child->isVisible() && !child->sizeHint().isEmpty()) {
            EXPECT_GE(child->width(), child->minimumSizeHint().width()) << child->objectName().toStdString();
        }
    }
}

// A dialog taller and wider than a small main window in the screen's corner
// is centred on it only as far as the screen allows: no part of it, least
// of all its title bar and buttons, ends up off the screen.
TEST_F(BaseDialogTest, ADialogLargerThanTheMainWindowStaysOnTheScreen)
{
    QWidget mainForm;
    const QRect screen = mainForm.screen()->availableGeometry();
    // Plain centring would fail here: a dialog 700 wide over a window 300 wide at the left edge
    // would start at 150 - 350 = -200.
    mainForm.setGeometry(screen.left(), screen.top(), 300, 200);
    mainForm.show();
    SetMainForm(&mainForm);
    OptionsDialog dialog;
    dialog.resize(std::min(700, screen.width()), std::min(600, screen.height()));
    dialog.show();
    // The main form is a local widget, so the global pointer to it is cleared as soon as the
    // dialog has been placed.
    SetMainForm(nullptr);
    EXPECT_TRUE(screen.contains(dialog.frameGeometry())) << dialog.frameGeometry().x() << ","
                                                         << dialog.frameGeometry().y();
}
