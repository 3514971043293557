#pragma once
// The Indents window: the four indents of an object with full width or full
// height. While it is shown the main window is disabled; "Ok" writes the four
// keys at once into the section on the page.

#include <QWidget>
#include <functional>

#include "app/property_page.h"
#include "core/ini/ini_file.h"

class QLineEdit;

namespace kae::app {

class IndentsWindow : public QWidget {
    Q_OBJECT
public:
    // `blocked` is the window disabled while this one is shown.
    IndentsWindow(PageServices services, QWidget* blocked);

    // Fills the fields from "ileft", "itop", "iright", "ibot" (default "0").
    void loadFrom(const ini::IniFile& file, std::string_view section);
    void setBlockedWindow(QWidget* blocked) { blocked_ = blocked; }
    QString field(int index) const;  // 0 left, 1 top, 2 right, 3 bottom
    // Writes the four keys from the fields (pages that rewrite indents on apply).
    void writeKeys(ini::IniFile& file, std::string_view section) const;

    void pressOk();
    void pressCancel();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    PageServices services_;
    QWidget* blocked_;
    QLineEdit* fields_[4];
};

}  // namespace kae::app
