// Loading a system library on demand: all of its table or nothing, once, and one line on stderr
// when the program has to do without it.
#include "backends/posix/system_library.h"

#include <gtest/gtest.h>

#include <cmath>

// Declared only, for a table that asks a real library for a function it does not have.
extern "C" double pagewise_no_such_function(double);

namespace {

#define PAGEWISE_MATHS_FUNCTIONS(X) X(cos) X(sqrt)
PAGEWISE_SYSTEM_LIBRARY(Maths, "libm.so.6", PAGEWISE_MATHS_FUNCTIONS);

#define PAGEWISE_INCOMPLETE_FUNCTIONS(X) X(cos) X(pagewise_no_such_function) X(sqrt)
PAGEWISE_SYSTEM_LIBRARY(Incomplete, "libm.so.6", PAGEWISE_INCOMPLETE_FUNCTIONS);

#define PAGEWISE_ABSENT_FUNCTIONS(X) X(cos)
PAGEWISE_SYSTEM_LIBRARY(Absent, "libpagewise-absent.so.0", PAGEWISE_ABSENT_FUNCTIONS);

TEST(SystemLibrary, ResolvesEveryFunctionOfATableOnce)
{
    const form::posix::LoadedLibrary<Maths>& loaded = form::posix::load_library<Maths>();
    ASSERT_TRUE(loaded.functions) << loaded.failure;
    EXPECT_EQ(loaded.functions->sqrt(16.0), 4.0);
    EXPECT_EQ(loaded.functions->cos(0.0), 1.0);
    EXPECT_EQ(&form::posix::load_library<Maths>(), &loaded);
    EXPECT_EQ(form::posix::optional_library<Maths>("unused"), &*loaded.functions);
}

TEST(SystemLibrary, AFunctionMissingLeavesTheWholeTableOut)
{
    const auto& loaded = form::posix::load_library<Incomplete>();
    EXPECT_FALSE(loaded.functions);
    EXPECT_NE(loaded.failure.find("pagewise_no_such_function"), std::string::npos) << loaded.failure;
}

TEST(SystemLibrary, AMissingLibraryIsToldOnceWithWhatTheProgramDoesInstead)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(form::posix::optional_library<Absent>("the test goes on without it"), nullptr);
    EXPECT_EQ(form::posix::optional_library<Absent>("the test goes on without it"), nullptr);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find(program_invocation_short_name), 0u) << said;
    EXPECT_NE(said.find("libpagewise-absent.so.0"), std::string::npos) << said;
    EXPECT_NE(said.find("; the test goes on without it\n"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
}

TEST(SystemLibrary, ARequiredLibraryThatIsMissingFailsAtTheAccess)
{
    try {
        form::posix::required_library<Absent>();
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("libpagewise-absent.so.0"), std::string::npos) << error.what();
    }
}

} // namespace
