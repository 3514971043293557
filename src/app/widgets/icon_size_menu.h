#pragma once
// The icon size pop-up (menu_icons): eight drawn items 16 to 128, grey when
// the icon file does not offer that size.

#include <QMenu>
#include <QStringList>

namespace kae::app {

class IconSizeMenu : public QMenu {
    Q_OBJECT
public:
    static constexpr int kSizes[8] = {16, 24, 32, 48, 64, 72, 96, 128};
    explicit IconSizeMenu(QWidget* parent = nullptr);
    // The sizes the icon file offers, as texts ("16", "32", ...).
    void setOffered(const QStringList& sizes);
    bool offers(int size) const { return offered_.contains(QString::number(size)); }

signals:
    void sizeChosen(int size);

private:
    QStringList offered_;
};

}  // namespace kae::app
