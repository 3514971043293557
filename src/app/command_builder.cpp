/*
 * Turns commenu.mnu into a popup menu and puts the command chosen there into the field that asked
 * for it, or into the Script window while that is shown. openMenu() stores the target, reads the
 * file and rebuilds the entries; a triggered entry runs choose(), which may ask for a file, folder
 * or colour, and insert() delivers the result and forgets the target. The Script window keeps a
 * target of its own: openScriptWindow() splits the field's text into lines, and pressScriptOk()
 * joins them again. Showing that window disables the main one, so the popup may have to change
 * parents.
 */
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
#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/command_menu_popup.h"
#include "app/dialogs.h"
#include "app/image_convert.h"
#include "app/interface_texts_table.h"
#include "core/error.h"
#include "core/graphics/icon_draw.h"
#include "core/ini/ini_file.h"
#include "core/theme/icon_reference.h"
#include "core/theme/program_folder.h"
#include "core/files/theme_folder.h"

namespace kae::app {

namespace {

// Commands and file names as the widgets hold them; the pages encode them for the theme.
QString qs(const std::string& s) { return QString::fromStdString(s); }
std::string bytes(const QString& s) { return s.toStdString(); }

// The submenus' entries as the top level draws them: 22 pixels high (a
// separator 4), 170 wide or as wide as the caption needs.
class CommandMenuStyle : public QProxyStyle {
public:
    // The size Qt proposes for a menu item is ignored; other contents go to the base style.
    // commandEntryWidth() also measures the popup's own entries, so captions get the same room on
    // both levels.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        if (type == CT_MenuItem)
            if (auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                if (item->menuItemType == QStyleOptionMenuItem::Separator) return QSize(CommandMenuPopup::kEntryWidth, 4);
                const bool submenu = item->menuItemType == QStyleOptionMenuItem::SubMenu;
                return QSize(commandEntryWidth(item->fontMetrics, item->text, submenu), CommandMenuPopup::kEntryHeight);
            }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element != CE_MenuItem || !item) return QProxyStyle::drawControl(element, option, painter, widget);
        // The braces fill the look by position: caption, icon, separator, selected, submenu. The
        // popup's paintEvent() relies on the same order, so a change to it has to reach both
        // places.
        drawCommandEntry(*painter, item->rect, item->palette,
                         {item->text, item->icon, item->menuItemType == QStyleOptionMenuItem::Separator,
                          bool(item->state & State_Selected), item->menuItemType == QStyleOptionMenuItem::SubMenu},
                         widget);
    }
};

theme::ProgramFolders programFolders(const EditorState& s) {
    return {s.programPath, s.overlayPath.empty() ? s.programPath : s.overlayPath};
}

// Made on the first call, not at program start, so that it does not come before the application
// object. QWidget::setStyle() takes no ownership, so a deleted menu leaves the shared style to the
// others.
CommandMenuStyle& commandMenuStyle() {
    static auto* style = new CommandMenuStyle;  // lives as long as the program, as the menus do
    return *style;
}

QMenu* newMenu(QWidget* parent, const QString& title = {}) {
    auto* menu = new CommandSubmenu(title, parent);
    menu->setStyle(&commandMenuStyle());
    return menu;
}

}  // namespace

CommandBuilder::CommandBuilder(Services services) : QObject(services.mainWindow), services_(std::move(services)) {
    menu_ = new CommandMenuPopup(services_.mainWindow);
    menu_->setObjectName("CommandMenu");

    // It has no parent, since disabling the main window would disable a child window too. That
    // leaves its deletion to the destructor.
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
    // This target names only an anchor: the Script window is visible when its button is clicked,
    // so insert() appends to the text box and needs no callback.
    connect(add, &QPushButton::clicked, this, [this, add] {
        CommandTarget lines;
        lines.anchor = add;
        openMenu(lines);
    });
    connect(ok, &QPushButton::clicked, this, &CommandBuilder::pressScriptOk);
    connect(cancel, &QPushButton::clicked, this, &CommandBuilder::pressScriptCancel);
    // Showing and hiding are watched as events, so closing the window from its title bar enables
    // the main window again just as Ok and Cancel do.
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
    // Kept as a copy, since choose() and insert() use it only later, when an entry is triggered.
    target_ = target;
    menu_->clearEntries();
    const EditorState& s = services_.state;
    std::optional<std::string> path = theme::findProgramFile(programFolders(s), "commenu.mnu");
    std::string fileText;
    // A file that was found but cannot be opened resets path, and so takes the same error branch
    // as one that was not found.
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
    buildTopLevel(theme::readCommandMenu(fileText));
    QWidget* anchor = target.anchor;
    // The menu belongs to the window it opens from: the main window is
    // disabled while the Script window is shown, and so would be a menu of it.
    QWidget* host = anchor ? anchor->window() : services_.mainWindow;
    if (host && menu_->parentWidget() != host) {
        // The one-argument setParent() would clear the window flags and turn the popup into an
        // ordinary child widget, so the flags are passed along.
        menu_->setParent(host, menu_->windowFlags());
        menu_->setEnabled(true);  // a window keeps the state it took from its old parent
    }
    QPoint at = anchor ? anchor->mapToGlobal(QPoint(anchor->width(), 0)) : QCursor::pos();
    menu_->popup(at);
}

// Draws the icon twice and works out its transparency from the difference. An entry's own icon
// reference wins over its image number. The result is a null icon when the entry has neither or
// when drawing fails, and the caption then stands alone.
QIcon CommandBuilder::entryIcon(const theme::CommandMenuEntry& entry) const {
    if (entry.icon.empty() && entry.imageIndex < 0) return {};
    // Numbered icons come from the theme's icon library, or from the
    // editor's own when the theme has none.
    std::string library = services_.state.themeIconLibrary;
    if (entry.icon.empty() && !theme::fileExists(library))
        if (std::optional<std::string> own = theme::findProgramFile(programFolders(services_.state), "icons32.icl"))
            library = *own;
    // Drawing composites onto what a canvas shows and keeps the canvas's
    // alpha, so the icon is drawn onto black and onto white: what white
    // shows through is the icon's transparency, which lets the entry's own
    // background (the menu colour or the highlight) show through it.
    Image onBlack(16, 16, Rgba{0, 0, 0, 255}), onWhite(16, 16, Rgba{255, 255, 255, 255});
    try {
        // Both drawings are needed: on one canvas alone a black pixel and a transparent one can
        // look the same.
        for (Image* canvas : {&onBlack, &onWhite}) {
            graphics::IconDrawResult drawn =
                entry.icon.empty() ? graphics::drawMenuIcon(*canvas, library, entry.imageIndex, 0, 0,
                                                            theme::iconSearchFolders(services_.state))
                                   : graphics::drawMenuIcon(*canvas, entry.icon, -1, 0, 0,
                                                            theme::iconSearchFolders(services_.state));
            if (!drawn.drawn) return {};
        }
    } catch (const std::exception&) {
        return {};  // a damaged icon file leaves the entry without its icon
    }
    Image icon(16, 16);
    for (size_t i = 0; i < icon.pixels.size(); ++i) {
        const Rgba b = onBlack.pixels[i], w = onWhite.pixels[i];
        // Green stands for all three channels, since the background shows through them equally. A
        // colour of 200 at half opacity gives 100 on black and 227 on white, so shown is 255 - 127
        // = 128. An opaque pixel is the same on both and gives 255; an untouched one gives 0.
        const int shown = std::clamp(255 - (int(w.g) - int(b.g)), 0, 255);
        // Drawing on black scaled the colour by its opacity, and this scales it back with
        // rounding: (100 * 255 + 64) / 128 = 199. Clear pixels skip the division by zero, and the
        // limit of 255 keeps the result within eight bits.
        auto colour = [&](uint8_t c) { return uint8_t(shown ? std::min(255, (c * 255 + shown / 2) / shown) : 0); };
        icon.pixels[i] = {colour(b.r), colour(b.g), colour(b.b), uint8_t(shown)};
    }
    return QIcon(QPixmap::fromImage(toQImage(icon)));
}

// Works in turn with buildMenu(): each calls the other, so menus nest as deep as the parsed
// entries do. A dynamic submenu is filled from the object list instead of its own entries. The
// parent passed here owns the menu; addMenu() would not take it over.
QMenu* CommandBuilder::submenu(QWidget* parent, const theme::CommandMenuEntry& entry) {
    QMenu* sub = newMenu(parent, qs(entry.caption));
    sub->setIcon(entryIcon(entry));
    if (entry.dynamic != theme::DynamicList::None) fillDynamic(sub, entry.dynamic);
    else buildMenu(sub, entry.entries);
    return sub;
}

void CommandBuilder::buildTopLevel(const std::vector<theme::CommandMenuEntry>& entries) {
    for (const theme::CommandMenuEntry& entry : entries) {
        if (entry.separator) {
            menu_->addSeparator(entry.columnBreak);
        } else if (entry.submenu) {
            menu_->addSubmenu(submenu(menu_, entry), entry.columnBreak);
        } else {
            QAction* action = menu_->addEntry(entryIcon(entry), qs(entry.caption), entry.columnBreak);
            // Captured by value, because the parsed entries are a temporary of openMenu() and are
            // gone before the user chooses.
            QString command = qs(entry.command);
            connect(action, &QAction::triggered, this, [this, command] { choose(command); });
        }
    }
}

void CommandBuilder::buildMenu(QMenu* menu, const std::vector<theme::CommandMenuEntry>& entries) {
    for (const theme::CommandMenuEntry& entry : entries) {
        if (entry.separator) {
            menu->addSeparator();
            continue;
        }
        if (entry.submenu) {
            menu->addMenu(submenu(menu, entry));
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

// Some commands stand for a dialog whose result is inserted; the others go in as they are. Text
// from the first "$icon$" on is cut off, so "a.exe$icon$b" becomes "a.exe". Cancelling a dialog
// leaves the command field alone, but the working folder has been emptied by then.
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
            // The folder keeps its closing slash: "C:/t/a.exe" gives "C:/t/". It is set before
            // insert(), which clears target_ and this callback with it.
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

// Starts the colour dialog on the theme's stored colour and returns the command word followed by
// the picked colour in decimal. An empty string means the dialog was cancelled or the name is not
// in the table.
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
            // The file name is appended as it is, so themePath has to end in a slash. If the file
            // raises FileError, the table's fallback becomes the starting colour.
            ini::IniFile file(services_.state.themePath + "desktop0.ini");
            stored = uint32_t(file.readInteger("menusettings", c.key, c.fallback));
        } catch (const FileError&) {
            stored = uint32_t(c.fallback);
        }
        QColor initial(int(stored & 0xff), int((stored >> 8) & 0xff), int((stored >> 16) & 0xff));
        std::optional<QColor> picked = services_.dialogs.chooseColor(services_.mainWindow, initial);
        if (!picked) return {};
        // Red sits in the lowest byte, as in the unpacking above: red 255, green 128, blue 0 gives
        // 255 + 128 * 256 = 33023, hence "menucolor1=33023".
        uint32_t ref = uint32_t(picked->red()) | uint32_t(picked->green()) << 8 | uint32_t(picked->blue()) << 16;
        return QString(c.word) + QString::number(ref);
    }
    return {};
}

void CommandBuilder::insert(const QString& command) {
    // A visible Script window takes the command whatever the target is; its lines reach their
    // field only on Ok.
    if (scriptWindow_->isVisible()) {
        scriptLines_->appendPlainText(command);
    } else if (target_.insert) {
        target_.insert(command);
    }
    // One opening serves one insertion: with the target cleared, a later call cannot reach the old
    // field.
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
    // Copied out because the member is cleared next. The window is hidden before the callback
    // runs, so the main window is enabled again by the time the field changes.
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
