// Program files: read any bytes, write the entries read, read them back: the same list.

#include "fuzz_support.h"
#include "program_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const Result<QStringList> read = parseProgramBytes(bytes);
    if (!read)
        return 0;
    const Result<QByteArray> written = programFileBytes(*read);
    if (!written) {
        // Only text that no file can hold is refused: a lone surrogate of a UTF-16 file.
        bool unwritable = false;
        for (const QString& entry : *read)
            unwritable = unwritable || !QStringView(entry).isValidUtf16();
        fuzzCheck(unwritable,
                  "entries read from a file cannot be written: " + written.error().toStdString());
        return 0;
    }
    const Result<QStringList> back = parseProgramBytes(*written);
    fuzzCheck(back.ok(), "the written file cannot be read");
    fuzzCheck(back.ok() && *back == *read, "the entries do not read back as written");
    return 0;
}
