#pragma once
// What the benchmarks of the editor's window share: an offscreen Qt, a
// scratch folder with its own registry file, and the editor started on a
// theme as the shell starts it (dialogs answered by script).

#include <QApplication>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/main_window.h"
#include "app/pages/page_registry.h"
#include "app/scripted_dialogs.h"
#include "core/theme/command_line.h"
#include "core/theme/startup.h"

namespace kae::bench {

using Clock = std::chrono::steady_clock;

inline double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A folder of the benchmark's own, removed at the end, holding the registry
// file; Qt draws offscreen unless told otherwise.
class Scratch {
public:
    explicit Scratch(const char* name)
        : folder_(std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (!std::getenv("XDG_RUNTIME_DIR")) {
            std::filesystem::create_directory(folder_ / "runtime");
            std::filesystem::permissions(folder_ / "runtime", std::filesystem::perms::owner_all);
            ::setenv("XDG_RUNTIME_DIR", (folder_ / "runtime").c_str(), 1);
        }
        // The offscreen platform says on every window that it cannot pass size hints on.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (!text.contains("propagateSizeHints")) defaultHandler(type, context, text);
        });
        ::setenv("VARNISK_REGISTRY", (folder_ / "registry.reg").c_str(), 1);
        ::setenv("VARNISK_PROGRAM_DIR", KAE_SOURCE_DIR "/data", 0);
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const std::filesystem::path& folder() const { return folder_; }

private:
    static inline QtMessageHandler defaultHandler = qInstallMessageHandler(nullptr);
    std::filesystem::path folder_;
};

// The editor on `themeFolder` (ending in '/') as a normal start opens it on
// object `selector` of desktop 0 (0: the desktop itself): constructed, pages
// registered, shown, the trees built and the node's page loaded, every event
// of that handled.
struct Editor {
    EditorState state;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<app::MainWindow> window;

    explicit Editor(const std::string& themeFolder, const std::string& selector = "0") {
        state.programPath = KAE_SOURCE_DIR "/data/";
        theme::StartPlan plan =
            theme::planStart(theme::parseCommandLine({themeFolder, "0", selector, "0"}), "", "/", state);
        window = std::make_unique<app::MainWindow>(state, dialogs, plan);
        app::registerPages(*window);
        window->applyTexts();
        window->show();
        QApplication::processEvents();
    }

    QTreeWidget* objectTree() const { return window->findChild<QTreeWidget*>("tv_objects"); }
};

}  // namespace kae::bench
