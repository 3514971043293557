#pragma once
// A colour panel (p_color, p_fcolor, ...): shows one colour and opens the
// colour chooser when clicked.

#include <QFrame>
#include <cstdint>

namespace kae::app {

class Dialogs;

class ColourSwatch : public QFrame {
    Q_OBJECT
public:
    ColourSwatch(const QString& name, Dialogs& dialogs, QWidget* parent = nullptr);

    uint32_t colour() const { return colour_; }  // 0x00BBGGRR
    void setColour(uint32_t colourRef);
    // Opens the chooser preset with the panel's colour; true when one was chosen.
    bool choose();

signals:
    // A colour was chosen by the user (not set by a load).
    void chosen(uint32_t colourRef);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Dialogs& dialogs_;
    uint32_t colour_ = 0;
};

QColor qColorFromRef(uint32_t colourRef);
uint32_t colourRefFromQColor(const QColor& colour);

}  // namespace kae::app
