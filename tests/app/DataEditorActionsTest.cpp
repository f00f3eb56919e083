// The main window's data-editor actions: Data > Edit Data opens and closes
// the editor, and the editor's commands follow its selection.
#include "app/DataEditorActions.h"
#include "app/GlobalPrefs.h"
#include "app/StatusWin.h"
#include "app/ZavFrame.h"
#include "base/Locale.h"
#include "datamodel/CompassObj.h"
#include "datamodel/Zav2Dat.h"
#include "editor/DataEditor.h"
#include "editor/GridNameLists.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"
#include "platform/grid/ui/PlxSpreadDLL.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace zav;

// A single walk through the life of the data editor: the action opens it, its commands follow the
// selected column, a conversion is refused for want of suitable variables, and the same action
// closes it again. UpdateActions has to run after each change before captions, check marks or
// permissions are read. The fixture provides the global objects the window needs and frees what
// the window has not freed itself.
class DataEditorActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateAppSettings(dir.file("settings.ini"));
        GlobalPrefs = new TGlobalPrefs;
        CompassObj = &compass;
        BuildGridNameLists();
        // The program owns the data set: the main window frees it with the
        // last document window.
        CurrentData = new TZav2Dat;
        // Two angle variables with one case each: enough to select the second column, but no
        // Linear variable for the conversion.
        for (const char *name : {"A", "B"})
            CurrentData->AddVariable(vtAngles, name)->SetAsFloat(1, 10);
    }
    void TearDown() override
    {
        // When the window has freed the data set already, the pointer is null and the delete does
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
    ScopedMessageSink scopedSink{sink};
    TZavCompassObj compass;
};

TEST_F(DataEditorActionsTest, EditDataOpensAndClosesTheEditor)
{
    {
        // The inner block destroys the window before TearDown deletes the preferences and settings
        // it may still use.
        TZavFrame frame;
        WireDataEditorActions(frame);
        frame.resize(900, 700);
        frame.show();
        TStatusWin::Create();
        QApplication::processEvents();
        frame.UpdateActions();
        ASSERT_TRUE(frame.ActionAllowed(ActDataEdit));
        frame.ExecuteAction(ActDataEdit);
        ASSERT_NE(DataEditor, nullptr);
        QApplication::processEvents();
        frame.UpdateActions();
        EXPECT_TRUE(frame.Action(ActDataEdit)->isChecked());

        // Rows of -1 select column 2 as a whole. The caption of the insert command depends on
        // this, so it names columns below.
        DataEditor->Sheet->SetSelectBlock(2, -1, 2, -1);
        frame.UpdateActions();
        EXPECT_EQ(frame.Action(ActEditInsRowCol)->text(), "&Insert Column(s)");
        frame.ExecuteAction(ActEditInsRowCol);
        // One column was selected, so one variable is inserted: 2 + 1 = 3.
        EXPECT_EQ(CurrentData->GetVariableCount(), 3);

        frame.ExecuteAction(ActDataConvertXY);
        // Exactly one message also shows that opening the editor and inserting the column gave
        // none.
        ASSERT_EQ(sink.Texts().size(), 1u);
        EXPECT_EQ(sink.Texts()[0], "You need four numeric variables (of type Linear) to use this function");

        frame.ExecuteAction(ActDataEdit);
        // Closing finishes in the event loop, so DataEditor is not yet expected to be null right
        // after the action.
        QTest::qWait(20);
        EXPECT_EQ(DataEditor, nullptr);
        // Without this the check mark would still show the state from when the editor was open.
        frame.UpdateActions();
        EXPECT_FALSE(frame.Action(ActDataEdit)->isChecked());
    }
}
