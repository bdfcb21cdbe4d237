// GoogleTest's main, plus the roles a test executable plays when a test starts it again.

#include "child_process.h"

#include <gtest/gtest.h>

#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string(argv[1]) == "--child") {
#ifdef _WIN32
        _setmode(_fileno(stdin), _O_BINARY);
        _setmode(_fileno(stdout), _O_BINARY);
#endif
        const auto role = cotejo::test::child_roles().find(argv[2]);
        if (role == cotejo::test::child_roles().end())
            return 125;
        return role->second(std::vector<std::string>(argv + 3, argv + argc));
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
