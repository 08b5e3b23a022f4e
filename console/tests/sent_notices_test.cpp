#include "sent_notices.h"

#include <gtest/gtest.h>

// What the notice line says once a program has gone out whole follows the robot's programming
// keys to the state the program leaves the robot in.
TEST(SentNotices, SayWhatTheRobotWaitsFor) {
    const QString learned = "The program was sent: the Ruvo has learned it and runs it when its "
                            "EXECUTE key is pressed.";
    const QString naming = "The program was sent: the Ruvo waits for a procedure card, whose "
                           "procedure becomes the program it learned.";
    const QString deleting = "The program was sent: the Ruvo waits for a procedure card, whose "
                             "procedure it deletes.";
    const struct {
        QStringList program;
        QString notice;
    } cases[] = {
        {{"OUBLIE", "APPRENDS", "AV_10", "TD_90"}, learned},
        {{"APPRENDS", "AV_10", "EXECUTE"},
         "The program was sent: the Ruvo has received its 3 "
         "cards."},
        {{"APPRENDS", "AV_10", "EXECUTE", "APPRENDS", "TD_90"}, learned},
        {{"APPRENDS", "AV_10", "C_EST"}, naming},
        {{"APPRENDS", "AV_10", "C_EST", "PROCEDURE_N3"},
         "The program was sent: the Ruvo has received its 4 cards."},
        {{"SUPPRIME"}, deleting},
        {{"SUPPRIME", "PROCEDURE_N3", "AV_1"},
         "The program was sent: the Ruvo has received its 3 cards."},
        {{"AV_10"}, "The program was sent: the Ruvo has received its card."},
        // A name that is no card is a card like any other.
        {{"APPRENDS", "av_10"}, learned},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program.join(' ').toStdString());
        EXPECT_EQ(programSentNotice(c.program).toStdString(), c.notice.toStdString());
    }
    EXPECT_EQ(drawingSentNotice(), "The drawing was sent: the Ruvo has learned it and draws it "
                                   "when its EXECUTE key is pressed.");
}
