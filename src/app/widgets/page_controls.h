#pragma once
// The small constructors every page builds its controls with: a control gets
// its object name (the name tests and the interface texts find it by), a
// button its hint as accessible name, a caption its field as buddy (which
// names the field for assistive tools and takes its mnemonic).

#include <QString>

class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace kae::app {

QLineEdit* lineEdit(QWidget* parent, const char* name, int maxWidth = 0);
QToolButton* toolButton(QWidget* parent, const char* name, const QString& text, const QString& hint,
                        bool checkable = false);
QLabel* captionFor(QWidget* parent, const QString& text, QWidget* buddy, const char* name = nullptr);

}  // namespace kae::app
