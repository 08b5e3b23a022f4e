#pragma once

#include "card.h"
#include "result.h"

#include <QHash>
#include <QString>

#include <functional>
#include <vector>

class IniFile;

// Cards under a key, kept in the order they were added. Key lookups ignore letter case.
class CardCollection {
public:
    // Adds a card under a key; false when the key is already taken.
    bool add(const QString& key, CardRef card);
    // The card under the key, or null when there is none.
    CardRef find(const QString& key) const;
    bool contains(const QString& key) const { return find(key) != nullptr; }

    int size() const { return static_cast<int>(items_.size()); }
    bool isEmpty() const { return items_.empty(); }
    auto begin() const { return items_.cbegin(); }
    auto end() const { return items_.cend(); }

private:
    std::vector<CardRef> items_;
    QHash<QString, CardRef> index_;
};

// The message for a name that is no card of the catalogue.
QString unknownCardMessage(const QString& name);

// The card catalogue, built from the settings file.
class cardListClass {
public:
    // useCorrections tells whether the corrected steps follow the calibration; without it they
    // always do.
    cardListClass(QString iniPath, QString programFolder,
                  std::function<bool()> useCorrections = {});

    // Rebuilds both collections from the file. A file that cannot give 91 cards with distinct
    // codes and numbers where numbers belong leaves the catalogue empty and fails with what is
    // wrong, naming the file, the card, the section and the value; error() keeps it.
    Result<void> init();

    const CardCollection& listByName() const { return listByName_; }
    const CardCollection& listByCode() const { return listByCode_; }
    bool isValid() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }

    const QString& iniPath() const { return iniPath_; }
    const QString& programFolder() const { return programFolder_; }

private:
    Result<void> loadCard(const IniFile& ini, const QString& name);
    Failure fail(const QString& problem);

    QString iniPath_;
    QString programFolder_;
    std::function<bool()> useCorrections_;
    CardCollection listByName_;
    CardCollection listByCode_;
    QString error_;
};
