#include "app/sound_player.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace kae::app {

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

SoundPlayer::~SoundPlayer() = default;

bool SoundPlayer::hasOutput() { return !QMediaDevices::audioOutputs().isEmpty(); }

bool SoundPlayer::play(const QString& path) {
    if (!hasOutput()) return false;
    if (!effect_) effect_ = new QSoundEffect(this);
    effect_->stop();
    effect_->setSource(QUrl::fromLocalFile(path));
    effect_->play();  // begins once the file is loaded; a file it cannot decode stays silent
    return true;
}

}  // namespace kae::app
