/*
 * Tests the card decomposition. CardChooser picks the cards whose summed true steps best meet a
 * turn or a move, and buildMoveCardLists walks a list of segments, aiming each one from where the
 * robot really stands after the previous segment's cards. Catalogues come either from
 * TestCatalogue, with some true steps overridden, or from withSteps, which builds the twenty
 * movement cards directly. Expected remainders are the requested amount minus the chosen cards'
 * true steps. The last argument of turn and move is the card limit, here mostly 32767.
 */
#include "card_decomposition.h"
#include "card_names.h"
#include "card_table.h"
#include "drawing_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Pi to fourteen decimals, used to convert the expected headings between radians and degrees
// within the 1e-9 tolerance of the checks.
constexpr double robotPi = 3.14159265358979;

// gtest's ASSERT macros only work in void functions, so a refused catalogue is reported here as a
// non-fatal failure.
CardChooser chooserOf(const TestCatalogue& catalogue) {
    Result<CardChooser> made = CardChooser::fromCatalogue(catalogue.listByName());
    EXPECT_TRUE(worked(made));
    return std::move(made).value();
}

// The twenty turn and move cards at their nominal steps, but for the steps given, which they
// take exactly as written.
CardCollection withSteps(std::initializer_list<std::pair<const char*, double>> steps) {
    CardCollection cards;
    for (const QString& name : movementCardNames()) {
        auto card = std::make_shared<CardClass>();
        card->name = name;
        card->isRotation = isRotationCard(name);
        card->isTranslation = isTranslationCard(name);
        // Each value is the card's nominal signed step, so right turns and reverse moves are
        // negative, e.g. TD_30 gives -30.
        card->value = cardInfo(name)->signedStep();
        card->trueValue = card->value;
        // Every override is checked against every card, so a repeated name takes its last step and
        // a name outside the twenty is ignored.
        for (const auto& [stepName, step] : steps) {
            if (name == QLatin1String(stepName))
                card->trueValue = step;
        }
        cards.add(name, card);
    }
    return cards;
}

// Zero or a negative count gives an empty list.
QStringList repeated(const QString& name, int times) {
    QStringList names;
    for (int i = 0; i < times; ++i)
        names.append(name);
    return names;
}

} // namespace

TEST(CardChooser, TurnsWithNominalSteps) {
    const TestCatalogue catalogue;
    const CardChooser chooser = chooserOf(catalogue);
    const struct {
        double angle;
        QStringList cards;
        double remainder;
    } cases[] = {
        {45, {"TG_45"}, 0},
        {-30, {"TD_30"}, 0},
        {75, {"TG_90", "TD_15"}, 0}, // TG_60 leaves 15, which does not beat the 15 left by TG_90
        {0.5, {}, 0.5},              // 0.5 rounds to 0
        {-0.5, {}, -0.5},
        {1.5, {"TG_1"}, 0.5},
        {2.5, {"TG_1", "TG_1"}, 0.5},
        {90, {"TG_90"}, 0},
        {-89.6, {"TD_90"}, 0.4},
        {7, repeated("TG_1", 7), 0},
    };
    // The remainder is the angle minus the turns chosen: -89.6 with TD_90 leaves -89.6 - (-90) =
    // 0.4. A leftover of ±0.5 rounds to no card, as 0.5, 1.5 and 2.5 show.
    for (const auto& c : cases) {
        const CardChoice choice = chooser.turn(c.angle, 32767);
        EXPECT_EQ(cardNames(choice.cards), c.cards) << c.angle;
        EXPECT_NEAR(choice.remainder, c.remainder, 1e-9) << c.angle;
        EXPECT_TRUE(choice.met);
    }
}

TEST(CardChooser, MovesWithNominalStepsAndTheOvershootRule) {
    const TestCatalogue catalogue;
    const CardChooser chooser = chooserOf(catalogue);
    const QStringList av35 = QStringList{"AV_20", "AV_10"} + repeated("AV_1", 5);
    const struct {
        double length;
        bool drawn;
        QStringList cards;
    } cases[] = {
        {35, true, av35}, // a second AV_20 overshoots
        {35, false, QStringList{"AV_20", "AV_20"} + repeated("RE_1", 5)},
        {19.6, true, {"AV_20"}},                                  // -0.4 rounds to 0
        {19.4, true, QStringList{"AV_10"} + repeated("AV_1", 9)}, // -0.6 rounds to -1
        {19.4, false, {"AV_20", "RE_1"}},
        {-35, true, QStringList{"RE_20", "RE_10"} + repeated("RE_1", 5)},
        {0.5, true, {}},
        {0.6, true, {"AV_1"}},
    };
    // A drawn move may not end a rounded centimetre past its target, so 19.4 takes AV_10 and nine
    // AV_1 because AV_20 would overshoot by 0.6, which rounds to -1. At 19.6 the overshoot of 0.4
    // rounds to 0, so AV_20 alone is allowed. A pen-up move may overshoot and back up, as AV_20
    // then RE_1 shows.
    for (const auto& c : cases) {
        const CardChoice choice = chooser.move(c.length, c.drawn, 32767);
        EXPECT_EQ(cardNames(choice.cards), c.cards) << c.length << (c.drawn ? " drawn" : " pen up");
        EXPECT_TRUE(choice.met);
    }
}

TEST(CardChooser, CalibratedStepsGiveWhatTheLoopGivesUntilItGoesRoundForEver) {
    // A calibration of about 2 % either way.
    const CardCollection calibrated =
        withSteps({{"TG_120", 122.4}, {"TD_120", -118.8}, {"TG_90", 88.2},  {"TD_90", -91.8},
                   {"TG_60", 59.4},   {"TD_60", -60.6},   {"TG_45", 45.45}, {"TD_45", -44.55},
                   {"TG_30", 29.55},  {"TD_30", -30.45},  {"TG_15", 15.25}, {"TD_15", -14.62},
                   {"TG_1", 0.98},    {"TD_1", -1.02},    {"AV_20", 20.34}, {"RE_20", -19.56},
                   {"AV_10", 9.75},   {"RE_10", -9.82},   {"AV_1", 0.98},   {"RE_1", -1.02}});
    // TG_1 and TD_1 both step 1.2, so a leftover of 0.6 flips between 0.6 and -0.6 and never
    // settles.
    const CardCollection swinging = withSteps({{"TG_1", 1.2}, {"TD_1", -1.2}});
    // A TG_1 that turns 0 can still win as the best card, yet it leaves the remainder unchanged.
    const CardCollection uncalibratedTG1 = withSteps({{"TG_1", 0}});
    // Every move card steps 0, so no card can reduce any move.
    const CardCollection uncalibratedMoves = withSteps(
        {{"AV_20", 0}, {"RE_20", 0}, {"AV_10", 0}, {"RE_10", 0}, {"AV_1", 0}, {"RE_1", 0}});
    // Which call a case makes: a turn, or a move with drawn set to true or false.
    enum Kind { Turn, DrawnMove, PenUpMove };
    const struct {
        const char* what;
        // Refers to the collections above, which outlive the case array.
        const CardCollection& cards;
        Kind kind;
        double amount;
        QStringList chosen;
        double remainder;
        bool met;
    } cases[] = {
        // TG_45 leaves -7.65; TD_1 beats TD_15 (6.97) with -6.63 and goes on to -0.51, whose
        // best residual is -1; TD_1 swings it to 0.51 (best 1), and TG_1 then leaves -0.47.
        {"turn of 37.8", calibrated, Turn, 37.8,
         QStringList{"TG_45"} + repeated("TD_1", 8) + QStringList{"TG_1"}, 37.8 - 38.27, true},
        // The same with the swing from -0.505 to 0.515, which grows: the loop still goes on.
        {"turn of 37.805", calibrated, Turn, 37.805,
         QStringList{"TG_45"} + repeated("TD_1", 8) + QStringList{"TG_1"}, 37.805 - 38.27, true},
        // AV_10 leaves -0.51 (best -1), RE_1 swings it to 0.51 (best 1), AV_1 leaves -0.47.
        {"pen-up move of 9.24",
         calibrated,
         PenUpMove,
         9.24,
         {"AV_10", "RE_1", "AV_1"},
         9.24 - 9.71,
         true},
        // 0.6, -0.6 (best -1), 0.6 (best 1), -0.6 (best -1) again.
        {"turn swinging for ever", swinging, Turn, 0.6, {"TG_1", "TD_1", "TG_1"}, -0.6, false},
        // TG_1 wins with its residual 2.6 (best 3) and changes nothing, again and again.
        {"winner worth 0", uncalibratedTG1, Turn, 2.6, {}, 2.6, false},
        // AV_20 wins with 5 (best 5) and changes nothing; then no card beats 5.
        {"no card beats the best", uncalibratedMoves, DrawnMove, 5, {}, 5, false},
    };
    // Each case builds its own chooser from its own step values. met is false where the loop would
    // cycle or gain nothing, and the remainder is then the amount minus the cards chosen so far.
    for (const auto& c : cases) {
        const Result<CardChooser> made = CardChooser::fromCatalogue(c.cards);
        ASSERT_TRUE(worked(made));
        const CardChooser& chooser = *made;
        const CardChoice choice = c.kind == Turn
                                      ? chooser.turn(c.amount, 32767)
                                      : chooser.move(c.amount, c.kind == DrawnMove, 32767);
        EXPECT_EQ(cardNames(choice.cards), c.chosen) << c.what;
        EXPECT_NEAR(choice.remainder, c.remainder, 1e-9) << c.what;
        EXPECT_EQ(choice.met, c.met) << c.what;
    }
}

TEST(CardChooser, EndsAtTheCardLimitAndNeedsAllTwentyCards) {
    // With a limit of 10, the pen-up move of 1000 stops at 11 cards, one past the limit, and
    // reports met as false.
    const CardChoice capped = chooserOf(TestCatalogue()).move(1000, false, 10);
    EXPECT_EQ(capped.cards.size(), 11);
    EXPECT_FALSE(capped.met);

    // Calibrated cards that are merely close to their nominal steps still get there.
    const TestCatalogue close({{"AV_10", 9.8}, {"AV_1", 0.98}, {"TG_90", 88.5}});
    // Only met is checked for these steps; which cards are chosen is not.
    const CardChooser c = chooserOf(close);
    EXPECT_TRUE(c.move(35, true, 32767).met);
    EXPECT_TRUE(c.turn(91, 32767).met);

    const TestCatalogue full;
    CardCollection partial;
    // Copies every card but RE_10, so fromCatalogue must refuse the set and name the missing card
    // in quotes.
    for (const CardRef& card : full.listByName()) {
        if (card->name != QLatin1String("RE_10"))
            partial.add(card->name, card);
    }
    const Result<CardChooser> refused = CardChooser::fromCatalogue(partial);
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().contains("\"RE_10\""));
}

TEST(BuildMoveCardLists, AimsEachSegmentFromTheRobotsRealPosition) {
    // teta is the direction to the end point and transfertAngle is the turn from the current
    // heading. length is negative when the robot reverses, so a target behind gives a reverse
    // rather than a 180 degree turn. For (-10, 10) that is a turn of -45, then about -14.14 cm,
    // met by RE_10 and four RE_1, which sum to -14.
    const struct {
        const char* what;
        double x2, y2;
        double teta, transfertAngle, length;
        QStringList cards;
    } firstSegments[] = {
        {"straight ahead", 10, 0, 0, 0, 10, {"AV_10"}},
        {"straight behind", -10, 0, -180, 0, -10, {"RE_10"}},
        {"up", 0, 10, 90, 90, 10, {"TG_90", "AV_10"}},
        {"down", 0, -10, -90, -90, 10, {"TD_90", "AV_10"}},
        {"behind and left", -10, 10, 135, -45, -std::sqrt(200.0),
         QStringList{"TD_45", "RE_10", "RE_1", "RE_1", "RE_1", "RE_1"}},
    };
    const TestCatalogue catalogue;
    for (const auto& c : firstSegments) {
        // The segment starts at (3, 3), yet every expectation measures from (0, 0): the first
        // segment is aimed from the robot's real start at the origin, not from its drawn start.
        LineList lines{segment(3, 3, c.x2, c.y2)};
        ASSERT_TRUE(worked(buildMoveCardLists(lines, catalogue.listByName())));
        const LineClass& l = *lines[0];
        EXPECT_EQ(l.x1Real, 0) << c.what;
        EXPECT_EQ(l.y1Real, 0) << c.what;
        EXPECT_NEAR(l.teta, c.teta, 1e-9) << c.what;
        EXPECT_NEAR(l.transfertAngle, c.transfertAngle, 1e-9) << c.what;
        EXPECT_NEAR(l.length, c.length, 1e-9) << c.what;
        EXPECT_EQ(cardNames(l.move_Card_List), c.cards) << c.what;
    }
}

TEST(BuildMoveCardLists, CarriesTheRealPositionAndHeading) {
    // AV_10 really drives 9.8 cm and TG_90 really turns 88 degrees.
    const TestCatalogue catalogue({{"AV_10", 9.8}, {"TG_90", 88}});
    // Four segments in a path; the third has zero length and is also marked ignored.
    LineList lines{segment(0, 0, 10, 0), segment(10, 0, 10, 10), segment(10, 10, 10, 10),
                   segment(10, 10, 0, 10)};
    lines[2]->ignored = true;
    ASSERT_TRUE(worked(buildMoveCardLists(lines, catalogue.listByName())));

    const LineClass& first = *lines[0];
    EXPECT_NEAR(first.lengthReal, 9.8, 1e-9);
    EXPECT_NEAR(first.x2Real, 9.8, 1e-9);
    EXPECT_NEAR(first.y2Real, 0, 1e-9);

    const LineClass& second = *lines[1];
    EXPECT_NEAR(second.x1Real, 9.8, 1e-9);
    // AV_10 really drives 9.8, so the second segment is aimed from (9.8, 0) at (10, 10). That
    // gives dx 0.2 and dy 10, so teta is atan(50) in degrees, about 88.85.
    const double teta = std::atan(10 / 0.2) * 180 / robotPi;
    EXPECT_NEAR(second.teta, teta, 1e-9);
    EXPECT_NEAR(second.transfertAngle, teta, 1e-9);
    // transfertAngleReal must equal the sum of the true steps of the rotation cards chosen. The
    // heading was 0 before, so it is also the new real heading.
    double turned = 0;
    for (const CardRef& card : second.move_Card_List)
        turned += card->isRotation ? card->trueValue : 0;
    EXPECT_NEAR(second.transfertAngleReal, turned, 1e-9);
    EXPECT_NEAR(second.length, std::sqrt(0.2 * 0.2 + 100), 1e-9);
    const double phi = second.transfertAngleReal * robotPi / 180;
    // The real end follows the real heading and real length from the real start, not the planned
    // end (10, 10).
    EXPECT_NEAR(second.x2Real, 9.8 + std::cos(phi) * second.lengthReal, 1e-9);
    EXPECT_NEAR(second.y2Real, std::sin(phi) * second.lengthReal, 1e-9);

    // An ignored segment leaves the robot where it was.
    const LineClass& ignored = *lines[2];
    EXPECT_TRUE(ignored.move_Card_List.isEmpty());
    EXPECT_EQ(ignored.x2Real, second.x2Real);
    EXPECT_EQ(ignored.y2Real, second.y2Real);
    EXPECT_EQ(ignored.lengthReal, 0);

    // The next turn starts from the real heading, not the planned one.
    const LineClass& third = *lines[3];
    EXPECT_EQ(third.x1Real, second.x2Real);
    const double heading = second.transfertAngleReal;
    // The calibrated steps keep the real heading off 90, so this segment can tell the real heading
    // from the planned one.
    EXPECT_NE(heading, 90);
    // teta, the absolute direction, equals the real heading plus the turn, give or take 180 when
    // the segment is driven in reverse. The turn never exceeds 90 either way.
    EXPECT_NEAR(std::remainder(third.teta - heading - third.transfertAngle, 180.0), 0, 1e-9);
    EXPECT_LE(std::abs(third.transfertAngle), 90);
}

TEST(BuildMoveCardLists, ASegmentEndingWhereTheRobotStandsGetsNoCards) {
    const TestCatalogue catalogue;
    // The first segment ends at the origin, where the robot starts. It gets no cards and a length
    // of 0, and it leaves the heading at 0, as the next segment's TG_90 shows.
    LineList lines{segment(5, 5, 0, 0), segment(0, 0, 0, 10)};
    ASSERT_TRUE(worked(buildMoveCardLists(lines, catalogue.listByName())));
    const LineClass& still = *lines[0];
    EXPECT_TRUE(still.move_Card_List.isEmpty());
    EXPECT_EQ(still.length, 0);
    EXPECT_EQ(still.x2Real, 0);
    EXPECT_EQ(still.y2Real, 0);
    EXPECT_EQ(cardNames(lines[1]->move_Card_List), QStringList({"TG_90", "AV_10"}));
}

TEST(BuildMoveCardLists, MarksUnmetSegmentsAndRefusesTooManyCards) {
    const TestCatalogue zero(
        {{"AV_20", 0}, {"RE_20", 0}, {"AV_10", 0}, {"RE_10", 0}, {"AV_1", 0}, {"RE_1", 0}});
    LineList lines{segment(0, 0, 0, 5)};
    // With every move card stepping 0, the TG_90 turn is met but the 5 cm move is not. moveMissed
    // is set and the real length stays 0, yet the build still succeeds.
    ASSERT_TRUE(worked(buildMoveCardLists(lines, zero.listByName())));
    EXPECT_FALSE(lines[0]->turnMissed);
    EXPECT_TRUE(lines[0]->moveMissed);
    EXPECT_EQ(lines[0]->lengthReal, 0);
    EXPECT_EQ(cardNames(lines[0]->move_Card_List), QStringList({"TG_90"}));

    const TestCatalogue nominal;
    // A pen-up move of 700000 cm needs at least 35,000 AV_20 cards, beyond 32,767, so the whole
    // build fails with this message.
    LineList far{segment(0, 0, 700000, 0, false)};
    EXPECT_EQ(buildMoveCardLists(far, nominal.listByName()).error(),
              QStringLiteral("the drawing needs more than 32,767 cards, the most that can be "
                             "sent"));
}
