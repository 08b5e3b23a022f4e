#include "card_decomposition.h"

#include "drawing_limits.h"
#include "numbers.h"

#include <cmath>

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

} // namespace

std::variant<CardChooser, QString> CardChooser::fromCatalogue(const CardCollection& listByName) {
    CardChooser chooser;
    const auto add = [&](std::initializer_list<const char*> names,
                         std::vector<Candidate>& out) -> std::optional<QString> {
        for (const char* name : names) {
            const QString n = QString::fromLatin1(name);
            const CardRef card = listByName.find(n);
            if (!card)
                return unknownCardMessage(n);
            const int direction = n.startsWith(QLatin1String("AV_"))   ? 1
                                  : n.startsWith(QLatin1String("RE_")) ? -1
                                                                       : 0;
            out.push_back({card, direction});
        }
        return std::nullopt;
    };
    if (auto missing = add({"TG_120", "TD_120", "TG_90", "TD_90", "TG_60", "TD_60", "TG_45",
                            "TD_45", "TG_30", "TD_30", "TG_15", "TD_15", "TG_1", "TD_1"},
                           chooser.turns_))
        return *missing;
    if (auto missing = add({"AV_20", "RE_20", "AV_10", "RE_10", "AV_1", "RE_1"}, chooser.moves_))
        return *missing;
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
    double best = 1000000;
    while (nearest(remainder) != 0) {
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
            break;
        const double before = remainder;
        const double value = chosen->card->trueValue;
        remainder -= value;
        if (value != 0)
            choice.cards.append(chosen->card);
        if (choice.cards.size() > maxCards || !(std::abs(remainder) < std::abs(before)))
            break;
    }
    choice.remainder = remainder;
    choice.met = nearest(remainder) == 0;
    return choice;
}

std::optional<QString> buildMoveCardLists(LineList& lineList, const CardCollection& listByName) {
    auto made = CardChooser::fromCatalogue(listByName);
    if (const QString* missing = std::get_if<QString>(&made))
        return *missing;
    const CardChooser& chooser = std::get<CardChooser>(made);

    int cardCount = 0;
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

        const CardChoice turn = chooser.turn(l.transfertAngle, maxDrawingCount - cardCount);
        cardCount += static_cast<int>(turn.cards.size());
        const CardChoice move = chooser.move(l.length, l.drawing, maxDrawingCount - cardCount);
        cardCount += static_cast<int>(move.cards.size());
        if (cardCount > maxDrawingCount)
            return tooManyCardsMessage();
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
    return std::nullopt;
}
