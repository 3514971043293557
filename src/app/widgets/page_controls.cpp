/*
 * Builds small form controls and sets their names, hints and layout in one place. The widgets
 * returned belong to the parent passed in and are deleted with it; pictureCommandColumn() makes
 * its buttons through toolButton().
 */
#include "app/widgets/page_controls.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace kae::app {

QGroupBox* radioGroup(QWidget* parent, const char* name, const QString& title, const QStringList& items,
                      QButtonGroup*& group) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(6, 2, 6, 2);
    column->setSpacing(0);
    // The group is a child of the box and goes with it, so `group` must not be used after the box
    // is deleted.
    group = new QButtonGroup(box);
    int id = 0;
    for (const QString& item : items) {
        auto* radio = new QRadioButton(item, box);
        radio->setObjectName(QString("%1_%2").arg(name).arg(id));
        // Ids follow the order of `items` from 0, so checkedId() gives the position in the list,
        // or -1 when none is checked.
        group->addButton(radio, id++);
        column->addWidget(radio);
    }
    column->addStretch(1);
    return box;
}

QLineEdit* lineEdit(QWidget* parent, const char* name, int maxWidth) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // Zero or less sets no limit on the width.
    if (maxWidth > 0) e->setMaximumWidth(maxWidth);
    return e;
}

QToolButton* toolButton(QWidget* parent, const char* name, const QString& text, const QString& hint,
                        bool checkable) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setCheckable(checkable);
    return b;
}

QVBoxLayout* pictureCommandColumn(QWidget* parent, std::initializer_list<PictureCommand> commands) {
    // The layout has no parent yet; the caller must add it to a widget or another layout.
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    for (const PictureCommand& c : commands) {
        QToolButton* b = toolButton(parent, c.name, c.text, c.text);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // With `parent` as the context, the connection ends when it is destroyed.
        QObject::connect(b, &QToolButton::clicked, parent, c.run);
        column->addWidget(b);
    }
    column->addStretch(1);
    return column;
}

QLabel* captionFor(QWidget* parent, const QString& text, QWidget* buddy, const char* name) {
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    if (name) l->setObjectName(name);
    return l;
}

}  // namespace kae::app
