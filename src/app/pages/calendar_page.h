#pragma once
// The Calendar page: a calendar section (position, what it shows, which
// month and year, its text block) and its .vcal file beside the INI file
// (style, rectangle, colours, fonts, caption, background picture), with a
// live preview drawn as the shell draws the calendar.

#include <QString>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/page_binding.h"
#include "app/property_page.h"
#include "core/formats/vcal.h"
#include "core/graphics/calendar_layout.h"
#include "core/image/image.h"
#include "core/theme/calendar.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QStackedWidget;
class QToolButton;

namespace kae::formats {
struct CalendarFileImport;
}

namespace kae::app {

class CalendarPreview;
class ColourSwatch;
class PositionPanel;

class CalendarPage : public PropertyPage {
    Q_OBJECT
public:
    explicit CalendarPage(PageServices services, QWidget* parent = nullptr);

    void load(const PageLoad& node) override;
    void apply() override;
    void showPreviewColour(uint32_t colourRef) override;

    // The date the preview takes as today; the system's local date unless set.
    void setToday(std::function<theme::CalendarDate()> today) { today_ = std::move(today); }

    // The panels "Main", "Settings" and "Colors" (0, 1, 2).
    void showPanel(int panel);
    int shownPanel() const;

    // The settings the controls hold, as the preview draws them and the
    // .vcal file stores them. Throws UserError for a field that is no integer.
    theme::CalendarSettings settings() const;
    theme::CalendarShow showFlags() const;
    // The "month" and "year" keys as the lists code them; throws UserError
    // for typed text that is no integer.
    int monthKey() const;
    int yearKey() const;
    const Image& background() const { return background_; }
    bool hasBackground() const { return background_.width > 7; }
    // The scene last drawn into the preview.
    const graphics::CalendarScene& scene() const { return scene_; }
    CalendarPreview* preview() const { return preview_; }

    // The picture tools, as their buttons run them.
    void openPicture();
    void deletePicture();
    void exportCalendar();
    void chooseFont(int font);  // 0 days, 1 days of the week, 2 caption

    // Draws the calendar from the controls; a field that is no integer stops
    // it with the integer message.
    void render();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    QWidget* buildMainPanel();
    QWidget* buildSettingsPanel();
    QWidget* buildColoursPanel();
    std::vector<KeyBinding> keyTable();
    void edited();
    void setSettings(const formats::CalendarFileImport& read);
    // Reads the .vcal file into the page; throws FormatError (CalendarVersionError
    // for a file too new), leaving the page as it was.
    void readCalendarFile(const std::string& path);
    void writeCalendarFile(const std::string& path);
    // What the calendar file holds for the page; throws UserError for a
    // number a field of the file cannot hold.
    formats::CalendarFile calendarFile();
    std::string calendarFilePath();
    void rotationToggled(QToolButton* toggled, bool down);
    void refreshFontSummaries();
    QString labelText(const char* key, const char* fallback);
    uint32_t previewColour() const;

    // Set when the .vcal file on disk could not be read: the apply then
    // leaves it as it is instead of replacing it with what the page holds.
    bool calendarFileUnread_ = false;
    std::function<theme::CalendarDate()> today_;
    std::array<theme::CalendarFont, theme::kCalendarFonts> fonts_{};
    Image background_;
    graphics::CalendarScene scene_;

    PositionPanel* position_ = nullptr;
    std::array<QToolButton*, 3> panelToggles_{};
    QStackedWidget* panels_ = nullptr;
    QButtonGroup* style_ = nullptr;
    QComboBox* month_ = nullptr;
    QComboBox* year_ = nullptr;
    QComboBox* firstDay_ = nullptr;
    QLineEdit* textBlock_ = nullptr;
    QSlider* opacity_ = nullptr;
    QLabel* opacityLabel_ = nullptr;
    std::array<QLineEdit*, 4> rectangle_{};  // e_calx, e_caly, e_calw, e_calh
    std::vector<QToolButton*> rectangleSteps_;  // the spin buttons of X and Y
    QComboBox* captionFormat_ = nullptr;
    QButtonGroup* align_ = nullptr;
    QCheckBox* captionAtXY_ = nullptr;
    std::array<QLineEdit*, 2> captionXY_{};
    QToolButton* rotatePlus_ = nullptr;   // b_r1
    QToolButton* rotateMinus_ = nullptr;  // b_r2
    std::array<QLabel*, theme::kCalendarFonts> fontSummaries_{};
    std::array<QCheckBox*, 7> showChecks_{};  // Days, Today, Days of the Week, Caption, Selected, Events, Grid
    std::array<std::array<ColourSwatch*, 3>, theme::kCalendarElements> swatches_{};
    ColourSwatch* gridSwatch_ = nullptr;
    CalendarPreview* preview_ = nullptr;
};

}  // namespace kae::app
