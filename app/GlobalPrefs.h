#pragma once

#include <cstdint>

namespace zav {

// The user's preferences, read from the settings at the moment they are
// needed (section "ZavPreferences" unless noted); no state of its own.
class TGlobalPrefs {
public:
    static constexpr const char *Section = "ZavPreferences";
    static constexpr int DefaultRecentFiles = 7;
    static constexpr int MaxRecentFiles = 20;

    // "ThemeColor" of the settings' root, a stored colour (0x00BBGGRR, or
    // the button-face system colour by default).
    int32_t GetThemeColor() const;
    void SetThemeColor(int32_t color) const;

    bool GetCreateBAKFiles() const;
    bool GetGridDataEditor() const;
    bool GetGridResWin() const;
    bool GetGroupVer1() const;
    void SetGroupVer1(bool value) const;
    bool GetAutoRestore() const;
    void SetAutoRestore(bool value) const;

    // Length of the recent-file list: "RecentFiles_Value", 7 when absent or
    // damaged, kept within 0..20.
    int GetRecentFiles() const;

    // The colour theme's number: "ThemeCombo_ItemIndex", or, when never
    // chosen, the theme in use, which is then stored.
    int GetThemeIndex() const;

private:
    bool flag(const char *name, bool def) const;
    void setFlag(const char *name, bool value) const;
};

// Created at start-up after the settings store.
extern TGlobalPrefs *GlobalPrefs;

} // namespace zav
