#pragma once

#include "test_printers.h"
#include "test_settings.h"
#include "virtual_robot.h"

#include <QLineF>

#include <cmath>
#include <initializer_list>
#include <vector>

// Sends cards to the robot by name, one byte each, 100 ms apart as a batch would.
inline void sendCards(VirtualRobot& robot, std::initializer_list<const char*> names) {
    static std::int64_t time = 0;
    for (const char* name : names) {
        time += 100;
        robot.receive(static_cast<std::uint8_t>(TestSettings::codeOf(name)), time);
    }
}

// The trail as lines, rounded to a millionth of a centimetre.
inline std::vector<QLineF> lines(const std::vector<TrailSegment>& trail) {
    const auto round = [](double v) {
        return std::round(v * 1e6) / 1e6 + 0.0;
    };
    std::vector<QLineF> out;
    for (const TrailSegment& s : trail)
        out.emplace_back(round(s.from.x()), round(s.from.y()), round(s.to.x()), round(s.to.y()));
    return out;
}
