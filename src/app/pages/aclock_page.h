#pragma once
// The analog clock page ("aclock"): an analog clock of the first desktop.
// Its section holds the placement and a few general keys; the face, the
// three hands, the top picture and the digital display live in the clock
// file section + ".vclock" beside it (or, for clocks made before that file,
// in older keys of the section). The preview draws the clock for the time
// of its zone once a second.

#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/page_binding.h"
#include "app/property_page.h"
#include "app/widgets/page_font.h"
#include "core/formats/vclock.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTabWidget;
class QToolButton;

namespace kae::app {

class ColourSwatch;
class PicturePreviewWindow;
class PositionPanel;

class AnalogClockPage : public PropertyPage {
    Q_OBJECT
public:
    explicit AnalogClockPage(PageServices services, QWidget* parent = nullptr);
    ~AnalogClockPage() override;

    void load(const PageLoad& node) override;
    void apply() override;
    void showPreviewColour(uint32_t colourRef) override;

    // The parts the buttons ac1 .. ac6 show: the three hands, the background,
    // the top picture and the digital display.
    enum Part { HourHand, MinuteHand, SecondHand, Background, TopPicture, DigitalDisplay };
    void showPart(int part);
    int shownPart() const { return part_; }

    // The clock as the controls hold it (the shown hand's fields stored
    // first). Throws UserError for a field that is no integer.
    formats::AnalogClockSettings settings();
    // The hands and pictures as last stored, without reading the fields.
    const formats::AnalogClockSettings& held() const { return clock_; }

    // The commands of the page, as their buttons run them.
    void importClock();  // b_open_cl
    void exportClock();  // b_clocksave
    void openPictureWindow();  // b_back_open, b_hand, b_dd_open: by the part shown
    void chooseFont();
    PicturePreviewWindow& pictureWindow();

    // Draws the clock for the tick's time; called by the tick.
    void drawPreview();
    // The frame last drawn (the face with the hands), and the time it shows.
    const QImage& frame() const { return frame_; }
    const QString& shownTime() const { return shownTime_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    QWidget* buildHandPanel();
    QWidget* buildPicturePanel();
    QWidget* buildDigitalPanel();
    std::vector<KeyBinding> keyTable();
    void edited();
    // The fields of the hand shown into its settings; fields that are no
    // integer are left for the apply to report.
    void storeShownHand(bool reportErrors);
    void showHand(int hand);
    void setClock(const formats::AnalogClockSettings& clock);
    void readOlderKeys(const ini::IniFile& file, const std::string& section);
    // Reads a clock file into the page; throws as formats::readClockFile.
    void readClockFile(const std::string& path);
    // The size texts of the pictures; `none` is shown for a picture that is absent.
    void refreshPictureLabels(const QString& none = QStringLiteral("  "));
    std::string clockFilePath() const;
    uint32_t previewColour() const { return previewColour_; }
    // The clock as the preview draws it: fields that are no integer keep the held value.
    formats::AnalogClockSettings previewSettings() const;
    QString labelText(const char* key, const char* fallback) const;

    // Set when the clock file on disk could not be read (damaged, or of a
    // later version): the apply then leaves it as it is.
    bool clockFileUnread_ = false;
    uint32_t previewColour_ = 0;
    int part_ = HourHand;
    int shownHand_ = formats::kHourHand;
    formats::AnalogClockSettings clock_;
    PageFont font_;
    int localOffsetMinutes_ = 0;
    QImage frame_;
    QString shownTime_;
    std::unique_ptr<PicturePreviewWindow> pictureWindow_;

    PositionPanel* position_ = nullptr;
    std::array<QToolButton*, 6> partButtons_{};
    QStackedWidget* panels_ = nullptr;
    QCheckBox* showHand_ = nullptr;  // Cb_show_ea
    std::array<QLineEdit*, 5> handFields_{};  // ea_width, ea_length, ea_tail, ea_x, ea_y
    ColourSwatch* handColour_ = nullptr;  // P_ea_color
    QTabWidget* handTabs_ = nullptr;  // PageControl2
    QLabel* handPictureLabel_ = nullptr;
    QWidget* hourRange_ = nullptr;  // rg_12_24
    QButtonGroup* hours_ = nullptr;
    QLabel* backgroundLabel_ = nullptr;
    QLineEdit* topX_ = nullptr;
    QLineEdit* topY_ = nullptr;
    QCheckBox* showDigital_ = nullptr;  // cb_dd
    QComboBox* format_ = nullptr;  // cb4
    QLineEdit* digitalX_ = nullptr;
    QLineEdit* digitalY_ = nullptr;
    QTabWidget* digitalTabs_ = nullptr;  // PageControl3
    QLabel* digitsLabel_ = nullptr;
    QLabel* fontSummary_ = nullptr;
    ColourSwatch* fontColour_ = nullptr;
    QComboBox* timezone_ = nullptr;  // cb_timezone
    QCheckBox* visible_ = nullptr;   // cb_aclock
    QLabel* image_ = nullptr;        // Image7
    QLabel* clockText_ = nullptr;    // L_clock
};

}  // namespace kae::app
