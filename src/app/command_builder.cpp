#include "app/command_builder.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionMenuItem>
#include <QVBoxLayout>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/dialogs.h"
#include "app/image_convert.h"
#include "app/interface_texts_table.h"
#include "core/error.h"
#include "core/graphics/icon_draw.h"
#include "core/ini/ini_file.h"
#include "core/theme/icon_reference.h"
#include "core/theme/program_folder.h"

namespace kae::app {

namespace {

// Commands and file names as the widgets hold them; the pages encode them for the theme.
QString qs(const std::string& s) { return QString::fromStdString(s); }
std::string bytes(const QString& s) { return s.toStdString(); }

// Every entry is 170 by 22 pixels, a separator 4 high; the icon stands 2
// pixels in from the corner and the caption 24 pixels from the left edge.
class CommandMenuStyle : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        if (type == CT_MenuItem)
            if (auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option))
                return item->menuItemType == QStyleOptionMenuItem::Separator ? QSize(170, 4) : QSize(170, 22);
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element != CE_MenuItem || !item) return QProxyStyle::drawControl(element, option, painter, widget);
        const QRect r = item->rect;
        const QPalette& pal = item->palette;
        if (item->menuItemType == QStyleOptionMenuItem::Separator) {
            painter->fillRect(r, pal.color(QPalette::Window));
            painter->setPen(pal.color(QPalette::Dark));
            painter->drawLine(r.left(), r.top() + 1, r.right(), r.top() + 1);
            painter->setPen(pal.color(QPalette::Light));
            painter->drawLine(r.left(), r.top() + 2, r.right(), r.top() + 2);
            return;
        }
        bool selected = (item->state & State_Selected) && item->text != "_";
        painter->fillRect(r, pal.color(selected ? QPalette::Highlight : QPalette::Window));
        if (!item->icon.isNull()) painter->drawPixmap(r.left() + 2, r.top() + 2, item->icon.pixmap(16, 16));
        painter->setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::WindowText));
        painter->drawText(QRect(r.left() + 24, r.top(), r.width() - 24, 20), Qt::AlignVCenter | Qt::TextShowMnemonic,
                          item->text);
        if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
            QStyleOptionMenuItem arrow = *item;
            arrow.rect = QRect(r.right() - 14, r.top() + 4, 12, 14);
            QProxyStyle::drawPrimitive(PE_IndicatorArrowRight, &arrow, painter, widget);
        }
    }
};

CommandMenuStyle& commandMenuStyle() {
    static auto* style = new CommandMenuStyle;  // lives as long as the program, as the menus do
    return *style;
}

QMenu* newMenu(QWidget* parent, const QString& title = {}) {
    auto* menu = new QMenu(title, parent);
    menu->setStyle(&commandMenuStyle());
    return menu;
}

}  // namespace

CommandBuilder::CommandBuilder(Services services) : QObject(services.mainWindow), services_(std::move(services)) {
    menu_ = newMenu(services_.mainWindow);
    menu_->setObjectName("CommandMenu");

    scriptWindow_ = new QWidget(nullptr, Qt::Window);
    scriptWindow_->setObjectName(texts::kScriptWindowName);
    scriptWindow_->setWindowTitle("Script");
    scriptWindow_->setAttribute(Qt::WA_QuitOnClose, false);
    auto* layout = new QVBoxLayout(scriptWindow_);
    scriptLines_ = new QPlainTextEdit(scriptWindow_);
    scriptLines_->setObjectName("Memo1");
    scriptLines_->setAccessibleName("Commands, one a line");
    scriptLines_->setTabChangesFocus(true);
    scriptLines_->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(scriptLines_);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton("Add command", scriptWindow_);
    add->setObjectName("b_script");
    auto* ok = new QPushButton("Ok", scriptWindow_);
    ok->setObjectName("b_scriptok");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", scriptWindow_);
    cancel->setObjectName("b_scriptcancel");
    buttons->addWidget(add);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    scriptWindow_->resize(420, 260);
    connect(add, &QPushButton::clicked, this, [this, add] {
        CommandTarget lines;
        lines.anchor = add;
        openMenu(lines);
    });
    connect(ok, &QPushButton::clicked, this, &CommandBuilder::pressScriptOk);
    connect(cancel, &QPushButton::clicked, this, &CommandBuilder::pressScriptCancel);
    scriptWindow_->installEventFilter(this);
}

CommandBuilder::~CommandBuilder() { delete scriptWindow_; }

bool CommandBuilder::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scriptWindow_ && services_.mainWindow) {
        if (event->type() == QEvent::Show) services_.mainWindow->setEnabled(false);
        if (event->type() == QEvent::Hide || event->type() == QEvent::Close) services_.mainWindow->setEnabled(true);
    }
    return QObject::eventFilter(watched, event);
}

void CommandBuilder::openMenu(const CommandTarget& target) {
    target_ = target;
    menu_->clear();
    for (QMenu* old : menu_->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) delete old;
    const EditorState& s = services_.state;
    std::optional<std::string> path =
        theme::findProgramFile({s.programPath, s.overlayPath.empty() ? s.programPath : s.overlayPath}, "commenu.mnu");
    std::string fileText;
    if (path) {
        std::ifstream in(*path, std::ios::binary);
        if (in) fileText.assign(std::istreambuf_iterator<char>(in), {});
        else path.reset();
    }
    if (!path) {
        services_.dialogs.showError(services_.mainWindow,
                                    qs("Cannot open file \"" + s.programPath + "commenu.mnu\". " + std::strerror(ENOENT)));
        target_ = {};
        return;
    }
    buildMenu(menu_, theme::readCommandMenu(fileText));
    QWidget* anchor = target.anchor;
    QPoint at = anchor ? anchor->mapToGlobal(QPoint(anchor->width(), 0)) : QCursor::pos();
    menu_->popup(at);
}

QIcon CommandBuilder::entryIcon(const theme::CommandMenuEntry& entry) const {
    if (entry.icon.empty() && entry.imageIndex < 0) return {};
    Image canvas(16, 16, Rgba{0, 0, 0, 0});
    try {
        graphics::IconDrawResult drawn =
            entry.icon.empty() ? graphics::drawMenuIcon(canvas, services_.state.themeIconLibrary, entry.imageIndex, 0, 0,
                                                        theme::iconSearchFolders(services_.state))
                               : graphics::drawMenuIcon(canvas, entry.icon, -1, 0, 0,
                                                        theme::iconSearchFolders(services_.state));
        if (!drawn.drawn) return {};
    } catch (const std::exception&) {
        return {};  // a damaged icon file leaves the entry without its icon
    }
    return QIcon(QPixmap::fromImage(toQImage(canvas)));
}

void CommandBuilder::buildMenu(QMenu* menu, const std::vector<theme::CommandMenuEntry>& entries) {
    for (const theme::CommandMenuEntry& entry : entries) {
        if (entry.separator) {
            menu->addSeparator();
            continue;
        }
        if (entry.submenu) {
            QMenu* sub = newMenu(menu, qs(entry.caption));
            sub->setIcon(entryIcon(entry));
            if (entry.dynamic != theme::DynamicList::None) fillDynamic(sub, entry.dynamic);
            else buildMenu(sub, entry.entries);
            menu->addMenu(sub);
            continue;
        }
        QAction* action = menu->addAction(entryIcon(entry), qs(entry.caption));
        QString command = qs(entry.command);
        connect(action, &QAction::triggered, this, [this, command] { choose(command); });
    }
}

void CommandBuilder::fillDynamic(QMenu* menu, theme::DynamicList list) {
    std::vector<theme::TreeNode> nodes = services_.objectNodes ? services_.objectNodes() : std::vector<theme::TreeNode>{};
    for (const theme::DynamicEntry& entry : theme::dynamicEntries(list, nodes)) {
        QAction* action = menu->addAction(qs(entry.caption));
        QString command = qs(entry.command);
        connect(action, &QAction::triggered, this, [this, command] { choose(command); });
    }
}

void CommandBuilder::choose(const QString& chosen) {
    QString command = chosen.section("$icon$", 0, 0);
    const QString themeFolder = qs(services_.state.themePath);
    if (target_.setWorkingFolder) target_.setWorkingFolder({});
    auto relative = [&](const QString& path) {
        return qs(theme::themeRelativeName(bytes(path), services_.state.themePath));
    };
    if (command == "m_openfile") {
        QString file = services_.dialogs.chooseOpenFile(services_.mainWindow, "Open", themeFolder, "(*.*)");
        if (file.isEmpty()) return;
        if (target_.setWorkingFolder && target_.takesFileFolder) {
            QString folder = file.left(file.lastIndexOf('/') + 1);
            target_.setWorkingFolder(relative(folder));
        }
        insert(relative(file));
        return;
    }
    if (command == "m_openfolder") {
        QString folder = services_.dialogs.chooseFolder(services_.mainWindow, "Open", themeFolder);
        if (folder.isEmpty()) return;
        if (!folder.endsWith('/')) folder += '/';
        QString name = relative(folder);
        insert(name.isEmpty() ? folder : name);  // the theme folder itself is no empty command
        return;
    }
    if (command == "m_loadmnu") {
        // The chosen menu file replaces the field's command, or is one more line of the Script window.
        QString file = services_.dialogs.chooseOpenFile(services_.mainWindow, "Open", themeFolder,
                                                        "Menu Files (*.mnu)");
        if (file.isEmpty()) return;
        insert(relative(file));
        return;
    }
    for (const char* key : {"m_mc1", "m_mc2", "m_mfc1", "m_mfc2"})
        if (command == key) {
            QString chosenColour = chooseMenuColour(key);
            if (chosenColour.isEmpty()) return;
            insert(chosenColour);
            return;
        }
    insert(command);
}

QString CommandBuilder::chooseMenuColour(const char* pseudo) {
    struct Colour {
        const char* pseudo;
        const char* key;
        int fallback;
        const char* word;
    };
    static constexpr Colour colours[] = {{"m_mc1", "color1", 16777215, "menucolor1="},
                                         {"m_mc2", "color2", 16711680, "menucolor2="},
                                         {"m_mfc1", "fontcolor1", 0, "menufontcolor1="},
                                         {"m_mfc2", "fontcolor2", 16777215, "menufontcolor2="}};
    for (const Colour& c : colours) {
        if (std::strcmp(c.pseudo, pseudo) != 0) continue;
        uint32_t stored = 0;
        try {
            ini::IniFile file(services_.state.themePath + "desktop0.ini");
            stored = uint32_t(file.readInteger("menusettings", c.key, c.fallback));
        } catch (const FileError&) {
            stored = uint32_t(c.fallback);
        }
        QColor initial(int(stored & 0xff), int((stored >> 8) & 0xff), int((stored >> 16) & 0xff));
        std::optional<QColor> picked = services_.dialogs.chooseColor(services_.mainWindow, initial);
        if (!picked) return {};
        uint32_t ref = uint32_t(picked->red()) | uint32_t(picked->green()) << 8 | uint32_t(picked->blue()) << 16;
        return QString(c.word) + QString::number(ref);
    }
    return {};
}

void CommandBuilder::insert(const QString& command) {
    if (scriptWindow_->isVisible()) {
        scriptLines_->appendPlainText(command);
    } else if (target_.insert) {
        target_.insert(command);
    }
    target_ = {};
    if (services_.markDirty) services_.markDirty();
}

void CommandBuilder::openScriptWindow(const CommandTarget& target) {
    scriptTarget_ = target;
    QStringList lines;
    for (const std::string& line : theme::splitCompoundCommand(bytes(target.text ? target.text() : QString())))
        lines << qs(line);
    scriptLines_->setPlainText(lines.join('\n'));
    scriptWindow_->show();
    scriptWindow_->raise();
    scriptWindow_->activateWindow();
}

void CommandBuilder::pressScriptOk() {
    std::vector<std::string> lines;
    for (const QString& line : scriptLines_->toPlainText().split('\n')) lines.push_back(bytes(line));
    QString joined = qs(theme::joinCommandLines(lines));
    CommandTarget target = scriptTarget_;
    scriptTarget_ = {};
    scriptWindow_->hide();
    if (target.insert) target.insert(joined);
    if (services_.markDirty) services_.markDirty();
}

void CommandBuilder::pressScriptCancel() {
    scriptTarget_ = {};
    scriptWindow_->hide();
}

}  // namespace kae::app
