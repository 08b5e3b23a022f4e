#include "card_decomposition.h"

#include "card_table.h"
#include "conversion_control.h"
#include "drawing_limits.h"
#include "numbers.h"

#include <array>
#include <cmath>
#include <functional>
#include <unordered_set>

namespace {

// The value of pi the robot's drawings have always been computed with.
constexpr double pi = 3.14159265358979;

double wrapAngle(double angle) {
    if (angle > 180)
        angle -= 360;
    if (angle < -180)
        angle += 360;
    return angle;
}

// The states (remainder, best residual) one card loop has been in. The best residual never grows
// in size, so a state can only come back while the best residual keeps its size: the states of
// an earlier size are forgotten. Most sizes last an iteration or two; the first few states of a
// size are kept in place, the rest in a hash set.
class LoopStates {
public:
    // False when the loop was in this state already.
    bool insert(double remainder, double best) {
        if (std::abs(best) != size_) {
            size_ = std::abs(best);
            recent_ = 0;
            more_.clear();
        }
        // Adding +0.0 turns -0.0 into 0.0 (which compares equal to it) for the hash.
        const State state{remainder + 0.0, best + 0.0};
        if (recent_ < first_.size()) {
            for (size_t i = 0; i < recent_; ++i) {
                if (first_[i] == state)
                    return false;
            }
            first_[recent_++] = state;
            return true;
        }
        if (more_.empty())
            more_.insert(first_.begin(), first_.end());
        return more_.insert(state).second;
    }

private:
    struct State {
        double remainder = 0;
        double best = 0;
        bool operator==(const State&) const = default;
    };
    struct StateHash {
        size_t operator()(const State& s) const {
            return std::hash<double>()(s.remainder) ^ (std::hash<double>()(s.best) * 31);
        }
    };
    double size_ = -1;
    std::array<State, 8> first_;
    size_t recent_ = 0;
    std::unordered_set<State, StateHash> more_;
};

} // namespace

Result<CardChooser> CardChooser::fromCatalogue(const CardCollection& listByName) {
    CardChooser chooser;
    const auto add = [&](CardRole role, std::vector<Candidate>& out) -> Result<void> {
        for (const CardInfo* candidate : decompositionCandidates(role)) {
            const CardRef card = listByName.find(candidate->name);
            if (!card)
                return Failure(unknownCardMessage(candidate->name));
            const int direction = role != CardRole::Move ? 0 : candidate->signedStep() > 0 ? 1 : -1;
            out.push_back({card, direction});
        }
        return {};
    };
    if (Result<void> added = add(CardRole::Turn, chooser.turns_); !added)
        return Failure(added.error());
    if (Result<void> added = add(CardRole::Move, chooser.moves_); !added)
        return Failure(added.error());
    return chooser;
}

CardChoice CardChooser::turn(double angle, int maxCards) const {
    return choose(angle, turns_, false, maxCards);
}

CardChoice CardChooser::move(double length, bool overshoot, int maxCards) const {
    return choose(length, moves_, overshoot, maxCards);
}

CardChoice CardChooser::choose(double remainder, const std::vector<Candidate>& candidates,
                               bool overshoot, int maxCards) {
    CardChoice choice;
    double best = farAway;
    LoopStates seen;
    while (nearest(remainder) != 0) {
        // An iteration depends on nothing but the remainder and the best residual: once both
        // are back to values they had, the loop would go round for ever.
        if (!seen.insert(remainder, best))
            break;
        const Candidate* chosen = nullptr;
        for (const Candidate& c : candidates) {
            const double e = remainder - c.card->trueValue;
            if (!(std::abs(e) < std::abs(best)))
                continue;
            if (overshoot && ((c.direction > 0 && remainder > 0 && nearest(e) < 0) ||
                              (c.direction < 0 && remainder < 0 && nearest(e) > 0)))
                continue;
            chosen = &c;
            best = nearest(e);
        }
        if (!chosen)
            break; // the remainder would stay as it is for ever
        const double value = chosen->card->trueValue;
        remainder -= value;
        if (value != 0)
            choice.cards.append(chosen->card);
        if (choice.cards.size() > maxCards)
            break;
    }
    choice.remainder = remainder;
    choice.met = nearest(remainder) == 0;
    return choice;
}

Result<void> buildMoveCardLists(LineList& lineList, const CardCollection& listByName) {
    const Result<CardChooser> made = CardChooser::fromCatalogue(listByName);
    if (!made)
        return Failure(made.error());
    const CardChooser& chooser = *made;

    conversionStep(ConversionControl::Step::Choosing);
    int cardCount = 0;
    double realX = 0;
    double realY = 0;
    double heading = 0;
    qint64 chosen = 0;
    for (const LineRef& line : lineList) {
        conversionProgress(chosen++, static_cast<qint64>(lineList.size()));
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

        const CardChoice turn = chooser.turn(l.transfertAngle, maxDrawingCount - cardCount);
        cardCount += static_cast<int>(turn.cards.size());
        const CardChoice move = chooser.move(l.length, l.drawing, maxDrawingCount - cardCount);
        cardCount += static_cast<int>(move.cards.size());
        if (cardCount > maxDrawingCount)
            return Failure(tooManyCardsMessage());
        l.move_Card_List = turn.cards + move.cards;
        l.turnMissed = !turn.met;
        l.moveMissed = !move.met;

        l.lengthReal = l.length - move.remainder;
        l.transfertAngleReal = l.transfertAngle - turn.remainder;
        const double phi = (heading + l.transfertAngleReal) * pi / 180;
        realX = realX + std::cos(phi) * l.lengthReal;
        realY = realY + std::sin(phi) * l.lengthReal;
        l.x2Real = realX;
        l.y2Real = realY;
        heading = wrapAngle(heading + l.transfertAngleReal);
    }
    return {};
}
