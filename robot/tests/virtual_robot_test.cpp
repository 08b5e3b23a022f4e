/*
 * Checks the virtual robot card by card: moves, turns and arcs with the pen up or down, and a
 * heading kept within a half turn either way. It also covers lamps and sounds, unknown bytes,
 * calibration scaling, programs and procedures with their depth and card limits, and decoding with
 * the catalogue as last rebuilt. The fixture builds the catalogue and the robot only on first use.
 * A test can therefore write settings first, or reset robot_ to start again from the same
 * catalogue.
 */
#include "robot_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Kind = RobotAction::Kind;

class VirtualRobotTest : public ::testing::Test {
protected:
    // The robot is built on the first call from the catalogue, so settings written before first
    // use are in it; robot_.reset() makes the next call build a fresh one.
    VirtualRobot& robot() {
        if (!robot_)
            robot_.emplace(catalogue(), VirtualRobot::Steps::Nominal, QLocale::c());
        return *robot_;
    }
    const cardListClass& catalogue() {
        if (!cards_) {
            cards_.emplace(settings.path(), settings.folder());
            // A failed init is reported with the catalogue's error, but the catalogue is still
            // returned.
            EXPECT_TRUE(cards_->init()) << cards_->error().toStdString();
        }
        return *cards_;
    }
    void send(std::initializer_list<const char*> names) { sendCards(robot(), names); }
    QStringList texts() const {
        QStringList all;
        // Reads robot_ directly, so the robot must already have been built by an earlier send or
        // robot() call.
        for (const RobotAction& a : robot_->actions())
            all.append(a.text);
        return all;
    }

    TestSettings settings;
    std::optional<cardListClass> cards_;
    std::optional<VirtualRobot> robot_;
};

} // namespace

TEST_F(VirtualRobotTest, MovesTurnsAndDrawsWithThePenDown) {
    send({"AV_10", "B_C", "AV_20", "TG_90", "AV_10", "TD_45", "L_C", "RE_10", "TG_120", "TG_120",
          "TG_120"});
    // The first AV_10 runs with the pen up and draws nothing. B_C lowers the pen, so AV_20 and the
    // AV_10 after TG_90 draw, and L_C lifts it before RE_10.
    EXPECT_EQ(lines(robot().trail()), (std::vector<QLineF>{{10, 0, 30, 0}, {30, 0, 30, 10}}));
    const RobotState& state = robot().state();
    EXPECT_FALSE(state.penDown);
    // Facing 45 degrees after the right turn, then backwards; three times 120 is a full turn.
    EXPECT_NEAR(state.pose.x, 30 - 10 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(state.pose.y, 10 - 10 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(state.pose.heading, 45, 1e-9);
    EXPECT_EQ(texts().mid(0, 4),
              (QStringList{"AV_10 : avance de 10 cm", "B_C : baisse le crayon",
                           "AV_20 : avance de 20 cm", "TG_90 : tourne à gauche de 90°"}));
    EXPECT_EQ(texts().at(5), "TD_45 : tourne à droite de 45°");
    EXPECT_EQ(texts().at(7), "RE_10 : recule de 10 cm");
}

TEST_F(VirtualRobotTest, HeadingStaysWithinAHalfTurnEitherWay) {
    send({"TG_120", "TG_90"});
    // 120 + 90 = 210, which wraps to 210 - 360 = -150.
    EXPECT_DOUBLE_EQ(robot().state().pose.heading, -150);
    send({"TD_30", "TD_1"});
    // -150 - 30 - 1 = -181 wraps to 179, and one more degree to the left then gives 180, not -180.
    EXPECT_DOUBLE_EQ(robot().state().pose.heading, 179);
    send({"TG_1"});
    EXPECT_DOUBLE_EQ(robot().state().pose.heading, 180);
}

TEST_F(VirtualRobotTest, ArcsAreQuarterCirclesForwardToTheLeftOrRight) {
    const struct {
        const char* card;
        QPointF end;
        double heading;
        QPointF centre;
    } cases[] = {
        {"ARC_AVG_10", {10, 10}, 90, {0, 10}},
        {"ARC_AVD_5", {5, -5}, -90, {0, -5}},
        {"ARC_AVG_20", {20, 20}, 90, {0, 20}},
    };
    // Each case starts a fresh robot at the origin facing 0 with the pen lowered, so every chord
    // is on the trail.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        robot_.reset();
        send({"B_C", c.card});
        const RobotPose& pose = robot().state().pose;
        EXPECT_NEAR(pose.x, c.end.x(), 1e-9);
        EXPECT_NEAR(pose.y, c.end.y(), 1e-9);
        EXPECT_NEAR(pose.heading, c.heading, 1e-9);
        const double radius = QLineF(c.centre, QPointF(0, 0)).length();
        // The arc is drawn as more than eight chords, each ending on the circle round the centre.
        ASSERT_GT(robot().trail().size(), 8u);
        EXPECT_EQ(robot().trail().front().from, QPointF(0, 0));
        for (const TrailSegment& s : robot().trail())
            EXPECT_NEAR(QLineF(c.centre, s.to).length(), radius, 1e-9);
        EXPECT_NEAR(robot().trail().back().to.x(), c.end.x(), 1e-9);
        EXPECT_NEAR(robot().trail().back().to.y(), c.end.y(), 1e-9);
    }
}

TEST_F(VirtualRobotTest, CalibrationErrorScalesTheStepsByTheMeasurements) {
    // A target of 100 and a result of 98 scale AV_10 to 9.8 cm; -360 and -350 scale TD_90 to 90 ×
    // 350/360 = 87.5 degrees.
    settings.set("target", "AV_10", "100");
    settings.set("result", "AV_10", "98");
    settings.set("target", "TD_90", "-360");
    settings.set("result", "TD_90", "-350");
    settings.set("target", "AV_20", "0"); // not calibrated
    // A target of 0 leaves AV_20 at its nominal 20 cm, as the expected x shows.
    settings.set("result", "AV_20", "50");
    robot().setSteps(VirtualRobot::Steps::CalibrationError);
    send({"AV_10", "TD_90", "AV_20"});
    const RobotPose& pose = robot().state().pose;
    // -87.5 degrees in radians, for the AV_20 leg that follows the turn.
    const double heading = -87.5 * std::numbers::pi / 180;
    EXPECT_NEAR(pose.x, 9.8 + 20 * std::cos(heading), 1e-9);
    EXPECT_NEAR(pose.y, 20 * std::sin(heading), 1e-9);
    EXPECT_NEAR(pose.heading, -87.5, 1e-9);
    EXPECT_EQ(texts().mid(0, 2),
              (QStringList{"AV_10 : avance de 9.8 cm", "TD_90 : tourne à droite de 87.5°"}));

    // The same cards at their nominal steps.
    robot().setSteps(VirtualRobot::Steps::Nominal);
    robot().clearFloor();
    send({"AV_10", "TD_90"});
    EXPECT_NEAR(robot().state().pose.x, 10, 1e-9);
    // After clearFloor the robot starts again at the origin facing 0, so the nominal steps give
    // exactly 10 cm and -90 degrees.
    EXPECT_NEAR(robot().state().pose.heading, -90, 1e-9);
}

TEST_F(VirtualRobotTest, LightsSoundsAndOtherCardsAreShown) {
    send({"ALLUME", "CLIGNE_G", "ETEINS_D", "SONNE", "TEST", "JOUE_AIR"});
    // After ALLUME, CLIGNE_G makes the left lamp blink and ETEINS_D puts out only the right one.
    EXPECT_EQ(robot().state().left, Lamp::Blinking);
    EXPECT_EQ(robot().state().right, Lamp::Off);
    const std::vector<RobotAction>& actions = robot().actions();
    // There is one action per card, and none of them moves the robot.
    ASSERT_EQ(actions.size(), 6u);
    EXPECT_EQ(actions[0].kind, Kind::Lights);
    EXPECT_EQ(actions[0].after.left, Lamp::On);
    EXPECT_EQ(actions[0].after.right, Lamp::On);
    EXPECT_EQ(actions[3].kind, Kind::Sound);
    EXPECT_EQ(actions[4].kind, Kind::Event);
    EXPECT_EQ(texts().mid(3),
              (QStringList{"SONNE : sonne", "TEST : Texte TEST", "JOUE_AIR : joue un air"}));
    send({"ETEINS"});
    EXPECT_EQ(robot().state().left, Lamp::Off);
    EXPECT_TRUE(robot().trail().empty());
    EXPECT_DOUBLE_EQ(robot().state().pose.x, 0);
}

// What each light card says and what the lamps show after it, from both lamps blinking (both lit
// for the cards that make a lamp blink), so that every card changes the lamps it names.
TEST_F(VirtualRobotTest, EachLightCardSetsItsLamps) {
    const struct {
        const char* card;
        const char* text;
        Lamp left;
        Lamp right;
    } cases[] = {
        {"ALLUME", "allume les deux feux", Lamp::On, Lamp::On},
        {"ETEINS", "éteint les deux feux", Lamp::Off, Lamp::Off},
        {"ETEINS_G", "éteint le feu gauche", Lamp::Off, Lamp::Blinking},
        {"ETEINS_D", "éteint le feu droit", Lamp::Blinking, Lamp::Off},
        {"CLIGNE_G", "fait clignoter le feu gauche", Lamp::Blinking, Lamp::On},
        {"CLIGNE_D", "fait clignoter le feu droit", Lamp::On, Lamp::Blinking},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        robot_.reset();
        if (QByteArray(c.card).startsWith("CLIGNE"))
            send({"ALLUME"});
        else
            send({"CLIGNE_G", "CLIGNE_D"});
        send({c.card});
        EXPECT_EQ(texts().last(), QString::fromUtf8(c.card) + " : " + QString::fromUtf8(c.text));
        EXPECT_EQ(robot().state().left, c.left);
        EXPECT_EQ(robot().state().right, c.right);
    }
    // RALE is checked on the robot left over from the last case.
    send({"RALE"});
    EXPECT_EQ(texts().last(), QString::fromUtf8("RALE : râle"));
    EXPECT_EQ(robot().actions().back().kind, Kind::Sound);
}

TEST_F(VirtualRobotTest, AByteThatIsNoCardIsShownAndIgnored) {
    // 231 decodes to no card: it is logged with a null card and its time, and AV_1 afterwards
    // still moves 1 cm.
    robot().receive(231, 5);
    robot().receive(static_cast<std::uint8_t>(TestSettings::codeOf("AV_1")), 7);
    ASSERT_EQ(robot().actions().size(), 2u);
    EXPECT_EQ(robot().actions()[0].text, "octet inconnu 231");
    EXPECT_EQ(robot().actions()[0].card, nullptr);
    EXPECT_EQ(robot().actions()[0].time, 5);
    EXPECT_EQ(robot().actions()[1].time, 7);
    EXPECT_DOUBLE_EQ(robot().state().pose.x, 1);
}

TEST_F(VirtualRobotTest, LearnsNamesRunsAndDeletesProcedures) {
    send({"APPRENDS", "B_C", "AV_10", "TG_90"});
    EXPECT_TRUE(robot().isLearning());
    EXPECT_DOUBLE_EQ(robot().state().pose.x, 0); // recorded, not carried out
    EXPECT_FALSE(robot().state().penDown);
    // C_EST followed by a procedure card stores what was learnt under that number and ends
    // learning, while the program keeps the same cards.
    send({"C_EST", "PROCEDURE_N3"});
    EXPECT_FALSE(robot().isLearning());
    EXPECT_EQ(robot().memoryDescription(),
              (QStringList{"Programme : B_C, AV_10, TG_90", "PROCEDURE_N3 : B_C, AV_10, TG_90"}));

    // The procedure four times draws a square.
    send({"PROCEDURE_N3", "PROCEDURE_N3", "PROCEDURE_N3", "PROCEDURE_N3"});
    // Each call draws 10 cm and turns 90 degrees left, so four calls close the square and bring
    // the heading back to 0.
    EXPECT_EQ(
        lines(robot().trail()),
        (std::vector<QLineF>{{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}}));
    EXPECT_NEAR(robot().state().pose.heading, 0, 1e-9);

    // EXECUTE runs the recorded program; the program cards are marked as run from it.
    robot().clearFloor();
    send({"EXECUTE"});
    // EXECUTE itself is at depth 0, then come the three program cards at depth 1, of which only
    // AV_10 draws.
    ASSERT_EQ(robot().actions().size(), 4u);
    EXPECT_EQ(robot().actions()[0].depth, 0);
    EXPECT_EQ(robot().actions()[1].depth, 1);
    EXPECT_EQ(robot().trail().size(), 1u);

    // APPRENDS goes on recording after what is there; OUBLIE forgets.
    send({"APPRENDS", "SONNE", "OUBLIE"});
    // SONNE is recorded after the three cards, then OUBLIE empties the program and ends learning,
    // leaving procedure 3 alone.
    EXPECT_FALSE(robot().isLearning());
    EXPECT_TRUE(robot().program().isEmpty());
    EXPECT_EQ(robot().procedures().at(3).size(), 3);

    // SUPPRIME applies to the procedure card that follows it.
    send({"SUPPRIME", "PROCEDURE_N3"});
    EXPECT_TRUE(robot().procedures().empty());
    EXPECT_EQ(robot().memoryDescription(), (QStringList{"Programme : (vide)", "Aucune procédure"}));
    robot().clearFloor();
    send({"PROCEDURE_N3"});
    EXPECT_EQ(texts(), QStringList{"PROCEDURE_N3 : procédure inconnue, rien à exécuter"});
}

TEST_F(VirtualRobotTest, ExecuteEndsLearningAndRunsTheProgram) {
    // As a drawing or a calibration test ends: the program is sent while learning, then EXECUTE.
    send({"OUBLIE", "APPRENDS", "L_C", "AV_10", "B_C", "AV_1", "L_C", "EXECUTE"});
    EXPECT_FALSE(robot().isLearning());
    // Only AV_1 draws, from (10, 0). EXECUTE is the eighth action, at index 7, and the program
    // holds the five cards sent after APPRENDS.
    EXPECT_EQ(lines(robot().trail()), (std::vector<QLineF>{{10, 0, 11, 0}}));
    EXPECT_EQ(robot().program().size(), 5);
    EXPECT_EQ(texts().at(7), "EXECUTE : fin de l'apprentissage, exécute le programme (5 cartes)");
}

TEST_F(VirtualRobotTest, ProceduresCallProceduresWithinADepthLimit) {
    // PROCEDURE_N1 calls PROCEDURE_N2 twice; PROCEDURE_N2 moves 1 cm.
    send({"APPRENDS", "AV_1", "C_EST", "PROCEDURE_N2", "OUBLIE", "APPRENDS", "PROCEDURE_N2",
          "PROCEDURE_N2", "C_EST", "PROCEDURE_N1", "PROCEDURE_N1"});
    // Procedure 1 runs procedure 2 twice, giving 2 × 1 cm.
    EXPECT_DOUBLE_EQ(robot().state().pose.x, 2);

    // A procedure that calls itself stops at the depth limit.
    robot().clearFloor();
    send({"OUBLIE", "APPRENDS", "AV_1", "PROCEDURE_N5", "C_EST", "PROCEDURE_N5", "PROCEDURE_N5"});
    // Each level moves 1 cm before calling again, so the run stops at x = maxCallDepth, with a
    // refusal logged at that depth.
    EXPECT_DOUBLE_EQ(robot().state().pose.x, VirtualRobot::maxCallDepth);
    EXPECT_EQ(robot().actions().back().text,
              "PROCEDURE_N5 : trop d'appels imbriqués, la procédure n'est pas exécutée");
    EXPECT_EQ(robot().actions().back().depth, VirtualRobot::maxCallDepth);

    // One that calls itself twice would run for ever as a tree; the run stops after its share of
    // cards.
    robot().clearFloor();
    // PROCEDURE_N6 calls itself twice, so the calls would double at each level without the per-run
    // card limit.
    send({"OUBLIE", "APPRENDS", "PROCEDURE_N6", "PROCEDURE_N6", "C_EST", "PROCEDURE_N6",
          "PROCEDURE_N6"});
    EXPECT_LE(robot().actions().size(),
              static_cast<std::size_t>(VirtualRobot::maxCardsPerRun) + 10);
    EXPECT_TRUE(robot().actions().back().text.contains("arrêt"));
}

// The programming keys are never recorded: SUPPRIME while learning marks the next procedure
// card outside learning for deletion, as the console's transmissions count on.
TEST_F(VirtualRobotTest, SuppressWhileLearningIsNotRecorded) {
    send({"APPRENDS", "AV_1", "C_EST", "PROCEDURE_N1"});
    ASSERT_EQ(robot().procedures().count(1), 1u);
    // APPRENDS appends to a program still holding AV_1, so EXECUTE runs AV_1 twice and x = 2. The
    // pending SUPPRIME then deletes procedure 1 instead of running it.
    send({"APPRENDS", "SUPPRIME", "AV_1", "EXECUTE", "PROCEDURE_N1"});
    EXPECT_EQ(robot().procedures().count(1), 0u);
    EXPECT_EQ(robot().program().size(), 2);
    EXPECT_FALSE(robot().isLearning());
    EXPECT_DOUBLE_EQ(robot().state().pose.x, 2);
}

TEST_F(VirtualRobotTest, ClearingTheFloorKeepsWhatTheRobotKnows) {
    // The program holds only AV_1, since AV_10 and TG_45 come after EXECUTE has ended learning.
    send({"ALLUME", "B_C", "APPRENDS", "AV_1", "EXECUTE", "AV_10", "TG_45"});
    robot().clearFloor();
    EXPECT_TRUE(robot().trail().empty());
    EXPECT_TRUE(robot().actions().empty());
    EXPECT_EQ(robot().state().pose.x, 0);
    EXPECT_EQ(robot().state().pose.heading, 0);
    EXPECT_TRUE(robot().state().penDown);
    EXPECT_EQ(robot().state().left, Lamp::On);
    EXPECT_EQ(robot().program().size(), 1);
}

TEST_F(VirtualRobotTest, DecodesWithTheCatalogueAsItIsNow) {
    send({"AV_1"});
    // The file gives AV_20 the code AV_1 had; after a rebuild that byte drives 20 cm.
    settings.set("code", "AV_1", "200");
    settings.set("code", "AV_20", QString::number(TestSettings::codeOf("AV_1")));
    // Rebuilding cards_ in place, with no new robot, is enough for the next byte to decode as
    // AV_20, so x = 1 + 20 = 21.
    ASSERT_TRUE(cards_->init());
    send({"AV_1"});
    EXPECT_DOUBLE_EQ(robot().state().pose.x, 21);
}
