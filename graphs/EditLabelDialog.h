#pragma once

#include "foundation/ui/BaseDialog.h"

#include <functional>

class QLabel;
class QLineEdit;

namespace zav {

// Asks for a new text for a graph page's label: the caller puts the
// present text into Edit1, runs the dialog and reads Edit1 after OK.
class TEditLabelDialog : public TBaseBBDialog {
    Q_OBJECT
public:
    explicit TEditLabelDialog(QWidget *parent = nullptr);

    QLabel *Label1;
    QLineEdit *Edit1;

    // Shows the dialog modally and returns its result. Tests install a
    // runner that answers in place of the user; returns the runner it
    // replaces (none: the modal loop).
    using TRunner = std::function<int(TEditLabelDialog &dialog)>;
    static TRunner SetRunner(TRunner runner);
    // True when the dialog closed with OK.
    bool Execute();

protected:
    void FormShow() override;
};

} // namespace zav
