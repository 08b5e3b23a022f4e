#pragma once

#include "result.h"

#include <QString>
#include <QStringView>

#include <optional>

// A streaming XML reader in the SAX style: the document is read from the file in chunks and a
// content handler is called in document order. Names are namespace-aware. Reading time grows
// with the size of the file, however long its longest element.

// Where the reader stands in the document, for messages.
class SaxLocator {
public:
    virtual ~SaxLocator() = default;
    virtual qint64 lineNumber() const = 0;   // from 1
    virtual qint64 columnNumber() const = 0; // from 1
};

// The attributes of one start tag.
class SaxAttributes {
public:
    virtual ~SaxAttributes() = default;
    // The value of the attribute with this namespace URI (empty for an unprefixed attribute)
    // and local name, after the reader's attribute-value normalisation; nothing when absent.
    virtual std::optional<QString> value(QStringView namespaceUri, QStringView localName) const = 0;

    // The first entity that the attribute's value refers to, directly or through other
    // entities, without the document declaring it; nothing when there is none. Only a document
    // with an external DTD or external parameter entities, which are never read, can refer to
    // such an entity: the declaration may be in them, so the reader takes the reference for
    // nothing and leaves it out of the value instead of refusing the document.
    virtual std::optional<QString> undefinedEntity(QStringView namespaceUri,
                                                   QStringView localName) const {
        (void)namespaceUri, (void)localName;
        return std::nullopt;
    }
};

// The callbacks of one parse. A callback that returns false ends the parse with an error;
// failure() then tells why.
class SaxContentHandler {
public:
    virtual ~SaxContentHandler() = default;

    // The locator stays valid for the whole parse.
    virtual void documentLocator(const SaxLocator& locator) { (void)locator; }
    virtual void startDocument() {}
    virtual void endDocument() {}
    virtual bool startElement(const QString& sNamespaceURI, const QString& sLocalName,
                              const QString& sQName, const SaxAttributes& oAttributes) {
        (void)sNamespaceURI, (void)sLocalName, (void)sQName, (void)oAttributes;
        return true;
    }
    virtual bool endElement(const QString& sNamespaceURI, const QString& sLocalName,
                            const QString& sQName) {
        (void)sNamespaceURI, (void)sLocalName, (void)sQName;
        return true;
    }
    virtual void characters(QStringView sChars) { (void)sChars; }
    virtual void ignorableWhitespace(QStringView sChars) { (void)sChars; }
    virtual void startPrefixMapping(const QString& sPrefix, const QString& sURI) {
        (void)sPrefix, (void)sURI;
    }
    virtual void endPrefixMapping(const QString& sPrefix) { (void)sPrefix; }
    virtual void processingInstruction(const QString& sTarget, const QString& sData) {
        (void)sTarget, (void)sData;
    }
    virtual void skippedEntity(const QString& sName) { (void)sName; }

    // Why the last callback that returned false did so.
    virtual QString failure() const { return {}; }
};

// Parses the file with the handler. A failure says what went wrong (without the file's name): the
// file cannot be read, it is not well-formed XML, or a callback failed (its failure()).
//
// The reader loads no external entity and no external DTD, refuses a document that refers to an
// external entity, bounds the expansion of internal entities, and refuses elements nested more
// than 200,000 deep (each open element costs memory).
//
// What one file may hold is bounded, so that no file takes the memory or the time of the machine
// (the largest real drawings are a few megabytes, their longest path a few hundred kilobytes):
// the file itself, any one attribute value, any one tag or comment (twice the longest attribute)
// and the text of any one element (a style sheet). A FIFO, a device or a socket is refused at once.
struct XmlLimits {
    qint64 fileBytes = 32 * 1024 * 1024;
    qint64 attributeBytes = 8 * 1024 * 1024;
    qint64 textBytes = 1024 * 1024;
};
Result<void> parseXmlFile(const QString& path, SaxContentHandler& handler,
                          const XmlLimits& limits = {});
