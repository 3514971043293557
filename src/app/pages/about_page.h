#pragma once
// The about-theme page: the theme's name, author, e-mail and homepage in
// section "theme" of desktop0.ini, its description in readme.txt and its
// screenshot theme.bmp, which the running shell takes on request.

#include <vector>

#include "app/page_binding.h"
#include "app/property_page.h"
#include "core/theme/text_block.h"

class QPlainTextEdit;
class QToolButton;

namespace kae::app {

class PicturePreview;

class AboutPage : public PropertyPage {
    Q_OBJECT
public:
    explicit AboutPage(PageServices services, QWidget* parent = nullptr);

    void load(const PageLoad& node) override;
    void apply() override;

    // Asks the shell for a new screenshot and shows it (ImageAbout and
    // ImageButton3): a dirty page is applied first.
    void refreshScreenshot();
    // How long the editor waits for the shell to take the screenshot.
    void setScreenshotTimeout(int ms) { screenshotTimeoutMs_ = ms; }
    static constexpr int kScreenshotTimeoutMs = 15000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    std::vector<KeyBinding> keyTable();
    void showScreenshot();
    TextCodec readmeCodec() const;

    // readme.txt as it was read, so that saving keeps its line ends and
    // byte-order mark; a file that could not be read is not written over
    // until the description is edited.
    theme::TextFileForm readmeForm_;
    bool leaveReadme_ = false;
    int screenshotTimeoutMs_ = kScreenshotTimeoutMs;

    QPlainTextEdit* description_ = nullptr;  // Memo3
    PicturePreview* screenshot_ = nullptr;   // ImageAbout
};

}  // namespace kae::app
