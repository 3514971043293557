// "Check theme": the toolbar button and Ctrl+Shift+C open the list of the
// theme's problems; choosing one shows its node as a click on it would.

#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QToolButton>
#include <QTreeWidget>

#include "app/main_window.h"
#include "app/property_page.h"
#include "app/windows/check_window.h"
#include "core/theme/icon_reference.h"
#include "core/theme/object_menu.h"
#include "core/theme/theme_check.h"
#include "core/files/theme_folder.h"

namespace kae::app {

// The button and the shortcut both end in checkTheme(), which keeps one window for all requests
// and reruns the check on each. That window calls back into showFinding(), which turns a finding
// into a node index, finds the tree item carrying that index and makes it current.
void MainWindow::buildCheckButton(QHBoxLayout* row) {
    auto* b = new QToolButton(this);
    b->setObjectName("b_check");
    b->setText(QStringLiteral("✓"));
    b->setAccessibleName("Check theme");
    b->setToolTip("Check theme (Ctrl+Shift+C)");
    row->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this] { checkTheme(); });
    auto* keys = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), this);
    connect(keys, &QShortcut::activated, this, [this] { checkTheme(); });
}

void MainWindow::checkTheme() {
    // The window is built on the first request and reused. Its callbacks capture this, so the icon
    // folders are worked out from state_ as it stands at each call, even after the theme path
    // changes.
    if (!checkWindow_) {
        checkWindow_ = new CheckWindow(
            this, [this] { return theme::iconSearchFolders(state_); },
            [this](const theme::Finding& finding) { showFinding(finding); },
            [this](const theme::Finding& finding) { findReferencesOfFinding(finding); });
        auto* help = new QShortcut(QKeySequence(Qt::Key_F1), checkWindow_);
        connect(help, &QShortcut::activated, this, [this] { openHelp("check"); });
    }
    checkWindow_->check();
    checkWindow_->show();
    checkWindow_->raise();
}

void MainWindow::showFinding(const theme::Finding& finding) {
    theme::FindingNode node = theme::nodeOfFinding(finding);
    QTreeWidget* tree = node.objectNode() ? objectTree_ : themeTree_;
    int index = node.themeWideIndex;
    if (node.objectNode()) {
        const std::vector<theme::TreeNode>& nodes = trees_.objects.nodes;
        // Section and owner must both match, since a section name alone need not be unique across
        // owners. The index < 0 test ends the search at the first match: a hit at 4 sets index to
        // 4 and the loop stops before testing 5.
        for (int i = 0; i < int(nodes.size()) && index < 0; ++i)
            if (theme::equalsIgnoringCase(nodes[size_t(i)].text, node.section) &&
                theme::equalsIgnoringCase(theme::ownerOfNode(nodes, i), node.owner))
                index = i;
    }
    if (index < 0) return;  // no node stands for it (a file the tree does not list)
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, kNodeIndexRole).toInt() == index) {
            if (isFullLayout()) {
                if (tree == objectTree_) showObjectTree();
                else showThemeWideTree();
            }
            tree->scrollToItem(*it);
            // An item that is already current is loaded again through chooseNode(), because
            // setting it current once more would emit no change signal.
            makeCurrent(tree, *it);
            return;
        }
}

}  // namespace kae::app
