/*
 * Feeds sequences of card names to one ProgrammingKeys object and checks, card by card, the effect
 * it reports and whether it is recording afterwards. receive turns each name into a card with
 * cardInfo and keeps a single ProgrammingKeys for the whole sequence, so each effect depends on
 * the cards that came before it.
 */
#include "programming_keys.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using Effect = ProgrammingKeys::Effect;

// What each card of a sequence does, and whether the robot records after it.
struct Seen {
    std::vector<Effect> effects;
    // Runs parallel to effects: learning[i] is the state right after card i.
    std::vector<bool> learning;
};

Seen receive(const QStringList& names) {
    ProgrammingKeys keys;
    Seen seen;
    for (const QString& name : names) {
        seen.effects.push_back(keys.receive(cardInfo(name)));
        seen.learning.push_back(keys.learning());
    }
    return seen;
}

} // namespace

TEST(ProgrammingKeys, OneModelOfTheRobotsMemory) {
    const struct {
        const char* what;
        QStringList names;
        std::vector<Effect> effects;
        // APPRENDS starts recording, and the cards after it are recorded until EXECUTE, C_EST or
        // OUBLIE ends it; after C_EST the first procedure card names the program and the next one
        // calls it, and only the exact upper-case names act as keys.
        std::vector<bool> learning;
    } cases[] = {
        {"recording ends at EXECUTE, which runs the program",
         {"APPRENDS", "AV_10", "EXECUTE", "AV_10"},
         {Effect::StartsLearning, Effect::Recorded, Effect::RunsProgram, Effect::CarriedOut},
         {true, true, false, false}},
        {"C_EST ends it; the next procedure card names the program",
         {"APPRENDS", "PROCEDURE_N2", "C_EST", "PROCEDURE_N1", "PROCEDURE_N1"},
         {Effect::StartsLearning, Effect::Recorded, Effect::EndsForNaming, Effect::NamesProcedure,
          Effect::CallsProcedure},
         {true, true, false, false, false}},
        {"SUPPRIME marks the deletion even while recording, and goes before a naming",
         {"APPRENDS", "SUPPRIME", "C_EST", "PROCEDURE_N1", "PROCEDURE_N1"},
         {Effect::StartsLearning, Effect::MarksDeletion, Effect::EndsForNaming,
          Effect::DeletesProcedure, Effect::NamesProcedure},
         {true, true, false, false, false}},
        {"OUBLIE ends it; another letter case is a card like any other",
         {"APPRENDS", "apprends", "OUBLIE", "execute"},
         {Effect::StartsLearning, Effect::Recorded, Effect::Forgets, Effect::CarriedOut},
         {true, true, false, false}},
    };
    // Whole vectors are compared, so a failure prints the full sequence of effects beside the
    // expected one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Seen seen = receive(c.names);
        EXPECT_EQ(seen.effects, c.effects);
        EXPECT_EQ(seen.learning, c.learning);
    }
}
