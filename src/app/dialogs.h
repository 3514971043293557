#pragma once
// Every question, notice and chooser the editor shows goes through this
// interface, so that tests can answer them by script.

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

class QWidget;

namespace kae::app {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A yes/no question captioned "Varnisk".
    virtual bool askYesNo(QWidget* parent, const QString& text) = 0;
    // A plain notice, and an error that stopped a handler.
    virtual void showNotice(QWidget* parent, const QString& text) = 0;
    virtual void showError(QWidget* parent, const QString& text) = 0;
    // Empty when cancelled. `filter` in Qt's form: "Varnisk theme (desktop0.ini)".
    virtual QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& folder,
                                   const QString& filter) = 0;
    // `chosenFilter`, when given, receives the position of the filter the user
    // chose in the ";;"-separated `filter` list, or -1 when that is unknown.
    virtual QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& proposedPath,
                                   const QString& filter, int* chosenFilter = nullptr) = 0;
    virtual QString chooseFolder(QWidget* parent, const QString& caption, const QString& folder) = 0;
    virtual std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) = 0;
    virtual std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) = 0;
    virtual std::optional<QString> askText(QWidget* parent, const QString& caption, const QString& prompt,
                                           const QString& initial) = 0;
};

// A file filter in the stored form "caption|*.a;*.b|caption|*.c" in Qt's
// form "caption (*.a *.b);;caption (*.c)".
QString qtFileFilter(const QString& stored);

// The real dialogs of Qt.
class QtDialogs : public Dialogs {
public:
    bool askYesNo(QWidget* parent, const QString& text) override;
    void showNotice(QWidget* parent, const QString& text) override;
    void showError(QWidget* parent, const QString& text) override;
    QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& folder,
                           const QString& filter) override;
    QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& proposedPath,
                           const QString& filter, int* chosenFilter = nullptr) override;
    QString chooseFolder(QWidget* parent, const QString& caption, const QString& folder) override;
    std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override;
    std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) override;
    std::optional<QString> askText(QWidget* parent, const QString& caption, const QString& prompt,
                                   const QString& initial) override;
};

}  // namespace kae::app
