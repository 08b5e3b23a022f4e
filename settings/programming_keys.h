#pragma once

#include "card_table.h"

// The robot's programming keys as the robot obeys them, the one model that the transmissions'
// plans, their estimates and stops, and the virtual robot follow.
//
// APPRENDS makes the robot record the cards it receives, after the program it holds; every card
// is then recorded, a procedure card as a call of its procedure, except the keys that end the
// recording: OUBLIE (the program is cleared), C_EST (the next procedure card names the
// program) and EXECUTE and its variants (the program runs). SUPPRIME, recording or not, makes
// the next procedure card delete its procedure. Outside recording, a procedure card deletes
// (SUPPRIME pending, which goes first), names (C_EST pending) or calls its procedure; each
// pending key is used up by one procedure card.
//
// A name in another letter case, or no card of the table, is a card like any other.
class ProgrammingKeys {
public:
    enum class Effect {
        CarriedOut,       // any other card, outside recording
        Recorded,         // added to the program being recorded
        StartsLearning,   // APPRENDS
        Forgets,          // OUBLIE: the program is cleared and the recording ends
        EndsForNaming,    // C_EST: the recording ends, the next procedure card names the program
        MarksDeletion,    // SUPPRIME: the next procedure card deletes its procedure
        RunsProgram,      // EXECUTE and its variants: the recording ends, the program runs
        CallsProcedure,   // a procedure card outside recording
        NamesProcedure,   // the procedure card after C_EST
        DeletesProcedure, // the procedure card after SUPPRIME
    };

    // What the card does, the robot's state moved on by it.
    Effect receive(const CardInfo* card);

    // The robot records the cards it receives.
    bool learning() const { return learning_; }

private:
    bool learning_ = false;
    bool deletionPending_ = false;
    bool namingPending_ = false;
};
