// Program files: read any bytes, write the entries read, read them back: the same list.

#include "fuzz_support.h"
#include "program_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ProgramFileRead read = parseProgramBytes(bytes);
    if (!read.error.isEmpty())
        return 0;
    const ProgramFileBytes written = programFileBytes(read.entries);
    if (!written.error.isEmpty()) {
        // Only text that no file can hold is refused: a lone surrogate of a UTF-16 file.
        bool unwritable = false;
        for (const QString& entry : read.entries)
            unwritable = unwritable || !QStringView(entry).isValidUtf16();
        fuzzCheck(unwritable,
                  "entries read from a file cannot be written: " + written.error.toStdString());
        return 0;
    }
    const ProgramFileRead back = parseProgramBytes(written.bytes);
    fuzzCheck(back.error.isEmpty(), "the written file cannot be read");
    fuzzCheck(back.entries == read.entries, "the entries do not read back as written");
    return 0;
}
