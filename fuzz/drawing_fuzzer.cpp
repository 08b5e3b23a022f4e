// Drawings: any bytes as an SVG file, through the two readers (RUVO_FUZZ_PIPELINE unset) or
// through the whole conversion to cards, the reader chosen as the console chooses it, at a size
// the last byte chooses. The readers' target also checks that the economies of the scene written
// for Qt SVG (its pieces, what it leaves out) change nothing that Qt SVG paints or says.

#include "card_list.h"
#include "process.h"
#include "sax_reader.h"
#include "svg_outlines.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

struct Files {
    QTemporaryDir dir;
    QString drawing = dir.filePath(QStringLiteral("drawing.svg"));
#ifdef RUVO_FUZZ_PIPELINE
    cardListClass cards{QStringLiteral(RUVO_SHIPPED_SETTINGS), dir.path()};
#endif
};

Files& files() {
    static Files f;
    return f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Files& f = files();
    QFile out(f.drawing);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
            static_cast<qint64>(size))
        std::abort();
    out.close();
#ifdef RUVO_FUZZ_PIPELINE
    if (!f.cards.isValid())
        std::abort();
    static const char* const sizes[] = {"30", "1", "0,4", "1000"};
    const char* sizeText = size > 0 ? sizes[data[size - 1] % 4] : sizes[0];
    const Result<ImageConversion> conversion = processImage(
        f.drawing, QString::fromLatin1(sizeText), QLocale(QLocale::French), f.cards.listByName());
    (void)conversion;
#else
    for (const DrawingReader reader : {DrawingReader::Strict, DrawingReader::Full}) {
        const Result<ImageReading> reading = readImage(f.drawing, reader);
        (void)reading;
    }
    SvgDocumentHandler handler;
    if (parseXmlFile(f.drawing, handler)) {
        const auto painted = [&](const SceneOptions& options) {
            const Result<SvgScene> scene = handler.scene(options);
            return scene ? drawScene(*scene) : Result<SvgDrawing>(Failure(scene.error()));
        };
        const Result<SvgDrawing> whole = painted({0, false});
        for (const SceneOptions& options : {SceneOptions{}, SceneOptions{1, true}}) {
            const Result<SvgDrawing> economical = painted(options);
            if (whole.ok() != economical.ok() || whole.error() != economical.error() ||
                (whole && !(*whole == *economical)))
                std::abort();
        }
    }
#endif
    return 0;
}
