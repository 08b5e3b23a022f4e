#pragma once

#include "result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// How the console reads and writes the text files a user may have edited by hand (the settings
// file, program files).
//
// A file that begins with a UTF-16 byte-order mark is UTF-16 in that byte order throughout.
// Any other file is 8-bit text decoded line by line: a line is UTF-8 when its bytes are valid
// UTF-8, otherwise Windows-1252 (files written on Windows), so that a line of either kind never
// changes how the others read. A UTF-8 byte-order mark at the start of the file is dropped.
// CR, LF and CR LF all end a line.
enum class TextEncoding : quint8 { Utf8, Windows1252, Utf16LE, Utf16BE };

inline bool isUtf16(TextEncoding e) {
    return e == TextEncoding::Utf16LE || e == TextEncoding::Utf16BE;
}

inline constexpr QByteArrayView utf8Bom = "\xEF\xBB\xBF";

// The start of a file: its byte-order mark and the kind of text that follows.
struct TextFileStart {
    qsizetype bomSize = 0; // 0 when there is no byte-order mark
    // Utf16LE or Utf16BE for UTF-16; Utf8 stands for 8-bit text decoded line by line.
    TextEncoding encoding = TextEncoding::Utf8;
};
// Fails when the file cannot be read as text (UTF-16 with an odd number of bytes).
Result<TextFileStart> textFileStart(QByteArrayView bytes);

bool isValidUtf8(QByteArrayView bytes);

// Where each line of the body (the file after its byte-order mark) starts, as byte offsets. The
// body is 8-bit text, or UTF-16 in the given byte order. A last line without an end counts; an
// empty body has no line. Offsets fit 32 bits: bodies are held below 4 GiB by the callers.
std::vector<quint32> lineStarts(QByteArrayView body, TextEncoding encoding);

// One line of 8-bit text. A U+FEFF at its start is kept as a character.
QString decodeLine8(QByteArrayView bytes);
// The encoding a line of 8-bit text reads in, or nothing when it is plain ASCII (which reads the
// same in both).
std::optional<TextEncoding> nonAsciiEncoding8(QByteArrayView bytes);
// Text for a line of an 8-bit file, in the preferred encoding when the line then reads back as
// the same text, otherwise in UTF-8; nothing when neither does (a lone surrogate).
std::optional<QByteArray> encodeLine8(QStringView text, TextEncoding preferred);

// A line of a file of the given encoding (either kind).
QString decodeLine(QByteArrayView bytes, TextEncoding encoding);

QString decodeUtf16(QByteArrayView bytes, TextEncoding order);
QByteArray encodeUtf16(QStringView text, TextEncoding order);

// The whole text of a file of either kind, without its byte-order mark; the failure of
// textFileStart() when there is one.
Result<QString> decodeTextFile(QByteArrayView bytes);

// Windows-1252 conversion, kept lossless: the five bytes the code page leaves undefined map
// onto the C1 control characters of the same number and back.
QString decodeWindows1252(QByteArrayView bytes);
std::optional<QByteArray> encodeWindows1252(QStringView text);
