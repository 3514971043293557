#pragma once
// The Text block page: a text block of a desktop or form. Its text is kept
// in the section ("text", lines each followed by '%') or, when a file is
// named, in that text file, which the page reads on load and saves on apply.

#include <QString>
#include <string>
#include <vector>

#include "app/page_binding.h"
#include "app/property_page.h"
#include "app/widgets/page_font.h"
#include "core/theme/text_block.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace kae::app {

class ColourSwatch;
class PositionPanel;

class TextBlockPage : public PropertyPage {
    Q_OBJECT
public:
    explicit TextBlockPage(PageServices services, QWidget* parent = nullptr);

    void load(const PageLoad& node) override;
    void apply() override;

    void chooseFile();   // "..." beside the file name
    void clearFile();    // the clear button: no file and no text
    void chooseFont();   // the "T" button
    int alignment() const;  // 1 left, 2 centre, 3 right: the pressed toggle

private:
    void buildLayout();
    std::vector<KeyBinding> keyTable(const TextCodec& codec);
    void showEditorStyle();
    // Puts the lines of a text file into the editor and remembers them as
    // the file's content; a missing file leaves the editor empty.
    void loadFile(const QString& storedName, const std::string& path);
    void saveFileIfChanged();
    TextCodec fileCodec(const theme::TextFileForm& form) const;
    std::vector<std::string> editorLines(const TextCodec& codec) const;

    PageFont font_;
    // The text file as last read or saved: saved again only when the editor
    // or the file name differ from it, and in the same form.
    struct LoadedFile {
        QString storedName;
        std::vector<std::string> lines;  // in the file's own encoding
        theme::TextFileForm form;
    } loadedFile_;

    PositionPanel* position_ = nullptr;
    QLineEdit* fileName_ = nullptr;    // e_text
    QCheckBox* lockChanges_ = nullptr;  // lockedtext
    ColourSwatch* background_ = nullptr;  // P_color_t
    ColourSwatch* shadow_ = nullptr;      // p_color_ts
    ColourSwatch* textColour_ = nullptr;  // b_fcolor_t
    QToolButton* fontButton_ = nullptr;   // b_font_t
    QLabel* fontSummary_ = nullptr;
    QButtonGroup* alignmentToggles_ = nullptr;  // ta1..ta3 as 1..3
    QPlainTextEdit* editor_ = nullptr;          // Memo1
};

}  // namespace kae::app
