#include "app/page_binding.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <stdexcept>

#include "app/widgets/colour_swatch.h"
#include "core/i18n/charset.h"
#include "core/i18n/codepage.h"
#include "core/i18n/language.h"
#include "core/theme/editor_state.h"
#include "core/theme/encodings.h"
#include "core/theme/page_values.h"

namespace kae::app {

TextCodec::TextCodec(const ini::IniFile& file, const EditorState& state) : TextCodec(file.encoding(), state) {}

TextCodec::TextCodec(ini::TextEncoding encoding, const EditorState& state)
    : codePage_(encoding == ini::TextEncoding::CodePage ? i18n::codePageForLanguage(i18n::languageName(state.language))
                                                        : i18n::kUtf8CodePage) {}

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

void setInteger(QWidget* w, long long v) {
    if (auto* s = qobject_cast<QSlider*>(w)) s->setValue(int(v));
    else if (auto* b = qobject_cast<QSpinBox*>(w)) b->setValue(int(v));
    else if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(QString::number(v));
    else throw std::logic_error("control holds no integer: " + w->objectName().toStdString());
}

long long integerOf(QWidget* w) {
    if (auto* s = qobject_cast<QSlider*>(w)) return s->value();
    if (auto* b = qobject_cast<QSpinBox*>(w)) return b->value();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return theme::integerFromText(e->text().toStdString());
    throw std::logic_error("control holds no integer: " + w->objectName().toStdString());
}

QLineEdit* lineEdit(QWidget* w) {
    auto* e = qobject_cast<QLineEdit*>(w);
    if (!e) throw std::logic_error("control holds no text: " + (w ? w->objectName().toStdString() : "none"));
    return e;
}

}  // namespace

void loadKeys(QWidget& page, std::span<const KeyBinding> rows, const ini::IniFile& file, std::string_view section,
              const TextCodec& codec) {
    for (const KeyBinding& row : rows) {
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
            if (auto* s = qobject_cast<ColourSwatch*>(w)) s->setColour(uint32_t(file.readInteger(section, row.key, int(r.number))));
            else throw std::logic_error(std::string("control holds no colour: ") + row.control);
            break;
        case Read::Kind::Custom: r.customRead(file.value(section, row.key)); break;
        }
    }
}

void writeKeys(QWidget& page, std::span<const KeyBinding> rows, ini::IniFile& file, std::string_view section,
               const TextCodec& codec, const std::function<bool(const KeyBinding&)>& skip) {
    for (const KeyBinding& row : rows) {
        if (skip && skip(row)) continue;
        QWidget* w = control(page, row);
        const Write& wr = row.write;
        switch (wr.kind) {
        case Write::Kind::None: break;
        case Write::Kind::Text: file.writeString(section, row.key, codec.encode(lineEdit(w)->text())); break;
        case Write::Kind::Command:
            file.writeString(section, row.key, theme::encodeCommand(codec.encode(lineEdit(w)->text())));
            break;
        case Write::Kind::IntegerFromText:
            file.writeInteger(section, row.key, theme::integerFromText(lineEdit(w)->text().toStdString()));
            break;
        case Write::Kind::Integer: file.writeInteger(section, row.key, integerOf(w)); break;
        case Write::Kind::Boolean:
            if (auto* b = qobject_cast<QAbstractButton*>(w)) file.writeBool(section, row.key, b->isChecked());
            else throw std::logic_error(std::string("control holds no boolean: ") + row.control);
            break;
        case Write::Kind::Colour:
            if (auto* s = qobject_cast<ColourSwatch*>(w)) file.writeInteger(section, row.key, s->storedValue());
            else throw std::logic_error(std::string("control holds no colour: ") + row.control);
            break;
        case Write::Kind::Constant: file.writeString(section, row.key, wr.constantValue); break;
        case Write::Kind::Custom:
            if (std::optional<std::string> v = wr.customWrite()) file.writeString(section, row.key, *v);
            break;
        }
    }
}

}  // namespace kae::app
