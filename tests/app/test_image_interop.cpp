// Our PNG and BMP files read by an independent reader (Qt's image plug-ins)
// and Qt's files read by ours, pixel for pixel; and the QImage conversions.
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QtTest>

#include "app/image_convert.h"
#include "support/picture_builder.h"
#include "core/formats/bmp.h"
#include "core/formats/jpeg.h"
#include "core/formats/png.h"

using kae::Image;
using kae::Rgba;

namespace {

// Every pixel different, alpha through its whole range.
Image pattern(int width, int height, bool opaque) { return kae::test::patternImage(width, height, opaque); }

// The size is passed explicitly because image data contains zero bytes. The constructor copies the
// data, so the result does not depend on v afterwards.
QByteArray bytesOf(const std::vector<uint8_t>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

// Compares unpremultiplied pixels; fully transparent pixels may lose their colour.
void comparePixels(const Image& got, const Image& want) {
    // Sizes are compared before any pixel: a failed QCOMPARE returns from this function, so the
    // loops never read got outside its own size. It returns only from this helper, so callers keep
    // the call as their last statement.
    QCOMPARE(got.width, want.width);
    QCOMPARE(got.height, want.height);
    for (int y = 0; y < want.height; ++y) {
        for (int x = 0; x < want.width; ++x) {
            Rgba g = got.at(x, y), w = want.at(x, y);
            // Both alphas must be zero for a pixel to be skipped. If only one side is transparent,
            // the pixel is still compared and fails.
            if (w.a == 0 && g.a == 0) continue;
            if (!(g == w))
                QFAIL(qPrintable(QString("pixel %1,%2: got %3 %4 %5 %6, want %7 %8 %9 %10")
                                     .arg(x).arg(y).arg(g.r).arg(g.g).arg(g.b).arg(g.a)
                                     .arg(w.r).arg(w.g).arg(w.b).arg(w.a)));
        }
    }
}

}  // namespace

// Qt Test pairs each slot with the slot of the same name plus _data and runs it once for every row
// added there.
class ImageInterop : public QObject {
    Q_OBJECT

private slots:
    // The kind column selects the encoder call. The opaque column marks the formats written
    // without alpha, for which the test expects every pixel back with alpha 255.
    void ourFilesReadByQt_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("opaque");
        QTest::newRow("png rgba") << "png-rgba" << false;
        QTest::newRow("png rgb") << "png-rgb" << true;
        QTest::newRow("bmp 24") << "bmp24" << true;
        QTest::newRow("bmp 32") << "bmp32" << false;
    }
    void ourFilesReadByQt() {
        QFETCH(QString, kind);
        QFETCH(bool, opaque);
        // A 24-bit BMP row of 37 pixels takes 111 bytes and is padded to 112, so a reader or
        // writer that ignores padding shifts each following row.
        Image source = pattern(37, 19, false);  // odd width: row padding
        std::vector<uint8_t> file;
        // The four conditions exclude one another. A kind that matches none leaves the file empty,
        // and the null check on the read image then fails.
        if (kind == "png-rgba") file = kae::formats::encodePng(source);
        if (kind == "png-rgb") file = kae::formats::encodePng(source, kae::formats::PngChannels::Rgb);
        if (kind == "bmp24") file = kae::formats::encodeBmp(source);
        if (kind == "bmp32") file = kae::formats::encodeBmp(source, kae::formats::BmpDepth::Bits32);
        QImage read = QImage::fromData(bytesOf(file));
        QVERIFY2(!read.isNull(), "Qt could not read our file");
        // The source always has varying alpha, even for opaque kinds. Only alpha is replaced in
        // the expected picture, so an encoder that blended colours with alpha instead of dropping
        // it would fail.
        Image expected = source;
        if (opaque)
            for (Rgba& p : expected.pixels) p.a = 255;
        comparePixels(kae::app::fromQImage(read), expected);
    }

    // The pixel format travels through the table as an int and is cast back to QImage::Format in
    // the test.
    void qtFilesReadByUs_data() {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<int>("qtFormat");
        QTest::newRow("png argb") << QByteArray("PNG") << int(QImage::Format_ARGB32);
        QTest::newRow("png rgb") << QByteArray("PNG") << int(QImage::Format_RGB32);
        QTest::newRow("png grey") << QByteArray("PNG") << int(QImage::Format_Grayscale8);
        QTest::newRow("png indexed") << QByteArray("PNG") << int(QImage::Format_Indexed8);
        QTest::newRow("bmp rgb") << QByteArray("BMP") << int(QImage::Format_RGB32);
        QTest::newRow("bmp argb") << QByteArray("BMP") << int(QImage::Format_ARGB32);
        QTest::newRow("bmp indexed") << QByteArray("BMP") << int(QImage::Format_Indexed8);
        QTest::newRow("bmp mono") << QByteArray("BMP") << int(QImage::Format_Mono);
    }
    void qtFilesReadByUs() {
        QFETCH(QByteArray, format);
        QFETCH(int, qtFormat);
        // Converting to grey, indexed or mono changes the colours, so the pattern itself cannot be
        // the expected result. The width of 29 also forces padding: an 8-bit BMP row grows from 29
        // to 32 bytes.
        QImage picture = kae::app::toQImage(pattern(29, 13, false)).convertToFormat(QImage::Format(qtFormat));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, format.constData()));
        // The pointer is taken only after saving, because writing through the buffer can
        // reallocate the array. The array must stay unchanged until decoding is done.
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
        Image ours = format == "PNG" ? kae::formats::decodePng(data, size_t(bytes.size()), "qt.png")
                                     : kae::formats::decodeBmp(data, size_t(bytes.size()), "qt.bmp");
        // What Qt itself reads back from its own file is the reference.
        comparePixels(ours, kae::app::fromQImage(QImage::fromData(bytes)));
    }

    // JPEG is lossy, so the two decoders are compared with each other on the same bytes, not with
    // the pattern that went in.
    void jpegAgreesWithQt() {
        if (!QImageReader::supportedImageFormats().contains("jpeg")) QSKIP("Qt has no JPEG plug-in here");
        QImage picture = kae::app::toQImage(pattern(40, 24, true));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, "JPEG", 90));
        Image ours = kae::formats::decodeJpeg(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                              size_t(bytes.size()), "qt.jpg");
        Image theirs = kae::app::fromQImage(QImage::fromData(bytes, "JPEG"));
        // Equal sizes are required before the loop, which uses one index for both pixel arrays.
        QCOMPARE(ours.width, theirs.width);
        QCOMPARE(ours.height, theirs.height);
        // Holds the largest difference in a single colour channel over the whole picture. Channel
        // differences of 1, 0 and 2 pass, while one channel off by 3 fails. Alpha is not compared.
        int worst = 0;
        for (size_t i = 0; i < ours.pixels.size(); ++i) {
            worst = std::max({worst, std::abs(ours.pixels[i].r - theirs.pixels[i].r),
                              std::abs(ours.pixels[i].g - theirs.pixels[i].g),
                              std::abs(ours.pixels[i].b - theirs.pixels[i].b)});
        }
        QVERIFY2(worst <= 2, qPrintable(QString("largest difference %1").arg(worst)));
    }

    void conversionsKeepEveryPixel() {
        Image source = pattern(17, 9, false);
        QImage q = kae::app::toQImage(source);
        QCOMPARE(q.format(), QImage::Format_RGBA8888);
        QCOMPARE(q.pixelColor(3, 2).alpha(), int(source.at(3, 2).a));
        // This comparison is exact and has no exception for transparent pixels, so the round trip
        // must keep even the colour under alpha 0.
        QCOMPARE(kae::app::fromQImage(q).pixels, source.pixels);
        // Empty and null correspond in both directions: an empty Image gives a null QImage, and a
        // null QImage gives an empty Image.
        QVERIFY(kae::app::toQImage(Image()).isNull());
        QVERIFY(kae::app::fromQImage(QImage()).isNull());
        // A premultiplied QImage comes back unpremultiplied.
        QImage premultiplied(1, 1, QImage::Format_ARGB32_Premultiplied);
        premultiplied.fill(QColor(200, 100, 50, 255));
        QCOMPARE(kae::app::fromQImage(premultiplied).at(0, 0), (Rgba{200, 100, 50, 255}));
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a source
// file, not in a header.
QTEST_MAIN(ImageInterop)
#include "test_image_interop.moc"
