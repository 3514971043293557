/*
 * Shows one picture centred over a background colour. The setters replace the decoded picture or
 * the colour and end in compose(), which rebuilds the drawable image and requests a repaint;
 * paintEvent() only scales and draws that image. Code that changes either field must call
 * compose() afterwards, or the old image stays on screen.
 */
#include "app/widgets/picture_preview.h"

#include <QPainter>

#include "app/image_convert.h"
#include "app/widgets/colour_swatch.h"
#include "core/error.h"
#include "core/image/empty_picture.h"
#include "core/graphics/picture_file.h"
#include "core/theme/program_settings.h"
#include "core/theme/wallpaper.h"

namespace kae::app {

PicturePreview::PicturePreview(const QString& name, QWidget* parent) : QFrame(parent) {
    setObjectName(name);
    setFrameShape(QFrame::StyledPanel);
    setMinimumSize(120, 90);
}

void PicturePreview::showFile(const std::string& themePath, const std::string& storedName) {
    // Emptied first, so a name without a file, or a file that gives no picture, doesn't leave the
    // previous one showing.
    picture_ = Image();
    if (auto path = theme::pictureFilePath(themePath, storedName)) {
        try {
            if (auto decoded = graphics::readPictureFile(*path)) picture_ = std::move(*decoded);
        } catch (const UserError&) {
            picture_ = Image();  // a damaged or unreadable file previews as nothing
        }
    }
    compose();
}

void PicturePreview::showPicture(const Image& picture) {
    picture_ = graphics::isEmptyPicture(picture) ? Image() : picture;
    compose();
}

void PicturePreview::clear() {
    picture_ = Image();
    compose();
}

void PicturePreview::setBackground(uint32_t colourRef) {
    background_ = colourRef & 0xffffff;
    compose();
}

void PicturePreview::compose() {
    if (picture_.isNull()) {
        shown_ = QImage();
    } else if (picture_.source == ImageSource::Png) {
        // Alpha is resolved here against the current colour, which is why setBackground() has to
        // compose again.
        shown_ = toQImage(graphics::flattenOnColour(picture_, background_));
    } else {
        // RGB32 ignores alpha, so these pictures hide the background wherever they are drawn.
        shown_ = toQImage(picture_).convertToFormat(QImage::Format_RGB32);
    }
    update();
}

uint32_t settingsPreviewColour() {
    try {
        return uint32_t(theme::storedSettingInteger(theme::setting::PreviewColour)) & 0xffffff;
    } catch (const UserError&) {
        return 0;
    }
}

void PicturePreview::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    QRect area = contentsRect();
    painter.fillRect(area, qColorFromRef(background_));
    if (shown_.isNull()) return;
    QSize size = shown_.size();
    // Shrinks but never enlarges: in an area of 200x150 a 400x100 picture becomes 200x50, while a
    // 50x50 one keeps its size.
    if (size.width() > area.width() || size.height() > area.height()) size.scale(area.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(area.center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, shown_);
}

}  // namespace kae::app
