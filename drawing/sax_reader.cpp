#include "sax_reader.h"

#include "atomic_file.h"
#include "conversion_control.h"
#include "ini_file.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

// The texts of this file, translated in the context "SaxReader".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(SaxReader)
};

// Expat joins a namespace URI, a local name and a prefix with this byte; it never occurs in the
// UTF-8 that Expat hands over, so no URI can contain it.
constexpr char nameSeparator = '\xFF';

// Input is handed to the parser in chunks of this size, or larger while one token goes on
// (see parseXmlFile).
constexpr qint64 chunkSize = 64 * 1024;

// Each open element costs the parser some memory; drawings nest a few dozen deep.
constexpr int maximumDepth = 200000;

// Entity expansion: up to 1 MiB freely, then never more than the document itself again.
constexpr float maximumAmplification = 2.0f;
constexpr unsigned long long amplificationThreshold = 1024 * 1024;

// The parts of a name as Expat gives it: "uri<sep>local<sep>prefix", "uri<sep>local" or
// "local"; the missing parts are null.
struct NameParts {
    QByteArrayView namespaceUri;
    QByteArrayView localName;
    QByteArrayView prefix;
};

NameParts nameParts(const char* name) {
    NameParts n;
    n.localName = QByteArrayView(name);
    if (const qsizetype first = n.localName.indexOf(nameSeparator); first >= 0) {
        n.namespaceUri = n.localName.first(first);
        n.localName = n.localName.sliced(first + 1);
        if (const qsizetype second = n.localName.indexOf(nameSeparator); second >= 0) {
            n.prefix = n.localName.sliced(second + 1);
            n.localName = n.localName.first(second);
        }
    }
    return n;
}

struct ExpandedName {
    QString namespaceUri;
    QString localName;
    QString qualifiedName;
};

ExpandedName splitName(const char* name) {
    const NameParts parts = nameParts(name);
    ExpandedName n;
    if (!parts.namespaceUri.isNull())
        n.namespaceUri = QString::fromUtf8(parts.namespaceUri);
    n.localName = QString::fromUtf8(parts.localName);
    n.qualifiedName =
        parts.prefix.isNull() ? n.localName : QString::fromUtf8(parts.prefix) + u':' + n.localName;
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

// The general entities the document declares: the replacement text of an internal one, nothing
// for an external or unparsed one.
using DeclaredEntities = QHash<QByteArray, std::optional<QByteArray>>;

QString mebibytes(qint64 bytes) {
    return bytes % (1024 * 1024) == 0 ? Tr::tr("%1 MiB").arg(bytes / (1024 * 1024))
                                      : Tr::tr("%1 bytes").arg(bytes);
}

struct ParseState {
    XML_Parser parser = nullptr;
    SaxContentHandler* handler = nullptr;
    XmlLimits limits;
    QString failure; // set when a callback ended the parse
    int depth = 0;
    // The bytes of text of each open element so far, and their names.
    std::vector<std::pair<QByteArray, qint64>> text;
    // Counts the callbacks, so that the feeding loop sees whether a chunk completed anything.
    quint64 events = 0;
    // The document refers to an external DTD or to external parameter entities, whose
    // declarations are not read.
    bool declarationsIncomplete = false;
    DeclaredEntities entities;
    // The markup of the current event as written, while XML_DefaultCurrent hands it over.
    bool capturing = false;
    QByteArray captured;
};

ParseState& stateOf(void* userData) {
    return *static_cast<ParseState*>(userData);
}

bool isXmlBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The attributes of a well-formed start tag as written (<name a="1" b='2'/>): names and values,
// in document order.
std::vector<std::pair<QByteArrayView, QByteArrayView>> writtenAttributes(QByteArrayView tag) {
    std::vector<std::pair<QByteArrayView, QByteArrayView>> attributes;
    const qsizetype n = tag.size();
    qsizetype i = 1;
    while (i < n && !isXmlBlank(tag[i]) && tag[i] != '/' && tag[i] != '>')
        ++i;
    for (;;) {
        while (i < n && isXmlBlank(tag[i]))
            ++i;
        if (i >= n || tag[i] == '/' || tag[i] == '>')
            return attributes;
        const qsizetype name = i;
        while (i < n && tag[i] != '=' && !isXmlBlank(tag[i]))
            ++i;
        const qsizetype nameEnd = i;
        while (i < n && (isXmlBlank(tag[i]) || tag[i] == '='))
            ++i;
        if (i >= n)
            return attributes;
        const char quote = tag[i];
        const qsizetype value = ++i;
        while (i < n && tag[i] != quote)
            ++i;
        attributes.emplace_back(tag.sliced(name, nameEnd - name), tag.sliced(value, i - value));
        ++i;
    }
}

// The first entity that the text refers to, directly or through the replacement texts of the
// entities it uses, that the document does not declare. Each entity is looked into once.
std::optional<QByteArray> firstUndefinedEntity(QByteArrayView text,
                                               const DeclaredEntities& declared) {
    static const QList<QByteArray> predefined = {"lt", "gt", "amp", "apos", "quot"};
    QSet<QByteArray> seen;
    std::vector<QByteArrayView> pending{text};
    while (!pending.empty()) {
        const QByteArrayView t = pending.back();
        pending.pop_back();
        for (qsizetype at = t.indexOf('&'); at >= 0; at = t.indexOf('&', at + 1)) {
            const qsizetype end = t.indexOf(';', at);
            if (end < 0)
                break;
            if (t[at + 1] == '#')
                continue; // a character reference
            const QByteArray name = t.sliced(at + 1, end - at - 1).toByteArray();
            if (predefined.contains(name) || seen.contains(name))
                continue;
            const auto entity = declared.constFind(name);
            if (entity == declared.cend())
                return name;
            seen.insert(name);
            if (entity->has_value())
                pending.push_back(**entity);
        }
    }
    return std::nullopt;
}

class ExpatAttributes : public SaxAttributes {
public:
    ExpatAttributes(ParseState& state, const char** atts) : state_(state), atts_(atts) {}

    std::optional<QString> value(QStringView namespaceUri, QStringView localName) const override {
        const int i = find(namespaceUri, localName);
        if (i < 0)
            return std::nullopt;
        return QString::fromUtf8(atts_[i + 1]);
    }

    std::optional<QString> undefinedEntity(QStringView namespaceUri,
                                           QStringView localName) const override {
        // Without unread declarations the parser itself refuses an undefined entity.
        if (!state_.declarationsIncomplete)
            return std::nullopt;
        const int i = find(namespaceUri, localName);
        // Attributes given by a default of the document type are not in the tag.
        if (i < 0 || i >= XML_GetSpecifiedAttributeCount(state_.parser))
            return std::nullopt;

        // The tag as written, in UTF-8; its attributes are in the same order as those the
        // parser hands over, but for the namespace declarations, which the parser takes out.
        state_.captured.clear();
        state_.capturing = true;
        XML_DefaultCurrent(state_.parser);
        state_.capturing = false;
        const QByteArray tag = std::exchange(state_.captured, QByteArray());
        int index = 0;
        for (const auto& [name, value] : writtenAttributes(tag)) {
            if (name == "xmlns" || name.startsWith("xmlns:"))
                continue;
            if (2 * index++ != i)
                continue;
            const std::optional<QByteArray> undefined =
                firstUndefinedEntity(value, state_.entities);
            return undefined ? std::optional<QString>(QString::fromUtf8(*undefined)) : std::nullopt;
        }
        return std::nullopt;
    }

private:
    // The position of the attribute's name in atts, or -1. Names are compared as Expat gives
    // them, without making strings of them: every element is asked for dozens of attributes.
    int find(QStringView namespaceUri, QStringView localName) const {
        for (int i = 0; atts_[i]; i += 2) {
            const NameParts name = nameParts(atts_[i]);
            if (QAnyStringView::equal(QUtf8StringView(name.localName), localName) &&
                QAnyStringView::equal(QUtf8StringView(name.namespaceUri), namespaceUri))
                return i;
        }
        return -1;
    }

    ParseState& state_;
    const char** atts_;
};

// Runs one callback; a refusal or an exception stops the parser. Nothing may be thrown through
// Expat's C frames.
template <typename F> void guarded(void* userData, F&& callback) {
    ParseState& s = stateOf(userData);
    ++s.events;
    if (!s.failure.isEmpty())
        return;
    try {
        if (!callback(*s.handler)) {
            s.failure = s.handler->failure();
            if (s.failure.isEmpty())
                s.failure = Tr::tr("the drawing reader refused the document");
        }
    } catch (const std::bad_alloc&) {
        s.failure = Tr::tr("not enough memory to read it");
    } catch (const std::exception& e) {
        s.failure = QString::fromLocal8Bit(e.what());
    }
    if (!s.failure.isEmpty())
        XML_StopParser(s.parser, XML_FALSE);
}

// Ends the parse with a message, unless it already ends.
void stop(ParseState& s, const QString& failure) {
    if (!s.failure.isEmpty())
        return;
    s.failure = failure;
    XML_StopParser(s.parser, XML_FALSE);
}

// The local name of an element or attribute as Expat names it ("uri<sep>local<sep>prefix").
QString localNameOf(const char* name) {
    return splitName(name).qualifiedName;
}

void XMLCALL onStartElement(void* userData, const XML_Char* name, const XML_Char** atts) {
    ParseState& s = stateOf(userData);
    s.text.emplace_back(name, 0);
    for (int i = 0; atts[i]; i += 2) {
        if (static_cast<qint64>(std::strlen(atts[i + 1])) > s.limits.attributeBytes)
            return stop(s, Tr::tr("the attribute %1 of the element <%2> at line %3 is "
                                  "longer than %4, the most one attribute may hold")
                               .arg(localNameOf(atts[i]), localNameOf(name))
                               .arg(XML_GetCurrentLineNumber(s.parser))
                               .arg(mebibytes(s.limits.attributeBytes)));
    }
    if (++s.depth > maximumDepth && s.failure.isEmpty()) {
        s.failure = Tr::tr("its elements are nested more than %1 deep (line %2)")
                        .arg(maximumDepth)
                        .arg(XML_GetCurrentLineNumber(s.parser));
        XML_StopParser(s.parser, XML_FALSE);
        return;
    }
    guarded(userData, [&](SaxContentHandler& h) {
        const ExpandedName n = splitName(name);
        return h.startElement(n.namespaceUri, n.localName, n.qualifiedName,
                              ExpatAttributes(s, atts));
    });
}

void XMLCALL onEndElement(void* userData, const XML_Char* name) {
    --stateOf(userData).depth;
    if (!stateOf(userData).text.empty())
        stateOf(userData).text.pop_back();
    guarded(userData, [&](SaxContentHandler& h) {
        const ExpandedName n = splitName(name);
        return h.endElement(n.namespaceUri, n.localName, n.qualifiedName);
    });
}

void XMLCALL onCharacters(void* userData, const XML_Char* s, int len) {
    ParseState& state = stateOf(userData);
    if (!state.text.empty() && (state.text.back().second += len) > state.limits.textBytes)
        return stop(state, Tr::tr("the text of the element <%1> at line %2 is longer than %3, the "
                                  "most the text of one element may hold")
                               .arg(localNameOf(state.text.back().first))
                               .arg(XML_GetCurrentLineNumber(state.parser))
                               .arg(mebibytes(state.limits.textBytes)));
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

// Everything the other callbacks do not take (comments, declarations, blanks outside the root
// element), and the markup that XML_DefaultCurrent hands over.
void XMLCALL onDefault(void* userData, const XML_Char* s, int len) {
    ParseState& state = stateOf(userData);
    ++state.events;
    if (state.capturing)
        state.captured.append(s, len);
}

void XMLCALL onEntityDeclaration(void* userData, const XML_Char* entityName, int isParameterEntity,
                                 const XML_Char* value, int valueLength, const XML_Char*,
                                 const XML_Char*, const XML_Char*, const XML_Char*) {
    ParseState& state = stateOf(userData);
    ++state.events;
    if (isParameterEntity)
        return;
    const QByteArray name(entityName);
    if (!state.entities.contains(name))
        state.entities.insert(
            name, value ? std::optional<QByteArray>(QByteArray(value, valueLength)) : std::nullopt);
}

// Called when the document has declarations outside itself, which are not read.
int XMLCALL onNotStandalone(void* userData) {
    ParseState& state = stateOf(userData);
    ++state.events;
    state.declarationsIncomplete = true;
    return XML_STATUS_OK;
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
    const QString where = Tr::tr("line %1, column %2")
                              .arg(XML_GetCurrentLineNumber(parser))
                              .arg(XML_GetCurrentColumnNumber(parser) + 1);
    switch (code) {
    case XML_ERROR_NO_MEMORY:
        return Tr::tr("not enough memory to read it");
    case XML_ERROR_EXTERNAL_ENTITY_HANDLING:
        return Tr::tr("refers to an external entity at %1; external entities are not read")
            .arg(where);
    case XML_ERROR_AMPLIFICATION_LIMIT_BREACH:
        return Tr::tr("its entities expand too much (at %1)").arg(where);
    default:
        return Tr::tr("not well-formed XML at %1 (%2)")
            .arg(where, QString::fromUtf8(XML_ErrorString(code)));
    }
}

} // namespace

Result<void> parseXmlFile(const QString& path, SaxContentHandler& handler,
                          const XmlLimits& limits) {
    if (QFileInfo(path).isDir())
        return Failure(Tr::tr("cannot be read (it is a folder)"));
    QFile file;
    if (const Result<void> opened = openRegularFile(file, path); !opened)
        return Failure(Tr::tr("cannot be read (%1)").arg(opened.error()));
    const auto tooLarge = [&] {
        return Failure(Tr::tr("the file is larger than %1, the most a drawing file may hold")
                           .arg(mebibytes(limits.fileBytes)));
    };
    if (file.size() > limits.fileBytes)
        return tooLarge();

    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(
        XML_ParserCreateNS(nullptr, nameSeparator), &XML_ParserFree);
    if (!parser)
        return Failure(Tr::tr("not enough memory to read it"));
    XML_Parser p = parser.get();

    ParseState state;
    state.parser = p;
    state.handler = &handler;
    state.limits = limits;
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
    XML_SetDefaultHandlerExpand(p, onDefault);
    XML_SetEntityDeclHandler(p, onEntityDeclaration);
    XML_SetNotStandaloneHandler(p, onNotStandalone);

    const ExpatLocator locator(p);
    handler.documentLocator(locator);
    handler.startDocument();
    // The parser reads an unfinished token (a start tag with a long path, a long comment) again
    // from its start with every chunk. While the chunks end inside one token, each next one is
    // twice as large, so that a token is read a few times over and not once per chunk.
    qint64 chunk = chunkSize;
    qint64 read = 0;
    // Bytes handed over since the parser last completed something: one token (a tag with its
    // attributes, a comment) may hold two of the longest attributes.
    qint64 pending = 0;
    const qint64 largestToken = 2 * limits.attributeBytes;
    for (;;) {
        // No larger than what is left of the file, so that the last chunks take no more memory
        // than they need.
        const qint64 wanted = std::clamp(file.size() - file.pos(), qint64(1), chunk);
        void* buffer = XML_GetBuffer(p, static_cast<int>(wanted));
        if (!buffer)
            return Failure(Tr::tr("not enough memory to read it"));
        const qint64 n = file.read(static_cast<char*>(buffer), wanted);
        if (n < 0)
            return Failure(Tr::tr("cannot be read (%1)").arg(file.errorString()));
        read += n;
        if (read > limits.fileBytes) // it grew while being read
            return tooLarge();
        const bool last = n == 0;
        const quint64 eventsBefore = state.events;
        if (XML_ParseBuffer(p, static_cast<int>(n), last) != XML_STATUS_OK) {
            if (!state.failure.isEmpty())
                return Failure(state.failure);
            return Failure(expatError(p));
        }
        conversionProgress(read, file.size());
        if (last)
            break;
        pending = state.events == eventsBefore ? pending + n : 0;
        if (pending > largestToken)
            return Failure(Tr::tr("it holds a tag, a comment or a declaration longer than "
                                  "%1 (from line %2)")
                               .arg(mebibytes(largestToken))
                               .arg(XML_GetCurrentLineNumber(p)));
        // Growing, a chunk never takes more than one byte beyond the longest token, so that a
        // longer one is seen before it ends.
        chunk = state.events == eventsBefore
                    ? std::clamp(largestToken + 1 - pending, qint64(1), 2 * chunk)
                    : chunkSize;
    }
    handler.endDocument();
    return {};
}
