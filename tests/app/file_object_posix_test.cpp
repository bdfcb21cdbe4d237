// Open failures that need a child without the permission override, or a symbolic link (Linux).

#include "app/dictionary.h"
#include "app/error_service.h"

#include "dictionary_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cotejo {
namespace {

using test::DictionaryFiles;
using test::Terminated;

// Reports each box's caption through a pipe, as the process may end right after.
class PipePresenter : public MessagePresenter {
public:
    explicit PipePresenter(int fd) : m_fd(fd) {}
    MessageAnswer show(const std::string& caption, const std::string& text, MessageButtons,
                       MessageIcon) override {
        const std::string line = caption + ": " + text + "\n";
        [[maybe_unused]] auto n = ::write(m_fd, line.data(), line.size());
        return MessageAnswer::Ok;
    }

private:
    int m_fd;
};

struct ChildEnd {
    int exit_code = -1;
    std::string shown; // "caption: text" lines
};

// Runs body in another process with the program's own fatal end (std::_Exit).
ChildEnd run_in_child(const std::function<void(ErrorService&)>& body) {
    ChildEnd end;
    int fds[2];
    if (::pipe(fds) != 0)
        return end;
    const pid_t child = ::fork();
    if (child < 0)
        return end;
    if (child == 0) {
        ::close(fds[0]);
        PipePresenter presenter(fds[1]);
        ErrorService errors(presenter, [](int code) { std::_Exit(code); });
        body(errors);
        std::_Exit(0);
    }
    ::close(fds[1]);
    char buffer[256];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        end.shown.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) == child && WIFEXITED(status))
        end.exit_code = WEXITSTATUS(status);
    return end;
}

// Root creates files anywhere; without the override a folder without write permission
// refuses the new file while opening still finds no file in it.
void drop_permission_override() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return;
    data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    ::syscall(SYS_capset, &header, data);
}

TEST_F(DictionaryFiles, CreationFailureIsFatal) {
    std::filesystem::create_directory("cerrada");
    std::filesystem::permissions("cerrada", std::filesystem::perms(0555));
    const ChildEnd end = run_in_child([](ErrorService& child_errors) {
        drop_permission_override();
        Globals child_globals;
        child_globals.NOMBREARCHIVO1 = "cerrada/uno.clw";
        Dictionary child(child_errors, child_globals);
        child.RELATE_ARCHIVO1().open();
    });
    std::filesystem::permissions("cerrada", std::filesystem::perms(0755));
    EXPECT_EQ(end.exit_code, ErrorService::kFatalExitCode);
    EXPECT_EQ(end.shown, "File Creation Error: Error: (Access Denied (5)) creating cerrada/uno.clw."
                         "  Press OK to end this application\n"
                         "Halt: File Creation Error\n");
}

TEST_F(DictionaryFiles, NameThatCannotBeCreatedEndsAsAnAccessError) {
    // A link to a folder that does not exist: no file is found, and creating through the
    // link never gives one.
    std::filesystem::create_symlink(dir() / "no_hay" / "destino.clw", "enlace.clw");
    globals.NOMBREARCHIVO1 = "enlace.clw";
    EXPECT_THROW(dictionary.RELATE_ARCHIVO1().open(), Terminated);
    EXPECT_EQ(captions(), (std::vector<std::string>{"File Access Error", "Halt"}));
}

} // namespace
} // namespace cotejo
