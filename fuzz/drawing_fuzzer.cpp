// Drawings: any bytes as an SVG file, through the two readers (RUVO_FUZZ_PIPELINE unset) or
// through the whole conversion to cards, the reader chosen as the console chooses it, at a size
// the last byte chooses.

#include "card_list.h"
#include "process.h"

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
#endif
    return 0;
}
