#include "com.h"

#include "card_names.h"
#include "drawing_transmission.h"
#include "numbers.h"

#include <memory>

const QString Com::executeMessage =
    QStringLiteral("Wait for the Ruvo to finish the \"EXECUTE\" command and then clic \"OK\"");
const QString Com::procedureMessage =
    QStringLiteral("Wait for the Ruvo to finish the \"PROCEDURE_Nx\" command and then clic \"OK\"");

namespace {

// The pause after every card of a batch.
constexpr int batchPauseMs = 100;
// The fixed pauses of a calibration test's opening.
constexpr int calibrationPauseMs = 500;

TransmissionDisplay noDisplay;

QString progressText(const QString& caption, int k, int count, const QString& text) {
    return caption +
           QStringLiteral("%1/%2 : %3").arg(QString::number(k), QString::number(count), text);
}

} // namespace

// One transmission from its start to its end. The link is busy for the object's whole life;
// on every way out the port is closed and the display put back before a failure is reported.
class Com::Transmission {
public:
    Transmission(Com& com, TransmissionDisplay& display) : com_(com), display_(display) {
        com_.setBusy(true);
    }
    ~Transmission() {
        restore();
        com_.setBusy(false);
    }
    Transmission(const Transmission&) = delete;
    Transmission& operator=(const Transmission&) = delete;

    TransmissionDisplay& display() { return display_; }

    // Disables the windows, shows the progress display when there is a count to show, and
    // opens the port the link holds.
    bool start(std::optional<int> progressMaximum) {
        display_.setWindowsEnabled(false);
        windowsDisabled_ = true;
        if (progressMaximum) {
            display_.setProgressMaximum(*progressMaximum);
            display_.setProgressValue(0);
            display_.setProgressVisible(true);
            progressShown_ = true;
        }
        line_ = com_.lineFactory_(com_.port_);
        if (auto error = line_->open(com_.settings_))
            return fail(*error);
        return true;
    }

    bool send(const CardClass& card) {
        const QByteArray byte(1, static_cast<char>(static_cast<std::uint8_t>(card.code)));
        if (auto error = line_->write(byte))
            return fail(*error);
        return true;
    }

    void wait(int ms) { com_.waiter_.wait(ms); }
    // A card's running time; 0 or less (-1: not waited for) means no wait.
    void waitRunningTime(const CardClass& card) {
        if (card.runningTime > 0)
            wait(card.runningTime);
    }

    // Ends the transmission once every byte has left the line.
    bool finish() {
        if (line_) {
            if (auto error = line_->drain())
                return fail(*error);
        }
        restore();
        return true;
    }

    bool fail(const QString& message) {
        restore();
        com_.prompts_.error(message);
        return false;
    }

private:
    void restore() {
        if (line_) {
            line_->close();
            line_.reset();
        }
        if (progressShown_) {
            display_.setProgressVisible(false);
            progressShown_ = false;
        }
        if (windowsDisabled_) {
            display_.setWindowsEnabled(true);
            windowsDisabled_ = false;
        }
    }

    Com& com_;
    TransmissionDisplay& display_;
    std::unique_ptr<SerialLine> line_;
    bool windowsDisabled_ = false;
    bool progressShown_ = false;
};

Com::Com(const cardListClass& cards, UserPrompts& prompts, Waiter& waiter,
         SerialLineFactory lineFactory, QObject* parent)
    : CardSender(parent), cards_(cards), prompts_(prompts), waiter_(waiter),
      lineFactory_(std::move(lineFactory)), settings_(*parseLineSettings(defaultLineSettings)) {}

std::optional<QString> Com::applyPortChoice(const PortChoice& choice) {
    QString error;
    const auto port = parsePort(choice.number, &error);
    if (!port)
        return error;
    const auto settings = parseLineSettings(choice.settings, &error);
    if (!settings)
        return error;
    port_ = *port;
    settings_ = *settings;
    return std::nullopt;
}

QString Com::unknownCard(const QString& name) const {
    return cards_.isValid() ? unknownCardMessage(name) : cards_.error();
}

bool Com::usePort(const PortChoice& choice) {
    if (auto error = applyPortChoice(choice)) {
        prompts_.error(*error);
        return false;
    }
    return true;
}

bool Com::sendCardInBatch(Transmission& transmission, const CardClass& card) {
    if (!transmission.send(card))
        return false;
    transmission.wait(batchPauseMs);
    return true;
}

bool Com::sendCard(const CardRef& card) {
    return sendSingleCard(card, followed_);
}

bool Com::sendSingleCard(const CardRef& card, const PortChoice* choice) {
    if (isBusy() || !card)
        return false;
    Transmission t(*this, display_ ? *display_ : noDisplay);
    if (choice) {
        if (auto error = applyPortChoice(*choice))
            return t.fail(*error);
    }
    if (!t.start(std::nullopt) || !t.send(*card))
        return false;
    t.waitRunningTime(*card);
    return t.finish();
}

bool Com::sendSoundCheck(const PortChoice& choice) {
    if (isBusy())
        return false;
    const QString name = QStringLiteral("SONNE");
    const CardRef card = cards_.listByName().find(name);
    if (!card) {
        prompts_.error(unknownCard(name));
        return false;
    }
    return sendSingleCard(card, &choice);
}

bool Com::sendProgram(const QStringList& entries, const PortChoice& choice,
                      TransmissionDisplay& display) {
    if (isBusy())
        return false;
    if (entries.isEmpty())
        return true;
    Transmission t(*this, display);
    const QStringList program = entries;
    const int count = static_cast<int>(program.size());
    QList<CardRef> cards;
    for (int i = 0; i < count; ++i) {
        CardRef card = cards_.listByName().find(program.at(i));
        if (!card)
            return t.fail(QStringLiteral("Entry %1 of the program: %2")
                              .arg(QString::number(i + 1), unknownCard(program.at(i))));
        cards.append(std::move(card));
    }
    if (auto error = applyPortChoice(choice))
        return t.fail(*error);
    if (!t.start(count))
        return false;

    // The robot's programming keys, compared as written, letter case included.
    const auto is = [](const QString& name, const char* key) {
        return name == QLatin1String(key);
    };
    bool learning = false;
    bool deletionPending = false;
    bool namingPending = false;
    for (int i = 0; i < count; ++i) {
        const QString& name = program.at(i);
        const CardClass& card = *cards.at(i);
        display.selectProgramEntry(i);
        display.setProgressText(
            progressText(QStringLiteral("Sending command "), i + 1, count, card.text));
        display.setProgressValue(i + 1);
        if (!sendCardInBatch(t, card))
            return false;

        if (is(name, "APPRENDS"))
            learning = true;
        if (is(name, "OUBLIE"))
            learning = false;
        if (is(name, "SUPPRIME"))
            deletionPending = true;
        if (is(name, "C_EST")) {
            namingPending = true;
            learning = false;
        }

        if (is(name, "EXECUTE") || is(name, "EXECUTE_P") || is(name, "EXECUTE_M")) {
            prompts_.message(executeMessage);
        } else if (learning) {
            // The robot records the card; it does nothing yet.
        } else if (isProcedureCard(name)) {
            if (deletionPending) {
                deletionPending = false;
                t.waitRunningTime(card);
            } else if (namingPending) {
                namingPending = false;
                t.waitRunningTime(card);
            } else {
                prompts_.message(procedureMessage);
            }
        } else {
            t.waitRunningTime(card);
        }
    }
    return t.finish();
}

bool Com::sendDrawing(const LineList& lines, std::int16_t cardCount, const PortChoice& choice,
                      TransmissionDisplay& display) {
    if (isBusy())
        return false;
    Transmission t(*this, display);
    const auto planned = drawingTransmission(lines, cards_.listByName());
    if (const QString* missing = std::get_if<QString>(&planned))
        return t.fail(unknownCard(*missing));
    const auto& [forget, learn, penUp, cards] = std::get<DrawingTransmission>(planned);
    // The opening and closing cards alone would only wipe what the robot has learned.
    if (cards.isEmpty())
        return t.fail(QStringLiteral("The drawing gives no card at this size, its lines being too "
                                     "short for the Ruvo's steps: nothing was sent."));
    if (auto error = applyPortChoice(choice))
        return t.fail(*error);
    if (!t.start(cardCount))
        return false;

    if (!sendCardInBatch(t, *forget))
        return false;
    t.waitRunningTime(*forget);
    if (!sendCardInBatch(t, *learn))
        return false;
    t.waitRunningTime(*learn);
    if (!sendCardInBatch(t, *penUp))
        return false;
    int sent = 0;
    for (const CardRef& card : cards) {
        ++sent;
        display.setProgressText(
            progressText(QStringLiteral("Envoi commande "), sent, cardCount, card->text));
        display.setProgressValue(sent);
        if (!sendCardInBatch(t, *card))
            return false;
    }
    if (!sendCardInBatch(t, *penUp))
        return false;
    return t.finish();
}

bool Com::sendCalibrationTest(const CardRef& card, std::int16_t target, const PortChoice& choice,
                              TransmissionDisplay& display) {
    if (isBusy() || !card)
        return false;
    Transmission t(*this, display);
    if (card->value == 0)
        return t.fail(QStringLiteral("The card \"%1\" cannot be tested: its nominal step (section "
                                     "[value] of the settings file) is 0.")
                          .arg(card->name));
    QHash<QString, CardRef> fixed;
    for (const char* name :
         {"OUBLIE", "APPRENDS", "B_C", "L_C", "EXECUTE", "RE_10", "AV_20", "AV_1"}) {
        const QString key = QLatin1String(name);
        CardRef found = cards_.listByName().find(key);
        if (!found)
            return t.fail(unknownCard(key));
        fixed.insert(key, std::move(found));
    }
    const auto send = [&](const char* name) {
        return sendCardInBatch(t, *fixed.value(QLatin1String(name)));
    };
    if (auto error = applyPortChoice(choice))
        return t.fail(*error);
    if (!t.start(100))
        return false;

    if (!send("OUBLIE"))
        return false;
    t.wait(calibrationPauseMs);
    if (!send("APPRENDS"))
        return false;
    t.wait(calibrationPauseMs);
    if (!send("B_C"))
        return false;
    if (card->isRotation && !send("RE_10"))
        return false;
    if (card->isTranslation && !(send("AV_1") && send("L_C")))
        return false;

    const int count = static_cast<int>(nearest(target / card->value));
    for (int k = 1; k <= count; ++k) {
        display.setProgressText(
            progressText(QStringLiteral("Sending command "), k, count, card->text));
        display.setProgressValue(static_cast<double>(k) / count * 100);
        if (!sendCardInBatch(t, *card))
            return false;
    }

    if (card->isRotation && !send("AV_20"))
        return false;
    if (card->isTranslation && !(send("B_C") && send("AV_1")))
        return false;
    if (!send("L_C") || !send("EXECUTE"))
        return false;
    return t.finish();
}
