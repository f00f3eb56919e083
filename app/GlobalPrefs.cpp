/*
 * Answers each preference query by reading the settings store with a default, keeping nothing
 * between calls, so a stored change shows at the next query. The boolean getters go through flag
 * and their setters through setFlag. Writes are dropped while AppSettings is null.
 */
#include "app/GlobalPrefs.h"

#include "app/AppTheme.h"
#include "foundation/PlxIniFile.h"
#include "foundation/SettingsFallback.h"
#include "foundation/ui/ThemeColor.h"

#include <algorithm>

namespace zav {

TGlobalPrefs *GlobalPrefs = nullptr;

bool TGlobalPrefs::flag(const char *name, bool def) const
{
    return ReadBoolOrDefault(Section, name, def);
}

void TGlobalPrefs::setFlag(const char *name, bool value) const
{
    if (AppSettings)
        AppSettings->WriteInteger(Section, name, value ? 1 : 0);
}

int32_t TGlobalPrefs::GetThemeColor() const
{
    return ReadIntegerOrDefault("", "ThemeColor", clBtnFace);
}

void TGlobalPrefs::SetThemeColor(int32_t color) const
{
    if (AppSettings)
        AppSettings->WriteInteger("", "ThemeColor", color);
}

bool TGlobalPrefs::GetCreateBAKFiles() const
{
    return flag("CreateBAKFiles_Checked", true);
}

bool TGlobalPrefs::GetGridDataEditor() const
{
    return flag("GridDataEditor_Checked", true);
}

bool TGlobalPrefs::GetGridResWin() const
{
    return flag("GridResWin_Checked", false);
}

bool TGlobalPrefs::GetGroupVer1() const
{
    return flag("GroupVer1_Checked", false);
}

void TGlobalPrefs::SetGroupVer1(bool value) const
{
    setFlag("GroupVer1_Checked", value);
}

bool TGlobalPrefs::GetAutoRestore() const
{
    return flag("AutoRestore_Checked", false);
}

void TGlobalPrefs::SetAutoRestore(bool value) const
{
    setFlag("AutoRestore_Checked", value);
}

int TGlobalPrefs::GetRecentFiles() const
{
    if (!AppSettings)
        return DefaultRecentFiles;
    // Written as text by the preferences dialog; a number stored by hand counts too.
    const int32_t value = ReadIntegerOrDefault(Section, "RecentFiles_Value", DefaultRecentFiles);
    // A stored 50 gives 20, and a stored -3 gives 0.
    return std::clamp<int32_t>(value, 0, MaxRecentFiles);
}

int TGlobalPrefs::GetThemeIndex() const
{
    const int32_t stored = ReadIntegerOrDefault(Section, "ThemeCombo_ItemIndex", -1);
    // -1 marks a theme never chosen, so a stored -1 is replaced just as an absent value is.
    if (stored != -1)
        return stored;
    const int current = CurrentThemeIndex();
    // Storing the theme in use fixes the answer: later calls return this number even if
    // CurrentThemeIndex would then say otherwise.
    if (AppSettings)
        AppSettings->WriteInteger(Section, "ThemeCombo_ItemIndex", current);
    return current;
}

} // namespace zav
