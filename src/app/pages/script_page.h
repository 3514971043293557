#pragma once
// The script page: a .vscr file of the theme folder, one command a line. The
// edit cycle asks before it is written (language message 1).

#include <string>

#include "app/property_page.h"

class QPlainTextEdit;

namespace kae::app {

class ScriptPage : public PropertyPage {
    Q_OBJECT
public:
    explicit ScriptPage(PageServices services, QWidget* parent = nullptr);

    void load(const PageLoad& node) override;
    void apply() override;

private:
    QPlainTextEdit* lines_;  // Memo2
    // The file's own line end and last line end, so that an unchanged script
    // is written back byte for byte.
    std::string lineEnd_ = "\r\n";
    bool endsWithLineEnd_ = true;
};

}  // namespace kae::app
