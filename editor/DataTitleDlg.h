#pragma once

#include "foundation/ui/BaseDialog.h"

#include <optional>
#include <string>

class QLabel;
class QLineEdit;

namespace zav {

class TZav2Dat;

// The data set's title in one box.
class TDataTitleDlg : public TBaseBBDialog {
    Q_OBJECT
public:
    explicit TDataTitleDlg(const std::string &title, QWidget *parent = nullptr);

    QLabel *DataLabel;
    QLineEdit *DataTItle;

    std::string Title() const;

protected:
    void FormShow() override;
};

// Shows the title dialog on the data set's title; the text on OK, nothing
// on Cancel. The caller sets the title when it changed.
std::optional<std::string> AskDataTitle(const TZav2Dat &data, QWidget *parent = nullptr);

} // namespace zav
