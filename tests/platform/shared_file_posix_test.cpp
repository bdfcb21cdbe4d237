// Many processes racing for clashing shares (fork, Linux).

#include "platform/shared_file.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "temp_dir.h"

namespace cotejo::platform {
namespace {

// The test is repeated over many rounds because a single race may happen to run in a harmless
// order.
class SharedFileRace : public test::DataFileTest {};

// Opens that race never both get a clashing share: announce-then-check lets at most one
// side through (both may lose a tight race).
TEST_F(SharedFileRace, RacingProcessesNeverShareAClash) {
    constexpr int kProcesses = 8;
    constexpr int kRounds = 15;
    for (int round = 0; round < kRounds; ++round) {
        // Nothing is written to go or release; closing the last write end is the signal. Only
        // answers carries data, two bytes from each child.
        int go[2];
        int answers[2];
        int release[2];
        ASSERT_EQ(::pipe(go), 0);
        ASSERT_EQ(::pipe(answers), 0);
        ASSERT_EQ(::pipe(release), 0);
        const bool mixed = round % 2 == 1;
        std::vector<pid_t> children;
        for (int i = 0; i < kProcesses; ++i) {
            // Odd rounds give 0x20 to even children and 0x42 to odd ones, which clash with each
            // other. Even rounds give every child 0x22, which clashes with itself.
            const std::uint8_t mode = mixed ? (i % 2 ? 0x42 : 0x20) : 0x22;
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(go[1]);
                ::close(answers[0]);
                ::close(release[1]);
                // The read returns only when no write end of go is left open, so each child must
                // first close the copy it inherited.
                char byte;
                (void)!::read(go[0], &byte, 1);
                // The file stays open until the parent has collected every answer. Closing earlier
                // would let a later open succeed rightfully and spoil the count.
                SharedFile file;
                // Two bytes are well below the pipe's atomic write limit, so answers from
                // different children never interleave.
                const char answer[2] = {static_cast<char>(mode),
                                        static_cast<char>(file.open(m_path, mode))};
                (void)!::write(answers[1], answer, 2);
                (void)!::read(release[0], &byte, 1);
                ::_exit(0);
            }
            children.push_back(pid);
        }
        ::close(go[0]);
        ::close(answers[1]);
        ::close(release[0]);
        ::close(go[1]); // start them all at once
        int granted_22 = 0, granted_42 = 0, granted_20 = 0;
        for (int i = 0; i < kProcesses; ++i) {
            char answer[2];
            ASSERT_EQ(::read(answers[0], answer, 2), 2);
            if (static_cast<OpenStatus>(answer[1]) != OpenStatus::Ok)
                continue;
            const auto mode = static_cast<std::uint8_t>(answer[0]);
            (mode == 0x22 ? granted_22 : mode == 0x42 ? granted_42 : granted_20)++;
        }
        ::close(answers[0]);
        ::close(release[1]);
        for (pid_t pid : children)
            ::waitpid(pid, nullptr, 0);
        // Zero grants also pass, since all sides may lose.
        EXPECT_LE(granted_22, 1) << "round " << round;
        EXPECT_FALSE(granted_42 > 0 && granted_20 > 0) << "round " << round;
    }
}

} // namespace
} // namespace cotejo::platform
