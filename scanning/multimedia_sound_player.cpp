/*
 * Plays one sound at a time through QSoundEffect objects cached by path and owned by the player.
 * Whether an output exists is asked through an injectable check, so the player can be tested
 * without audio hardware.
 */
#include "multimedia_sound_player.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

MultimediaSoundPlayer::MultimediaSoundPlayer(std::function<bool()> outputAvailable, QObject* parent)
    : QObject(parent), outputAvailable_(std::move(outputAvailable)) {
    // Without a check given, the system's list of audio outputs is asked at each play.
    if (!outputAvailable_)
        outputAvailable_ = [] {
            return !QMediaDevices::audioOutputs().isEmpty();
        };
}

MultimediaSoundPlayer::~MultimediaSoundPlayer() = default;

bool MultimediaSoundPlayer::hasOutput() const {
    return outputAvailable_();
}

// Effects are parented to the player, so they are deleted with it; an entry is never removed from
// the cache, even for a file that failed to load.
QSoundEffect* MultimediaSoundPlayer::effectFor(const QString& path) {
    if (QSoundEffect* effect = effects_.value(path))
        return effect;
    auto* effect = new QSoundEffect(this);
    effect->setSource(QUrl::fromLocalFile(path));
    effects_.insert(path, effect);
    return effect;
}

void MultimediaSoundPlayer::play(const QString& path) {
    // The previous sound stops first, so a missing file or no output still silences it.
    if (playing_) {
        playing_->stop();
        playing_ = nullptr;
    }
    if (!hasOutput() || !QFileInfo(path).isFile())
        return;
    playing_ = effectFor(path);
    // A sound still loading starts as soon as it is loaded.
    playing_->play();
}
