#pragma once
// The default-button layout list of the Form page (cb3) and of the List page
// (cblist): the layout a form, desktop or list gives the buttons it creates,
// stored as a code in its "defbutton" key. The form list stores its list
// position; the list's own list stores another code and writes the item
// cell size of the chosen layout into "width" and "height" at once.

#include <QComboBox>

#include "app/property_page.h"
#include "core/ini/ini_file.h"

namespace kae::app {

class DefaultButtonList : public QComboBox {
    Q_OBJECT
public:
    enum class Owner { Form, List };
    DefaultButtonList(Owner owner, PageServices services, QWidget* parent = nullptr);

    Owner owner() const { return owner_; }
    // Shows the layout "defbutton" names (absent: 0 for a form, 1 for a
    // list). A code the list has no item for shows none.
    void loadFrom(const ini::IniFile& file, std::string_view section);
    // The code to store for the item shown.
    int code() const;
    // What choosing an item does (also the handler of a choice by the user):
    // marks the page dirty; on a list it writes the cell size of the layout
    // into the section on the page and flushes the file (the Button layout
    // writes nothing). Throws UserError when the file cannot be written.
    void choose(int position);

private:
    Owner owner_;
    PageServices services_;
};

}  // namespace kae::app
