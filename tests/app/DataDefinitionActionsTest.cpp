// The main window's frequency, find and replace actions run on the open
// data editor; the editor's popup offers frequency mode once wired.
#include "app/DataDefinitionActions.h"
#include "app/DataEditorActions.h"
#include "app/GlobalPrefs.h"
#include "app/StatusWin.h"
#include "app/ZavFrame.h"
#include "base/Locale.h"
#include "datamodel/CompassObj.h"
#include "datamodel/DataPreparation.h"
#include "datamodel/Zav2Dat.h"
#include "editor/DataEditor.h"
#include "editor/DataEditorFind.h"
#include "editor/FindReplaceDialog.h"
#include "editor/FreqModeEdit.h"
#include "editor/GridNameLists.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"
#include "platform/grid/ui/PlxSpreadDLL.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zav;

// The frequency, find and replace actions are run through the main window, as a menu choice would,
// and their effect is checked on the open editor and its data. The fixture sets up the global
// state the window relies on: settings, preferences, compass, grid names and a data set of three
// cases. Wiring also fills hooks that outlive the window, so TearDown has to empty them.
class DataDefinitionActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings go to a temporary folder, so a run does not touch the user's own. They are
        // created before the preferences and freed after them.
        CreateAppSettings(dir.file("settings.ini"));
        GlobalPrefs = new TGlobalPrefs;
        CompassObj = &compass;
        BuildGridNameLists();
        CurrentData = new TZav2Dat;
        TZavVariable *variable = CurrentData->AddVariable(vtAngles, "A");
        for (int32_t i = 1; i <= 3; ++i)
            variable->SetAsFloat(i, 10.0 * i);
    }
    void TearDown() override
    {
        // These hooks are not members of the window and would stay set for the next test, which
        // could then not tell whether its own wiring worked.
        TDataEditor::FrequencyMode = nullptr;
        SetGroupedDataDialog(nullptr);
        // If the window has already freed the data set and cleared the pointer, deleting null does
        // nothing.
        delete CurrentData;
        CurrentData = nullptr;
        CompassObj = nullptr;
        delete GlobalPrefs;
        GlobalPrefs = nullptr;
        FreeAppSettings();
    }

    zavtest::TempDir dir;
    TScopedLocale locale{EnglishLocale()};
    ScriptedMessageSink sink;
    // Declared after the sink it refers to, so it is destroyed first and never points to a dead
    // sink.
    ScopedMessageSink scopedSink{sink};
    TZavCompassObj compass;
};

TEST_F(DataDefinitionActionsTest, FrequencyFindAndReplaceRunOnTheEditor)
{
    TZavFrame frame;
    WireDataEditorActions(frame);
    WireDataDefinitionActions(frame);
    frame.resize(900, 700);
    frame.show();
    TStatusWin::Create();
    QApplication::processEvents();
    frame.UpdateActions();
    // No editor is open yet, so the action is refused although its hooks are already in place.
    EXPECT_FALSE(frame.ActionAllowed(ActDataFreq));
    EXPECT_TRUE(static_cast<bool>(TDataEditor::FrequencyMode));
    // The setter returns the handler that was set before, which proves the wiring; passing null
    // also removes it for the remainder of the test.
    EXPECT_TRUE(static_cast<bool>(SetGroupedDataDialog(nullptr)));

    frame.ExecuteAction(ActDataEdit);
    ASSERT_NE(DataEditor, nullptr);
    QApplication::processEvents();
    frame.UpdateActions();
    for (TZavActionId id : {ActDataFreq, ActDataFind, ActDataReplace})
        EXPECT_TRUE(frame.ActionAllowed(id)) << ActionDef(id).ObjectName;

    DataEditor->Sheet->SetActiveCell(1, 3);
    // The command lets pending events run before its dialog opens: wait
    // for the dialog itself.
    QTimer poll;
    // The dialog is modal, so ExecuteAction does not return until it closes. The timer must
    // therefore be running beforehand; it fires inside the dialog's own event loop and answers
    // from there.
    QObject::connect(&poll, &QTimer::timeout, [&poll] {
        auto *dialog = qobject_cast<TFreqModeEdit *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before the click, so that no further tick can work on a dialog that is closing.
        poll.stop();
        // The second column takes the frequency: the first value now counts twice and the other
        // two once, which makes the 2 + 1 + 1 = 4 cases expected below.
        dialog->SS->SetData(2, 1, "2");
        dialog->OKBtn->click();
    });
    poll.start(10);
    frame.ExecuteAction(ActDataFreq);
    EXPECT_EQ(CurrentData->GetCaseCount(), 4);
    EXPECT_EQ(DataEditor->UndoStack->GetUndoState().Caption, "&Undo freq. edit");

    frame.ExecuteAction(ActDataReplace);
    TDataEditorFind &find = TDataEditorFind::Of(*DataEditor);
    ASSERT_NE(find.ReplaceDialog1, nullptr);
    // The action has returned and the dialog is still visible, so unlike the frequency dialog it
    // needs no timer to answer it.
    EXPECT_TRUE(find.ReplaceDialog1->isVisible());
    frame.ExecuteAction(ActDataFind);
    ASSERT_NE(find.FindDialog1, nullptr);
    EXPECT_TRUE(find.FindDialog1->isVisible());

    // The same action that opened the editor closes it. The find object was obtained from that
    // editor and must not be used from here on.
    frame.ExecuteAction(ActDataEdit);
    // The editor goes away only when events run, so the wait gives it time before the check.
    QTest::qWait(20);
    EXPECT_EQ(DataEditor, nullptr);
}
