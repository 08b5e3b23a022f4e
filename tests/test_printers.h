#pragma once

#include <QLineF>
#include <QString>

#include <ostream>

// Readable Qt values in the failure messages of the tests.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QLineF& line, std::ostream* os) {
    *os << "(" << line.x1() << ", " << line.y1() << ") - (" << line.x2() << ", " << line.y2()
        << ")";
}
