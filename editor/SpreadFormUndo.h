#pragma once

#include "foundation/UndoStack.h"

#include <QFont>

#include <cstdint>

namespace zav {

class TPlxSpreadDLL;
class TSpreadForm;
class TZavSpreadForm;

// Base of the undo items of the spreadsheet windows: the sheet and cell a
// command is about, and the view (active and top-left cells) to bring
// back when it is undone or redone.
class TSSBaseUndoItem : public TUndoItem {
public:
    // sheetIndex -1: the window's active sheet.
    TSSBaseUndoItem(int32_t sheetIndex, int32_t col, int32_t row, TSpreadForm *form);

    // Bring back the recorded sheet and view; descendants call them first.
    void Undo() override;
    void Redo() override;

    TPlxSpreadDLL *Sheet() const;

    int32_t Col, Row;
    int32_t ActiveCol = 1, ActiveRow = 1, LeftCol = 1, TopRow = 1;
    int32_t SheetIndex;
    TSpreadForm *Form;

protected:
    void RestoreView();
};

class TSSFontChangeUndoItem : public TSSBaseUndoItem {
public:
    TSSFontChangeUndoItem(int32_t sheetIndex, const QFont &newFont, int32_t col, int32_t row,
                          TSpreadForm *form);

    std::string GetUndoHint() const override { return "Undo change font"; }
    std::string GetRedoHint() const override { return "Redo change font"; }
    std::string GetUndoCaption() const override { return "&Undo font"; }
    std::string GetRedoCaption() const override { return "&Redo font"; }

    void Execute() override;
    void Undo() override;
    void Redo() override;

    QFont NewFont;
    QFont OldFont;

private:
    void Apply(const QFont &font);
};

class TSSFormatChangeUndoItem : public TSSBaseUndoItem {
public:
    TSSFormatChangeUndoItem(int32_t sheetIndex, uint16_t newDecimals, int32_t col, int32_t row,
                            TSpreadForm *form);

    std::string GetUndoHint() const override { return "Undo change decimal places"; }
    std::string GetRedoHint() const override { return "Redo change decimal places"; }
    std::string GetUndoCaption() const override { return "&Undo decimal places"; }
    std::string GetRedoCaption() const override { return "&Redo decimal places"; }

    void Execute() override;
    void Undo() override;
    void Redo() override;

    uint16_t OldDecimals;
    uint16_t NewDecimals;
};

// The same with the window's show-seconds flag changed alongside.
class TSSZavFormatChangeUndoItem : public TSSFormatChangeUndoItem {
public:
    TSSZavFormatChangeUndoItem(int32_t sheetIndex, bool newShowSeconds, uint16_t newDecimals,
                               int32_t col, int32_t row, TZavSpreadForm *form);

    void Execute() override;
    void Undo() override;

    bool OldShowSeconds;
    bool NewShowSeconds;

private:
    TZavSpreadForm *ZavForm() const;
};

} // namespace zav
