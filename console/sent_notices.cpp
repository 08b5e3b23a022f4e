/*
 * Builds the notice line shown after a transmission. For a program, the cards are replayed through
 * a fresh ProgrammingKeys in their order, to find the state the robot is left in. Flags follow the
 * last naming or deleting effect seen, and the checks below pick one message in a fixed order.
 */
#include "sent_notices.h"

#include "programming_keys.h"

#include <QCoreApplication>

namespace {

// The texts of this file, translated in the context "SentNotices".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(SentNotices)
};

} // namespace

QString programSentNotice(const QStringList& entries) {
    ProgrammingKeys keys;
    bool naming = false;
    bool deleting = false;
    for (const QString& name : entries) {
        // A naming request stays open until a procedure card names one; a deletion mark stays open
        // until a procedure is deleted. Other effects change neither flag.
        switch (keys.receive(cardInfo(name))) {
        case ProgrammingKeys::Effect::EndsForNaming:
            naming = true;
            break;
        case ProgrammingKeys::Effect::NamesProcedure:
            naming = false;
            break;
        case ProgrammingKeys::Effect::MarksDeletion:
            deleting = true;
            break;
        case ProgrammingKeys::Effect::DeletesProcedure:
            deleting = false;
            break;
        default:
            break;
        }
    }
    // A learned program comes first, ahead of any procedure card the robot waits for.
    if (keys.learning())
        return Tr::tr("The program was sent: the Ruvo has learned it and runs it when "
                      "its EXECUTE key is pressed.");
    if (naming)
        return Tr::tr("The program was sent: the Ruvo waits for a procedure card, whose "
                      "procedure becomes the program it learned.");
    if (deleting)
        return Tr::tr("The program was sent: the Ruvo waits for a procedure card, whose "
                      "procedure it deletes.");
    // One card gets its own sentence; any other count, 0 included, uses the number.
    if (entries.size() == 1)
        return Tr::tr("The program was sent: the Ruvo has received its card.");
    return Tr::tr("The program was sent: the Ruvo has received its %1 cards.").arg(entries.size());
}

QString drawingSentNotice() {
    return Tr::tr("The drawing was sent: the Ruvo has learned it and draws it when its "
                  "EXECUTE key is pressed.");
}
