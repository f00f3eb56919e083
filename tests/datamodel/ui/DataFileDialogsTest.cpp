// The version-1 export's choice of kind and the data set's save dialog.

#include "base/Locale.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/ui/DataFileDialogs.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zav;

namespace {

// Checks the dialog that asks which kind of variable a version-1 export writes, the export that
// uses the answer, and the setup of the save dialog. The export opens its dialog modally from
// within WriteDataFile, so a test first queues an action with OnModalDialog and then starts the
// export. The destructor clears the two static dialog hooks of the data set, so they do not stay
// set after a test.
class DataFileDialogs : public ::testing::Test {
protected:
    ~DataFileDialogs() override
    {
        TZav2Dat::SaveDialog = nullptr;
        TZav2Dat::ChooseVersion1Kind = nullptr;
    }
    TScopedLocale locale{EnglishLocale()};
    ScriptedMessageSink sink;
    ScopedMessageSink scopedSink{sink};
    zavtest::TempDir dir;
};

// Runs action on the modal dialog once it is open.
template <typename Action>
void OnModalDialog(Action action)
{
    // The action is copied into the timer's lambda, since OnModalDialog returns before the timer
    // fires. It has to be called before the code that opens the dialog, which blocks until the
    // dialog closes.
    QTimer::singleShot(0, [action] {
        auto *dialog = qobject_cast<TZav1ExpVarTypeDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        action(*dialog);
    });
}

} // namespace

TEST_F(DataFileDialogs, OnlyTheKindsPresentCanBeChosenAndTheFirstIsChecked)
{
    // The checked kind is the first one present in the order time, axial, others: without time but
    // with axial, axial is checked.
    const struct {
        bool time, axial, others;
        int checked;
    } cases[] = {
        {true, true, true, TZav2Dat::v1Time},
        {false, true, true, TZav2Dat::v1Axial},
        {true, false, true, TZav2Dat::v1Time},
        {false, false, true, TZav2Dat::v1Others},
    };
    for (const auto &c : cases) {
        TZav1ExpVarTypeDlg dialog(c.time, c.axial, c.others);
        SCOPED_TRACE(c.checked);
        EXPECT_EQ(dialog.windowTitle(), "Choose variable type");
        EXPECT_TRUE(dialog.HelpBtn()->isHidden());
        EXPECT_EQ(dialog.ExpTime->isEnabled(), c.time);
        EXPECT_EQ(dialog.ExpAxial->isEnabled(), c.axial);
        EXPECT_EQ(dialog.ExpOthers->isEnabled(), c.others);
        EXPECT_EQ(dialog.ChosenKind(), c.checked);
    }
}

TEST_F(DataFileDialogs, TheExportWritesTheKindChosen)
{
    // Connects the export to the dialog; without it WriteDataFile would have no dialog to ask
    // with.
    InstallDataFileDialogs(nullptr, nullptr);
    TZav2Dat data;
    data.Title = "Mixed";
    data.AddVariable(vtTime, "Clock")->SetAsString(1, "06:00");
    data.AddVariable(vtAngles, "Bearing")->SetAsString(1, "90");
    const std::string path = dir.file("mixed.zav").string();

    OnModalDialog([](TZav1ExpVarTypeDlg &dialog) {
        // Time is present and therefore checked at first, so picking the others shows that the
        // user's choice decides and not the default.
        dialog.ExpOthers->setChecked(true);
        dialog.OKBtn()->click();
    });
    ASSERT_TRUE(data.WriteDataFile(path, 1));
    // Only the bearing is written; the clock variable belongs to the kind not chosen. The data
    // set's title ends the header line.
    EXPECT_EQ(zavtest::readFileBytes(path), "1 VECTOR Mixed\r\nBearing 90.0000 -1\r\n");

    OnModalDialog([](TZav1ExpVarTypeDlg &dialog) { dialog.CancelBtn()->click(); });
    // Cancelling leaves the export by an EAbort exception, not by a false result, and a message is
    // given as well.
    EXPECT_THROW(data.WriteDataFile(path, 1), EAbort);
    EXPECT_EQ(sink.Texts().back(), "Data export cancelled");
}

TEST_F(DataFileDialogs, TheSaveDialogOffersDataFiles)
{
    TSavePlxFileDialog dialog;
    // No file of this name exists in the temporary directory; the dialog only proposes it.
    SetUpDataSaveDialog(dialog, dir.file("old.zav").string(), nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Save data as");
    EXPECT_EQ(dialog.defaultSuffix(), "zav");
    EXPECT_EQ(dialog.nameFilters(), QStringList{"Data files (*.zav)"});
    EXPECT_EQ(dialog.RegistryRoot, AppSettingsKey);
    EXPECT_EQ(dialog.FileName(), dir.file("old.zav").string());
}
