#include "cli/cli.h"

#include <iostream>

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return cotejo::cli::run(args, std::cout, std::cerr, cotejo::cli::installed_hooks());
}
