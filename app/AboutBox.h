#pragma once

#include "foundation/ui/BaseDialog.h"

#include <string>

class QLabel;
class QPushButton;

namespace zav {

// Help > About: the program's name, version and web address, and the
// hidden "Fi&x problems" button (Alt+X) that leads to clearing the
// preferences.
class TAboutBox : public TBaseDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);

    QLabel *Version = nullptr;
    QLabel *URLLabel = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *FixBtn = nullptr;

    void FixBtnClick();
};

// Clears every user preference: the program's settings key is emptied in
// place, so everything reads its default until written again.
class TClearPrefDlg : public TBaseDialog {
    Q_OBJECT
public:
    explicit TClearPrefDlg(QWidget *parent = nullptr);

    // SubKey := name, with a backslash in front when not empty.
    void SetSubKey(const std::string &name);
    const std::string &SubKey() const { return m_subKey; }

    QPushButton *Button1 = nullptr;
    QPushButton *CloseBtn = nullptr;

    void Button1Click();

private:
    std::string m_subKey;
};

// The program's version ("3.21"), and as the About box shows it.
const char *ProgramVersion();
std::string VersionText();

} // namespace zav
