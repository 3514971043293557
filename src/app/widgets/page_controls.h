#pragma once
// The small constructors every page builds its controls with: a control gets
// its object name (the name tests and the interface texts find it by), a
// button its hint as accessible name, a caption its field as buddy (which
// names the field for assistive tools and takes its mnemonic).

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace kae::app {

QLineEdit* lineEdit(QWidget* parent, const char* name, int maxWidth = 0);
QToolButton* toolButton(QWidget* parent, const char* name, const QString& text, const QString& hint,
                        bool checkable = false);
QLabel* captionFor(QWidget* parent, const QString& text, QWidget* buddy, const char* name = nullptr);

// A framed group of radio buttons: the box is `name`, its buttons `name_0`,
// `name_1`, ... in a column; their ids in `group` (owned by the box) are
// the stored values.
QGroupBox* radioGroup(QWidget* parent, const char* name, const QString& title, const QStringList& items,
                      QButtonGroup*& group);

// The column of picture buttons beside a page's preview ("Open picture",
// "Paste", ...): text buttons as wide as the column, their caption as hint.
struct PictureCommand {
    const char* name;
    const char* text;
    std::function<void()> run;
};
QVBoxLayout* pictureCommandColumn(QWidget* parent, std::initializer_list<PictureCommand> commands);

}  // namespace kae::app
