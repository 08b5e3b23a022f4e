#include "card_program.h"

#include <gtest/gtest.h>

namespace {

enum class Op { Remove, Up, Down, Add, Insert, Advance };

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
            program.addCard("X", false);
            break;
        case Op::Insert:
            program.addCard("X", true);
            break;
        case Op::Advance:
            program.advanceAfterForwardStep();
            break;
        }
        EXPECT_EQ(program.entries(), c.after) << c.what;
        EXPECT_EQ(program.selected(), c.selectedAfter) << c.what;
    }
}
