#pragma once

#include "datamodel/ZavGroup.h"
#include "foundation/ui/BaseDialog.h"

#include <QAction>
#include <QPointer>

#include <cstdint>
#include <vector>

class QComboBox;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace zav {

class TRadioGroup;
class TZavFloat;
class TZavVariable;

// One row of the variable list: the data-set variable it stands for
// (1-based) and whether it was checked.
struct TSelRow {
    int32_t VarIndex = 0;
    bool Checked = false;
};

// What a variable-selection dialog leaves behind after OK: every list row
// in list order, and the subgrouping asked for.
struct TSelChoices {
    std::vector<TSelRow> Rows;
    bool Grouping = false;
    // The grouping variable's index in the data set; 0 for none.
    int32_t GroupVar = 0;
    TZavDateSummary Summary = dsNone;

    int32_t CheckedCount() const;
};

// Base of every analysis and graph options dialog. Its Select page lists
// the current data set's circular variables (with IncludeLinear the linear
// ones too) for checking, offers a subgrouping variable with a date
// summary, and shows whether the data filter is on; descendants put their
// options on the Main and Options pages. Options and placement are stored
// on OK only, in the section named after the dialog.
class TBaseNewSelDialog : public TBaseBBDialog {
    Q_OBJECT
public:
    TBaseNewSelDialog(const QString &formName, const QString &caption, QWidget *parent = nullptr);
    ~TBaseNewSelDialog() override;

    // The selection dialog being shown, or none.
    static TBaseNewSelDialog *SelDialogHandle();
    // The main window's Data > Filter action, which the filter button runs
    // (none: the button does nothing). The caption follows the filter
    // through TAppNotifier::filterChanged.
    static void SetFilterAction(QAction *action);
    static QAction *FilterAction();

    QTabWidget *AdvOfficePager1;
    QWidget *MainPage;
    QWidget *OptPage;
    QWidget *SelectPage;
    QListWidget *VarSelect;
    QRadioButton *NoGrouping;
    QRadioButton *Grouping;
    QComboBox *GroupVar;
    TRadioGroup *SummType;
    QPushButton *FilterButton;

    // The least number of rows to check before OK is accepted.
    int MinSelected = 1;
    // Rows checked at OK.
    int SelectedCount = 0;

    bool IncludeLinear() const { return m_includeLinear; }
    void SetIncludeLinear(bool flag) { m_includeLinear = flag; }
    // Radio mode: exactly one row is checked (graph dialogs with one variable).
    bool RadioMode() const { return m_radioMode; }
    void SetRadioMode(bool flag) { m_radioMode = flag; }

    // The data-set variable of a list row as a number variable, resolved in
    // CurrentData at the time of the call; none when there is no such variable.
    TZavFloat *GetListVariable(int row) const;
    // The variable chosen in GroupVar, or none.
    TZavVariable *GetGroupVariable() const;
    TSelChoices SelChoices() const;

    // Sets the page whose help the Help button shows.
    void SetPageHelpContext(QWidget *page, int context);

    void FillVarList();
    void UpdateGroupVarCheck();
    void SelectAll(bool checked);

    void done(int result) override;

protected:
    void FormShow() override;
    void FormClose(int result) override;
    // True until the dialog has been filled on showing; handlers of option
    // clicks ignore the changes the restored settings make meanwhile.
    bool IsLoading() const { return m_loading; }

private:
    void BuildSelectPage();
    void FillGroupVarList();
    void FitToNames();
    void GroupOptClick();
    void FilterButtonClick();
    void SaveChecks();
    void VarSelectItemChanged(QListWidgetItem *item);
    void PageChanged(int index);
    // The OK check: false (with the message shown) when too few rows are checked.
    bool CheckSelection();
    int32_t RowVarIndex(int row) const;

    bool m_includeLinear = false;
    bool m_radioMode = false;
    bool m_loading = true;
    bool m_updatingChecks = false;
    // The remembered check of each row while it is disabled.
    std::vector<bool> m_savedChecks;
    static QPointer<TBaseNewSelDialog> s_handle;
    static QPointer<QAction> s_filterAction;
};

} // namespace zav
