/*
 * Drives the undo stack with items that each append one letter, so the document text shows which
 * commands are in effect and in what order. Each item logs its letter when destroyed, which shows
 * when the stack, as owner, lets go of it. Around this the tests check three counters that must
 * agree after success and failure alike: the current index, the distance from the saved state, and
 * the global hourglass count.
 */
#include "base/Exceptions.h"
#include "base/StrFormat.h"
#include "foundation/BusyCursor.h"
#include "foundation/UndoStack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zav;

namespace {

// Appends its letter to a shared document text; undo takes it off again.
class TAppendItem : public TUndoItem {
public:
    // The text and the log are held by reference and must outlive the stack that owns the item.
    // The fixture members do, as each stack is local to a test.
    TAppendItem(std::string &doc, char letter, std::vector<std::string> &freed, bool failExecute = false)
        : m_doc(doc), m_letter(letter), m_freed(freed), m_failExecute(failExecute)
    {
    }
    ~TAppendItem() override { m_freed.push_back(std::string(1, m_letter)); }

    std::string GetUndoHint() const override { return Format("Undo typing \"%c\"", m_letter); }
    std::string GetUndoCaption() const override { return "&Undo typing"; }
    std::string GetRedoCaption() const override { return "&Redo typing"; }

    void Execute() override
    {
        // Throws before touching the text, so a failed command has nothing to take back.
        if (m_failExecute)
            throw Exception("disk full");
        m_doc += m_letter;
    }
    void Undo() override
    {
        if (failUndo)
            throw Exception("cannot undo");
        // Removes the last letter without checking that it is its own, which is right only while
        // items are undone in exactly the reverse order.
        m_doc.pop_back();
    }
    void Redo() override { m_doc += m_letter; }

    // Public, unlike failExecute, because it is set after the item has been executed and sits on
    // the stack.
    bool failUndo = false;

private:
    std::string &m_doc;
    char m_letter;
    std::vector<std::string> &m_freed;
    bool m_failExecute;
};

class UndoStackTest : public ::testing::Test {
protected:
    std::string doc;
    std::vector<std::string> freed;

    bool push(TUndoStack &stack, char letter)
    {
        // The result is false when a full stack had to drop its oldest item; the command is
        // carried out even then. The second argument says whether redrawing is to be switched off,
        // and here it is not.
        return stack.DoAction(std::make_unique<TAppendItem>(doc, letter, freed), false);
    }
};

} // namespace

TEST_F(UndoStackTest, NewStackHasNothingToUndoOrRedo)
{
    TUndoStack stack;
    EXPECT_FALSE(stack.CanUndo());
    EXPECT_FALSE(stack.CanRedo());
    EXPECT_FALSE(stack.IsModified());
    EXPECT_EQ(stack.Capacity(), 134217727);
    const TUndoActionState undo = stack.GetUndoState();
    EXPECT_EQ(undo.Caption, "&Undo");
    EXPECT_EQ(undo.Hint, "Command not available; nothing to undo.");
    EXPECT_FALSE(undo.Enabled);
    const TUndoActionState redo = stack.GetRedoState();
    EXPECT_EQ(redo.Caption, "&Redo");
    EXPECT_EQ(redo.Hint, "Command not available; nothing to redo.");
    EXPECT_FALSE(redo.Enabled);

    // Nothing to do still turns the busy cursor on and off.
    stack.Undo();
    stack.Redo();
    // The index names the item that the next undo would take back, so -1 means there is none.
    EXPECT_EQ(stack.CurrentIndex(), -1);
    EXPECT_EQ(HourGlassCount(), 0);
}

TEST_F(UndoStackTest, CaptionsAndHintsFollowTheItems)
{
    TUndoStack stack;
    push(stack, 'a');
    TUndoActionState undo = stack.GetUndoState();
    EXPECT_EQ(undo.Caption, "&Undo typing");
    EXPECT_EQ(undo.Hint, "Undo typing \"a\"");
    EXPECT_TRUE(undo.Enabled);
    stack.Undo();
    const TUndoActionState redo = stack.GetRedoState();
    EXPECT_EQ(redo.Caption, "&Redo typing");
    EXPECT_EQ(redo.Hint, "Redo last action"); // the default
    EXPECT_TRUE(redo.Enabled);
    EXPECT_FALSE(stack.GetUndoState().Enabled);
}

TEST_F(UndoStackTest, NewCommandDiscardsTheRedoTail)
{
    TUndoStack stack;
    push(stack, 'a');
    push(stack, 'b');
    stack.Undo();
    EXPECT_EQ(doc, "a");
    // The undone "b" sits above the current index and is freed to make room, so "c" takes index 1.
    // The modified count went 1, 2, 1 and is now 2 again.
    push(stack, 'c');
    EXPECT_EQ(freed, std::vector<std::string>{"b"});
    EXPECT_EQ(stack.Count(), 2);
    EXPECT_EQ(stack.CurrentIndex(), 1);
    EXPECT_EQ(stack.ModifiedCount(), 2);
    EXPECT_EQ(doc, "ac");
    // Asking for more than there is stops at the bottom: two items are undone and the other three
    // steps do nothing.
    stack.Undo(5);
    EXPECT_EQ(doc, "");
    stack.Redo(1);
    EXPECT_EQ(doc, "a");
}

TEST_F(UndoStackTest, BoundedStackDropsTheOldestAndSaysSo)
{
    TUndoStack stack(2);
    EXPECT_TRUE(push(stack, 'a'));
    EXPECT_TRUE(push(stack, 'b'));
    EXPECT_FALSE(push(stack, 'c'));
    EXPECT_EQ(freed, std::vector<std::string>{"a"});
    EXPECT_EQ(stack.Count(), 2);
    EXPECT_EQ(stack.CurrentIndex(), 1);
    EXPECT_EQ(doc, "abc"); // carried out all the same
    EXPECT_EQ(stack.FullStackMessage(), "Undo Stack is full; only the last 2 actions can be undone");
    // Undoes "c" and "b". The item for "a" was dropped, so its letter stays for good.
    stack.Undo(2);
    EXPECT_EQ(doc, "a");
    EXPECT_FALSE(stack.CanUndo());
}

TEST_F(UndoStackTest, ModifiedStateFollowsTheSavedPoint)
{
    TUndoStack stack;
    push(stack, 'a');
    EXPECT_TRUE(stack.IsModified());
    stack.SetModifiedState(false);
    EXPECT_FALSE(stack.IsModified());
    // Undoing past the saved point gives -1, and any distance from 0 counts as modified, not just
    // a positive one.
    stack.Undo();
    EXPECT_TRUE(stack.IsModified());
    EXPECT_EQ(stack.ModifiedCount(), -1);
    stack.Redo();
    EXPECT_FALSE(stack.IsModified());
    // Passing true at the saved point does not make the document modified.
    stack.SetModifiedState(true);
    EXPECT_FALSE(stack.IsModified());
}

TEST_F(UndoStackTest, DiscardedSavedPointKeepsTheDocumentModified)
{
    // Save, undo, new command: the count is back at 0 but the saved text
    // "ab" can no longer be reached.
    TUndoStack stack;
    push(stack, 'a');
    push(stack, 'b');
    stack.SetModifiedState(false);
    stack.Undo();
    push(stack, 'c');
    EXPECT_EQ(stack.ModifiedCount(), 0);
    EXPECT_TRUE(stack.IsModified());
    // This takes the count to -1 with "a" as the text, which is not the saved text either.
    stack.Undo();
    EXPECT_TRUE(stack.IsModified());
    // Saving again sets a new reachable point, so the lost one no longer matters.
    stack.SetModifiedState(false);
    EXPECT_FALSE(stack.IsModified());

    // Saved before any command; the command that led away from the saved
    // state is dropped from a full stack.
    TUndoStack bounded(1);
    bounded.SetModifiedState(false);
    push(bounded, 'x');
    push(bounded, 'y');
    // "y" pushed "x" out and made the count 2. Undoing it gives 1 and empties the undo side, so 0
    // cannot be reached any more.
    bounded.Undo();
    EXPECT_EQ(bounded.ModifiedCount(), 1);
    EXPECT_TRUE(bounded.IsModified());

    // Dropping commands older than the saved point does no harm.
    TUndoStack roomy(2);
    push(roomy, 'p');
    push(roomy, 'q');
    roomy.SetModifiedState(false);
    push(roomy, 'r');
    // Pushing "r" dropped "p" and made the count 1. Undoing it returns to 0, where the text is
    // "pq" as saved.
    roomy.Undo();
    EXPECT_FALSE(roomy.IsModified());
}

TEST_F(UndoStackTest, FailedCommandLeavesTheStackAsItWas)
{
    TUndoStack stack;
    push(stack, 'a');
    push(stack, 'b');
    stack.Undo();
    stack.SetModifiedState(false);
    // The stack holds "a" as current and "b" for redo. The item has to run before the redo tail is
    // cut, because once "b" was freed a failure could not bring it back. Only the failed item
    // itself is destroyed.
    EXPECT_THROW(stack.DoAction(std::make_unique<TAppendItem>(doc, 'x', freed, true), true), Exception);
    EXPECT_EQ(freed, std::vector<std::string>{"x"});
    EXPECT_EQ(stack.Count(), 2);
    EXPECT_EQ(stack.CurrentIndex(), 0);
    EXPECT_EQ(stack.ModifiedCount(), 0);
    EXPECT_FALSE(stack.IsModified());
    EXPECT_TRUE(stack.CanRedo()); // the redo tail is still there
    EXPECT_EQ(HourGlassCount(), 0);
    stack.Redo();
    EXPECT_EQ(doc, "ab");
}

TEST_F(UndoStackTest, FailedUndoKeepsTheIndexesBeforeTheFailingItem)
{
    TUndoStack stack;
    push(stack, 'a');
    push(stack, 'b');
    // The cast holds because push puts nothing but TAppendItem on the stack.
    static_cast<TAppendItem *>(stack.Item(0))->failUndo = true;
    EXPECT_THROW(stack.Undo(2), Exception);
    // "b" was undone before "a" threw. That step still counts, so the index went from 1 to 0 and
    // the modified count from 2 to 1; otherwise the stack would disagree with the text.
    EXPECT_EQ(stack.CurrentIndex(), 0);
    EXPECT_EQ(stack.ModifiedCount(), 1);
    EXPECT_EQ(HourGlassCount(), 0);
}

TEST_F(UndoStackTest, RedrawIsSwitchedOffOnlyForItemsThatAskAndAlwaysBackOn)
{
    std::vector<bool> switches;
    SetUndoRedrawSwitch([&](bool on) { switches.push_back(on); });
    TUndoStack stack;
    push(stack, 'a');
    EXPECT_TRUE(switches.empty());
    stack.DoAction(std::make_unique<TAppendItem>(doc, 'b', freed), true);
    stack.Undo();
    EXPECT_THROW(stack.DoAction(std::make_unique<TAppendItem>(doc, 'x', freed, true), true), Exception);
    // One off and on pair each for the command, its undo and the failing command. Undo takes no
    // such argument, so the wish is remembered with the item.
    EXPECT_EQ(switches, (std::vector<bool>{false, true, false, true, false, true}));
    // The switch is global and its lambda refers to a local vector, so it must be removed before
    // the test returns.
    SetUndoRedrawSwitch({});
}

TEST_F(UndoStackTest, ClearFreesNewestFirst)
{
    {
        TUndoStack stack;
        push(stack, 'a');
        push(stack, 'b');
        push(stack, 'c');
        stack.Undo();
        // Clearing takes the redo tail too: "c" is already undone, yet it is freed, and first,
        // being the newest.
        stack.Clear();
        EXPECT_EQ(stack.Count(), 0);
        EXPECT_FALSE(stack.CanRedo());
        EXPECT_EQ(freed, (std::vector<std::string>{"c", "b", "a"}));
        push(stack, 'd');
    }
    // The stack went out of scope with "d" still on it, so its destructor freed the item.
    EXPECT_EQ(freed.back(), "d");
}
