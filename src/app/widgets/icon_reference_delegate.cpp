/*
 * Draws the icon a cell's text refers to in place of the text, and gives the text as the tooltip.
 * paint() lets the style draw the cell without its text and puts the pixmap from iconOf() on top;
 * iconOf() keeps drawn icons in a hash whose key joins the reference with the file's time. Both
 * methods are const, which is why the hash is mutable.
 */
#include "app/widgets/icon_reference_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <exception>
#include <filesystem>

#include "app/image_convert.h"
#include "core/graphics/icon_draw.h"

namespace kae::app {

namespace {
constexpr int kIconSize = 16;

// The time of the file a reference names, so that an icon file replaced on
// disk is drawn again; empty when it names none.
QString fileStamp(const QString& reference, const theme::IconSearchFolders& folders) {
    try {
        const theme::IconReference ref = theme::parseIconReference(reference.toStdString());
        const std::string path = theme::resolveIconPath(ref.path, folders, false);
        std::error_code error;
        // The error_code form reports a missing file without throwing.
        const auto time = std::filesystem::last_write_time(path, error);
        return error ? QString() : QString::number(time.time_since_epoch().count());
    } catch (const std::exception&) {
        return {};
    }
}
}  // namespace

IconReferenceDelegate::IconReferenceDelegate(std::function<theme::IconSearchFolders()> folders, QObject* parent)
    : QStyledItemDelegate(parent), folders_(std::move(folders)) {}

QPixmap IconReferenceDelegate::iconOf(const QString& reference) const {
    if (reference.trimmed().isEmpty()) return {};
    const theme::IconSearchFolders folders = folders_();
    // An icon file missing at first has an empty stamp; once it appears the stamp, and so the key,
    // changes and the icon is drawn anew. Old keys stay until the hash is cleared.
    const QString key = reference + '\n' + fileStamp(reference, folders);
    if (auto found = drawn_.constFind(key); found != drawn_.constEnd()) return *found;
    QPixmap icon;
    try {
        Image canvas(kIconSize, kIconSize, Rgba{0, 0, 0, 0});
        if (graphics::drawMenuIcon(canvas, reference.toStdString(), -1, 0, 0, folders).drawn)
            icon = QPixmap::fromImage(toQImage(canvas));
    } catch (const std::exception&) {
        // A damaged icon file: the cell shows no icon, its tooltip still names it.
    }
    // Clearing everything bounds the hash at 513 entries. Null pixmaps are stored too, so a
    // reference that cannot be drawn is not tried again at each paint.
    if (drawn_.size() > 512) drawn_.clear();
    drawn_.insert(key, icon);
    return icon;
}

void IconReferenceDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    cell.text.clear();  // the icon stands for the reference; the tooltip names it
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    const QPixmap icon = iconOf(index.data(Qt::DisplayRole).toString());
    if (icon.isNull()) return;
    const QRect box = option.rect;
    // Centres the icon: in a cell 40 pixels wide it starts (40 - 16) / 2 = 12 from the left.
    painter->drawPixmap(box.left() + (box.width() - kIconSize) / 2, box.top() + (box.height() - kIconSize) / 2, icon);
}

bool IconReferenceDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip) return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString reference = index.data(Qt::DisplayRole).toString();
    if (reference.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(event->globalPos(), reference, view, option.rect);
    return true;
}

}  // namespace kae::app
