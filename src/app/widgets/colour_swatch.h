#pragma once
// A colour panel (p_color, p_fcolor, ...): shows one colour and opens the
// colour chooser when clicked, or pressed with Space or Enter, or pressed
// through the accessibility interface (it is a button to assistive tools).

#include <QAbstractButton>
#include <cstdint>

namespace kae::app {

class Dialogs;

class ColourSwatch : public QAbstractButton {
    Q_OBJECT
public:
    ColourSwatch(const QString& name, Dialogs& dialogs, QWidget* parent = nullptr);

    uint32_t colour() const { return value_ & 0xffffff; }  // 0x00BBGGRR
    // The value as loaded, with any bits above the colour (a stored -1 or a
    // system colour) kept, so that writing it back changes nothing; a chosen
    // colour replaces it.
    uint32_t storedValue() const { return value_; }
    void setColour(uint32_t value);
    // Opens the chooser preset with the panel's colour; true when one was chosen.
    bool choose();

    QSize sizeHint() const override { return {24, 20}; }

signals:
    // A colour was chosen by the user (not set by a load).
    void chosen(uint32_t colourRef);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Dialogs& dialogs_;
    uint32_t value_ = 0;
};

QColor qColorFromRef(uint32_t colourRef);
uint32_t colourRefFromQColor(const QColor& colour);

}  // namespace kae::app
