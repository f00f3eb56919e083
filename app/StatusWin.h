#pragma once

#include "foundation/ui/PlxForm.h"

class QGroupBox;
class QLabel;

namespace zav {

// The document window that stands for the open data file: its name, its
// size, subgrouping, vector pairs, filter and title. It owns the data's
// modified state as far as the main window is concerned, and closing it
// closes the whole desktop.
class TStatusWin : public TPlxForm {
    Q_OBJECT
public:
    // The one status window, made with its settings and shown.
    static TStatusWin *Create();
    ~TStatusWin() override;

    QGroupBox *GroupBox1 = nullptr;
    QLabel *DataFilename = nullptr;
    QLabel *FileInfo = nullptr;

    void RefreshInfo();
    int CaptionHeight() const;
    int PreferredHeight() const;

    bool GetModified() const override;
    void SetModified(bool value) override;
    void LoadWindowSettings() override;
    bool CloseQuery() override;

protected:
    TStatusWin();
    void FormShow() override;
    bool CloseRequested() override;
    bool ConfirmCloseWhileBusy() override;
};

} // namespace zav
