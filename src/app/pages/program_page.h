#pragma once
// The program page: the shell's program settings in the registry (default
// theme, dragging, drag and drop, mouse pointer, language, the icons and
// switches, the preview colour, the click delay), the theme folder being
// edited, and the interface language, which changes at once.

#include <QStringList>
#include <optional>

#include "app/property_page.h"
#include "app/setting_binding.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace kae::app {

class ColourSwatch;

class ProgramPage : public PropertyPage {
    Q_OBJECT
public:
    explicit ProgramPage(PageServices services, QWidget* parent = nullptr);

    void load(const PageLoad& node) override;
    void apply() override;

    // The buttons, as a click on them runs them.
    void chooseDefaultTheme();  // SpeedButton2
    void chooseCurrentTheme();  // SpeedButton8
    void choosePreviewColour(); // p_preview

    // The languages offered: the language files beside the editor, sorted.
    QStringList languages() const;

private:
    void buildLayout();
    void fillLanguages();
    void languageChosen(const QString& name);
    // The folder of a theme's desktop0.ini chosen in the file dialog, ending in '/'.
    std::optional<std::string> chooseThemeFolder();

    SettingsBinder binder_;
    QString shownLanguage_;

    QLineEdit* defaultTheme_ = nullptr;  // e_theme
    QLineEdit* currentTheme_ = nullptr;  // e_current
    QComboBox* language_ = nullptr;      // cb_lang
    ColourSwatch* preview_ = nullptr;    // p_preview
    QSpinBox* clickDelay_ = nullptr;     // UpDown8 with its field Edit5
};

}  // namespace kae::app
