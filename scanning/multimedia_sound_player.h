#pragma once

#include "sound_player.h"

#include <QHash>
#include <QObject>

#include <functional>

class QSoundEffect;

// Plays sounds through Qt Multimedia. Each file is loaded once and kept, so a repeated sound
// (the beep) starts at once; a new sound stops the one playing before it starts.
class MultimediaSoundPlayer : public QObject, public SoundPlayer {
    Q_OBJECT
public:
    // outputAvailable tells whether the machine has an audio output; by default the system's
    // list of audio outputs is asked.
    explicit MultimediaSoundPlayer(std::function<bool()> outputAvailable = {},
                                   QObject* parent = nullptr);
    ~MultimediaSoundPlayer() override;

    void play(const QString& path) override;
    bool hasOutput() const override;

private:
    QSoundEffect* effectFor(const QString& path);

    std::function<bool()> outputAvailable_;
    QHash<QString, QSoundEffect*> effects_;
    QSoundEffect* playing_ = nullptr;
};
