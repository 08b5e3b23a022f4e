// The settings file: read any bytes, write two values, read back. A refused write changes no
// byte; an accepted one changes one line or adds lines and keeps every other line as it was; the
// file read back gives what the document in memory gives, and the value written.

#include "fuzz_support.h"
#include "ini_file.h"

#include <QStringList>

#include <fuzzer/FuzzedDataProvider.h>

#include <vector>

namespace {

const QStringList sections = {"com",  "COM",      "text", "transformation", "path",
                              "code", "nouvelle", "é",    " spaced "};
const QStringList keys = {"comNumber", "AV_1", "size", "imagePath", "Nouveau", "Ä", "x"};
const QStringList values = {"2",
                            "",
                            "Lumières",
                            "龍",
                            "  padded  ",
                            "\"quoted\"",
                            QString(300, u'v'),
                            QString(QChar(0xD800)), // a lone surrogate
                            "a\r\nb",
                            "=;[x]"};

std::vector<QByteArray> linesOf(const QByteArray& bytes) {
    const Result<TextFileStart> start = textFileStart(bytes);
    fuzzCheck(start.ok(), "a file read or written is not text");
    const std::vector<quint32> starts = lineStarts(bytes, start->encoding);
    std::vector<QByteArray> lines;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const qsizetype end = i + 1 < starts.size() ? starts[i + 1] : bytes.size();
        lines.push_back(bytes.mid(starts[i], end - starts[i]));
    }
    return lines;
}

// The lines of after differ from those of before in one stretch: at most one line of before
// (the line rewritten, or the last line given its end) against at most three of after.
void checkOtherLinesKept(const QByteArray& before, const QByteArray& after) {
    const std::vector<QByteArray> a = linesOf(before);
    const std::vector<QByteArray> b = linesOf(after);
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    fuzzCheck(a.size() - head - tail <= 1, "more than one line of the file changed");
    fuzzCheck(b.size() - head - tail <= 3, "more than three lines written");
}

bool readsAsWritten(const QString& value) {
    return value.size() <= IniFile::maxValueLength && value == value.trimmed() &&
           !value.startsWith(u'"') && !value.startsWith(u'\'');
}

void writeOnce(IniFile& ini, const QString& section, const QString& key, const QString& value) {
    const QByteArray before = ini.bytes();
    const Result<void> result = ini.setValue(section, key, value);
    if (!result) {
        fuzzCheck(ini.bytes() == before, "a refused write changed the document");
        fuzzCheck(!result.error().isEmpty(), "a refused write without a message");
        return;
    }
    fuzzCheck(ini.loadError().isEmpty(), "a document that was not read took a value");
    checkOtherLinesKept(before, ini.bytes());
    const IniFile again = IniFile::fromBytes(ini.path(), ini.bytes());
    fuzzCheck(again.loadError().isEmpty(), "the written file cannot be read");
    if (readsAsWritten(value))
        fuzzCheck(again.value(section, key) == value, "the value does not read back");
    for (const QString& s : sections) {
        for (const QString& k : keys)
            fuzzCheck(again.value(s, k) == ini.value(s, k),
                      "the file read back and the document differ");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider provider(data, size);
    // The last bytes choose the writes; the rest is the file.
    const auto choice = provider.ConsumeIntegral<uint32_t>();
    const std::vector<char> rest = provider.ConsumeRemainingBytes<char>();
    const QByteArray bytes(rest.data(), static_cast<qsizetype>(rest.size()));

    IniFile ini = IniFile::fromBytes(QStringLiteral("fuzz.ini"), bytes);
    if (!ini.loadError().isEmpty()) {
        const Result<void> refused = ini.setValue("com", "comNumber", "2");
        fuzzCheck(!refused.ok() &&
                      refused.error().endsWith(QStringLiteral("), so nothing is written to it")),
                  "a file that cannot be read took a value");
        return 0;
    }
    fuzzCheck(ini.bytes() == bytes, "reading changed the bytes");
    uint32_t c = choice;
    for (int write = 0; write < 2; ++write) {
        const QString& section = sections[c % sections.size()];
        c /= sections.size();
        const QString& key = keys[c % keys.size()];
        c /= keys.size();
        const QString& value = values[c % values.size()];
        c /= values.size();
        writeOnce(ini, section, key, value);
    }
    return 0;
}
