/*
 * Paints the pictures for the program's cards and categories, and the app icon, into fixed-size
 * images built from small vector-drawing helpers. paint() makes the image and draws the frame in a
 * style's colours. It then runs a symbol callback between save() and restore(), so the callback's
 * pen, brush and transforms never reach the caption drawn last. paintCardPicture looks up the card
 * and dispatches through cardSymbol, first by role and then by action. paintCategoryPicture picks
 * its symbol from a static table keyed by name. The helpers share the fixed centre and
 * module-level colours, and mix two angle conventions: screen degrees in drawHead,
 * counter-clockwise degrees in onCircle and Qt's arcs.
 */
#include "card_pictures.h"

#include "card_names.h"
#include "card_table.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <functional>

namespace {

// The three colours of one picture; styleOf fills it from a card group's colours.
struct Style {
    QColor frame;  // border
    QColor fill;   // background
    QColor accent; // the symbol's main colour
};

// A reference, so it always shows pictureInk's current value rather than a copy.
const QColor& ink = pictureInk;
const QColor white(Qt::white);
const QColor lamp(0xff, 0xd0, 0x00);
const QColor lampOff(0x9a, 0x9a, 0x9a);
const QColor alarm(0xc6, 0x28, 0x28);

Style styleOf(CardGroup group) {
    const CardGroupColours& c = groupColours(group);
    return {QColor(c.pictureFrame), QColor(c.pictureFill), QColor(c.pictureAccent)};
}

// Built once at start-up from the group colours; category pictures use the fixed categoryStyle
// below instead.
const Style movementStyle = styleOf(CardGroup::Movement);
const Style greenStyle = styleOf(CardGroup::ArcsPenLightsSounds);
const Style blueStyle = styleOf(CardGroup::Procedures);
const Style redStyle = styleOf(CardGroup::Programming);
const Style categoryStyle{QColor(0xd9, 0x7a, 0x00), QColor(0xff, 0xf3, 0xde),
                          QColor(0xb8, 0x5c, 0x00)};

// Where the symbol goes; the caption takes the band below it.
const QPointF centre(368, 190);
const QRectF& captionBand = pictureCaptionBand;

// Paints the whole image white first, so the corners outside the rounded border stay white. The 14
// px border pen is centred on a rect inset by 9, which leaves a 2 px white margin. A thin rule 60
// px in from each side separates the symbol from the caption.
void drawFrame(QPainter& p, const Style& s) {
    p.fillRect(QRectF(0, 0, pictureWidth, pictureHeight), white);
    p.setPen(QPen(s.frame, 14));
    p.setBrush(s.fill);
    p.drawRoundedRect(QRectF(9, 9, pictureWidth - 18, pictureHeight - 18), 28, 28);
    p.setPen(QPen(s.frame, 3));
    p.drawLine(QPointF(60, captionBand.top() - 6),
               QPointF(pictureWidth - 60, captionBand.top() - 6));
}

// A filled arrow head whose tip is at tip, pointing along direction (in degrees, screen
// coordinates: 0 to the right, 90 downwards).
void drawHead(QPainter& p, QPointF tip, qreal direction, qreal length, qreal width,
              const QColor& colour) {
    // along is the unit vector of the direction and across is perpendicular to it. The base centre
    // lies length back from the tip, and the two base corners lie width/2 to either side. Example:
    // direction 90 gives along (0, 1), a head pointing down the screen.
    const qreal a = qDegreesToRadians(direction);
    const QPointF along(qCos(a), qSin(a));
    const QPointF across(-along.y(), along.x());
    const QPointF base = tip - along * length;
    // Leaves the painter with no pen and this brush, so later drawing must set its own pen.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({tip, base + across * (width / 2), base - across * (width / 2)}));
}

// A straight arrow from one point to another: a thick shaft and a head at "to".
void drawArrow(QPainter& p, QPointF from, QPointF to, qreal thickness, const QColor& colour) {
    const QPointF d = to - from;
    const qreal length = std::hypot(d.x(), d.y());
    const qreal direction = qRadiansToDegrees(std::atan2(d.y(), d.x()));
    // The head is capped at 60% of the arrow so short arrows keep a shaft. Example: thickness 30
    // gives 78, but a 100 px arrow gets min(78, 60) = 60.
    const qreal head = std::min(thickness * 2.6, length * 0.6);
    p.setPen(QPen(colour, thickness, Qt::SolidLine, Qt::FlatCap));
    // The shaft stops 0.8 of a head length before the tip, so its flat end is hidden under the
    // head.
    p.drawLine(from, from + d * ((length - head * 0.8) / length));
    drawHead(p, to, direction, head, thickness * 2.8, colour);
}

// A point on a circle, angle in degrees counter-clockwise from the right (Qt's arc convention).
QPointF onCircle(QPointF c, qreal r, qreal angle) {
    const qreal a = qDegreesToRadians(angle);
    // Subtracts the sine because screen y grows downwards. Example: angle 90 with r 10 around (0,
    // 0) gives (0, -10), straight up.
    return {c.x() + r * qCos(a), c.y() - r * qSin(a)};
}

// A curved arrow on a circle from startAngle, sweeping sweep degrees (positive:
// counter-clockwise), with its head at the end.
void drawCurvedArrow(QPainter& p, QPointF c, qreal r, qreal startAngle, qreal sweep,
                     qreal thickness, const QColor& colour) {
    const qreal head = thickness * 2.4;
    // Turns 0.8 of the head length into degrees of arc (arc length / r), signed like sweep, so the
    // stroke ends under the head. Example: thickness 22 on r 188 gives head 52.8 and 42.24 / 188
    // rad, about 12.9°.
    const qreal headSweep = qRadiansToDegrees(head * 0.8 / r) * (sweep < 0 ? -1 : 1);
    QPainterPath arc;
    // arcMoveTo starts the path on the circle, so no line is drawn from the path's origin.
    arc.arcMoveTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), startAngle);
    arc.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), startAngle, sweep - headSweep);
    p.setPen(QPen(colour, thickness, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    const qreal end = startAngle + sweep;
    // The tangent of a counter-clockwise turn, in screen degrees (y downwards).
    const qreal tangent = -end - (sweep < 0 ? -90 : 90);
    // Check at the top of the circle: end 90 with a positive sweep gives a tangent of -180,
    // pointing left. With a negative sweep it gives 0, pointing right.
    drawHead(p, onCircle(c, r, end), tangent, head, thickness * 2.6, colour);
}

// The robot seen from above: a round body with its nose showing where it is heading.
void drawRobot(QPainter& p, QPointF c, qreal r, qreal heading, const QColor& body) {
    // Heading uses onCircle's convention, so 90 means facing up the screen.
    p.setPen(QPen(ink, 4));
    p.setBrush(body);
    p.drawEllipse(c, r, r);
    // The nose sits at 0.78 r along the heading. The back corners sit at 0.35 r, 140° either side,
    // giving a white triangle that shows the direction.
    const QPointF nose = onCircle(c, r * 0.78, heading);
    const QPointF left = onCircle(c, r * 0.35, heading + 140);
    const QPointF right = onCircle(c, r * 0.35, heading - 140);
    p.setPen(Qt::NoPen);
    p.setBrush(white);
    p.drawPolygon(QPolygonF({nose, left, right}));
}

// Every card label passes the same size 78 to drawFittedText.
void drawLabel(QPainter& p, const QRectF& box, const QString& text, const QColor& colour) {
    drawFittedText(p, box, text, 78, colour);
}

// AV_n, RE_n: the robot, which faces up, and an arrow whose length grows with the distance,
// ahead of it or behind it.
void straightMove(QPainter& p, int distance) {
    // The robot radius, the gap between robot and arrow, and the arrow length grow with distance.
    // Example: distance 10 gives 70 + 75 = 145.
    const qreal robot = 44;
    const qreal gap = 6;
    const qreal length = 70 + 7.5 * std::abs(distance);
    // Centres the robot, gap and arrow vertically on centre.y() + 2. Example for distance 10: the
    // total is 88 + 6 + 145 = 239, so top = 192 - 119.5 = 72.5.
    const qreal top = centre.y() + 2 - (2 * robot + gap + length) / 2;
    const qreal x = 250;
    // Positive distances put the arrow above the robot, pointing up. Zero and negative distances
    // put the robot on top with the arrow pointing down behind it.
    if (distance > 0) {
        drawArrow(p, QPointF(x, top + length), QPointF(x, top), 30, movementStyle.accent);
        drawRobot(p, QPointF(x, top + length + gap + robot), robot, 90, QColor(0x8a, 0xc3, 0x4a));
    } else {
        drawRobot(p, QPointF(x, top + robot), robot, 90, QColor(0x8a, 0xc3, 0x4a));
        const qreal start = top + 2 * robot + gap;
        drawArrow(p, QPointF(x, start), QPointF(x, start + length), 30, movementStyle.accent);
    }
    // The label shows the absolute distance, because the arrow already gives the sign.
    drawLabel(p, QRectF(380, centre.y() - 60, 300, 120),
              QStringLiteral("%1 cm").arg(std::abs(distance)), ink);
}

// TG_n, TD_n: the robot facing up, a wedge between its heading and the heading it turns to, and
// a curved arrow around it (never shorter than a few tens of degrees, so that it stays visible).
void turn(QPainter& p, int angle, const QColor& colour) {
    // Positive angles turn left (counter-clockwise). An angle of 0 takes the right-turn branch.
    const bool left = angle > 0;
    const QPointF c(centre.x() - 110, centre.y() + 45);
    const qreal r = 150;
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xd8, 0x8a));
    // drawPie takes sixteenths of a degree. The wedge starts at 90 (up) and spans the true angle,
    // counter-clockwise when positive.
    p.drawPie(box, 90 * 16, angle * 16);
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 5, Qt::DashLine, Qt::FlatCap));
    // A dashed line marks the current heading and a solid line marks the heading after the turn.
    p.drawLine(c, onCircle(c, r, 90));
    p.setPen(QPen(ink, 7, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(c, onCircle(c, r, 90 + angle));
    // Example: angle 15 keeps a 15° wedge but gets a 40° arrow. The arrow sits 38 px outside the
    // wedge so the two don't overlap.
    const qreal sweep = std::max<qreal>(std::abs(angle), 40);
    drawCurvedArrow(p, c, r + 38, 90, left ? sweep : -sweep, 22, colour);
    // Drawn last so the robot covers the wedge's point.
    drawRobot(p, c, 46, 90, QColor(0x8a, 0xc3, 0x4a));
    drawLabel(p, QRectF(440, centre.y() - 60, 250, 120), QStringLiteral("%1°").arg(std::abs(angle)),
              ink);
}

// A quarter circle from the robot standing at start, bending left or right; its radius grows
// with size.
void drawArcPath(QPainter& p, QPointF start, int size, bool left) {
    // Example: size 10 gives r 160. The circle's centre sits r to the side of the robot and 60 px
    // above it.
    const qreal r = 100 + 6 * size;
    const QPointF c(left ? start.x() - r : start.x() + r, start.y() - 60);
    p.setPen(QPen(greenStyle.accent, 26, Qt::SolidLine, Qt::FlatCap));
    // A straight stub runs from the robot up to the centre's height. The arc starts exactly there:
    // angle 0 for a left bend, angle 180 for a right one.
    p.drawLine(QPointF(start.x(), start.y() - 10), QPointF(start.x(), c.y()));
    // An 80° sweep, counter-clockwise for left and clockwise for right, so both curves leave the
    // stub heading up.
    drawCurvedArrow(p, c, r, left ? 0 : 180, left ? 80 : -80, 26, greenStyle.accent);
    drawRobot(p, start, 36, 90, QColor(0x8a, 0xc3, 0x4a));
}

// ARC_AVG_n, ARC_AVD_n: the arc and its size.
void arcMove(QPainter& p, int size, bool left) {
    // The robot's x depends on the side so the curve bends away from the label box on the right.
    drawArcPath(p, QPointF(left ? 400 : 110, 320), size, left);
    drawLabel(
        p, left ? QRectF(450, centre.y() - 60, 240, 120) : QRectF(430, centre.y() - 60, 260, 120),
        QStringLiteral("%1 cm").arg(size), ink);
}

// A pencil standing upright with its point at tip.
void drawPencil(QPainter& p, QPointF tip) {
    const qreal w = 64;
    // The body runs from 190 to 62 px above the tip, with a 30 px cap on top and a cone down to
    // the tip. The cone's last 22 px are filled dark as the point.
    const qreal bodyTop = tip.y() - 190;
    const qreal bodyBottom = tip.y() - 62;
    p.setPen(QPen(ink, 4));
    p.setBrush(QColor(0xf4, 0xb4, 0x00));
    p.drawRect(QRectF(tip.x() - w / 2, bodyTop, w, bodyBottom - bodyTop));
    p.setBrush(QColor(0xe8, 0x8a, 0xa0));
    p.drawRoundedRect(QRectF(tip.x() - w / 2, bodyTop - 30, w, 30), 8, 8);
    p.setBrush(QColor(0xf0, 0xd8, 0xb0));
    p.drawPolygon(QPolygonF(
        {QPointF(tip.x() - w / 2, bodyBottom), QPointF(tip.x() + w / 2, bodyBottom), tip}));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPolygon(
        QPolygonF({QPointF(tip.x() - 11, tip.y() - 22), QPointF(tip.x() + 11, tip.y() - 22), tip}));
}

// B_C, L_C: the pencil on the paper drawing a line, or lifted above a dotted one.
void pen(QPainter& p, bool down) {
    // Pen down draws a solid line reaching the pencil, which touches the paper, and a downward
    // arrow. Pen up draws a dotted line, lifts the pencil 64 px higher and points the arrow up.
    const qreal paperY = 318;
    const qreal x = 300;
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 4));
    p.drawLine(QPointF(90, paperY + 6), QPointF(470, paperY + 6));
    if (down) {
        p.setPen(QPen(ink, 12, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(120, paperY - 4), QPointF(x, paperY - 4));
        drawPencil(p, QPointF(x, paperY - 6));
        drawArrow(p, QPointF(560, 90), QPointF(560, 300), 30, greenStyle.accent);
    } else {
        p.setPen(QPen(ink, 12, Qt::DotLine, Qt::RoundCap));
        p.drawLine(QPointF(120, paperY - 4), QPointF(x, paperY - 4));
        drawPencil(p, QPointF(x, paperY - 70));
        drawArrow(p, QPointF(560, 300), QPointF(560, 90), 30, greenStyle.accent);
    }
}

// Unchanged marks a lamp that the card does not affect.
enum class Lamp { On, Off, Blinking, Unchanged };

void drawBulb(QPainter& p, QPointF c, Lamp state, const QString& side) {
    const qreal r = 66;
    // Only a lit or blinking lamp gets rays: seven of them at 0 to 180 degrees, over the top half
    // of the bulb. Blinking uses dashes and longer rays, 56 instead of 48.
    if (state == Lamp::On || state == Lamp::Blinking) {
        p.setPen(QPen(QColor(0xe0, 0x9a, 0x00), 10,
                      state == Lamp::On ? Qt::SolidLine : Qt::DashLine, Qt::RoundCap));
        for (int k = 0; k < 7; ++k) {
            const qreal a = 0 + k * 30;
            p.drawLine(onCircle(c, r + 16, a), onCircle(c, r + (state == Lamp::On ? 48 : 56), a));
        }
    }
    // An unchanged lamp is drawn faded: a grey dashed outline, white fill, a plain white base and
    // a grey label.
    const bool faded = state == Lamp::Unchanged;
    p.setPen(QPen(faded ? QColor(0xb0, 0xb0, 0xb0) : ink, 5, faded ? Qt::DashLine : Qt::SolidLine));
    // Off uses the grey lamp colour, Unchanged uses white, and On and Blinking use the yellow lamp
    // colour.
    p.setBrush(state == Lamp::Off ? lampOff : faded ? white : lamp);
    p.drawEllipse(c, r, r);
    p.setBrush(faded ? white : QColor(0x70, 0x70, 0x70));
    p.drawRect(QRectF(c.x() - 30, c.y() + r - 6, 60, 46));
    if (!faded) {
        p.setPen(QPen(QColor(0xd0, 0xd0, 0xd0), 4));
        p.drawLine(QPointF(c.x() - 30, c.y() + r + 10), QPointF(c.x() + 30, c.y() + r + 10));
        p.drawLine(QPointF(c.x() - 30, c.y() + r + 24), QPointF(c.x() + 30, c.y() + r + 24));
    }
    drawFittedText(p, QRectF(c.x() - 50, c.y() + r + 44, 100, 50), side, 44,
                   faded ? QColor(0xb0, 0xb0, 0xb0) : ink);
}

// The two lights of the robot, left and right.
void lights(QPainter& p, Lamp left, Lamp right) {
    // The strings "G" and "D" are the side labels under the left and right bulbs.
    drawBulb(p, QPointF(centre.x() - 150, centre.y() - 30), left, QStringLiteral("G"));
    drawBulb(p, QPointF(centre.x() + 150, centre.y() - 30), right, QStringLiteral("D"));
}

void bell(QPainter& p) {
    const QPointF c(centre.x(), centre.y() - 10);
    QPainterPath body;
    body.moveTo(c.x() - 120, c.y() + 90);
    body.cubicTo(c.x() - 80, c.y() + 60, c.x() - 100, c.y() - 130, c.x(), c.y() - 130);
    body.cubicTo(c.x() + 100, c.y() - 130, c.x() + 80, c.y() + 60, c.x() + 120, c.y() + 90);
    body.closeSubpath();
    p.setPen(QPen(ink, 5));
    p.setBrush(QColor(0xf2, 0xb7, 0x05));
    // The clapper is drawn before the body, so the body covers its upper half.
    p.drawEllipse(QPointF(c.x(), c.y() + 112), 28, 28);
    p.drawPath(body);
    p.drawEllipse(QPointF(c.x(), c.y() - 138), 16, 16);
    p.setPen(QPen(greenStyle.accent, 10, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Two sound arcs on each side, at radii 165 and 205. Each spans 50° centred on the right (0)
    // or the left (180).
    for (int k = 0; k < 2; ++k) {
        const qreal r = 165 + 40 * k;
        p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), -25 * 16, 50 * 16);
        p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 155 * 16, 50 * 16);
    }
}

void grumble(QPainter& p) {
    const QRectF bubble(centre.x() - 230, centre.y() - 140, 460, 220);
    QPainterPath path;
    path.addRoundedRect(bubble, 60, 60);
    QPainterPath tail;
    tail.addPolygon(QPolygonF({QPointF(bubble.left() + 90, bubble.bottom() - 30),
                               QPointF(bubble.left() + 60, bubble.bottom() + 70),
                               QPointF(bubble.left() + 180, bubble.bottom() - 30)}));
    p.setPen(QPen(ink, 6));
    p.setBrush(white);
    // Uniting the tail with the rounded rect gives one outline, with no stroke where they join.
    p.drawPath(path.united(tail));
    drawFittedText(p, bubble, QStringLiteral("Grrr !"), 120, alarm);
}

// Two beamed quavers and a crotchet.
void tune(QPainter& p) {
    // No pen, so the notes have no outline. The flag later sets its own round pen.
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const auto note = [&](QPointF head) {
        // Only the head is rotated. The stem, drawn after restore(), stays upright at head.x + 26
        // and rises 190 px.
        p.save();
        p.translate(head);
        p.rotate(-22);
        p.drawEllipse(QPointF(0, 0), 38, 27);
        p.restore();
        p.drawRect(QRectF(head.x() + 26, head.y() - 190, 12, 190));
    };
    note(QPointF(centre.x() - 170, centre.y() + 80));
    note(QPointF(centre.x() - 20, centre.y() + 50));
    // The beam joins the tops of the first two stems.
    p.drawPolygon(QPolygonF(
        {QPointF(centre.x() - 144, centre.y() - 110), QPointF(centre.x() + 18, centre.y() - 140),
         QPointF(centre.x() + 18, centre.y() - 100), QPointF(centre.x() - 144, centre.y() - 70)}));
    note(QPointF(centre.x() + 150, centre.y() + 80));
    p.setPen(QPen(ink, 12, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath flag(QPointF(centre.x() + 182, centre.y() - 104));
    flag.cubicTo(centre.x() + 200, centre.y() - 50, centre.x() + 260, centre.y() - 40,
                 centre.x() + 230, centre.y() + 10);
    p.drawPath(flag);
}

// A stack of cards with the procedure's number on the front one.
void procedure(QPainter& p, const QString& number) {
    const QRectF front(centre.x() - 150, centre.y() - 105, 300, 230);
    p.setPen(QPen(ink, 4));
    // The back cards are drawn from farthest (k = 2) inwards, shifted 18 px up and right per
    // level, so nearer cards overlap them.
    for (int k = 2; k >= 1; --k) {
        p.setBrush(k == 2 ? QColor(0xb8, 0xcb, 0xec) : QColor(0x8a, 0xa8, 0xde));
        p.drawRoundedRect(front.translated(18 * k, -18 * k), 24, 24);
    }
    p.setBrush(blueStyle.accent);
    p.drawRoundedRect(front, 24, 24);
    drawFittedText(p, front.adjusted(10, 0, -10, 0), number, 150, white);
}

// A key of the robot's keyboard, seen slightly from above, with the key's symbol on it.
void keycap(QPainter& p, const std::function<void(QRectF)>& symbol) {
    const QRectF top(centre.x() - 170, centre.y() - 130, 340, 240);
    p.setPen(QPen(ink, 5));
    p.setBrush(QColor(0x8e, 0x8e, 0x8e));
    // A darker copy 22 px lower forms the key's visible side.
    p.drawRoundedRect(top.translated(0, 22), 30, 30);
    p.setBrush(white);
    p.drawRoundedRect(top, 30, 30);
    // The symbol gets the key top inset by 30 px at the sides and 25 px at top and bottom.
    symbol(top.adjusted(30, 25, -30, -25));
}

void playTriangle(QPainter& p, QRectF box, const QString& sign) {
    const qreal h = box.height();
    // With no sign the triangle sits near the box centre. With a sign it moves to the left and the
    // sign is fitted into the right half.
    const qreal x = sign.isEmpty() ? box.center().x() - h * 0.35 : box.left() + 10;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2e, 0x7d, 0x32));
    p.drawPolygon(QPolygonF({QPointF(x, box.top()), QPointF(x + h * 0.85, box.center().y()),
                             QPointF(x, box.bottom())}));
    if (!sign.isEmpty())
        drawFittedText(p, QRectF(box.center().x() + 10, box.top(), box.width() / 2 - 10, h), sign,
                       150, ink);
}

void octagon(QPainter& p, QPointF c, qreal r, bool withWord) {
    QPolygonF shape;
    for (int k = 0; k < 8; ++k)
        shape << onCircle(c, r, 22.5 + 45 * k);
    p.setPen(QPen(white, r * 0.08));
    p.setBrush(alarm);
    p.drawPolygon(shape);
    if (withWord)
        drawFittedText(p, QRectF(c.x() - r * 0.8, c.y() - r * 0.4, r * 1.6, r * 0.8),
                       QStringLiteral("STOP"), r * 0.55, white);
}

void trash(QPainter& p, QRectF box) {
    const QPointF c = box.center();
    p.setPen(QPen(ink, 6));
    p.setBrush(QColor(0xb0, 0xb0, 0xb0));
    p.drawPolygon(QPolygonF({QPointF(c.x() - 60, c.y() - 50), QPointF(c.x() + 60, c.y() - 50),
                             QPointF(c.x() + 48, c.y() + 90), QPointF(c.x() - 48, c.y() + 90)}));
    p.drawRoundedRect(QRectF(c.x() - 78, c.y() - 78, 156, 22), 6, 6);
    p.drawRect(QRectF(c.x() - 22, c.y() - 94, 44, 16));
    for (int k = -1; k <= 1; ++k)
        p.drawLine(QPointF(c.x() + 28 * k, c.y() - 30), QPointF(c.x() + 24 * k, c.y() + 70));
}

void eraser(QPainter& p, QRectF box) {
    p.save();
    p.translate(box.center());
    p.rotate(-30);
    p.setPen(QPen(ink, 6));
    p.setBrush(QColor(0xf0, 0x8a, 0xa0));
    p.drawRoundedRect(QRectF(-120, -50, 130, 100), 12, 12);
    p.setBrush(QColor(0x4a, 0x7a, 0xd0));
    p.drawRoundedRect(QRectF(10, -50, 110, 100), 12, 12);
    p.restore();
}

void cross(QPainter& p, QRectF box) {
    const QPointF c = box.center();
    // Both strokes run corner to corner of a square whose side is the box height minus 10.
    const qreal r = box.height() / 2 - 5;
    p.setPen(QPen(alarm, 34, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
    p.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
}

void tick(QPainter& p, QRectF box) {
    const QPointF c = box.center();
    p.setPen(QPen(QColor(0x2e, 0x7d, 0x32), 34, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({c + QPointF(-80, 0), c + QPointF(-20, 60), c + QPointF(90, -70)}));
}

void squares(QPainter& p, QRectF box, const QColor& colour) {
    const QPointF c = box.center();
    p.setPen(QPen(ink, 5));
    p.setBrush(colour);
    // A 2×2 grid of 80 px squares spaced 90 px apart, centred on the box.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            p.drawRoundedRect(QRectF(c.x() - 85 + 90 * i, c.y() - 85 + 90 * j, 80, 80), 10, 10);
}

void gear(QPainter& p, QRectF box) {
    const QPointF c = box.center();
    QPolygonF outline;
    for (int k = 0; k < 32; ++k) {
        // k % 4 puts two points on the outer radius, then two on the inner one, giving 8 teeth
        // from 32 points. The +5 rotates the whole gear slightly.
        const qreal r = (k % 4 < 2) ? 92 : 70;
        outline << onCircle(c, r, k * 360.0 / 32 + 5);
    }
    p.setPen(QPen(ink, 5));
    p.setBrush(QColor(0x78, 0x78, 0x78));
    p.drawPolygon(outline);
    p.setBrush(white);
    p.drawEllipse(c, 30, 30);
}

void lightning(QPainter& p, QRectF box) {
    const QPointF c = box.center();
    p.setPen(QPen(ink, 5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(lamp);
    p.drawPolygon(QPolygonF({c + QPointF(20, -95), c + QPointF(-60, 15), c + QPointF(-5, 15),
                             c + QPointF(-25, 95), c + QPointF(60, -20), c + QPointF(5, -20),
                             c + QPointF(30, -95)}));
}

void recordDot(QPainter& p, QRectF box) {
    p.setPen(QPen(ink, 5));
    p.setBrush(alarm);
    p.drawEllipse(box.center(), 80, 80);
}

void equalsSign(QPainter& p, QRectF box) {
    const QPointF c = box.center();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(c.x() - 100, c.y() - 55, 200, 36), 8, 8);
    p.drawRoundedRect(QRectF(c.x() - 100, c.y() + 19, 200, 36), 8, 8);
}

void chequeredFlag(QPainter& p, QRectF box) {
    const QPointF c = box.center();
    p.setPen(QPen(ink, 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-90, -95), c + QPointF(-90, 95));
    const int cell = 30;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 4; ++j) {
            // (i + j) % 2 alternates dark and white over 6×4 cells of 30 px. The outline is drawn
            // afterwards over the cell edges.
            p.setBrush((i + j) % 2 ? white : ink);
            p.drawRect(QRectF(c.x() - 84 + i * cell, c.y() - 95 + j * cell, cell, cell));
        }
    p.setPen(QPen(ink, 4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(c.x() - 84, c.y() - 95, 6 * cell, 4 * cell));
}

// The robot from above with one of its bumpers (or its stop key) marked.
void robotKey(QPainter& p, const CardInfo& key) {
    const QPointF c(centre.x(), centre.y() + 5);
    const qreal r = 125;
    drawRobot(p, c, r, 90, QColor(0x8a, 0xc3, 0x4a));
    // The stop key is a small stop sign without its word on the robot's lower half. No bumper arc
    // is drawn in that case.
    if (key.action == CardAction::StopKey) {
        octagon(p, QPointF(c.x(), c.y() + 76), 38, false);
        return;
    }
    // The 60° bumper arc starts at 95 for the left side (upper left) and at 25 for the right side
    // (upper right). Any other side starts at 235, the lower part centred on 265.
    const qreal start = key.side == CardSide::Left ? 95 : key.side == CardSide::Right ? 25 : 235;
    p.setPen(QPen(alarm, 26, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // drawArc takes integer sixteenths of a degree, hence the qRound. The ring sits 20 px outside
    // the body.
    p.drawArc(QRectF(c.x() - r - 20, c.y() - r - 20, 2 * r + 40, 2 * r + 40), qRound(start * 16),
              60 * 16);
}

// What a lamp shows on a light card's picture.
Lamp lampOf(const CardInfo& card, CardSide side) {
    // A lamp on a side the card neither names nor covers with Both stays unchanged. On a covered
    // side, any action other than LightOn or LightBlinks shows the lamp off.
    if (card.side != side && card.side != CardSide::Both)
        return Lamp::Unchanged;
    switch (card.action) {
    case CardAction::LightOn:
        return Lamp::On;
    case CardAction::LightBlinks:
        return Lamp::Blinking;
    default:
        return Lamp::Off;
    }
}

// The symbol on the key of a programming card.
void keySymbol(QPainter& p, QRectF box, CardAction action) {
    switch (action) {
    case CardAction::Setting:
        return gear(p, box);
    case CardAction::SelfTest:
        return tick(p, box);
    case CardAction::AsSoonAs:
        return lightning(p, box);
    case CardAction::NameProcedure:
        return equalsSign(p, box);
    case CardAction::End:
        return chequeredFlag(p, box);
    case CardAction::DeleteProcedure:
        return cross(p, box);
    case CardAction::Forget:
        return trash(p, box);
    case CardAction::Learn:
        return recordDot(p, box);
    case CardAction::Erase:
        return eraser(p, box);
    case CardAction::Execute:
        return playTriangle(p, box, {});
    case CardAction::ExecuteNext:
        return playTriangle(p, box, QStringLiteral("+"));
    case CardAction::ExecutePrevious:
        return playTriangle(p, box, QStringLiteral("\u2212"));
    case CardAction::All:
        return squares(p, box, redStyle.accent);
    // Any other action leaves the key blank.
    default:
        return;
    }
}

void soundSymbol(QPainter& p, CardAction action) {
    // Any other sound action draws no symbol.
    if (action == CardAction::Bell)
        bell(p);
    else if (action == CardAction::Grumble)
        grumble(p);
    else if (action == CardAction::Tune)
        tune(p);
}

void programmingSymbol(QPainter& p, const CardInfo& card) {
    // Bumpers and the stop key show the robot itself and Stop shows a full stop sign. All other
    // programming cards show a key carrying the action's symbol.
    if (card.action == CardAction::Bumper || card.action == CardAction::StopKey)
        return robotKey(p, card);
    if (card.action == CardAction::Stop)
        return octagon(p, centre, 140, true);
    keycap(p, [&](QRectF box) { keySymbol(p, box, card.action); });
}

void cardSymbol(QPainter& p, const CardInfo& card) {
    switch (card.role) {
    case CardRole::Move:
        // signedStep's sign picks the direction: straightMove treats positive as ahead, and turn
        // treats positive as left.
        return straightMove(p, card.signedStep());
    case CardRole::Turn:
        return turn(p, card.signedStep(), movementStyle.accent);
    case CardRole::Arc:
        return arcMove(p, card.amount, card.side == CardSide::Left);
    case CardRole::Pen:
        return pen(p, card.action == CardAction::PenDown);
    case CardRole::Light:
        return lights(p, lampOf(card, CardSide::Left), lampOf(card, CardSide::Right));
    case CardRole::Sound:
        return soundSymbol(p, card.action);
    case CardRole::ProgrammingKey:
        return programmingSymbol(p, card);
    case CardRole::Procedure:
        return procedure(p, QString::number(card.procedureNumber()));
    }
}

QImage paint(const Style& style, const QString& caption,
             const std::function<void(QPainter&)>& symbol) {
    // The image has no alpha channel. drawFrame paints every pixel, so the image's initial
    // contents never show.
    QImage image(pictureWidth, pictureHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawFrame(p, style);
    // The save/restore pair undoes anything the symbol changes, including translate and scale,
    // before the caption is drawn.
    p.save();
    symbol(p);
    p.restore();
    drawPictureCaption(p, caption);
    return image;
}

// The symbol of a category the painter does not know.
void otherCategory(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(categoryStyle.accent);
    // Three dots across the symbol area, 130 px apart.
    for (int k = -1; k <= 1; ++k)
        p.drawEllipse(QPointF(368 + 130 * k, 190), 42, 42);
}

} // namespace

QImage paintCardPicture(const QString& cardName) {
    // An unknown name still gets a picture: the red style, its caption and no symbol.
    const CardInfo* card = cardInfo(cardName);
    return paint(card ? styleOf(card->group) : redStyle, cardButtonCaption(cardName),
                 [&](QPainter& p) {
                     if (card)
                         cardSymbol(p, *card);
                 });
}

QImage paintCategoryPicture(const QString& categoryName) {
    using Symbol = std::function<void(QPainter&)>;
    // Built on the first call and then shared. Keys are matched exactly against categoryName.
    static const QHash<QString, Symbol> symbols = {
        {"Avancer",
         [](QPainter& p) {
             drawArrow(p, QPointF(368, 320), QPointF(368, 60), 40, ink);
         }},
        {"Reculer",
         [](QPainter& p) {
             drawArrow(p, QPointF(368, 60), QPointF(368, 320), 40, ink);
         }},
        {"Tourner",
         [](QPainter& p) {
             drawCurvedArrow(p, QPointF(368, 230), 140, 80, 100, 26, ink);
             drawCurvedArrow(p, QPointF(368, 230), 140, 100, -100, 26, ink);
             drawRobot(p, QPointF(368, 230), 50, 90, QColor(0x8a, 0xc3, 0x4a));
         }},
        {"Arcs",
         [](QPainter& p) {
             drawArcPath(p, QPointF(330, 320), 10, true);
             drawArcPath(p, QPointF(406, 320), 10, false);
         }},
        {"Crayon",
         [](QPainter& p) {
             // Moves the pencil's tip to (368, 330) and enlarges it by 1.3. paint's restore()
             // undoes both.
             p.translate(368, 330);
             p.scale(1.3, 1.3);
             drawPencil(p, QPointF(0, 0));
         }},
        {"Lumières",
         [](QPainter& p) {
             drawBulb(p, QPointF(368, 160), Lamp::On, QString());
         }},
        {"Sons", tune},
        {"Procédures",
         [](QPainter& p) {
             procedure(p, QStringLiteral("P"));
         }},
        {"Programmation",
         [](QPainter& p) {
             keycap(p, [&](QRectF box) { playTriangle(p, box, {}); });
         }},
    };
    // An empty name gives the overview picture: four squares captioned "Catégories".
    const Symbol all = [](QPainter& p) {
        squares(p, QRectF(268, 90, 200, 200), QColor(0xf5, 0xb0, 0x50));
    };
    if (categoryName.isEmpty())
        return paint(categoryStyle, QStringLiteral("Catégories"), all);
    // Names missing from the table fall back to the three dots.
    return paint(categoryStyle, categoryName, symbols.value(categoryName, otherCategory));
}

QImage paintCategoryBackground() {
    // The same frame and dots with an empty caption.
    return paint(categoryStyle, QString(), otherCategory);
}

// Draws directly on the caller's painter without save(), so the caller's painter keeps the render
// hint, the translation to (150, 112) and the last pen and brush afterwards.
void paintAppIcon(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    // A card of the console, in the blue of the procedures, with a sheet of paper on it.
    p.setPen(Qt::NoPen);
    p.setBrush(blueStyle.accent);
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 44, 44);
    p.setBrush(QColor(0xff, 0xfb, 0xf0));
    p.drawRoundedRect(QRectF(26, 26, 204, 204), 30, 30);
    // The line the robot has drawn so far, with the square turns its cards make.
    p.setPen(QPen(ink, 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(52, 206), QPointF(52, 156), QPointF(100, 156),
                              QPointF(100, 112), QPointF(150, 112)}));
    // The turtle seen from above, heading on along the line: wheels, head, shell.
    const QColor body(0x8a, 0xc3, 0x4a);
    // (150, 112) is the polyline's last point, so the turtle sits at the end of its line. Its head
    // at +52 on x faces right, the same way as the last segment.
    p.translate(150, 112);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // Wheels above and below the body, 42 to 58 px from its centre.
    p.drawRoundedRect(QRectF(-22, -58, 44, 16), 6, 6);
    p.drawRoundedRect(QRectF(-22, 42, 44, 16), 6, 6);
    p.setPen(QPen(ink, 6));
    p.setBrush(body);
    p.drawEllipse(QPointF(52, 0), 17, 17);
    p.drawEllipse(QPointF(0, 0), 46, 46);
    p.setPen(QPen(greenStyle.accent, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPolygonF plate;
    // A hexagon of radius 19 on the shell, with a spoke from each corner out to radius 40.
    for (int k = 0; k < 6; ++k) {
        plate << onCircle(QPointF(0, 0), 19, 30 + 60 * k);
        p.drawLine(onCircle(QPointF(0, 0), 19, 30 + 60 * k),
                   onCircle(QPointF(0, 0), 40, 30 + 60 * k));
    }
    p.drawPolygon(plate);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // Two eyes on the head, either side of the heading.
    p.drawEllipse(QPointF(58, -6), 3.5, 3.5);
    p.drawEllipse(QPointF(58, 6), 3.5, 3.5);
}
