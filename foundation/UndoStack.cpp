/*
 * Runs editing commands and keeps them in one vector that an index splits into done commands and
 * commands that can be redone. A new command runs first, then the redo tail goes, then the oldest
 * item if the stack is full, and only then is it pushed. Undo and redo just move the index and a
 * signed count of changes since the last save. That count, together with a flag for a saved point
 * that can no longer be reached, decides whether the document is modified.
 */
#include "foundation/UndoStack.h"

#include "base/StrFormat.h"
#include "foundation/BusyCursor.h"

#include <algorithm>

namespace zav {

namespace {

std::function<void(bool)> &redrawSwitch()
{
    static std::function<void(bool)> s;
    return s;
}

// Redrawing off for the lifetime of the object, when asked for.
class TRedrawPause {
public:
    // Stays false when no switch is installed, because calling an empty std::function would throw.
    // The destructor turns redrawing back on even when a command raises.
    explicit TRedrawPause(bool pause) : m_paused(pause && redrawSwitch())
    {
        if (m_paused)
            redrawSwitch()(false);
    }
    ~TRedrawPause()
    {
        if (m_paused)
            redrawSwitch()(true);
    }
    TRedrawPause(const TRedrawPause &) = delete;
    TRedrawPause &operator=(const TRedrawPause &) = delete;

private:
    bool m_paused;
};

} // namespace

void SetUndoRedrawSwitch(std::function<void(bool enabled)> s)
{
    redrawSwitch() = std::move(s);
}

// At least 1, because a full stack deletes item 0 before pushing and needs one there.
TUndoStack::TUndoStack(int32_t capacity) : m_capacity(std::clamp(capacity, 1, MaxCapacity)) {}

TUndoStack::~TUndoStack()
{
    Clear();
}

void TUndoStack::Clear()
{
    while (!m_items.empty())
        m_items.pop_back();
    // The document itself is unchanged: it stays saved when it was at the
    // saved point, and otherwise can no longer get back to it.
    if (m_savedIndex != m_currentIndex)
        m_savedPointLost = true;
    m_currentIndex = -1;
    m_savedIndex = -1;
}

TUndoItem *TUndoStack::CurrentUndoItem() const
{
    return CanUndo() ? m_items[static_cast<std::size_t>(m_currentIndex)].get() : nullptr;
}

TUndoItem *TUndoStack::NextRedoItem() const
{
    return CanRedo() ? m_items[static_cast<std::size_t>(m_currentIndex + 1)].get() : nullptr;
}

void TUndoStack::deleteItem(int32_t index)
{
    m_items.erase(m_items.begin() + index);
}

bool TUndoStack::DoAction(std::unique_ptr<TUndoItem> Item, bool SuspendRedraw)
{
    // The command runs before the stack changes, so that a failed command
    // leaves the redo tail, the indexes and the modified count untouched.
    {
        THourGlass busy;
        TRedrawPause pause(SuspendRedraw);
        Item->SuspendRedraw = SuspendRedraw;
        Item->Execute();
    }
    // Returning before DiscardRedo keeps the redo tail, and the item is freed here.
    if (Item->ChangedNothing())
        return true;

    DiscardRedo();
    bool kept = true;
    if (Count() >= m_capacity) {
        deleteItem(0);
        // The indexes shift down by one. With capacity 3 and a save at index 0, the first drop
        // gives -1, still reached by undoing all three commands; the next gives -2, which no undo
        // can reach.
        if (--m_savedIndex < -1)
            m_savedPointLost = true;
        kept = false;
    }
    m_items.push_back(std::move(Item));
    m_currentIndex = Count() - 1;
    ++m_modifiedCount;
    return kept;
}

void TUndoStack::DiscardRedo()
{
    if (!CanRedo())
        return;
    // The count alone would mislead here: save at index 2, undo one (count -1), run another
    // command (count 0), and the document differs from the saved one.
    if (m_savedIndex > m_currentIndex)
        m_savedPointLost = true;
    // Runs from the end so that the remaining indexes stay valid.
    for (int32_t i = Count() - 1; i > m_currentIndex; --i)
        deleteItem(i);
}

void TUndoStack::Undo(int Count)
{
    THourGlass busy;
    if (!CanUndo())
        return;
    // The first item decides about redrawing for the whole batch.
    TRedrawPause pause(CurrentUndoItem()->SuspendRedraw);
    for (int i = 0; i < Count && CanUndo(); ++i) {
        // The index moves only after the item has succeeded, so a raising item remains the current
        // one.
        CurrentUndoItem()->Undo();
        --m_currentIndex;
        --m_modifiedCount;
    }
}

void TUndoStack::Redo(int Count)
{
    THourGlass busy;
    if (!CanRedo())
        return;
    TRedrawPause pause(NextRedoItem()->SuspendRedraw);
    for (int i = 0; i < Count && CanRedo(); ++i) {
        NextRedoItem()->Redo();
        ++m_currentIndex;
        ++m_modifiedCount;
    }
}

TUndoActionState TUndoStack::GetUndoState() const
{
    if (const TUndoItem *item = CurrentUndoItem())
        return {item->GetUndoCaption(), item->GetUndoHint(), true};
    return {"&Undo", "Command not available; nothing to undo.", false};
}

TUndoActionState TUndoStack::GetRedoState() const
{
    if (const TUndoItem *item = NextRedoItem())
        return {item->GetRedoCaption(), item->GetRedoHint(), true};
    return {"&Redo", "Command not available; nothing to redo.", false};
}

bool TUndoStack::IsModified() const
{
    return m_savedPointLost || m_modifiedCount != 0;
}

void TUndoStack::SetModifiedState(bool Value)
{
    if (Value)
        return;
    m_modifiedCount = 0;
    m_savedIndex = m_currentIndex;
    m_savedPointLost = false;
}

std::string TUndoStack::FullStackMessage() const
{
    return Format("Undo Stack is full; only the last %d actions can be undone", m_capacity);
}

} // namespace zav
