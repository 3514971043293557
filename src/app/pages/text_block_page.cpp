/*
 * Shows one text block object in form controls and writes it back to the object's section. A
 * single key table drives both directions: load() fills the bound controls through it and then
 * sets by hand the values that have no control to read into, and apply() writes through it again.
 * The text lives either in the section or in a named file, and loadedFile_ remembers that file's
 * content so an unchanged one is not rewritten. load() has to run before apply(), because it
 * records the section and owner file that apply() writes to.
 */
#include "app/pages/text_block_page.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/dialogs.h"
#include "app/widgets/colour_swatch.h"
#include "app/widgets/page_controls.h"
#include "app/widgets/position_panel.h"
#include "app/widgets/text_file_chooser.h"
#include "app/windows/indents_window.h"
#include "core/error.h"
#include "core/text/charset.h"
#include "core/text/codepage.h"
#include "core/i18n/language.h"
#include "core/ini/ini_syntax.h"
#include "core/theme/encodings.h"
#include "core/theme/kind_keys.h"
#include "core/theme/page_values.h"
#include "core/theme/theme_files.h"

namespace kae::app {

namespace {

constexpr const char* kDefaultText = "Enter your text here.";
// In hexadecimal these are 0xFFFFFF and 0xFF00FF, so they mean the same colour whether red or blue
// sits in the low byte. They are used when the section has no colour of its own.
constexpr uint32_t kWhite = 16777215, kMagenta = 16711935;



}  // namespace

TextBlockPage::TextBlockPage(PageServices services, QWidget* parent)
    : PropertyPage("Text", std::move(services), parent) {
    buildLayout();
}

void TextBlockPage::buildLayout() {
    // Captures only the page pointer, so each connection can hold its own copy. The textChanged
    // signals it is connected to fire for text set by code as well as for typing.
    auto dirty = [this] { markDirty(); };
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);

    position_ = new PositionPanel(services(), this);
    outer->addWidget(position_);

    // The text file: its name, the chooser and the clear button.
    auto* fileRow = new QHBoxLayout;
    fileName_ = new QLineEdit(this);
    fileName_->setObjectName("e_text");
    connect(fileName_, &QLineEdit::textChanged, this, dirty);
    fileRow->addWidget(captionFor(this, "Filename:", fileName_));
    fileRow->addWidget(fileName_, 1);
    QToolButton* browse = toolButton(this, "b_text_b", "...", "Browse");
    connect(browse, &QToolButton::clicked, this, &TextBlockPage::chooseFile);
    fileRow->addWidget(browse);
    QToolButton* clear = toolButton(this, "SpeedButton9", QStringLiteral("\u2715"), "Clear");
    connect(clear, &QToolButton::clicked, this, &TextBlockPage::clearFile);
    fileRow->addWidget(clear);
    fileRow->addSpacing(12);
    lockChanges_ = new QCheckBox("Disable editing", this);
    lockChanges_->setObjectName("lockedtext");
    connect(lockChanges_, &QCheckBox::toggled, this, dirty);
    fileRow->addWidget(lockChanges_);
    outer->addLayout(fileRow);

    // Colours, font and alignment.
    auto* styleRow = new QHBoxLayout;
    background_ = new ColourSwatch("P_color_t", dialogs(), this);
    background_->setAccessibleName("Background color");
    // The editor previews the background, so it is restyled as well. The shadow has no preview and
    // only marks the page.
    connect(background_, &ColourSwatch::chosen, this, [this] {
        showEditorStyle();
        markDirty();
    });
    shadow_ = new ColourSwatch("p_color_ts", dialogs(), this);
    shadow_->setAccessibleName("Shadow color");
    connect(shadow_, &ColourSwatch::chosen, this, dirty);
    textColour_ = new ColourSwatch("b_fcolor_t", dialogs(), this);
    textColour_->setAccessibleName("Text colour");
    // The text colour belongs to font_, and the swatch merely shows it: both the preview and the
    // "fontcolor1" writer read font_.colour. A choice that stayed in the swatch would be neither
    // shown nor stored.
    connect(textColour_, &ColourSwatch::chosen, this, [this](uint32_t colour) {
        font_.colour = colour;
        showEditorStyle();
        markDirty();
    });
    fontButton_ = toolButton(this, "b_font_t", "T", "Change Font");
    connect(fontButton_, &QToolButton::clicked, this, &TextBlockPage::chooseFont);
    fontSummary_ = new QLabel(this);
    fontSummary_->setObjectName("l_font_t");
    styleRow->addWidget(captionFor(this, "Background color", background_));
    styleRow->addWidget(background_);
    styleRow->addSpacing(8);
    styleRow->addWidget(captionFor(this, "Shadow color", shadow_));
    styleRow->addWidget(shadow_);
    styleRow->addSpacing(8);
    styleRow->addWidget(captionFor(this, "Color:", textColour_));
    styleRow->addWidget(textColour_);
    styleRow->addStretch(1);
    outer->addLayout(styleRow);
    // The font and the alignment on a row of their own.
    styleRow = new QHBoxLayout;
    styleRow->addWidget(captionFor(this, "Font :", fontButton_));
    styleRow->addWidget(fontButton_);
    styleRow->addWidget(fontSummary_);
    styleRow->addStretch(1);
    alignmentToggles_ = new QButtonGroup(this);
    alignmentToggles_->setExclusive(true);
    const char* const names[] = {"ta1", "ta2", "ta3"};
    const char* const glyphs[] = {"\u21E4", "\u2261", "\u21E5"};
    const char* const hints[] = {"Align left", "Center", "Align right"};
    for (int i = 0; i < 3; ++i) {
        QToolButton* t = toolButton(this, names[i], QString::fromUtf8(glyphs[i]), hints[i]);
        t->setCheckable(true);
        t->setFixedSize(24, 22);
        // The ids run from 1 to 3 so that the pressed toggle's id is the stored "alignment" value
        // itself.
        alignmentToggles_->addButton(t, i + 1);
        styleRow->addWidget(t);
    }
    // Pressed before the signal is connected, because the slot calls showEditorStyle() and the
    // editor does not exist yet at this point.
    alignmentToggles_->button(1)->setChecked(true);
    // One press in an exclusive group sends two signals, one for the toggle that is released and
    // one for the toggle that goes down. Only the second does the work.
    connect(alignmentToggles_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (!on) return;
        showEditorStyle();
        markDirty();
    });
    outer->addLayout(styleRow);

    editor_ = new QPlainTextEdit(this);
    editor_->setObjectName("Memo1");
    editor_->setAccessibleName("Text");
    editor_->setTabChangesFocus(true);  // Tab leaves the text for the next control
    connect(editor_, &QPlainTextEdit::textChanged, this, dirty);
    outer->addWidget(editor_, 1);
    // Has to come last: it reads the background swatch and the toggles and changes the editor, so
    // all of them must exist.
    showEditorStyle();
}

// Ties each key to a control's object name, a reader and a writer. Entries with Read::none() are
// filled by load() itself, from font_ or from a separate read. The table is built anew for each
// load and apply, and the writers that encode text hold their own copy of the codec, so it must be
// the one made for the file being handled.
std::vector<KeyBinding> TextBlockPage::keyTable(const TextCodec& codec) {
    auto number = [](long long v) { return std::optional<std::string>(std::to_string(v)); };
    // Returns a writer for indent i. The field is read when the writer runs, not when the table is
    // built, so the value written is the current one.
    auto indent = [this](int i) {
        return [this, i] {
            return std::optional<std::string>(
                std::to_string(theme::integerFromField(position_->indents().field(i).toStdString())));
        };
    };
    return {
        {"locked", "cb_lock", Read::boolean(false), Write::boolean()},
        {"type", nullptr, Read::none(), Write::constant("18")},
        {"x", "E_left", Read::integer(0), Write::integerFromField()},
        {"y", "E_top", Read::integer(0), Write::integerFromField()},
        {"width", "E_width", Read::integer(200), Write::integerFromField()},
        {"height", "E_height", Read::integer(100), Write::integerFromField()},
        {"align", nullptr, Read::none(), Write::custom([=, this] { return number(position_->alignFlags(false)); })},
        // With a file named, the lines go into that file and "text" keeps what it holds.
        {"text", nullptr, Read::none(), Write::action([this, codec]() -> std::optional<std::string> {
             // The live name field decides where the text goes, not what was loaded: typing a name
             // moves the text to a file, and clearing the name moves it back into the section at
             // the next apply.
             if (!fileName_->text().isEmpty()) {
                 saveFileIfChanged();
                 return std::nullopt;
             }
             return theme::storedTextBlock(editorLines(codec));
         })},
        {"filename", "e_text", Read::text(), Write::text()},
        // Only 1 checks "Disable editing"; another stored value stays as it is.
        {"lockchanges", "lockedtext", Read::custom([this](const std::optional<std::string>& v) {
             // A missing key also unchecks the box, which matters because the control may still
             // show the previous object's state.
             lockChanges_->setChecked(v && ini::parseStoredInteger(*v) == 1);
         }),
         Write::boolean()},
        {"backcolor", "P_color_t", Read::colour(kWhite), Write::colour()},
        {"shadowcolor", "p_color_ts", Read::colour(kMagenta), Write::colour()},
        {"fontname", nullptr, Read::none(),
         Write::custom([this, codec] { return std::optional(codec.encode(font_.name)); })},
        {"fontsize", nullptr, Read::none(), Write::custom([=, this] { return number(font_.size); })},
        {"fontcolor1", nullptr, Read::none(), Write::custom([=, this] { return number(font_.colour); })},
        {"alignment", nullptr, Read::none(), Write::custom([=, this] { return number(alignment()); })},
        {"fontstyle", nullptr, Read::none(), Write::custom([this]() -> std::optional<std::string> {
             // Returning no value leaves the stored key as it is, so bold or italic changes are
             // not written either while underline or strike-out is on.
             if (font_.underline || font_.strikeOut) return std::nullopt;  // no letter stands for these
             return std::string(theme::objectFontStyleLetter({font_.bold, font_.italic}));
         })},
        {theme::kIndentKeys[0], nullptr, Read::none(), Write::custom(indent(0))},
        {theme::kIndentKeys[1], nullptr, Read::none(), Write::custom(indent(1))},
        {theme::kIndentKeys[2], nullptr, Read::none(), Write::custom(indent(2))},
        {theme::kIndentKeys[3], nullptr, Read::none(), Write::custom(indent(3))},
    };
}

// Fills the page from the section named by the node. The order matters: the key table fills the
// file name field, and only then can the code tell whether the text comes from a file or from the
// section.
void TextBlockPage::load(const PageLoad& node) {
    state().currentSection = node.nodeText;
    state().ownerFile = node.ownerFile;
    state().currentElement = node.nodeText;
    const std::string& section = node.nodeText;
    ini::IniFile file(theme::objectFilePath(state().themePath, node.ownerFile));
    TextCodec codec(file, state());

    // The object loader's step: the page font from the font keys.
    font_.readKeys(file, section, codec);
    // Removes the previous object's text first, since the page is reused from one object to the
    // next.
    editor_->clear();
    position_->setSizeEditable(true);
    position_->setLockShown(true);
    position_->setFullToggleShown(true);
    position_->show();
    position_->indents().loadFrom(file, section);
    loadKeys(keyTable(codec), file, section, codec);
    // The table only writes "align", so its flags are read here and handed to the panel, 0 when
    // there are none.
    position_->setAlignFlags(file.readInteger(section, "align", 0));

    // Forgets the file of the object shown before. An empty storedName equals no name the user can
    // enter, so a block that starts without a file writes one at the first apply after a name is
    // typed, even if the lines happen to match an earlier file.
    loadedFile_ = LoadedFile{};
    if (!fileName_->text().isEmpty()) {
        // When no file is found the path becomes empty, and loadFile() then keeps the name but
        // shows no text.
        std::optional<std::string> path = theme::textFileToRead(state().themePath, fileName_->text().toStdString());
        loadFile(fileName_->text(), path.value_or(std::string()));
    } else {
        // Text from the section is decoded with the section's codec, while text from a file goes
        // through fileCodec(). The two may use different encodings.
        std::vector<std::string> lines = theme::textBlockLines(file.readString(section, "text", kDefaultText));
        editor_->setPlainText(codec.decode(theme::editorText(lines)));
    }

    // Other values show the default, Left, and stay as stored until a toggle is pressed.
    int stored = file.readInteger(section, "alignment", 1);
    // A stored 2 presses the centre toggle, while a stored 0 or 7 falls back to 1. The check also
    // keeps button() from being asked for an id it does not have, which would give a null pointer.
    alignmentToggles_->button(stored >= 1 && stored <= 3 ? stored : 1)->setChecked(true);
    textColour_->setColour(font_.colour);
    fontSummary_->setText(font_.summary());
    // Called explicitly because pressing a toggle that is already down sends no signal, and the
    // font and colours may have changed even when the alignment did not.
    showEditorStyle();
}

// Writes to the section and file that load() recorded. The codec is made from the file as it is
// now, and the same codec serves both the check for '%' and the writing, so what is tested is what
// gets stored.
void TextBlockPage::apply() {
    ini::update(theme::objectFilePath(state().themePath, state().ownerFile), [&](ini::IniFile& file) {
        TextCodec codec(file, state());
        // '%' ends a line in the section, so a line holding it would come back
        // as two: such a text is refused before anything is written.
        if (fileName_->text().isEmpty() && !theme::fitsTextBlockSection(editorLines(codec)))
            throw UserError("A text block keeps its text in its section only without the character %; "
                            "name a text file for this text.");
        writeKeys(keyTable(codec), file, state().currentSection, codec);
    });
}

// checkedId() is -1 when no toggle is down, which counts as left. The result therefore stays
// within 1 to 3, and showEditorStyle() relies on that for its array index.
int TextBlockPage::alignment() const {
    int id = alignmentToggles_->checkedId();
    return id >= 1 ? id : 1;
}

// Gives the editor's text as encoded lines. The codec must suit the destination, the section's
// codec for the "text" key and fileCodec() for a text file, or the comparison with
// loadedFile_.lines would be between different encodings.
std::vector<std::string> TextBlockPage::editorLines(const TextCodec& codec) const {
    return theme::editorLines(codec.encode(editor_->toPlainText()));
}

// A file carrying the UTF-8 mark is handled as UTF-8, and any other uses the code page of the
// interface language. Reading and saving both choose through here, so a file goes back in the
// encoding it came in.
TextCodec TextBlockPage::fileCodec(const theme::TextFileForm& form) const {
    return TextCodec(form.utf8Mark ? i18n::kUtf8CodePage
                                   : i18n::codePageForLanguage(i18n::languageName(services().state.language)));
}

void TextBlockPage::loadFile(const QString& storedName, const std::string& path) {
    editor_->clear();
    // Recorded before the read, so a file that is missing or fails to read counts as one with this
    // name and no lines.
    loadedFile_ = LoadedFile{storedName, {}, {}};
    if (path.empty()) return;
    try {
        if (std::optional<theme::TextFileLines> read = theme::readTextFile(path)) {
            // Keeps the lines as read, still encoded, because saveFileIfChanged() compares them
            // with the editor's text after encoding it again.
            loadedFile_.lines = read->lines;
            loadedFile_.form = read->form;
            editor_->setPlainText(fileCodec(read->form).decode(theme::editorText(read->lines)));
        }
    } catch (const UserError& e) {
        // A file that is there but cannot be read is said so; it is saved
        // again only once the user has written a text for it.
        dialogs().showError(this, QString::fromStdString(e.what()));
    }
}

// Writes the named file only if its name or its lines differ from what was last read or saved.
// Changing the name from a.txt to b.txt with the text untouched therefore still writes b.txt, in
// the form of a.txt.
void TextBlockPage::saveFileIfChanged() {
    std::vector<std::string> lines = editorLines(fileCodec(loadedFile_.form));
    if (fileName_->text() == loadedFile_.storedName && lines == loadedFile_.lines) return;
    std::string path = theme::textFileToWrite(state().themePath, fileName_->text().toStdString());
    theme::writeTextFile(path, {lines, loadedFile_.form});
    // Updated only after the write has returned. If it throws, the old record stays and the next
    // apply tries again.
    loadedFile_.storedName = fileName_->text();
    loadedFile_.lines = std::move(lines);
}

// Makes the editor preview the block's background, font, text colour and alignment. It does not
// mark the page as changed; the callers do that, so load() can use it too.
void TextBlockPage::showEditorStyle() {
    QPalette p = editor_->palette();
    p.setColor(QPalette::Base, qColorFromRef(background_->colour()));
    p.setColor(QPalette::Text, qColorFromRef(font_.colour));
    editor_->setPalette(p);
    editor_->setFont(font_.toQFont());
    // Starts from the document's present option so that only the alignment changes and settings
    // such as wrapping are kept.
    QTextOption option = editor_->document()->defaultTextOption();
    const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    option.setAlignment(alignments[alignment() - 1]);
    editor_->document()->setDefaultTextOption(option);
}

// Replaces the editor's text with the chosen file's content; cancelling leaves the name and the
// text alone. loadFile() records the same name that the field now shows, so an apply without
// further edits does not rewrite the file.
void TextBlockPage::chooseFile() {
    std::optional<ChosenTextFile> chosen =
        chooseTextFile(services(), this, TextFileChooserFor::TextBlock, fileName_->text());
    if (!chosen) return;
    fileName_->setText(chosen->storedName);
    loadFile(chosen->storedName, chosen->path.toStdString());
    markDirty();
}

// Only the controls are emptied. The file on disk is not touched, so loadedFile_ still describes
// it, and the next apply stores the empty text in the section.
void TextBlockPage::clearFile() {
    fileName_->clear();
    editor_->clear();
    markDirty();
}

// The dialog step works on font_ directly. A false result ends here, before the summary or the
// preview is refreshed or the page is marked.
void TextBlockPage::chooseFont() {
    if (!choosePageFont(dialogs(), this, font_)) return;
    fontSummary_->setText(font_.summary());
    showEditorStyle();
    markDirty();
}

}  // namespace kae::app
