/*
 * Tests CardProgram through its public calls: single-selection rules and multi-selection edits as
 * tables of cases, then the undo and redo history, and whether the program differs from its saved
 * entries. Each case builds a fresh program, so no history or selection carries over from one case
 * to the next. The tables are the clearest statement of the selection rules: a change to
 * CardProgram that moves the selection differently shows up here as a failing row.
 */
#include "card_program.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace {

// One value for each single-selection edit a table row can ask for.
enum class Op { Remove, Up, Down, Add, Insert, Advance };

// In before, after and selected, a row of -1 means nothing is selected.
struct Case {
    const char* what;
    QStringList before;
    int selected;
    Op op;
    QStringList after;
    int selectedAfter;
};

} // namespace

TEST(CardProgram, SelectionRules) {
    const QStringList abc = {"A", "B", "C"};
    // In "insert goes before the selection", X goes in at row 2 and the selection follows C from
    // row 2 to row 3.
    const Case cases[] = {
        {"remove the last selects the new last", abc, 2, Op::Remove, {"A", "B"}, 1},
        {"remove the middle selects its successor", abc, 1, Op::Remove, {"A", "C"}, 1},
        {"remove the only entry selects nothing", {"A"}, 0, Op::Remove, {}, -1},
        {"remove with nothing selected", abc, -1, Op::Remove, abc, -1},
        {"up moves and follows", abc, 2, Op::Up, {"A", "C", "B"}, 1},
        {"up on the first does nothing", abc, 0, Op::Up, abc, 0},
        {"up with nothing selected", abc, -1, Op::Up, abc, -1},
        {"down moves and follows", abc, 0, Op::Down, {"B", "A", "C"}, 1},
        {"down on the last does nothing", abc, 2, Op::Down, abc, 2},
        {"add appends", abc, 1, Op::Add, {"A", "B", "C", "X"}, 1},
        {"insert goes before the selection", abc, 2, Op::Insert, {"A", "B", "X", "C"}, 3},
        {"insert with nothing selected appends", abc, -1, Op::Insert, {"A", "B", "C", "X"}, -1},
        {"advance moves on", abc, 0, Op::Advance, abc, 1},
        {"advance stays on the last", abc, 2, Op::Advance, abc, 2},
        {"advance with nothing selected", abc, -1, Op::Advance, abc, -1},
    };
    for (const Case& c : cases) {
        CardProgram program;
        program.setEntries(c.before);
        program.select(c.selected);
        switch (c.op) {
        case Op::Remove:
            program.removeSelected();
            break;
        case Op::Up:
            program.moveSelectedUp();
            break;
        case Op::Down:
            program.moveSelectedDown();
            break;
        case Op::Add:
            // The second argument chooses between appending (false) and inserting before the
            // selection (true); appending leaves the selection where it was.
            program.addCard("X", false);
            break;
        case Op::Insert:
            program.addCard("X", true);
            break;
        case Op::Advance:
            program.advanceAfterForwardStep();
            break;
        }
        // The case's text labels any failure.
        EXPECT_EQ(program.entries(), c.after) << c.what;
        EXPECT_EQ(program.selected(), c.selectedAfter) << c.what;
    }
}

// Several entries selected: they are removed and moved together, and follow their moves.
TEST(CardProgram, SeveralSelectedEntriesActTogether) {
    const QStringList abcde = {"A", "B", "C", "D", "E"};
    // To0, To3 and To5 are the rows given to moveSelectedTo; 5, the count, means the end.
    enum class Several { Remove, Up, Down, To0, To5, To3 };
    const struct {
        const char* what;
        QList<int> selection;
        // The cursor is the row selected() gives, one of the selected rows.
        int cursor;
        Several op;
        QStringList after;
        QList<int> selectionAfter;
        int cursorAfter;
    } cases[] = {
        {"remove two", {1, 3}, 3, Several::Remove, {"A", "C", "E"}, {1}, 1},
        {"remove the last two", {3, 4}, 4, Several::Remove, {"A", "B", "C"}, {2}, 2},
        {"remove all", {0, 1, 2, 3, 4}, 0, Several::Remove, {}, {}, -1},
        {"up together", {1, 3}, 3, Several::Up, {"B", "A", "D", "C", "E"}, {0, 2}, 2},
        {"up with the first among them", {0, 2}, 2, Several::Up, abcde, {0, 2}, 2},
        {"down together", {1, 2}, 1, Several::Down, {"A", "D", "B", "C", "E"}, {2, 3}, 2},
        {"down with the last among them", {2, 4}, 2, Several::Down, abcde, {2, 4}, 2},
        {"dragged to the top", {2, 4}, 4, Several::To0, {"C", "E", "A", "B", "D"}, {0, 1}, 1},
        {"dragged to the end", {0, 2}, 0, Several::To5, {"B", "D", "E", "A", "C"}, {3, 4}, 3},
        {"dragged into the middle", {0, 4}, 4, Several::To3, {"B", "C", "A", "E", "D"}, {2, 3}, 3},
    };
    // In "dragged into the middle", A and E go before D, the entry at row 3: B, C, A, E, D; they
    // end at rows 2 and 3, and the cursor follows E to row 3.
    for (const auto& c : cases) {
        // Labels every expectation of the loop with the case.
        SCOPED_TRACE(c.what);
        CardProgram program;
        program.setEntries(abcde);
        program.setSelection(c.selection, c.cursor);
        switch (c.op) {
        case Several::Remove:
            program.removeSelected();
            break;
        case Several::Up:
            program.moveSelectedUp();
            break;
        case Several::Down:
            program.moveSelectedDown();
            break;
        case Several::To0:
            program.moveSelectedTo(0);
            break;
        case Several::To5:
            program.moveSelectedTo(5);
            break;
        case Several::To3:
            program.moveSelectedTo(3);
            break;
        }
        EXPECT_EQ(program.entries(), c.after);
        EXPECT_EQ(program.selection(), c.selectionAfter);
        EXPECT_EQ(program.selected(), c.cursorAfter);
    }
}

namespace {

// The program as one step of the history leaves it.
struct State {
    // The entries, the selected rows and the cursor together, compared as a whole.
    QStringList entries;
    QList<int> selection;
    int cursor;
    // The defaulted comparison checks all three members, so EXPECT_EQ catches a wrong selection as
    // well as wrong entries.
    bool operator==(const State&) const = default;
};

State stateOf(const CardProgram& p) {
    return {p.entries(), p.selection(), p.selected()};
}

// Google Test finds this by name to print a State in a failure, e.g. "A,B selected 0 1 cursor 1".
void PrintTo(const State& s, std::ostream* os) {
    *os << s.entries.join(',').toStdString() << " selected";
    for (const int row : s.selection)
        *os << ' ' << row;
    *os << " cursor " << s.cursor;
}

} // namespace

// Each sequence of edits is undone step by step back to the start, then redone step by step:
// after each undo and each redo the list and its selection are as they were at that step.
TEST(CardProgram, UndoAndRedoRetraceEveryEdit) {
    using Edit = std::function<void(CardProgram&)>;
    // Changes only the selection, so it is never counted as a step.
    const Edit selectFirst = [](CardProgram& p) {
        p.select(0);
    };
    const struct {
        const char* what;
        std::vector<Edit> edits;
        int steps; // edits that change the entries
    } cases[] = {
        {"cards added and inserted",
         {[](CardProgram& p) { p.addCard("AV_10", false); },
          [](CardProgram& p) { p.addCard("TD_90", false); }, selectFirst,
          [](CardProgram& p) {
              p.addCard("B_C", true);
          }},
         3},
        {"removed, moved up and down",
         {[](CardProgram& p) { p.select(1); }, [](CardProgram& p) { p.removeSelected(); },
          [](CardProgram& p) { p.moveSelectedUp(); },
          [](CardProgram& p) {
              p.moveSelectedDown();
          }},
         3},
        {"several dragged, then removed",
         {[](CardProgram& p) {
              p.setSelection({0, 2}, 2);
          },
          [](CardProgram& p) { p.moveSelectedTo(4); },
          [](CardProgram& p) {
              p.removeSelected();
          }},
         2},
        {"cleared, then loaded",
         {selectFirst, [](CardProgram& p) { p.clear(); },
          [](CardProgram& p) {
              // Loading a new list replaces the entries and counts as one step.
              p.setEntries({"OUBLIE", "APPRENDS", "AV_20"}, "load");
          }},
         2},
        {"edits that change nothing are no step",
         {[](CardProgram& p) { p.moveSelectedUp(); }, [](CardProgram& p) { p.removeSelected(); },
          selectFirst, [](CardProgram& p) { p.moveSelectedUp(); },
          [](CardProgram& p) {
              // Setting the same entries again leaves the entries as they were, so it adds no
              // step.
              p.setEntries(p.entries());
          }},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CardProgram program;
        program.setEntries({"A", "B", "C", "D"});
        // The start is the saved state, so undoing every step must leave the program unmodified.
        program.markSaved();
        // states[0] is the start; each later element is the state after one step.
        std::vector<State> states = {stateOf(program)};
        for (const Edit& edit : c.edits) {
            const QStringList before = program.entries();
            edit(program);
            // A change of the selection alone is no step.
            if (program.entries() != before)
                states.push_back(stateOf(program));
        }
        // Checks that the table's count of steps matches what the edits did.
        ASSERT_EQ(static_cast<int>(states.size()) - 1, c.steps);
        EXPECT_EQ(program.isModified(), c.steps > 0);
        // Undoing is checked on the entries alone; redoing below checks the whole state, selection
        // and cursor included.
        for (int i = c.steps - 1; i >= 0; --i) {
            ASSERT_TRUE(program.canUndo());
            program.undo();
            EXPECT_EQ(stateOf(program).entries, states[i].entries) << "undo to step " << i;
        }
        EXPECT_FALSE(program.isModified());
        for (int i = 1; i <= c.steps; ++i) {
            ASSERT_TRUE(program.canRedo());
            program.redo();
            EXPECT_EQ(stateOf(program), states[i]) << "redo to step " << i;
        }
        // After every step is redone, nothing is left to redo.
        EXPECT_FALSE(program.canRedo());
    }
}

TEST(CardProgram, UndoPutsTheSelectionBackAndNamesTheStep) {
    CardProgram program;
    program.setEntries({"AV_10", "TD_90", "B_C", "AV_1"});
    program.select(1);
    program.removeSelected();
    // The undo text names the step and the card it removed.
    EXPECT_EQ(program.undoText(), "remove TD_90");
    program.setSelection({0, 1}, 1);
    program.moveSelectedDown();
    // After the removal the list is AV_10, B_C, AV_1; rows 0 and 1 move down together past AV_1,
    // which ends up first.
    EXPECT_EQ(program.entries(), QStringList({"AV_1", "AV_10", "B_C"}));
    EXPECT_EQ(program.undoText(), "move 2 entries down");
    program.undo();
    EXPECT_EQ(program.entries(), QStringList({"AV_10", "B_C", "AV_1"}));
    // Undoing the move gives back the selection and cursor as they were before it.
    EXPECT_EQ(program.selection(), QList<int>({0, 1}));
    EXPECT_EQ(program.selected(), 1);
    EXPECT_EQ(program.redoText(), "move 2 entries down");
    program.undo();
    EXPECT_EQ(program.entries(), QStringList({"AV_10", "TD_90", "B_C", "AV_1"}));
    // Undoing the removal selects TD_90 again, at row 1.
    EXPECT_EQ(program.selection(), QList<int>({1}));
    // A new edit after an undo forgets what could have been redone.
    program.addCard("AV_1", false);
    EXPECT_FALSE(program.canRedo());
    EXPECT_EQ(program.undoText(), "add AV_1");
}

// A program saved, changed and undone back to the saved entries has no unsaved change; a save
// that then falls out of the history can no longer be reached.
TEST(CardProgram, KnowsWhetherItDiffersFromItsFile) {
    CardProgram program;
    program.setEntries({"AV_10"});
    program.markSaved();
    program.addCard("TD_90", false);
    EXPECT_TRUE(program.isModified());
    program.undo();
    // Undoing back to the entries last saved clears the modified state.
    EXPECT_FALSE(program.isModified());
    program.redo();
    // Saved now with two entries, so undoing to one entry differs from the file.
    program.markSaved();
    program.undo();
    EXPECT_TRUE(program.isModified());
    // Undone past the save, then a new edit: the saved entries are out of reach.
    program.addCard("B_C", false);
    program.undo();
    EXPECT_TRUE(program.isModified());

    // Only the last steps are kept.
    program.markSaved();
    // The loop runs maxUndoSteps + 1 times: one step more than the history keeps.
    for (int i = 0; i <= CardProgram::maxUndoSteps; ++i)
        program.addCard("AV_1", false);
    int undone = 0;
    while (program.canUndo()) {
        program.undo();
        ++undone;
    }
    // Only maxUndoSteps steps come back: the oldest is dropped, so the last undo leaves one card
    // added after the save, and the program still differs from it.
    EXPECT_EQ(undone, CardProgram::maxUndoSteps);
    EXPECT_TRUE(program.isModified());
}
