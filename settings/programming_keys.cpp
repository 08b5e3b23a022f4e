/*
 * Moves the robot's three flags on by one card. The keys are tested in a fixed order, so a card
 * that is several keys acts as the first one matched. While recording, every other card is
 * recorded before procedure numbers are looked at.
 */
#include "programming_keys.h"

ProgrammingKeys::Effect ProgrammingKeys::receive(const CardInfo* card) {
    // No card is recorded or carried out like any other card, and the flags are left unchanged.
    if (!card)
        return learning_ ? Effect::Recorded : Effect::CarriedOut;
    if (card->startsLearning()) {
        learning_ = true;
        return Effect::StartsLearning;
    }
    if (card->forgetsProgram()) {
        learning_ = false;
        return Effect::Forgets;
    }
    if (card->deletesProcedure()) {
        deletionPending_ = true;
        return Effect::MarksDeletion;
    }
    if (card->namesProcedure()) {
        namingPending_ = true;
        learning_ = false;
        return Effect::EndsForNaming;
    }
    if (card->executesProgram()) {
        learning_ = false;
        return Effect::RunsProgram;
    }
    // While recording, procedure cards are recorded too. A pending deletion or naming stays set
    // for the first procedure card after the recording ends.
    if (learning_)
        return Effect::Recorded;
    if (card->procedureNumber() > 0) {
        // std::exchange reads and clears a flag in one step. A pending deletion is used first; a
        // pending naming then waits for the next procedure card.
        if (std::exchange(deletionPending_, false))
            return Effect::DeletesProcedure;
        if (std::exchange(namingPending_, false))
            return Effect::NamesProcedure;
        return Effect::CallsProcedure;
    }
    return Effect::CarriedOut;
}
