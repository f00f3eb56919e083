#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zav {

// The modeless find dialog and, with replacing, the replace dialog: the
// text to find (and its replacement), Match case, Whole word and the
// direction. The buttons only signal; the data editor does the work.
class TFindReplaceDialog : public QDialog {
    Q_OBJECT
public:
    TFindReplaceDialog(bool replacing, QWidget *parent = nullptr);

    bool Replacing() const { return m_replacing; }
    std::string FindText() const;
    std::string ReplaceText() const;
    bool MatchCase() const;
    bool WholeWord() const;
    bool Up() const;

    QLabel *FindLabel;
    QLineEdit *FindEdit;
    QLabel *ReplaceLabel;
    QLineEdit *ReplaceEdit;
    QCheckBox *MatchCaseBox;
    QCheckBox *WholeWordBox;
    QRadioButton *UpBtn;
    QRadioButton *DownBtn;
    QPushButton *FindNextBtn;
    QPushButton *ReplaceBtn;
    QPushButton *ReplaceAllBtn;
    QPushButton *CancelBtn;

signals:
    void FindRequested();
    void ReplaceRequested(bool all);
    void Shown();
    void Closed();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void UpdateButtons();
    bool m_replacing;
};

} // namespace zav
