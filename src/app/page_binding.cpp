/*
 * Carries values between an INI section and a page's controls, one table row at a time.
 * KeyBinder::load fills the controls and records the stored texts, settle then notes what the rows
 * would write untouched, and write compares the controls with that note to choose between the
 * stored text, a new text and no key at all. The record lives in AfterLoad, keyed by file, section
 * and key, so settle must run after the load and before the user edits. A user's bad input travels
 * as UserError, a table that does not fit its page as std::logic_error.
 */
#include "app/page_binding.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <stdexcept>

#include "app/widgets/colour_swatch.h"
#include "core/text/charset.h"
#include "core/text/codepage.h"
#include "core/i18n/language.h"
#include "core/theme/editor_state.h"
#include "core/theme/encodings.h"
#include "core/theme/page_values.h"
#include "core/error.h"
#include "core/ini/ini_syntax.h"

namespace kae::app {

TextCodec::TextCodec(const ini::IniFile& file, const EditorState& state) : TextCodec(file.encoding(), state) {}

// The code page is fixed here; a later change of state.language does not reach a codec already
// made, nor its copies in KeyBinder's pending rows.
TextCodec::TextCodec(ini::TextEncoding encoding, const EditorState& state)
    : codePage_(encoding == ini::TextEncoding::CodePage ? i18n::codePageForLanguage(i18n::languageName(state.language))
                                                        : i18n::kUtf8CodePage) {}

// UTF-8 is the step between: the code page's bytes become UTF-8 and then a QString, and encode
// goes the same way back.
QString TextCodec::decode(std::string_view bytes) const {
    return QString::fromStdString(i18n::decodeCodePage(bytes, codePage_));
}

std::string TextCodec::encode(const QString& text) const { return i18n::encodeCodePage(text.toStdString(), codePage_); }

namespace {

QWidget* control(QWidget& page, const KeyBinding& row) {
    if (!row.control) return nullptr;
    auto* w = page.findChild<QWidget*>(QString::fromLatin1(row.control));
    // A table naming a control the page lacks is a programming error.
    if (!w) throw std::logic_error(std::string("page has no control ") + row.control);
    return w;
}

// A slider or spin box clamps to its range while a line edit shows the number whole. On a slider
// ending at 100 a stored 150 shows as 100; settle then notes "=100", so an untouched slider still
// gives back 150.
void setInteger(QWidget* w, long long v) {
    if (auto* s = qobject_cast<QSlider*>(w)) s->setValue(int(v));
    else if (auto* b = qobject_cast<QSpinBox*>(w)) b->setValue(int(v));
    else if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(QString::number(v));
    else throw std::logic_error("control holds no integer: " + w->objectName().toStdString());
}

// Typed text goes through the field rule and can throw UserError; a slider or spin box has a
// number ready.
long long integerOf(QWidget* w) {
    if (auto* s = qobject_cast<QSlider*>(w)) return s->value();
    if (auto* b = qobject_cast<QSpinBox*>(w)) return b->value();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return theme::integerFromField(e->text().toStdString());
    throw std::logic_error("control holds no integer: " + w->objectName().toStdString());
}

QLineEdit* lineEdit(QWidget* w) {
    auto* e = qobject_cast<QLineEdit*>(w);
    if (!e) throw std::logic_error("control holds no text: " + (w ? w->objectName().toStdString() : "none"));
    return e;
}

// The NUL between the parts keeps their borders apart: section "ab" with key "c" cannot meet
// section "a" with key "bc". Blanks around section and key are dropped, so " Form " and "form"
// give the same place.
std::string place(const ini::IniFile& file, std::string_view section, const char* key) {
    // Names compare without regard to ASCII case, as the store finds them.
    std::string text = file.path() + '\0' + std::string(ini::trimBlanks(section)) + '\0' + std::string(ini::trimBlanks(key));
    // Bytes outside A to Z stay as they are, so the result does not depend on the locale or the
    // code page.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

// The text a row writes, nullopt for none. Throws UserError for a field
// that does not convert, or a text the code page cannot hold.
std::optional<std::string> writtenText(QWidget& page, const KeyBinding& row, const TextCodec& codec) {
    // The lookup comes before the kind is known, so a misspelt control name throws even for a
    // constant. A row without a control gets null here, which the kinds that read no control leave
    // alone.
    QWidget* w = control(page, row);
    const Write& wr = row.write;
    switch (wr.kind) {
    case Write::Kind::None: return std::nullopt;
    case Write::Kind::Text: return codec.encode(lineEdit(w)->text());
    case Write::Kind::Command: return theme::encodeCommand(codec.encode(lineEdit(w)->text()));
    case Write::Kind::IntegerFromField:
        return std::to_string(theme::integerFromField(lineEdit(w)->text().toStdString()));
    case Write::Kind::Integer: return std::to_string(integerOf(w));
    case Write::Kind::Boolean:
        if (auto* b = qobject_cast<QAbstractButton*>(w)) return std::string(b->isChecked() ? "1" : "0");
        throw std::logic_error(std::string("control holds no boolean: ") + row.control);
    case Write::Kind::Colour:
        if (auto* s = qobject_cast<ColourSwatch*>(w)) return std::to_string(s->storedValue());
        throw std::logic_error(std::string("control holds no colour: ") + row.control);
    case Write::Kind::Constant: return wr.constantValue;
    // Custom writers also run to compare: once at settle and up to three times in one write. They
    // must therefore have no side effects; work that has some belongs in an Action.
    case Write::Kind::Custom:
    case Write::Kind::Action: return wr.customWrite();
    }
    return std::nullopt;
}

// What a row writes now ("=" and the text, "-" for nothing), or, when its
// field does not convert, "!" and the message: compared with the same taken
// right after the load, it says whether the user changed the row.
std::string writtenToken(QWidget& page, const KeyBinding& row, const TextCodec& codec) {
    // settle passes Action rows through here too, and running one there would write its files on a
    // mere load.
    if (row.write.kind == Write::Kind::Action) return "*";  // never run to compare
    try {
        std::optional<std::string> text = writtenText(page, row, codec);
        // The prefix keeps an empty text, "=", apart from no text, "-".
        return text ? "=" + *text : std::string("-");
    } catch (const UserError& e) {
        // A stored text that is no integer gives the same message at settle and at the apply, so
        // the untouched row counts as unchanged and does not stop the apply.
        return std::string("!") + e.what();
    }
}

void readRow(QWidget& page, const KeyBinding& row, const ini::IniFile& file, std::string_view section,
             const TextCodec& codec) {
    QWidget* w = control(page, row);
    const Read& r = row.read;
    switch (r.kind) {
    case Read::Kind::None: break;
    case Read::Kind::Text: lineEdit(w)->setText(codec.decode(file.readString(section, row.key, r.fallback))); break;
    case Read::Kind::Command:
        lineEdit(w)->setText(codec.decode(theme::decodeCommand(file.readString(section, row.key, r.fallback))));
        break;
    case Read::Kind::Boolean:
        if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setChecked(file.readBool(section, row.key, r.number != 0));
        else throw std::logic_error(std::string("control holds no boolean: ") + row.control);
        break;
    case Read::Kind::Integer: setInteger(w, file.readInteger(section, row.key, int(r.number))); break;
    case Read::Kind::Colour:
        // The fallback passes through int and comes back whole: 4278190080 becomes -16777216, and
        // the cast to uint32_t makes it 4278190080 again.
        if (auto* s = qobject_cast<ColourSwatch*>(w)) s->setColour(uint32_t(file.readInteger(section, row.key, int(r.number))));
        else throw std::logic_error(std::string("control holds no colour: ") + row.control);
        break;
    // The reader gets nullopt for an absent key and has to supply its own default.
    case Read::Kind::Custom: r.customRead(file.value(section, row.key)); break;
    }
}

}  // namespace

int storedInteger(const std::optional<std::string>& stored, int fallback) {
    return stored ? ini::parseStoredInteger(*stored).value_or(fallback) : fallback;
}

// Replaces an earlier record of the same place. Until it is settled, the three queries below
// answer as if the row were unknown.
void AfterLoad::record(std::string place, std::optional<std::string> stored) {
    rows_[std::move(place)] = Row{std::move(stored), {}, false};
}

// The first text taken for a place stands: when two pending rows share a key, the second one's
// text is ignored.
void AfterLoad::settle(const std::string& place, std::string written) {
    auto it = rows_.find(place);
    if (it == rows_.end() || it->second.settled) return;
    it->second.written = std::move(written);
    it->second.settled = true;
}

void AfterLoad::written(const std::string& place, std::optional<std::string> stored, std::string writtenNow) {
    rows_[place] = Row{std::move(stored), std::move(writtenNow), true};
}

// A nullopt does not tell a changed row from an absent key, an unsettled row or an unknown place;
// unchangedAbsent singles out the absent key.
std::optional<std::string> AfterLoad::unchanged(const std::string& place, const std::string& writtenNow) const {
    auto it = rows_.find(place);
    if (it == rows_.end() || !it->second.settled || !it->second.stored || it->second.written != writtenNow)
        return std::nullopt;
    return it->second.stored;
}

bool AfterLoad::unchangedAbsent(const std::string& place, const std::string& writtenNow) const {
    auto it = rows_.find(place);
    return it != rows_.end() && it->second.settled && !it->second.stored && it->second.written == writtenNow;
}

// Compares no text, which lets write ask it about Action rows, whose token is not comparable.
bool AfterLoad::absentAtLoad(const std::string& place) const {
    auto it = rows_.find(place);
    return it != rows_.end() && it->second.settled && !it->second.stored;
}

// Also withdraws writeAbsentKeys, so that request has to come after the clear. load does not call
// this itself, since several loads may add up to one page.
void KeyBinder::clear() {
    afterLoad_.clear();
    pending_.clear();
    loadedControls_.clear();
    writeAbsent_ = false;
}

void KeyBinder::load(std::span<const KeyBinding> rows, const ini::IniFile& file, std::string_view section,
                     const TextCodec& codec) {
    for (const KeyBinding& row : rows) {
        readRow(page_, row, file, section, codec);
        if (row.control && row.read.kind != Read::Kind::None)
            loadedControls_.push_back({std::string(section), row.key, row.control});
        std::string where = place(file, section, row.key);
        afterLoad_.record(where, file.value(section, row.key));
        // Row and codec are copied because settle runs after this call, when the caller's table
        // may be gone. The copy still points at the key and control names, so those strings must
        // live until then.
        pending_.push_back({std::move(where), row, codec});
    }
}

// Tokens wait until the loads are over because a later row's custom reader may still alter a
// control read earlier; a token taken too soon would make that look like the user's edit.
void KeyBinder::settle() {
    for (const Pending& p : pending_) afterLoad_.settle(p.place, writtenToken(page_, p.row, p.codec));
    pending_.clear();
}

void KeyBinder::write(std::span<const KeyBinding> rows, ini::IniFile& file, std::string_view section,
                      const TextCodec& codec, const std::function<bool(const KeyBinding&)>& skip) {
    // Whether this write gives the section a text the user changed: its
    // constant keys (the kind's "type") then go with it, so a section the
    // write makes, or one that lacked them, is whole.
    bool changesSection = writeAbsent_;
    for (const KeyBinding& row : rows) {
        if (changesSection) break;
        const Write::Kind kind = row.write.kind;
        if ((skip && skip(row)) || kind == Write::Kind::None || kind == Write::Kind::Action ||
            kind == Write::Kind::Constant)
            continue;
        const std::string where = place(file, section, row.key);
        const std::string token = writtenToken(page_, row, codec);
        // A place that was never loaded is neither unchanged nor unchanged and absent, so it
        // counts as a change.
        changesSection = !afterLoad_.unchanged(where, token) && !afterLoad_.unchangedAbsent(where, token);
    }
    for (const KeyBinding& row : rows) {
        if (skip && skip(row)) continue;
        if (row.write.kind == Write::Kind::None) continue;
        const bool action = row.write.kind == Write::Kind::Action;
        const std::string where = place(file, section, row.key);
        const std::string token = action ? std::string() : writtenToken(page_, row, codec);
        // Comes before the constant rule below, so a constant stored with another value keeps that
        // value even when other rows changed.
        if (std::optional<std::string> stored = action ? std::nullopt : afterLoad_.unchanged(where, token)) {
            file.writeString(section, row.key, *stored);  // as stored: changes no byte
            continue;
        }
        // Example: a section lacks "type" and the user edits its caption. The caption's row sets
        // changesSection, so "type" is written as well; without an edit it would stay absent.
        const bool constantGoesWith = row.write.kind == Write::Kind::Constant && changesSection;
        if (!action && !writeAbsent_ && !constantGoesWith && afterLoad_.unchangedAbsent(where, token))
            continue;  // stays absent
        // A bad field throws here, but the rows before it are already recorded as written, so the
        // next apply finds them unchanged.
        std::optional<std::string> text = writtenText(page_, row, codec);
        if (!text) continue;
        // A row that writes files names none where the section named none: the key stays absent.
        if (action && text->empty() && !writeAbsent_ && afterLoad_.absentAtLoad(where)) continue;
        // For these kinds writtenText built the text with std::to_string, so stoll meets nothing
        // but digits and a sign.
        if (row.write.kind == Write::Kind::Integer || row.write.kind == Write::Kind::IntegerFromField ||
            row.write.kind == Write::Kind::Colour)
            file.writeInteger(section, row.key, std::stoll(*text));
        else file.writeString(section, row.key, *text);
        // The value is read back from the file so that the record holds what the store kept,
        // paired with the token the control gave before the write.
        if (!action) afterLoad_.written(where, file.value(section, row.key), token);
    }
}

}  // namespace kae::app
