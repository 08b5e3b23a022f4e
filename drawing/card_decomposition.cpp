#include "card_decomposition.h"

#include "drawing_limits.h"
#include "numbers.h"

#include <cmath>
#include <vector>

namespace {

// The value of pi the robot's drawings have always been computed with.
constexpr double pi = 3.14159265358979;

// One candidate of a card loop. direction: +1 for a forward card, -1 for a backward card, 0 for
// a turn card.
struct Candidate {
    CardRef card;
    int direction = 0;
};

enum class LoopEnd { Met, Missed, TooManyCards };

class CardChooser {
public:
    int cardCount = 0; // cards chosen so far in the whole drawing

    // Chooses cards until the remainder rounds to 0. Each candidate must beat the best residual
    // strictly; the best residual is a whole number and carries over from one card to the next.
    // With the overshoot rule a forward card may not take a positive remainder below -0.5, nor a
    // backward card a negative one above 0.5.
    LoopEnd choose(double& remainder, const std::vector<Candidate>& candidates, bool overshootRule,
                   QList<CardRef>& chosenCards) {
        double best = 1000000;
        while (nearest(remainder) != 0) {
            const Candidate* chosen = nullptr;
            for (const Candidate& c : candidates) {
                const double e = remainder - c.card->trueValue;
                if (!(std::abs(e) < std::abs(best)))
                    continue;
                if (overshootRule && ((c.direction > 0 && remainder > 0 && nearest(e) < 0) ||
                                      (c.direction < 0 && remainder < 0 && nearest(e) > 0)))
                    continue;
                chosen = &c;
                best = nearest(e);
            }
            if (!chosen)
                return LoopEnd::Missed;
            const double before = remainder;
            const double value = chosen->card->trueValue;
            remainder -= value;
            if (value != 0) {
                chosenCards.append(chosen->card);
                if (++cardCount > maxDrawingCount)
                    return LoopEnd::TooManyCards;
            }
            // Unusual corrected steps can leave the remainder where it was, or swing it between
            // two values for ever.
            if (!(std::abs(remainder) < std::abs(before)))
                return nearest(remainder) == 0 ? LoopEnd::Met : LoopEnd::Missed;
        }
        return LoopEnd::Met;
    }
};

std::optional<QString> candidates(const CardCollection& listByName,
                                  std::initializer_list<const char*> names,
                                  std::vector<Candidate>& out) {
    for (const char* name : names) {
        const QString n = QString::fromLatin1(name);
        const CardRef card = listByName.find(n);
        if (!card)
            return unknownCardMessage(n);
        const int direction =
            n.startsWith(QLatin1String("AV_")) ? 1 : (n.startsWith(QLatin1String("RE_")) ? -1 : 0);
        out.push_back({card, direction});
    }
    return std::nullopt;
}

double wrapAngle(double angle) {
    if (angle > 180)
        angle -= 360;
    if (angle < -180)
        angle += 360;
    return angle;
}

} // namespace

std::optional<QString> buildMoveCardLists(LineList& lineList, const CardCollection& listByName) {
    std::vector<Candidate> turns;
    std::vector<Candidate> moves;
    if (auto missing = candidates(listByName,
                                  {"TG_120", "TD_120", "TG_90", "TD_90", "TG_60", "TD_60", "TG_45",
                                   "TD_45", "TG_30", "TD_30", "TG_15", "TD_15", "TG_1", "TD_1"},
                                  turns))
        return missing;
    if (auto missing =
            candidates(listByName, {"AV_20", "RE_20", "AV_10", "RE_10", "AV_1", "RE_1"}, moves))
        return missing;

    CardChooser chooser;
    double realX = 0;
    double realY = 0;
    double heading = 0;
    for (const LineRef& line : lineList) {
        LineClass& l = *line;
        l.x1Real = realX;
        l.y1Real = realY;
        if (!l.ignored) {
            const double dx = l.x2 - l.x1Real;
            const double dy = l.y2 - l.y1Real;
            l.length = std::sqrt(dx * dx + dy * dy);
        }
        // An ignored segment, or one that ends where the robot stands (it has no direction),
        // gets no card and leaves the robot as it was.
        if (l.ignored || l.length == 0) {
            l.lengthReal = 0;
            l.transfertAngleReal = 0;
            l.x2Real = realX;
            l.y2Real = realY;
            continue;
        }

        const double c = (l.x2 - l.x1Real) / l.length;
        const double s = (l.y2 - l.y1Real) / l.length;
        if (c != 0) {
            l.teta = std::atan((l.y2 - l.y1Real) / (l.x2 - l.x1Real)) * 180 / pi;
            if (c < 0)
                l.teta += l.teta >= 0 ? -180 : 180;
        } else {
            l.teta = s > 0 ? 90 : -90;
        }

        l.transfertAngle = wrapAngle(l.teta - heading);
        if (l.transfertAngle > 90) {
            l.transfertAngle -= 180;
            l.length = -l.length;
        }
        if (l.transfertAngle < -90) {
            l.transfertAngle += 180;
            l.length = -l.length;
        }

        double r = l.transfertAngle;
        const LoopEnd turn = chooser.choose(r, turns, false, l.move_Card_List);
        double m = l.length;
        const LoopEnd move = turn == LoopEnd::TooManyCards
                                 ? turn
                                 : chooser.choose(m, moves, l.drawing, l.move_Card_List);
        if (turn == LoopEnd::TooManyCards || move == LoopEnd::TooManyCards)
            return tooManyCardsMessage();
        l.turnMissed = turn == LoopEnd::Missed;
        l.moveMissed = move == LoopEnd::Missed;

        l.lengthReal = l.length - m;
        l.transfertAngleReal = l.transfertAngle - r;
        const double phi = (heading + l.transfertAngleReal) * pi / 180;
        realX = realX + std::cos(phi) * l.lengthReal;
        realY = realY + std::sin(phi) * l.lengthReal;
        l.x2Real = realX;
        l.y2Real = realY;
        heading = wrapAngle(heading + l.transfertAngleReal);
    }
    return std::nullopt;
}
