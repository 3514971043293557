#pragma once
// The Button page: one button or text button section, its three state
// pictures, label, icon and commands, with a live preview; also the editor
// of the default button a form, desktop or list keeps in its own section.

#include <QColor>
#include <array>
#include <functional>
#include <vector>

#include "app/page_binding.h"
#include "app/property_page.h"
#include "app/widgets/page_font.h"
#include "core/graphics/button_pictures.h"
#include "core/theme/button_layout.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSlider;
class QTabWidget;
class QToolButton;

namespace kae::app {

class ButtonPreview;
class ColourSwatch;
class IconSizeMenu;
class PositionPanel;

class ButtonPage : public PropertyPage {
    Q_OBJECT
public:
    explicit ButtonPage(PageServices services, QWidget* parent = nullptr);

    void load(const PageLoad& node) override;
    void apply() override;
    void showPreviewColour(uint32_t colourRef) override;

    // The default-button editor: the page loaded from the section of a form,
    // desktop or list, which keeps the button keys as the model for the
    // buttons it creates. `origin` names the page that opened it ("Form",
    // "List"); the back button `b_listback`, shown while the editor is open,
    // runs `back`. Loaded this way the page is not cleaned: its fields count
    // as edited, so leaving it writes them, never "type".
    void openDefaultButtonEditor(const QString& origin, std::function<void()> back, const std::string& ownerFile,
                                 const std::string& section) override;
    bool isDefaultButtonEditor() const { return !defaultButtonOrigin_.isEmpty(); }
    QString defaultButtonOrigin() const { return defaultButtonOrigin_; }
    // True while the editor is open on exactly this section: the Form and
    // List pages then write the button keys first on their own apply.
    bool editsDefaultButtonOf(const std::string& ownerFile, const std::string& section) const;
    // Closed when another tree node is chosen.
    void closeDefaultButtonEditor();
    void clearSubEditorMarks() override { closeDefaultButtonEditor(); }
    void writeDefaultButtonKeysInto(ini::IniFile& file, const std::string& ownerFile,
                                    const std::string& section) override {
        if (editsDefaultButtonOf(ownerFile, section)) writeButtonKeys(file, section);
    }
    // Writes the button keys into a section of an open write session, in
    // the page's write order ("type" left out while the editor is open).
    void writeButtonKeys(ini::IniFile& file, const std::string& section);

    int activeState() const;  // 0 Normal, 1 Highlight, 2 Click
    const graphics::StatePictures& statePictures() const { return states_; }
    int iconSize(int state) const { return iconSizes_[size_t(state)]; }
    uint32_t textColour(int state) const { return colours_[size_t(state)]; }
    int textRotation() const;  // the textflags value: 0, 1 (+90) or 2 (-90)

    // The page commands, as their buttons run them.
    void importPicture();
    void pastePicture();
    void copyPicture();
    void deletePicture();
    void exportPictures();
    void chooseIcon();
    void chooseIconSize(int size);
    void chooseFont();
    void toggleRotation(int which);  // 1 +90 degrees, 2 -90 degrees
    void toggleCoordinates();
    static constexpr int kStripOpen = 334, kStripClosed = 14;
    static constexpr uint32_t kStripGrey = 6381921;
    void chooseCommand(int which);   // 0..3: command, command2, command3, command4
    // Runs the size rule with the preview as it stands.
    void runSizeRule();
    // Puts label and icon where the offset fields say.
    void placeLabelAndIcon();

private:
    void buildLayout();
    std::vector<KeyBinding> keyTable();
    void loadSection(const std::string& ownerFile, const std::string& section);
    void showState(int state);
    void refreshLabel();
    void refreshPicture();
    void refreshIcon();
    void refreshIconSizes();
    void offsetsFromDrop(theme::Dragged what);
    void pictureNameLeft();
    // The picture name set by the page itself (load, import, delete, apply):
    // not an edit that empties the pictures when the field is left.
    void setPictureName(const QString& name);
    void setCoordinatesOpen(bool open, bool remember);
    bool hasPicture() const;
    theme::PreviewScene scene() const;
    uint32_t previewColour();
    formats::ButtonPageFields headerFields() const;
    void takeButtonFile(const std::string& path);
    // The fields a button file's header holds, shown on the page.
    void showButtonFileHeader(const formats::ButtonFileHeader& header);
    // The picture row: writes the button's picture file unless neither its
    // pictures, its name nor a header field changed since the load or the
    // last write, and gives the name to store.
    std::string writePictures();
    void setStatePicture(int state, const Image& picture);
    QString text(const char* languageKey, const char* fallback);
    std::string themeText(const QString& text);

    graphics::StatePictures states_;
    std::array<int, 3> iconSizes_{32, 32, 32};
    std::array<uint32_t, 3> colours_{255, 65280, 65280};
    PageFont font_;
    QString defaultButtonOrigin_;  // empty while the page edits a button of its own
    std::string defaultButtonFile_, defaultButtonSection_;
    std::function<void()> defaultButtonBack_;
    QToolButton* backButton_ = nullptr;  // b_listback
    bool pictureEdited_ = false;  // e_picture changed by the user since it was last left
    // What the picture file held as the page showed it after the load or the
    // last write: an apply that changed none of it leaves the file as it is.
    bool picturesChanged_ = false;
    QString writtenPictureName_;
    std::optional<formats::ButtonPageFields> writtenFields_;

    PositionPanel* position_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    ButtonPreview* preview_ = nullptr;
    QLineEdit* picture_ = nullptr;
    QLineEdit* commands_[4] = {};
    QToolButton* commandChooser_ = nullptr;
    QAction* commandItems_[4] = {};
    QLineEdit* path_ = nullptr;
    QLineEdit* icon_ = nullptr;
    QLineEdit* labelText_ = nullptr;
    QLineEdit* hint_ = nullptr;
    QLineEdit* offsets_[4] = {};  // label x, label y, icon x, icon y
    QWidget* coordinates_ = nullptr;
    QToolButton* coordinatesToggle_ = nullptr;
    QCheckBox* showIcons_ = nullptr;
    QComboBox* iconSizeList_ = nullptr;
    QToolButton* iconSizePanel_ = nullptr;
    IconSizeMenu* iconSizeMenu_ = nullptr;
    QSlider* opacity_ = nullptr;
    QLabel* opacityLabel_ = nullptr;
    QLabel* fontSummary_ = nullptr;
    ColourSwatch* shadow_ = nullptr;
    ColourSwatch* textColourSwatch_ = nullptr;
    QToolButton* fontButton_ = nullptr;
    QAction* rotatePlus_ = nullptr;
    QAction* rotateMinus_ = nullptr;
    std::vector<QWidget*> normalOnly_;  // disabled on Highlight and Click
};

}  // namespace kae::app
