#pragma once

#include "card_list.h"
#include "line.h"
#include "test_printers.h"
#include "test_settings.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <initializer_list>
#include <memory>
#include <ostream>
#include <utility>

// Readable lists in test failures (texts: test_printers.h).
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '[' << list.join(QStringLiteral("|")).toStdString() << ']';
}

// A catalogue of the 91 cards. Without corrections every card's trueValue is its nominal
// step; with some, the cards named get those corrected steps and every other movement card
// keeps its nominal one.
class TestCatalogue {
public:
    TestCatalogue();
    explicit TestCatalogue(std::initializer_list<std::pair<QString, double>> corrected);

    const CardCollection& listByName() const { return cards_->listByName(); }
    CardRef card(const QString& name) const { return listByName().find(name); }

private:
    TestSettings settings_;
    std::unique_ptr<cardListClass> cards_;
};

// Drawing files in a temporary folder.
class SvgFiles {
public:
    // Writes the text as a file of the folder and returns its path.
    QString write(const QString& name, const QByteArray& content);
    // A drawing made of one path element per data text.
    QString drawing(const QString& name, std::initializer_list<const char*> pathData);
    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

LineRef segment(double x1, double y1, double x2, double y2, bool drawing = true);

QStringList cardNames(const QList<CardRef>& cards);

// The card names of each kept segment's command_card_list, joined with spaces, one text a
// segment.
QStringList commandLists(const LineList& lines);

// The report's totals and card count agree with the segments' card lists: the count of
// " commandes" with the cards of all command_card_lists, and the translation and rotation totals
// with their cards' steps. Numbers are read in the C locale.
void expectReportMatchesLists(const QString& report, const LineList& lines, int cardCount);
