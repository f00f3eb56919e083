// The preferences: the accessor's reading of damaged values, the dialog's
// live theme with its Cancel, the warnings, the recent-file list's length,
// and the clearing of every preference.
#include "tests/app/AppFixture.h"

#include "app/AboutBox.h"
#include "app/DataEditorActions.h"
#include "foundation/ui/PlxForm.h"
#include "app/AppTheme.h"
#include "app/ZavPreferences.h"
#include "foundation/ui/RecentFileList.h"
#include "foundation/ui/ThemeColor.h"
#include "platform/grid/ui/PlxSpreadDLL.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

#include <filesystem>

using namespace zav;

TEST_F(AppFixture, TheRecentFileCountReadsSevenWhenDamagedAndStaysWithinRange)
{
    const struct {
        const char *stored;
        // The empty entry stands for a missing key, "many" for text that is no number; both read
        // as 7. Numbers are kept within 0 to 20, so 50 becomes 20 and -3 becomes 0.
        int expected;
    } cases[] = {{"", 7}, {"many", 7}, {"3", 3}, {"50", 20}, {"-3", 0}, {"20", 20}};
    for (const auto &row : cases) {
        SCOPED_TRACE(row.stored);
        if (*row.stored)
            AppSettings->WriteString("ZavPreferences", "RecentFiles_Value", row.stored);
        else
            AppSettings->DeleteKey("ZavPreferences", "RecentFiles_Value");
        EXPECT_EQ(GlobalPrefs->GetRecentFiles(), row.expected);
    }
}

TEST_F(AppFixture, TheFirstStartStoresTheThemeInUse)
{
    EXPECT_FALSE(AppSettings->ValueExists("ZavPreferences", "ThemeCombo_ItemIndex"));
    start();
    EXPECT_EQ(AppSettings->ReadInteger("ZavPreferences", "ThemeCombo_ItemIndex", -1), 0);
    // The default passed here is the colour compared with, so a missing key fails the check just
    // as that colour itself would.
    EXPECT_NE(AppSettings->ReadInteger("", "ThemeColor", clBtnFace), clBtnFace);
}

TEST_F(AppFixture, CancelAfterAThemeChangeRestoresTheTheme)
{
    start();
    const int32_t colorBefore = GlobalPrefs->GetThemeColor();
    const QColor windowBefore = QApplication::palette().color(QPalette::Window);
    TZavPreferences dialog(frame.get());
    dialog.show();
    // The theme applies as soon as the box changes, before OK: palette, theme index and stored
    // colour all follow. That is why Cancel has something to restore.
    dialog.ThemeCombo->setCurrentIndex(9);
    EXPECT_EQ(CurrentThemeIndex(), 9);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), ThemePageColor(9));
    EXPECT_EQ(GlobalPrefs->GetThemeColor(), QColorToTColor(ThemePageColor(9)));
    dialog.reject();
    EXPECT_EQ(CurrentThemeIndex(), 0);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), windowBefore);
    EXPECT_EQ(GlobalPrefs->GetThemeColor(), colorBefore);
    // The stored index has to go back along with the visible theme, or the next start would bring
    // up the cancelled one.
    EXPECT_EQ(AppSettings->ReadInteger("ZavPreferences", "ThemeCombo_ItemIndex", -1), 0);
}

TEST_F(AppFixture, OkKeepsTheThemeAndTheChoices)
{
    start();
    TZavPreferences dialog(frame.get());
    dialog.show();
    dialog.ThemeCombo->setCurrentIndex(3);
    dialog.AutoRestore->setChecked(true);
    dialog.CreateBAKFiles->setChecked(false);
    dialog.accept();
    EXPECT_EQ(GlobalPrefs->GetThemeIndex(), 3);
    EXPECT_TRUE(GlobalPrefs->GetAutoRestore());
    EXPECT_FALSE(GlobalPrefs->GetCreateBAKFiles());
    EXPECT_EQ(GlobalPrefs->GetThemeColor(), QColorToTColor(ThemePageColor(3)));
}

TEST_F(AppFixture, DisableAllAndOkTurnsTheEightWarningsOff)
{
    start();
    TZavPreferences dialog(frame.get());
    dialog.show();
    ASSERT_EQ(dialog.OptWarnings->count(), 8);
    EXPECT_EQ(dialog.OptWarnings->item(3)->text(), "Desktop not saved");
    dialog.DisableAllBtn->click();
    dialog.accept();
    // The list box is only the view; each warning's own key must have been written by OK.
    for (const TWarningKey &warning : WarningKeys)
        EXPECT_FALSE(DialogKeyShown(warning.Key)) << warning.Key;
    // And back on.
    TZavPreferences again(frame.get());
    again.show();
    // A second dialog object reads the stored state, so this checks loading as well as saving.
    EXPECT_EQ(again.OptWarnings->item(0)->checkState(), Qt::Unchecked);
    again.EnableAllBtn->click();
    again.accept();
    for (const TWarningKey &warning : WarningKeys)
        EXPECT_TRUE(DialogKeyShown(warning.Key)) << warning.Key;
}

TEST_F(AppFixture, ARecentListLengthOfThreeCutsTheList)
{
    start();
    // Five files fit the default length of 7, so the list is cut only by the new limit of 3, and
    // at once when OK is pressed.
    for (int i = 1; i <= 5; ++i)
        frame->RecentFileList->AddFile(write("data" + std::to_string(i) + ".zav", "x"));
    ASSERT_EQ(frame->RecentFileList->Count(), 5);
    TZavPreferences dialog(frame.get());
    dialog.show();
    EXPECT_EQ(dialog.RecentFiles->value(), 7);
    dialog.RecentFiles->setValue(3);
    dialog.accept();
    EXPECT_EQ(frame->RecentFileList->Count(), 3);
    EXPECT_EQ(AppSettings->ReadString("ZavPreferences", "RecentFiles_Value", ""), "3");
    EXPECT_EQ(GlobalPrefs->GetRecentFiles(), 3);
}

TEST_F(AppFixture, CompassAbbreviationsAreEditedAndResetToEnglish)
{
    start();
    TZavPreferences dialog(frame.get());
    dialog.show();
    ASSERT_EQ(dialog.CompassGrid->rowCount(), 16);
    // Grid rows count from 0 and compass points from 1, so row 0 is point 1. Column 0 holds the
    // full name, column 1 the abbreviation that can be edited.
    EXPECT_EQ(dialog.CompassGrid->item(0, 0)->text().toStdString(), CompassObj->GetFullName(1));
    dialog.CompassGrid->item(0, 1)->setText(QStringLiteral("Nord"));
    dialog.accept();
    EXPECT_EQ(CompassObj->GetAbbrev(1), "Nord");
    TZavPreferences again(frame.get());
    again.show();
    EXPECT_EQ(again.CompassGrid->item(0, 1)->text(), "Nord");
    again.ResetEnglishBtn->click();
    // The reset changes the grid; the abbreviation in use is checked after OK.
    again.accept();
    EXPECT_EQ(CompassObj->GetAbbrev(1), "N");
}

TEST_F(AppFixture, ClearingThePreferencesTwiceReportsSuccessBothTimes)
{
    start();
    AppSettings->WriteInteger("ZavPreferences", "AutoRestore_Checked", 1);
    // Kept to show that clearing empties the settings object in place. A replacement would leave
    // any pointer to the old object dangling.
    TPlxIniFile *settingsBefore = AppSettings.get();
    for (int round = 0; round < 2; ++round) {
        TClearPrefDlg dialog(frame.get());
        dialog.SetSubKey("Zavina");
        // The leading backslash is added by the dialog: "Zavina" becomes "\Zavina".
        EXPECT_EQ(dialog.SubKey(), "\\Zavina");
        // In the second round the preferences have been cleared already, and that must count as
        // success too.
        dialog.Button1->click();
    }
    EXPECT_EQ(sink.Texts(), (std::vector<std::string>{"Preferences reset.", "Preferences reset."}));
    EXPECT_EQ(AppSettings.get(), settingsBefore);
    EXPECT_FALSE(GlobalPrefs->GetAutoRestore());
    AppSettings->WriteInteger("ZavPreferences", "AutoRestore_Checked", 1);
    EXPECT_TRUE(GlobalPrefs->GetAutoRestore()) << "the same settings object writes again";
}

TEST_F(AppFixture, AnEmptySubkeyNeverClearsTheMakersKey)
{
    // A value that is not among the preferences being cleared, so it has to survive the click
    // below.
    AppSettings->Store()->WriteValue("Software\\Dravikon\\Other", "Kept", TRegValue::FromInteger(1));
    TClearPrefDlg dialog;
    dialog.SetSubKey("");
    dialog.Button1->click();
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{"Error resetting preferences; they may have already been reset."});
    EXPECT_TRUE(AppSettings->Store()->ValueExists("Software\\Dravikon\\Other", "Kept"));
}

TEST_F(AppFixture, TheAboutBoxShowsTheVersion)
{
    TAboutBox about;
    EXPECT_EQ(about.windowTitle(), "About Zavina");
    EXPECT_EQ(about.Version->text(), "Version 3.21");
    EXPECT_EQ(about.FixBtn->text(), "Fi&x problems");
    // The button exists and has its caption but takes up no room in the box.
    EXPECT_EQ(about.FixBtn->size(), QSize(0, 0));
}

TEST_F(AppFixture, TheGridChoiceReachesTheOpenDataEditor)
{
    WireDataEditorActions(*frame);
    start();
    open(writeTwentyCases());
    frame->Action(ActDataEdit)->trigger();
    ASSERT_NE(DocumentWindow(awDataEditor), nullptr);
    auto *grid = DocumentWindow(awDataEditor)->findChild<TPlxSpreadDLL *>();
    ASSERT_NE(grid, nullptr);
    // The grid lines must be on at first, or the check at the end would prove nothing.
    EXPECT_TRUE(grid->GetGridShowVert());
    // Queued before the action is triggered, because the preferences dialog blocks there until it
    // is closed. The test has no pointer to that dialog, so it is looked for among the top-level
    // windows.
    QTimer::singleShot(0, [] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<TZavPreferences *>(widget)) {
                dialog->GridDataEditor->setChecked(false);
                dialog->accept();
            }
    });
    frame->Action(ActOptPref)->trigger();
    // The same grid as before: the choice reaches the editor that is already open, without opening
    // it again.
    EXPECT_FALSE(grid->GetGridShowVert());
    EXPECT_FALSE(GlobalPrefs->GetGridDataEditor());
}
