#pragma once
// The icon column of the menu and list-file grids: each cell shows the
// 16-pixel icon its reference names (as the shell's menu draws it), with the
// reference as the cell's tooltip; the text is edited as it stands.

#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <functional>

#include "core/theme/icon_reference.h"

namespace kae::app {

class IconReferenceDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // `folders` tells where bare icon names are looked for, at each drawing.
    IconReferenceDelegate(std::function<theme::IconSearchFolders()> folders, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The icon of a reference as a cell shows it; null when it names none
    // that can be drawn (a missing or damaged file draws no icon).
    QPixmap iconOf(const QString& reference) const;

private:
    std::function<theme::IconSearchFolders()> folders_;
    // Drawn icons by reference and the file's time, so a changed file is drawn again.
    mutable QHash<QString, QPixmap> drawn_;
};

}  // namespace kae::app
