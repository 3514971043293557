/*
 * Fills a grid with the rows of a menu or list file, lets the user edit them, and writes them back
 * through apply(). load() and openListFile() set the mode and the file name, then readFile()
 * parses the file and picks the code page that both fillGrid() and gridRows() use. Two records run
 * beside the grid: stored_ holds the source line of each grid row and has to stay the same length
 * and order as the rows, while loaded_ is the state a save is compared with. Row operations
 * therefore change the grid and stored_ together, under a FillGuard, and mark the page themselves.
 */
#include "app/pages/menu_page.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/dialogs.h"
#include "app/interface_texts.h"
#include "app/interface_texts_applier.h"
#include "app/widgets/command_buttons.h"
#include "app/widgets/icon_reference_delegate.h"
#include "app/widgets/page_controls.h"
#include "core/files/theme_jail.h"
#include "core/error.h"
#include "core/text/charset.h"
#include "core/text/codepage.h"
#include "core/i18n/language.h"
#include "core/files/atomic_file.h"
#include "core/theme/catalogue.h"
#include "core/theme/main_menu.h"
#include "core/files/theme_folder.h"

namespace kae::app {

namespace {

// Column widths of the grid, and the height of a row with its line.
constexpr int kColumnWidths[3] = {64, 173, 330};
constexpr int kRowHeight = 21;
constexpr int kIconPanelWidth = 22;



}  // namespace

MenuPage::MenuPage(PageServices services, QWidget* parent) : PropertyPage("menu", std::move(services), parent) {
    buildLayout();
}

void MenuPage::buildLayout() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);

    // The way back to the List page in list mode.
    backButton_ = toolButton(this, "b_listback", QStringLiteral("◀"), "Back");
    backButton_->hide();
    connect(backButton_, &QToolButton::clicked, this, [this] {
        // A copy: going back leaves list mode, which lets go of back_.
        if (std::function<void()> back = back_) back();
    });
    outer->addWidget(backButton_, 0, Qt::AlignLeft);

    // The main-menu bar: which menu file the theme's main menu is.
    mainMenuBar_ = new QWidget(this);
    mainMenuBar_->setObjectName("Panel_mm2");
    auto* bar = new QHBoxLayout(mainMenuBar_);
    bar->setContentsMargins(0, 0, 0, 0);
    menuChoice_ = new QComboBox(mainMenuBar_);
    menuChoice_->setObjectName("cb_menu2");
    menuChoice_->setEditable(true);
    // Without this, pressing Return in the editable box would add the typed text to its list of
    // choices.
    menuChoice_->setInsertPolicy(QComboBox::NoInsert);
    menuChoice_->setMinimumWidth(260);
    bar->addWidget(captionFor(mainMenuBar_, "Main menu :", menuChoice_, "l_menu2"));
    bar->addWidget(menuChoice_);
    bar->addStretch(1);
    connect(menuChoice_, &QComboBox::textActivated, this, &MenuPage::chooseMainMenu);
    // Typing in the box marks the page at once; the grid follows when an entry is activated,
    // through chooseMainMenu().
    connect(menuChoice_, &QComboBox::editTextChanged, this, [this] {
        markDirty();
    });
    mainMenuBar_->hide();
    outer->addWidget(mainMenuBar_);
    fillMenuChoices();

    auto* tabs = new QTabWidget(this);
    tabs_ = tabs;
    tabs->setObjectName("pc_menu");
    items_ = new QWidget(tabs);
    items_->setObjectName("ts_items");
    tabs->addTab(items_, "Items");
    appearance_ = buildAppearance(tabs);
    tabs->addTab(appearance_, "Appearance");
    outer->addWidget(tabs, 1);
    // With the tabs hidden ("no menu") the space below the main-menu bar stays empty.
    outer->addStretch(0);

    auto* column = new QVBoxLayout(items_);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(0);
    // The header panels over the three columns.
    auto* heads = new QHBoxLayout;
    heads->setSpacing(0);
    const char* const headNames[3] = {"p_mhead0", "p_mhead1", "p_mhead2"};
    const char* const headTexts[3] = {"Icon", "Caption", "   Command string"};
    for (int i = 0; i < 3; ++i) {
        auto* head = new QLabel(headTexts[i], items_);
        head->setObjectName(headNames[i]);
        head->setFrameShape(QFrame::StyledPanel);
        // The first head is 65 pixels wide against a column of 64, so the later heads start where
        // their columns do.
        head->setFixedWidth(kColumnWidths[i] + (i == 0 ? 1 : 0));  // the grid's frame
        heads->addWidget(head);
    }
    heads->addStretch(1);
    column->addLayout(heads);

    grid_ = new QTableWidget(0, 3, items_);
    grid_->setObjectName("menugrid");
    grid_->setAccessibleName("Items");
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    for (int i = 0; i < 3; ++i) grid_->setColumnWidth(i, kColumnWidths[i]);
    // The delegate gets a function instead of a list, so the folders are worked out from the
    // editor state at the time it asks, not from the state when the page was built.
    grid_->setItemDelegateForColumn(
        0, new IconReferenceDelegate([this] { return theme::iconSearchFolders(state()); }, grid_));
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setTabKeyNavigation(false);  // Tab leaves the grid; the arrow keys move in it
    // The three columns take 64 + 173 + 330 = 567 pixels; the frame on both sides and the scroll
    // bar's width are added, so the columns still fit when the vertical scroll bar appears.
    grid_->setFixedWidth(kColumnWidths[0] + kColumnWidths[1] + kColumnWidths[2] + 2 * grid_->frameWidth() +
                         grid_->verticalScrollBar()->sizeHint().width());
    // itemChanged also fires when code sets a cell's text. The filling() test keeps loading,
    // swapping and deleting rows from counting as typing; an edit by the user, or by chooseIcon(),
    // passes it and marks the page.
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (filling()) return;
        markDirty();
        if (item->column() == 0 && item->row() == grid_->currentRow()) iconButton_->setToolTip(item->text());
        // Menu files hold a command's double quotes as '%': a '%' typed reads back as '"'.
        if (item->column() == 2 && item->text().contains('%')) percentHint_->show();
    });
    // A change of current cell moves the icon button to the new cell, or hides it when the column
    // is not 0. The row operations rely on this after they call setCurrentCell().
    connect(grid_, &QTableWidget::currentCellChanged, this, [this] { placeIconPanel(); });
    // The panel is placed for one position of its cell, so vertical scrolling hides it until
    // placeIconPanel() runs again.
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { iconPanel_->hide(); });
    column->addWidget(grid_, 1, Qt::AlignLeft);
    percentHint_ = new QLabel(QStringLiteral("A % in a command is stored as the file's sign for a double quote: "
                                             "the shell, and this grid next time, read it as \"."),
                              items_);
    percentHint_->setObjectName("l_percenthint");
    percentHint_->setWordWrap(true);
    percentHint_->hide();
    column->addWidget(percentHint_);

    // The icon button over the selected cell of the icon column.
    iconPanel_ = new QWidget(grid_->viewport());
    iconPanel_->setObjectName("picon");
    iconPanel_->setFixedWidth(kIconPanelWidth);
    auto* iconLayout = new QHBoxLayout(iconPanel_);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    iconButton_ = toolButton(iconPanel_, "bicon", "...", "");
    iconButton_->setAccessibleName("Icon file");
    iconButton_->setAutoRaise(false);
    iconLayout->addWidget(iconButton_);
    connect(iconButton_, &QToolButton::clicked, this, &MenuPage::chooseIcon);
    iconPanel_->hide();

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 4, 0, 0);
    auto* up = toolButton(items_, "menu_up", QStringLiteral("▲"), "Up");
    auto* down = toolButton(items_, "menu_down", QStringLiteral("▼"), "Down");
    auto* add = toolButton(items_, "menu_add", "Add", "Add");
    auto* remove = toolButton(items_, "menu_del", "Delete", "Delete");
    auto* save = toolButton(items_, "BitBtn5", "Save", "Save");
    connect(up, &QToolButton::clicked, this, &MenuPage::moveUp);
    connect(down, &QToolButton::clicked, this, &MenuPage::moveDown);
    connect(add, &QToolButton::clicked, this, &MenuPage::addRow);
    connect(remove, &QToolButton::clicked, this, &MenuPage::deleteRow);
    // This button writes a separate file picked in a dialog. The file being edited is written by
    // apply().
    connect(save, &QToolButton::clicked, this, &MenuPage::exportItems);
    for (QToolButton* b : {up, down, add, remove}) buttons->addWidget(b);
    // The command of the selected row, through the command menu or the Script window.
    constexpr int kCommandColumn = 2;
    auto* commands = new CommandPanel(services(), grid_, kCommandColumn, items_);
    buttons->addWidget(commands);
    buttons->addStretch(1);
    buttons->addWidget(save);
    column->addLayout(buttons);
}

// Leaves list mode first, so that a List object's back function does not outlive the move to
// another node. For a custom menu the file is read twice: by readFile() for the item rows, and as
// an INI file for the appearance keys. fileName_ has to be set before either, because filePath()
// is built from it.
void MenuPage::load(const PageLoad& node) {
    leaveListMode();
    // Another menu opens on its items, whichever tab the last one showed.
    const std::string shown = node.image == theme::image::MainMenu ? std::string() : node.nodeText;
    // tabsShownFor_ starts without a value, which differs from any string, so the first load also
    // selects the Items tab. Loading the same menu again keeps the tab the user was on.
    if (shown != tabsShownFor_) tabs_->setCurrentIndex(0);
    tabsShownFor_ = shown;
    if (node.image == theme::image::MainMenu) {
        state().currentSection = node.nodeText;
        state().ownerFile = node.ownerFile;
        loadMainMenu(true);
        return;
    }
    mainMenuBar_->hide();
    tabs_->show();
    // List mode hides the Appearance tab, so it has to be shown again for a custom menu.
    tabs_->setTabVisible(1, true);
    state().currentSection = node.nodeText;
    state().ownerFile = node.ownerFile;
    state().currentElement = node.nodeText;
    mode_ = Mode::CustomMenu;
    fileName_ = node.nodeText;
    readFile(filePath());
    ini::IniFile file(filePath());
    loadAppearance(file, theme::sidebarPictureBase(fileName_));
}

// Puts the grid to work on a list file while the List object stays the current element:
// state().currentElement is not touched, which is why apply() compares it with fileName_ for
// custom menus but not in this mode.
void MenuPage::openListFile(const std::string& fileName, std::function<void()> back) {
    mode_ = Mode::List;
    fileName_ = fileName;
    back_ = std::move(back);
    backButton_->show();
    mainMenuBar_->hide();
    tabs_->show();
    tabs_->setTabVisible(1, false);
    tabs_->setCurrentIndex(0);
    const std::string path = filePath();
    // A missing file is created with just the menu header line, so the read below finds a file and
    // the grid shows one empty row.
    if (!theme::fileExists(path)) ini::replaceFileAtomically(path, std::string(theme::kMenuHeader) + "\r\n");
    readFile(path);
}

// Can be called in any mode: just List falls back to None, in which apply() writes nothing, while
// a custom menu or the main menu keeps its mode. The file name is left as it was.
void MenuPage::leaveListMode() {
    if (mode_ == Mode::List) mode_ = Mode::None;
    back_ = nullptr;
    backButton_->hide();
}

std::string MenuPage::filePath() const { return theme::themeFilePath(services().state.themePath, fileName_); }

// A file that does not exist is read as empty text, which ends as a single blank row. The code
// page has to be settled before fillGrid(), which decodes the cells with it: UTF-8 if the parser
// says the file is, otherwise the page belonging to the current language. gridRows() encodes with
// the same value, so untouched text goes back as the bytes it came from.
void MenuPage::readFile(const std::string& path) {
    std::optional<std::string> bytes = ini::readFileIfExists(path);
    theme::MenuFile file = theme::parseMenuFile(bytes.value_or(""));
    codePage_ = file.utf8 ? i18n::kUtf8CodePage : i18n::codePageForLanguage(i18n::languageName(state().language));
    loaded_ = theme::menuRows(file);
    fillGrid(loaded_);
}

// Replaces the whole grid and rebuilds stored_ to match. The guard lasts to the end of the
// function, so none of the new cells marks the page.
void MenuPage::fillGrid(const std::vector<theme::MenuRow>& rows) {
    FillGuard guard(*this);
    iconPanel_->hide();
    percentHint_->hide();
    grid_->clearContents();
    // At least one row is kept, so an empty file still gives the user a line to type in. That
    // extra row has no stored line.
    grid_->setRowCount(int(std::max<size_t>(rows.size(), 1)));
    stored_.assign(size_t(grid_->rowCount()), std::nullopt);
    TextCodec codec(codePage_ ? codePage_ : i18n::kUtf8CodePage);
    for (int r = 0; r < grid_->rowCount(); ++r) {
        theme::MenuItem item = size_t(r) < rows.size() ? rows[size_t(r)].item : theme::MenuItem{};
        if (size_t(r) < rows.size()) stored_[size_t(r)] = rows[size_t(r)].stored;
        const std::string* cells[3] = {&item.icon, &item.caption, &item.command};
        for (int c = 0; c < 3; ++c) grid_->setItem(r, c, new QTableWidgetItem(codec.decode(*cells[c])));
    }
    // No cell is current after a fill, so the icon panel stays hidden and addRow() appends at the
    // end until the user picks a cell.
    grid_->setCurrentCell(-1, -1);
}

// Turns the grid back into rows, each with its encoded cells and the line it was read from. It
// indexes stored_ by grid row, so the two must have the same length; a missing cell counts as
// empty text.
std::vector<theme::MenuRow> MenuPage::gridRows() const {
    TextCodec codec(codePage_);
    std::vector<theme::MenuRow> rows;
    for (int r = 0; r < grid_->rowCount(); ++r) {
        auto cell = [&](int c) {
            QTableWidgetItem* item = grid_->item(r, c);
            return item ? codec.encode(item->text()) : std::string();
        };
        rows.push_back({{cell(0), cell(1), cell(2)}, stored_[size_t(r)]});
    }
    return rows;
}

// Writes the page's changes. The file is read afresh and handed to menuFileBytes() with the loaded
// and the current rows; an empty result means there is nothing to write for the items. The main
// menu has its own writer and leaves early.
void MenuPage::apply() {
    if (mode_ == Mode::None) return;
    if (mode_ == Mode::MainMenu) {
        if (state().currentElement == "mainmenu") writeMainMenu();
        return;
    }
    // A custom menu is written to the file the loader named, and only while it is the one on the page.
    if (mode_ == Mode::CustomMenu && state().currentElement != fileName_) return;
    std::vector<theme::MenuRow> rows = gridRows();
    const std::string path = filePath();
    std::optional<std::string> current = ini::readFileIfExists(path);
    std::optional<std::string> bytes = theme::menuFileBytes(theme::parseMenuFile(current.value_or("")), loaded_, rows);
    if (bytes) saveRows(path, *bytes, rows);
    // The appearance keys go into the same file through the INI store, which
    // leaves every other line as the item writer left it; an appearance as
    // loaded writes nothing.
    if (mode_ == Mode::CustomMenu) {
        std::string now = appearanceSnapshot();
        if (now != loadedAppearance_) {
            // This comes after the item rows are saved, so the update works on the file that
            // already holds them. loadedAppearance_ is renewed after the update, so if the update
            // throws, the next apply() still sees the difference and tries again.
            ini::update(path, [&](ini::IniFile& file) { writeAppearance(file); });
            loadedAppearance_ = now;
        }
        writePictures();
    }
    // The shell reloads its objects to show the list's new items; a full
    // reload already due stays due.
    if (mode_ == Mode::List && bytes) state().reloadLevel = std::max(state().reloadLevel, 1);
}

// Writes first and adjusts the records afterwards, so a failed write leaves loaded_ and stored_
// describing the old file. The rows must come from the grid as it stands, since row i also sets
// stored_[i].
void MenuPage::saveRows(const std::string& path, const std::string& bytes, std::vector<theme::MenuRow> rows) {
    ini::replaceFileAtomically(path, bytes);
    // What was written is now what a save of the same rows must leave alone.
    std::vector<theme::MenuRow> written = theme::menuRows(theme::parseMenuFile(bytes));
    for (size_t i = 0; i < rows.size(); ++i) {
        // The bytes are parsed again to find the line each row now has. A row that does not read
        // back as it was entered gets no stored line: a command typed as a%b comes back as a"b, so
        // the comparison fails.
        bool same = i < written.size() && written[i].item == rows[i].item;
        rows[i].stored = same ? written[i].stored : std::nullopt;
        stored_[i] = rows[i].stored;
    }
    loaded_ = rows;
}

// A row outside the grid is ignored. Column 1 is chosen, which also keeps the icon button hidden,
// as it belongs to column 0.
void MenuPage::selectRow(int row) {
    if (row < 0 || row >= grid_->rowCount()) return;
    grid_->setCurrentCell(row, 1);
    grid_->setFocus();
}

// Exchanges the texts and leaves the cell items in place, then exchanges the stored lines, so each
// line still goes with its own text. Both rows must exist and have all three cells.
void MenuPage::swapRows(int a, int b) {
    FillGuard guard(*this);  // the caller marks the page
    for (int c = 0; c < 3; ++c) {
        QTableWidgetItem* first = grid_->item(a, c);
        QTableWidgetItem* second = grid_->item(b, c);
        QString text = first->text();
        first->setText(second->text());
        second->setText(text);
    }
    std::swap(stored_[size_t(a)], stored_[size_t(b)]);
}

void MenuPage::moveUp() {
    int row = grid_->currentRow();
    if (row > 0) {
        swapRows(row, row - 1);
        // Keeps the selection on the row that moved. The max covers a current column of -1, which
        // would otherwise leave no cell selected.
        grid_->setCurrentCell(row - 1, std::max(0, grid_->currentColumn()));
    }
    markDirty();
}

void MenuPage::moveDown() {
    int row = grid_->currentRow();
    if (row >= 0 && row + 1 < grid_->rowCount()) {
        swapRows(row, row + 1);
        grid_->setCurrentCell(row + 1, std::max(0, grid_->currentColumn()));
    }
    markDirty();
}

void MenuPage::addRow() {
    // The new empty row takes the place of the selected row, which moves down with those below it.
    int row = grid_->currentRow();
    // With nothing selected, the row goes to the end. With rows 0 to 2 and row 1 selected, the new
    // row becomes 1 and the old rows 1 and 2 become 2 and 3.
    if (row < 0) row = grid_->rowCount();
    {
        FillGuard guard(*this);
        grid_->insertRow(row);
        for (int c = 0; c < 3; ++c) grid_->setItem(row, c, new QTableWidgetItem);
        // Inserted at the same index as the grid row; otherwise the rows below would be paired
        // with their neighbours' lines. A new row has no source line yet.
        stored_.insert(stored_.begin() + row, std::nullopt);
    }
    grid_->setCurrentCell(row, std::max(0, grid_->currentColumn()));
    markDirty();
}

void MenuPage::deleteRow() {
    int row = grid_->currentRow();
    if (row >= 0) {
        {
            FillGuard guard(*this);
            if (grid_->rowCount() > 1) {
                grid_->removeRow(row);
                stored_.erase(stored_.begin() + row);
            } else {
                // The grid keeps one row: the last one is emptied instead.
                for (int c = 0; c < 3; ++c) grid_->item(row, c)->setText({});
                stored_[size_t(row)] = std::nullopt;
            }
        }
        // Selects the row that moved up into the gap, or the new last row: deleting row 2 of three
        // leaves two rows, and min(2, 1) gives 1.
        grid_->setCurrentCell(std::min(row, grid_->rowCount() - 1), std::max(0, grid_->currentColumn()));
        // Removing a row can already have moved the current cell to this position, in which case
        // setCurrentCell() signals no change. The direct call puts the button and its tooltip
        // right in that case too.
        placeIconPanel();
    }
    markDirty();
}

// Shows the icon button at the right end of the current cell if that cell is in column 0, and
// hides it otherwise.
void MenuPage::placeIconPanel() {
    int row = grid_->currentRow();
    if (row < 0 || grid_->currentColumn() != 0) {
        iconPanel_->hide();
        return;
    }
    QRect cell = grid_->visualRect(grid_->model()->index(row, 0));
    // visualRect() gives viewport coordinates, and the viewport is the panel's parent, so they can
    // be used directly. QRect::right() is the last pixel inside the cell: with 62, the panel
    // starts at 62 + 1 - 22 = 41 and covers pixels 41 to 62.
    iconPanel_->setGeometry(cell.right() + 1 - kIconPanelWidth, cell.top(), kIconPanelWidth, cell.height());
    QTableWidgetItem* item = grid_->item(row, 0);
    iconButton_->setToolTip(item ? item->text() : QString());
    iconPanel_->show();
    iconPanel_->raise();
}

// Puts a chosen icon file into the selected row. A file from the theme folder or an icons folder
// is entered by its bare name. For a file from elsewhere the user is asked: yes copies it into the
// theme and enters the bare name, no enters the full path. Cancelling the file dialog changes
// nothing.
void MenuPage::chooseIcon() {
    int row = grid_->currentRow();
    if (row < 0) return;
    const EditorState& s = state();
    QString caption = languageText(s, "labels", "sav7", "Icon Files");
    QString current = grid_->item(row, 0) ? grid_->item(row, 0)->text() : QString();
    // The dialog opens in the folder of the present icon if its text holds a path; a bare name
    // such as house.ico opens the theme folder.
    QString folder = current.contains('/') || current.contains('\\') ? QFileInfo(current).absolutePath()
                                                                     : QString::fromStdString(s.themePath);
    QString chosen =
        dialogs().chooseOpenFile(this, caption, folder, qtFileFilter(caption + " (*.ico;*.icl) |*.ico;*.icl"));
    if (chosen.isEmpty()) return;
    QFileInfo file(chosen);
    std::string folderOf = file.absolutePath().toStdString();
    QString name = file.fileName();
    bool inTheme = theme::samePath(folderOf, s.themePath);
    // The folder name is joined on without a separator, so these paths have to end in one. An
    // empty overlay path is left out, as it would make the test compare with plain "icons".
    bool inIcons = theme::samePath(folderOf, s.programPath + "icons") ||
                   (!s.overlayPath.empty() && theme::samePath(folderOf, s.overlayPath + "icons"));
    if (!inTheme && !inIcons) {
        if (dialogs().askYesNo(this, QString::fromStdString(i18n::messageText(interfaceLanguageSource(s), 8)))) {
            try {
                ini::copyFile(chosen.toStdString(), s.themePath + name.toStdString());
            } catch (const UserError& e) {
                // If the copy fails, the cell keeps its old icon, since its text is set further
                // down.
                dialogs().showError(this, QString::fromStdString(e.what()));
                return;
            }
        } else {
            name = chosen;  // the full path, as chosen
        }
    }
    grid_->item(row, 0)->setText(name);  // sets the dirty mark
    iconButton_->setToolTip(name);
    // Choosing the name already in the cell changes no text and so sends no itemChanged; this
    // marks the page in that case as well.
    markDirty();
}

// Writes the grid's rows, including edits not yet applied, to a file of the user's choice. It
// passes on just the items, without stored lines or appearance settings, and leaves the page's
// file name, records and dirty mark alone.
void MenuPage::exportItems() {
    const bool list = mode_ == Mode::List;
    const EditorState& s = state();
    QString caption = list ? languageText(s, "labels", "sav8", "Varnisk List files")
                           : languageText(s, "labels", "sav9", "Menu Files");
    const char* extension = list ? ".vlst" : ".mnu";
    QString filter = caption + (list ? " (*.vlst) |*.vlst" : " (*.mnu) |*.mnu");
    QString chosen = dialogs().chooseSaveFile(this, caption, QString::fromStdString(s.themePath) + (list ? "list" : "menu"),
                                              qtFileFilter(filter));
    if (chosen.isEmpty()) return;
    std::string path = theme::exportFileName(chosen.toStdString(), extension);
    const ini::ChosenFileFolder chosenFolder(path);  // the user's choice may lie outside the theme
    try {
        // The test uses the name after exportFileName() has dealt with the extension, as that is
        // the file about to be replaced and it may differ from the name picked in the dialog.
        // Answering no ends the export with nothing written.
        if (theme::fileExists(path)) {
            QString question = QString::fromStdString(path) +
                               QString::fromStdString(i18n::messageText(interfaceLanguageSource(s), 9));
            if (!dialogs().askYesNo(this, question)) return;
        }
        std::vector<theme::MenuItem> items;
        for (const theme::MenuRow& row : gridRows()) items.push_back(row.item);
        ini::replaceFileAtomically(path, theme::menuItemText(items));
    } catch (const UserError& e) {
        dialogs().showError(this, QString::fromStdString(e.what()));
    }
}

}  // namespace kae::app
