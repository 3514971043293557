#pragma once
// The picture previews of the Form page (Image5) and the Picture page
// (Image6): a picture file shown over the background colour, scaled down to
// fit. PNG pictures are drawn over the colour by their alpha; bitmaps and
// JPEGs cover it.

#include <QFrame>
#include <QImage>
#include <cstdint>
#include <string>

#include "core/image/image.h"

namespace kae::app {

class PicturePreview : public QFrame {
    Q_OBJECT
public:
    PicturePreview(const QString& name, QWidget* parent = nullptr);

    // Shows the file a stored name means; a missing, unknown or damaged
    // file shows nothing, without a message.
    void showFile(const std::string& themePath, const std::string& storedName);
    // Shows a picture held in memory (the taskbar's element pictures); the
    // empty picture shows nothing.
    void showPicture(const Image& picture);
    void clear();
    void setBackground(uint32_t colourRef);

    bool hasPicture() const { return !picture_.isNull(); }
    const Image& picture() const { return picture_; }  // as decoded
    QSize sizeHint() const override { return {200, 150}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void compose();
    Image picture_;
    uint32_t background_ = 0;
    QImage shown_;  // the picture as drawn over the background
};

// The background of the editor's picture previews: the setting
// "preview_color" (black when it is absent or the settings cannot be read).
uint32_t settingsPreviewColour();

}  // namespace kae::app
