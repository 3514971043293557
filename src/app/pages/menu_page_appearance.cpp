// The menu page's main-menu choice and the appearance of menus: colours,
// font, item height, icons and sidebar pictures, with the preview of two
// items as the shell draws them.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/dialogs.h"
#include "app/image_convert.h"
#include "app/interface_texts.h"
#include "app/interface_texts_applier.h"
#include "app/pages/menu_page.h"
#include "app/widgets/colour_swatch.h"
#include "app/widgets/page_controls.h"
#include "core/error.h"
#include "core/formats/bmp.h"
#include "core/formats/btn3.h"
#include "core/files/file_io.h"
#include "core/formats/jpeg.h"
#include "core/text/codepage.h"
#include "core/i18n/language.h"
#include "core/files/atomic_file.h"
#include "core/files/change_journal.h"
#include "core/theme/encodings.h"
#include "core/theme/main_menu.h"
#include "core/theme/program_folder.h"
#include "core/theme/program_settings.h"
#include "core/theme/theme_files.h"
#include "core/files/theme_folder.h"

// The editor's own pictures are compiled into the app library; a static
// library's resources must be asked for by name before their first use.
static void initEditorResources() { Q_INIT_RESOURCE(kae); }

namespace kae::app {

namespace {

// These three tables and colours_ share one index: 0 items, 1 selected items, 2 and 3 the two
// lines, 4 items' font, 5 selected items' font. The table of keys and the preview both address
// swatches by that number, so an entry can't be moved in one table alone.
constexpr const char* kColourNames[6] = {"p_mc1", "p_mc2", "p_mc3", "p_mc4", "p_mfc1", "p_mfc2"};
// Used when a theme does not store the key: 16777215 is 0xFFFFFF, white, and 12632256 is 0xC0C0C0,
// a light grey.
constexpr uint32_t kColourDefaults[6] = {16777215, 16711680, 12632256, 16777215, 0, 16777215};
constexpr const char* kColourKeys[6] = {"color1", "color2", "color3", "color4", "fontcolor1", "fontcolor2"};

// Without an overlay folder the program folder takes both places, so that lookups and writes of
// shared menu files still have a folder to work in.
theme::ProgramFolders programFolders(const EditorState& s) {
    return {s.programPath, s.overlayPath.empty() ? s.programPath : s.overlayPath};
}

// A bitmap, a JPEG or the first frame of a .btn3 strip; nullopt for another
// kind of file. Throws UserError when the file cannot be read or decoded.
std::optional<Image> readSidebarPicture(const std::string& path) {
    std::string extension = theme::toLowerAscii(QFileInfo(QString::fromStdString(path)).suffix().toStdString());
    // The kind is judged by the extension before the file is opened, so an unsupported file gives
    // nullopt even when it could not be read.
    if (extension != "bmp" && extension != "btn3" && extension != "jpg" && extension != "jpeg") return std::nullopt;
    std::vector<uint8_t> bytes = formats::readFile(path);
    Image image = extension == "jpg" || extension == "jpeg" ? formats::decodeJpeg(bytes.data(), bytes.size(), path)
                                                            : formats::decodeBmp(bytes.data(), bytes.size(), path);
    // A strip has gone through the bitmap decoder like a .bmp; here it is cut into frames and the
    // first one kept.
    if (extension == "btn3") image = formats::splitButtonStrip(image)[0];
    // Sidebar pictures are opaque: whatever alpha the decoder left is overwritten, so that no
    // pixel lets the background through.
    for (Rgba& p : image.pixels) p.a = 255;
    return image;
}

}  // namespace

// Builds the tab with its controls still empty; loadAppearance fills them later. Edits of the
// controls end in appearanceChanged, which does nothing while the page is being filled, so the
// handlers can be connected here before any values are set.
QWidget* MenuPage::buildAppearance(QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName("ts_appearance");
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(6, 6, 6, 6);

    showIcons_ = new QCheckBox("Show icons", page);
    showIcons_->setObjectName("cb_showicon");
    iconSize_ = new QComboBox(page);
    iconSize_->setObjectName("cb_iconsize");
    iconSize_->setAccessibleName("Icon size");
    // The position in this list, not the size in pixels, is what the theme stores as "iconsize",
    // so the order of the sizes is part of the file format.
    for (int size : theme::kMenuIconSizes) iconSize_->addItem(QString::number(size));
    itemHeight_ = lineEdit(page, "e_menuheight", 60);
    int row = 0;
    grid->addWidget(showIcons_, row, 0);
    grid->addWidget(iconSize_, row++, 1);
    grid->addWidget(captionFor(page, "Item Height:", itemHeight_), row, 0);
    grid->addWidget(itemHeight_, row++, 1);
    const char* const captions[6] = {"Color:", "Color:", "Line Color 1:", "Line Color 2:", "Font Color:", "Font Color:"};
    // Several visible captions are the same word, so the accessible names are what tells the
    // swatches apart.
    const char* const names[6] = {"Items colour", "Selected items colour", "Line colour 1", "Line colour 2",
                                  "Items font colour", "Selected items font colour"};
    for (int i = 0; i < 6; ++i) {
        colours_[i] = new ColourSwatch(kColourNames[i], dialogs(), page);
        colours_[i]->setAccessibleName(names[i]);
        connect(colours_[i], &ColourSwatch::chosen, this, [this, i](uint32_t colour) {
            // The font carries the items' colour too; it is kept equal to swatch 4 here, as
            // loadAppearance does after a load.
            if (i == 4) font_.colour = colour;
            appearanceChanged();
        });
    }
    // Items: colour and font colour; selected items likewise; then the two lines.
    for (int i : {0, 4, 1, 5, 2, 3}) {
        grid->addWidget(captionFor(page, captions[i], colours_[i]), row, 0);
        grid->addWidget(colours_[i], row++, 1);
    }
    auto* font = toolButton(page, "b_mf1", "Font ...", "Font");
    fontSummary_ = new QLabel(page);
    fontSummary_->setObjectName("l_mfont");
    grid->addWidget(font, row, 0);
    grid->addWidget(fontSummary_, row++, 1);
    connect(font, &QToolButton::clicked, this, &MenuPage::chooseFont);

    pictureChoice_ = new QComboBox(page);
    pictureChoice_->setObjectName("cb_mgraphic");
    pictureChoice_->addItems({"Top Picture", "Tile Picture", "Bottom Picture"});
    grid->addWidget(captionFor(page, "Sidebar graphic", pictureChoice_), row, 0);
    grid->addWidget(pictureChoice_, row++, 1);
    auto* buttons = new QHBoxLayout;
    auto* open = toolButton(page, "b_open_m", "Open", "Open picture");
    auto* paste = toolButton(page, "b_paste_m", "Paste", "Paste");
    auto* copy = toolButton(page, "b_copy_m", "Copy", "Copy");
    auto* remove = toolButton(page, "b_del_m", "Delete", "Delete");
    for (QToolButton* b : {open, paste, copy, remove}) buttons->addWidget(b);
    grid->addLayout(buttons, row++, 0, 1, 2);
    connect(open, &QToolButton::clicked, this, &MenuPage::openPicture);
    connect(paste, &QToolButton::clicked, this, &MenuPage::pastePicture);
    connect(copy, &QToolButton::clicked, this, &MenuPage::copyPicture);
    connect(remove, &QToolButton::clicked, this, &MenuPage::deletePicture);

    preview_ = new QLabel(page);
    preview_->setObjectName("Image4");
    preview_->setFixedSize(theme::MenuPreviewLayout::kWidth, theme::MenuPreviewLayout::kHeight);
    // By now row counts the rows in use, 11 of them, so the preview spans the full height of the
    // controls. It has to be added after them; the stretch given to the empty row below takes up
    // the spare height.
    grid->addWidget(preview_, 0, 2, row, 1, Qt::AlignTop);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(row, 1);

    connect(showIcons_, &QCheckBox::toggled, this, [this] { appearanceChanged(); });
    connect(itemHeight_, &QLineEdit::textChanged, this, [this] { appearanceChanged(); });
    // A size picked by the user may also change the item height. While filling, the stored height
    // must stay as it is, and index -1 stands for no size at all.
    connect(iconSize_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (filling() || index < 0) return;
        bool ok = false;
        int height = itemHeight_->text().toInt(&ok);
        // Text that is not a number is left for the user to correct. When the height does change,
        // setText already runs appearanceChanged through textChanged; the call at the end covers
        // the case where it does not.
        if (ok) {
            int suited = theme::itemHeightForIconSize(index, height);
            if (suited != height) itemHeight_->setText(QString::number(suited));
        }
        appearanceChanged();
    });
    return page;
}

// The two fixed choices come before the menu files that were found. The rest of the page compares
// the text of the box rather than its index, so these texts must stay the theme constants.
void MenuPage::fillMenuChoices() {
    const EditorState& s = state();
    menuChoice_->addItem(QString::fromStdString(std::string(theme::kLoadDefaultMenu)));
    menuChoice_->addItem(QString::fromStdString(std::string(theme::kNoMenu)));
    for (const std::string& name : theme::defaultMenuChoices(programFolders(s), s.themePath))
        menuChoice_->addItem(QString::fromStdString(name));
}

// With fromTree the choice is read from the theme and the shared setting and put into the box;
// without it the text already in the box counts, as after the user's own choice. Then the choice
// decides what fills the grid, and the appearance is loaded last. "No menu" hides the tabs and
// returns before either is loaded.
void MenuPage::loadMainMenu(bool fromTree) {
    mode_ = Mode::MainMenu;
    fileName_.clear();
    mainMenuBar_->show();
    tabs_->setTabVisible(1, true);
    state().currentElement = "mainmenu";
    if (menuChoice_->currentText().toStdString() == theme::kNoMenu) {
        tabs_->hide();
        return;
    }
    tabs_->show();
    if (fromTree) {
        ini::IniFile desktop(theme::objectFilePath(state().themePath, "desktop0"));
        std::string local = desktop.readString(theme::kMenuChoiceSection, "localmenu", "");
        if (local == theme::kNoMenu) {
            tabs_->hide();
            showMainMenuChoice(local);
            return;
        }
        // The theme's own choice and the shared setting are both needed: menuChoiceText makes the
        // text for the box from the two.
        std::string shared = theme::storedSettingText(theme::setting::MainMenu);
        showMainMenuChoice(theme::menuChoiceText(local, shared));
    }
    // Read again from the box, because the step above may have changed it; from here on both ways
    // of loading are the same.
    std::string text = menuChoice_->currentText().toStdString();
    theme::MenuChoice choice = theme::parseMenuChoice(text);
    // A shared menu whose name holds a folder, or whose file is not found, falls back to the
    // default menu. The name is tested first, so a name that is not plain is not looked up.
    if (choice.kind == theme::MenuChoice::Kind::Shared &&
        (!theme::isPlainMenuFileName(choice.fileName) || !theme::findProgramFile(programFolders(state()), choice.fileName))) {
        showMainMenuChoice(std::string(theme::kLoadDefaultMenu));
        choice = {theme::MenuChoice::Kind::Default, {}};
    }
    codePage_ = i18n::codePageForLanguage(i18n::languageName(state().language));
    if (choice.kind == theme::MenuChoice::Kind::Default) {
        loaded_.clear();
        for (const theme::MenuItem& item : theme::defaultMainMenu()) loaded_.push_back({item, std::nullopt});
        fillGrid(loaded_);
    } else if (choice.kind == theme::MenuChoice::Kind::Shared) {
        // The lookup can be dereferenced because the check above has turned a shared choice
        // without a file into the default one.
        readFile(*theme::findProgramFile(programFolders(state()), choice.fileName));
    } else if (choice.kind == theme::MenuChoice::Kind::Theme && theme::isPlainMenuFileName(choice.fileName)) {
        // A file the theme lacks has no items: the grid is empty.
        readFile(theme::themeFilePath(state().themePath, choice.fileName));
    } else {
        // Reached by a choice of another kind and by a theme file name that is not plain; both
        // show an empty grid.
        loaded_.clear();
        fillGrid({});
    }
    // Whichever file the items come from, the main menu's appearance is kept in desktop0 and its
    // pictures are named after "mainmenu".
    ini::IniFile desktop(theme::objectFilePath(state().themePath, "desktop0"));
    loadAppearance(desktop, "mainmenu");
}

void MenuPage::showMainMenuChoice(const std::string& boxText) {
    // Under the guard the new text counts as filling and not as an edit by the user.
    FillGuard guard(*this);
    menuChoice_->setEditText(QString::fromStdString(boxText));
}

// Follows the text of the box. A half-typed text that parses as Other leaves the grid as it is and
// just marks the page as changed; a text that names a menu loads its items at once.
void MenuPage::chooseMainMenu(const QString& text) {
    if (mode_ != Mode::MainMenu) return;
    std::string chosen = text.toStdString();
    if (chosen == theme::kNoMenu) {
        tabs_->hide();
    } else if (chosen == theme::kLoadDefaultMenu || theme::parseMenuChoice(chosen).kind != theme::MenuChoice::Kind::Other) {
        tabs_->show();
        try {
            // False keeps the text the user has just chosen; true would put the stored choice back
            // into the box.
            loadMainMenu(false);
        } catch (const UserError& e) {
            dialogs().showError(this, QString::fromStdString(e.what()));
        }
    }
    markDirty();
}

// Writes in a fixed order: first the checks that can refuse the input, then the menu file, the
// choice and appearance in desktop0, and the pictures last. A bad file name or item height
// therefore stops the apply before a file has been touched.
void MenuPage::writeMainMenu() {
    EditorState& s = state();
    std::string text = menuChoice_->currentText().toStdString();
    // The default choice is saved as a real file: from here on it is treated like a typed file
    // name and goes through the same parsing and checks.
    if (text == theme::kLoadDefaultMenu) text = std::string(theme::kDefaultMainMenuFile);
    theme::MenuChoice choice = theme::parseMenuChoice(text);
    const bool isFile = choice.kind == theme::MenuChoice::Kind::Theme || choice.kind == theme::MenuChoice::Kind::Shared;
    // A typed name must name a file in its folder, not one beside or above it.
    if (isFile && !theme::isPlainMenuFileName(choice.fileName))
        throw UserError("'" + choice.fileName + "' is not a menu file name: it must not hold a folder (/, \\ or ..).");
    // The item height is checked before anything is written.
    if (choice.kind != theme::MenuChoice::Kind::None) (void)appearanceSnapshot();
    std::vector<theme::MenuRow> rows = gridRows();
    if (choice.kind == theme::MenuChoice::Kind::Theme) {
        // The theme's file keeps its settings block and every line the grid leaves alone.
        const std::string path = theme::themeFilePath(s.themePath, choice.fileName);
        std::optional<std::string> current = ini::readFileIfExists(path);
        // The loaded rows are compared only when the file exists. For a new file the base is
        // empty, since rows loaded from elsewhere say nothing about what this file holds. No bytes
        // in the result means there is nothing to save.
        std::optional<std::string> bytes = theme::menuFileBytes(theme::parseMenuFile(current.value_or("")),
                                                                current ? loaded_ : std::vector<theme::MenuRow>{}, rows);
        if (bytes) saveRows(path, *bytes, rows);
    } else if (choice.kind == theme::MenuChoice::Kind::Shared) {
        // The shared file holds the items only; it goes into the user's writable folder.
        std::vector<theme::MenuItem> items;
        for (const theme::MenuRow& row : rows) items.push_back(row.item);
        const std::string bytes = theme::menuItemText(items);
        const std::string path = theme::writableProgramFile(programFolders(s), choice.fileName);
        // An absent file compares as different from any text, even an empty one, so it is created;
        // a file with the same bytes is left alone.
        if (ini::readFileIfExists(path) != bytes) ini::replaceFileAtomically(path, bytes);
        if (theme::storedSettingText(theme::setting::MainMenu) != choice.fileName)
            theme::storeSetting(theme::setting::MainMenu, choice.fileName);
        // After the default choice, text holds the file name put in its place, so the box now
        // names the file that was written.
        showMainMenuChoice(text);
    }
    ini::update(theme::objectFilePath(s.themePath, "desktop0"), [&](ini::IniFile& file) {
        TextCodec codec(file, s);
        // An absent choice reads as the empty one: it stays absent until another is chosen.
        const std::string local = codec.encode(QString::fromStdString(theme::localMenuValue(text)));
        // The section's type goes with it: a theme without the section keeps none.
        if (file.value(theme::kMenuChoiceSection, "localmenu").value_or("") != local) {
            file.writeString(theme::kMenuChoiceSection, "localmenu", local);
            // As a number: a stored type that reads as the same keeps its spelling.
            file.writeInteger(theme::kMenuChoiceSection, "type", std::stoll(std::string(theme::kMenuChoiceType)));
        }
        // For "no menu" loadMainMenu returns before it loads an appearance, so the controls may
        // hold values that do not belong to this menu; neither they nor the pictures are written.
        if (choice.kind != theme::MenuChoice::Kind::None) writeAppearance(file);
    });
    s.themeWideChanged = true;
    if (choice.kind != theme::MenuChoice::Kind::None) writePictures();
}

// One table serves loading, writing and the snapshot, so a key added here takes part in all three.
// The font rows have no reader because loadAppearance lets font_ read its own keys.
std::vector<KeyBinding> MenuPage::appearanceTable(const TextCodec& codec) {
    auto number = [](long long n) { return std::optional<std::string>(std::to_string(n)); };
    std::vector<KeyBinding> rows = {
        {"type", nullptr, Read::none(), Write::constant(std::string(theme::kMenuSettingsType))},
        {"showicons", "cb_showicon", Read::boolean(true), Write::boolean()},
        {"iconsize", nullptr,
         Read::custom([this](const std::optional<std::string>& v) {
             bool ok = false;
             // A missing value selects index 1. A stored value selects its item if there is one:
             // "0" gives the first, while "abc" or a number past the end gives -1, nothing chosen.
             int index = v ? QString::fromStdString(*v).trimmed().toInt(&ok) : 1;
             iconSize_->setCurrentIndex(ok && index >= 0 && index < iconSize_->count() ? index : v ? -1 : 1);
         }),
         Write::custom([this, number]() -> std::optional<std::string> {
             // With nothing chosen no value is offered, so a stored size that the box could not
             // show is not replaced by a guess.
             if (iconSize_->currentIndex() < 0) return std::nullopt;
             return number(iconSize_->currentIndex());
         })},
        {"itemheight", "e_menuheight", Read::integer(34), Write::integerFromField()},
    };
    for (int i = 0; i < 4; ++i)
        rows.push_back({kColourKeys[i], kColourNames[i], Read::colour(kColourDefaults[i]), Write::colour()});
    // The codec by value: the binder runs the rows again when the load has ended.
    rows.push_back({"fontname", nullptr, Read::none(), Write::custom([this, codec] {
                        // Encoded when the row is run, so the name is the one font_ holds at that
                        // moment.
                        return std::optional<std::string>(codec.encode(font_.name));
                    })});
    rows.push_back({"fontsize", nullptr, Read::none(), Write::custom([this, number] { return number(font_.size); })});
    for (int i = 4; i < 6; ++i)
        rows.push_back({kColourKeys[i], kColourNames[i], Read::colour(kColourDefaults[i]), Write::colour()});
    rows.push_back({"fontstyle", nullptr, Read::none(), Write::custom([this]() -> std::optional<std::string> {
                        // The style letter is made from bold and italic alone. For a font that is
                        // underlined or struck out no value is given, rather than a letter that
                        // drops part of the style.
                        if (font_.underline || font_.strikeOut) return std::nullopt;
                        return std::string(theme::objectFontStyleLetter({font_.bold, font_.italic}));
                    })});
    return rows;
}

// Fills the controls, the font and the three pictures under one guard, then takes the snapshot,
// draws the preview and reports what failed. A picture that can't be read does not stop the load:
// its slot stays empty and the message waits until the page is complete.
void MenuPage::loadAppearance(const ini::IniFile& file, const std::string& pictureBase) {
    std::vector<std::string> problems;
    {
        // The preview is drawn once, when every control holds the appearance.
        FillGuard guard(*this);
        TextCodec codec(file, state());
        const std::string section(theme::kMenuSettingsSection);
        loadKeys(appearanceTable(codec), file, section, codec);
        font_.readKeys(file, section, codec);
        // Must follow both reads: loadKeys has filled swatch 4, and its colour replaces whatever
        // readKeys left in the font.
        font_.colour = colours_[4]->colour();
        fontSummary_->setText(font_.summary());
        pictureBase_ = pictureBase;
        for (int n = 0; n < theme::kSidebarPictureCount; ++n) {
            // Cleared before the file is looked for, so a missing or unreadable picture does not
            // leave the one of the menu shown before.
            pictures_[n] = {};
            pictureChanged_[n] = false;
            // Slots count from 0 and file numbers from 1: the tile picture, slot 1, is file number
            // 2.
            const std::string path = theme::themeFilePath(state().themePath, theme::sidebarPictureFile(pictureBase, n + 1));
            if (!theme::fileExists(path)) continue;
            try {
                if (auto picture = readSidebarPicture(path)) pictures_[n] = *picture;
            } catch (const UserError& e) {
                problems.push_back(e.what());
            }
        }
    }
    try {
        // Records what a write would produce right after the load. An item height that is not
        // valid makes the snapshot throw, which must not fail the load.
        loadedAppearance_ = appearanceSnapshot();
    } catch (const UserError&) {
        loadedAppearance_ = "\n" + itemHeight_->text().toStdString();  // only a valid height can match it
    }
    redrawPreview();
    for (const std::string& problem : problems) dialogs().showError(this, QString::fromStdString(problem));
}

// Also run on a scratch file by appearanceSnapshot, so it must change nothing besides the file it
// is given.
void MenuPage::writeAppearance(ini::IniFile& file) {
    TextCodec codec(file, state());
    writeKeys(appearanceTable(codec), file, theme::kMenuSettingsSection, codec);
}

void MenuPage::writePictures() {
    // A picture is written when it was changed since the load, so that an
    // apply leaves the files it did not touch as they are; an empty or
    // one-pixel picture is not written and its old file stays.
    for (int n = 0; n < theme::kSidebarPictureCount; ++n) {
        if (!pictureChanged_[n] || pictures_[n].width <= 1) continue;
        const std::string path = theme::themeFilePath(state().themePath, theme::sidebarPictureFile(pictureBase_, n + 1));
        // The picture is stored as a bitmap whatever it was opened from, so a JPEG or a strip
        // frame becomes a bitmap on apply.
        formats::writeFileAtomically(path, formats::encodeBmp(pictures_[n]));
        // Cleared after the write: if that throws, the mark stays and the next apply tries this
        // picture again.
        pictureChanged_[n] = false;
    }
}

// Writes the appearance into an empty ini file in memory and returns its bytes, so two states can
// be compared as text. It throws UserError for an invalid item height, and writeMainMenu calls it
// just for that check.
std::string MenuPage::appearanceSnapshot() {
    ini::IniFile scratch = ini::IniFile::fromBytes("menusettings", "");
    writeAppearance(scratch);
    return scratch.bytes();
}

// The common end of the edits on this tab. Leaving early while filling keeps a load from marking
// the page as changed and from redrawing for each control.
void MenuPage::appearanceChanged() {
    if (filling()) return;
    markDirty();
    redrawPreview();
}

void MenuPage::redrawPreview() {
    preview_->setPixmap(QPixmap::fromImage(drawPreview()));
}

// Paints from back to front: background, frame, sidebar strip, selected band, icons, texts and
// lines. The positions depend on the item height, so with a height that is no number only the
// background and frame are drawn.
QImage MenuPage::drawPreview() const {
    using Layout = theme::MenuPreviewLayout;
    bool ok = false;
    int h = itemHeight_->text().trimmed().toInt(&ok);
    QImage image(Layout::kWidth, Layout::kHeight, QImage::Format_RGB32);
    image.fill(qColorFromRef(colours_[0]->colour()));
    QPainter p(&image);
    // The raised frame.
    const int right = Layout::kWidth - 1, bottom = Layout::kHeight - 1;
    p.setPen(Qt::white);
    p.drawLine(0, 0, right, 0);
    p.drawLine(0, 0, 0, bottom);
    p.drawLine(1, 1, right - 1, 1);
    p.drawLine(1, 1, 1, bottom - 1);
    // Drawn after the white lines, so the shared corner pixels at top right and bottom left end up
    // black.
    p.setPen(Qt::black);
    p.drawLine(right, 0, right, bottom);
    p.drawLine(0, bottom, right, bottom);
    p.setPen(QColor(128, 128, 128));
    p.drawLine(right - 1, 1, right - 1, bottom - 1);
    p.drawLine(1, bottom - 1, right - 1, bottom - 1);
    if (!ok) return image;  // the height is reported when the page is written

    const Image& top = pictures_[0];
    const Image& tile = pictures_[1];
    const Image& lower = pictures_[2];
    // Measured with the same font the texts are drawn in further down; the layout relies on this
    // height.
    QFontMetrics metrics(font_.toQFont());
    Layout layout = theme::menuPreviewLayout(tile.width, h, showIcons_->isChecked(), iconSize_->currentIndex(),
                                             metrics.height());
    // The tile's width is the width of the sidebar. Without a tile there is no strip, and the top
    // and bottom pictures do not appear; wider ones are cut at its edge.
    if (tile.width > 0) {
        QImage strip(tile.width, 257, QImage::Format_RGB32);
        strip.fill(qColorFromRef(colours_[0]->colour()));
        QPainter s(&strip);
        QImage tileImage = toQImage(tile);
        // A tile 100 pixels high is drawn at 0, 100 and 200. The test for a positive height is
        // needed because y would otherwise never advance. The top and bottom pictures follow, so
        // they cover the tiles.
        for (int y = 0; y <= 256 && tile.height > 0; y += tile.height) s.drawImage(0, y, tileImage);
        if (top.width > 0) s.drawImage(0, 0, toQImage(top));
        if (lower.width > 0) s.drawImage(0, 259 - lower.height, toQImage(lower));
        // The painter must be finished with the strip before the strip is drawn as an image.
        s.end();
        p.drawImage(2, 2, strip);
    }
    // A rectangle made from two points includes both, so the band reaches column 159, where the
    // lines drawn last end as well.
    p.fillRect(QRect(QPoint(layout.textLeft, layout.bandTop), QPoint(159, layout.bandBottom)),
               qColorFromRef(colours_[1]->colour()));
    if (layout.iconSize > 0) {
        // A sample icon in the icon column, at the chosen size.
        static const bool resources = (initEditorResources(), true);
        (void)resources;
        // Sizes up to 16 use the small picture and larger ones the big one; drawing into the
        // target rectangle scales it to the chosen size.
        QImage icon(layout.iconSize <= 16 ? ":/kae/kae16.png" : ":/kae/kae.png");
        QRect target0(layout.iconX, layout.iconY[0], layout.iconSize, layout.iconSize);
        p.drawImage(target0, icon);
        p.drawImage(target0.translated(0, h), icon);
    }
    p.setFont(font_.toQFont());
    const i18n::LanguageSource language = interfaceLanguageSource(services().state);
    const QString texts[2] = {QString::fromStdString(i18n::labelText(language, 64)),
                              QString::fromStdString(i18n::labelText(language, 65))};
    // The first text takes font colour 4 and the second, the selected item, font colour 5.
    for (int i = 0; i < 2; ++i) {
        p.setPen(qColorFromRef(colours_[4 + i]->colour()));
        // Qt places text by its baseline while the layout gives the top edge, so the ascent is
        // added: top 10 and ascent 12 draw at 22.
        p.drawText(layout.textX, layout.textY[i] + metrics.ascent(), texts[i]);
    }
    p.setPen(qColorFromRef(colours_[2]->colour()));
    p.drawLine(layout.textLeft, layout.lineY[0], 159, layout.lineY[0]);
    p.setPen(qColorFromRef(colours_[3]->colour()));
    p.drawLine(layout.textLeft, layout.lineY[1], 159, layout.lineY[1]);
    return image;
}

void MenuPage::openPicture() {
    QString caption = languageText(state(), "labels", "sav1", "Graphic files");
    // A translated caption of fewer than five characters is taken as unusable and replaced by the
    // English one.
    if (caption.size() < 5) caption = "Graphic files";
    QString chosen = dialogs().chooseOpenFile(
        this, "Open picture", QString::fromStdString(state().themePath),
        qtFileFilter(caption + " (*.bmp;*.jpg;*.jpeg;*.btn3) |*.bmp;*.jpg;*.jpeg;*.btn3"));
    if (chosen.isEmpty()) return;
    std::optional<Image> picture;
    try {
        // Read into a local first, so a file that fails to decode or is of another kind leaves the
        // current picture in place.
        picture = readSidebarPicture(chosen.toStdString());
    } catch (const UserError& e) {
        dialogs().showError(this, QString::fromStdString(e.what()));
        return;
    }
    if (!picture) {
        dialogs().showNotice(this, QFileInfo(chosen).fileName() +
                                       ": sidebar pictures are bitmap (.bmp), JPEG (.jpg, .jpeg) or button strip (.btn3) files.");
        return;
    }
    // The index is -1 when nothing is selected in the box; it then means the top picture instead
    // of reaching outside the array.
    int n = std::max(0, pictureChoice_->currentIndex());
    pictures_[n] = *picture;
    // The file is not written yet: the mark tells writePictures to do so on apply.
    pictureChanged_[n] = true;
    appearanceChanged();
}

void MenuPage::pastePicture() {
    QImage image = QApplication::clipboard()->image();
    if (image.isNull()) return;
    int n = std::max(0, pictureChoice_->currentIndex());
    // The conversion drops any transparency of the clipboard image, and the loop below sets the
    // alpha that this format leaves without meaning.
    pictures_[n] = fromQImage(image.convertToFormat(QImage::Format_RGB32));
    for (Rgba& p : pictures_[n].pixels) p.a = 255;
    pictureChanged_[n] = true;
    appearanceChanged();
}

void MenuPage::copyPicture() {
    int n = std::max(0, pictureChoice_->currentIndex());
    if (pictures_[n].width <= 0) return;
    QApplication::clipboard()->setImage(toQImage(pictures_[n]).convertToFormat(QImage::Format_RGB32));
}

// Unlike opening or pasting, this acts on the theme folder at once and does not wait for an apply.
void MenuPage::deletePicture() {
    int n = std::max(0, pictureChoice_->currentIndex());
    pictures_[n] = {};
    // A picture opened or pasted earlier but not yet applied is dropped as well, so writePictures
    // has nothing left to write for this slot.
    pictureChanged_[n] = false;
    const std::string path = theme::themeFilePath(state().themePath, theme::sidebarPictureFile(pictureBase_, n + 1));
    try {
        if (theme::fileExists(path)) {
            // Opened only when there is a file to remove, and it stays open until the removal is
            // done.
            ini::JournalStepScope step("delete of " + theme::sidebarPictureFile(pictureBase_, n + 1));
            ini::removeFile(path);
        }
    } catch (const std::exception& e) {
        dialogs().showError(this, QString::fromStdString(e.what()));
    }
    appearanceChanged();
}

void MenuPage::chooseFont() {
    // On false the page is left as it was: no new summary and no mark of a change.
    if (!choosePageFont(dialogs(), this, font_)) return;
    fontSummary_->setText(font_.summary());
    appearanceChanged();
}

}  // namespace kae::app
