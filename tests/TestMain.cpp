// The main() of every test binary. Two things the stock one lacks:
//  - it works in the source tree's root, where assets/ and tests/fixtures/
//    are, so a binary runs the same from any folder as it does under ctest;
//  - with --skipped-exit-code=N (which ctest passes, see
//    cmake/modules/00-testing.cmake) a run in which some test skipped itself
//    and none failed exits with N, so that ctest reports it as skipped
//    instead of passed. By hand the status stays 0 and gtest lists the skips.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <unistd.h>

#ifndef ISLEFALL_SOURCE_DIR
#error "ISLEFALL_SOURCE_DIR names the source tree's root"
#endif

int main(int argc, char** argv) {
    if (chdir(ISLEFALL_SOURCE_DIR) != 0) {
        std::fprintf(stderr, "tests: cannot work in %s: %s\n", ISLEFALL_SOURCE_DIR, std::strerror(errno));
        return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    int skippedStatus = 0;
    constexpr std::string_view kFlag = "--skipped-exit-code=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.substr(0, kFlag.size()) == kFlag) skippedStatus = std::atoi(argv[i] + kFlag.size());
    }
    const int status = RUN_ALL_TESTS();
    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    if (status == 0 && skippedStatus != 0 && run.skipped_test_count() > 0) return skippedStatus;
    return status;
}
