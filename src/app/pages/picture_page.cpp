#include "app/pages/picture_page.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/widgets/picture_chooser.h"
#include "app/widgets/picture_preview.h"
#include "app/widgets/position_panel.h"
#include "core/theme/command_line.h"
#include "core/theme/picture_object.h"
#include "core/theme/theme_files.h"
#include "core/theme/wallpaper.h"
#include "core/theme/page_values.h"

namespace kae::app {

namespace {

// The effect toggles with the captions of the wallpaper effect items as hints.
struct EffectToggle {
    int bit;
    const char* name;
    const char* glyph;
    const char* hint;
};
const EffectToggle kEffectToggles[] = {
    {theme::kEffectFlipHorizontal, "pm1", "\u21C6", "Flip Horizontally"},
    {theme::kEffectFlipVertical, "pm2", "\u21C5", "Flip Vertically"},
    {theme::kEffectMirrorLeft, "pm3", "\u25E7", "Mirror Left"},
    {theme::kEffectMirrorRight, "pm4", "\u25E8", "Mirror Right"},
    {theme::kEffectMirrorTop, "pm5", "\u2B12", "Mirror Top"},
    {theme::kEffectMirrorBottom, "pm6", "\u2B13", "Mirror Bottom"},
};

}  // namespace

PicturePage::PicturePage(PageServices services, QWidget* parent)
    : PropertyPage("Picture", std::move(services), parent) {
    buildLayout();
}

void PicturePage::buildLayout() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);

    position_ = new PositionPanel(services(), this);
    outer->addWidget(position_);

    // The size lock: unless it is down the picture has the size of its file.
    auto* fixRow = new QHBoxLayout;
    fixed_ = new QToolButton(this);
    fixed_->setObjectName("b_fix");
    fixed_->setText("Fixed size");
    fixed_->setToolTip("Fixed size");
    fixed_->setAccessibleName("Fixed size");
    fixed_->setCheckable(true);
    connect(fixed_, &QToolButton::toggled, this, [this](bool down) {
        position_->setSizeEditable(down);
        if (!down) takePictureSize();
        markDirty();
    });
    fixRow->addWidget(fixed_);
    fixRow->addStretch(1);
    outer->addLayout(fixRow);

    auto* body = new QHBoxLayout;
    auto* fields = new QVBoxLayout;

    auto* fileBox = new QGroupBox("Filename", this);
    fileBox->setObjectName("gb_picture");
    auto* fileRow = new QHBoxLayout(fileBox);
    picture_ = new QLineEdit(fileBox);
    picture_->setObjectName("e_pic");
    picture_->setAccessibleName("Filename");
    connect(picture_, &QLineEdit::textChanged, this, [this] { markDirty(); });
    connect(picture_, &QLineEdit::editingFinished, this, [this] {
        reloadPreview();
        takePictureSize();
    });
    auto* browse = new QToolButton(fileBox);
    browse->setObjectName("b_browse_pic");
    browse->setText("...");
    browse->setToolTip("Browse");
    browse->setAccessibleName("Browse");
    connect(browse, &QToolButton::clicked, this, &PicturePage::choosePicture);
    fileRow->addWidget(picture_, 1);
    fileRow->addWidget(browse);
    fields->addWidget(fileBox);

    auto* opacityBox = new QGroupBox("Opacity", this);
    opacityBox->setObjectName("gb_opacity");
    auto* opacityRow = new QHBoxLayout(opacityBox);
    opacity_ = new QSlider(Qt::Horizontal, opacityBox);
    opacity_->setObjectName("TrackBar1");
    opacity_->setRange(0, 100);
    opacity_->setValue(100);
    opacity_->setAccessibleName("Opacity");
    opacityText_ = new QLineEdit("100", opacityBox);
    opacityText_->setObjectName("e_opacity");
    opacityText_->setAccessibleName("Opacity %");
    opacityText_->setMaximumWidth(40);
    connect(opacity_, &QSlider::valueChanged, this, [this](int v) {
        opacityText_->setText(QString::number(v));
        markDirty();
    });
    connect(opacityText_, &QLineEdit::textChanged, this, [this] { markDirty(); });
    connect(opacityText_, &QLineEdit::editingFinished, this, &PicturePage::opacityTyped);
    opacityRow->addWidget(opacity_, 1);
    opacityRow->addWidget(opacityText_);
    auto* percent = new QLabel("%", opacityBox);
    percent->setBuddy(opacityText_);
    opacityRow->addWidget(percent);
    fields->addWidget(opacityBox);

    auto* effectBox = new QGroupBox("Effects", this);
    effectBox->setObjectName("gb_effects");
    auto* effectRow = new QHBoxLayout(effectBox);
    for (const EffectToggle& e : kEffectToggles) {
        auto* toggle = new QToolButton(effectBox);
        toggle->setObjectName(e.name);
        toggle->setText(QString::fromUtf8(e.glyph));
        toggle->setToolTip(e.hint);
        toggle->setAccessibleName(e.hint);
        toggle->setCheckable(true);
        toggle->setFixedSize(28, 28);
        connect(toggle, &QToolButton::clicked, this, [this, bit = e.bit] { clickEffect(bit); });
        connect(toggle, &QToolButton::toggled, this, [this] { markDirty(); });
        effectToggles_.push_back({e.bit, toggle});
        effectRow->addWidget(toggle);
    }
    effectRow->addStretch(1);
    fields->addWidget(effectBox);
    fields->addStretch(1);
    body->addLayout(fields, 1);

    preview_ = new PicturePreview("Image6", this);
    preview_->setFixedSize(220, 165);
    body->addWidget(preview_, 0, Qt::AlignTop);
    outer->addLayout(body);
    outer->addStretch(1);
}

std::vector<KeyBinding> PicturePage::keyTable() {
    auto number = [](long long v) { return std::optional<std::string>(std::to_string(v)); };
    return {
        {"locked", "cb_lock", Read::boolean(false), Write::boolean()},
        {"picture", "e_pic", Read::text(), Write::text()},
        {"opacity", "TrackBar1", Read::integer(100),  // the slider shows it within 0..100
         Write::integer()},
        {"type", nullptr, Read::none(), Write::constant("3")},
        {"x", "E_left", Read::integer(0), Write::integerFromField()},
        {"y", "E_top", Read::integer(0), Write::integerFromField()},
        {"width", "E_width", Read::integer(400), Write::integerFromField()},
        {"height", "E_height", Read::integer(400), Write::integerFromField()},
        {"fixed", "b_fix", Read::boolean(false), Write::boolean()},
        {"align", nullptr, Read::none(), Write::custom([=, this] { return number(position_->alignFlags(true)); })},
        {"pic eff", nullptr, Read::none(),
         Write::custom([=, this] { return number(effects()); })},
    };
}

void PicturePage::load(const PageLoad& node) {
    state().currentSection = node.nodeText;
    state().ownerFile = node.ownerFile;
    state().currentElement = node.nodeText;
    const std::string& section = node.nodeText;
    ini::IniFile file(theme::objectFilePath(state().themePath, node.ownerFile));
    TextCodec codec(file, state());
    preview_->clear();  // the last object's picture gives no size to this one

    position_->setSizeEditable(false);
    position_->setLockShown(true);
    position_->setFullToggleShown(false);
    position_->show();
    loadKeys(keyTable(), file, section, codec);
    opacityText_->setText(QString::number(opacity_->value()));
    position_->setAlignFlags(file.readInteger(section, "align", 0));
    position_->setSizeEditable(sizeFixed());

    preview_->setBackground(settingsPreviewColour());
    reloadPreview();
    takePictureSize();

    int bits = file.readInteger(section, "pic eff", 0);
    for (auto& [bit, toggle] : effectToggles_) toggle->setChecked((bits & bit) != 0);
    unknownEffectBits_ = bits & ~theme::kEffectBits;
}

void PicturePage::showPreviewColour(uint32_t colourRef) { preview_->setBackground(colourRef); }

void PicturePage::apply() {
    ini::update(theme::objectFilePath(state().themePath, state().ownerFile), [&](ini::IniFile& file) {
        writeKeys(keyTable(), file, state().currentSection, TextCodec(file, state()));
    });
}

bool PicturePage::sizeFixed() const { return fixed_->isChecked(); }

int PicturePage::effects() const {
    int bits = unknownEffectBits_;
    for (const auto& [bit, toggle] : effectToggles_)
        if (toggle->isChecked()) bits |= bit;
    return bits;
}

void PicturePage::clickEffect(int bit) {
    // The toggle has changed itself; the rule works from the bits before the click.
    int before = effects() ^ bit;
    int after = theme::toggleEffect(before, bit);
    for (auto& [b, t] : effectToggles_) t->setChecked((after & b) != 0);
    markDirty();
}

void PicturePage::opacityTyped() {
    if (std::optional<int> v = theme::parseFieldInteger(opacityText_->text().toStdString()))
        opacity_->setValue(theme::shownOpacity(*v));
    opacityText_->setText(QString::number(opacity_->value()));
}

void PicturePage::reloadPreview() {
    // File names on Linux are UTF-8, whatever code page the theme's texts use.
    std::string name = picture_->text().toStdString();
    preview_->showFile(state().themePath, std::string(theme::unquotedPictureName(name)));
}

// Without a picture the fields keep what they hold, so a file that gives no picture does not wipe
// the stored size. A 640 by 480 picture puts 640 in field 2 and 480 in field 3.
void PicturePage::takePictureSize() {
    if (sizeFixed() || !preview_->hasPicture()) return;
    position_->field(2)->setText(QString::number(preview_->picture().width));
    position_->field(3)->setText(QString::number(preview_->picture().height));
}

void PicturePage::choosePicture() {
    std::optional<QString> name = choosePictureFile(services(), this, PictureChooserFor::Picture, picture_->text());
    if (!name) return;
    // setText does not emit editingFinished, so the preview and the size are refreshed by hand.
    // The explicit markDirty also covers choosing the same name again, when textChanged stays
    // silent.
    picture_->setText(*name);
    reloadPreview();
    takePictureSize();
    markDirty();
}

}  // namespace kae::app
