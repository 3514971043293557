#pragma once
// The Picture Preview window: one picture of the analog clock page shown on
// the preview colour, to be opened from a file, cleared, copied, pasted and
// saved before "Ok" hands it back to the page. While it is shown the main
// window is disabled.
//
// It works in one of four modes, chosen by the page each time it opens it:
//   0 the digit strip of the digital display (a plain bitmap; BMP files),
//   1 the clock background (a masked picture, shown composited; PNG files),
//   2 the top picture (PNG with alpha),
//   3 the picture of the chosen hand (PNG with alpha).

#include <QWidget>
#include <cstdint>
#include <functional>

#include "core/image/image.h"
#include "core/graphics/masked_picture.h"
#include "core/theme/editor_state.h"

class QFrame;
class QLabel;
class QPushButton;

namespace kae::app {

class Dialogs;

enum class PreviewMode { DigitsPicture = 0, Background = 1, TopPicture = 2, HandPicture = 3 };

// What the user did since the window was shown.
enum class PreviewChange { Nothing = 0, Opened = 1, Deleted = 2 };

// What "Ok" hands back: the shown picture and what was done to it.
struct PreviewOutcome {
    PreviewMode mode = PreviewMode::DigitsPicture;
    PreviewChange change = PreviewChange::Nothing;
    Image picture;  // modes 0, 2 and 3: the shown picture; mode 1 after Open: the opened PNG
    graphics::MaskedPicture background;  // mode 1 after Open: the opened PNG split into colour and mask
};

class PicturePreviewWindow : public QWidget {
    Q_OBJECT
public:
    // `blocked` is the window disabled while this one is shown.
    PicturePreviewWindow(EditorState& state, Dialogs& dialogs, QWidget* blocked);
    void setBlockedWindow(QWidget* blocked) { blocked_ = blocked; }

    // Shows the window in `mode` with `picture` on a panel of `panelColour`
    // (0x00BBGGRR). In mode 1 `picture` is not used: the window shows
    // `background` composited on the panel colour, and "Save as ..." saves it.
    // `accepted` receives the outcome of "Ok".
    void open(PreviewMode mode, const Image& picture, const graphics::MaskedPicture& background,
              uint32_t panelColour, std::function<void(const PreviewOutcome&)> accepted);

    PreviewMode mode() const { return mode_; }
    PreviewChange change() const { return change_; }
    const Image& picture() const { return picture_; }  // as shown, before compositing
    // The picture as the panel shows it: drawn over the panel colour.
    const QImage& shownImage() const { return shown_; }

    // The buttons, as they run them.
    void openPicture();
    void deletePicture();
    void savePicture();
    void copyPicture();
    void pastePicture();
    void pressOk();
    void pressCancel();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showPicture();
    QString filterCaption(int shortestKept) const;

    EditorState& state_;
    Dialogs& dialogs_;
    QWidget* blocked_;
    PreviewMode mode_ = PreviewMode::DigitsPicture;
    PreviewChange change_ = PreviewChange::Nothing;
    Image picture_;
    graphics::MaskedPicture background_;
    uint32_t panelColour_ = 0;
    std::function<void(const PreviewOutcome&)> accepted_;
    QImage shown_;

    QFrame* panel_ = nullptr;   // Panel2
    QLabel* image_ = nullptr;   // Image1
    QPushButton* copy_ = nullptr;
    QPushButton* paste_ = nullptr;
};

// The proposed name of "Save as ...": "Untitled N" + extension in `folder`,
// N the smallest number from 1 for which no such file exists.
std::string untitledFileName(const std::string& folder, const std::string& extension);

}  // namespace kae::app
