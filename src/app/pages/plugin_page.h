#pragma once
// The plug-in page: the properties of a plug-in object, its section `plugin`
// in the theme's copy of the plug-in file, one row a key. The key `type`
// marks the file as a plug-in and is not shown.

#include "app/property_page.h"

class QTableWidget;

namespace kae::app {

class PluginPage : public PropertyPage {
    Q_OBJECT
public:
    explicit PluginPage(PageServices services, QWidget* parent = nullptr);

    void load(const PageLoad& node) override;
    void apply() override;

private:
    QTableWidget* grid_;  // StringGrid1
};

}  // namespace kae::app
