/*
 * Keeps the window's services for the page and uses the page name as the widget's object name.
 */
#include "app/property_page.h"

namespace kae::app {

PropertyPage::PropertyPage(const QString& name, PageServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
    setObjectName(name);
}

}  // namespace kae::app
