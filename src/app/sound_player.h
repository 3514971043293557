#pragma once
// Plays the theme's WAV files for the sound page's play buttons, through Qt
// Multimedia. Playing is asynchronous and silent on failure: without an audio
// output, or for a file that does not exist, nothing is played and nothing is
// said, as the shell does it.

#include <QObject>
#include <QString>
#include <memory>

class QSoundEffect;

namespace kae::app {

class SoundPlayer : public QObject {
    Q_OBJECT
public:
    explicit SoundPlayer(QObject* parent = nullptr);
    ~SoundPlayer() override;

    // Starts playing `path` (a WAV file) and returns at once; a sound still
    // playing stops. False when nothing could be started (no audio output).
    bool play(const QString& path);
    // Whether the system has at least one audio output.
    static bool hasOutput();

private:
    QSoundEffect* effect_ = nullptr;  // made at the first sound played
};

}  // namespace kae::app
