#pragma once

#include <QPainterPath>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

// SVG path data (the "d" attribute) as the SVG grammar defines it: the twenty command letters,
// absolute and relative, implicit repeats of a command, and the compact number syntax
// ("M74.006.02", "1e-3", "10-5", arc flags written without separators).

// One command with its numbers. A repeat of a command without its letter comes as a command of
// its own, with the letter it stands for (a repeat after M is an L, after m an l).
struct PathCommand {
    char16_t letter = 0;
    int count = 0; // numbers used in args
    std::array<double, 7> args{};
};

// Reads the commands one after another (the data must outlive the reader). The data must start
// with a move (M or m); empty data, or
// blanks alone, hold no command.
class PathDataReader {
public:
    explicit PathDataReader(QStringView data) : data_(data) {}

    // The next command; nothing at the end of the data or at the first error.
    std::optional<PathCommand> next();
    // Why the data could not be read, in words for the user; empty when it could.
    const QString& error() const { return error_; }

private:
    bool fail(const QString& message, qsizetype at);
    void skipBlanks();
    bool skipSeparator(); // blanks with at most one comma; true when something was skipped
    bool atNumberStart() const;
    std::optional<double> readNumber();
    std::optional<double> readFlag();

    QStringView data_;
    qsizetype at_ = 0;
    char16_t repeat_ = 0; // the letter a following number repeats; 0 before the first command
    QString error_;
};

// The outline that path data draws, as far as it can be read, arcs as cubic curves.
QPainterPath painterPathOf(QStringView data);

// A vertex of path data, where one command ends: its place and the directions in which the path
// arrives and leaves (null where it does not).
struct PathVertex {
    QPointF at;
    QPointF in;
    QPointF out;
};

// The vertices of path data in order, the first of each command's end (a move's point too).
std::vector<PathVertex> pathVertices(QStringView data);

// Shortest text that reads back as the same number.
QString formatSvgNumber(double value);

// Reads a number of the SVG grammar at the start of text, as a whole: optional sign, digits with
// an optional fraction, optional exponent. Gives the number and how many characters it took. A
// number too small for a double is 0 with its sign; one too large has no value.
std::optional<std::pair<double, qsizetype>> readSvgNumber(QStringView text);
