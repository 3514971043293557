// The Button page's preview narrower than its 342 pixels (the coordinates
// strip open beside it): the picture stays centred in what shows, and the
// mouse reaches the label where it is drawn.

#include <QApplication>
#include <cstdlib>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "app/pages/button_preview.h"

using kae::app::ButtonPreview;

class ButtonPreviewTest : public QObject {
    Q_OBJECT

private slots:
    void aNarrowPreviewKeepsThePictureCentred() {
        for (int width : {342, 290, 200}) {
            ButtonPreview preview;
            preview.resize(width, 170);
            QImage picture(40, 30, QImage::Format_RGB32);
            picture.fill(Qt::red);
            preview.setPicture(picture);
            const QImage shown = preview.grab().toImage();
            QCOMPARE(shown.width(), width);
            int left = -1, right = -1;
            for (int x = 0; x < width; ++x)
                if (shown.pixelColor(x, 85) == QColor(Qt::red)) {
                    if (left < 0) left = x;
                    right = x;
                }
            // As far from either side of what shows, to the pixel.
            QVERIFY2(std::abs(left - (width - 1 - right)) <= 1, qPrintable(QString("%1: %2..%3").arg(width).arg(left).arg(right)));
            QCOMPARE(right - left + 1, 40);
        }
    }

    void theMouseTakesTheLabelWhereItIsDrawn() {
        ButtonPreview preview;
        preview.resize(242, 170);  // 50 pixels cut on each side
        preview.setLabel("Go", QFont("Arial", 10), Qt::white, QColor(), 0);
        preview.moveLabel(QPoint(60, 40));
        QSignalSpy dropped(&preview, &ButtonPreview::dropped);
        const QPoint grip(60 - 50 + 2, 40 + 2);  // on the label as drawn
        auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent e(type, at, preview.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(&preview, &e);
        };
        send(QEvent::MouseButtonPress, grip, Qt::LeftButton);
        send(QEvent::MouseMove, grip + QPoint(5, 3), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, grip + QPoint(5, 3), Qt::NoButton);
        QCOMPARE(dropped.size(), 1);
        QCOMPARE(preview.labelRect().topLeft(), QPoint(65, 43));
    }
};

QTEST_MAIN(ButtonPreviewTest)
#include "test_button_preview.moc"
