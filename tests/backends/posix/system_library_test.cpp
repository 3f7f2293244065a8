// Loading a system library on demand through its list: every required symbol or none, optional
// ones where the library has them, once, and one line on stderr when the program has to do
// without it; the forwarders call as the functions would be called.
#include "backends/posix/system_library.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdio>

// Declared only, for lists that ask a real library for a symbol it does not have.
extern "C" double pagewise_no_such_function(double);

namespace {

namespace maths {
// clang-format off
#define PAGEWISE_MATHS_SYMBOLS(SYMBOL, OPTIONAL) \
    SYMBOL(cos) OPTIONAL(pagewise_no_such_function) SYMBOL(sqrt) OPTIONAL(cbrt) SYMBOL(signgam)
// clang-format on
PAGEWISE_SYSTEM_LIBRARY(Maths, "libm.so.6", PAGEWISE_MATHS_SYMBOLS);
} // namespace maths

namespace incomplete {
#define PAGEWISE_INCOMPLETE_SYMBOLS(SYMBOL, OPTIONAL) SYMBOL(cos) SYMBOL(pagewise_no_such_function) SYMBOL(sqrt)
PAGEWISE_SYSTEM_LIBRARY(Incomplete, "libm.so.6", PAGEWISE_INCOMPLETE_SYMBOLS);
} // namespace incomplete

namespace absent {
#define PAGEWISE_ABSENT_SYMBOLS(SYMBOL, OPTIONAL) SYMBOL(cos)
PAGEWISE_SYSTEM_LIBRARY(Absent, "libpagewise-absent.so.0", PAGEWISE_ABSENT_SYMBOLS);
} // namespace absent

namespace printing {
#define PAGEWISE_PRINTING_SYMBOLS(SYMBOL, OPTIONAL) SYMBOL(snprintf)
PAGEWISE_SYSTEM_LIBRARY(Printing, "libc.so.6", PAGEWISE_PRINTING_SYMBOLS);
} // namespace printing

TEST(SystemLibrary, SetsEverySymbolOfAListOnceAndLeavesOutTheOptionalOnesItLacks)
{
    EXPECT_FALSE(maths::cos) << "set before the library is loaded";
    const form::posix::LoadedLibrary& loaded = form::posix::load_library<maths::Maths>();
    ASSERT_TRUE(loaded.loaded) << loaded.failure;
    EXPECT_EQ(&form::posix::load_library<maths::Maths>(), &loaded);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(form::posix::load_optional<maths::Maths>("unused"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "an optional symbol missing is no failure";
    EXPECT_EQ(maths::sqrt(16.0), 4.0);
    EXPECT_EQ(maths::cos(0.0), 1.0);
    ASSERT_TRUE(maths::cbrt);
    EXPECT_DOUBLE_EQ(maths::cbrt(27.0), 3.0);
    EXPECT_FALSE(maths::pagewise_no_such_function);
    EXPECT_EQ(&maths::pagewise_no_such_function, nullptr);
    // `&name` is the library's own function or variable, as the loader found it.
    void* libm = dlopen("libm.so.6", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(libm, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(&maths::signgam), dlsym(libm, "signgam"));
    EXPECT_EQ(reinterpret_cast<void*>(&maths::sqrt), dlsym(libm, "sqrt"));
    dlclose(libm);
}

TEST(SystemLibrary, ARequiredSymbolMissingLeavesTheWholeListUnset)
{
    const auto& loaded = form::posix::load_library<incomplete::Incomplete>();
    EXPECT_FALSE(loaded.loaded);
    EXPECT_NE(loaded.failure.find("pagewise_no_such_function"), std::string::npos) << loaded.failure;
    EXPECT_FALSE(incomplete::cos) << "found before the missing one, and set all the same";
    EXPECT_FALSE(incomplete::sqrt);
}

TEST(SystemLibrary, AVariadicFunctionTakesItsArgumentsAsADirectCallWould)
{
    ASSERT_TRUE(form::posix::load_library<printing::Printing>().loaded);
    char text[32];
    // A short and a float promoted, a character, a string; a null pointer constant for a pointer.
    EXPECT_EQ(printing::snprintf(text, sizeof text, "%d %.2f %c %s", static_cast<short>(7), 2.5f, 'x', "end"), 12);
    EXPECT_STREQ(text, "7 2.50 x end");
    EXPECT_EQ(printing::snprintf(nullptr, 0, "%d", 1234), 4);
}

TEST(SystemLibrary, AMissingLibraryIsToldOnceWithWhatTheProgramDoesInstead)
{
    testing::internal::CaptureStderr();
    EXPECT_FALSE(form::posix::load_optional<absent::Absent>("the test goes on without it"));
    EXPECT_FALSE(form::posix::load_optional<absent::Absent>("the test goes on without it"));
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find(program_invocation_short_name), 0u) << said;
    EXPECT_NE(said.find("libpagewise-absent.so.0"), std::string::npos) << said;
    EXPECT_NE(said.find("; the test goes on without it\n"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    EXPECT_FALSE(absent::cos);
}

TEST(SystemLibrary, ARequiredLibraryThatIsMissingFailsAtTheAccess)
{
    try {
        form::posix::load_required<absent::Absent>();
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("libpagewise-absent.so.0"), std::string::npos) << error.what();
    }
}

} // namespace
