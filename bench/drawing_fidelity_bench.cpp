/*
 * Converts each original drawing of the shared folder at 30 cm under several tracing rules and
 * scores the result against the file's own lines. The robot's pen-down segments are sampled every
 * millimetre, and each sample's distance to the nearest file line gives the stray counters. The
 * file's lines are sampled the same way against the pen-down path to give the missed share.
 * SegmentGrid answers both nearest-line queries, once over the file's lines and once over the
 * pen's. main registers one run per drawing and rule, with its name taken from both.
 */
#include "nominal_cards.h"
#include "process.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineF>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

// Segments in a grid of square cells, to find the nearest one to a point.
class SegmentGrid {
public:
    // Each line is sampled at points no more than half a cell apart, and its index goes into the
    // cell of each sample. For example, with cells of 0.5, a line of length 2 gets 8 steps and 9
    // samples. Consecutive samples in the same cell add the index only once.
    SegmentGrid(std::vector<QLineF> lines, double cell) : lines_(std::move(lines)), cell_(cell) {
        for (size_t i = 0; i < lines_.size(); ++i) {
            const QLineF& l = lines_[i];
            const int steps = std::max(1, static_cast<int>(l.length() / (cell_ / 2)));
            for (int s = 0; s <= steps; ++s) {
                const QPointF p = l.pointAt(double(s) / steps);
                auto& in = cells_[key(cellOf(p.x()), cellOf(p.y()))];
                if (in.empty() || in.back() != i)
                    in.push_back(i);
            }
        }
    }

    // Searches square rings of cells outward from the point's cell. With no lines at all, it goes
    // through all 1000 rings and returns HUGE_VAL.
    double distance(QPointF p) const {
        const int cx = cellOf(p.x());
        const int cy = cellOf(p.y());
        double best = HUGE_VAL;
        for (int ring = 0; ring < 1000; ++ring) {
            // Every cell on ring r lies at least (r - 1) cells from the point, so once that
            // distance exceeds the best found so far, no farther ring can give a nearer segment.
            if ((ring - 1) * cell_ > best)
                break;
            for (int y = cy - ring; y <= cy + ring; ++y)
                for (int x = cx - ring; x <= cx + ring; ++x) {
                    // Only the border of the square is new, because the cells inside it belonged
                    // to earlier rings.
                    if (std::max(std::abs(x - cx), std::abs(y - cy)) != ring)
                        continue;
                    const auto it = cells_.find(key(x, y));
                    if (it == cells_.end())
                        continue;
                    for (size_t i : it->second)
                        best = std::min(best, toSegment(p, lines_[i]));
                }
        }
        return best;
    }

private:
    int cellOf(double v) const { return static_cast<int>(std::floor(v / cell_)); }
    // Packs x into the high 32 bits and y, as unsigned, into the low ones, so negative cell
    // indices get keys too.
    static long long key(int x, int y) { return (static_cast<long long>(x) << 32) ^ unsigned(y); }
    static double toSegment(QPointF p, const QLineF& l) {
        const double length2 = l.dx() * l.dx() + l.dy() * l.dy();
        // t is the projection of p onto the segment's line, clamped to the segment. A segment of
        // zero length gives t = 0, which is the distance to its first point.
        double t =
            length2 > 0 ? ((p.x() - l.x1()) * l.dx() + (p.y() - l.y1()) * l.dy()) / length2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        return QLineF(p, l.pointAt(t)).length();
    }

    std::vector<QLineF> lines_;
    double cell_;
    std::unordered_map<long long, std::vector<size_t>> cells_;
};

// Converts an original at 30 cm with a rule and measures what the robot will draw against the
// file's lines (its outlines followed within a hundredth of a millimetre).
// The file's lines in centimetres, placed as the conversion places its own segments, flattened
// within a hundredth of a millimetre at this size.
std::vector<QLineF> fileLinesInCentimetres(const QString& path, double size, TracingRule rule) {
    // Stays empty when the drawing cannot be read or traced.
    std::vector<QLineF> fileLines;
    // The full reading keeps its outlines beside their tracing.
    Result<ImageReading> read = readImage(path, DrawingReader::Full);
    if (!read || !traceImage(*read, size, rule))
        return fileLines;
    const ImageReading& reading = *read;
    const double minX = reading.minX, minY = reading.minY;
    const double extent = drawingExtent(reading.minX, reading.maxX, reading.minY, reading.maxY);
    // Qt keeps a curve within half a unit of its chords.
    const double units = 0.5 / 0.001 * size / extent;
    const QTransform toUnits = QTransform::fromScale(units, units);
    for (const SvgOutline& o : reading.outlines->outlines) {
        for (const QPolygonF& p : o.path.toSubpathPolygons(o.transform * toUnits)) {
            for (qsizetype i = 1; i < p.size(); ++i) {
                // Undoes the scaling, shifts by the drawing's minimum and scales to size. y is
                // negated before minY is subtracted.
                const auto cm = [&](QPointF q) {
                    return QPointF((q.x() / units - minX) * size / extent,
                                   (-q.y() / units - minY) * size / extent);
                };
                fileLines.emplace_back(cm(p[i - 1]), cm(p[i]));
            }
        }
    }
    return fileLines;
}

// The share of the file's lines, every millimetre, that the pen passes farther than 5 mm from.
double missedShare(const std::vector<QLineF>& fileLines, const std::vector<QLineF>& penDown) {
    double missed = 0;
    double fileLength = 0;
    if (!penDown.empty()) {
        const SegmentGrid drawnGrid(penDown, 0.5);
        for (const QLineF& f : fileLines) {
            // Pieces are about 0.1 cm (1 mm) long, and each one is tested at its midpoint against
            // 0.5 cm (5 mm).
            const int steps = std::max(1, static_cast<int>(f.length() / 0.1));
            for (int s = 0; s < steps; ++s) {
                fileLength += f.length() / steps;
                if (drawnGrid.distance(f.pointAt((s + 0.5) / steps)) > 0.5)
                    missed += f.length() / steps;
            }
        }
    }
    // With no pen-down segments, or no file lines, the whole share counts as missed.
    return fileLength > 0 ? missed / fileLength : 1;
}

void BM_Fidelity(benchmark::State& state, const QString& path, TracingRule rule) {
    constexpr double size = 30;
    Result<ImageConversion> converted = Failure(QStringLiteral("not converted"));
    // Only the conversion is timed. The fidelity is measured once, after the loop, on the last
    // result.
    for (auto _ : state)
        converted = processImage(path, QString::number(size), QLocale::c(), cards(),
                                 DrawingReader::Full, OrderingWalk::Indexed, rule);
    if (!converted) {
        state.SkipWithError(converted.error().toStdString().c_str());
        return;
    }
    const ImageConversion& conversion = *converted;
    const std::vector<QLineF> fileLines = fileLinesInCentimetres(path, size, rule);
    const SegmentGrid grid(fileLines, 0.5);

    // The robot's pen-down path, every millimetre.
    std::vector<double> strays;
    std::vector<QLineF> penDown;
    double translation = 0;
    int drawn = 0;
    for (const LineRef& l : conversion.lineList) {
        // Every segment counts here, including pen-up and ignored ones, so "cm" is the whole
        // distance the robot travels.
        translation += std::abs(l->lengthReal);
        if (!l->drawing || l->ignored)
            continue;
        ++drawn;
        const QLineF real(l->x1Real, l->y1Real, l->x2Real, l->y2Real);
        penDown.push_back(real);
        const int steps = std::max(1, static_cast<int>(real.length() / 0.1));
        // Both ends are sampled, so a segment of 0.35 cm gives 3 steps and 4 distances.
        for (int s = 0; s <= steps; ++s)
            strays.push_back(grid.distance(real.pointAt(double(s) / steps)));
    }
    std::sort(strays.begin(), strays.end());
    double mean = 0;
    for (double d : strays)
        mean += d;
    mean = strays.empty() ? 0 : mean / strays.size();
    // Takes the sorted value at index share × count, clamped to the last one, so at(1.0) is the
    // largest stray.
    const auto at = [&](double share) {
        return strays.empty() ? 0
                              : strays[std::min(strays.size() - 1,
                                                static_cast<size_t>(share * strays.size()))];
    };
    state.counters["missed_share"] = missedShare(fileLines, penDown);
    state.counters["cards"] = conversion.cardCount;
    state.counters["drawn_segments"] = drawn;
    state.counters["cm"] = translation;
    // Distances are in centimetres, so multiplying by 10 gives millimetres.
    state.counters["stray_mean_mm"] = 10 * mean;
    state.counters["stray_p95_mm"] = 10 * at(0.95);
    state.counters["stray_max_mm"] = 10 * at(1.0);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString folder =
        qEnvironmentVariable("RUVO_SHARED_DRAWINGS", RUVO_SHARED_DRAWINGS) + "/originals";
    struct Variant {
        const char* name;
        TracingRule rule;
    };
    // Each variant changes one field of the default TracingRule.
    TracingRule unmerged;
    unmerged.merge = false;
    TracingRule merged1, merged2, merged3, merged2long;
    merged1.tolerance = 0.1;
    merged2.tolerance = 0.2;
    merged3.tolerance = 0.3;
    merged2long.shortest = 1.0;
    const Variant variants[] = {{"unmerged", unmerged},
                                {"merged_1mm", merged1},
                                {"merged_2mm", merged2},
                                {"merged_3mm", merged3},
                                {"merged_2mm_1cm", merged2long}};
    // Files are taken in name order, and each gets one run per variant, named by its base name and
    // the variant.
    for (const QString& name : QDir(folder).entryList({"*.svg"}, QDir::Files, QDir::Name)) {
        for (const Variant& v : variants) {
            const std::string label =
                QFileInfo(name).completeBaseName().toStdString() + "/" + v.name;
            benchmark::RegisterBenchmark(label.c_str(), BM_Fidelity, folder + "/" + name, v.rule)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
