/*
 * Simulates the robot that receives card codes: each byte is looked up as a card and handed to
 * ProgrammingKeys, whose effect decides whether the card is recorded into the program, changes the
 * stored procedures, starts a run or is carried out at once. Every outcome becomes a RobotAction
 * through note, which snapshots the state before and after; moves with the pen down also push
 * trail segments tagged with their action's index. Runs of the program and of procedures share a
 * card budget and a call depth limit. poseDuring replays an action at any fraction of its course.
 */
#include "virtual_robot.h"

#include "card_table.h"
#include "numbers.h"
#include "programming_keys.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace {

constexpr double degree = std::numbers::pi / 180;
// An arc is drawn as chords of this many degrees.
constexpr int arcChordDegrees = 5;

// Brings any heading into (-180, 180]: 270 becomes -90, and -540 gives -180 from fmod, then 180.
double normalisedHeading(double heading) {
    heading = std::fmod(heading, 360.0);
    if (heading <= -180)
        heading += 360;
    if (heading > 180)
        heading -= 360;
    return heading;
}

// The card table's entry of a catalogue card. A card the table does not know gets an entry that no
// rule applies to: the robot only shows it.
const CardInfo& infoOf(const CardRef& card) {
    // A function-local static, so the reference returned for an unknown card stays valid after the
    // call.
    static const CardInfo unknown;
    const CardInfo* info = cardInfo(card->name);
    return info ? *info : unknown;
}

// ARC_AVG_n and ARC_AVD_n: an arc "avant gauche" or "avant droite", a quarter circle of radius
// n cm driven forwards while turning to the left or to the right. The radius comes back signed,
// negative to the right; 0 for any other card.
double arcRadius(const CardInfo& card) {
    if (card.role != CardRole::Arc)
        return 0;
    return card.side == CardSide::Left ? card.amount : -card.amount;
}

// A lamp left empty is one the card does not name, and perform leaves it as it is.
struct LightsCard {
    std::optional<Lamp> left;
    std::optional<Lamp> right;
    QString text;
};

// What a light card does to the two lamps; nothing for any other card.
std::optional<LightsCard> lightsOf(const CardInfo& card) {
    if (card.role != CardRole::Light)
        return std::nullopt;
    // Any light action other than on or blinking switches off. Example: a blinking card on both
    // sides sets both lamps to Blinking, with the text "fait clignoter les deux feux".
    const Lamp lamp = card.action == CardAction::LightOn       ? Lamp::On
                      : card.action == CardAction::LightBlinks ? Lamp::Blinking
                                                               : Lamp::Off;
    const QString verb = card.action == CardAction::LightOn       ? QStringLiteral("allume")
                         : card.action == CardAction::LightBlinks ? QStringLiteral("fait clignoter")
                                                                  : QStringLiteral("éteint");
    LightsCard lights;
    if (card.side == CardSide::Left || card.side == CardSide::Both)
        lights.left = lamp;
    if (card.side == CardSide::Right || card.side == CardSide::Both)
        lights.right = lamp;
    lights.text = verb + (card.side == CardSide::Both   ? QStringLiteral(" les deux feux")
                          : card.side == CardSide::Left ? QStringLiteral(" le feu gauche")
                                                        : QStringLiteral(" le feu droit"));
    return lights;
}

// What a sound card plays; empty for any other card.
QString soundOf(const CardInfo& card) {
    // The empty string is how perform tells that a card is not a sound and moves on to its next
    // test.
    switch (card.action) {
    case CardAction::Bell:
        return QStringLiteral("sonne");
    case CardAction::Grumble:
        return QStringLiteral("râle");
    case CardAction::Tune:
        return QStringLiteral("joue un air");
    default:
        return {};
    }
}

QString joinNames(const QList<CardRef>& cards) {
    // An empty program still shows a word in memoryDescription rather than nothing after the
    // prefix.
    if (cards.isEmpty())
        return QStringLiteral("(vide)");
    QStringList names;
    for (const CardRef& card : cards)
        names.append(card->name);
    return names.join(QStringLiteral(", "));
}

} // namespace

// fraction runs from 0 at action.before to 1 at the end; a move goes along the heading, backwards
// for a negative amount, a turn spins in place, and other kinds stay at their after pose.
RobotPose poseDuring(const RobotAction& action, double fraction) {
    const RobotPose& from = action.before.pose;
    const double h = from.heading * degree;
    switch (action.kind) {
    case RobotAction::Kind::Move:
        return {from.x + std::cos(h) * action.amount * fraction,
                from.y + std::sin(h) * action.amount * fraction, from.heading};
    case RobotAction::Kind::Turn:
        return {from.x, from.y, normalisedHeading(from.heading + action.amount * fraction)};
    case RobotAction::Kind::Arc: {
        // The centre lies at the radius to the left (positive) or to the right (negative).
        const double r = action.amount;
        const double cx = from.x - std::sin(h) * r;
        const double cy = from.y + std::cos(h) * r;
        // Example: at (0,0) heading 0 with radius 10, the centre is (0,10); the full arc rotates
        // (0,-10) by 90° about it, ending at (10,10) with heading 90.
        const double swept = (r > 0 ? 90 : -90) * fraction;
        const double a = swept * degree;
        const double dx = from.x - cx;
        const double dy = from.y - cy;
        return {cx + dx * std::cos(a) - dy * std::sin(a), cy + dx * std::sin(a) + dy * std::cos(a),
                normalisedHeading(from.heading + swept)};
    }
    default:
        return action.after.pose;
    }
}

VirtualRobot::VirtualRobot(const cardListClass& cards, Steps steps, const QLocale& locale)
    : cards_(cards), steps_(steps), locale_(locale) {}

// Example with target 100 and result 90: AV_20 makes 20 × 90 / 100 = 18 cm.
double VirtualRobot::stepOf(const CardClass& card) const {
    // The step of the calibration measurements is the catalogue's corrected step,
    // value + (result - target) / (target / value) = value * result / target; an uncalibrated
    // card (target 0) makes its nominal step.
    if (steps_ == Steps::CalibrationError && card.target != 0)
        return card.value * card.result / card.target;
    return card.value;
}

QString VirtualRobot::number(double value) const {
    return formatNumber(value, locale_, 2);
}

void VirtualRobot::receive(std::uint8_t byte, std::int64_t time) {
    // The byte is looked up by its decimal text among the card codes; an unknown byte is noted
    // with no card and never reaches the programming keys.
    const Received in{cards_.listByCode().find(QString::number(byte)), byte, time};
    if (!in.card) {
        note(RobotAction::Kind::Event, nullptr, in, 0,
             QStringLiteral("octet inconnu %1").arg(byte));
        return;
    }
    receiveCard(in);
}

void VirtualRobot::receiveCard(const Received& in) {
    using Kind = RobotAction::Kind;
    using Effect = ProgrammingKeys::Effect;
    const CardRef& card = in.card;
    const CardInfo& key = infoOf(card);
    // Read before keys_.receive, which may start or end learning, because the texts below depend
    // on the state the card found.
    const bool wasLearning = keys_.learning();
    const Effect effect = keys_.receive(cardInfo(card->name));
    const int n = key.procedureNumber();
    switch (effect) {
    case Effect::Recorded:
        // While learning, a card is only stored, not performed.
        program_.append(card);
        note(Kind::Memory, card, in, 0, QStringLiteral("apprend %1").arg(card->name));
        return;
    case Effect::StartsLearning:
        note(Kind::Memory, card, in, 0,
             wasLearning          ? QStringLiteral("apprend déjà")
             : program_.isEmpty() ? QStringLiteral("apprend un programme")
                                  : QStringLiteral("apprend la suite du programme"));
        return;
    case Effect::Forgets:
        // Only the program is forgotten; stored procedures stay.
        program_.clear();
        note(Kind::Memory, card, in, 0, QStringLiteral("oublie le programme"));
        return;
    case Effect::EndsForNaming:
        note(Kind::Memory, card, in, 0,
             wasLearning ? QStringLiteral("fin de l'apprentissage, la procédure à nommer suit")
                         : QStringLiteral("la procédure à nommer suit"));
        return;
    case Effect::MarksDeletion:
        note(Kind::Memory, card, in, 0, QStringLiteral("la procédure à supprimer suit"));
        return;
    case Effect::RunsProgram:
        executeProgram(in, wasLearning
                               ? QStringLiteral("fin de l'apprentissage, exécute le programme")
                               : QStringLiteral("exécute le programme"));
        return;
    case Effect::DeletesProcedure:
        note(Kind::Memory, card, in, 0,
             procedures_.erase(n) > 0 ? QStringLiteral("supprime la procédure")
                                      : QStringLiteral("aucune procédure à supprimer"));
        return;
    case Effect::NamesProcedure:
        // Copies the program, replacing any procedure under that number, and keeps the program:
        // after APPRENDS, AV_10, TG_90, C_EST, PROCEDURE_N2 both read AV_10, TG_90.
        procedures_[n] = program_;
        note(Kind::Memory, card, in, 0,
             QStringLiteral("nomme le programme (%1 cartes)").arg(program_.size()));
        return;
    case Effect::CallsProcedure:
        // Each call from outside starts with a full budget, at depth 0, so its cards are noted at
        // depth 1.
        runBudget_ = maxCardsPerRun;
        callProcedure(n, card, in, 0);
        return;
    case Effect::CarriedOut:
        // A card carried out directly is not counted against any budget; a procedure card reaching
        // perform at depth 0 is only shown.
        perform(card, key, in, 0);
        return;
    }
}

void VirtualRobot::executeProgram(const Received& in, const QString& text) {
    // The header is noted before the cards, so the log lists it first and its cards at depth 1
    // under it.
    note(RobotAction::Kind::Memory, in.card, in, 0,
         QStringLiteral("%1 (%2 cartes)").arg(text).arg(program_.size()));
    runBudget_ = maxCardsPerRun;
    run(program_, in, 1);
}

// runBudget_ is shared by every nested call of one run and counts each card performed, procedure
// cards included. When it reaches 0 with cards left, one stop event is noted and it becomes -1, so
// every enclosing loop returns at its next card without noting again.
void VirtualRobot::run(const QList<CardRef>& cards, const Received& in, int depth) {
    for (const CardRef& card : cards) {
        if (runBudget_ < 0)
            return;
        if (runBudget_ == 0) {
            note(RobotAction::Kind::Event, card, in, depth,
                 QStringLiteral("arrêt : plus de %1 cartes exécutées").arg(maxCardsPerRun));
            runBudget_ = -1;
            return;
        }
        --runBudget_;
        perform(card, infoOf(card), in, depth);
    }
}

void VirtualRobot::callProcedure(int number, const CardRef& card, const Received& in, int depth) {
    const auto procedure = procedures_.find(number);
    if (procedure == procedures_.end()) {
        note(RobotAction::Kind::Event, card, in, depth,
             QStringLiteral("procédure inconnue, rien à exécuter"));
        return;
    }
    // The limit keeps a procedure that calls itself, directly or through others, from nesting
    // without end; the refused call is still noted.
    if (depth >= maxCallDepth) {
        note(RobotAction::Kind::Event, card, in, depth,
             QStringLiteral("trop d'appels imbriqués, la procédure n'est pas exécutée"));
        return;
    }
    note(RobotAction::Kind::Memory, card, in, depth,
         QStringLiteral("exécute la procédure (%1 cartes)").arg(procedure->second.size()));
    run(procedure->second, in, depth + 1);
}

// before and after both start as the current state; callers that change the state set after
// themselves. firstSegment is the trail's size now, so segments pushed while carrying out this
// action follow from that index. Callers use the returned reference before noting anything else.
RobotAction& VirtualRobot::note(RobotAction::Kind kind, const CardRef& card, const Received& in,
                                int depth, const QString& text) {
    RobotAction action;
    action.kind = kind;
    action.card = card;
    action.byte = in.byte;
    action.time = in.time;
    action.depth = depth;
    action.before = state_;
    action.after = state_;
    action.firstSegment = static_cast<int>(trail_.size());
    action.text = card ? card->name + QStringLiteral(" : ") + text : text;
    actions_.push_back(std::move(action));
    return actions_.back();
}

void VirtualRobot::perform(const CardRef& card, const CardInfo& info, const Received& in,
                           int depth) {
    using Kind = RobotAction::Kind;
    // The order of the tests settles a card that fits several: movement, turn, arc, pen, lights,
    // sound, then procedure call; a negative step picks the backward or right-hand text, shown
    // with its absolute value.
    if (card->isTranslation) {
        const double step = stepOf(*card);
        RobotAction& action =
            note(Kind::Move, card, in, depth,
                 (step < 0 ? QStringLiteral("recule de %1 cm") : QStringLiteral("avance de %1 cm"))
                     .arg(number(std::abs(step))));
        drive(action, step);
    } else if (card->isRotation) {
        const double step = stepOf(*card);
        RobotAction& action = note(Kind::Turn, card, in, depth,
                                   (step < 0 ? QStringLiteral("tourne à droite de %1°")
                                             : QStringLiteral("tourne à gauche de %1°"))
                                       .arg(number(std::abs(step))));
        turn(action, step);
    } else if (const double radius = arcRadius(info)) {
        RobotAction& action = note(Kind::Arc, card, in, depth,
                                   (radius < 0 ? QStringLiteral("arc vers la droite, rayon %1 cm")
                                               : QStringLiteral("arc vers la gauche, rayon %1 cm"))
                                       .arg(number(std::abs(radius))));
        driveArc(action, radius);
    } else if (info.role == CardRole::Pen) {
        const bool down = info.action == CardAction::PenDown;
        RobotAction& action =
            note(Kind::Pen, card, in, depth,
                 down ? QStringLiteral("baisse le crayon") : QStringLiteral("lève le crayon"));
        state_.penDown = down;
        action.after = state_;
    } else if (const auto lights = lightsOf(info)) {
        RobotAction& action = note(Kind::Lights, card, in, depth, lights->text);
        if (lights->left)
            state_.left = *lights->left;
        if (lights->right)
            state_.right = *lights->right;
        action.after = state_;
    } else if (const QString sound = soundOf(info); !sound.isEmpty()) {
        note(Kind::Sound, card, in, depth, sound);
    } else if (const int n = info.procedureNumber(); n && depth > 0) {
        callProcedure(n, card, in, depth);
    } else {
        note(Kind::Event, card, in, depth, card->text);
    }
}

void VirtualRobot::drive(RobotAction& action, double distance) {
    // amount is set first because poseDuring reads it; the segment is tagged with the index of the
    // action note has just appended. A zero move or a raised pen leaves no segment.
    action.amount = distance;
    const RobotState start = state_;
    state_.pose = poseDuring(action, 1);
    if (start.penDown && distance != 0) {
        trail_.push_back({QPointF(start.pose.x, start.pose.y),
                          QPointF(state_.pose.x, state_.pose.y),
                          static_cast<int>(actions_.size()) - 1});
        action.segmentCount = 1;
    }
    action.after = state_;
}

void VirtualRobot::driveArc(RobotAction& action, double radius) {
    action.amount = radius;
    if (state_.penDown) {
        // 90 / 5 gives 18 chords, each ending at the pose for i/18 of the sweep, so the first ends
        // 5° along the arc; with the pen up no chord is pushed, but the pose still moves to the
        // arc's end.
        constexpr int chords = 90 / arcChordDegrees;
        QPointF from(state_.pose.x, state_.pose.y);
        for (int i = 1; i <= chords; ++i) {
            const RobotPose p = poseDuring(action, static_cast<double>(i) / chords);
            const QPointF to(p.x, p.y);
            trail_.push_back({from, to, static_cast<int>(actions_.size()) - 1});
            from = to;
        }
        action.segmentCount = chords;
    }
    state_.pose = poseDuring(action, 1);
    action.after = state_;
}

void VirtualRobot::turn(RobotAction& action, double angle) {
    action.amount = angle;
    state_.pose = poseDuring(action, 1);
    action.after = state_;
}

// Only the trail, the actions and the position and heading are reset; the pen, the lamps, the
// program and the procedures are kept, so a cleared floor keeps the pen down.
void VirtualRobot::clearFloor() {
    trail_.clear();
    actions_.clear();
    state_.pose = RobotPose{};
}

// The first line shows the program, prefixed by whether learning is in progress; then one line per
// stored procedure, or "Aucune procédure" when there is none.
QStringList VirtualRobot::memoryDescription() const {
    QStringList lines;
    lines.append((keys_.learning() ? QStringLiteral("Apprentissage en cours : ")
                                   : QStringLiteral("Programme : ")) +
                 joinNames(program_));
    if (procedures_.empty())
        lines.append(QStringLiteral("Aucune procédure"));
    for (const auto& [n, cards] : procedures_)
        lines.append(procedureCard(n)->name + QStringLiteral(" : ") + joinNames(cards));
    return lines;
}
