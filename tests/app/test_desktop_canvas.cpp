// The desktop canvas through the real window: shown by b_canvas and F4 and
// remembered, clicks that choose tree nodes, and drags, handles and arrow
// keys that write what the position panel writes, one undo step each.

#include <QApplication>
#include <cmath>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/desktop_canvas.h"
#include "app/pages/button_preview.h"
#include "core/theme/program_settings.h"
#include "page_fixture.h"

using kae::test::PageEditor;

namespace {

const char* const kObjects =
    "grid=5\r\n"
    "[button_1]\r\ntype=1\r\nx=20\r\ny=30\r\nwidth=40\r\nheight=20\r\nlocked=0\r\n"
    "[shape_1]\r\ntype=16\r\nx=100\r\ny=100\r\nwidth=50\r\nheight=40\r\nlocked=0\r\n"
    "[shape_2]\r\ntype=16\r\nx=300\r\ny=100\r\nwidth=50\r\nheight=40\r\nlocked=1\r\n"
    "[calendar_1]\r\ntype=30\r\nx=400\r\ny=300\r\nwidth=175\r\nheight=140\r\n";

kae::app::DesktopCanvas* shownCanvas(PageEditor& e) {
    e.window->setCanvasShown(true);
    kae::app::DesktopCanvas* canvas = e.window->canvas();
    canvas->setScreenSize({800, 600});
    canvas->setFitsWindow(false);
    return canvas;
}

void mouse(QWidget* view, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

// A press at desktop point `from`, moves to `to` and the release there.
void drag(kae::app::DesktopCanvas* canvas, QPoint from, QPoint to) {
    QWidget* view = canvas->view();
    QPoint a = canvas->viewPoint(from.x(), from.y()), b = canvas->viewPoint(to.x(), to.y());
    mouse(view, QEvent::MouseButtonPress, a, Qt::LeftButton);
    mouse(view, QEvent::MouseMove, (a + b) / 2, Qt::LeftButton);
    mouse(view, QEvent::MouseMove, b, Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, b, Qt::NoButton);
}

}  // namespace

class DesktopCanvasTest : public QObject {
    Q_OBJECT

private slots:
    // Theme texts in the interface's code page and in UTF-8 draw the same
    // characters; a code page that cannot read them still draws something.
    void textsInTheirCodePage() {
        kae::app::QtTextPainter painter;
        painter.setCodePage(1252);
        auto drawn = [&](const std::string& text) {
            kae::Image picture(60, 20, kae::Rgba{0, 0, 0, 0});
            kae::graphics::TextStyle style;
            style.size = 12;
            style.colour = 16777215;
            painter.drawText(picture, {0, 0, 60, 20}, {text}, style, kae::graphics::TextAlign::Left);
            return picture.pixels;
        };
        const auto utf8 = drawn("Gr\xc3\xbc\xc3\x9f\xe2\x82\xac");
        QCOMPARE(drawn("Gr\xfc\xdf\x80"), utf8);
        QVERIFY(drawn("Gr") != utf8);
        painter.setCodePage(1251);
        QVERIFY(drawn("Gr\xfc\xdf\x80") != utf8);
    }

    // A button label turned by its text flags is drawn on the canvas and in
    // the Button page's preview as the platform turns it: the escapement
    // turns counter-clockwise, so textflags 2 (90 degrees) reads upwards and
    // textflags 1 (270 degrees) downwards, the shadow turned with the text.
    // Only the button's picture clips the label, not its own corner.
    void turnedLabelsAsThePreviewTurnsThem() {
        struct Case {
            const char* flags;
            int escapement;  // as the page hands it to the preview
            int rotation;    // the painter's turn, clockwise on the screen
        } const cases[] = {{"1", 270, 90}, {"2", 90, -90}, {"0", 0, 0}};
        for (const Case& c : cases) {
            PageEditor e(std::string("[button_1]\r\ntype=1\r\nx=20\r\ny=30\r\nwidth=70\r\nheight=90\r\ntext=Turn\r\n"
                                     "x label=6\r\ny label=4\r\nfontsize=12\r\nfontcolor1=65280\r\nshadow=255\r\n"
                                     "textflags=") +
                         c.flags + "\r\n");
            e.window->buildTrees();
            auto* canvas = shownCanvas(e);
            QCOMPARE(canvas->drawing().pictures.size(), size_t(1));
            const kae::Image& drawn = *canvas->drawing().pictures[0];
            QCOMPARE(drawn.width, 70);

            QImage expected(70, 90, QImage::Format_RGBA8888);
            expected.fill(Qt::transparent);
            QFont font("Arial");
            font.setPointSize(12);
            font.setBold(false);
            font.setItalic(false);
            const QFontMetrics metrics(font, &expected);
            const int advance = metrics.horizontalAdvance("Turn");
            auto paint = [&](QColor colour, int offset) {
                QPainter p(&expected);
                p.setFont(font);
                p.translate(6, 4);
                if (c.rotation == -90) p.translate(0, advance);
                if (c.rotation == 90) p.translate(metrics.height(), 0);
                p.rotate(c.rotation);
                p.setPen(colour);
                p.drawText(offset, metrics.ascent() + offset, "Turn");
            };
            paint(QColor(255, 0, 0), 1);
            paint(QColor(0, 255, 0), 0);

            // The preview with the same label at the same offsets.
            kae::app::ButtonPreview preview;
            preview.setBackground(Qt::transparent);
            preview.setLabel("Turn", font, QColor(0, 255, 0), QColor(255, 0, 0), c.escapement);
            preview.moveLabel(QPoint(6, 4));
            QImage previewed(preview.size(), QImage::Format_RGBA8888);
            previewed.fill(Qt::transparent);
            preview.render(&previewed, QPoint(), QRegion(), QWidget::DrawChildren);  // no window background

            bool inked = false;
            for (int y = 0; y < 90; ++y)
                for (int x = 0; x < 70; ++x) {
                    const QColor want = expected.pixelColor(x, y);
                    const kae::Rgba got = drawn.at(x, y);
                    inked = inked || got.a != 0;
                    const QString where = QString("textflags=%1 at %2,%3").arg(c.flags).arg(x).arg(y);
                    QVERIFY2(previewed.pixelColor(x, y) == want, qPrintable("preview " + where));
                    if (got.a == 0 && want.alpha() == 0) continue;  // clear either way
                    QVERIFY2(QColor(got.r, got.g, got.b, got.a) == want, qPrintable("canvas " + where));
                }
            QVERIFY(inked);
        }
    }

    // Where objects overlap, the first section stands in front: it shows
    // and it takes the click.
    void theFirstSectionIsInFront() {
        PageEditor e("[shape_1]\r\ntype=16\r\nx=0\r\ny=0\r\nwidth=30\r\nheight=30\r\ncolor=255\r\n"
                     "[shape_2]\r\ntype=16\r\nx=20\r\ny=20\r\nwidth=30\r\nheight=30\r\ncolor=65280\r\n");
        e.window->buildTrees();
        auto* canvas = shownCanvas(e);
        const struct {
            QPoint at;
            const char* section;
            QColor colour;
        } clicks[] = {{{25, 25}, "shape_1", Qt::red}, {{45, 45}, "shape_2", Qt::green}, {{5, 5}, "shape_1", Qt::red}};
        for (const auto& c : clicks) {
            QCOMPARE(canvas->composed().pixelColor(c.at), c.colour);
            drag(canvas, c.at, c.at);
            QCOMPARE(canvas->selected(), std::string(c.section));
            QCOMPARE(e.state.currentSection, std::string(c.section));
        }
    }

    void toggleAndRemember() {
        PageEditor e(kObjects);
        e.window->buildTrees();
        auto* toggle = e.control<QToolButton>("b_canvas");
        QVERIFY(!e.window->canvas()->isVisible());
        const int narrow = e.window->width();
        toggle->click();
        QVERIFY(e.window->canvas()->isVisible());
        QVERIFY(e.window->width() > narrow);
        // The window grows by the canvas's width as far as the screen has room, never past it.
        const int frame = e.window->frameGeometry().width() - e.window->width();
        const int available = e.window->screen()->availableGeometry().width();
        QCOMPARE(e.window->width(), std::min(narrow + kae::app::MainWindow::kCanvasWidth, available - frame));
        QVERIFY(kae::theme::storedSettingBool(kae::theme::setting::CanvasShown));
        QTest::keyClick(e.window.get(), Qt::Key_F4);
        QVERIFY(!e.window->canvas()->isVisible());
        QVERIFY(!toggle->isChecked());
        QCOMPARE(e.window->width(), narrow);
        QVERIFY(!kae::theme::storedSettingBool(kae::theme::setting::CanvasShown));

        // The next window opens as the last one was left.
        toggle->click();
        kae::theme::StartPlan plan =
            kae::theme::planStart(kae::theme::parseCommandLine({e.theme(), "0", "0", "0"}), "", "/", e.state);
        kae::app::MainWindow next(e.state, e.dialogs, plan);
        QVERIFY(!next.canvas()->isHidden());
        QVERIFY(next.findChild<QToolButton*>("b_canvas")->isChecked());
    }

    // A click on the canvas chooses the node as a tree click does; choosing a
    // node in the tree outlines it on the canvas.
    void selectionBothWays() {
        PageEditor e(kObjects);
        e.window->buildTrees();
        auto* canvas = shownCanvas(e);
        e.choose("shape_1");
        QCOMPARE(canvas->fileBase(), std::string("desktop0"));
        QCOMPARE(canvas->selected(), std::string("shape_1"));

        struct Case {
            QPoint at;
            const char* section;
            const char* page;
        } const cases[] = {
            {{25, 35}, "button_1", "Button"},
            {{420, 320}, "calendar_1", "calendar"},
            {{110, 110}, "shape_1", "Shape"},
            {{700, 10}, "shape_1", "Shape"},  // the desktop itself: nothing else is chosen
        };
        for (const Case& c : cases) {
            drag(canvas, c.at, c.at);
            QCOMPARE(QString::fromStdString(e.state.currentSection), QString(c.section));
            QCOMPARE(e.window->activePage(), QString(c.page));
            QCOMPARE(canvas->selected(), std::string(c.section));
            QTreeWidget* tree = e.window->findChild<QTreeWidget*>("tv_objects");
            QCOMPARE(tree->currentItem()->text(0), QString(c.section));
        }
        // Fitted into the canvas the desktop is smaller, and clicks still find their objects.
        canvas->setFitsWindow(true);
        QVERIFY(canvas->scale() < 1.0);
        QCOMPARE(canvas->view()->width(), int(std::lround(800 * canvas->scale())));
        drag(canvas, {40, 40}, {40, 40});
        QCOMPARE(QString::fromStdString(e.state.currentSection), QString("button_1"));
    }

    // A drag writes the keys typing into the position panel writes, as one
    // undo step; the grid of the desktop takes the corner.
    void dragWritesWhatThePanelWrites() {
        PageEditor typed(kObjects);
        typed.window->buildTrees();
        typed.choose("button_1");
        typed.type("E_left", "35");
        typed.type("E_top", "45");
        typed.window->pressRedraw();

        PageEditor dragged(kObjects);
        dragged.window->buildTrees();
        auto* canvas = shownCanvas(dragged);
        const std::string before = PageEditor::readAt(dragged.theme() + "desktop0.ini");
        drag(canvas, {25, 35}, {39, 51});  // by 14, 16: the grid of 5 makes it 35, 45
        QCOMPARE(QString::fromStdString(PageEditor::readAt(dragged.theme() + "desktop0.ini")),
                 QString::fromStdString(PageEditor::readAt(typed.theme() + "desktop0.ini")));
        QCOMPARE(dragged.window->isDirty(), typed.window->isDirty());
        QCOMPARE(canvas->drawing().objects[0].rect, (kae::theme::CanvasRect{35, 45, 40, 20}));

        auto* undo = dragged.control<QToolButton>("b_undo");
        QCOMPARE(undo->toolTip(), QString("Undo: apply of button_1 in desktop0.ini"));
        undo->click();
        QCOMPARE(PageEditor::readAt(dragged.theme() + "desktop0.ini"), before);
        QVERIFY(!undo->isEnabled());
    }

    // The taskbar of desktop0.ini is chosen on any desktop, moved through its
    // page, and the canvas stays on the desktop it shows.
    void taskbarOnEveryDesktop() {
        PageEditor e(std::string(kObjects) +
                     "[taskbar]\r\ntype=11\r\nx=0\r\ny=560\r\nwidth=300\r\nheight=24\r\nalign=1001\r\n");
        e.writeFile("desktop1.ini", "[desktop1]\r\ntype=0\r\ngrid=1\r\n[button_1]\r\ntype=1\r\n");
        e.window->buildTrees();
        auto* canvas = shownCanvas(e);
        e.choose("desktop1");
        QCOMPARE(canvas->fileBase(), std::string("desktop1"));
        drag(canvas, {100, 570}, {100, 570});
        QCOMPARE(QString::fromStdString(e.state.currentElement), QString("taskbar"));
        QCOMPARE(canvas->fileBase(), std::string("desktop1"));
        QCOMPARE(canvas->selected(), std::string("taskbar"));
        drag(canvas, {100, 570}, {110, 551});  // desktop1's grid of 1
        QCOMPARE(e.value("taskbar", "x"), std::string("10"));
        QCOMPARE(e.value("taskbar", "y"), std::string("541"));
        QCOMPARE(canvas->drawing().objects.front().rect, (kae::theme::CanvasRect{10, 541, 300, 24}));
    }

    // A list keeps its place in the f keys: its page writes them.
    void listsMoveByTheirOwnKeys() {
        PageEditor e("grid=1\r\n[list_1]\r\ntype=26\r\nx=7\r\ny=7\r\nxf=100\r\nyf=50\r\nwidthf=160\r\n"
                     "heightf=200\r\nalignf=1\r\n");
        e.window->buildTrees();
        auto* canvas = shownCanvas(e);
        drag(canvas, {110, 60}, {130, 50});
        QCOMPARE(e.window->activePage(), QString("List"));
        QCOMPARE(e.value("list_1", "xf"), std::string("120"));
        QCOMPARE(e.value("list_1", "yf"), std::string("40"));
        QCOMPARE(e.value("list_1", "x"), std::string("7"));
    }

    // Analog clocks are listed apart from the objects, and move through their page.
    void analogClocksAreChosenAndMoved() {
        PageEditor e(std::string(kObjects) + "[aclock_1]\r\ntype=27\r\nx=600\r\ny=400\r\nlocked=0\r\n");
        e.window->buildTrees();
        auto* canvas = shownCanvas(e);
        drag(canvas, {650, 450}, {650, 450});
        QCOMPARE(e.window->activePage(), QString("aclock"));
        QCOMPARE(canvas->selected(), std::string("aclock_1"));
        drag(canvas, {650, 450}, {661, 464});  // no guide near: the grid of 5 takes the corner to 610, 415
        QCOMPARE(e.value("aclock_1", "x"), std::string("610"));
        QCOMPARE(e.value("aclock_1", "y"), std::string("415"));
    }

    // The digital clock stands on desktop 0 at its page's empty size with no
    // picture; a click chooses its theme-wide node, and a drag writes what
    // typing the same place into its position panel writes.
    void digitalClockIsChosenAndMoved() {
        const std::string sections = std::string(kObjects) +
                                     "[clock]\r\ntype=13\r\nx=200\r\ny=0\r\nlocked=0\r\nalign=0\r\nformat=hh:mm\r\n";
        PageEditor dragged(sections), typed(sections);
        for (PageEditor* e : {&dragged, &typed}) {
            e->window->previewTick().setClock([] { return QDateTime(QDate(2026, 12, 21), QTime(10, 0), Qt::UTC); },
                                              [] { return 60; });
            e->window->buildTrees();
        }
        auto* canvas = shownCanvas(dragged);
        QCOMPARE(canvas->drawing().objects.front().rect, (kae::theme::CanvasRect{200, 0, 120, 24}));
        drag(canvas, {250, 10}, {250, 10});
        QCOMPARE(dragged.window->activePage(), QString("clock"));
        QCOMPARE(canvas->selected(), std::string("clock"));
        QCOMPARE(canvas->fileBase(), std::string("desktop0"));
        drag(canvas, {250, 10}, {262, 73});  // no guide near: the grid of 5 takes the corner to 210, 65
        QCOMPARE(dragged.value("clock", "x"), std::string("210"));
        QCOMPARE(dragged.value("clock", "y"), std::string("65"));
        QCOMPARE(canvas->drawing().objects.front().rect, (kae::theme::CanvasRect{210, 65, 120, 24}));

        typed.control<QToolButton>("b_themetree")->click();
        typed.choose("Clock");
        typed.type("E_left", "210");
        typed.type("E_top", "65");
        QVERIFY(typed.window->applyIfDirty());
        QCOMPARE(dragged.keyLines("clock"), typed.keyLines("clock"));
        QCOMPARE(PageEditor::readAt(dragged.theme() + "t_clock1.bmp"), PageEditor::readAt(typed.theme() + "t_clock1.bmp"));

        // It shows the time of the window's clock: the same minute draws the same, the next another.
        auto clockAt = [&](QTime at, int offset) {
            dragged.window->previewTick().setClock([at] { return QDateTime(QDate(2026, 12, 21), at, Qt::UTC); },
                                                   [offset] { return offset; });
            canvas->redraw();
            return canvas->drawing().pictures.front()->pixels;
        };
        const auto ten = clockAt(QTime(10, 0, 0), 60);
        QVERIFY(ten == clockAt(QTime(10, 0, 30), 60));
        QVERIFY(ten != clockAt(QTime(10, 1, 0), 60));

        // Locked, it is chosen and stays.
        dragged.writeFile("desktop0.ini", "[desktop0]\r\ntype=0\r\ngrid=1\r\n[clock]\r\nx=10\r\ny=10\r\nlocked=1\r\n");
        dragged.window->buildTrees();
        canvas->redraw();
        const std::string before = PageEditor::readAt(dragged.theme() + "desktop0.ini");
        drag(canvas, {20, 20}, {60, 40});
        QCOMPARE(canvas->selected(), std::string("clock"));
        QTest::keyClick(canvas->view(), Qt::Key_Right);
        QCOMPARE(PageEditor::readAt(dragged.theme() + "desktop0.ini"), before);
    }

    // While shown, the canvas draws its clocks again once a second at the
    // window's clock: a second on, the clocks' places change, no other object
    // is drawn again, and the desktop is the one a whole drawing gives.
    void clocksTickWhileShown() {
        QDateTime now(QDate(2026, 12, 21), QTime(10, 8, 30), Qt::UTC);
        PageEditor e(std::string(kObjects) + "[aclock_1]\r\ntype=27\r\nx=600\r\ny=400\r\n"
                                             "[shape_3]\r\ntype=16\r\nx=650\r\ny=450\r\nwidth=40\r\nheight=40\r\n"
                                             "[clock]\r\nx=200\r\ny=0\r\nformat=hh:mm:ss\r\nfontcolor=16777215\r\n");
        e.window->previewTick().setClock([&now] { return now; }, [] { return 60; });
        e.window->buildTrees();
        auto* canvas = shownCanvas(e);
        auto* tick = canvas->findChild<QTimer*>("canvas_clock_tick");
        QVERIFY(tick);
        QVERIFY(tick->isActive());
        const kae::graphics::DesktopDrawing before = canvas->drawing();
        const QImage composed = canvas->composed();
        std::vector<size_t> clocks;
        for (size_t i = 0; i < before.objects.size(); ++i)
            if (kae::graphics::isClockLook(before.objects[i].geometry.look)) clocks.push_back(i);
        QCOMPARE(clocks.size(), size_t(2));

        now = now.addSecs(1);
        QVERIFY(QMetaObject::invokeMethod(tick, "timeout"));
        QVERIFY(tick->isActive());
        const kae::graphics::DesktopDrawing& after = canvas->drawing();
        QImage onlyClocks = canvas->composed();
        for (size_t i = 0; i < before.objects.size(); ++i) {
            const bool clock = std::find(clocks.begin(), clocks.end(), i) != clocks.end();
            QCOMPARE(after.pictures[i] != before.pictures[i], clock);
            if (!clock) continue;
            const kae::theme::CanvasRect& r = before.objects[i].rect;
            const QRect place(int(r.left), int(r.top), int(r.width), int(r.height));
            QVERIFY2(onlyClocks.copy(place) != composed.copy(place), before.objects[i].geometry.section.c_str());
            QPainter(&onlyClocks).drawImage(place.topLeft(), composed.copy(place));
        }
        QCOMPARE(onlyClocks, composed);  // nothing changed outside the clocks
        const QImage ticked = canvas->composed();
        canvas->redraw();
        QCOMPARE(canvas->composed(), ticked);

        // Fitted into the canvas, the view shows the ticked desktop at its size.
        canvas->setFitsWindow(true);
        now = now.addSecs(1);
        QVERIFY(QMetaObject::invokeMethod(tick, "timeout"));
        QVERIFY(canvas->selected().empty());  // no outline over it
        const QSize fitted = canvas->view()->size();
        QVERIFY(fitted.width() < 800);
        QCOMPARE(canvas->view()->grab().toImage().convertToFormat(QImage::Format_RGB32),
                 canvas->composed().scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));

        // Hidden, or without a clock, the canvas does not tick.
        e.window->setCanvasShown(false);
        QVERIFY(!tick->isActive());
        e.window->setCanvasShown(true);
        QVERIFY(tick->isActive());
        e.writeFile("desktop0.ini", std::string("[desktop0]\r\ntype=0\r\n") + kObjects);
        canvas->redraw();
        QVERIFY(!tick->isActive());
    }

    void arrowKeysNudge() {
        PageEditor e(kObjects);
        e.window->buildTrees();
        auto* canvas = shownCanvas(e);
        e.choose("shape_1");
        struct Case {
            int key;
            Qt::KeyboardModifiers modifiers;
            const char* x;
            const char* y;
        } const cases[] = {
            {Qt::Key_Right, Qt::NoModifier, "101", "100"},
            {Qt::Key_Down, Qt::NoModifier, "101", "101"},
            {Qt::Key_Left, Qt::ShiftModifier, "96", "101"},  // one grid step, not onto the grid
            {Qt::Key_Up, Qt::ShiftModifier, "96", "96"},
        };
        for (const Case& c : cases) {
            QTest::keyClick(canvas->view(), Qt::Key(c.key), c.modifiers);
            QCOMPARE(e.value("shape_1", "x"), std::string(c.x));
            QCOMPARE(e.value("shape_1", "y"), std::string(c.y));
            QCOMPARE(e.control("E_left")->text(), QString(c.x));
        }
    }

    // Handles resize where the page takes a size; locked objects and kinds
    // whose size is not typed stay as they are.
    void resizeAndLock() {
        PageEditor e(kObjects);
        e.window->buildTrees();
        auto* canvas = shownCanvas(e);
        e.choose("shape_1");
        drag(canvas, {149, 139}, {161, 149});  // the bottom-right handle: right edge to 160, bottom to 150
        QCOMPARE(e.value("shape_1", "width"), std::string("60"));
        QCOMPARE(e.value("shape_1", "height"), std::string("50"));
        QCOMPARE(e.value("shape_1", "x"), std::string("100"));
        drag(canvas, {100, 125}, {90, 125});  // the left handle: the right edge stays
        QCOMPARE(e.value("shape_1", "x"), std::string("90"));
        QCOMPARE(e.value("shape_1", "width"), std::string("70"));

        const std::string before = PageEditor::readAt(e.theme() + "desktop0.ini");
        struct Case {
            QPoint from, to;
        } const cases[] = {
            {{310, 110}, {340, 150}},  // locked shape_2: chosen, not moved
            {{349, 139}, {380, 160}},  // nor resized by its corner
            {{574, 439}, {600, 460}},  // the calendar's corner is no handle: a move
        };
        drag(canvas, cases[0].from, cases[0].to);
        QCOMPARE(QString::fromStdString(e.state.currentSection), QString("shape_2"));
        drag(canvas, cases[1].from, cases[1].to);
        QCOMPARE(PageEditor::readAt(e.theme() + "desktop0.ini"), before);
        QTest::keyClick(canvas->view(), Qt::Key_Right);
        QCOMPARE(PageEditor::readAt(e.theme() + "desktop0.ini"), before);
        drag(canvas, cases[2].from, cases[2].to);
        QCOMPARE(e.value("calendar_1", "width"), std::string("175"));
        QCOMPARE(e.value("calendar_1", "x"), std::string("425"));
    }
};

QTEST_MAIN(DesktopCanvasTest)
#include "test_desktop_canvas.moc"
