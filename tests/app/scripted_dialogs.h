#pragma once
// Dialogs answered by script: each question takes the next queued answer and
// is recorded, so a test can check what the editor asked.

#include <QStringList>
#include <deque>

#include "app/dialogs.h"

namespace kae::test {

class ScriptedDialogs : public kae::app::Dialogs {
public:
    std::deque<bool> yesNoAnswers;
    std::deque<QString> fileAnswers;  // for open, save and folder choosers
    std::deque<QString> textAnswers;
    std::deque<int> filterAnswers;  // the filter chosen in a save chooser; none queued: unknown (-1)
    std::deque<QFont> fontAnswers;    // none queued: the font chooser is cancelled
    std::deque<QColor> colorAnswers;  // none queued: the colour chooser is cancelled
    QStringList asked;                 // every question, notice and error, in order
    QStringList proposedPaths;         // what each save chooser proposed, in order

    bool askYesNo(QWidget*, const QString& text) override {
        asked << "question: " + text;
        if (yesNoAnswers.empty()) return false;
        bool answer = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return answer;
    }
    void showNotice(QWidget*, const QString& text) override { asked << "notice: " + text; }
    void showError(QWidget*, const QString& text) override { asked << "error: " + text; }
    QString chooseOpenFile(QWidget*, const QString& caption, const QString&, const QString& filter) override {
        asked << "open: " + caption + " | " + filter;
        return nextFile();
    }
    QString chooseSaveFile(QWidget*, const QString& caption, const QString& proposedPath, const QString& filter,
                           int* chosenFilter = nullptr) override {
        asked << "save: " + caption + " | " + filter;
        proposedPaths << proposedPath;
        int filterAnswer = -1;
        if (!filterAnswers.empty()) {
            filterAnswer = filterAnswers.front();
            filterAnswers.pop_front();
        }
        if (chosenFilter) *chosenFilter = filterAnswer;
        return nextFile();
    }
    QString chooseFolder(QWidget*, const QString& caption, const QString&) override {
        asked << "folder: " + caption;
        return nextFile();
    }
    std::optional<QColor> chooseColor(QWidget*, const QColor& preset) override {
        asked << "colour: " + preset.name();
        if (colorAnswers.empty()) return std::nullopt;
        QColor answer = colorAnswers.front();
        colorAnswers.pop_front();
        return answer;
    }
    std::optional<QFont> chooseFont(QWidget*, const QFont& initial) override {
        asked << QString("font: %1, %2%3%4").arg(initial.family()).arg(initial.pointSize())
                     .arg(initial.bold() ? ", bold" : "").arg(initial.italic() ? ", italic" : "");
        if (fontAnswers.empty()) return std::nullopt;
        QFont answer = fontAnswers.front();
        fontAnswers.pop_front();
        return answer;
    }
    std::optional<QString> askText(QWidget*, const QString& caption, const QString&, const QString&) override {
        asked << "text: " + caption;
        if (textAnswers.empty()) return std::nullopt;
        QString answer = textAnswers.front();
        textAnswers.pop_front();
        return answer;
    }

private:
    QString nextFile() {
        if (fileAnswers.empty()) return {};
        QString answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }
};

}  // namespace kae::test
