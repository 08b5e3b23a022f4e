/*
 * Converts the bytes of hand-edited text files to QString and back. textFileStart reads the
 * byte-order mark to choose between UTF-16 in one byte order and 8-bit text. decodeTextFile then
 * decodes UTF-16 as a whole, or splits 8-bit text with lineStarts and decodes each line on its
 * own: as ASCII, as UTF-8 when valid, otherwise as Windows-1252. encodeLine8 picks the bytes for a
 * line by decoding each candidate back and keeping it only when the text comes out the same.
 * unitAt reads one code unit in a given encoding for both the line scanner and the UTF-16 decoder.
 */
#include "text_codec.h"

#include <QCoreApplication>
#include <QStringDecoder>

namespace {

// The texts of this file, translated in the context "TextCodec".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(TextCodec)
};

// Characters of 0x80-0x9F in Windows-1252; the undefined ones keep their own number.
constexpr char16_t cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// UTF-8 as it is, an initial U+FEFF included; nothing when the bytes are not valid UTF-8.
std::optional<QString> decodeUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    // Any invalid sequence rejects the whole line, so callers fall back to Windows-1252 instead of
    // text with replacement characters.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool isAscii(QByteArrayView bytes) {
    for (const char c : bytes) {
        // Compared as unsigned, since char may be signed; any byte of 0x80 or above makes the
        // bytes non-ASCII.
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// Returns the code unit that starts at byte i: two bytes combined in the given order for UTF-16,
// one byte otherwise; for UTF-16 the caller keeps i + 1 in range. Example: bytes 0x0A 0x00 read as
// Utf16LE give U+000A.
char16_t unitAt(QByteArrayView bytes, qsizetype i, TextEncoding encoding) {
    const auto b = [&](qsizetype k) {
        // The uchar cast keeps bytes above 0x7F from sign-extending into the high bits.
        return static_cast<char16_t>(static_cast<uchar>(bytes[k]));
    };
    switch (encoding) {
    case TextEncoding::Utf16LE:
        return static_cast<char16_t>(b(i) | (b(i + 1) << 8));
    case TextEncoding::Utf16BE:
        return static_cast<char16_t>((b(i) << 8) | b(i + 1));
    case TextEncoding::Utf8:
    case TextEncoding::Windows1252:
        break;
    }
    return b(i);
}

} // namespace

Result<TextFileStart> textFileStart(QByteArrayView bytes) {
    TextFileStart start;
    // Only the first bytes decide; a file without a mark keeps encoding Utf8 and bomSize 0.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        start.bomSize = 2;
        start.encoding = bytes[0] == '\xFF' ? TextEncoding::Utf16LE : TextEncoding::Utf16BE;
        // The two-byte mark has even size, so testing the whole file is the same as testing its
        // body.
        if (bytes.size() % 2 != 0)
            return Failure(Tr::tr("it begins with a UTF-16 byte-order mark but has an odd "
                                  "number of bytes, so it is not UTF-16 text"));
    } else if (bytes.startsWith(utf8Bom)) {
        start.bomSize = utf8Bom.size();
    }
    return start;
}

bool isValidUtf8(QByteArrayView bytes) {
    // ASCII is tried first because it is always valid UTF-8 and needs no decoder.
    return isAscii(bytes) || decodeUtf8(bytes).has_value();
}

std::vector<quint32> lineStarts(QByteArrayView body, TextEncoding encoding) {
    // A trailing odd byte of a UTF-16 body belongs to no line: a body of 7 bytes with units of 2
    // gives end 6.
    const qsizetype unit = isUtf16(encoding) ? 2 : 1;
    const qsizetype end = body.size() - body.size() % unit;
    std::vector<quint32> starts;
    qsizetype i = 0;
    // Each outer pass records one line start, and the inner loop consumes the line up to and
    // including its end, taking CR LF as one end. Example: the 8-bit body a CR LF b gives starts 0
    // and 3.
    while (i < end) {
        starts.push_back(static_cast<quint32>(i));
        while (i < end) {
            const char16_t c = unitAt(body, i, encoding);
            i += unit;
            if (c == u'\n')
                break;
            if (c == u'\r') {
                // A CR at the end of the body, or followed by anything other than LF, ends the
                // line on its own.
                if (i < end && unitAt(body, i, encoding) == u'\n')
                    i += unit;
                break;
            }
        }
    }
    return starts;
}

QString decodeLine8(QByteArrayView bytes) {
    // fromLatin1 is exact for ASCII and skips the decoder.
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    if (auto text = decodeUtf8(bytes))
        return *std::move(text);
    // Windows-1252 decodes any byte sequence, so this line never fails.
    return decodeWindows1252(bytes);
}

std::optional<TextEncoding> nonAsciiEncoding8(QByteArrayView bytes) {
    if (isAscii(bytes))
        return std::nullopt;
    return decodeUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

std::optional<QByteArray> encodeLine8(QStringView text, TextEncoding preferred) {
    // Windows-1252 bytes that happen to be valid UTF-8 would read back as something else.
    if (preferred == TextEncoding::Windows1252) {
        // encodeWindows1252 also fails for characters outside the code page; either way the line
        // falls through to UTF-8.
        if (auto bytes = encodeWindows1252(text); bytes && decodeLine8(*bytes) == text)
            return bytes;
    }
    QByteArray bytes = text.toUtf8();
    // toUtf8 cannot represent a lone surrogate, so the round trip fails and nothing is returned.
    if (decodeLine8(bytes) != text)
        return std::nullopt;
    return bytes;
}

QString decodeLine(QByteArrayView bytes, TextEncoding encoding) {
    return isUtf16(encoding) ? decodeUtf16(bytes, encoding) : decodeLine8(bytes);
}

QString decodeUtf16(QByteArrayView bytes, TextEncoding order) {
    // Unit by unit, so that even a lone surrogate comes back unchanged when written again.
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(unitAt(bytes, 2 * i, order));
    return text;
}

QByteArray encodeUtf16(QStringView text, TextEncoding order) {
    QByteArray bytes(2 * text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        const char low = static_cast<char>(u & 0xFF);
        const char high = static_cast<char>(u >> 8);
        // Example: U+20AC gives 0xAC then 0x20 in Utf16LE, and the reverse in Utf16BE.
        bytes[2 * i] = order == TextEncoding::Utf16LE ? low : high;
        bytes[2 * i + 1] = order == TextEncoding::Utf16LE ? high : low;
    }
    return bytes;
}

Result<QString> decodeTextFile(QByteArrayView bytes) {
    const Result<TextFileStart> read = textFileStart(bytes);
    if (!read)
        return Failure(read.error());
    const TextFileStart& start = *read;
    // With bomSize 0 the slice is the whole file.
    const QByteArrayView body = bytes.sliced(start.bomSize);
    if (isUtf16(start.encoding))
        return decodeUtf16(body, start.encoding);
    QString text;
    const std::vector<quint32> starts = lineStarts(body, start.encoding);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        // The last line runs to the end of the body; each slice keeps its line end, so the text
        // keeps the file's CR and LF.
        const qsizetype end = i + 1 < starts.size() ? starts[i + 1] : body.size();
        text += decodeLine8(body.sliced(starts[i], end - starts[i]));
    }
    return text;
}

QString decodeWindows1252(QByteArrayView bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Bytes 0x80-0x9F go through the table; every other byte equals its own code point.
        out[i] = b >= 0x80 && b < 0xA0 ? QChar(cp1252High[b - 0x80]) : QChar(b);
    }
    return out;
}

std::optional<QByteArray> encodeWindows1252(QStringView text) {
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // U+0080-U+009F are not taken here but looked up in the table, where only the undefined
        // bytes map to themselves.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(static_cast<char>(u));
            continue;
        }
        int found = -1;
        // Linear search over the 32 entries; the index found is the byte's offset from 0x80.
        for (int i = 0; i < 32; ++i) {
            if (cp1252High[i] == u) {
                found = i;
                break;
            }
        }
        if (found < 0)
            return std::nullopt;
        out.append(static_cast<char>(0x80 + found));
    }
    return out;
}
