#include "fake_shell.h"

#include "core/theme/shell_messages.h"

#include <QDir>
#include <QFileDevice>
#include <QSaveFile>

#include <cstdint>

namespace {

void appendLe(QByteArray& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// A name may hold anything; the log keeps one call per line.
QString oneLine(QString text) {
    return text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\r'), QLatin1String("\\r"));
}

}  // namespace

QByteArray screenshotBmp() {
    constexpr int kSide = 8;
    constexpr int kRowBytes = kSide * 3;  // 24 bytes: already a multiple of 4
    constexpr int kHeaderBytes = 14 + 40;
    constexpr int kPixelBytes = kRowBytes * kSide;

    QByteArray bmp;
    bmp.reserve(kHeaderBytes + kPixelBytes);
    // File header.
    bmp.append("BM", 2);
    appendLe(bmp, kHeaderBytes + kPixelBytes, 4);
    appendLe(bmp, 0, 4);  // reserved
    appendLe(bmp, kHeaderBytes, 4);
    // Information header.
    appendLe(bmp, 40, 4);
    appendLe(bmp, kSide, 4);  // width
    appendLe(bmp, kSide, 4);  // height, positive: bottom-up rows
    appendLe(bmp, 1, 2);      // planes
    appendLe(bmp, 24, 2);     // bits per pixel
    appendLe(bmp, 0, 4);      // no compression
    appendLe(bmp, kPixelBytes, 4);
    appendLe(bmp, 2835, 4);  // 72 dpi
    appendLe(bmp, 2835, 4);
    appendLe(bmp, 0, 4);  // colours used
    appendLe(bmp, 0, 4);  // important colours
    // Rows from the bottom up, pixels as blue, green, red.
    for (int y = kSide - 1; y >= 0; --y) {
        for (int x = 0; x < kSide; ++x) {
            const bool top = y < kSide / 2;
            const bool left = x < kSide / 2;
            const std::uint32_t rgb = top ? (left ? 0xFF0000 : 0x00FF00) : (left ? 0x0000FF : 0xFFFFFF);
            bmp.append(char(rgb & 0xFF));
            bmp.append(char((rgb >> 8) & 0xFF));
            bmp.append(char((rgb >> 16) & 0xFF));
        }
    }
    return bmp;
}

FakeShell::FakeShell(QIODevice* log, QString themeDir, QObject* parent)
    : QObject(parent), log_(log), themeDir_(std::move(themeDir)) {}

void FakeShell::record(const QString& line) {
    log_->write(line.toUtf8() + '\n');
    // Whoever reads the log must see each call as soon as it was handled.
    if (auto* file = qobject_cast<QFileDevice*>(log_))
        file->flush();
}

void FakeShell::PostMessage(uint message, qlonglong wParam, qlonglong lParam) {
    record(QStringLiteral("PostMessage %1 %2 %3").arg(message).arg(wParam).arg(lParam));
}

void FakeShell::SendMessage(uint message, qlonglong wParam, qlonglong lParam, qlonglong& result) {
    result = 0;
    record(QStringLiteral("SendMessage %1 %2 %3").arg(message).arg(wParam).arg(lParam));
    const bool screenshot = message == kae::shell::kNotifyMessage && lParam == kae::shell::kTakeScreenshot;
    if (screenshot && !themeDir_.isEmpty()) {
        // The editor reads theme.bmp as soon as the reply arrives: write it
        // whole before answering, and answer with an error if it failed.
        QSaveFile file(QDir(themeDir_).filePath(QStringLiteral("theme.bmp")));
        if (!file.open(QIODevice::WriteOnly) || file.write(screenshotBmp()) < 0 || !file.commit()) {
            const QString why = QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString());
            record(QStringLiteral("error ") + why);
            sendErrorReply(QDBusError::Failed, why);
        }
    }
}

void FakeShell::ClosePlugin(const QString& name) {
    record(QStringLiteral("ClosePlugin ") + oneLine(name));
}
