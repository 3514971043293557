#pragma once
// The sound page: the five sounds of the theme (WAV files under fixed names
// in the theme folder), each with browse, play and delete, and the switch
// that turns the shell's sounds on.

#include "app/property_page.h"
#include "app/setting_binding.h"

class QLineEdit;

namespace kae::theme {
struct SoundSlot;
}

namespace kae::app {

class SoundPlayer;

class SoundPage : public PropertyPage {
    Q_OBJECT
public:
    explicit SoundPage(PageServices services, QWidget* parent = nullptr);

    void load(const PageLoad& node) override;
    // Asks message 2 first; on Yes copies every chosen file into the theme
    // under its slot's name, then writes "playsounds". A copy that fails is
    // said (which sound and why) once the others are copied.
    void apply() override;

    // The buttons of slot `slot` (0 to 4), as a click on them runs them.
    void browse(int slot);
    void play(int slot);
    void deleteSound(int slot);

private:
    void buildLayout();
    QLineEdit* field(int slot) const;

    SettingsBinder binder_;
    SoundPlayer* player_ = nullptr;
};

}  // namespace kae::app
