#pragma once

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;

namespace zav {

// The most recently used files, newest first, kept in the settings
// (section "RecentFiles" below IniFileName: "Num" and "File1".."FileN")
// and shown as numbered entries ("&1 name") under the File > Reopen menu.
class TRecentFileList2 : public QObject {
    Q_OBJECT
public:
    using TActionEvent = std::function<void(QAction *)>;

    explicit TRecentFileList2(QObject *owner = nullptr);

    // The settings key the list lives under ("Software\Dravikon\Zavina").
    void SetIniFileName(const std::string &key) { m_iniFileName = key; }
    const std::string &IniFileName() const { return m_iniFileName; }
    // The menu the entries go under; its present items stay above them.
    void SetReopenMenu(QMenu *menu);
    QMenu *ReopenMenu() const { return m_reopenMenu; }
    // Given to every entry's action: run when chosen, and before the menu
    // opens (to enable or disable the entry).
    TActionEvent OnExecute, OnUpdate;

    int MaxRecFiles() const { return m_maxRecFiles; }
    // Sets the length, then loads and saves the list, so that a shorter
    // length cuts the stored list too.
    void SetMaxRecFiles(int count);
    int MaxNameLength = 60;

    // Loads the stored list once the key is known.
    void Loaded();
    int Count() const { return static_cast<int>(m_entries.size()); }
    std::vector<std::string> FileNames() const;
    QAction *EntryAction(int index) const { return m_entries.at(static_cast<std::size_t>(index)).action; }

    // Puts the file at the top (moving it there when listed already).
    void AddFile(const std::string &fileName);
    // The file of an entry's action; a file that has disappeared leaves the
    // list (the caller reports it when it fails to open it).
    std::string GetActionFileName(QAction *action);

    void LoadList();
    void SaveList();

private:
    struct Entry {
        std::string fileName;
        QAction *action;
    };
    QAction *MakeAction(const std::string &fileName, int position);
    void Renumber();
    void UpdateMenu();
    void Clear();

    std::vector<Entry> m_entries;
    std::string m_iniFileName;
    QMenu *m_reopenMenu = nullptr;
    int m_fixedItems = 0;
    int m_maxRecFiles = 5;
    QAction *m_separator = nullptr;
};

// The form of a file name shown in the menu: leading folders are replaced
// by "..." until the name fits in maxLength characters or only the
// file's own name is left.
std::string ShortenRecentFileName(const std::string &fileName, int maxLength);

} // namespace zav
