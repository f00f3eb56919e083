/*
 * Binds three menu actions to functions that take the data editor as argument, and looks the
 * editor up through the global DataEditor each time an action runs, so no handler keeps a pointer
 * to a closed window.
 */
#include "app/DataDefinitionActions.h"

#include "app/ZavFrame.h"
#include "editor/DataEditor.h"
#include "editor/DataEditorFind.h"
#include "editor/DataGroupedDlg.h"
#include "editor/FreqModeEdit.h"

namespace zav {

namespace {

// Runs a command on the open editor.
TActionHandler OnEditor(void (*command)(TDataEditor &))
{
    return {[command] {
                if (DataEditor)
                    command(*DataEditor);
            },
            [] { return DataEditor != nullptr; },
            {}};
}

} // namespace

void WireDataDefinitionActions(TZavFrame &frame)
{
    // The editor reaches EditFrequencies through this hook.
    TDataEditor::FrequencyMode = [](TDataEditor &editor) { EditFrequencies(editor); };
    InstallGroupedDataDialog();
    frame.Wire(ActDataFreq, OnEditor(&EditFrequencies));
    frame.Wire(ActDataFind, OnEditor(&ShowFindDialog));
    frame.Wire(ActDataReplace, OnEditor(&ShowReplaceDialog));
}

} // namespace zav
