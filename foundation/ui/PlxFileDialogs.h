#pragma once

#include <QFileDialog>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

namespace zav {

// What the information panel shows of a data file, in this order: title
// caption, title, variables caption, cases caption, number of variables,
// number of cases.
using TPlxInfoStrings = std::array<std::string, 6>;
using TPlxFileInfoEvent = std::function<void(const std::string &fileName, TPlxInfoStrings &info)>;

// The program's open dialog: the file dialog with a list of the ten
// folders used last (kept in the settings under RegistryRoot, section
// "RecentDir", values "File1".."FileN", newest first), an information
// panel for data files and a read-only choice. Filters are given in the
// form "Description|*.ext|Description|*.ext;*.ext2" and chosen by a
// 1-based index.
class TOpenPlxFileDialog : public QFileDialog {
    Q_OBJECT
public:
    static constexpr int MaxRecentDirs = 10;

    explicit TOpenPlxFileDialog(QWidget *parent = nullptr);

    // Settings key of the recent folders; "Software\Dravikon" when empty.
    std::string RegistryRoot;
    const std::string RecentSection = "RecentDir";
    // No information panel: for text files.
    bool TextFileMode = false;
    TPlxFileInfoEvent OnFileInfo;

    void SetFilter(const std::string &filter);
    void SetFilterIndex(int index);
    int FilterIndex() const;
    void SetFileName(const std::string &fileName);
    std::string FileName() const;
    bool ReadOnlyChecked() const;
    // For dialogs whose files are only read from or written to: no
    // read-only choice.
    void HideReadOnlyChoice();

    // Runs the dialog; true on OK.
    bool Execute();

    const std::vector<std::string> &RecentDirs() const { return m_recentDirs; }
    // Puts a folder at the top of the list (once), keeping ten.
    void AddRecentDir(const std::string &folder);

    QComboBox *RecDirCombo = nullptr;
    QWidget *RecDirPanel = nullptr;
    QFrame *FileInfoPanel = nullptr;
    QLabel *TitleLabel = nullptr, *FileTitle = nullptr, *VarLab = nullptr, *Vars = nullptr, *CaseLab = nullptr,
           *Cases = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    virtual void DialogShow();
    QLineEdit *FileNameEdit() const;

private:
    // Wide enough for the side panel's entries and the file list's size,
    // type and date columns (at the first showing).
    void FitToColumns();
    // What the side panel needs for its widest entry.
    int SidePanelWidth() const;
    // The file list's columns as wide as their commonest texts; returns the
    // list's width.
    int FitListColumns();
    // Once a folder has been read, its size, type and date columns grow to
    // what they show.
    void WidenColumnsToContents();
    // The side panel takes from the file list what its entries lack.
    void WidenSidePanel(int lacking);
    void LoadRecentDirs();
    void SaveRecentDirs() const;
    void FillRecentCombo();
    void RecDirComboChange(int index);
    void SelectionChange(const QString &path);

    std::vector<std::string> m_recentDirs;
    QCheckBox *m_readOnly = nullptr;
    bool m_shownOnce = false;
};

// The save and export dialog: the "Export all pages" choice on request,
// and the typed name's extension following the chosen file type. It asks
// nothing about an existing file: the write road does, once the final name
// is known (foundation/WriteRoad.h).
class TSavePlxFileDialog : public TOpenPlxFileDialog {
    Q_OBJECT
public:
    explicit TSavePlxFileDialog(QWidget *parent = nullptr);

    bool ShowExportAll = false;
    QWidget *ExportAllPanel = nullptr;
    QCheckBox *ExportAll = nullptr;

    // One lower-case extension with its point per filter (".xlsx").
    const std::vector<std::string> &FilterExts() const { return m_filterExts; }
    void ParseFilterExts();
    // Gives the typed name the chosen type's extension.
    void TypeChange();

protected:
    void DialogShow() override;

private:
    std::vector<std::string> m_filterExts;
    // The name box's text before its latest change, to tell the user's
    // text from the dialog's own switching of the extension.
    QString m_previousText, m_currentText;
};

// Splits "Description|*.ext|..." into Qt's "Description (*.ext)" filters.
QStringList NameFiltersFromFilter(const std::string &filter);

} // namespace zav
