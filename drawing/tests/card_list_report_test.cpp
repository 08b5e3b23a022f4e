/*
 * Tests the card list report. writeCardListReport assigns each segment's command cards, putting
 * the pen cards B_C and L_C where the pen changes, and formats them under a header naming the
 * file, followed by totals and any unmet segments. Segments come from decomposed with their
 * decomposition already filled in, so only the assignment and the text are exercised.
 * assignCommandCards and formatCardListReport are also checked on their own against the same lists
 * and text.
 */
#include "card_list_report.h"
#include "drawing_test_support.h"

#include <gtest/gtest.h>

namespace {

// Every report begins with these lines, each ending in CRLF, with the given path in quotes.
const QString header = QStringLiteral("Liste des cartes à insèrer pour tracer :\r\n"
                                      "\"C:\\dessins\\maison.svg\"\r\n"
                                      "_____________________________\r\n"
                                      "\r\n");

// A segment as the card decomposition leaves it.
LineRef decomposed(const TestCatalogue& catalogue, bool drawing, double turn, double turnReal,
                   double length, double lengthReal, const QStringList& cards) {
    // The segment sits at the origin; only its pen state and the fields set below are given
    // values.
    auto line = segment(0, 0, 0, 0, drawing);
    line->transfertAngle = turn;
    line->transfertAngleReal = turnReal;
    line->length = length;
    line->lengthReal = lengthReal;
    for (const QString& name : cards)
        line->move_Card_List.append(catalogue.card(name));
    return line;
}

CardListReport report(LineList& lines, const TestCatalogue& catalogue,
                      const QLocale& locale = QLocale::c()) {
    // The C locale, the default, writes a point as the decimal separator. EXPECT is used because
    // gtest's ASSERT needs a void function.
    Result<CardListReport> r =
        writeCardListReport(lines, catalogue.listByName(), "C:\\dessins\\maison.svg", locale);
    EXPECT_TRUE(worked(r));
    return std::move(r).value();
}

} // namespace

TEST(CardListReport, AnEmptyDrawingHasHeaderAndZeroTotals) {
    const TestCatalogue catalogue;
    LineList lines;
    const CardListReport r = report(lines, catalogue);
    // Even with no segments, the body keeps its blank line, the rule and three zero totals.
    EXPECT_EQ(r.text, header + "\r\n"
                               "_____________________________\r\n"
                               "0 commandes\r\n"
                               "0 cm de translation\r\n"
                               "0 ° de rotation\r\n");
    EXPECT_EQ(r.cardCount, 0);
}

TEST(CardListReport, ListsTurnPenAndMoveCardsOfEverySegment) {
    const TestCatalogue catalogue;
    LineList lines{
        // a pen-up move at the start: the pen is already up
        decomposed(catalogue, false, 0.2, 0, 10, 10, {"AV_10"}),
        decomposed(catalogue, true, 46, 46, 31, 31, {"TG_45", "TG_1", "AV_20", "AV_10", "AV_1"}),
        // a second drawn segment: no second B_C; a right turn shows its absolute value
        decomposed(catalogue, true, -45.3, -45, -2, -2, {"TD_45", "RE_1", "RE_1"}),
        // ignored segments are passed over entirely
        decomposed(catalogue, false, 90, 90, 20, 20, {"TG_90", "AV_20"}),
        // a move that rounds to 0 gets neither a pen card nor a move line
        decomposed(catalogue, false, -0.5, 0, 0.4, 0, {}),
        // the pen is lifted at the next segment that moves
        decomposed(catalogue, false, 1.5, 1, 1, 1, {"TG_1", "AV_1"}),
    };
    lines[3]->ignored = true;
    // The pen starts up, so the first segment needs no L_C. B_C comes after the second segment's
    // turn and before its move, and L_C after the last segment's turn. Headings show the real turn
    // and length, and a real 0 gets no heading. The totals are 13 cards including B_C and L_C, 10
    // + 31 + 2 + 1 = 44 cm, and 46 + 45 + 1 = 92 degrees, each taken as an absolute value.
    const CardListReport r = report(lines, catalogue);
    EXPECT_EQ(r.text, header + "Avancer 10, crayon levé:\r\n"
                               "AV_10 (10)\r\n"
                               "Tourner gauche 46, crayon levé:\r\n"
                               "TG_45 (45)\r\n"
                               "TG_1 (1)\r\n"
                               "B_C\r\n"
                               "Avancer 31, crayon baissé:\r\n"
                               "AV_20 (20)\r\n"
                               "AV_10 (10)\r\n"
                               "AV_1 (1)\r\n"
                               "Tourner droite 45, crayon baissé:\r\n"
                               "TD_45 (-45)\r\n"
                               "Reculer 2, crayon baissé:\r\n"
                               "RE_1 (-1)\r\n"
                               "RE_1 (-1)\r\n"
                               "Tourner gauche 1, crayon baissé:\r\n"
                               "TG_1 (1)\r\n"
                               "L_C\r\n"
                               "Avancer 1, crayon levé:\r\n"
                               "AV_1 (1)\r\n"
                               "\r\n"
                               "_____________________________\r\n"
                               "13 commandes\r\n"
                               "44 cm de translation\r\n"
                               "92 ° de rotation\r\n");
    EXPECT_EQ(r.cardCount, 13);
    EXPECT_EQ(commandLists(lines), QStringList({"AV_10", "TG_45 TG_1 B_C AV_20 AV_10 AV_1",
                                                "TD_45 RE_1 RE_1", "", "TG_1 L_C AV_1"}));
    // The ignored segment keeps an empty command list.
    EXPECT_TRUE(lines[3]->command_card_list.isEmpty());
    expectReportMatchesLists(r.text, lines, r.cardCount);

    // Assigning again replaces the lists, and the text follows from the segments alone.
    const Result<int> again = assignCommandCards(lines, catalogue.listByName());
    ASSERT_TRUE(worked(again));
    EXPECT_EQ(*again, 13);
    EXPECT_EQ(commandLists(lines), QStringList({"AV_10", "TG_45 TG_1 B_C AV_20 AV_10 AV_1",
                                                "TD_45 RE_1 RE_1", "", "TG_1 L_C AV_1"}));
    EXPECT_EQ(formatCardListReport(lines, "C:\\dessins\\maison.svg", QLocale::c()), r.text);
}

TEST(CardListReport, WritesNumbersInTheLocaleAndNamesUnmetSegments) {
    // TG_1 and TD_1 step 1.2 and AV_10 drives 9.8; the missed flags are set by hand below.
    const TestCatalogue catalogue({{"AV_10", 9.8}, {"TG_1", 1.2}, {"TD_1", -1.2}});
    LineList lines{decomposed(catalogue, true, 0, 0, 10, 9.8, {"AV_10"}),
                   decomposed(catalogue, false, 0.6, 1.2, 0, 0, {"TG_1"}),
                   decomposed(catalogue, true, 0, 0, 5, 0, {})};
    lines[1]->turnMissed = true;
    lines[2]->moveMissed = true;
    // The French locale writes a comma as the decimal separator. The second segment is pen-up but
    // moves nothing, so no L_C is written and its turn is still listed pen down. The third is
    // marked missed, so it gets an "Avancer 0" heading with no cards. Unmet segments follow the
    // totals, numbered from 1, each with its gap: |0.6 - 1.2| = 0.6 degrees and 5 - 0 = 5 cm.
    const CardListReport r = report(lines, catalogue, QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(r.text, header + "B_C\r\n"
                               "Avancer 9,8, crayon baissé:\r\n"
                               "AV_10 (9,8)\r\n"
                               "Tourner gauche 1,2, crayon baissé:\r\n"
                               "TG_1 (1,2)\r\n"
                               "Avancer 0, crayon baissé:\r\n"
                               "\r\n"
                               "_____________________________\r\n"
                               "3 commandes\r\n"
                               "9,8 cm de translation\r\n"
                               "1,2 ° de rotation\r\n"
                               "Segment 2 : rotation non atteinte, écart 0,6 °\r\n"
                               "Segment 3 : translation non atteinte, écart 5 cm\r\n");
}

TEST(CardListReport, RefusesMoreThan32767CardsAndNeedsThePenCards) {
    const TestCatalogue catalogue;
    // 16,383 AV_1 cards for each of the two segments.
    const QStringList many(16383, QStringLiteral("AV_1"));
    LineList lines{decomposed(catalogue, true, 0, 0, 16383, 16383, many),
                   decomposed(catalogue, false, 0, 0, 16383, 16383, many)};
    // 16,383 + B_C + L_C + 16,383 = 32,768
    const Result<CardListReport> r =
        writeCardListReport(lines, catalogue.listByName(), "x.svg", QLocale::c());
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().contains("32,767"));

    // Dropping one AV_1 brings the total to exactly 32,767, which is accepted.
    lines[1]->move_Card_List.removeLast();
    for (const LineRef& l : lines)
        l->command_card_list.clear();
    const Result<CardListReport> fits =
        writeCardListReport(lines, catalogue.listByName(), "x.svg", QLocale::c());
    ASSERT_TRUE(worked(fits));
    EXPECT_EQ(fits->cardCount, 32767);

    CardCollection noPen;
    for (const CardRef& card : catalogue.listByName()) {
        if (card->name != QLatin1String("L_C"))
            noPen.add(card->name, card);
    }
    LineList none;
    // Without L_C the report is refused even for an empty drawing, and the error names the missing
    // card in quotes.
    const Result<CardListReport> refused = writeCardListReport(none, noPen, "x.svg", QLocale::c());
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().contains("\"L_C\""));
}
