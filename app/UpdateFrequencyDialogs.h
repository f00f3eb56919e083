#pragma once

#include "datamodel/ui/RadioGroup.h"
#include "foundation/ui/BaseDialog.h"

#include <string>

namespace zav {

// "Update check frequency": how often the program looks for a new version.
class TCheckUpdateOptsDialog : public TBaseBBDialog {
    Q_OBJECT
public:
    explicit TCheckUpdateOptsDialog(QWidget *parent = nullptr);
    // Put in front of the caption with " - ".
    void SetProductName(const std::string &name);
    TRadioGroup *CheckFreq = nullptr;
};

// The question before the first regular check, with the frequency to keep.
class TAskCheckUpdateDialog : public TBaseDialog {
    Q_OBJECT
public:
    explicit TAskCheckUpdateDialog(QWidget *parent = nullptr);
    void SetProductName(const std::string &name);
    TRadioGroup *CheckFreq = nullptr;
};

} // namespace zav
