#pragma once

#include "foundation/ui/BaseDialog.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QListWidget;
class QPushButton;

namespace zav {

class TZav2Dat;
class TZavVariable;

// One circular/linear pair of the dialog's list.
struct TVectPairVars {
    TZavVariable *CircularVar = nullptr;
    TZavVariable *LinearVar = nullptr;
};

// "Define Pair of Variables as Vector (Circular & Linear)": the pairs of
// the data set, to which circular variables are added with a linear
// partner or from which pairs are removed. One linear variable may
// partner several circular ones.
class TDefineVectPairDialog : public TBaseBBDialog {
    Q_OBJECT
public:
    explicit TDefineVectPairDialog(const TZav2Dat &data, QWidget *parent = nullptr);

    QComboBox *Angle;
    QComboBox *Length;
    QListWidget *ListBox1;
    QPushButton *AddBtn;
    QPushButton *RemoveBtn;

    const std::vector<TVectPairVars> &Pairs() const { return m_pairs; }
    // The pairs as variable indices (circular, linear), in list order.
    std::vector<std::pair<int32_t, int32_t>> PairIndices() const;

    void AddBtnClick();
    void RemoveBtnClick();

private:
    void UpdateBtns();
    void AddPair(const TVectPairVars &pair);

    std::vector<TVectPairVars> m_pairs;
};

// Shows the vector-pair dialog on the data set's pairs; on OK the pairs
// to set after every pairing has been cleared.
std::optional<std::vector<std::pair<int32_t, int32_t>>> AskVectorPairs(const TZav2Dat &data,
                                                                     QWidget *parent = nullptr);

} // namespace zav
