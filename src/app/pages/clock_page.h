#pragma once
// The digital clock page (section "clock" of desktop0.ini): a text clock
// drawn over a background picture (t_clock1.bmp), with its format, time
// zone, font and position, and the day scripts of dayscripts.txt, commands
// the shell runs at one hour and minute of every day.

#include <optional>
#include <string>
#include <vector>

#include "app/page_binding.h"
#include "app/property_page.h"
#include "app/widgets/page_font.h"
#include "core/image/image.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace kae::app {

class ColourSwatch;
class PositionPanel;

class ClockPage : public PropertyPage {
    Q_OBJECT
public:
    explicit ClockPage(PageServices services, QWidget* parent = nullptr);

    void load(const PageLoad& node) override;
    void apply() override;

    // The background picture Image7 shows (the empty picture when there is none).
    const Image& background() const { return background_; }
    // The section of dayscripts.txt the command field shows.
    const std::string& shownScriptSection() const { return scriptSection_; }

    // The picture and font commands, as their buttons run them.
    void openPicture();
    void pastePicture();
    void copyPicture();
    void deletePicture();
    void exportPicture();
    void chooseFont();
    // The preview stands on the preview colour of the settings, as the other previews do.
    void showPreviewColour(uint32_t colourRef) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    QWidget* buildPreview();
    QWidget* buildScripts();
    std::vector<KeyBinding> keyTable();
    void setBackground(const Image& picture);
    void showFont();
    // The time of the chosen zone in the chosen format, centred over Image7.
    void showTime();
    void placeTimeLabel();
    // The script of the time in the hour and minute fields, after the
    // modified script of the time shown before is saved.
    void showDayScript();
    void saveDayScript();
    void stepField(QLineEdit* field, int by, int high);
    std::string themeText(const QString& text);

    Image background_;
    bool leaveBackgroundFile_ = false;  // t_clock1.bmp could not be read: not written over
    PageFont font_;
    int localOffsetMinutes_ = 0;  // the system's standard offset from Greenwich when the page was loaded
    // Where the shown day script came from (a theme folder and its section).
    std::string scriptTheme_, scriptSection_;
    bool showingScript_ = false;

    PositionPanel* position_ = nullptr;
    QWidget* previewArea_ = nullptr;  // P_clock
    QLabel* picture_ = nullptr;       // Image7
    QLabel* time_ = nullptr;          // L_clock
    QComboBox* format_ = nullptr;
    QComboBox* zone_ = nullptr;
    QLabel* fontSummary_ = nullptr;
    ColourSwatch* fontColour_ = nullptr;
    QLineEdit* hour_ = nullptr;
    QLineEdit* minute_ = nullptr;
    QLineEdit* script_ = nullptr;
};

}  // namespace kae::app
