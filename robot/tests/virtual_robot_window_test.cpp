#include "robot_test_support.h"
#include "virtual_robot_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class VirtualRobotWindowTest : public ::testing::Test {
protected:
    VirtualRobotWindowTest() {
        settings.set("target", "AV_20", "100");
        settings.set("result", "AV_20", "90");
        EXPECT_TRUE(cards.init());
    }
    void send(std::initializer_list<const char*> names) {
        QByteArray bytes;
        for (const char* name : names)
            bytes.append(static_cast<char>(TestSettings::codeOf(name)));
        port.receive(bytes);
    }
    template <typename T> T* control(const char* name) {
        T* found = window.findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QStringList logLines() {
        QStringList lines;
        auto* log = control<QListWidget>("Event_Log");
        for (int i = 0; i < log->count(); ++i)
            lines.append(log->item(i)->text());
        return lines;
    }
    // Whether the trail darkens a floor point (the pixel under it) in a picture of the floor
    // view. The grid's lines are light.
    bool inked(const QImage& image, double x, double y) {
        const QPointF p = window.floor()->floorToWidget().map(QPointF(x, y));
        return qGray(image.pixel(p.toPoint())) < 128;
    }

    TestSettings settings;
    cardListClass cards{settings.path(), settings.folder()};
    VirtualRobotPort port{cards};
    VirtualRobotWindow window{port};
};

} // namespace

TEST_F(VirtualRobotWindowTest, ShowsItselfAndWhatTheRobotDoesAsItIsAnimated) {
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Ruvo virtuel");
    EXPECT_FALSE(window.testAttribute(Qt::WA_QuitOnClose)); // the console's closing ends all
    send({"B_C", "AV_20", "TG_90", "AV_20"});
    EXPECT_TRUE(window.isVisible());

    // Running time 0: the whole test program is shown at the first frame.
    window.advance(0);
    EXPECT_EQ(logLines(),
              (QStringList{"B_C : baisse le crayon", "AV_20 : avance de 20 cm",
                           "TG_90 : tourne à gauche de 90°", "AV_20 : avance de 20 cm"}));
    EXPECT_EQ(control<QLabel>("Robot_State")->text(),
              "x = 20 cm   y = 20 cm   cap = 90°\ncrayon baissé");
    const QImage image = window.floor()->grab().toImage();
    EXPECT_TRUE(inked(image, 10.5, 0));
    EXPECT_TRUE(inked(image, 20, 5.5));
    EXPECT_FALSE(inked(image, 5.5, 5.5));
}

TEST_F(VirtualRobotWindowTest, StatesWhatTheRobotHasLearnt) {
    send({"APPRENDS", "AV_10", "TG_90"});
    auto* learnt = control<QPlainTextEdit>("Learnt");
    EXPECT_EQ(learnt->toPlainText(), "Apprentissage en cours : AV_10, TG_90\nAucune procédure");
    send({"C_EST", "PROCEDURE_N2"});
    EXPECT_EQ(learnt->toPlainText(), "Programme : AV_10, TG_90\nPROCEDURE_N2 : AV_10, TG_90");

    // A run is logged indented as it is shown, card after card.
    send({"PROCEDURE_N2"});
    window.advance(0);
    EXPECT_EQ(logLines().mid(5), (QStringList{"PROCEDURE_N2 : exécute la procédure (2 cartes)",
                                              "  AV_10 : avance de 10 cm"}));
    window.advance(RobotAnimation::programPaceMs);
    EXPECT_EQ(logLines().size(), 8);
}

TEST_F(VirtualRobotWindowTest, EffacerClearsTheFloorAndTheCheckBoxTakesTheCalibration) {
    send({"B_C", "AV_20", "APPRENDS", "AV_1", "C_EST", "PROCEDURE_N1"});
    window.advance(0);
    QTest::mouseClick(control<QPushButton>("Clear_Floor"), Qt::LeftButton);
    EXPECT_TRUE(port.robot().trail().empty());
    EXPECT_EQ(port.robot().state().pose.x, 0);
    EXPECT_TRUE(logLines().isEmpty());
    EXPECT_EQ(control<QLabel>("Robot_State")->text(),
              "x = 0 cm   y = 0 cm   cap = 0°\ncrayon baissé");
    EXPECT_TRUE(control<QPlainTextEdit>("Learnt")->toPlainText().contains("PROCEDURE_N1 : AV_1"));
    const QImage image = window.floor()->grab().toImage();
    EXPECT_FALSE(inked(image, 15.5, 0));

    // With the calibration error, AV_20 makes what the calibration measured: 18 cm.
    auto* calibration = control<QCheckBox>("Calibration_Error");
    calibration->click();
    EXPECT_EQ(port.robot().steps(), VirtualRobot::Steps::CalibrationError);
    send({"AV_20"});
    window.advance(0);
    EXPECT_EQ(logLines(), QStringList{"AV_20 : avance de 18 cm"});
    calibration->click();
    EXPECT_EQ(port.robot().steps(), VirtualRobot::Steps::Nominal);
}

TEST_F(VirtualRobotWindowTest, TheLogKeepsTheLatestLines) {
    for (int i = 0; i < VirtualRobotWindow::logLines + 20; ++i)
        send({"SONNE"});
    window.advance(0);
    EXPECT_EQ(logLines().size(), VirtualRobotWindow::logLines);
}

namespace {

// The window shows itself when a transmission opens the port, without taking the keyboard, at
// the place it is given; closed by the user during a transmission, the bytes that still come
// leave it closed, and the next transmission opens it again.
TEST_F(VirtualRobotWindowTest, OpensWithoutTheFocusAndStaysClosedUntilTheNextTransmission) {
    EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating));
    window.setPlacement([](const QSize&) { return QRect(700, 300, 500, 360); });
    auto line = port.makeLine();
    ASSERT_TRUE(line->open(LineSettings{}).ok());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), QRect(700, 300, 500, 360));
    window.close();
    send({"AV_10"});
    EXPECT_FALSE(window.isVisible());
    line->close();
    auto next = port.makeLine();
    ASSERT_TRUE(next->open(LineSettings{}).ok());
    EXPECT_TRUE(window.isVisible());
    next->close();
}

} // namespace
