/*
 * Edits a script file of the theme as plain text. load() works out the file's line end and whether
 * its last line has one, and shows the text with bare "\n"; apply() puts both back around the
 * encoded lines. The file name comes from the state's current element, so a page must be loaded
 * before it is applied.
 */
#include "app/pages/script_page.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/command_builder.h"
#include "app/page_binding.h"
#include "core/files/atomic_file.h"
#include "core/ini/ini_file.h"
#include "core/files/theme_folder.h"

namespace kae::app {

ScriptPage::ScriptPage(PageServices services, QWidget* parent) : PropertyPage("script", std::move(services), parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    lines_ = new QPlainTextEdit(this);
    lines_->setObjectName("Memo2");
    lines_->setAccessibleName("Commands of the script, one a line");
    lines_->setTabChangesFocus(true);
    lines_->setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(lines_, &QPlainTextEdit::textChanged, this, [this] { markDirty(); });
    layout->addWidget(lines_, 1);
    auto* row = new QHBoxLayout;
    auto* add = new QPushButton("Add command", this);
    add->setObjectName("b_script");
    connect(add, &QPushButton::clicked, this, [this, add] {
        if (!this->services().openCommandMenu) return;
        CommandTarget target;
        target.anchor = add;
        target.text = [this] { return lines_->toPlainText(); };
        target.insert = [this](const QString& command) { lines_->appendPlainText(command); };
        this->services().openCommandMenu(target);
    });
    row->addWidget(add);
    row->addStretch(1);
    layout->addLayout(row);
}

void ScriptPage::load(const PageLoad& node) {
    state().currentSection.clear();
    state().ownerFile.clear();
    state().currentElement = node.nodeText;
    std::string path = theme::themeFilePath(state().themePath, node.nodeText);
    std::string bytes = ini::readFileIfExists(path).value_or("");
    // One "\r\n" anywhere, or no line end at all, selects "\r\n"; bare "\n" is kept for files that
    // use nothing else.
    lineEnd_ = bytes.find("\r\n") != std::string::npos || bytes.find('\n') == std::string::npos ? "\r\n" : "\n";
    endsWithLineEnd_ = bytes.empty() || bytes.back() == '\n';
    std::string text = bytes;
    if (lineEnd_ == "\r\n")
        for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos;) text.erase(at, 1);
    // The last line end is remembered, not shown: "a\r\nb\r\n" becomes "a\nb", two lines in the
    // memo without an empty third.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    TextCodec codec(ini::IniFile::fromBytes(path, bytes), state());
    lines_->setPlainText(codec.decode(text));
}

void ScriptPage::apply() {
    std::string path = theme::themeFilePath(state().themePath, state().currentElement);
    TextCodec codec(ini::IniFile::fromBytes(path, ini::readFileIfExists(path).value_or("")), state());
    QStringList lines = lines_->toPlainText().split('\n');
    std::string bytes;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        bytes += codec.encode(lines[i]);
        // Lines between others get a line end in any case, the last one as the file had it.
        if (i + 1 < lines.size() || endsWithLineEnd_) bytes += lineEnd_;
    }
    // Without this, the single empty line would be written as one line end.
    if (lines.size() == 1 && lines[0].isEmpty()) bytes.clear();  // an empty memo is an empty file
    // An unchanged script is not rewritten. An absent file differs even from empty bytes, so an
    // empty script still creates it.
    if (ini::readFileIfExists(path) == bytes) return;
    ini::replaceFileAtomically(path, bytes);
}

}  // namespace kae::app
