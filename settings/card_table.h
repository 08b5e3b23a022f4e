#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

// What a card does, in broad terms.
enum class CardRole { Move, Turn, Arc, Pen, Light, Sound, ProgrammingKey, Procedure };

// The four groups the console shows the cards in.
enum class CardGroup { Movement, ArcsPenLightsSounds, Procedures, Programming };

// The way a card acts: a move forwards or backwards; a turn, an arc, a lamp or a bumper on the
// left or the right (the back bumper is Backward); both lamps.
enum class CardSide { None, Forward, Backward, Left, Right, Both };

// What exactly a pen, light, sound or programming card does. Moves, turns, arcs and procedures
// are told apart by their side and amount instead.
enum class CardAction {
    None,
    PenDown,
    PenUp,
    LightOn,
    LightOff,
    LightBlinks,
    Bell,
    Grumble,
    Tune,
    Setting,         // REGLAGE
    SelfTest,        // TEST
    Bumper,          // TOUCHE_AVG, TOUCHE_AVD, TOUCHE_AR
    StopKey,         // TOUCHE_STOP
    AsSoonAs,        // DES_QUE
    NameProcedure,   // C_EST: the next procedure card names the recorded program
    End,             // FIN
    DeleteProcedure, // SUPPRIME: the next procedure card is deleted
    Forget,          // OUBLIE: clears the recorded program
    Learn,           // APPRENDS: the cards that follow are recorded
    Erase,           // GOMME
    Execute,         // EXECUTE: runs the recorded program
    ExecuteNext,     // EXECUTE_P: runs it too, as the robot's "+" key does
    ExecutePrevious, // EXECUTE_M: runs it too, as the robot's "-" key does
    All,             // TOUT
    Stop,            // ARRET
};

// One card as the program knows it, whatever the settings file says about its code and steps.
struct CardInfo {
    QString name;       // the key of the settings file, exact case
    QString caption;    // the key's caption, on the console's button and the card's picture
    QString rowCaption; // the caption of its row in the scanning configuration window
    CardGroup group = CardGroup::Programming;
    int place = 0; // its place among the cards of its group, as the console lists them
    CardRole role = CardRole::ProgrammingKey;
    CardSide side = CardSide::None;
    int amount = 0; // cm of a move or of an arc's radius, degrees of a turn, a procedure's number
    CardAction action = CardAction::None;
    // The preference of a move or turn card when a drawing is broken into cards (1 first);
    // 0 for the cards that are never chosen.
    int decompositionRank = 0;

    // The nominal step as the settings file states it: cm or degrees, negative backwards or to
    // the right; 0 for any card but a move or a turn.
    int signedStep() const;
    bool startsLearning() const { return action == CardAction::Learn; }
    bool forgetsProgram() const { return action == CardAction::Forget; }
    bool namesProcedure() const { return action == CardAction::NameProcedure; }
    bool deletesProcedure() const { return action == CardAction::DeleteProcedure; }
    bool executesProgram() const;
    int procedureNumber() const { return role == CardRole::Procedure ? amount : 0; }
};

// The 91 cards in catalogue order (the order of the settings file's sections).
const std::vector<CardInfo>& cardTable();
// The card of that name, letter case included; null for any other name.
const CardInfo* cardInfo(const QString& name);
// The card that does action, the first in catalogue order: OUBLIE for Forget, APPRENDS for
// Learn, B_C for PenDown, SONNE for Bell... Every action but None has a card.
const CardInfo& cardDoing(CardAction action);
// The move or turn card of that side and amount (RE_10: a Move Backward by 10); null for none.
const CardInfo* movementCard(CardRole role, CardSide side, int amount);
// The procedure card of that number, 1 to 36; null for another number.
const CardInfo* procedureCard(int number);
// The cards of a group in the order the console lists them.
QList<const CardInfo*> cardsOfGroup(CardGroup group);
// The move (or turn) cards a drawing is broken into, in order of preference.
QList<const CardInfo*> decompositionCandidates(CardRole role);

// The colours a group wears, as 0xRRGGBB.
struct CardGroupColours {
    std::uint32_t button;        // the console's frame around the group's buttons
    std::uint32_t rowBackground; // the group's box in the scanning configuration window
    std::uint32_t rowText;
    std::uint32_t pictureFrame; // the cards' pictures: border, background and symbol
    std::uint32_t pictureFill;
    std::uint32_t pictureAccent;
};
const CardGroupColours& groupColours(CardGroup group);
