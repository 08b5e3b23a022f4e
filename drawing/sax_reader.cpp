#include "sax_reader.h"

#include "ini_file.h"

#include <QFile>
#include <QFileInfo>

// The library is built with DTD support (entities, and the bounds on their expansion); the
// header declares those functions only when told so.
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>

#include <cstring>
#include <exception>
#include <memory>
#include <new>

namespace {

// Expat joins a namespace URI, a local name and a prefix with this byte; it never occurs in the
// UTF-8 that Expat hands over, so no URI can contain it.
constexpr char nameSeparator = '\xFF';

constexpr qint64 chunkSize = 64 * 1024;

// Each open element costs the parser some memory; drawings nest a few dozen deep.
constexpr int maximumDepth = 200000;

// Entity expansion: up to 1 MiB freely, then never more than the document itself again.
constexpr float maximumAmplification = 2.0f;
constexpr unsigned long long amplificationThreshold = 1024 * 1024;

struct ExpandedName {
    QString namespaceUri;
    QString localName;
    QString qualifiedName;
};

// "uri<sep>local<sep>prefix", "uri<sep>local" or "local".
ExpandedName splitName(const char* name) {
    const char* first = std::strchr(name, nameSeparator);
    if (!first)
        return {QString(), QString::fromUtf8(name), QString::fromUtf8(name)};
    ExpandedName n;
    n.namespaceUri = QString::fromUtf8(name, first - name);
    const char* local = first + 1;
    const char* second = std::strchr(local, nameSeparator);
    if (!second) {
        n.localName = QString::fromUtf8(local);
        n.qualifiedName = n.localName;
    } else {
        n.localName = QString::fromUtf8(local, second - local);
        n.qualifiedName = QString::fromUtf8(second + 1) + u':' + n.localName;
    }
    return n;
}

class ExpatLocator : public SaxLocator {
public:
    explicit ExpatLocator(XML_Parser parser) : parser_(parser) {}
    qint64 lineNumber() const override {
        return static_cast<qint64>(XML_GetCurrentLineNumber(parser_));
    }
    qint64 columnNumber() const override {
        return static_cast<qint64>(XML_GetCurrentColumnNumber(parser_)) + 1;
    }

private:
    XML_Parser parser_;
};

class ExpatAttributes : public SaxAttributes {
public:
    explicit ExpatAttributes(const char** atts) : atts_(atts) {}
    std::optional<QString> value(QStringView namespaceUri, QStringView localName) const override {
        for (const char** a = atts_; *a; a += 2) {
            const ExpandedName n = splitName(a[0]);
            if (n.namespaceUri == namespaceUri && n.localName == localName)
                return QString::fromUtf8(a[1]);
        }
        return std::nullopt;
    }

private:
    const char** atts_;
};

struct ParseState {
    XML_Parser parser = nullptr;
    SaxContentHandler* handler = nullptr;
    QString failure; // set when a callback ended the parse
    int depth = 0;
};

ParseState& stateOf(void* userData) {
    return *static_cast<ParseState*>(userData);
}

// Runs one callback; a refusal or an exception stops the parser. Nothing may be thrown through
// Expat's C frames.
template <typename F> void guarded(void* userData, F&& callback) {
    ParseState& s = stateOf(userData);
    if (!s.failure.isEmpty())
        return;
    try {
        if (!callback(*s.handler)) {
            s.failure = s.handler->failure();
            if (s.failure.isEmpty())
                s.failure = QStringLiteral("the drawing reader refused the document");
        }
    } catch (const std::bad_alloc&) {
        s.failure = QStringLiteral("not enough memory to read it");
    } catch (const std::exception& e) {
        s.failure = QString::fromLocal8Bit(e.what());
    }
    if (!s.failure.isEmpty())
        XML_StopParser(s.parser, XML_FALSE);
}

void XMLCALL onStartElement(void* userData, const XML_Char* name, const XML_Char** atts) {
    ParseState& s = stateOf(userData);
    if (++s.depth > maximumDepth && s.failure.isEmpty()) {
        s.failure = QStringLiteral("its elements are nested more than %1 deep (line %2)")
                        .arg(maximumDepth)
                        .arg(XML_GetCurrentLineNumber(s.parser));
        XML_StopParser(s.parser, XML_FALSE);
        return;
    }
    guarded(userData, [&](SaxContentHandler& h) {
        const ExpandedName n = splitName(name);
        return h.startElement(n.namespaceUri, n.localName, n.qualifiedName, ExpatAttributes(atts));
    });
}

void XMLCALL onEndElement(void* userData, const XML_Char* name) {
    --stateOf(userData).depth;
    guarded(userData, [&](SaxContentHandler& h) {
        const ExpandedName n = splitName(name);
        return h.endElement(n.namespaceUri, n.localName, n.qualifiedName);
    });
}

void XMLCALL onCharacters(void* userData, const XML_Char* s, int len) {
    guarded(userData, [&](SaxContentHandler& h) {
        h.characters(QString::fromUtf8(s, len));
        return true;
    });
}

void XMLCALL onProcessingInstruction(void* userData, const XML_Char* target, const XML_Char* data) {
    guarded(userData, [&](SaxContentHandler& h) {
        h.processingInstruction(QString::fromUtf8(target), QString::fromUtf8(data));
        return true;
    });
}

void XMLCALL onStartNamespace(void* userData, const XML_Char* prefix, const XML_Char* uri) {
    guarded(userData, [&](SaxContentHandler& h) {
        h.startPrefixMapping(QString::fromUtf8(prefix ? prefix : ""),
                             QString::fromUtf8(uri ? uri : ""));
        return true;
    });
}

void XMLCALL onEndNamespace(void* userData, const XML_Char* prefix) {
    guarded(userData, [&](SaxContentHandler& h) {
        h.endPrefixMapping(QString::fromUtf8(prefix ? prefix : ""));
        return true;
    });
}

void XMLCALL onSkippedEntity(void* userData, const XML_Char* name, int isParameterEntity) {
    if (isParameterEntity)
        return;
    guarded(userData, [&](SaxContentHandler& h) {
        h.skippedEntity(QString::fromUtf8(name));
        return true;
    });
}

// External entities are never loaded: a document that needs one is refused.
int XMLCALL onExternalEntity(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*,
                             const XML_Char*) {
    return XML_STATUS_ERROR;
}

// Drawings saved on Windows may declare the Windows code page.
int XMLCALL onUnknownEncoding(void*, const XML_Char* name, XML_Encoding* info) {
    const QString encoding = QString::fromUtf8(name).toLower();
    if (encoding != QLatin1String("windows-1252") && encoding != QLatin1String("cp1252"))
        return XML_STATUS_ERROR;
    for (int b = 0; b < 256; ++b)
        info->map[b] = decodeWindows1252(QByteArray(1, static_cast<char>(b))).at(0).unicode();
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

QString expatError(XML_Parser parser) {
    const XML_Error code = XML_GetErrorCode(parser);
    const QString where = QStringLiteral("line %1, column %2")
                              .arg(XML_GetCurrentLineNumber(parser))
                              .arg(XML_GetCurrentColumnNumber(parser) + 1);
    switch (code) {
    case XML_ERROR_NO_MEMORY:
        return QStringLiteral("not enough memory to read it");
    case XML_ERROR_EXTERNAL_ENTITY_HANDLING:
        return QStringLiteral("refers to an external entity at %1; external entities are not read")
            .arg(where);
    case XML_ERROR_AMPLIFICATION_LIMIT_BREACH:
        return QStringLiteral("its entities expand too much (at %1)").arg(where);
    default:
        return QStringLiteral("not well-formed XML at %1 (%2)")
            .arg(where, QString::fromUtf8(XML_ErrorString(code)));
    }
}

} // namespace

std::optional<QString> parseXmlFile(const QString& path, SaxContentHandler& handler) {
    if (QFileInfo(path).isDir())
        return QStringLiteral("cannot be read (it is a folder)");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot be read (%1)").arg(file.errorString());

    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(
        XML_ParserCreateNS(nullptr, nameSeparator), &XML_ParserFree);
    if (!parser)
        return QStringLiteral("not enough memory to read it");
    XML_Parser p = parser.get();

    ParseState state;
    state.parser = p;
    state.handler = &handler;
    XML_SetUserData(p, &state);
    XML_SetReturnNSTriplet(p, 1);
    XML_SetParamEntityParsing(p, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetExternalEntityRefHandler(p, onExternalEntity);
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(p, maximumAmplification);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(p, amplificationThreshold);
    XML_SetUnknownEncodingHandler(p, onUnknownEncoding, nullptr);
    XML_SetElementHandler(p, onStartElement, onEndElement);
    XML_SetCharacterDataHandler(p, onCharacters);
    XML_SetProcessingInstructionHandler(p, onProcessingInstruction);
    XML_SetNamespaceDeclHandler(p, onStartNamespace, onEndNamespace);
    XML_SetSkippedEntityHandler(p, onSkippedEntity);

    const ExpatLocator locator(p);
    handler.documentLocator(locator);
    handler.startDocument();
    for (;;) {
        void* buffer = XML_GetBuffer(p, static_cast<int>(chunkSize));
        if (!buffer)
            return QStringLiteral("not enough memory to read it");
        const qint64 n = file.read(static_cast<char*>(buffer), chunkSize);
        if (n < 0)
            return QStringLiteral("cannot be read (%1)").arg(file.errorString());
        const bool last = n == 0;
        if (XML_ParseBuffer(p, static_cast<int>(n), last) != XML_STATUS_OK) {
            if (!state.failure.isEmpty())
                return state.failure;
            return expatError(p);
        }
        if (last)
            break;
    }
    handler.endDocument();
    return std::nullopt;
}
