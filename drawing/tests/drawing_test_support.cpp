/*
 * Test fixtures for the drawing tests: a card catalogue built from temporary settings, SVG files
 * written into a temporary folder, segment and card-name helpers, and a check that a card list
 * report agrees with the segments it was made from. TestCatalogue writes its settings first and
 * only then builds its cardListClass from their path and folder. SvgFiles keeps every file under
 * its own QTemporaryDir, so the files last as long as that object. expectReportMatchesLists reads
 * the card lists already assigned to the segments, so it checks a report against those lists and
 * cardsToSend together.
 */
#include "drawing_test_support.h"

#include "card_names.h"
#include "card_table.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

// The default catalogue writes no settings and hands cardListClass a callback that returns false.
TestCatalogue::TestCatalogue() {
    cards_ =
        std::make_unique<cardListClass>(settings_.path(), settings_.folder(), [] { return false; });
}

TestCatalogue::TestCatalogue(std::initializer_list<std::pair<QString, double>> corrected) {
    // A corrected step is value + (result - target) / (target / value); with target 100 the
    // result that gives the wanted step follows.
    for (const QString& name : movementCardNames()) {
        // Target and result both 100 make result minus target zero, so every movement card not
        // named below keeps its nominal step.
        settings_.set(QStringLiteral("target"), name, QStringLiteral("100"));
        settings_.set(QStringLiteral("result"), name, QStringLiteral("100"));
    }
    for (const auto& [name, step] : corrected) {
        // The signed nominal step is used, so a negative card is corrected with its sign kept.
        const double value = cardInfo(name)->signedStep();
        // Worked: nominal 2 and wanted 2.5 give result 100 + 0.5 × 100 / 2 = 125, and 2 + (125 −
        // 100) / (100 / 2) = 2.5; 17 significant digits let the double be read back unchanged.
        settings_.set(QStringLiteral("result"), name,
                      QString::number(100 + (step - value) * 100 / value, 'g', 17));
    }
    // Built only after every setting is written, and with a callback that returns true.
    cards_ =
        std::make_unique<cardListClass>(settings_.path(), settings_.folder(), [] { return true; });
}

QString SvgFiles::write(const QString& name, const QByteArray& content) {
    const QString path = dir_.filePath(name);
    writeFileBytes(path, content);
    return path;
}

QString SvgFiles::drawing(const QString& name, std::initializer_list<const char*> pathData) {
    // The start tag and each path end with a newline, so the n-th data text becomes the element on
    // line n + 1.
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\">\n";
    for (const char* d : pathData)
        svg += QByteArray("<path d=\"") + d + "\"/>\n";
    return write(name, svg + "</svg>\n");
}

LineRef segment(double x1, double y1, double x2, double y2, bool drawing) {
    auto line = std::make_shared<LineClass>();
    line->x1 = x1;
    line->y1 = y1;
    line->x2 = x2;
    line->y2 = y2;
    line->drawing = drawing;
    return line;
}

QStringList cardNames(const QList<CardRef>& cards) {
    QStringList names;
    for (const CardRef& c : cards)
        names.append(c->name);
    return names;
}

QStringList commandLists(const LineList& lines) {
    QStringList lists;
    for (const LineRef& line : lines) {
        // Ignored segments give no entry, so there is one text per kept segment, in the order of
        // lines.
        if (!line->ignored)
            lists.append(cardNames(line->command_card_list).join(u' '));
    }
    return lists;
}

void expectReportMatchesLists(const QString& report, const LineList& lines, int cardCount) {
    int cards = 0;
    int cardLines = 0;
    double translation = 0;
    double rotation = 0;
    for (const LineRef& line : lines) {
        if (line->ignored)
            continue;
        for (const CardRef& card : line->command_card_list) {
            ++cards;
            // A card with both flags counts in both totals; absolute values make opposite steps
            // add up instead of cancelling.
            if (card->isTranslation)
                translation += std::abs(card->trueValue);
            if (card->isRotation)
                rotation += std::abs(card->trueValue);
        }
    }
    EXPECT_EQ(cards, cardCount);
    EXPECT_EQ(cardsToSend(lines).size(), cardCount);

    const QStringList reportLines = report.split(QStringLiteral("\r\n"));
    for (const QString& l : reportLines) {
        // One report line per card: upper-case letters, an underscore, upper-case letters or
        // digits, then optionally a signed number in brackets, as in "AB_C1 (-2.5)".
        if (QRegularExpression(QStringLiteral("^[A-Z]+_[A-Z0-9]+( \\(-?[0-9.]+\\))?$"))
                .match(l)
                .hasMatch())
            ++cardLines;
    }
    EXPECT_EQ(cardLines, cardCount) << "one line per card";
    const auto total = [&](const QString& suffix) {
        for (const QString& l : reportLines) {
            if (l.endsWith(suffix))
                return l.chopped(suffix.size()).toDouble();
        }
        // With no such line a failure is recorded and -1 returned, which the comparison it feeds
        // then also fails.
        ADD_FAILURE() << "no total" << suffix.toStdString();
        return -1.0;
    };
    EXPECT_EQ(total(QStringLiteral(" commandes")), cardCount);
    // 0.005 lets a total rounded to two decimals pass, and 1e-9 adds floating-point slack on top.
    EXPECT_NEAR(total(QStringLiteral(" cm de translation")), translation, 0.005 + 1e-9);
    EXPECT_NEAR(total(QStringLiteral(" ° de rotation")), rotation, 0.005 + 1e-9);
}
