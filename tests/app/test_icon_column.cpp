// The icon column of the menu and list-file grids: each row shows the icon
// its reference names, drawn as the menu draws it, and the reference as the
// cell's tooltip, not the cut text.

#include <QHelpEvent>
#include <exception>
#include <QTableWidget>
#include <QToolTip>

#include "app/image_convert.h"
#include "app/widgets/icon_reference_delegate.h"
#include "core/graphics/icon_draw.h"
#include "core/theme/icon_reference.h"
#include "page_fixture.h"

using kae::test::PageEditor;

// The expected picture of each row comes from drawMenuIcon, called here with the theme's own
// search folders. Against it the test holds three results: whether the delegate has an icon, the
// pixels in a grab of the grid, and the tooltip text.
class IconColumnTest : public QObject {
    Q_OBJECT

private slots:
    void rowsShowTheirIconsAndNameThemInTheTooltip() {
        PageEditor e(PageEditor::CopyOf{KAE_SOURCE_DIR "/examples/sample"});
        e.writeFile("cut.ico", "\x00\x00\x01\x00\x05");
        // The text after $icon$ is the reference that column 0 must show. Two of the references
        // draw, two do not, and Plain has none.
        e.writeFile("places.mnu", "[menu]\r\nHome=run$icon$home.ico\r\nLib=run$icon$sample.icl,2\r\n"
                                  "Gone=run$icon$gone.ico\r\nCut=run$icon$cut.ico\r\nPlain=run\r\n");
        e.choose("places.mnu");
        auto* grid = e.control<QTableWidget>("menugrid");
        QCOMPARE(grid->rowCount(), 5);
        auto* delegate = qobject_cast<kae::app::IconReferenceDelegate*>(grid->itemDelegateForColumn(0));
        QVERIFY(delegate);
        // One grab serves all rows. Its pixels are in viewport coordinates, the same that
        // visualItemRect and columnViewportPosition give.
        const QImage shown = grid->viewport()->grab().toImage();
        struct Row {
            const char* reference;
            bool drawn;
        } const rows[] = {{"home.ico", true}, {"sample.icl,2", true}, {"gone.ico", false}, {"cut.ico", false}, {"", false}};
        for (int row = 0; row < 5; ++row) {
            const Row& r = rows[row];
            QCOMPARE(grid->item(row, 0) ? grid->item(row, 0)->text() : QString(), QString(r.reference));

            // The icon as the menu draws it, centred in the cell.
            kae::Image expected(16, 16, kae::Rgba{0, 0, 0, 0});
            // Stays false for an empty reference, where the call is skipped, and when drawMenuIcon
            // throws.
            bool drawable = false;
            try {
                drawable = *r.reference &&
                           kae::graphics::drawMenuIcon(expected, r.reference, -1, 0, 0, kae::theme::iconSearchFolders(e.state))
                               .drawn;
            } catch (const std::exception&) {
                // a damaged file draws nothing
            }
            QCOMPARE(drawable, r.drawn);
            QCOMPARE(delegate->iconOf(r.reference).isNull(), !r.drawn);
            // A row without a reference may have no item in column 0, so column 1 then supplies
            // the top and height.
            const QRect cell = grid->visualItemRect(grid->item(row, 0) ? grid->item(row, 0) : grid->item(row, 1));
            const QRect cellOf0(grid->columnViewportPosition(0), cell.top(), grid->columnWidth(0), cell.height());
            if (r.drawn) {
                const QImage icon = kae::app::toQImage(expected);
                // The margin is halved in whole pixels: a cell 25 high leaves 9, so the icon
                // starts 4 below the top.
                const QPoint corner = cellOf0.topLeft() + QPoint((cellOf0.width() - 16) / 2, (cellOf0.height() - 16) / 2);
                // Pixels that are not fully opaque are left out, because the cell's background
                // shows through them.
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 16; ++x)
                        if (icon.pixelColor(x, y).alpha() == 255)
                            QCOMPARE(shown.pixelColor(corner + QPoint(x, y)).rgb(), icon.pixelColor(x, y).rgb());
            }

            // The tooltip names the reference.
            if (!*r.reference) continue;
            // The event goes straight to the delegate, so no mouse hover or tooltip delay is
            // involved.
            QHelpEvent help(QEvent::ToolTip, cellOf0.center(), grid->viewport()->mapToGlobal(cellOf0.center()));
            QStyleOptionViewItem option;
            option.rect = cellOf0;
            delegate->helpEvent(&help, grid, option, grid->model()->index(row, 0));
            QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), QString(r.reference));
            QToolTip::hideText();
        }
    }
};

QTEST_MAIN(IconColumnTest)
#include "test_icon_column.moc"
