#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPushButton;
class QWidget;

namespace zav {

class TDataEditor;
class TPlxSpreadDLL;
class TZav2Dat;
class TZavVariable;

// One row of the frequency table: a value as the grid shows it and the
// number of cases that hold it. Number kinds also carry the value itself:
// the stored double, bit for bit, of a row nobody typed into, else what
// the user entered in its storage form.
struct TFreqRec {
    std::string ValueText;
    int32_t Frequency = 0;
    std::optional<double> Stored;
};

// "Frequency Editor": one column of the data set as a table of distinct
// values and their counts. The grid is a snapshot; the data set changes
// only when the undo item applies the table after OK, each value repeated
// as often as its count, in table order.
class TFreqModeEdit : public QDialog {
    Q_OBJECT
public:
    explicit TFreqModeEdit(QWidget *parent = nullptr);
    ~TFreqModeEdit() override;

    TPlxSpreadDLL *SS;
    QWidget *ButtonPanel;
    QPushButton *Button1;
    QPushButton *Button2;
    QPushButton *HelpBtn;
    QPushButton *CancelBtn;
    QPushButton *OKBtn;

    // Type code of the variable being edited.
    int VarType = 1;
    // The table read back from the grid when the dialog closes (also on
    // Cancel; only OK uses it).
    std::vector<TFreqRec> FreqList;
    // The decimals and show-seconds of the editor's own number and time cells.
    int Decimals = 3;
    bool ShowSeconds = false;

    void SetVarType(int code) { VarType = code; }
    // Fills the grid with the variable's distinct values and their counts.
    // A type outside 1..14 raises "Unknown var type in TFreqModeEdit.SetData".
    void SetData(const TZavVariable &variable);
    // The cases the table will make: the sum over the rows read back.
    int64_t GetTotalFrequency() const;
    // Writes the table into variable varIndex, which already holds at least
    // GetTotalFrequency() cases; the cases after them become missing.
    void ApplyToData(TZav2Dat &dataSet, int32_t varIndex);
    // Reads the rows holding both a value and a frequency into FreqList.
    void ReadTable();
    TPlxSpreadDLL *GetActiveSheet() const { return SS; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void SetFreqCellTypes(int firstRow, int lastRow);
    void FitColumns();
    // Sets the group width of a variable whose grouping nobody settled
    // when the table's values lie on a regular grid wider than 10 degrees.
    void DetectFreqGroupWidth(TZavVariable &variable);
    // The stored value of a number row: the shown case's own double while
    // the cell holds what SetData put there, else the entry parsed.
    double StoredValue(int row, TZavVariable &entry) const;
    double m_circleMax = 360;
    int64_t m_dataVariables = 1;
    // The sorted working copy the table was made from, and per table row
    // the cell's raw value as filled and the copy's case it shows.
    struct TShownRow {
        std::string Raw;
        int32_t Case = 0;
    };
    std::unique_ptr<TZavVariable> m_values;
    std::vector<TShownRow> m_shown;
};

// Data > Edit Frequencies on the open editor's active column: warns that
// paired data lose their order, shows the frequency editor at the column's
// name cell and pushes the frequency edit as one undo item on OK.
void EditFrequencies(TDataEditor &editor);

} // namespace zav
