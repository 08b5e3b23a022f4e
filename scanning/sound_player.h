#pragma once

#include <QString>

// Plays wave files for the scanning mode.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts playing a wave file and returns at once; a sound still playing is cut off. A file
    // that is missing or cannot be played is skipped silently.
    virtual void play(const QString& path) = 0;
    // Whether the machine has a device to play sounds on.
    virtual bool hasOutput() const = 0;
};
