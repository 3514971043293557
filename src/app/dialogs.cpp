/*
 * Puts up Qt's stock modal dialogs and turns their outcomes into plain results: a bool, a path
 * that is empty on cancel, or an optional that is empty on cancel. Each call blocks until the user
 * answers, and nothing is kept between calls. A separate helper rewrites stored file filters into
 * the form the file choosers take, so callers convert a stored filter before passing it on.
 */
#include "app/dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QStringList>

namespace kae::app {

namespace {
const QString kCaption = QStringLiteral("Varnisk");
}

// Closing the box or pressing Escape counts as no, since only the Yes button gives true.
bool QtDialogs::askYesNo(QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, kCaption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void QtDialogs::showNotice(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, kCaption, text);
}

void QtDialogs::showError(QWidget* parent, const QString& text) { QMessageBox::critical(parent, kCaption, text); }

QString qtFileFilter(const QString& stored) {
    QStringList parts = stored.split('|');
    QStringList filters;
    // Parts go in caption and pattern pairs, so a last caption without patterns is dropped:
    // "Pictures (*.bmp ,*.jpg)|*.bmp;*.jpg|Rest" gives "Pictures (*.bmp *.jpg)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1].trimmed().replace(';', ' ');
        if (patterns.isEmpty()) continue;
        // A caption that shows its patterns "(*.bmp ,*.jpg)" shows Qt's list in
        // their place; a caption that is only its patterns shows them once.
        QString caption = parts[i].trimmed();
        if (caption.endsWith(')') && caption.lastIndexOf('(') >= 0) caption = caption.left(caption.lastIndexOf('(')).trimmed();
        filters << (caption.isEmpty() ? "(" + patterns + ")" : caption + " (" + patterns + ")");
    }
    return filters.join(";;");
}

QString QtDialogs::chooseOpenFile(QWidget* parent, const QString& caption, const QString& folder,
                                  const QString& filter) {
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString QtDialogs::chooseSaveFile(QWidget* parent, const QString& caption, const QString& proposedPath,
                                  const QString& filter, int* chosenFilter) {
    // Replacing an existing file is asked by the editor itself, in its own words.
    QString selected;
    QString path = QFileDialog::getSaveFileName(parent, caption, proposedPath, filter, &selected,
                                                QFileDialog::DontConfirmOverwrite);
    // Positions count from 0 in `filter` as passed; indexOf also gives -1 when Qt's text matches
    // no entry exactly.
    if (chosenFilter) *chosenFilter = selected.isEmpty() ? -1 : int(filter.split(QStringLiteral(";;")).indexOf(selected));
    return path;
}

QString QtDialogs::chooseFolder(QWidget* parent, const QString& caption, const QString& folder) {
    return QFileDialog::getExistingDirectory(parent, caption, folder);
}

std::optional<QColor> QtDialogs::chooseColor(QWidget* parent, const QColor& initial) {
    // Qt reports a cancelled colour dialog by an invalid colour.
    QColor color = QColorDialog::getColor(initial, parent);
    if (!color.isValid()) return std::nullopt;
    return color;
}

std::optional<QFont> QtDialogs::chooseFont(QWidget* parent, const QFont& initial) {
    bool ok = false;
    QFont font = QFontDialog::getFont(&ok, initial, parent);
    // A cancelled dialog still returns a usable font, so only the flag tells the two apart.
    if (!ok) return std::nullopt;
    return font;
}

std::optional<QString> QtDialogs::askText(QWidget* parent, const QString& caption, const QString& prompt,
                                          const QString& initial) {
    bool ok = false;
    QString text = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, initial, &ok);
    // The flag keeps an accepted empty text distinct from a cancel.
    if (!ok) return std::nullopt;
    return text;
}

}  // namespace kae::app
