#pragma once

#include "foundation/ui/BaseDialog.h"

#include <string>

class QLabel;
class QPushButton;

namespace zav {

// The answers of "Confirm File Replace"; Esc and the close button end it
// with 0 (QDialog::Rejected).
enum TOverwriteAnswer : int { oaCancel = 2, oaYes = 6, oaNo = 7, oaNoToAll = 9, oaYesToAll = 10 };

// "Confirm File Replace" while several files are written: ends with one of
// the answers above.
class TOverwriteAllDialog : public TBaseDialog {
    Q_OBJECT
public:
    explicit TOverwriteAllDialog(const std::string &fileName, QWidget *parent = nullptr);

    QLabel *Label1;
    QPushButton *YesBtn, *YesAllBtn, *NoBtn, *NoAllBtn, *CancelBtn;
};

} // namespace zav
