#pragma once

#include <QWizard>

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QVBoxLayout;

namespace zav {

class TRadioGroup;

// What the wizard asked, as the caller builds the new data set from it.
struct TNewFileWizardChoice {
    int DataType = 1;      // type code of the circular variables
    int DataOrg = 0;       // 0 circular only, 1 vectors, 2 more complex
    bool AddSubgroups = false;
    int32_t NumGroupVar = 0;
    std::vector<std::string> GroupLabels;
    int32_t NumCols = 0;   // circular only
    std::vector<std::string> ColLabels;
    int32_t NumLinVar = 0; // vectors: linear variables and their labels
    std::vector<std::string> LinLabels;
    int32_t NumDataColsLin = 0; // vectors: circular variables and their labels
    std::vector<std::string> DataColLabelsLin;
    int32_t NumVars = 0;   // more complex structure
    std::string Title;

    // The variables the new data set will have.
    int64_t VariableCount() const;
};

// "New File Wizard": a new data file set up step by step. Finish ends
// with Accepted, Cancel with Rejected and "Switch to expert mode" with
// SwitchToExpert. Back returns along the pages visited.
class TNewFileWizDlg : public QWizard {
    Q_OBJECT
public:
    static constexpr int SwitchToExpert = 3;

    enum TPage {
        StartPage,
        DatePage,
        SubgroupsPage,
        NameGroupsPage,
        CircVectPage,
        NameCircPage,
        NameCircVectPage,
        FinishComplexPage,
        FinishPage,
    };

    explicit TNewFileWizDlg(QWidget *parent = nullptr);

    TRadioGroup *PrimaryDataType;
    TRadioGroup *DateType;
    QCheckBox *AddSubgroups;
    QSpinBox *NumGroupVar;
    QPlainTextEdit *GroupLabels;
    TRadioGroup *DataOrg;
    QSpinBox *NumCols;
    QPlainTextEdit *ColLabels;
    QSpinBox *NumLinVar;
    QPlainTextEdit *LinLabels;
    QSpinBox *NumDataColsLin;
    QPlainTextEdit *DataColLabelsLin;
    QSpinBox *NumVars;
    QLineEdit *Edit1;
    QLineEdit *Title;

    int nextId() const override;
    bool validateCurrentPage() override;
    void done(int result) override;

    // The pages' answers; the circular type by the primary type and, for
    // dates, how they are entered.
    TNewFileWizardChoice Choice() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void SetUpButtons();
    QVBoxLayout *AddPage(TPage id, const char *name);
    void AddStartPage();
    void AddDatePage();
    void AddSubgroupsPage();
    void AddNameGroupsPage();
    void AddCircVectPage();
    void AddNameCircPage();
    void AddNameCircVectPage();
    void AddFinishComplexPage();
    void AddFinishPage();
    void RestoreCounts();
    void StoreCounts() const;
    bool m_restored = false;
};

// The wizard's picture: a small rose of directions.
QPixmap WizardPicture();

} // namespace zav
