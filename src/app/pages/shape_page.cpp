/*
 * Edits one shape object of a theme file and draws it as it is edited. load() fills the controls
 * through the rows of keyTable() and apply() writes them back through the same rows, into the file
 * and section load() recorded in the state. Changes that affect the look go through
 * redrawPreview(), which gathers the controls into a ShapeLook, has it drawn and hands the picture
 * to the preview box. While load() fills the controls, a fill guard and drawsPreview_ hold back
 * marking and drawing, so the preview appears once, complete.
 */
#include "app/pages/shape_page.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/dialogs.h"
#include "app/image_convert.h"
#include "app/widgets/colour_swatch.h"
#include "app/widgets/page_controls.h"
#include "app/widgets/picture_chooser.h"
#include "app/widgets/position_panel.h"
#include "app/windows/indents_window.h"
#include "core/error.h"
#include "core/ini/ini_syntax.h"
#include "core/ini/registry.h"
#include "core/theme/kind_keys.h"
#include "core/theme/page_values.h"
#include "core/theme/theme_files.h"

namespace kae::app {

namespace {

namespace shapedefault = graphics::shapedefault;



std::optional<std::string> number(long long v) { return std::to_string(v); }

}  // namespace

// ---- the preview box ---------------------------------------------------------

ShapePreviewBox::ShapePreviewBox(QWidget* parent) : QFrame(parent) {
    setObjectName("Image7");
    setAccessibleName("Shape preview");
    setFrameShape(QFrame::StyledPanel);
    setFixedSize(250, 190);
}

// The picture is converted once here, so that repainting has nothing to do but copy it. RGB32 has
// no alpha, so it covers the background where it lies. A null picture leaves the bare background.
void ShapePreviewBox::setPicture(const Image& picture, uint32_t previewColourRef) {
    picture_ = picture;
    background_ = previewColourRef;
    shown_ = picture_.isNull() ? QImage() : toQImage(picture_).convertToFormat(QImage::Format_RGB32);
    update();
}

void ShapePreviewBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    // The background fills the area inside the frame; the picture starts 5 pixels in, which leaves
    // a margin of the preview colour around it.
    painter.fillRect(contentsRect(), qColorFromRef(background_));
    if (!shown_.isNull()) painter.drawImage(QPoint(5, 5), shown_);
}

// ---- the page ------------------------------------------------------------------

ShapePage::ShapePage(PageServices services, QWidget* parent) : PropertyPage("Shape", std::move(services), parent) {
    buildLayout();
}

// For changes made while typing: a half-typed number or file name may fail to draw, so errors are
// not reported yet. The editingFinished handlers draw again with reporting on.
void ShapePage::edited() {
    markDirty();
    redrawPreview(false);
}

void ShapePage::buildLayout() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);

    position_ = new PositionPanel(services(), this);
    outer->addWidget(position_);
    // Every change of the position controls marks the page, also one the
    // keyboard or mouse did not make; the size and the full toggles redraw.
    for (int i = 0; i < 4; ++i) {
        // Fields 0 and 1 are the place and do not show in the preview; 2 and 3 are the width and
        // height that lookOfControls() reads.
        QLineEdit* field = position_->field(i);
        connect(field, &QLineEdit::textChanged, this, [this, i] {
            if (filling()) return;
            if (i >= 2) edited();
            else markDirty();
        });
        if (i >= 2) connect(field, &QLineEdit::editingFinished, this, [this] { redrawPreview(true); });
    }
    // The buttons are looked up by object name, so the position panel has to be built first and
    // keep these names.
    for (const char* anchor : {"bf1", "bf10", "bf100", "bf1000"})
        connect(position_->findChild<QToolButton*>(anchor), &QToolButton::toggled, this, [this] {
            if (!filling()) markDirty();
        });
    for (const char* full : {"bf10000", "bf100000"})
        connect(position_->findChild<QToolButton*>(full), &QToolButton::toggled, this, [this] {
            if (filling()) return;
            markDirty();
            // A click is a finished change, so errors may be shown at once, unlike in the text
            // fields.
            redrawPreview(true);
        });
    connect(position_->findChild<QCheckBox*>("cb_lock"), &QCheckBox::toggled, this, [this] {
        if (!filling()) markDirty();
    });

    auto* body = new QHBoxLayout;
    auto* fields = new QFormLayout;

    auto* fileRow = new QHBoxLayout;
    wallpaper_ = lineEdit(this, "e_shape");
    connect(wallpaper_, &QLineEdit::textChanged, this, [this] {
        if (!filling()) edited();
    });
    connect(wallpaper_, &QLineEdit::editingFinished, this, [this] { redrawPreview(true); });
    auto* browse = new QToolButton(this);
    browse->setObjectName("b_browse_sh");
    browse->setText("...");
    browse->setToolTip("Browse");
    browse->setAccessibleName("Browse");
    connect(browse, &QToolButton::clicked, this, &ShapePage::chooseWallpaper);
    fileRow->addWidget(wallpaper_, 1);
    fileRow->addWidget(browse);
    fields->addRow(captionFor(this, "Wallpaper: ", wallpaper_), fileRow);

    auto* opacityRow = new QHBoxLayout;
    opacity_ = new QSlider(Qt::Horizontal, this);
    // This name, like those of the other value fields, is how the key table finds the control; a
    // rename must be made in both places.
    opacity_->setObjectName("TrackBar2");
    opacity_->setRange(0, 100);
    opacity_->setAccessibleName("Opacity");
    opacityText_ = lineEdit(this, "e_opacity_s");
    opacityText_->setValidator(new QIntValidator(0, 100, opacityText_));
    opacityText_->setMaximumWidth(40);
    opacityText_->setAccessibleName("Opacity in percent");
    // The slider and the field set each other. Typing 45 moves the slider to 45, which finds "45"
    // already in the field and stops; typing "07" moves it to 7, and the field is then rewritten
    // as "7". The preview is not redrawn, because lookOfControls() takes no opacity.
    connect(opacity_, &QSlider::valueChanged, this, [this](int v) {
        if (opacityText_->text() != QString::number(v)) opacityText_->setText(QString::number(v));
        markDirty();
    });
    // Typing a percentage moves the track bar, which marks the page.
    connect(opacityText_, &QLineEdit::textChanged, this, [this](const QString& text) {
        bool ok = false;
        int v = text.toInt(&ok);
        // Text that is not a number, such as an emptied field, leaves the slider where it stands.
        if (ok) opacity_->setValue(v);
    });
    opacityRow->addWidget(opacity_, 1);
    opacityRow->addWidget(opacityText_);
    opacityRow->addWidget(new QLabel("%", this));
    fields->addRow(captionFor(this, "Opacity", opacity_), opacityRow);

    auto swatch = [this](const char* name, const QString& hint) {
        auto* s = new ColourSwatch(name, dialogs(), this);
        s->setToolTip(hint);
        s->setAccessibleName(hint);
        connect(s, &ColourSwatch::chosen, this, [this] {
            markDirty();
            redrawPreview(true);
        });
        return s;
    };
    colour_ = swatch("P_color_s", "Color");
    borderColour_ = swatch("p_color_sb", "Border color (top and left)");
    borderColour2_ = swatch("p_color_sb2", "Border color (right and bottom)");
    auto swatchRow = [this](ColourSwatch* s) {
        auto* row = new QHBoxLayout;
        row->addWidget(s);
        row->addStretch(1);
        return row;
    };
    fields->addRow(captionFor(this, "Color:", colour_), swatchRow(colour_));
    fields->addRow(captionFor(this, "Border Color:", borderColour_), swatchRow(borderColour_));
    fields->addRow(captionFor(this, "Border Color:", borderColour2_), swatchRow(borderColour2_));

    auto* borderRow = new QHBoxLayout;
    borderWidth_ = lineEdit(this, "e_shape_border");
    borderWidth_->setMaximumWidth(56);
    connect(borderWidth_, &QLineEdit::textChanged, this, [this] {
        if (filling()) return;
        edited();
    });
    connect(borderWidth_, &QLineEdit::editingFinished, this, [this] { redrawPreview(true); });
    transparent_ = new QCheckBox("Transparent", this);
    transparent_->setObjectName("cb_shape");
    connect(transparent_, &QCheckBox::toggled, this, [this] {
        if (filling()) return;
        markDirty();
        redrawPreview(true);
    });
    borderRow->addWidget(borderWidth_);
    borderRow->addSpacing(16);
    borderRow->addWidget(transparent_);
    borderRow->addStretch(1);
    fields->addRow(captionFor(this, "Border width:", borderWidth_), borderRow);

    body->addLayout(fields, 1);
    preview_ = new ShapePreviewBox(this);
    body->addWidget(preview_, 0, Qt::AlignTop);
    outer->addLayout(body);
    outer->addStretch(1);

    // The Tab order follows the page from top to bottom.
    QWidget* order[] = {wallpaper_, browse, opacity_, opacityText_, colour_, borderColour_, borderColour2_,
                        borderWidth_, transparent_};
    // Tab leaves the lock box of the position panel for the wallpaper field; the loop then chains
    // the rest in pairs, so a new control needs its place in the array.
    setTabOrder(position_->findChild<QCheckBox*>("cb_lock"), order[0]);
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

// One table for both directions, built anew for each load and apply. The defaults are those of
// shapedefault, turned from text to numbers where needed. The lambdas capture the page and run
// later, against the controls as they are then.
std::vector<KeyBinding> ShapePage::keyTable() {
    std::vector<KeyBinding> rows = {
        {"locked", "cb_lock", Read::boolean(false), Write::boolean()},
        {"picture", "e_shape", Read::text(), Write::text()},
        {"type", nullptr, Read::none(), Write::constant("16")},
        {"x", "E_left", Read::integer(std::atoi(shapedefault::X)), Write::integerFromField()},
        {"y", "E_top", Read::integer(std::atoi(shapedefault::Y)), Write::integerFromField()},
        {"width", "E_width", Read::integer(std::atoi(shapedefault::Width)), Write::integerFromField()},
        {"height", "E_height", Read::integer(std::atoi(shapedefault::Height)), Write::integerFromField()},
        {"align", nullptr,
         Read::custom([this](const std::optional<std::string>& v) { position_->setAlignFlags(storedInteger(v, 0)); }),
         Write::custom([this] { return number(position_->alignFlags(false)); })},
        {"opacity", "TrackBar2",
         Read::custom([this](const std::optional<std::string>& v) {
             // A stored 150 is shown as 100 and a stored -5 as 0, and apply() then writes the
             // shown value.
             opacity_->setValue(std::clamp(storedInteger(v, shapedefault::Opacity), 0, 100));
             // Set by hand as well, because the slider sends no signal when its value stays the
             // same: an opacity of 0 on a new page would leave the field empty.
             opacityText_->setText(QString::number(opacity_->value()));
         }),
         Write::integer()},
        {"color", "P_color_s", Read::colour(shapedefault::Colour), Write::colour()},
        {"border color", "p_color_sb", Read::colour(shapedefault::BorderColour), Write::colour()},
        {"border color 2", "p_color_sb2", Read::colour(shapedefault::BorderColour2), Write::colour()},
        {"border width", "e_shape_border",
         Read::custom([this](const std::optional<std::string>& v) {
             borderWidth_->setText(QString::number(graphics::shownBorderWidth(storedInteger(v, 0))));
         }),
         Write::integerFromField()},
        {"transparent", "cb_shape",
         Read::custom([this](const std::optional<std::string>& v) {
             // Just the value 1 ticks the box; a stored 2 leaves it clear.
             transparent_->setChecked(storedInteger(v, 0) == 1);
         }),
         Write::boolean()},
    };
    // The indents as the Indents window's fields hold them (it reads them itself on load).
    for (int i = 0; i < 4; ++i)
        rows.push_back({theme::kIndentKeys[i], nullptr, Read::none(), Write::custom([this, i] {
                            return number(theme::integerFromField(position_->indents().field(i).toStdString()));
                        })});
    return rows;
}

void ShapePage::load(const PageLoad& node) {
    state().currentSection = node.nodeText;
    state().ownerFile = node.ownerFile;
    state().currentElement = node.nodeText;
    ini::IniFile file(theme::objectFilePath(state().themePath, node.ownerFile));
    // Kept beyond load() so that lookOfControls() can encode the wallpaper's name as this theme
    // file does.
    codec_ = TextCodec(file, state());
    try {
        // The mask keeps the three colour bytes: a stored -1 becomes 0xffffff, white.
        previewColour_ = uint32_t(ini::Registry().readInteger("preview_color", 0)) & 0xffffff;
    } catch (const UserError&) {
        previewColour_ = 0;  // an unreadable registry leaves the previews black
    }

    {
        // The preview is drawn once, when every control holds the shape.
        FillGuard guard(*this);
        // The guard quiets the handlers that ask filling(); this flag stops the drawing itself,
        // also when a handler calls redrawPreview() without asking.
        drawsPreview_ = false;
        position_->setSizeEditable(true);
        position_->setLockShown(true);
        position_->setFullToggleShown(true);
        // The key rows of the indents read nothing, so this call is what fills them. Without it
        // apply() would write whatever the indents window held before.
        position_->indents().loadFrom(file, node.nodeText);
        loadKeys(keyTable(), file, node.nodeText, *codec_);
    }
    drawsPreview_ = true;
    // Forgets the previous shape's error, so that the same message is shown again if this shape
    // has it too.
    lastReported_.clear();
    redrawPreview(true);
}

void ShapePage::apply() {
    const std::string section = state().currentSection;
    // The table is written within one update of the file, with a codec made from the file as it is
    // now rather than the one kept by load().
    ini::update(theme::objectFilePath(state().themePath, state().ownerFile), [&](ini::IniFile& file) {
        writeKeys(keyTable(), file, section, TextCodec(file, state()));
    });
}

graphics::ShapeLook ShapePage::lookOfControls() const {
    graphics::ShapeLook look;
    look.width = theme::integerFromField(position_->field(2)->text().toStdString());
    look.height = theme::integerFromField(position_->field(3)->text().toStdString());
    theme::AlignToggles toggles = position_->toggles();
    look.fullWidth = toggles.fullWidth;
    look.fullHeight = toggles.fullHeight;
    look.transparent = transparent_->isChecked();
    // An empty name leaves the look's wallpaper at its default, and the encoding is not tried.
    if (!wallpaper_->text().isEmpty()) {
        try {
            // Before the first load there is no codec, and the name is passed on as UTF-8.
            look.wallpaper = codec_ ? codec_->encode(wallpaper_->text()) : wallpaper_->text().toStdString();
        } catch (const UserError&) {
            // A name the theme cannot store names no file: the shape is not filled.
            look.transparent = true;
        }
    }
    look.colour = colour_->colour();
    look.borderColour = borderColour_->colour();
    look.borderColour2 = borderColour2_->colour();
    look.borderWidth = theme::integerFromField(borderWidth_->text().toStdString());
    return look;
}

// Draws the controls' present state. A failed drawing leaves a plain picture in the preview
// colour, so no outdated shape stays on screen.
void ShapePage::redrawPreview(bool report) {
    if (!drawsPreview_) return;
    QSize box = preview_->pictureSize();
    Image picture;
    try {
        picture = graphics::drawShapePreview(lookOfControls(), box.width(), box.height(), state().themePath,
                                             previewColour_);
        lastReported_.clear();
    } catch (const UserError& e) {
        picture = Image(box.width(), box.height(), rgbaFromColorRef(previewColour_));
        QString message = QString::fromStdString(e.what());
        // The same message is not repeated while the fault lasts: it appears when a field is left,
        // stays away when the next one is left, and can return after a drawing has succeeded.
        if (report && message != lastReported_) {
            lastReported_ = message;
            dialogs().showError(this, message);
        }
    }
    preview_->setPicture(picture, previewColour_);
}

void ShapePage::chooseWallpaper() {
    std::optional<QString> name = choosePictureFile(services(), this, PictureChooserFor::Shape, wallpaper_->text());
    if (!name) return;
    wallpaper_->setText(*name);
    // Setting the text already marks the page through textChanged, but not when the same name is
    // chosen again. That handler also draws without reporting, so the redraw below is what shows
    // an error about the chosen picture.
    markDirty();
    redrawPreview(true);
}

}  // namespace kae::app
