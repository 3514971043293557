/*
 * Lets the user view and edit a theme's descriptive texts and refresh its screenshot. load() fills
 * the controls under a FillGuard, so the change handlers do not take this for an edit, and apply()
 * writes the readme first and the keys after it. Both go through the same keyTable() and
 * readmeCodec(), so text is saved the way it was read. They share readmeForm_, the form of the
 * file as read, and leaveReadme_, which holds back the write after a failed read.
 */
#include "app/pages/about_page.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/dialogs.h"
#include "app/widgets/page_controls.h"
#include "app/widgets/picture_preview.h"
#include "core/error.h"
#include "core/graphics/picture_file.h"
#include "core/text/charset.h"
#include "core/text/codepage.h"
#include "core/i18n/language.h"
#include "core/theme/program_folder.h"
#include "core/theme/theme_files.h"
#include "core/files/theme_folder.h"

namespace kae::app {

namespace {

constexpr const char* kOwnerFile = "desktop0";
constexpr const char* kSection = "theme";
constexpr const char* kReadme = "readme.txt";
constexpr const char* kScreenshot = "theme.bmp";
constexpr const char* kUnknown = "Unknown";

}  // namespace

AboutPage::AboutPage(PageServices services, QWidget* parent) : PropertyPage("abouttheme", std::move(services), parent) {
    buildLayout();
}

void AboutPage::buildLayout() {
    auto dirty = [this] { markDirty(); };
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);

    auto* left = new QVBoxLayout;
    auto* fields = new QFormLayout;
    struct Field {
        const char* name;
        const char* caption;
    } const rows[] = {
        {"Edit1", "Theme  name:"},
        {"Edit2", "Author:"},
        {"Edit3", "E-mail:"},
        {"Edit4", "Homepage:"},
    };
    // The object names are the ones keyTable() refers to, so a field renamed here must be renamed
    // there too.
    for (const Field& f : rows) {
        QLineEdit* field = lineEdit(this, f.name);
        connect(field, &QLineEdit::textChanged, this, dirty);
        fields->addRow(captionFor(this, f.caption, field), field);
    }
    left->addLayout(fields);
    description_ = new QPlainTextEdit(this);
    description_->setObjectName("Memo3");
    description_->setTabChangesFocus(true);
    // A real edit lifts the hold on readme.txt. Without the filling() test, the clear() and
    // setPlainText() in load() would mark the page dirty.
    connect(description_, &QPlainTextEdit::textChanged, this, [this] {
        if (filling()) return;
        leaveReadme_ = false;
        markDirty();
    });
    left->addWidget(captionFor(this, "Description:", description_));
    left->addWidget(description_, 1);
    outer->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    screenshot_ = new PicturePreview("ImageAbout", this);
    screenshot_->setFixedSize(200, 150);
    screenshot_->setToolTip("Screenshot (Click to refresh)");
    screenshot_->setAccessibleName("Screenshot");
    screenshot_->setCursor(Qt::PointingHandCursor);
    // The picture is not a button, so clicks on it are caught in eventFilter().
    screenshot_->installEventFilter(this);
    right->addWidget(screenshot_);
    QToolButton* refresh = toolButton(this, "ImageButton3", "Refresh", "Screenshot (Click to refresh)");
    refresh->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(refresh, &QToolButton::clicked, this, &AboutPage::refreshScreenshot);
    right->addWidget(refresh, 0, Qt::AlignHCenter);
    right->addStretch(1);
    outer->addLayout(right);
}

// One table serves both load() and apply(). The "type" row has no control: nothing is read for it,
// and a save writes the constant 15.
std::vector<KeyBinding> AboutPage::keyTable() {
    return {
        {"name", "Edit1", Read::text(kUnknown), Write::text()},
        {"author", "Edit2", Read::text(kUnknown), Write::text()},
        {"email", "Edit3", Read::text(kUnknown), Write::text()},
        {"homepage", "Edit4", Read::text(kUnknown), Write::text()},
        {"type", nullptr, Read::none(), Write::constant("15")},
    };
}

// Depends on readmeForm_, so load() must store the form before it decodes the text. A file with a
// UTF-8 mark uses UTF-8, any other the code page of the language in the editor state.
TextCodec AboutPage::readmeCodec() const {
    return TextCodec(readmeForm_.utf8Mark ? i18n::kUtf8CodePage
                                          : i18n::codePageForLanguage(i18n::languageName(services().state.language)));
}

void AboutPage::load(const PageLoad&) {
    FillGuard guard(*this);
    state().currentSection = kSection;
    state().ownerFile = kOwnerFile;
    // Reset first, so that a theme without a readme does not inherit the form of the one loaded
    // before.
    readmeForm_ = {};
    leaveReadme_ = false;
    description_->clear();
    // The message is kept until the end, so that the rest of the page is loaded before the dialog
    // opens.
    std::string problem;
    try {
        if (auto read = theme::readTextFile(theme::themeFilePath(state().themePath, kReadme))) {
            readmeForm_ = read->form;
            description_->setPlainText(readmeCodec().decode(theme::editorText(read->lines)));
        }
    } catch (const UserError& e) {
        leaveReadme_ = true;
        problem = e.what();
    }
    showScreenshot();
    ini::IniFile file(theme::objectFilePath(state().themePath, kOwnerFile));
    loadKeys(keyTable(), file, kSection, TextCodec(file, state()));
    // Set after the keys are loaded, because apply() checks this name before it writes.
    state().currentElement = "abouttheme";
    if (!problem.empty()) dialogs().showError(this, QString::fromStdString(problem));
}

void AboutPage::apply() {
    if (state().currentElement != "abouttheme") return;  // nothing of this page is loaded
    if (!leaveReadme_) {
        // The reverse of load(): the text is encoded to bytes first and then split into lines.
        std::vector<std::string> lines = theme::editorLines(readmeCodec().encode(description_->toPlainText()));
        theme::writeTextFile(theme::themeFilePath(state().themePath, kReadme), {lines, readmeForm_});
    }
    ini::update(theme::objectFilePath(state().themePath, kOwnerFile), [&](ini::IniFile& file) {
        writeKeys(keyTable(), file, kSection, TextCodec(file, state()));
    });
}

void AboutPage::showScreenshot() {
    // The theme's own screenshot, else the editor's picture for a theme without one.
    if (auto own = theme::resolveFile(state().themePath, kScreenshot)) {
        screenshot_->showFile(state().themePath, kScreenshot);
        return;
    }
    // Cleared first, so that a missing or unreadable fallback leaves an empty preview instead of
    // the previous theme's picture.
    screenshot_->clear();
    const EditorState& s = state();
    // With no overlay folder, the program folder is passed in both places.
    auto fallback = theme::findProgramFile({s.programPath, s.overlayPath.empty() ? s.programPath : s.overlayPath},
                                           std::string("themes/") + kScreenshot);
    if (!fallback) return;
    try {
        if (auto picture = graphics::readPictureFile(*fallback)) screenshot_->showPicture(*picture);
    } catch (const UserError&) {
        // A damaged picture of the editor's shows nothing, as a damaged one of the theme does.
    }
}

// Does nothing if no takeScreenshot service is set. NotRunning and NoAnswer show an error and
// leave the picture as it is; the other replies need no further step here.
void AboutPage::refreshScreenshot() {
    if (!services().takeScreenshot) return;
    const ShellReply reply = services().takeScreenshot(screenshotTimeoutMs_);
    switch (reply) {
    case ShellReply::NotApplied: return;  // the writer's message is shown
    case ShellReply::NotRunning:
        dialogs().showError(this, "The shell is not running, so it cannot take the screenshot.");
        return;
    case ShellReply::NoAnswer:
        dialogs().showError(this, "The shell did not answer the screenshot request in time; the picture shown is "
                                  "the one from before.");
        return;
    case ShellReply::Answered: break;  // the window has loaded the page again
    }
}

// Releasing the left button on the picture counts as the click and is consumed here. Other events
// go on to the base class.
bool AboutPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == screenshot_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        refreshScreenshot();
        return true;
    }
    return PropertyPage::eventFilter(watched, event);
}

}  // namespace kae::app
