#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zav {

// One editing command that can do, undo and redo itself and describe
// itself in the Edit menu.
class TUndoItem {
public:
    virtual ~TUndoItem() = default;

    virtual std::string GetUndoHint() const { return "Undo last action"; }
    virtual std::string GetRedoHint() const { return "Redo last action"; }
    virtual std::string GetUndoCaption() const { return "&Undo"; }
    virtual std::string GetRedoCaption() const { return "&Redo"; }

    // Performs the command for the first time.
    virtual void Execute() = 0;
    virtual void Undo() = 0;
    // Performs the command again after an undo.
    virtual void Redo() = 0;
    // True when Execute found nothing to change: such a command is not kept.
    virtual bool ChangedNothing() const { return false; }

    // Set by TUndoStack::DoAction: while this item runs, redrawing of the
    // document area is switched off.
    bool SuspendRedraw = false;
};

// Caption, hint and enabled state of Edit > Undo or Edit > Redo.
struct TUndoActionState {
    std::string Caption;
    std::string Hint;
    bool Enabled = false;
};

// The commands of one document window, oldest first. Items up to
// CurrentIndex are done, those above it can be redone; a new command
// discards the redo tail, and at Capacity the oldest command goes.
//
// The stack remembers where the document was last saved. It reports the
// document unmodified only when undo and redo have led back to exactly
// that point; once the saved point is discarded (with the redo tail, or as
// the oldest command), the document stays modified until the next save.
class TUndoStack {
public:
    static constexpr int32_t MaxCapacity = 0x7FFFFFF;

    explicit TUndoStack(int32_t capacity = MaxCapacity);
    ~TUndoStack();
    TUndoStack(const TUndoStack &) = delete;
    TUndoStack &operator=(const TUndoStack &) = delete;

    // Frees every item, newest first.
    void Clear();

    bool CanUndo() const { return m_currentIndex >= 0; }
    bool CanRedo() const { return !m_items.empty() && m_currentIndex < Count() - 1; }
    TUndoItem *CurrentUndoItem() const;
    TUndoItem *NextRedoItem() const;

    // Executes Item and pushes it, unless it changed nothing. Returns false when the oldest command had
    // to be dropped to make room; the caller then tells the user with
    // FullStackMessage(). When Execute raises, the item is freed, the stack
    // stays as it was and the exception passes on.
    bool DoAction(std::unique_ptr<TUndoItem> Item, bool SuspendRedraw);
    // The commands that could be redone go: the document was changed by
    // other hands since they were undone.
    void DiscardRedo();
    // Undoes (redoes) up to Count commands; with nothing to undo (redo)
    // nothing changes. An exception from an item leaves the indexes as
    // they were before that item.
    void Undo(int Count = 1);
    void Redo(int Count = 1);

    TUndoActionState GetUndoState() const;
    TUndoActionState GetRedoState() const;

    bool IsModified() const;
    // false marks the current state as saved; true changes nothing.
    void SetModifiedState(bool Value);

    // "Undo Stack is full; only the last %d actions can be undone".
    std::string FullStackMessage() const;

    int32_t Count() const { return static_cast<int32_t>(m_items.size()); }
    TUndoItem *Item(int32_t index) const { return m_items.at(static_cast<std::size_t>(index)).get(); }
    int32_t CurrentIndex() const { return m_currentIndex; }
    // +1 per new or redone command, -1 per undone command, 0 after a save.
    int32_t ModifiedCount() const { return m_modifiedCount; }
    int32_t Capacity() const { return m_capacity; }

private:
    void deleteItem(int32_t index);

    std::vector<std::unique_ptr<TUndoItem>> m_items;
    int32_t m_capacity;
    int32_t m_currentIndex = -1;
    int32_t m_modifiedCount = 0;
    // CurrentIndex at the last save, and whether that point can still be
    // reached by undo and redo.
    int32_t m_savedIndex = -1;
    bool m_savedPointLost = false;
};

// Switches redrawing of the document area off (false) and back on with a
// full repaint (true) around commands that ask for it. The program installs
// it; without one nothing happens.
void SetUndoRedrawSwitch(std::function<void(bool enabled)> redrawSwitch);

} // namespace zav
