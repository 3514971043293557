/*
 * Fills a combo box with button layouts and turns its position into the code stored for them and
 * back. For a form the code is the position itself; for a list loadFrom() and code() go through a
 * pair of mapping functions. A user's choice runs choose(), which marks the page dirty and, for a
 * list, may write a cell size to the object's file.
 */
#include "app/widgets/default_button_list.h"

#include "app/dialogs.h"
#include "core/error.h"
#include "core/files/change_journal.h"
#include "core/theme/default_buttons.h"
#include "core/theme/theme_files.h"

namespace kae::app {

DefaultButtonList::DefaultButtonList(Owner owner, PageServices services, QWidget* parent)
    : QComboBox(parent), owner_(owner), services_(std::move(services)) {
    setObjectName(owner == Owner::Form ? "cb3" : "cblist");
    // English captions; the interface texts rebuild them in the language chosen.
    if (owner == Owner::Form)
        for (const std::string& caption : theme::formButtonLayouts()) addItem(QString::fromStdString(caption));
    else
        for (const theme::ListButtonLayout& layout : theme::listButtonLayouts())
            addItem(QString::fromStdString(layout.caption));
    // activated comes only from the user, so loadFrom() does not mark the page dirty. The error is
    // caught here because an exception must not leave a slot.
    connect(this, &QComboBox::activated, this, [this](int position) {
        try {
            choose(position);
        } catch (const UserError& e) {
            services_.dialogs.showError(this, QString::fromStdString(e.what()));
        }
    });
}

void DefaultButtonList::loadFrom(const ini::IniFile& file, std::string_view section) {
    int stored = file.readInteger(section, "defbutton", owner_ == Owner::Form ? 0 : theme::kDefaultListLayoutCode);
    int position = owner_ == Owner::Form ? stored : theme::listLayoutPosition(stored);
    // A position outside the list selects nothing: a form's stored -3 becomes -1.
    setCurrentIndex(position >= 0 && position < count() ? position : -1);
}

int DefaultButtonList::code() const {
    return owner_ == Owner::Form ? currentIndex() : theme::listLayoutCode(currentIndex());
}

void DefaultButtonList::choose(int position) {
    if (currentIndex() != position) setCurrentIndex(position);
    // Marked before the write, so the page is dirty even if ini::update throws.
    services_.markDirty();
    if (owner_ != Owner::List || position < 0 || position >= int(theme::listButtonLayouts().size())) return;
    const theme::ListButtonLayout& layout = theme::listButtonLayouts()[size_t(position)];
    if (!layout.cellWidth || !layout.cellHeight) return;  // "Button" keeps the size it has
    const EditorState& s = services_.state;
    ini::JournalStepScope step("layout of " + s.currentSection + " in " + s.ownerFile + ".ini");
    ini::update(theme::objectFilePath(s.themePath, s.ownerFile), [&](ini::IniFile& file) {
        file.writeInteger(s.currentSection, "width", *layout.cellWidth);
        file.writeInteger(s.currentSection, "height", *layout.cellHeight);
    });
}

}  // namespace kae::app
