/*
 * Tests the static table of the 91 cards and the queries built on it. Each name must appear once,
 * in one of four groups, with the places in each group running from 0 without gap. The candidates
 * for breaking down a move or a turn must come in pairs, from the biggest step down. The
 * programming keys must be recognized only by their exact names, and the lookups by action, by
 * role, side and amount, and by procedure number must find the expected card.
 */
#include "card_names.h"
#include "card_table.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Turns a name into a std::string so gtest can print it after a failed check.
std::string str(const QString& s) {
    return s.toStdString();
}

} // namespace

TEST(CardTable, NamesArePlacedOnceInTheirGroup) {
    const std::vector<CardInfo>& table = cardTable();
    ASSERT_EQ(table.size(), 91u);
    QSet<QString> names;
    for (const CardInfo& card : table) {
        EXPECT_FALSE(names.contains(card.name)) << str(card.name);
        names.insert(card.name);
        // cardInfo returns a pointer into the table itself, not a copy.
        EXPECT_EQ(cardInfo(card.name), &card);
    }
    // Each group lists its cards at the places 0, 1, 2... with neither gap nor double.
    for (const CardGroup group : {CardGroup::Movement, CardGroup::ArcsPenLightsSounds,
                                  CardGroup::Procedures, CardGroup::Programming}) {
        // Each card's place must equal its index in its group's list.
        const QList<const CardInfo*> cards = cardsOfGroup(group);
        for (int i = 0; i < cards.size(); ++i)
            EXPECT_EQ(cards[i]->place, i) << str(cards[i]->name);
    }
    EXPECT_EQ(cardsOfGroup(CardGroup::Movement).size(), 20);
    EXPECT_EQ(cardsOfGroup(CardGroup::ArcsPenLightsSounds).size(), 17);
    EXPECT_EQ(cardsOfGroup(CardGroup::Procedures).size(), 36);
    EXPECT_EQ(cardsOfGroup(CardGroup::Programming).size(), 18);
    // The caption of a procedure card writes N° where its name has _N.
    EXPECT_EQ(str(cardsOfGroup(CardGroup::Procedures).last()->caption), "PROCEDURE N°36");
}

// The decomposition tries the biggest steps first, left before right and forward before
// backward, and every move and turn card takes part.
TEST(CardTable, DecompositionCandidatesGoFromTheBiggestStepDown) {
    // For each role, the candidates hold every card of that role, in pairs of one amount: the
    // positive step first and its opposite second, with amounts strictly falling from pair to
    // pair. So TG_120 comes first among turns, a left turn counting as positive, and RE_1 comes
    // last among moves. Arcs have no candidates.
    for (const CardRole role : {CardRole::Move, CardRole::Turn}) {
        const QList<const CardInfo*> candidates = decompositionCandidates(role);
        int expected = 0;
        for (const CardInfo& card : cardTable())
            expected += card.role == role ? 1 : 0;
        ASSERT_EQ(candidates.size(), expected);
        for (int i = 0; i < candidates.size(); i += 2) {
            const CardInfo& first = *candidates[i];
            const CardInfo& second = *candidates[i + 1];
            EXPECT_EQ(first.amount, second.amount) << str(first.name);
            EXPECT_EQ(first.signedStep(), -second.signedStep()) << str(first.name);
            EXPECT_GT(first.signedStep(), 0) << str(first.name);
            if (i > 0) {
                EXPECT_LT(first.amount, candidates[i - 1]->amount) << str(first.name);
            }
        }
    }
    EXPECT_EQ(str(decompositionCandidates(CardRole::Turn).first()->name), "TG_120");
    EXPECT_EQ(str(decompositionCandidates(CardRole::Move).last()->name), "RE_1");
    EXPECT_TRUE(decompositionCandidates(CardRole::Arc).isEmpty());
}

// What the console and the virtual robot make of the programming keys, by name as written.
TEST(CardTable, ProgrammingKeyRules) {
    struct Case {
        const char* name;
        bool learn, forget, naming, deletion, execute;
        int procedure;
    };
    const Case cases[] = {
        {"APPRENDS", true, false, false, false, false, 0},
        {"OUBLIE", false, true, false, false, false, 0},
        {"C_EST", false, false, true, false, false, 0},
        {"SUPPRIME", false, false, false, true, false, 0},
        {"EXECUTE", false, false, false, false, true, 0},
        {"EXECUTE_P", false, false, false, false, true, 0},
        {"EXECUTE_M", false, false, false, false, true, 0},
        {"PROCEDURE_N1", false, false, false, false, false, 1},
        {"PROCEDURE_N36", false, false, false, false, false, 36},
        // Not these: other keys, other letter case, numbers beyond the keys or spelt otherwise.
        {"FIN", false, false, false, false, false, 0},
        {"TOUT", false, false, false, false, false, 0},
        {"AV_10", false, false, false, false, false, 0},
        {"apprends", false, false, false, false, false, 0},
        {"Execute", false, false, false, false, false, 0},
        {"PROCEDURE_N0", false, false, false, false, false, 0},
        {"PROCEDURE_N37", false, false, false, false, false, 0},
        {"PROCEDURE_N07", false, false, false, false, false, 0},
        {"procedure_n7", false, false, false, false, false, 0},
        {"", false, false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        // A name not in the table gives a null card, so every rule reads false and the number
        // reads 0.
        const CardInfo* card = cardInfo(name);
        EXPECT_EQ(card && card->startsLearning(), c.learn);
        EXPECT_EQ(card && card->forgetsProgram(), c.forget);
        EXPECT_EQ(card && card->namesProcedure(), c.naming);
        EXPECT_EQ(card && card->deletesProcedure(), c.deletion);
        EXPECT_EQ(card && card->executesProgram(), c.execute);
        EXPECT_EQ(card ? card->procedureNumber() : 0, c.procedure);
        EXPECT_EQ(isProcedureCard(name), c.procedure != 0);
    }
}

TEST(CardTable, NameQueriesFollowTheRoles) {
    EXPECT_EQ(movementCardNames().size(), 20);
    // The 20 movement cards are the first 20 of all names.
    EXPECT_EQ(movementCardNames(), allCardNames().mid(0, 20));
    EXPECT_TRUE(isTranslationCard("RE_20"));
    EXPECT_FALSE(isTranslationCard("re_20"));
    EXPECT_TRUE(isRotationCard("TD_120"));
    EXPECT_FALSE(isRotationCard("ARC_AVD_20"));
    // A known card gives its own caption; an unknown name has its underscores turned into spaces.
    EXPECT_EQ(cardButtonCaption("TG_120"), "TG_ 120");
    EXPECT_EQ(cardButtonCaption("NO_SUCH_CARD"), "NO SUCH CARD");
}

// The cards the console sends by what they do, looked up in the table.
TEST(CardTable, CardsByWhatTheyDo) {
    EXPECT_EQ(str(cardDoing(CardAction::Forget).name), "OUBLIE");
    EXPECT_EQ(str(cardDoing(CardAction::Learn).name), "APPRENDS");
    EXPECT_EQ(str(cardDoing(CardAction::PenDown).name), "B_C");
    EXPECT_EQ(str(cardDoing(CardAction::PenUp).name), "L_C");
    EXPECT_EQ(str(cardDoing(CardAction::Execute).name), "EXECUTE");
    EXPECT_EQ(str(cardDoing(CardAction::Bell).name), "SONNE");
    EXPECT_EQ(str(cardDoing(CardAction::All).name), "TOUT");
    // movementCard gives null when no card has that amount, or for a role such as Arc that has no
    // card with that side and amount; procedureCard only knows 1 to 36.
    EXPECT_EQ(str(movementCard(CardRole::Move, CardSide::Backward, 10)->name), "RE_10");
    EXPECT_EQ(str(movementCard(CardRole::Move, CardSide::Forward, 20)->name), "AV_20");
    EXPECT_EQ(str(movementCard(CardRole::Turn, CardSide::Right, 120)->name), "TD_120");
    EXPECT_EQ(movementCard(CardRole::Move, CardSide::Forward, 5), nullptr);
    EXPECT_EQ(movementCard(CardRole::Arc, CardSide::Left, 5), nullptr);
    EXPECT_EQ(str(procedureCard(36)->name), "PROCEDURE_N36");
    EXPECT_EQ(procedureCard(0), nullptr);
    EXPECT_EQ(procedureCard(37), nullptr);
}
