/*
 * Builds the card catalogue once and answers lookups on it. The rows table holds the fixed cards,
 * and buildTable appends the numbered procedure cards. cardTable keeps the result in a static
 * vector, and every lookup hands out pointers or references into it; nothing changes that vector
 * after it is built, so those stay valid. cardInfo uses a name index. The other lookups scan in
 * catalogue order, and select filters and stably sorts pointers for the console and decomposition
 * orders.
 */
#include "card_table.h"

#include <QHash>

#include <algorithm>

namespace {

// One compile-time card; its fields match CardInfo's members one for one and in the same order,
// which buildTable's brace initialisation depends on.
struct Row {
    const char* name;
    const char* caption;
    const char* rowCaption;
    CardGroup group;
    // Position inside the card's group, used only by cardsOfGroup's sort; rows of one group are
    // not written in this order, e.g. B_C has 7 and L_C has 6.
    int place;
    CardRole role;
    CardSide side;
    int amount;
    CardAction action;
    // Ranks are unique within a role. The move cards take 1 to 6, alternating forward and backward
    // from the largest step down. The turn cards take 1 to 14, alternating left and right from 120
    // down. A 0 keeps a card out of decompositionCandidates.
    int decompositionRank;
};

using G = CardGroup;
using R = CardRole;
using S = CardSide;
using A = CardAction;

// The cards before the procedures, in catalogue order. The captions are those printed on the
// robot's keys; the scanning configuration window writes a few of them as the card's name.
// clang-format off
constexpr Row rows[] = {
//   name           caption         row caption     group                  place role              side         amount action              rank
    {"AV_1",        "AV 1",         "AV 1",         G::Movement,            0, R::Move,           S::Forward,  1,     A::None,             5},
    {"AV_10",       "AV 10",        "AV 10",        G::Movement,            1, R::Move,           S::Forward,  10,    A::None,             3},
    {"AV_20",       "AV 20",        "AV 20",        G::Movement,            2, R::Move,           S::Forward,  20,    A::None,             1},
    {"RE_1",        "RE 1",         "RE 1",         G::Movement,            3, R::Move,           S::Backward, 1,     A::None,             6},
    {"RE_10",       "RE 10",        "RE 10",        G::Movement,            4, R::Move,           S::Backward, 10,    A::None,             4},
    {"RE_20",       "RE 20",        "RE 20",        G::Movement,            5, R::Move,           S::Backward, 20,    A::None,             2},
    {"TG_1",        "TG 1",         "TG_1",         G::Movement,            6, R::Turn,           S::Left,     1,     A::None,             13},
    {"TG_15",       "TG 15",        "TG 15",        G::Movement,            7, R::Turn,           S::Left,     15,    A::None,             11},
    {"TG_30",       "TG 30",        "TG 30",        G::Movement,            8, R::Turn,           S::Left,     30,    A::None,             9},
    {"TG_45",       "TG 45",        "TG 45",        G::Movement,            9, R::Turn,           S::Left,     45,    A::None,             7},
    {"TG_60",       "TG 60",        "TG 60",        G::Movement,           10, R::Turn,           S::Left,     60,    A::None,             5},
    {"TG_90",       "TG 90",        "TG 90",        G::Movement,           11, R::Turn,           S::Left,     90,    A::None,             3},
    {"TG_120",      "TG_ 120",      "TG 120",       G::Movement,           12, R::Turn,           S::Left,     120,   A::None,             1},
    {"TD_1",        "TD 1",         "TD_1",         G::Movement,           13, R::Turn,           S::Right,    1,     A::None,             14},
    {"TD_15",       "TD 15",        "TD 15",        G::Movement,           14, R::Turn,           S::Right,    15,    A::None,             12},
    {"TD_30",       "TD 30",        "TD 30",        G::Movement,           15, R::Turn,           S::Right,    30,    A::None,             10},
    {"TD_45",       "TD 45",        "TD 45",        G::Movement,           16, R::Turn,           S::Right,    45,    A::None,             8},
    {"TD_60",       "TD 60",        "TD 60",        G::Movement,           17, R::Turn,           S::Right,    60,    A::None,             6},
    {"TD_90",       "TD 90",        "TD 90",        G::Movement,           18, R::Turn,           S::Right,    90,    A::None,             4},
    {"TD_120",      "TD 120",       "TD 120",       G::Movement,           19, R::Turn,           S::Right,    120,   A::None,             2},
    {"B_C",         "B C",          "B_C",          G::ArcsPenLightsSounds, 7, R::Pen,            S::None,     0,     A::PenDown,          0},
    {"L_C",         "L C",          "L_C",          G::ArcsPenLightsSounds, 6, R::Pen,            S::None,     0,     A::PenUp,            0},
    {"RALE",        "RALE",         "RALE",         G::ArcsPenLightsSounds,15, R::Sound,          S::None,     0,     A::Grumble,          0},
    {"SONNE",       "SONNE",        "SONNE",        G::ArcsPenLightsSounds,14, R::Sound,          S::None,     0,     A::Bell,             0},
    {"JOUE_AIR",    "JOUE AIR",     "JOUE AIR",     G::ArcsPenLightsSounds,16, R::Sound,          S::None,     0,     A::Tune,             0},
    {"ALLUME",      "ALLUME",       "ALLUME",       G::ArcsPenLightsSounds, 8, R::Light,          S::Both,     0,     A::LightOn,          0},
    {"ETEINS",      "ETEINS",       "ETEINS",       G::ArcsPenLightsSounds,11, R::Light,          S::Both,     0,     A::LightOff,         0},
    {"ETEINS_G",    "ETEINS G",     "ETEINS G",     G::ArcsPenLightsSounds,12, R::Light,          S::Left,     0,     A::LightOff,         0},
    {"ETEINS_D",    "ETEINS D",     "ETEINS D",     G::ArcsPenLightsSounds,13, R::Light,          S::Right,    0,     A::LightOff,         0},
    {"CLIGNE_G",    "CLIGNE G",     "CLIGNE G",     G::ArcsPenLightsSounds, 9, R::Light,          S::Left,     0,     A::LightBlinks,      0},
    {"CLIGNE_D",    "CLIGNE D",     "CLIGNE D",     G::ArcsPenLightsSounds,10, R::Light,          S::Right,    0,     A::LightBlinks,      0},
    {"ARC_AVG_5",   "ARC AVG 5",    "ARC AVG 5",    G::ArcsPenLightsSounds, 0, R::Arc,            S::Left,     5,     A::None,             0},
    {"ARC_AVG_10",  "ARC AVG 10",   "ARC AVG 10",   G::ArcsPenLightsSounds, 1, R::Arc,            S::Left,     10,    A::None,             0},
    {"ARC_AVG_20",  "ARC AVG 20",   "ARC AVG 20",   G::ArcsPenLightsSounds, 2, R::Arc,            S::Left,     20,    A::None,             0},
    {"ARC_AVD_5",   "ARC AVD 5",    "ARC AVD 5",    G::ArcsPenLightsSounds, 3, R::Arc,            S::Right,    5,     A::None,             0},
    {"ARC_AVD_10",  "ARC AVD 10",   "ARC AVD 10",   G::ArcsPenLightsSounds, 4, R::Arc,            S::Right,    10,    A::None,             0},
    {"ARC_AVD_20",  "ARC AVD 20",   "ARC AVD 20",   G::ArcsPenLightsSounds, 5, R::Arc,            S::Right,    20,    A::None,             0},
    {"REGLAGE",     "REGLAGE",      "REGLAGE",      G::Programming,        11, R::ProgrammingKey, S::None,     0,     A::Setting,          0},
    {"TEST",        "TEST",         "TEST",         G::Programming,         7, R::ProgrammingKey, S::None,     0,     A::SelfTest,         0},
    {"TOUCHE_AVG",  "TOUCHE AVG",   "TOUCHE_AVG",   G::Programming,        13, R::ProgrammingKey, S::Left,     0,     A::Bumper,           0},
    {"TOUCHE_AVD",  "TOUCHE AVD",   "TOUCHE AVD",   G::Programming,        14, R::ProgrammingKey, S::Right,    0,     A::Bumper,           0},
    {"TOUCHE_AR",   "TOUCHE AR",    "TOUCHE AR",    G::Programming,        15, R::ProgrammingKey, S::Backward, 0,     A::Bumper,           0},
    {"TOUCHE_STOP", "TOUCHE STOP",  "TOUCHE STOP",  G::Programming,        17, R::ProgrammingKey, S::None,     0,     A::StopKey,          0},
    {"DES_QUE",     "DES QUE",      "DES QUE",      G::Programming,        12, R::ProgrammingKey, S::None,     0,     A::AsSoonAs,         0},
    {"C_EST",       "C'EST",        "C'EST",        G::Programming,         2, R::ProgrammingKey, S::None,     0,     A::NameProcedure,    0},
    {"FIN",         "FIN",          "FIN",          G::Programming,        16, R::ProgrammingKey, S::None,     0,     A::End,              0},
    {"SUPPRIME",    "SUPPRIME",     "SUPPRIME",     G::Programming,         9, R::ProgrammingKey, S::None,     0,     A::DeleteProcedure,  0},
    {"OUBLIE",      "OUBLIE",       "OUBLIE",       G::Programming,         0, R::ProgrammingKey, S::None,     0,     A::Forget,           0},
    {"APPRENDS",    "APPRENDS",     "APPRENDS",     G::Programming,         1, R::ProgrammingKey, S::None,     0,     A::Learn,            0},
    {"GOMME",       "GOMME",        "GOMME",        G::Programming,         6, R::ProgrammingKey, S::None,     0,     A::Erase,            0},
    {"EXECUTE",     "EXECUTE",      "EXECUTE",      G::Programming,         3, R::ProgrammingKey, S::None,     0,     A::Execute,          0},
    {"EXECUTE_P",   "EXECUTE+",     "EXECUTE+",     G::Programming,         4, R::ProgrammingKey, S::None,     0,     A::ExecuteNext,      0},
    {"EXECUTE_M",   "EXECUTE-",     "EXECUTE-",     G::Programming,         5, R::ProgrammingKey, S::None,     0,     A::ExecutePrevious,  0},
    {"TOUT",        "TOUT",         "TOUT",         G::Programming,        10, R::ProgrammingKey, S::None,     0,     A::All,              0},
    {"ARRET",       "ARRET",        "ARRET",        G::Programming,         8, R::ProgrammingKey, S::None,     0,     A::Stop,             0},
};
// clang-format on

// The procedure keys follow: PROCEDURE_N1 ... PROCEDURE_N36.
constexpr int procedureCount = 36;

// Copies the 55 fixed rows and appends 36 procedure cards, which gives the 91 cards. reserve sizes
// the vector exactly, so filling it never reallocates.
std::vector<CardInfo> buildTable() {
    std::vector<CardInfo> table;
    table.reserve(std::size(rows) + procedureCount);
    for (const Row& r : rows) {
        table.push_back({QString::fromUtf8(r.name), QString::fromUtf8(r.caption),
                         QString::fromUtf8(r.rowCaption), r.group, r.place, r.role, r.side,
                         r.amount, r.action, r.decompositionRank});
    }
    for (int n = 1; n <= procedureCount; ++n) {
        // Procedure n is named PROCEDURE_Nn, uses "PROCEDURE N°n" for both captions and sits at
        // place n - 1; its amount holds n, which procedureNumber reads back, e.g. PROCEDURE_N7 has
        // place 6 and number 7.
        const QString caption = QStringLiteral("PROCEDURE N°%1").arg(n);
        table.push_back({QStringLiteral("PROCEDURE_N%1").arg(n), caption, caption,
                         CardGroup::Procedures, n - 1, CardRole::Procedure, CardSide::None, n,
                         CardAction::None, 0});
    }
    return table;
}

// Collects pointers to the cards keep accepts, then orders them with before; the stable sort
// leaves cards that compare equal in catalogue order.
template <typename Keep, typename Before> QList<const CardInfo*> select(Keep keep, Before before) {
    QList<const CardInfo*> cards;
    for (const CardInfo& card : cardTable()) {
        if (keep(card))
            cards.append(&card);
    }
    std::stable_sort(cards.begin(), cards.end(),
                     [&](const CardInfo* a, const CardInfo* b) { return before(*a, *b); });
    return cards;
}

} // namespace

// Backward moves and right turns are negated: RE_10 gives -10, TD_90 gives -90 and AV_20 gives 20;
// arcs and every other role give 0, whatever their amount.
int CardInfo::signedStep() const {
    if (role != CardRole::Move && role != CardRole::Turn)
        return 0;
    return side == CardSide::Backward || side == CardSide::Right ? -amount : amount;
}

bool CardInfo::executesProgram() const {
    return action == CardAction::Execute || action == CardAction::ExecuteNext ||
           action == CardAction::ExecutePrevious;
}

// Built on the first call; as a function-local static its initialisation happens once, even with
// several threads.
const std::vector<CardInfo>& cardTable() {
    static const std::vector<CardInfo> table = buildTable();
    return table;
}

const CardInfo* cardInfo(const QString& name) {
    // Built once from the table; every name in it is distinct, so each key maps to one card, and
    // the match is case-sensitive.
    static const QHash<QString, const CardInfo*> index = [] {
        QHash<QString, const CardInfo*> byName;
        for (const CardInfo& card : cardTable())
            byName.insert(card.name, &card);
        return byName;
    }();
    return index.value(name, nullptr);
}

// Returns the first match in catalogue order, so ETEINS answers LightOff, TOUCHE_AVG answers
// Bumper and CLIGNE_G answers LightBlinks.
const CardInfo& cardDoing(CardAction action) {
    const auto& table = cardTable();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [action](const CardInfo& c) { return c.action == action; });
    // None would otherwise match AV_1, the first card without an action, so the assertion rejects
    // it as well as an action no card has; it only checks builds where Q_ASSERT is active.
    Q_ASSERT(action != CardAction::None && found != table.end());
    return *found;
}

// Only the Move and Turn roles can match, so an arc such as ARC_AVG_5 is never returned. The
// amount must be one of the table's steps exactly: Turn, Left, 45 gives TG_45, while 40 gives
// null.
const CardInfo* movementCard(CardRole role, CardSide side, int amount) {
    for (const CardInfo& card : cardTable()) {
        if ((role == CardRole::Move || role == CardRole::Turn) && card.role == role &&
            card.side == side && card.amount == amount)
            return &card;
    }
    return nullptr;
}

// procedureNumber is 0 for every card that is not a procedure, so the number > 0 test stops 0 from
// matching AV_1; numbers above 36 find nothing.
const CardInfo* procedureCard(int number) {
    for (const CardInfo& card : cardTable()) {
        if (card.procedureNumber() == number && number > 0)
            return &card;
    }
    return nullptr;
}

// Sorted by place; for Movement the places 0 to 19 follow catalogue order.
QList<const CardInfo*> cardsOfGroup(CardGroup group) {
    return select([group](const CardInfo& c) { return c.group == group; },
                  [](const CardInfo& a, const CardInfo& b) { return a.place < b.place; });
}

// Only cards with a rank above 0 qualify, so any role but Move or Turn gives an empty list; for
// Move the order is AV_20, RE_20, AV_10, RE_10, AV_1, RE_1.
QList<const CardInfo*> decompositionCandidates(CardRole role) {
    return select([role](const CardInfo& c) { return c.role == role && c.decompositionRank > 0; },
                  [](const CardInfo& a, const CardInfo& b) {
                      return a.decompositionRank < b.decompositionRank;
                  });
}

// Each group maps to one static palette shared by all its cards; Programming, and any value
// outside the listed cases, leaves the switch and gets red.
const CardGroupColours& groupColours(CardGroup group) {
    // clang-format off
    //                                          button    row       row text  picture frame, fill and symbol
    static const CardGroupColours movement   = {0xFFFFFF, 0xFFFFFF, 0x000000, 0x2B2B2B, 0xFFFFFF, 0x2B2B2B};
    static const CardGroupColours green      = {0x96DC96, 0x80FF80, 0x000000, 0x2E7D32, 0xE6F4E7, 0x2E7D32};
    // The only palette with a dark row background and light row text.
    static const CardGroupColours procedures = {0x8CAAEB, 0x0000C0, 0xE0E0FF, 0x1E4FA0, 0xE2EBF9, 0x1E4FA0};
    static const CardGroupColours red        = {0xEB8C8C, 0xFF8080, 0x000000, 0xB71C1C, 0xFCEAE8, 0xB71C1C};
    // clang-format on
    switch (group) {
    case CardGroup::Movement:
        return movement;
    case CardGroup::ArcsPenLightsSounds:
        return green;
    case CardGroup::Procedures:
        return procedures;
    case CardGroup::Programming:
        break;
    }
    return red;
}
