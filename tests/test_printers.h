#pragma once

#include "result.h"

#include <QLineF>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>

// Readable Qt values in the failure messages of the tests.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QLineF& line, std::ostream* os) {
    *os << "(" << line.x1() << ", " << line.y1() << ") - (" << line.x2() << ", " << line.y2()
        << ")";
}

// Whether an operation worked, with its message in the test's failure when it did not:
// ASSERT_TRUE(worked(save())).
template <typename T>::testing::AssertionResult worked(const Result<T>& result) {
    if (result)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "it failed: " << result.error().toStdString();
}
