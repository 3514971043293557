/*
 * Starts a program with posix_spawn, waits for it to end and returns its exit status and what it
 * printed. Its two output streams go to files in the scratch folder, read back once it has ended.
 * A later run with the same folder overwrites them.
 */
#include "support/run_tool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

extern char** environ;

namespace kae::test {

ToolRun runProgram(const std::string& program, const TempFolder& scratch, const std::vector<std::string>& args,
                   const std::vector<std::string>& environment) {
    std::vector<std::string> argStrings{program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    // These pointers lead into argStrings, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> env = environment;
    for (char** e = environ; *e; ++e) {
        bool replaced = false;
        for (const std::string& own : environment) {
            // The comparison takes in the '=', so PATH=/x replaces PATH=/bin but not PATHS=1; an
            // entry without '=' is passed on but replaces nothing.
            size_t eq = own.find('=');
            if (eq != std::string::npos && std::strncmp(*e, own.c_str(), eq + 1) == 0) replaced = true;
        }
        if (!replaced) env.push_back(*e);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const std::string outPath = scratch.file("stdout.txt").string(), errPath = scratch.file("stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ToolRun run;
    pid_t pid = -1;
    // The path is used as given, without a PATH search; if the spawn fails, the status stays -1.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A program killed by a signal, as after abort(), also gives -1.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = readFile(outPath);
    run.err = readFile(errPath);
    return run;
}

ToolRun runKaeTheme(const TempFolder& scratch, const std::vector<std::string>& args,
                    const std::vector<std::string>& environment) {
    return runProgram(KAE_THEME_TOOL, scratch, args, environment);
}

}  // namespace kae::test
