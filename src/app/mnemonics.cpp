/*
 * Gives the captions under a widget Alt+letters that do not clash where a free letter is left.
 * assignMnemonics() gathers the widgets that count as captions, hands their texts to
 * chooseMnemonics() as one list, and writes the chosen letters back as '&' marks. The texts and
 * the widgets are matched by index, so both lists must keep the same order.
 */
#include "app/mnemonics.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QToolButton>

namespace kae::app {

namespace {

// The position of an existing mnemonic ("&File"), or -1; "&&" is a plain '&'.
int existingMnemonic(const QString& caption) {
    // Stops one short of the end, so a trailing '&' counts as no mnemonic and caption[i + 1] stays
    // in range.
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            // Steps over the second '&' of a pair. In "Save && &Close" the pair at 5 and 6 is
            // passed and the result is 9, the 'C'.
            ++i;
            continue;
        }
        return i + 1;
    }
    return -1;
}

bool isCaptionOf(QWidget* w) {
    // Without a buddy a label's letter would have no field to focus.
    if (auto* label = qobject_cast<QLabel*>(w)) return label->buddy() != nullptr && label->textFormat() != Qt::RichText;
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w) || qobject_cast<QPushButton*>(w)) return true;
    if (auto* tool = qobject_cast<QToolButton*>(w))  // a word, not a glyph such as "..." or "▲"
        return tool->text().size() > 3 && tool->text().at(0).isLetter();
    return false;
}

// Call this and setCaptionText() only for widgets that isCaptionOf() accepts: whatever is not a
// label is cast to a button unchecked.
QString captionText(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    return static_cast<QAbstractButton*>(w)->text();
}

void setCaptionText(QWidget* w, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(w)) label->setText(text);
    else static_cast<QAbstractButton*>(w)->setText(text);
}

}  // namespace

std::vector<int> chooseMnemonics(const QStringList& captions) {
    std::vector<int> chosen(size_t(captions.size()), -1);
    QSet<QChar> used;
    // Existing mnemonics are collected from the whole list first, so a chosen letter cannot clash
    // with one that stands further down.
    for (int i = 0; i < captions.size(); ++i) {
        int at = existingMnemonic(captions[i]);
        if (at >= 0) {
            chosen[size_t(i)] = at;
            used.insert(captions[i][at].toLower());
        }
    }
    for (int i = 0; i < captions.size(); ++i) {
        if (chosen[size_t(i)] >= 0) continue;
        const QString& text = captions[i];
        // Earlier captions choose first. For "Save", "Send" and "Select" the picks are 'S' at 0,
        // 'e' at 1 and 'l' at 2, as 'S' and then 'e' are taken.
        auto pick = [&](bool wordStartsOnly) {
            for (int c = 0; c < text.size(); ++c) {
                QChar ch = text[c];
                if (!ch.isLetterOrNumber() || used.contains(ch.toLower())) continue;
                if (wordStartsOnly && c > 0 && text[c - 1].isLetterOrNumber()) continue;
                return c;
            }
            return -1;
        };
        int at = pick(true);
        if (at < 0) at = pick(false);
        // An empty caption, or one whose letters are all taken, keeps -1 and is left unchanged.
        if (at < 0) continue;
        chosen[size_t(i)] = at;
        used.insert(text[at].toLower());
    }
    return chosen;
}

void assignMnemonics(QWidget& scope, const std::vector<QWidget*>& exclude) {
    std::vector<QWidget*> controls;
    for (QWidget* w : scope.findChildren<QWidget*>()) {
        if (!isCaptionOf(w)) continue;
        bool excluded = false;
        // An excluded widget takes everything below it along. The pointers in `exclude` must not
        // be null.
        for (QWidget* e : exclude)
            if (e == w || e->isAncestorOf(w)) excluded = true;
        if (!excluded) controls.push_back(w);
    }
    QStringList captions;
    for (QWidget* w : controls) captions << captionText(w);
    std::vector<int> chosen = chooseMnemonics(captions);
    for (size_t i = 0; i < controls.size(); ++i) {
        QString text = captions[int(i)];
        if (chosen[i] < 0 || existingMnemonic(text) >= 0) continue;
        // A plain '&' in the caption stays plain ("&&"); the letter moves by one for each before it.
        const int before = int(text.left(chosen[i]).count('&'));
        text.replace("&", "&&");
        text.insert(chosen[i] + before, '&');
        setCaptionText(controls[i], text);
    }
}

}  // namespace kae::app
