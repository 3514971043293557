#include "app/widgets/icon_size_menu.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidgetAction>

namespace kae::app {

namespace {

// One item: 48 pixels wide, the caption 16 from the left and 3 from the top;
// on white, or on the highlight colour while under the pointer; grey when
// the size is not offered, black when it is.
class SizeItem : public QWidget {
public:
    SizeItem(int size, IconSizeMenu* menu, QWidgetAction* action)
        : QWidget(menu), size_(size), menu_(menu), action_(action) {
        setFixedSize(48, 20);
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        bool selected = underMouse() || menu_->activeAction() == action_;
        p.fillRect(rect(), selected ? palette().color(QPalette::Highlight) : QColor(Qt::white));
        QColor text = menu_->offers(size_) ? QColor(Qt::black)
                      : selected           ? palette().color(QPalette::HighlightedText)
                                           : QColor(0x9D, 0x9D, 0x9D);
        p.setPen(text);
        p.drawText(16, 3 + p.fontMetrics().ascent(), QString::number(size_));
    }
    void mouseReleaseEvent(QMouseEvent*) override { action_->trigger(); }
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    int size_;
    IconSizeMenu* menu_;
    QWidgetAction* action_;
};

}  // namespace

IconSizeMenu::IconSizeMenu(QWidget* parent) : QMenu(parent) {
    setObjectName("menu_icons");
    for (int size : kSizes) {
        auto* action = new QWidgetAction(this);
        action->setObjectName(QString("N%11").arg(size));
        action->setText(QString::number(size));
        action->setDefaultWidget(new SizeItem(size, this, action));
        connect(action, &QAction::triggered, this, [this, size] {
            emit sizeChosen(size);
            close();
        });
        addAction(action);
    }
}

void IconSizeMenu::setOffered(const QStringList& sizes) { offered_ = sizes; }

}  // namespace kae::app
