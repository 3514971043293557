#pragma once
// The position panel of the object pages: position and size fields with spin
// buttons, the four anchor toggles laid out as a cross, full width and full
// height, the Indents button and "Locked".

#include <QWidget>
#include <memory>

#include "app/property_page.h"
#include "core/theme/align.h"

class QCheckBox;
class QLineEdit;
class QToolButton;

namespace kae::app {

class IndentsWindow;

class PositionPanel : public QWidget {
    Q_OBJECT
public:
    explicit PositionPanel(PageServices services, QWidget* parent = nullptr);
    ~PositionPanel() override;

    // The toggles a stored align value shows (and the Indents button with them).
    void setAlignFlags(int value);
    int alignFlags(bool anchorsOnly) const;
    theme::AlignToggles toggles() const;

    void setSizeEditable(bool editable);
    void setLockShown(bool shown);
    void setFullToggleShown(bool shown);

    QLineEdit* field(int index) const { return fields_[index]; }  // 0 left, 1 top, 2 width, 3 height
    IndentsWindow& indents() { return *indents_; }
    void openIndents();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True while the panel shows stored values (a load of its page, or
    // setAlignFlags): its change handlers then do nothing.
    bool filling() const;
    void edited();
    void toggleStateChanged();
    PageServices services_;
    bool settingAlign_ = false;
    bool fullToggleShown_ = true;
    QLineEdit* fields_[4];
    QToolButton* anchors_[4];  // left, top, right, bottom
    QToolButton* fullWidth_;
    QToolButton* fullHeight_;
    QToolButton* indentsButton_;
    QCheckBox* lock_;
    std::unique_ptr<IndentsWindow> indents_;
};

}  // namespace kae::app
