#pragma once

#include "datamodel/DataClipboard.h"

namespace zav {

// The data set's clipboard over the desktop's: the text as plain text and
// the column types under a private MIME type, in one QMimeData so that
// both arrive and leave together.
class TQtDataClipboard : public TDataClipboard {
public:
    // The MIME type of the "CF_ZAVDATATYPES" block.
    static constexpr const char *TypesMimeType = "application/x-zavina-cf-zavdatatypes";

    void SetContents(const std::string &text, const std::string &typesBlock) override;
    std::string GetText() const override;
    std::optional<std::string> GetTypesBlock() const override;
};

// True when the desktop's clipboard holds text now: what Paste needs.
bool DesktopClipboardHasText();

// Installs a TQtDataClipboard for as long as the object lives.
class TScopedQtDataClipboard {
public:
    TScopedQtDataClipboard() : m_previous(SetDataClipboard(&m_clipboard)) {}
    ~TScopedQtDataClipboard() { SetDataClipboard(m_previous); }
    TScopedQtDataClipboard(const TScopedQtDataClipboard &) = delete;
    TScopedQtDataClipboard &operator=(const TScopedQtDataClipboard &) = delete;

private:
    TQtDataClipboard m_clipboard;
    TDataClipboard *m_previous;
};

} // namespace zav
