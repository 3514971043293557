#include "app/pages/plugin_page.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/page_binding.h"
#include "core/files/atomic_file.h"
#include "core/ini/ini_file.h"
#include "core/theme/commands.h"
#include "core/theme/encodings.h"
#include "core/files/theme_folder.h"

namespace kae::app {

namespace {

// The text a value cell showed right after the load: the pages' one rule
// for the grid's rows.
constexpr int kLoadedText = Qt::UserRole + 1;

}  // namespace

PluginPage::PluginPage(PageServices services, QWidget* parent) : PropertyPage("plugin", std::move(services), parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    grid_ = new QTableWidget(0, 2, this);
    grid_->setObjectName("StringGrid1");
    grid_->setAccessibleName("Properties of the plug-in");
    grid_->setHorizontalHeaderLabels({"Property", "Value"});
    grid_->verticalHeader()->hide();
    grid_->setTabKeyNavigation(false);
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == 1) markDirty();
    });
    layout->addWidget(grid_, 1);
}

void PluginPage::load(const PageLoad& node) {
    state().currentSection.clear();
    state().ownerFile.clear();
    state().currentElement = node.nodeText;
    grid_->setColumnWidth(0, 100);
    grid_->setColumnWidth(1, 270);
    grid_->setRowCount(0);
    std::string path = theme::themeFilePath(state().themePath, node.nodeText + ".ini");
    ini::IniFile file(path);
    TextCodec codec(file, state());
    std::vector<theme::SectionLine> lines = theme::sectionLines(file.bytes(), "plugin");
    bool typeDropped = false;
    for (const theme::SectionLine& line : lines) {
        std::string whole = line.hasValue ? line.name + "=" + line.value : line.name;
        std::string lowered = whole;
        for (char& c : lowered) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (!typeDropped && lowered.find("type=") != std::string::npos) {
            typeDropped = true;
            continue;
        }
        int row = grid_->rowCount();
        grid_->insertRow(row);
        auto* name = new QTableWidgetItem(codec.decode(line.name));
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        grid_->setItem(row, 0, name);
        auto* value = new QTableWidgetItem(line.hasValue ? codec.decode(theme::decodeCommand(line.value)) : QString());
        value->setData(kLoadedText, value->text());  // unchanged, the line stays as stored
        grid_->setItem(row, 1, value);
    }
}

void PluginPage::apply() {
    // The edit cycle sets themeWideChanged: plug-ins are theme-wide.
    std::string path = theme::themeFilePath(state().themePath, state().currentElement + ".ini");
    ini::update(path, [&](ini::IniFile& file) {
        TextCodec codec(file, state());
        for (int row = 0; row < grid_->rowCount(); ++row) {
            QTableWidgetItem* name = grid_->item(row, 0);
            if (!name || name->text().isEmpty()) continue;
            QTableWidgetItem* value = grid_->item(row, 1);
            if (value && value->data(kLoadedText).isValid() && value->text() == value->data(kLoadedText).toString())
                continue;
            std::string stored = theme::encodeCommand(codec.encode(value ? value->text() : QString()));
            std::string key = codec.encode(name->text());
            file.writeString("plugin", key, stored);
        }
    });
}

}  // namespace kae::app
