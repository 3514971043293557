#pragma once
// The 342 x 170 preview of the Button page (narrower when the page has no
// room, centred all the same): the state picture centred, the
// label (drawn turned by 90 degrees either way when rotated) and the icon,
// which can be dragged with the mouse while dragging is allowed.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

#include "core/theme/button_layout.h"

namespace kae::app {

class ButtonPreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNarrowest = 120;

    explicit ButtonPreview(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // Where the scene's (0, 0) stands on the widget: the scene is 342 pixels
    // wide and centred; label, icon and picture places are the scene's.
    QPoint sceneOrigin() const;

    void setBackground(const QColor& colour);
    void setPicture(const QImage& picture);  // a null image shows none
    // rotation: 0, or 270 for +90 degrees, 90 for -90 degrees (the escapement);
    // an invalid shadow colour draws no shadow
    void setLabel(const QString& text, const QFont& font, const QColor& colour, const QColor& shadow, int rotation);
    void setLabelColour(const QColor& colour);
    // The label's size as drawn, after rotation.
    QSize labelSize() const;
    void setIcon(const QImage& icon, bool visible);  // the box takes the image's size
    void setIconBoxSize(QSize size);

    QRect labelRect() const { return labelRect_; }
    QRect iconRect() const { return iconRect_; }
    bool iconVisible() const { return iconVisible_; }
    void moveLabel(QPoint topLeft);
    void moveIcon(QPoint topLeft);
    void setDragAllowed(bool allowed) { dragAllowed_ = allowed; }

signals:
    void dragMoved();
    void dropped(theme::Dragged what);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor background_ = Qt::black;
    QImage picture_;
    QString text_;
    QFont font_;
    QColor colour_ = Qt::red, shadow_ = Qt::magenta;
    int rotation_ = 0;
    QRect labelRect_;
    QImage icon_;
    bool iconVisible_ = false;
    QRect iconRect_{0, 0, 1, 1};
    bool dragAllowed_ = true;
    enum class Drag { None, Label, Icon } drag_ = Drag::None;
    QPoint grab_;
};

}  // namespace kae::app
