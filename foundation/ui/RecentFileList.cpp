/*
 * Keeps the recent files as pairs of name and menu action, mirrored in the settings and in the
 * Reopen menu. The entries are the master copy: a change is made there, then UpdateMenu rebuilds
 * the menu part and SaveList rewrites the stored section. The actions belong to the list object,
 * not to the menu, so they can be taken out and put back freely. Captions carry the position
 * number, which Renumber corrects after entries have moved.
 */
#include "foundation/ui/RecentFileList.h"

#include "base/Exceptions.h"
#include "base/StrFormat.h"
#include "foundation/PlxDLib.h"
#include "foundation/PlxIniFile.h"
#include "foundation/SettingsFallback.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <filesystem>

namespace zav {

namespace {

constexpr const char *Section = "RecentFiles";

// The settings under the list's key, in the same store as the program's.
TPlxIniFile openSettings(const std::string &key)
{
    const auto file = AppSettings && AppSettings->Store() ? AppSettings->Store()->File() : TRegistryStore::DefaultFile();
    return TPlxIniFile(key, TPlxIniFile::RegistryMode, file);
}

// Replaces the first folder of a path by "...": "/a/b/" gives "/.../b/",
// "/.../b/" gives "/.../", a path of one folder becomes empty.
std::string dropLeadingDir(std::string path)
{
    if (path == "/")
        return {};
    std::string lead;
    if (!path.empty() && path[0] == '/') {
        lead = "/";
        path.erase(0, 1);
    }
    if (path.rfind(".../", 0) == 0)
        path.erase(0, 4);
    const auto slash = path.find('/');
    path = slash == std::string::npos ? std::string() : ".../" + path.substr(slash + 1);
    return lead + path;
}

} // namespace

// With maxLength 15, "/home/work/docs/a.txt" (21) becomes "/.../work/docs/a.txt" (20), then
// "/.../docs/a.txt" (15) and stops. Lengths are counted in bytes. A short folder can make the path
// longer for one round ("/a/b/" to "/.../b/"), but each round uses up a folder, so the loop ends,
// at the latest with the bare name.
std::string ShortenRecentFileName(const std::string &fileName, int maxLength)
{
    const auto slash = fileName.rfind('/');
    if (slash == std::string::npos)
        return fileName;
    std::string path = fileName.substr(0, slash + 1);
    const std::string name = fileName.substr(slash + 1);
    std::string result = fileName;
    while (static_cast<int>(result.size()) > maxLength && !path.empty()) {
        // dropLeadingDir would turn "/.../" into "/", making the file look as if it lay in the
        // root; ".../" comes first instead, then nothing.
        path = path == "/.../" ? ".../" : dropLeadingDir(path);
        result = path + name;
    }
    return result;
}

TRecentFileList2::TRecentFileList2(QObject *owner) : QObject(owner) {}

void TRecentFileList2::SetReopenMenu(QMenu *menu)
{
    m_reopenMenu = menu;
    // Counted before any entry is added: UpdateMenu treats whatever stands at this index or later
    // as its own and removes it.
    m_fixedItems = menu ? static_cast<int>(menu->actions().size()) : 0;
    if (!menu)
        return;
    // OnUpdate is looked up when the menu opens, so it may be assigned after this call.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        if (OnUpdate)
            for (const Entry &entry : m_entries)
                OnUpdate(entry.action);
    });
    UpdateMenu();
}

void TRecentFileList2::SetMaxRecFiles(int count)
{
    // The load reads at most this many names, and the save then drops the rest from the settings.
    m_maxRecFiles = count;
    LoadList();
    SaveList();
}

void TRecentFileList2::Loaded()
{
    if (!m_iniFileName.empty())
        LoadList();
}

std::vector<std::string> TRecentFileList2::FileNames() const
{
    std::vector<std::string> names;
    for (const Entry &entry : m_entries)
        names.push_back(entry.fileName);
    return names;
}

// The file "a&b.txt" at position 1 gets the caption "&1 a&&b.txt".
QAction *TRecentFileList2::MakeAction(const std::string &fileName, int position)
{
    auto *action = new QAction(this);
    // An "&" in the name is doubled so that it shows instead of underlining
    // the next character; the leading one makes the number the accelerator.
    const QString shown = QString::fromStdString(ShortenRecentFileName(fileName, MaxNameLength))
                              .replace(QLatin1Char('&'), QStringLiteral("&&"));
    action->setText(QString::fromStdString(Format("&%d%s", position, " ")) + shown);
    connect(action, &QAction::triggered, this, [this, action] {
        if (OnExecute)
            OnExecute(action);
    });
    return action;
}

void TRecentFileList2::Renumber()
{
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const QString caption = m_entries[i].action->text();
        // The number holds no space, so the first space ends it: "&3 my file.txt" yields "my
        // file.txt", with doubled "&" kept as they are.
        const QString shortened = caption.mid(caption.indexOf(QLatin1Char(' ')) + 1);
        // The name is inserted last, so a "%1" inside it is not taken for a placeholder.
        m_entries[i].action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(shortened));
    }
}

void TRecentFileList2::Clear()
{
    // Deleting an action also takes it out of the menu that shows it.
    for (Entry &entry : m_entries)
        delete entry.action;
    m_entries.clear();
}

void TRecentFileList2::LoadList()
{
    Clear();
    // Loaded whether or not the menu exists yet: a list read before its
    // menu must not come out empty and then be saved empty.
    if (m_iniFileName.empty())
        return;
    const TPlxIniFile settings = openSettings(m_iniFileName);
    const int stored = ReadIntegerOrDefault(settings, Section, "Num", 0);
    // Blank names are skipped and the numbering closes up: of four stored names with File2 empty,
    // the other three become 1, 2 and 3.
    for (int k = 1; k <= std::min(stored, m_maxRecFiles); ++k) {
        const std::string fileName = settings.ReadString(Section, "File" + std::to_string(k), "");
        if (!fileName.empty())
            m_entries.push_back({fileName, MakeAction(fileName, Count() + 1)});
    }
    UpdateMenu();
}

void TRecentFileList2::SaveList()
{
    if (m_iniFileName.empty())
        return;
    TPlxIniFile settings = openSettings(m_iniFileName);
    // Erased first, or a list cut from five to three would leave File4 and File5 behind.
    settings.EraseSection(Section);
    settings.WriteInteger(Section, "Num", Count());
    for (int k = 1; k <= Count(); ++k)
        settings.WriteString(Section, "File" + std::to_string(k), m_entries[static_cast<std::size_t>(k - 1)].fileName);
}

void TRecentFileList2::AddFile(const std::string &fileName)
{
    if (m_maxRecFiles <= 0)
        return;
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const Entry &entry) { return SameFileName(entry.fileName, fileName); });
    if (found == m_entries.end()) {
        m_entries.insert(m_entries.begin(), {fileName, MakeAction(fileName, 1)});
    } else {
        // Copied before erase() invalidates the iterator. The entry keeps its action and the
        // spelling of the name it was first listed with.
        const Entry moved = *found;
        m_entries.erase(found);
        m_entries.insert(m_entries.begin(), moved);
    }
    Renumber();
    // The oldest entries are at the back, so a sixth file in a list of five pushes out the last
    // one.
    while (Count() > m_maxRecFiles) {
        delete m_entries.back().action;
        m_entries.pop_back();
    }
    UpdateMenu();
    SaveList();
}

std::string TRecentFileList2::GetActionFileName(QAction *action)
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const Entry &entry) { return entry.action == action; });
    if (found == m_entries.end())
        return {};
    // Copied because the entry may be erased below; the name is returned even then. An action not
    // in the list gives an empty string.
    const std::string fileName = found->fileName;
    std::error_code error;
    // With the error code, a path that cannot be examined counts as missing rather than throwing.
    if (!std::filesystem::exists(fileName, error)) {
        // Chosen from the menu, the action is still delivering its signal.
        found->action->deleteLater();
        m_entries.erase(found);
        Renumber();
        UpdateMenu();
        SaveList();
    }
    return fileName;
}

void TRecentFileList2::UpdateMenu()
{
    if (!m_reopenMenu)
        return;
    const QList<QAction *> items = m_reopenMenu->actions();
    // The items are only detached, since the list still owns its actions; the separator among them
    // is deleted next.
    for (qsizetype i = m_fixedItems; i < items.size(); ++i)
        m_reopenMenu->removeAction(items[i]);
    delete m_separator;
    m_separator = nullptr;
    if (m_maxRecFiles <= 0 || m_entries.empty())
        return;
    // A separator is needed only when fixed items stand above the entries.
    if (m_fixedItems > 0)
        m_separator = m_reopenMenu->addSeparator();
    for (const Entry &entry : m_entries)
        m_reopenMenu->addAction(entry.action);
}

} // namespace zav
