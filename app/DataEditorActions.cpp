/*
 * Opens and closes the data editor and connects the menu's grid commands to member functions of
 * whichever editor is open. A handler stores only the member pointer and tests DataEditor both
 * when it runs and when its enabled state is asked for. One function creates the editor for the
 * menu and for desktop loading, so both ways give the same window.
 */
#include "app/DataEditorActions.h"

#include "app/DesktopSections.h"

#include "app/StatusWin.h"
#include "app/ZavFrame.h"
#include "datamodel/Zav2Dat.h"
#include "editor/DataEditor.h"
#include "editor/GridNameLists.h"
#include "foundation/MessageSink.h"
#include "foundation/ui/MainForm.h"
#include "platform/grid/ui/PlxSpreadDLL.h"

#include <QMdiArea>

namespace zav {

namespace {

// Runs an operation of the open editor.
TActionHandler EditorCommand(void (TDataEditor::*command)())
{
    return {[command] {
                if (DataEditor)
                    (DataEditor->*command)();
            },
            [] { return DataEditor != nullptr; },
            {}};
}

// Insert or delete: the caption says what a whole-column or whole-row
// selection will do; rows from the type row on cannot go.
TActionHandler RowColCommand(void (TDataEditor::*command)(), const char *columns, const char *rows,
                             const char *either)
{
    TActionHandler handler = EditorCommand(command);
    // Adds captions to the plain editor handler and keeps its run and enabled parts.
    handler.Update = [columns, rows, either](QAction &action) {
        if (!DataEditor || !action.isEnabled())
            return;
        if (DataEditor->ColsSelected()) {
            action.setText(QString::fromUtf8(columns));
        } else if (DataEditor->RowsSelected()) {
            action.setText(QString::fromUtf8(rows));
            // A block that starts at row 1 disables the action; one that starts at row 2 leaves it
            // enabled.
            action.setEnabled(DataEditor->Sheet->GetSelBlockRow() > 1);
        } else {
            action.setText(QString::fromUtf8(either));
        }
    };
    return handler;
}

} // namespace

namespace {

TDataEditor *openDataEditor()
{
    QMdiArea *area = MainMdiArea();
    // Painting stays off until the editor is placed and shown, so it appears in one repaint. Both
    // ways out must switch it on again, or the whole document area would stay frozen.
    if (area)
        area->setUpdatesEnabled(false);
    TDataEditor *editor = nullptr;
    try {
        editor = new TDataEditor(CurrentData);
        if (area)
            area->addSubWindow(editor);
        editor->show();
    } catch (...) {
        if (area)
            area->setUpdatesEnabled(true);
        throw;
    }
    if (area) {
        area->setUpdatesEnabled(true);
        area->update();
    }
    return editor;
}

} // namespace

void DataEditExecute()
{
    if (DataEditor) {
        // Cell editing ends before the window is asked to close.
        DataEditor->Sheet->SetEditMode(false);
        DataEditor->close();
        return;
    }
    openDataEditor();
}

void WireDataEditorActions(TZavFrame &frame)
{
    // Loading a desktop calls this creator when no editor is open. It needs CurrentData, which the
    // loader sets before it reads the sections.
    RegisterDesktopSection({dsDataEditor, "TDataEditor", awDataEditor, {}, {}, [] { return openDataEditor(); }});
    // The drop-down cells list the locale's day and month names.
    BuildGridNameLists();
    // The lists are rebuilt before the grid refreshes, so the refresh finds the new names.
    QObject::connect(&frame, &TZavFrame::localeRefreshed, [] {
        BuildGridNameLists();
        if (DataEditor)
            DataEditor->RefreshGrid();
    });
    SetStatusWindowRefresh([] {
        if (StatusWin)
            StatusWin->RefreshInfo();
    });
    // Enabled by the data set and not by the editor, because the same action has to open the
    // editor when there is none.
    frame.Wire(ActDataEdit, {[] { DataEditExecute(); }, [] { return CurrentData != nullptr; }, {}});
    frame.Wire(ActEditInsRowCol, RowColCommand(&TDataEditor::InsertRowsCols, "&Insert Column(s)", "&Insert Row(s)",
                                               "&Insert Row/Column..."));
    frame.Wire(ActEditDelRowCol, RowColCommand(&TDataEditor::DeleteRowsCols, "D&elete Column(s)", "D&elete Row(s)",
                                               "D&elete Row/Column..."));
    frame.Wire(ActDataVarChange, EditorCommand(&TDataEditor::ChangeVarType));
    frame.Wire(ActDatLayout, EditorCommand(&TDataEditor::ChangeLayout));
    frame.Wire(ActDataSort, EditorCommand(&TDataEditor::SortData));
    frame.Wire(ActDataFill, EditorCommand(&TDataEditor::FillData));
    // The variables are tested when the command runs, not in the enabled test, so the user learns
    // why the conversion is not possible.
    frame.Wire(ActDataConvertXY, {[] {
                                      if (!CurrentData || !CurrentData->CanConvertXY())
                                          ShowInfoMsg("You need four numeric variables (of type Linear) to use "
                                                      "this function");
                                      else if (DataEditor)
                                          DataEditor->ConvertXY();
                                  },
                                  [] { return DataEditor != nullptr; },
                                  {}});
}

} // namespace zav
