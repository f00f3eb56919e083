#pragma once

#include "foundation/ui/BaseDialog.h"

#include <string>

class QLabel;
class QPushButton;

namespace zav {

// "Confirm File Replace" while several files are written: ends with 6
// (Yes), 10 (Yes to All), 7 (No), 9 (No to All) or 2 (Cancel).
class TOverwriteAllDialog : public TBaseDialog {
    Q_OBJECT
public:
    explicit TOverwriteAllDialog(const std::string &fileName, QWidget *parent = nullptr);

    QLabel *Label1;
    QPushButton *YesBtn, *YesAllBtn, *NoBtn, *NoAllBtn, *CancelBtn;
};

} // namespace zav
