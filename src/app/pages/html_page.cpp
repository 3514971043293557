#include "app/pages/html_page.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/dialogs.h"
#include "app/widgets/position_panel.h"
#include "app/windows/indents_window.h"
#include "core/theme/catalogue.h"
#include "core/theme/kind_keys.h"
#include "core/theme/page_values.h"
#include "core/theme/theme_files.h"
#include "core/files/theme_folder.h"

namespace kae::app {

namespace {

// Wrapped in an optional because that is what the custom writers in the key table return.
std::optional<std::string> number(long long v) { return std::to_string(v); }

constexpr int kHtmlType = 17;
constexpr int kFlashType = 28;

// The file chooser of the Html page: any file; one in the theme folder is
// named by its bare name, any other by its full path (never copied).
QString chooseViewFile(const PageServices& services, QWidget* parent) {
    // The comparison is with the folder the file lies in directly. With a theme folder /t/blue,
    // /t/blue/a.html becomes a.html, but /t/blue/web/a.html keeps its full path. A cancelled
    // chooser gives an empty name, which chooseFile takes as no change.
    const std::string& themePath = services.state.themePath;
    QString chosen = services.dialogs.chooseOpenFile(parent, "Filename:", QString::fromStdString(themePath),
                                                     "(*.*)");  // any file
    if (chosen.isEmpty()) return {};
    QFileInfo file(chosen);
    if (theme::samePath(file.absolutePath().toStdString(), themePath)) return file.fileName();
    return file.absoluteFilePath();
}

}  // namespace

HtmlPage::HtmlPage(PageServices services, QWidget* parent) : PropertyPage("Html", std::move(services), parent) {
    buildLayout();
}

// The object names set here are the ones the key table refers to, so the two have to stay in step.
void HtmlPage::buildLayout() {
    auto dirty = [this] { markDirty(); };
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);
    position_ = new PositionPanel(services(), this);
    outer->addWidget(position_);

    auto* fileRow = new QHBoxLayout;
    fileName_ = new QLineEdit(this);
    fileName_->setObjectName("e_html");
    connect(fileName_, &QLineEdit::textChanged, this, dirty);
    auto* label = new QLabel("Filename: ", this);
    label->setBuddy(fileName_);
    auto* browse = new QToolButton(this);
    browse->setObjectName("SpeedButton4");
    browse->setText("...");
    browse->setToolTip("Browse");
    browse->setAccessibleName("Browse");
    connect(browse, &QToolButton::clicked, this, &HtmlPage::chooseFile);
    fileRow->addWidget(label);
    fileRow->addWidget(fileName_, 1);
    fileRow->addWidget(browse);
    outer->addLayout(fileRow);

    hideOnlyWithForm_ = new QCheckBox("Hide only with parent form", this);
    hideOnlyWithForm_->setObjectName("cb_hideonlywithform");
    connect(hideOnlyWithForm_, &QCheckBox::toggled, this, dirty);
    outer->addWidget(hideOnlyWithForm_);
    outer->addStretch(1);
}

std::vector<KeyBinding> HtmlPage::keyTable() {
    auto indent = [this](int i) {
        return Write::custom([this, i] { return number(theme::integerFromField(position_->indents().field(i).toStdString())); });
    };
    return {
        {"filename", "e_html", Read::none(), Write::text()},
        {"type", nullptr, Read::none(), Write::custom([this] { return number(flash_ ? kFlashType : kHtmlType); })},
        {"x", "E_left", Read::integer(0), Write::integerFromField()},
        {"y", "E_top", Read::integer(0), Write::integerFromField()},
        {"width", "E_width", Read::integer(400), Write::integerFromField()},
        {"height", "E_height", Read::integer(400), Write::integerFromField()},
        {"hideonlywithform", "cb_hideonlywithform", Read::boolean(false), Write::boolean()},
        {theme::kIndentKeys[0], nullptr, Read::none(), indent(0)},
        {theme::kIndentKeys[1], nullptr, Read::none(), indent(1)},
        {theme::kIndentKeys[2], nullptr, Read::none(), indent(2)},
        {theme::kIndentKeys[3], nullptr, Read::none(), indent(3)},
        {"align", nullptr, Read::none(), Write::custom([this] { return number(position_->alignFlags(false)); })},
        {"locked", "cb_lock", Read::boolean(false), Write::boolean()},
    };
}

void HtmlPage::load(const PageLoad& node) {
    state().currentSection = node.nodeText;
    state().ownerFile = node.ownerFile;
    state().currentElement = node.nodeText;
    // The header says "Flash:" for Flash views; the node's kind says the same.
    flash_ = node.image == theme::image::Flash;
    ini::IniFile file(theme::objectFilePath(state().themePath, node.ownerFile));
    TextCodec codec(file, state());
    position_->setSizeEditable(true);
    position_->setLockShown(true);
    position_->setFullToggleShown(true);
    position_->indents().loadFrom(file, node.nodeText);
    fileName_->setText(codec.decode(file.readString(node.nodeText, "filename", flash_ ? "yourflash.swf" : "")));
    loadKeys(keyTable(), file, node.nodeText, codec);
    position_->setAlignFlags(file.readInteger(node.nodeText, "align", 0));
}

void HtmlPage::apply() {
    ini::update(theme::objectFilePath(state().themePath, state().ownerFile), [&](ini::IniFile& file) {
        writeKeys(keyTable(), file, state().currentSection, TextCodec(file, state()));
    });
}

void HtmlPage::chooseFile() {
    QString name = chooseViewFile(services(), this);
    if (name.isEmpty()) return;
    fileName_->setText(name);
    // Setting the field to the text it already holds sends no textChanged, so choosing the same
    // file again would otherwise not mark the page.
    markDirty();
}

}  // namespace kae::app
