#pragma once
// The Runbox page: an input box, a one-line field that runs what is typed
// into it, opens a typed address in an HTML view, asks for a password or
// computes, with its colours and font.

#include <vector>

#include "app/page_binding.h"
#include "app/property_page.h"
#include "app/widgets/page_font.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace kae::app {

class ColourSwatch;
class PositionPanel;

class RunboxPage : public PropertyPage {
    Q_OBJECT
public:
    explicit RunboxPage(PageServices services, QWidget* parent = nullptr);

    void load(const PageLoad& node) override;
    void apply() override;

    // The item of the command list the command stands for (theme::inputbox), or Free.
    int commandKind() const { return kind_; }
    bool showsUrlPanel() const;
    bool showsPasswordPanel() const;
    bool passwordsMatch() const;
    // What leaving the command list does: a search preset becomes its address.
    void leaveCommandList();
    void chooseFont();  // "T" b_font_r

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    std::vector<KeyBinding> keyTable();
    void commandEdited(const QString& text);
    void showPanels();
    void showPasswordMatch();
    std::string themeText(const QString& text);

    int kind_ = 0;
    bool settingCommand_ = false;
    PageFont font_;
    PositionPanel* position_ = nullptr;
    QComboBox* command_ = nullptr;  // ComboBox1
    QWidget* urlPanel_ = nullptr;
    QComboBox* target_ = nullptr;   // ComboBox2
    std::shared_ptr<const std::vector<std::string>> targetsFrom_;  // the table target_ lists
    QWidget* passwordPanel_ = nullptr;
    QLineEdit* password_ = nullptr;  // e_psw1
    QLineEdit* confirm_ = nullptr;   // e_psw2
    QLineEdit* command2_ = nullptr;  // e_runbox
    ColourSwatch* background_ = nullptr;
    ColourSwatch* border_ = nullptr;
    ColourSwatch* textColour_ = nullptr;
    QLabel* fontSummary_ = nullptr;
};

}  // namespace kae::app
